#pragma once

#include "Quorix/Core/Blocks/MeteoAlarmLimit.h"
#include "Quorix/Core/Models/AlarmOutputs.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTimer;

namespace Quorix {

class TAnalogInChannel;
class TKMMETEO;
class TKMQ46;

// The mode byte of "Active mode threshold".
constexpr uint8_t ActiveModeThreshold = 15;
// Limits of the analog conditions are signed 24-bit values.
int32_t ClampToSigned24(double value);

// "Higher than or equal to", "Lower than", "Current power of the counter is between activation and
// deactivation levels": the comparator as the condition lists show it.
QString ComperatorText(TAlarmComperator comperator);
// A level of an analog condition as the list shows it: the readout of an absolute raw limit, the
// mode and its threshold, or "Active mode threshold", with " offset " and the offset when it is not 0.
QString AnalogLevelText(const TAnalogInChannel& sensor, uint8_t mode, int32_t limit);
// "Temperature", "Rain", "Light", "Wind".
QString MeteoAlarmTypeText(TMeteoAlarmType type);
// The unit of a weather condition's level: "°C", "mm/h", "lx", "km/h".
QString MeteoUnitText(TMeteoAlarmType type);
// The level with its unit: "21.5 °C", "1200 lx".
QString MeteoLevelText(TMeteoAlarmType type, double value);
// The range of a type's levels: "-55.0 - 63.5 °C", "0 - 65535 lx", "0.0  - 120.0 km/h".
QString MeteoRangeText(TMeteoAlarmType type);
// Whether the weather levels may be stored: activation strictly above deactivation for "higher
// than or equal to", strictly below for "lower than"; any for in between.
bool MeteoLevelsValid(TAlarmComperator comperator, double activation, double deactivation);

// "Alarm threshold settings" of an analog condition: a configured input, the comparator, and an
// activation and a deactivation level, each absolute, relative to a mode's threshold or the active
// mode's threshold, with its minimum duration. "&OK" refuses levels in the wrong order.
class TAnalogAlarmConditionDialog : public QDialog
{
public:
    // Raises "Could not get sensor" when the module has no configured input.
    TAnalogAlarmConditionDialog(QWidget* owner, TKMQ46& module);

    void SetAlarmName(const QString& name);
    void CopyFrom(const TAnalogAlarmCondition& condition);
    void ApplyTo(TAnalogAlarmCondition& condition) const;
    void accept() override;

private:
    struct TLevel
    {
        QComboBox* Mode;
        QLabel* Plus;
        QDoubleSpinBox* Value;
        QLabel* Unit;
        QPushButton* UseCurrent;
        QComboBox* Time;
    };
    TAnalogInChannel& Sensor() const;
    // Mode 0 to 4, or 15 for the last entry; raises for another index.
    uint8_t ModeOf(const TLevel& level, const char* error) const;
    void SensorChanged();
    void ModeChanged(TLevel& level);
    void ComperatorChanged();
    void UpdateSentence();
    int32_t LimitOf(const TLevel& level, uint8_t mode) const;
    double ReadoutOf(const TLevel& level, uint8_t mode) const;
    void CopyLevel(TLevel& level, uint8_t mode, int32_t limit, uint8_t time);

    std::vector<TAnalogInChannel*> FSensors;
    QLabel* FName;
    QComboBox* FSensor;
    QComboBox* FComperator;
    TLevel FActivation;
    TLevel FDeactivation;
    QLabel* FWhen;
    QLabel* FLevelInfo;
};

// "Alarm threshold settings" of a weather condition: the quantity, the comparator, and the two
// levels in the quantity's unit and range, each with its minimum duration; "&OK" only while the
// levels are in the right order. While online the current value is shown every 3 s.
class TMeteoAlarmConditionDialog : public QDialog
{
public:
    static constexpr int UpdateInterval = 3000;

    TMeteoAlarmConditionDialog(QWidget* owner, TKMMETEO& module);

    void SetAlarmName(const QString& name);
    void CopyFrom(const TMeteoAlarmCondition& condition);
    // Raises "Out of range" for a level its type cannot hold.
    void ApplyTo(TMeteoAlarmCondition& condition) const;
    void accept() override;

private:
    TMeteoAlarmType AlarmType() const;
    void TypeChanged();
    void CheckLevels();
    bool LevelsValid() const;
    double CurrentValue() const;
    void ShowCurrent();

    TKMMETEO& FModule;
    QLabel* FName;
    QComboBox* FType;
    QComboBox* FComperator;
    QDoubleSpinBox* FActivation;
    QDoubleSpinBox* FDeactivation;
    std::array<QLabel*, 2> FUnits{};
    std::array<QPushButton*, 2> FUseCurrent{};
    QComboBox* FActivationTime;
    QComboBox* FDeactivationTime;
    QLabel* FWhen;
    QLabel* FCurrent;
    QLabel* FError;
    QPushButton* FOk;
    QTimer* FUpdate;
};

// "Alarm Condition Legend": typical rain, light and wind values.
class TMeteoAlarmConditionLegendForm : public QDialog
{
public:
    explicit TMeteoAlarmConditionLegendForm(QWidget* owner);
};

} // namespace Quorix
