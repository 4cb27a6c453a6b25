/*
 * Turns the plain state record of a module line or a channel line into an ordered list of option
 * icon numbers. The two list builders test one field after another and append as they go, so the
 * order of the tests is the order of the result, and moving a block moves its icons on the line.
 * Program switches, sensor modes and thermostat modes go through small helpers that choose from
 * fixed sets of icons. No state is kept between calls: the result depends on the record alone.
 */
#include "app/QxMod/StatusIcons.h"

#include "app/QxMod/OptionIcons.h"

namespace Quorix {

namespace {

// The icons of a pair of switches (sunrise and sunset, or alarm 1 and alarm 2) by which of the two
// have program steps and which are on.
struct TSwitchPairIcons
{
    // Both uses below fill these by position, and all are plain ints, so reordering them here
    // would swap icons without a compile error.
    int BothOn, FirstOn, FirstOff, SecondOn, SecondOff, BothOff;
};

// Looks at the on flag only of a switch that has steps, and adds nothing when neither has. With
// steps for both, equal states share one combined icon and unequal states give two, the first
// switch's before the second's: sunrise on with sunset off gives SunriseOn, then SunsetOff.
void AddSwitchPairIcons(std::vector<int>& icons, bool firstSteps, bool secondSteps, bool firstOn, bool secondOn,
                        const TSwitchPairIcons& pair)
{
    if (firstSteps && secondSteps) {
        if (firstOn && secondOn)
            icons.push_back(pair.BothOn);
        else if (firstOn)
            icons.insert(icons.end(), {pair.FirstOn, pair.SecondOff});
        else if (secondOn)
            icons.insert(icons.end(), {pair.FirstOff, pair.SecondOn});
        else
            icons.push_back(pair.BothOff);
    } else if (firstSteps) {
        icons.push_back(firstOn ? pair.FirstOn : pair.FirstOff);
    } else if (secondSteps) {
        icons.push_back(secondOn ? pair.SecondOn : pair.SecondOff);
    }
}

// Adds one icon for the active program even when none is active, then up to two for the sun
// switches and up to two for the alarms.
void AddProgramIcons(std::vector<int>& icons, const TProgramsStatus& programs)
{
    constexpr int programIcons[] = {OptionIcon::NoActiveProgram, OptionIcon::SummerProgram, OptionIcon::WinterProgram,
                                    OptionIcon::HolidayProgram};
    // The program's numeric value is the index, so the table must follow that order. The mask
    // keeps it within the four entries: 3 stays 3, 4 would wrap to 0.
    icons.push_back(programIcons[std::size_t(programs.ActiveProgram) & 3]);
    const TSunAndAlarmSwitches& on = programs.Switches;
    AddSwitchPairIcons(icons, programs.HasSunriseSteps, programs.HasSunsetSteps, on.Sunrise, on.Sunset,
                       {OptionIcon::SunriseAndSunsetOn, OptionIcon::SunriseOn, OptionIcon::SunriseOff, OptionIcon::SunsetOn,
                        OptionIcon::SunsetOff, OptionIcon::SunriseAndSunsetOff});
    AddSwitchPairIcons(icons, programs.HasAlarm1Steps, programs.HasAlarm2Steps, on.Alarm1, on.Alarm2,
                       {OptionIcon::BothAlarmsOn, OptionIcon::Alarm1On, OptionIcon::Alarm1Off, OptionIcon::Alarm2On,
                        OptionIcon::Alarm2Off, OptionIcon::BothAlarmsOff});
}

// The mode's numeric value picks the entry; the mask keeps it in range, so 5 would pick entry 1.
int SensorModeIcon(TSensorMode mode, const int (&icons)[4])
{
    return icons[std::size_t(mode) & 3];
}

} // namespace

std::vector<int> ModuleStatusIcons(const TModuleStatusState& module)
{
    std::vector<int> icons;
    if (module.HasRemark)
        icons.push_back(OptionIcon::Remark);
    // Whether the terminator can be set matters only while it is on; it then chooses between the
    // two icons.
    if (module.Terminator)
        icons.push_back(module.CanSetTerminator ? OptionIcon::Terminator : OptionIcon::FixedTerminator);
    if (module.ColorsInhibited)
        icons.push_back(OptionIcon::ColorsInhibited);
    if (module.HubHasActions)
        icons.push_back(OptionIcon::ModuleLevelActions);
    if (module.TestModeEnabled)
        icons.push_back(OptionIcon::TestMode);
    if (module.Programs)
        AddProgramIcons(icons, *module.Programs);
    // Unlike the program switches, these show only what is on: both on gives the combined icon,
    // one on gives its own, both off gives nothing. The alarms below follow the same rule.
    if (const auto& calendar = module.SolarCalendar) {
        if (calendar->Sunrise && calendar->Sunset) {
            icons.push_back(OptionIcon::SunriseAndSunsetOn);
        } else {
            if (calendar->Sunrise)
                icons.push_back(OptionIcon::SunriseOn);
            if (calendar->Sunset)
                icons.push_back(OptionIcon::SunsetOn);
        }
    }
    if (const auto& alarms = module.Alarms) {
        if (alarms->Alarm1 && alarms->Alarm2) {
            icons.push_back(OptionIcon::BothAlarmsOn);
        } else {
            if (alarms->Alarm1)
                icons.push_back(OptionIcon::Alarm1On);
            if (alarms->Alarm2)
                icons.push_back(OptionIcon::Alarm2On);
        }
    }
    if (module.DaliInConfiguration)
        icons.push_back(OptionIcon::DaliConfiguration);
    return icons;
}

int ThermostatModeIcon(TSensorMode mode, bool cooling)
{
    return cooling ? SensorModeIcon(mode, {OptionIcon::CoolerSafe, OptionIcon::CoolerNight, OptionIcon::CoolerDay,
                                           OptionIcon::CoolerComfort})
                   : SensorModeIcon(mode, {OptionIcon::HeaterSafe, OptionIcon::HeaterNight, OptionIcon::HeaterDay,
                                           OptionIcon::HeaterComfort});
}

std::vector<int> ChannelStatusIcons(const TChannelStatusState& channel)
{
    std::vector<int> icons;
    // Leaves before any other test, so no other field can produce an icon for such a channel.
    if (!channel.ModuleHasMainAddress)
        return icons;
    if (channel.OneButtonMode)
        icons.push_back(OptionIcon::OneButtonMode);
    // By sensor mode, in the order smSafe, smNight, smDay, smComfort.
    if (channel.AnalogInputMode)
        icons.push_back(SensorModeIcon(*channel.AnalogInputMode, {OptionIcon::Mode1, OptionIcon::Mode2, OptionIcon::Mode3, OptionIcon::AnalogComfortMode}));
    if (channel.ThermostatMode)
        icons.push_back(ThermostatModeIcon(*channel.ThermostatMode, channel.ThermostatCooling));
    // Takes the values GetChannelActionRole returns; its -1 falls to the default and adds nothing.
    switch (channel.ActionRole) {
    case 1:
        icons.push_back(OptionIcon::ActionsAsInitiator);
        break;
    case 2:
        icons.push_back(OptionIcon::ActionsAsSubject);
        break;
    case 3:
        icons.push_back(OptionIcon::ActionsBothWays);
        break;
    default:
        break;
    }
    if (channel.LockedWhileOnline)
        icons.push_back(OptionIcon::Locked);
    // Temperature steps win over plain ones, so a channel with both flags shows one step icon. The
    // off mark is tested separately and can follow it. Without module programs all three flags are
    // ignored.
    if (channel.ModuleHasPrograms) {
        if (channel.HasTemperatureProgramSteps)
            icons.push_back(OptionIcon::TemperatureProgramSteps);
        else if (channel.HasProgramSteps)
            icons.push_back(OptionIcon::ProgramSteps);
        if (channel.ChannelProgramStepsOff)
            icons.push_back(OptionIcon::ChannelProgramStepsOff);
    }
    // Blind modes share the icons Mode1 to Mode3 with the analog input modes; a disabled blind
    // gets none.
    if (channel.BlindMode) {
        switch (*channel.BlindMode) {
        case TBlindMode::amOne:
            icons.push_back(OptionIcon::Mode1);
            break;
        case TBlindMode::amTwo:
            icons.push_back(OptionIcon::Mode2);
            break;
        case TBlindMode::amThree:
            icons.push_back(OptionIcon::Mode3);
            break;
        case TBlindMode::amDisabled:
            break;
        }
    }
    // Channel 4 of the keypad shows no inverted mark.
    if (channel.Inverted && !(channel.ModuleType == TModuleType::KMKP && channel.ChannelId == 4))
        icons.push_back(OptionIcon::Inverted);
    switch (channel.ButtonRole) {
    case TButtonRole::brCovered:
        icons.push_back(OptionIcon::CoveredButton);
        break;
    case TButtonRole::brMulti:
        icons.push_back(OptionIcon::MultiButton);
        break;
    case TButtonRole::brDual:
        icons.push_back(OptionIcon::DualButton);
        break;
    case TButtonRole::brSingle:
        break;
    }
    if (channel.FeedbackMonitoring)
        icons.push_back(OptionIcon::FeedbackMonitoring);
    if (channel.CountsPulses)
        icons.push_back(OptionIcon::Counter);
    return icons;
}

} // namespace Quorix
