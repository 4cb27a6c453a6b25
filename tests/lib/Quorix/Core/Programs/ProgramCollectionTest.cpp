/*
 * Tests a module's program collection: its step list, its two alarms, its solar calendar and the
 * step group that answers questions about the steps. The steps live in one list with a limit, and
 * the group refers to that same list. Kinds registered in the group tie a range of channels to an
 * action type, and without a kind the group's queries find nothing. A factory reset of the module
 * brings all these parts back to their defaults.
 */
#include "Quorix/Core/Programs/ProgramCollection.h"

#include "Quorix/Exception.h"
#include "support/ExceptionMessage.h"
#include "support/TestProgramModel.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Builds a step and hands it over to the list. The returned pointer is borrowed and is good only
// while the list keeps the step, so it must not be used after the steps are cleared.
TProgramStep_V2* AddStep(TProgramSteps_V2& steps, TChannel* channel, TTimeBase timeBase = TTimeBase::tbFixedTime)
{
    auto step = std::make_unique<TProgramStep_V2>();
    step->SetChannel(channel);
    step->SetTimeBase(timeBase);
    return steps.Add(std::move(step)).get();
}

// A module with four relays and two push buttons: relays 0 to 3 and buttons 4 and 5 in its list.
class ProgramCollectionTest : public ::testing::Test
{
protected:
    // The order of these calls fixes the indexes that the tests rely on: relays first, then push
    // buttons.
    ProgramCollectionTest()
    {
        Module->AddChannels(4, TChannelType::chRelay);
        Module->AddChannels(2, TChannelType::chPushButton);
    }

    TProgramCollection& Programs() { return Module->Programs; }
    TProgramStepGroup& Group() { return Programs().ProgramStepGroup(); }
    TChannel* Channel(int idx) { return Module->Channels().Item(idx); }

    std::unique_ptr<TTestProgramModel> Module = TModule::CreateNew<TTestProgramModel>(21);
};

} // namespace

TEST(ProgramStep, NewStepDefaults)
{
    // Being const, the step also shows that the getters read the defaults without changing
    // anything.
    const TProgramStep_V2 step;
    EXPECT_TRUE(step.Enabled());
    EXPECT_EQ(step.Recurrence(), TRecurrence::rcWeekly);
    EXPECT_EQ(step.WeeklyRecurrence(), TWeeklyRecurrence::wrEveryDay);
    EXPECT_EQ(step.DayOfMonth(), 0);
    EXPECT_EQ(step.MonthlyRecurrence(), TMonthlyRecurrence::mrEveryMonth);
    EXPECT_EQ(step.Time(), QTime(12, 0));
    EXPECT_EQ(step.TimeBase(), TTimeBase::tbFixedTime);
    EXPECT_EQ(step.RelativeTime(), 0);
    EXPECT_EQ(step.Progrm(), TProgram::prgNone);
    EXPECT_EQ(step.ActionIndex(), 0);
    EXPECT_EQ(step.Channel(), nullptr);
}

