#pragma once

#include "forms/common/LinkHolder.h"

#include "Quorix/EnergyCounter/Settings.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace Quorix {

class TChannel;
class TEnergyCounterPower;
struct TEnergyCounterPresetValue;

// The counter settings of the channel; raises "Channel does not support IEnergyCounterSettings".
TEnergyCounterSettings& CounterSettingsOf(TChannel& channel);

// "Counter configuration" of a 7-input module's counter: unit and pulses from the counter table.
// Changes only the model, on "&Ok".
class TPowerSettingsDialog : public QDialog
{
public:
    TPowerSettingsDialog();

    void SetChannel(TChannel* channel);
    void accept() override;

private:
    void UnitChanged();
    void PresetChosen(const TEnergyCounterPresetValue& preset);

    TChannel* FChannel = nullptr;
    TEnergyCounterSettings* FCounterSettings = nullptr;
    QCheckBox* FEnabled;
    QComboBox* FUnitType;
    QComboBox* FPulses;
    QToolButton* FPresets;
    QLabel* FWindSpeedNote;
};

// "Counter configuration" of an 8-input module's counter: unit and typed pulses. Changes only the
// model, on "&Ok"; while the counter is enabled, a typed wind speed that is no number, negative, too
// large or 0 pulses is refused with its own message.
class TPowerSettingsExtendedDialog : public QDialog
{
public:
    TPowerSettingsExtendedDialog();

    void SetChannel(TChannel* channel);
    void accept() override;

private:
    // The settings the controls stand for; error (when given) gets why a typed wind speed cannot
    // be taken, and stays empty when it can.
    TEnergyCounterSettings ReadControls(QString* error = nullptr) const;
    TEnergyCounterUnit SelectedUnit() const;
    void UnitChanged();
    void RefreshPulsesPerUnit();
    void PresetChosen(const TEnergyCounterPresetValue& preset);

    TChannel* FChannel = nullptr;
    TEnergyCounterSettings* FCounterSettings = nullptr;
    QCheckBox* FEnabled;
    QComboBox* FUnitType;
    QSpinBox* FPulses;
    QLabel* FPulsesHundredths;
    QLineEdit* FWindSpeedPulses;
    QLabel* FPulsesPerUnit;
    QToolButton* FPresets;
};

// "Set initial value of total consumption": the counter's current total, and "&Apply", which sends
// a new start value. Immediate command: the counter value on "&Apply", after confirmation.
class TSetConsumptionDialog : public QDialog
{
public:
    TSetConsumptionDialog();

    void SetChannel(TChannel* channel);

private:
    void RefreshPower();
    void Apply();
    // How many of the counter's own units one typed unit is.
    double TypedUnitFactor() const;

    TChannel* FChannel = nullptr;
    TEnergyCounterSettings* FCounterSettings = nullptr;
    TEnergyCounterPower* FPowerSettings = nullptr;
    std::unique_ptr<TChannelLinkHolder> FLink;
    QWidget* FValuePanel;
    QLabel* FPower;
    QDoubleSpinBox* FCounter;
    QLabel* FUnitType;
    QPushButton* FApply;
    QWidget* FWarningPanel;
    QLabel* FWarningIcon;
    QLabel* FWarning;
};

} // namespace Quorix
