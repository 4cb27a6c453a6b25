#pragma once

#include "Quorix/Enums.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Quorix {

// Sunrise and sunset switches and the two alarms' enabled flags.
struct TSunAndAlarmSwitches
{
    bool Sunrise = false;
    bool Sunset = false;
    bool Alarm1 = false;
    bool Alarm2 = false;
};

// The program steps of a model with programs, and the switches of its program collection.
struct TProgramsStatus
{
    TProgram ActiveProgram = TProgram::prgNone;
    bool HasSunriseSteps = false;
    bool HasSunsetSteps = false;
    bool HasAlarm1Steps = false;
    bool HasAlarm2Steps = false;
    TSunAndAlarmSwitches Switches;
};

// What the status icons of a module line show.
struct TModuleStatusState
{
    bool HasRemark = false;
    bool Terminator = false;
    bool CanSetTerminator = true;
    bool ColorsInhibited = false; // an edge-lit panel with its colour-inhibit flag set
    bool HubHasActions = false;
    bool TestModeEnabled = false;
    std::optional<TProgramsStatus> Programs; // a model with programs whose step group has steps
    std::optional<TSunAndAlarmSwitches> SolarCalendar; // a solar calendar outside a program collection
    std::optional<TSunAndAlarmSwitches> Alarms;        // alarms outside a program collection
    bool DaliInConfiguration = false;
};

// A push button's part in a group of buttons.
enum class TButtonRole : uint8_t { brSingle = 0, brDual = 1, brMulti = 2, brCovered = 3 };

// What the status icons of a channel line show.
struct TChannelStatusState
{
    bool ModuleHasMainAddress = true;
    bool OneButtonMode = false; // a push button of the glass panel with motion sensor
    std::optional<TSensorMode> AnalogInputMode;
    std::optional<TSensorMode> ThermostatMode;
    bool ThermostatCooling = false;
    int ActionRole = -1; // GetChannelActionRole
    bool LockedWhileOnline = false;
    bool ModuleHasPrograms = false;
    bool HasTemperatureProgramSteps = false;
    bool HasProgramSteps = false;
    bool ChannelProgramStepsOff = false; // has channel program steps and they are switched off
    std::optional<TBlindMode> BlindMode;
    bool Inverted = false;
    TModuleType ModuleType = TModuleType::UNUSED;
    uint8_t ChannelId = 0;
    TButtonRole ButtonRole = TButtonRole::brSingle;
    bool FeedbackMonitoring = false; // LED feedback present and in monitoring mode
    bool CountsPulses = false;       // counter settings with a pulse count
};

// The icons of the options list for a module line, in the order the main window draws them from
// the right edge leftwards.
std::vector<int> ModuleStatusIcons(const TModuleStatusState& module);
// The same for a channel line; none when the module has no main address.
std::vector<int> ChannelStatusIcons(const TChannelStatusState& channel);
// The icon of a thermostat's mode, as a heater or as a cooler.
int ThermostatModeIcon(TSensorMode mode, bool cooling);

} // namespace Quorix