TEST(ProgramStep, ThermostatStepDaysAndCopy)
{
    using enum TWeekday;
    TProgramSteps list;
    // The owner is merely noted. Constructing a step with a list does not add it there, so the
    // count stays 0 below.
    TProgramStep step(&list);
    EXPECT_EQ(step.Owner(), &list);
    EXPECT_EQ(step.TargetMode(), TSensorMode::smDay);
    EXPECT_EQ(step.TimeMode(), TProgramStepTimeMode::tmAbsolute);
    EXPECT_EQ(step.Time(), QTime(12, 0));
    // 0x7F has seven bits set, one for each day of the week, which is the every-day recurrence of
    // a new step.
    EXPECT_EQ(step.Days(), TWeekdays::FromBits(0x7F));
    EXPECT_EQ(list.Count(), 0);

    const std::pair<TWeeklyRecurrence, TWeekdays> cases[] = {
        {TWeeklyRecurrence::wrMonday, {wdMonday}},
        {TWeeklyRecurrence::wrSunday, {wdSunday}},
        {TWeeklyRecurrence::wrWeekend, {wdSaturday, wdSunday}},
        {TWeeklyRecurrence::wrWorkingDay, {wdMonday, wdTuesday, wdWednesday, wdThursday, wdFriday}},
        {TWeeklyRecurrence::wrEveryDayExceptSunday,
         {wdMonday, wdTuesday, wdWednesday, wdThursday, wdFriday, wdSaturday}},
    };
    for (const auto& [recurrence, days] : cases) {
        // Setting the recurrence recalculates Days. The last case stays in force after the loop,
        // and the copy is later expected to carry it.
        step.SetRecurrence(recurrence);
        EXPECT_EQ(step.Days(), days) << int(recurrence);
    }

    TProgramSteps other;
    TProgramStep copy(&other);
    step.SetTargetMode(TSensorMode::smNight);
    step.SetTimeMode(TProgramStepTimeMode::tmBedTime);
    step.SetRelativeTime(-30);
    step.SetTime(QTime(6, 45));
    // Copies the settings but not the owner: the copy remains with its own list while mode, times
    // and recurrence follow the source.
    copy.CopyFrom(step);
    EXPECT_EQ(copy.Owner(), &other);
    EXPECT_EQ(copy.TargetMode(), TSensorMode::smNight);
    EXPECT_EQ(copy.TimeMode(), TProgramStepTimeMode::tmBedTime);
    EXPECT_EQ(copy.RelativeTime(), -30);
    EXPECT_EQ(copy.Time(), QTime(6, 45));
    EXPECT_EQ(copy.Recurrence(), TWeeklyRecurrence::wrEveryDayExceptSunday);
}

TEST_F(ProgramCollectionTest, CreatedWithItsParts)
{
    EXPECT_EQ(Programs().ActiveProgram(), TProgram::prgNone);
    // Repeated calls must give the same object, because callers change an alarm through the
    // returned reference.
    EXPECT_EQ(&Programs().GetAlarm(0), &Programs().GetAlarm(0));
    EXPECT_NE(&Programs().GetAlarm(0), &Programs().GetAlarm(1));
    // An index beyond the two alarms does not fail; 5 ends up at alarm 1.
    EXPECT_EQ(&Programs().GetAlarm(5), &Programs().GetAlarm(1));
    EXPECT_EQ(&Group().ProgramSteps(), &Programs().ProgramSteps());
    EXPECT_EQ(Programs().ProgramSteps().Limit(), 21);
    EXPECT_TRUE(Programs().SolarCalendar().Sunrise());
}

TEST_F(ProgramCollectionTest, StepListStopsAtItsLimit)
{
    for (int i = 0; i < 21; ++i)
        AddStep(Programs().ProgramSteps(), Channel(0));
    // The 22nd step is refused with an exception and is not kept, so the count remains 21.
    EXPECT_EQ(MessageOf([&] { AddStep(Programs().ProgramSteps(), Channel(0)); }), "Exceeded");
    EXPECT_EQ(Group().ProgramStepCount(), 21);
    Programs().ProgramSteps().SetLimit(5);
    // Lowering the limit cuts the list down at once instead of merely blocking further additions.
    EXPECT_EQ(Group().ProgramStepCount(), 5);
}

TEST_F(ProgramCollectionTest, GroupWithoutKindsAnswersFalse)
{
    // The step is really in the list, and it is based on sunrise, so the false answers below come
    // from the missing kinds and not from missing steps.
    AddStep(Programs().ProgramSteps(), Channel(0), TTimeBase::tbSunrise);
    EXPECT_EQ(Group().Count(), 0);
    EXPECT_FALSE(Group().HasProgramSteps());
    EXPECT_FALSE(Group().HasSunriseSteps());
    EXPECT_FALSE(Group().ChannelHasProgramSteps(Channel(0)));
    Group().ClearAllProgramSteps();
    // Clearing works through the registered kinds and therefore leaves the step alone, while the
    // count is read from the list itself.
    EXPECT_EQ(Group().ProgramStepCount(), 1);
    // With no kind registered, even index 0 is out of range.
    EXPECT_THROW(Group().GetProgramStepType(0), ERangeError);
}

