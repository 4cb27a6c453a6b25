#pragma once

#include "forms/config/pages/PanelThermostatPages.h"

#include <array>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;

namespace Quorix {

// The four alarms of newer panels' thermostats, each with its mode and, for the temperature modes,
// a fixed or relative value; whether only one alarm can be active. The bus: none.
// Laid out by hand: each alarm is one line of a mode, a reference and a value that only the
// temperature modes show, and the dependency group carries a hint marker; no row kind puts three
// controls on one line or a marker beside a group.
class TTemperatureAlarmV2Frame : public TThermostatPart
{
public:
    explicit TTemperatureAlarmV2Frame(QWidget* parent = nullptr);

    void UpdateActions() override;

protected:
    void BindFields() override;

private:
    struct TAlarmLine
    {
        QComboBox* Mode;
        QComboBox* Reference;
        QDoubleSpinBox* Value;
        QLabel* Unit;
    };
    std::array<TAlarmLine, 4> FAlarms{};
    QRadioButton* FIndependent;
    QRadioButton* FDependent;
};

// The four alarm temperatures of older panels' thermostats in two pairs, each pair too hot or too
// cold by the module's flags that the host gives; absolute or relative; whether only one alarm can
// be active. The bus: none.
// Laid out by hand: the too-hot or too-cold choice of each pair is bound only where the host gives
// the module's flags, so the pairs keep their radio buttons unbound otherwise, which no row kind does.
class TTemperatureAlarmV1Frame : public TThermostatPart
{
public:
    explicit TTemperatureAlarmV1Frame(QWidget* parent = nullptr);

    // The module's flags that alarms 1 and 2, and alarms 3 and 4, are high alarms; read and written.
    void SetAlarms(bool* highAlarms12, bool* highAlarms34);

protected:
    void BindFields() override;

private:
    struct TAlarmPair
    {
        std::array<QDoubleSpinBox*, 2> Values;
        QRadioButton* TooHot;
        QRadioButton* TooCold;
    };
    std::array<TAlarmPair, 2> FPairs{};
    std::array<bool*, 2> FHighAlarms{};
    QRadioButton* FAbsolute;
    QRadioButton* FRelative;
    QRadioButton* FIndependent;
    QRadioButton* FDependent;
};

} // namespace Quorix
