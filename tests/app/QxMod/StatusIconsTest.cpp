/*
 * Pins down which status icons a module or channel shows, and in which order, for given states.
 * The states are plain structs filled in by hand, so the rules are tested without building a
 * model. Expected results are written as numbers and compared as whole lists, so a missing, extra
 * or misplaced icon fails. The first test of each group sets many fields at once to fix the order;
 * the others vary a few fields to fix single rules.
 */
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/StatusIcons.h"

#include <gtest/gtest.h>

using namespace Quorix;
using V = std::vector<int>;

namespace {

// Only the active program is set; the step flags keep their defaults, so just the program's own
// icon is added.
TProgramsStatus StatusIconsProgram(TProgram active)
{
    TProgramsStatus programs;
    programs.ActiveProgram = active;
    return programs;
}

} // namespace

TEST(ModuleStatusIcons, InTheirOrder)
{
    // An untouched state shows nothing, not even the icon for no active program, as long as
    // Programs has not been set.
    TModuleStatusState module;
    EXPECT_EQ(ModuleStatusIcons(module), V{});

    module.HasRemark = true;
    module.Terminator = true;
    module.Programs = StatusIconsProgram(TProgram::prgSummer);
    // The parentheses keep the commas of the list from splitting the macro's arguments; a list
    // with one entry can do without them.
    EXPECT_EQ(ModuleStatusIcons(module), (V{15, 16, 10}));

    // The state above is changed further, so the remark and the terminator are still set. Now that
    // the terminator cannot be set, 41 takes the place of 16.
    module.CanSetTerminator = false;
    module.ColorsInhibited = true;
    module.HubHasActions = true;
    module.TestModeEnabled = true;
    module.Programs = StatusIconsProgram(TProgram::prgHoliday);
    // The four switches are sunrise, sunset, alarm 1 and alarm 2. The calendar uses the first two
    // and the alarms the last two, so each value fills only its own half.
    module.SolarCalendar = TSunAndAlarmSwitches{true, true};
    module.Alarms = TSunAndAlarmSwitches{false, false, true, true};
    module.DaliInConfiguration = true;
    // The order is one of meaning, not of number: 42 comes before 25 and 25 before 19.
    EXPECT_EQ(ModuleStatusIcons(module), (V{15, 41, 42, 25, 19, 12, 13, 28, 48}));
}

// With programs, a sun or alarm mark appears only where there are steps of that kind, and it tells
// whether the switch is on or off. If both of a pair have steps and stand alike, one joint icon
// replaces the two.
TEST(ModuleStatusIcons, ProgramSunAndAlarmSteps)
{
    struct Case
    {
        // Whether the programs hold steps of each kind; the field below holds the state of the
        // switches themselves.
        bool sunriseSteps, sunsetSteps, alarm1Steps, alarm2Steps;
        TSunAndAlarmSwitches on;
        V icons;
    };
    // Each result begins with 9, as no program is active. In the third case both sun kinds have
    // steps, with sunrise on and sunset off, which gives 3 and 30. In the first case all switches
    // are on, but without steps none of them shows.
    const Case cases[] = {
        {false, false, false, false, {true, true, true, true}, {9}},
        {true, true, false, false, {true, true}, {9, 13}},
        {true, true, false, false, {true, false}, {9, 3, 30}},
        {true, true, false, false, {false, true}, {9, 29, 4}},
        {true, true, false, false, {false, false}, {9, 31}},
        {true, false, false, false, {true, true}, {9, 3}},
        {true, false, false, false, {false, true}, {9, 29}},
        {false, true, false, false, {true, true}, {9, 4}},
        {false, true, false, false, {true, false}, {9, 30}},
        {false, false, true, true, {false, false, true, true}, {9, 28}},
        {false, false, true, true, {false, false, true, false}, {9, 26, 2}},
        {false, false, true, true, {false, false, false, true}, {9, 1, 27}},
        {false, false, true, true, {}, {9, 14}},
        {false, false, true, false, {false, false, true, true}, {9, 26}},
        {false, false, true, false, {}, {9, 1}},
        {false, false, false, true, {false, false, true, true}, {9, 27}},
        {false, false, false, true, {}, {9, 2}},
        {true, false, false, true, {true, false, false, false}, {9, 3, 2}},
    };
    for (const Case& c : cases) {
        TModuleStatusState module;
        module.Programs = TProgramsStatus{TProgram::prgNone, c.sunriseSteps, c.sunsetSteps, c.alarm1Steps, c.alarm2Steps, c.on};
        EXPECT_EQ(ModuleStatusIcons(module), c.icons) << ::testing::PrintToString(c.icons);
    }
}