TEST_F(ProgramCollectionTest, KindsInRegistrationOrder)
{
    // Both bounds belong to the range, so 0 to 3 covers four channels. The range is built on
    // TTestChannel and is still accepted by the group.
    const TSubChannels<TTestChannel> relays(Module->Channels(), 0, 3);
    TProgramStepType& outputs = Group().Add(TProgramStepTypeName::pstnRelays, TProgramStepActionType::psatRelays, relays);
    // A single channel can be given in place of a range and becomes a range of one.
    TProgramStepType& button = Group().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, *Channel(5));
    // A kind can also be built by the caller and handed over. It then names the step list itself,
    // here the collection's own, and may limit the channel types.
    TProgramStepType& sensors = Group().Add(std::make_unique<TProgramStepType>(
        TProgramStepTypeName::pstnSensor, TProgramStepActionType::psatAnalogSensor,
        TSubChannels<TChannel>(Module->Channels()), Programs().ProgramSteps(),
        TChannelTypes{TChannelType::chPushButton}));

    ASSERT_EQ(Group().Count(), 3);
    EXPECT_EQ(&Group().GetProgramStepType(0), &outputs);
    EXPECT_EQ(&Group().GetProgramStepType(2), &sensors);
    EXPECT_THROW(Group().GetProgramStepType(3), ERangeError);

    EXPECT_EQ(outputs.ProgramStepTypeName(), TProgramStepTypeName::pstnRelays);
    EXPECT_EQ(outputs.ProgramStepActionType(), TProgramStepActionType::psatRelays);
    EXPECT_EQ(outputs.SubChannels().Count(), 4);
    EXPECT_TRUE(outputs.SubChannels().Contains(Channel(3)));
    EXPECT_FALSE(outputs.SubChannels().Contains(Channel(4)));
    // Without a given set of types the allowed set is empty.
    EXPECT_TRUE(outputs.AllowedChannelTypes().IsEmpty());
    EXPECT_EQ(&outputs.ProgramSteps(), &Programs().ProgramSteps());

    EXPECT_EQ(button.SubChannels().Count(), 1);
    EXPECT_EQ(button.SubChannels().GetChannelBySubIdx(0), Channel(5));
    EXPECT_EQ(button.SubChannels().GetChannelByInternalId(Channel(5)->InternalId()), Channel(5));
    // The lookup stays within the kind's own range: channel 4 exists in the module, but this kind
    // covers channel 5 alone, so the answer is null.
    EXPECT_EQ(button.SubChannels().GetChannelByInternalId(Channel(4)->InternalId()), nullptr);

    EXPECT_TRUE(sensors.AllowedChannelTypes().Contains(TChannelType::chPushButton));
    EXPECT_FALSE(sensors.AllowedChannelTypes().Contains(TChannelType::chRelay));
}

