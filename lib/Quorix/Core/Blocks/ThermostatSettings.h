#pragma once

#include "Quorix/Interfaces/Capabilities.h"

#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Enums.h"

#include <array>
#include <cstdint>

// The settings of the thermostats of the glass, OLED and edge-lit panels that their thermostat
// blocks keep; temperatures in degrees Celsius.
namespace Quorix {

// How a thermostat key changes the mode.
enum class TKeyPress : uint8_t { keyShortPress = 0, keyLongPress = 1 };

struct TTemperatureRange
{
    double LowerBounds = 0;
    double UpperBounds = 0;
};

// One temperature per sensor mode.
class TTemperatureSet
{
public:
    double GetTemperature(TSensorMode mode) const { return FTemperatures[std::size_t(mode)]; }
    void SetTemperature(TSensorMode mode, double value) { FTemperatures[std::size_t(mode)] = value; }

private:
    std::array<double, 4> FTemperatures{};
};

// A temperature alarm with its mode and whether its value is relative to the set temperature.
class TTemperatureAlarm_V2
{
public:
    TTemperatureAlarmMode Mode() const { return FMode; }
    void SetMode(TTemperatureAlarmMode value) { FMode = value; }
    bool Relative() const { return FRelative; }
    void SetRelative(bool value) { FRelative = value; }
    double Value() const { return FValue; }
    void SetValue(double value) { FValue = value; }

private:
    TTemperatureAlarmMode FMode = TTemperatureAlarmMode::tmLow;
    bool FRelative = false;
    double FValue = 0;
};

// The thermostat channel's settings; its caption is the channel's own.
struct TThermostatSettings
{
    int Zone = 0;
    bool UnjamPump = false;
    bool UnjamValve = false;
    bool RelativeAlarms = false;
    bool DependentAlarms = false;
    double CalibrationOffset = 0;
    uint8_t CalibrationGain = 0;
    double Hysteresis = 0;
    double BoostDifference = 0;
    uint8_t PumpOnDelay = 0;
    uint8_t PumpOffDelay = 0;
    uint8_t ValveSwitchingTime = 0;
    uint16_t SleepTime = 0;
    TTemperatureRange HeaterRange;
    TTemperatureRange CoolerRange;
    TTemperatureSet HeaterSet;
    TTemperatureSet CoolerSet;
    // The first block form's four alarm temperatures.
    std::array<double, 4> Alarms{};
    std::array<TTemperatureAlarm_V2, 4> Alarms_V2;
    TKeyPress KeyPress = TKeyPress::keyShortPress;
};

// Thermostat settings of the glass panels themselves.
struct TGlassPanelThermostat
{
    bool HighAlarm1 = false;
    bool HighAlarm2 = false;
    bool CycleButton = false;
    bool ModeFeedback = false;
};

// The thermostat behaviour of the OLED glass panel V2 and the edge-lit OLED panel.
struct TThermostat
{
    bool Locked = false;
    TKeyPress KeyPress = TKeyPress::keyShortPress;
    bool SleepTimer = false;
};

} // namespace Quorix