// Outside programs only switches that are on show a mark; one that is off shows nothing, where
// with program steps it would have an icon for off.
TEST(ModuleStatusIcons, CalendarAndAlarmsOutsidePrograms)
{
    const std::pair<TSunAndAlarmSwitches, V> cases[] = {
        {{true, true, true, true}, {13, 28}},
        {{true, false, true, false}, {3, 26}},
        {{false, true, false, true}, {4, 27}},
        {{}, {}},
    };
    for (const auto& [on, icons] : cases) {
        TModuleStatusState module;
        // The same value goes to both fields, which shows that each reads only its own half:
        // {true, false, true, false} gives 3 once and 26 once.
        module.SolarCalendar = on;
        module.Alarms = on;
        EXPECT_EQ(ModuleStatusIcons(module), icons) << ::testing::PrintToString(icons);
    }
}

TEST(ChannelStatusIcons, InTheirOrder)
{
    TChannelStatusState channel;
    channel.OneButtonMode = true;
    channel.AnalogInputMode = TSensorMode::smComfort;
    channel.ThermostatMode = TSensorMode::smDay;
    channel.ActionRole = 3;
    channel.LockedWhileOnline = true;
    channel.ModuleHasPrograms = true;
    channel.HasProgramSteps = true;
    channel.ChannelProgramStepsOff = true;
    channel.BlindMode = TBlindMode::amTwo;
    channel.Inverted = true;
    channel.ButtonRole = TButtonRole::brCovered;
    channel.FeedbackMonitoring = true;
    channel.CountsPulses = true;
    // The icons follow the order of the assignments above. ModuleHasPrograms adds none itself; it
    // lets the step icon 0 count.
    EXPECT_EQ(ChannelStatusIcons(channel), (V{18, 32, 34, 24, 8, 0, 7, 21, 17, 47, 46, 45}));

    // All other fields keep their values, so this shows that a module without a main address
    // silences the whole list.
    channel.ModuleHasMainAddress = false;
    EXPECT_EQ(ChannelStatusIcons(channel), V{});
}

TEST(ChannelStatusIcons, EachRule)
{
    // Each call starts from a fresh default state and changes only what the lambda names, so a
    // result can be traced to those fields.
    const auto icons = [](auto change) {
        TChannelStatusState channel;
        change(channel);
        return ChannelStatusIcons(channel);
    };
    using S = TSensorMode;
    using C = TChannelStatusState&;
    EXPECT_EQ(icons([](C c) { c.AnalogInputMode = S::smSafe; }), V{20});
    EXPECT_EQ(icons([](C c) { c.AnalogInputMode = S::smNight; }), V{21});
    EXPECT_EQ(icons([](C c) { c.AnalogInputMode = S::smDay; }), V{22});
    for (const auto& [mode, heater, cooler] : {std::tuple{S::smSafe, 36, 40}, std::tuple{S::smNight, 35, 37},
                                               std::tuple{S::smDay, 34, 38}, std::tuple{S::smComfort, 33, 39}}) {
        // The mode is copied under its own name because a structured binding cannot be captured
        // directly before C++20.
        EXPECT_EQ(icons([mode = mode](C c) { c.ThermostatMode = mode; }), V{heater});
        EXPECT_EQ(icons([mode = mode](C c) {
                      c.ThermostatMode = mode;
                      // Cooling changes the icon but not the mode: day gives 34 for heating and 38
                      // for cooling.
                      c.ThermostatCooling = true;
                  }),
                  V{cooler});
    }
    EXPECT_EQ(icons([](C c) { c.ActionRole = 1; }), V{6});
    EXPECT_EQ(icons([](C c) { c.ActionRole = 2; }), V{23});
    // Temperature steps before other steps; steps without programs count for nothing.
    EXPECT_EQ(icons([](C c) {
                  c.ModuleHasPrograms = true;
                  c.HasProgramSteps = true;
                  c.HasTemperatureProgramSteps = true;
              }),
              V{5});
    // The same flag as above without ModuleHasPrograms, so the steps are ignored.
    EXPECT_EQ(icons([](C c) { c.HasProgramSteps = true; }), V{});
    // Blind modes one to three use the icons 20 to 22, the same ones as the analog modes safe,
    // night and day.
    EXPECT_EQ(icons([](C c) { c.BlindMode = TBlindMode::amOne; }), V{20});
    EXPECT_EQ(icons([](C c) { c.BlindMode = TBlindMode::amThree; }), V{22});
    EXPECT_EQ(icons([](C c) { c.BlindMode = TBlindMode::amDisabled; }), V{});
    EXPECT_EQ(icons([](C c) { c.ButtonRole = TButtonRole::brMulti; }), V{44});
    EXPECT_EQ(icons([](C c) { c.ButtonRole = TButtonRole::brDual; }), V{43});
    // Channel 4 of the keypad shows no inverted mark; other keypad channels do.
    EXPECT_EQ(icons([](C c) {
                  c.Inverted = true;
                  c.ModuleType = TModuleType::KMKP;
                  c.ChannelId = 4;
              }),
              V{});
    EXPECT_EQ(icons([](C c) {
                  c.Inverted = true;
                  c.ModuleType = TModuleType::KMKP;
                  c.ChannelId = 2;
              }),
              V{17});
}