TEST_F(ProgramCollectionTest, QueriesLookAtEveryStepEnabledOrNot)
{
    Group().Add(TProgramStepTypeName::pstnRelays, TProgramStepActionType::psatRelays,
                TSubChannels<TChannel>(Module->Channels(), 0, 3));
    EXPECT_FALSE(Group().HasProgramSteps());

    // The step is switched off on purpose: the queries must report it all the same, because they
    // look at what is stored and not at what would run.
    AddStep(Programs().ProgramSteps(), Channel(1), TTimeBase::tbSunrise)->SetEnabled(false);
    EXPECT_TRUE(Group().HasProgramSteps());
    EXPECT_TRUE(Group().HasSunriseSteps());
    EXPECT_FALSE(Group().HasSunsetSteps());
    EXPECT_FALSE(Group().HasAlarm1Steps());
    EXPECT_TRUE(Group().ChannelHasProgramSteps(Channel(1)));
    // The queries for a channel compare the step's own channel; lying in the registered range is
    // not enough.
    EXPECT_FALSE(Group().ChannelHasProgramSteps(Channel(2)));
    EXPECT_TRUE(Programs().ProgramSteps().HasProgramStepsOfType(TTimeBase::tbSunrise));
    EXPECT_FALSE(Programs().ProgramSteps().HasProgramStepsOfType(TTimeBase::tbFixedTime));

    // The three flags are the expected answers for alarm 1, alarm 2 and sunset. Wake-up and bed
    // time of the same alarm count alike.
    const std::tuple<TTimeBase, bool, bool, bool> cases[] = {
        {TTimeBase::tbWakeUpTime1, true, false, false}, {TTimeBase::tbBedTime1, true, false, false},
        {TTimeBase::tbWakeUpTime2, false, true, false}, {TTimeBase::tbBedTime2, false, true, false},
        {TTimeBase::tbSunset, false, false, true},
    };
    for (const auto& [timeBase, alarm1, alarm2, sunset] : cases) {
        // Removes the step of the previous round, and in the first round the sunrise step from
        // above, so that a single time base is present.
        Group().ClearAllProgramSteps();
        AddStep(Programs().ProgramSteps(), Channel(0), timeBase);
        EXPECT_EQ(Group().HasAlarm1Steps(), alarm1) << int(timeBase);
        EXPECT_EQ(Group().HasAlarm2Steps(), alarm2) << int(timeBase);
        EXPECT_EQ(Group().HasSunsetSteps(), sunset) << int(timeBase);
        EXPECT_FALSE(Group().HasSunriseSteps());
    }
    Group().ClearAllProgramSteps();
    EXPECT_EQ(Group().ProgramStepCount(), 0);
}

TEST_F(ProgramCollectionTest, FactoryDefaultsResetTheCollection)
{
    // The kind is needed for ProgramStepCount to reach 0 through the group's clearing, and the
    // values set below differ from the defaults so that the reset can be seen.
    Group().Add(TProgramStepTypeName::pstnRelays, TProgramStepActionType::psatRelays,
                TSubChannels<TChannel>(Module->Channels(), 0, 3));
    AddStep(Programs().ProgramSteps(), Channel(0));
    Programs().SolarCalendar().SetSunset(false);
    Programs().SolarCalendar().GetCycle(2).SetSunrise(QTime(1, 0));
    Programs().GetAlarm(0).SetGlobal(true);
    Programs().GetAlarm(1).SetEnabled(false);

    // The reset is called on the module and has to reach the collection. The active program moves
    // from prgNone to prgSummer, so a reset is not the same as a newly created state.
    Module->FactoryDefaults();
    EXPECT_EQ(Programs().ActiveProgram(), TProgram::prgSummer);
    EXPECT_TRUE(Programs().SolarCalendar().Sunset());
    EXPECT_EQ(Programs().SolarCalendar().GetCycle(2).Sunrise(), QTime(8, 13));
    EXPECT_FALSE(Programs().GetAlarm(0).Global());
    EXPECT_EQ(Programs().GetAlarm(0).WakeUpTime().Time(), QTime(7, 0));
    EXPECT_EQ(Programs().GetAlarm(0).BedTime().Time(), QTime(22, 0));
    EXPECT_TRUE(Programs().GetAlarm(1).Enabled());
    // The two alarms have different defaults: the second wakes at 8:00 and ends at 23:00, an hour
    // later than the first in both cases.
    EXPECT_EQ(Programs().GetAlarm(1).WakeUpTime().Time(), QTime(8, 0));
    EXPECT_EQ(Programs().GetAlarm(1).BedTime().Time(), QTime(23, 0));
    EXPECT_EQ(Group().ProgramStepCount(), 0);
}
