/*
 * Checks the conversion between program data in objects and its bytes in a module's memory: alarm
 * times, the solar calendar, step records and the counted block that holds them, then the getters,
 * the status byte and the clock time of a step. Many cases put hand-made bytes in memory, read
 * them into objects, write them back over a refilled memory and compare the bytes, so that a stray
 * write shows as well. Step cases need the loader, channel ids and step kinds set up before a
 * read, since a record names its channel by internal id and its action by number.
 */
#include "Quorix/Core/Programs/ProgramsMemory.h"

#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Exception.h"
#include "Quorix/Memory.h"
#include "Quorix/Memory/Block.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "support/ExceptionMessage.h"
#include "support/TestProgramModel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

void Put(TModuleMemory& memory, int32_t address, const TBytes& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        memory.SetData(address + int32_t(i), bytes[i]);
}

TBytes Get(const TModuleMemory& memory, int32_t address, int count)
{
    return memory.ReadArray(address, count);
}

// Signed minute steps as stored bytes.
TBytes Steps(std::initializer_list<int> minutes)
{
    // A negative step is stored as its two's complement, so -11 becomes 245 (0xF5).
    TBytes bytes;
    for (int m : minutes)
        bytes.push_back(ShortIntToByte(m));
    return bytes;
}

TBytes Concat(std::initializer_list<TBytes> parts)
{
    TBytes all;
    for (const TBytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The default calendar in memory: cycle 23's time, then the steps to the next cycle.
const TBytes SunriseBlock = Concat({{8, 42}, Steps({-11, -20, -29, -25, -35, -33, -34, -27, -24, -14, -3, 7,
                                                    17, 21, 24, 24, 24, 23, 26, 26, 26, 21, 14, 2})});
// The 24 steps add up to 0 here as in the sunrise block, so a walk through the year returns to
// cycle 23's time; the daylight-saving hour is added once and removed once and cancels out.
// Changing a single step would break that closure.
const TBytes SunsetBlock = Concat({{16, 39}, Steps({23, 26, 28, 21, 27, 24, 26, 23, 23, 18, 9, -2, -14, -22, -30,
                                                    -32, -36, -31, -34, -28, -22, -11, 1, 13})});

void ExpectSameTimes(const TSolarCalendar& a, const TSolarCalendar& b)
{
    for (int k = 0; k < TSolarCalendar::CycleCount; ++k) {
        EXPECT_EQ(a.GetCycle(k).Sunrise(), b.GetCycle(k).Sunrise()) << k;
        EXPECT_EQ(a.GetCycle(k).Sunset(), b.GetCycle(k).Sunset()) << k;
    }
}

// A module with four relays (internal ids 10 to 13) under a relay kind, then two push buttons
// (internal ids 2 and 13) under an input kind; 21 steps at most.
class ProgramStepsMemoryTest : public ::testing::Test
{
protected:
    // The relay kind is added before the input kind, and id 13 belongs to Channel(3) and
    // Channel(5) alike, so a record with id 13 finds the relay. The sub-channel bounds include
    // both ends. Filling with 0xFF makes untouched records read as empty: their day code is 63,
    // which the reader skips.
    ProgramStepsMemoryTest()
    {
        CreateProgramStepActionsLoader();
        Module->AddChannels(4, TChannelType::chRelay);
        Module->AddChannels(2, TChannelType::chPushButton);
        for (int i = 0; i < 4; ++i)
            Channel(i)->SetInternalId(uint8_t(10 + i));
        Channel(4)->SetInternalId(2);
        Channel(5)->SetInternalId(13);
        Group().Add(TProgramStepTypeName::pstnRelays, TProgramStepActionType::psatRelays,
                    TSubChannels<TChannel>(Module->Channels(), 0, 3));
        Group().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput,
                    TSubChannels<TChannel>(Module->Channels(), 4, 5));
        Memory().Fill(0, Memory().Size() - 1, 0xFF);
    }
    ~ProgramStepsMemoryTest() override { FreeProgramStepActionsLoader(); }

    TModuleMemory& Memory() { return Module->Memory(); }
    TProgramStepGroup& Group() { return Module->Programs.ProgramStepGroup(); }
    TProgramSteps_V2& Steps() { return Module->Programs.ProgramSteps(); }
    TProgramStep_V2& Step(int idx) { return *Steps().Item(idx); }
    TChannel* Channel(int idx) { return Module->Channels().Item(idx); }

    // The list takes ownership, so the returned reference holds until the list drops the step.
    // ReadProgramSteps replaces the steps, so a reference taken before a read must not be used
    // after it.
    TProgramStep_V2& AddStep(TChannel* channel, int action)
    {
        auto step = std::make_unique<TProgramStep_V2>();
        step->SetChannel(channel);
        step->SetActionIndex(action);
        return *Steps().Add(std::move(step));
    }

    std::unique_ptr<TTestProgramModel> Module = TModule::CreateNew<TTestProgramModel>(21);
};

// Start of the record table in the step tests; record i begins at A + 6 * i.
constexpr int32_t A = 40;

} // namespace

TEST(AlarmTimesMemory, FourBytesOfHoursAndMinutes)
{
    TModuleMemory memory(16);
    Put(memory, 4, {7, 30, 22, 15});
    TAlarm alarm;
    ReadAlarmTimes(memory, alarm, 4);
    EXPECT_EQ(alarm.WakeUpTime().Time(), QTime(7, 30));
    EXPECT_EQ(alarm.BedTime().Time(), QTime(22, 15));
    // The refill shows that the write covers addresses 4 to 7 and leaves 3 and 8 alone.
    memory.Fill(0, 15, 0xFF);
    WriteAlarmTimes(memory, alarm, 4);
    EXPECT_EQ(Get(memory, 3, 6), TBytes({0xFF, 7, 30, 22, 15, 0xFF}));

    // 24:60 is out of range and gives 00:00, while 23:59, the last valid time, is kept.
    Put(memory, 4, {24, 60, 23, 59});
    ReadAlarmTimes(memory, alarm, 4);
    EXPECT_EQ(alarm.WakeUpTime().Time(), QTime(0, 0));
    EXPECT_EQ(alarm.BedTime().Time(), QTime(23, 59));
}

TEST(SolarCalendarMemory, NarrowAndWideFormsRoundTrip)
{
    for (const bool wide : {false, true}) {
        TModuleMemory memory(80);
        memory.Fill(0, 79, 0xAA);
        const TSolarCalendar defaults;
        WriteSolarCalendar(memory, defaults, 10, wide);
        EXPECT_EQ(Get(memory, 10, 26), SunriseBlock);
        // Each half takes 26 bytes, two for the time and 24 for the steps, so sunrise fills 10 to
        // 35. The narrow form puts sunset right behind it at 36; the wide form leaves 36 and 37
        // untouched and starts at 38.
        const int32_t t = wide ? 38 : 36;
        EXPECT_EQ(Get(memory, t, 26), SunsetBlock);
        EXPECT_EQ(memory.Data(9), 0xAA);
        EXPECT_EQ(memory.Data(t + 26), 0xAA);
        if (wide) {
            EXPECT_EQ(Get(memory, 36, 2), TBytes({0xAA, 0xAA}));
        }

        TSolarCalendar read;
        // Zeroing the times first makes the comparison see values from memory instead of the
        // defaults. A cycle's date is not stored, so the read must leave it as it was.
        for (int k = 0; k < 24; ++k) {
            read.GetCycle(k).SetSunrise(QTime(0, 0));
            read.GetCycle(k).SetSunset(QTime(0, 0));
        }
        const QDate date = read.GetCycle(4).Date();
        ReadSolarCalendar(memory, read, 10, wide);
        ExpectSameTimes(read, defaults);
        EXPECT_EQ(read.GetCycle(4).Date(), date);
    }
}

TEST(SolarCalendarMemory, HandMadeImageReadsAndWritesBackByteExact)
{
    TModuleMemory memory(60);
    memory.Fill(0, 59, 0xFF);
    // Cycle 23 and steps that come back to it over the year: sunrise steps 1 to 12 minutes, then
    // -1 to -12; sunset steps of 3 minutes up and down.
    TBytes sunrise = {6, 0};
    TBytes sunset = {18, 30};
    for (int k = 0; k < 24; ++k) {
        sunrise.push_back(ShortIntToByte(k < 12 ? k + 1 : 11 - k));
        sunset.push_back(ShortIntToByte(k % 2 == 0 ? 3 : -3));
    }
    Put(memory, 0, sunrise);
    Put(memory, 26, sunset);
    TSolarCalendar calendar;
    ReadSolarCalendar(memory, calendar, 0, false);
    // Cycle 0 is cycle 23 plus step 23; cycle 6 gets the daylight-saving hour on top of step 5.
    EXPECT_EQ(calendar.GetCycle(0).Sunrise(), QTime(5, 48));
    EXPECT_EQ(calendar.GetCycle(6).Sunrise(), QTime(7, 9)); // 05:48 + 21 minutes + 1 hour
    // Cycle 5 has taken steps 0 to 4: 05:48 + 1 + 2 + 3 + 4 + 5 minutes = 06:03, still without the
    // extra hour.
    EXPECT_EQ(calendar.GetCycle(5).Sunrise(), QTime(6, 3));
    EXPECT_EQ(calendar.GetCycle(0).Sunset(), QTime(18, 27));
    EXPECT_EQ(calendar.GetCycle(23).Sunrise(), QTime(6, 0));

    memory.Fill(0, 59, 0xFF);
    // The writer has to take the hour out again: cycle 5 to cycle 6 is 06:03 to 07:09, or 66
    // minutes, and 66 - 60 gives back the stored 6.
    WriteSolarCalendar(memory, calendar, 0, false);
    EXPECT_EQ(Get(memory, 0, 26), sunrise);
    EXPECT_EQ(Get(memory, 26, 26), sunset);

    // A stored hour or minute out of range counts as 0.
    Put(memory, 0, {24, 75});
    // 24 and 75 give 00:00 for cycle 23; step 23 takes 12 minutes off, and the time wraps past
    // midnight to 23:48.
    ReadSolarCalendar(memory, calendar, 0, false);
    EXPECT_EQ(calendar.GetCycle(0).Sunrise(), QTime(23, 48));
}

TEST(SolarCalendarMemory, StepsThatMissAWholeDayReachTheirFixedPointInOneReadAndWrite)
{
    // Cycle 23 at 23:50, steps of +100 minutes (they cross midnight and never come back to it) and
    // a second image of steps of -128.
    for (const uint8_t step : {uint8_t(100), uint8_t(0x80)}) {
        // With +100, cycle 22 lies 23 steps or 2300 minutes after 23:50, which is 14:10. From
        // there cycle 23 is 580 minutes away, more than a signed byte holds, so the written step
        // 22 cannot describe the gap and need not equal the one read.
        TModuleMemory memory(60);
        Put(memory, 0, {23, 50});
        memory.Fill(2, 25, step);
        Put(memory, 26, {0, 5});
        // This turns the sunset steps the other way: 100 becomes 155, which is -101 as a signed
        // byte, and 0x80 becomes 127.
        memory.Fill(28, 51, uint8_t(0xFF - step));
        TSolarCalendar calendar;
        ReadSolarCalendar(memory, calendar, 0, false);
        EXPECT_EQ(calendar.GetCycle(23).Sunrise(), QTime(23, 50));
        EXPECT_EQ(calendar.GetCycle(23).Sunset(), QTime(0, 5));
        WriteSolarCalendar(memory, calendar, 0, false);
        const TBytes first = Get(memory, 0, 52);
        EXPECT_EQ(Get(memory, 0, 2), TBytes({23, 50}));
        // The second image is compared with the first written one, not with the hand-made one: the
        // first read and write may change step 22, the second must change nothing.
        ReadSolarCalendar(memory, calendar, 0, false);
        WriteSolarCalendar(memory, calendar, 0, false);
        EXPECT_EQ(Get(memory, 0, 52), first);
    }
}

TEST(SolarCalendarMemory, StepsRoundHalfMinutesToEven)
{
    TModuleMemory memory(60);
    TSolarCalendar calendar;
    calendar.GetCycle(0).SetSunrise(QTime(8, 0, 30)); // 90 seconds after cycle 23 at 07:59
    calendar.GetCycle(1).SetSunrise(QTime(8, 3, 0));  // 150 seconds after cycle 0
    calendar.GetCycle(23).SetSunrise(QTime(7, 59, 0));
    WriteSolarCalendar(memory, calendar, 0, false);
    // Step k sits at 2 + k, so the step from cycle 23 to cycle 0 is the last byte of the sunrise
    // half. 1.5 rounds up to 2 and 2.5 rounds down to 2; rounding halves up would give 3 for the
    // second.
    EXPECT_EQ(memory.Data(2 + 23), 2); // 1.5 minutes
    EXPECT_EQ(memory.Data(2 + 0), 2);  // 2.5 minutes
}

namespace {

QTime TimeOf(const TSolarCalendar& calendar, int cycle, TSunEvent event)
{
    const TSolarCalendarCycle& c = calendar.GetCycle(cycle);
    return event == TSunEvent::Sunrise ? c.Sunrise() : c.Sunset();
}

void SetTimeOf(TSolarCalendar& calendar, int cycle, TSunEvent event, const QTime& time)
{
    TSolarCalendarCycle& c = calendar.GetCycle(cycle);
    event == TSunEvent::Sunrise ? c.SetSunrise(time) : c.SetSunset(time);
}

// Whether a module given the calendar keeps it as it is: it is read back as written, and a reader
// that goes on from cycle 22 by the last step, as the module does, comes back to cycle 23's time.
bool KeptAsIs(const TSolarCalendar& calendar)
{
    TModuleMemory memory(60);
    WriteSolarCalendar(memory, calendar, 0, false);
    TSolarCalendar read;
    ReadSolarCalendar(memory, read, 0, false);
    for (int k = 0; k < TSolarCalendar::CycleCount; ++k)
        for (const TSunEvent event : {TSunEvent::Sunrise, TSunEvent::Sunset})
            if (TimeOf(read, k, event) != TimeOf(calendar, k, event))
                return false;
    // Comparing times cannot catch a wrong step 22, because the reader takes cycle 23 from its
    // stored hour and minute. The step is therefore fetched straight from its byte, 24 for sunrise
    // and 50 for sunset in the narrow form. QTime::addSecs wraps at midnight, which the last
    // comparison relies on when the two cycles lie on either side of it. No hour has to be
    // corrected, as the daylight-saving changes are in steps 5 and 19.
    const int sunriseStep = ByteToShortInt(memory.Data(2 + 22));
    const int sunsetStep = ByteToShortInt(memory.Data(26 + 2 + 22));
    return read.GetCycle(22).Sunrise().addSecs(60 * sunriseStep) == read.GetCycle(23).Sunrise()
           && read.GetCycle(22).Sunset().addSecs(60 * sunsetStep) == read.GetCycle(23).Sunset();
}

} // namespace

// Every entry of the default calendar, its sunrise and its sunset, at the last minute whose stored
// step to or from each neighbour fits a signed byte, one minute beyond, and 6 hours away: the rule
// takes the time exactly when a module keeps the calendar as it is.
TEST(SolarCalendarMemory, AnEntryIsStorableExactlyWhenAModuleKeepsTheCalendar)
{
    // The hour of the daylight-saving change in the stored step from 21 March and from 21 October.
    const auto correction = [](int step) { return step == 5 ? 60 : step == 19 ? -60 : 0; };
    for (int k = 0; k < TSolarCalendar::CycleCount; ++k) {
        for (const TSunEvent event : {TSunEvent::Sunrise, TSunEvent::Sunset}) {
            const TSolarCalendar defaults;
            // Adding 23 instead of subtracting 1 keeps the index from going negative: k = 0 gives
            // 23.
            const int before = (k + 23) % 24;
            const QTime previous = TimeOf(defaults, before, event);
            const QTime next = TimeOf(defaults, (k + 1) % 24, event);
            const QTime now = TimeOf(defaults, k, event);
            // Times at a stored step of s minutes from the previous entry or to the next one.
            const auto after = [&](int s) { return previous.addSecs(60 * (s + correction(before))); };
            // The hour is not part of the stored step: from cycle 5 to cycle 6 a stored s means s
            // + 60 minutes on the clock, so the earlier time is the next one less s + 60 minutes.
            const auto ahead = [&](int s) { return next.addSecs(-60 * (s + correction(k))); };
            const std::optional<TSolarTimeRange> range = StorableSolarTimes(defaults, k, event);
            ASSERT_TRUE(range) << k;
            // Both limits against both neighbours are tried, each with the first minute beyond it,
            // so the tighter neighbour decides whether a time is kept. The ends of the range and
            // the minutes just outside them check that StorableSolarTimes names the same limits.
            for (const QTime time : {after(127), after(128), after(-128), after(-129), ahead(127), ahead(128),
                                     ahead(-128), ahead(-129), now.addSecs(6 * 3600), now.addSecs(-6 * 3600),
                                     range->First, range->Last, range->First.addSecs(-60), range->Last.addSecs(60)}) {
                SCOPED_TRACE(testing::Message() << "cycle " << k
                                                << (event == TSunEvent::Sunrise ? " sunrise " : " sunset ")
                                                << time.toString("HH:mm").toStdString());
                // A fresh default calendar for each time keeps the tries independent: cycle k's
                // event is the one entry that can differ from the defaults the range was computed
                // for.
                TSolarCalendar calendar;
                SetTimeOf(calendar, k, event, time);
                const bool kept = KeptAsIs(calendar);
                EXPECT_EQ(SolarTimeStorable(defaults, k, event, time), kept);
                // When First is later than Last, the range crosses midnight. A time then belongs
                // to it if it is at or after First or at or before Last, as with 21:43 to 01:37,
                // which holds 23:00 and 01:00 but not 12:00.
                const bool inRange = range->First <= range->Last ? range->First <= time && time <= range->Last
                                                                 : range->First <= time || time <= range->Last;
                EXPECT_EQ(inRange, kept);
            }
        }
    }
}

// The times an entry can take, in the default calendar, beside the daylight-saving changes, across
// midnight and between neighbours too far apart for any time.
TEST(SolarCalendarMemory, StorableTimesOfAnEntry)
{
    struct TCase
    {
        const char* Name;
        int Cycle;
        TSunEvent Event;
        // Entries to overwrite in the default calendar before the query, as cycle and time.
        std::vector<std::pair<int, QTime>> Neighbours;
        // First and last storable time; empty when no time suits both neighbours.
        std::optional<std::pair<QTime, QTime>> Range;
    };
    // A range is the overlap of what the two neighbours allow. For cycle 5 the previous sunrise,
    // 07:19, allows 05:11 to 09:26 (-128 to +127 minutes). The next one is 07:11, or 06:11 without
    // the extra hour, and allows 04:04 to 08:19, which leaves 05:11 to 08:19. In the last row
    // cycle 0 at 08:44 allows nothing before 06:36 and cycle 2 at 03:57 nothing after 06:05, so no
    // time is left.
    const TCase cases[] = {
        {"21 January", 1, TSunEvent::Sunrise, {}, {{QTime(6, 36), QTime(10, 21)}}},
        {"21 March, before the change", 5, TSunEvent::Sunrise, {}, {{QTime(5, 11), QTime(8, 19)}}},
        {"5 April, after the change", 6, TSunEvent::Sunrise, {}, {{QTime(5, 36), QTime(8, 45)}}},
        {"5 November, after the change", 20, TSunEvent::Sunset, {}, {{QTime(15, 31), QTime(18, 57)}}},
        {"5 January, beside 21 December", 0, TSunEvent::Sunrise, {}, {{QTime(6, 34), QTime(10, 41)}}},
        {"21 December, beside 5 January", 23, TSunEvent::Sunset, {}, {{QTime(14, 45), QTime(18, 45)}}},
        {"across midnight", 11, TSunEvent::Sunset, {{10, QTime(23, 30)}, {12, QTime(23, 50)}},
         {{QTime(21, 43), QTime(1, 37)}}},
        {"neighbours too far apart", 1, TSunEvent::Sunrise, {{2, QTime(3, 57)}}, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSolarCalendar calendar;
        for (const auto& [cycle, time] : c.Neighbours)
            SetTimeOf(calendar, cycle, c.Event, time);
        const std::optional<TSolarTimeRange> range = StorableSolarTimes(calendar, c.Cycle, c.Event);
        ASSERT_EQ(range.has_value(), c.Range.has_value());
        if (range) {
            EXPECT_EQ(range->First, c.Range->first);
            EXPECT_EQ(range->Last, c.Range->second);
        }
    }
}

// A record has six bytes: time base (top three bits) and offset; low four bits of the day code and
// month; program (top three bits) and hour; top two bits of the day code and minute; action;
// channel id. For the first step, Wednesday is day code 2 * 16 + 3 = 35: the 3 goes into 0x30 and
// the 2 into the top bits of 0x9E, whose low six bits are minute 30.
TEST_F(ProgramStepsMemoryTest, RecordExamples)
{
    TProgramStep_V2& weekly = AddStep(Channel(4), 3);
    weekly.SetWeeklyRecurrence(TWeeklyRecurrence::wrWednesday);
    weekly.SetTime(QTime(7, 30));
    weekly.SetProgrm(TProgram::prgSummer);
    // DayOfMonth counts from 0, so 19 is the 20th, stored as day code 20 = 1 * 16 + 4: the 4 goes
    // into 0x4D and the 1 into the top bits of 0x45. The low half of 0x4D, 13, is read back as
    // mrEveryMonth. Offset -2 is 30 in five bits, and with sunset's 7 * 32 that makes 0xFE.
    TProgramStep_V2& monthly = AddStep(Channel(0), 250);
    monthly.SetRecurrence(TRecurrence::rcMonthly);
    monthly.SetDayOfMonth(19);
    monthly.SetTime(QTime(18, 5));
    monthly.SetTimeBase(TTimeBase::tbSunset);
    monthly.SetRelativeTime(-2);
    // No recurrence is set on this step; its record carries day code 2 * 16 + 11 = 43.
    TProgramStep_V2& none = AddStep(Channel(1), 252);
    none.SetTime(QTime(21, 0));

    WriteProgramSteps(Memory(), Group(), A);
    // Three steps take 18 bytes. The 19th is still 0xFF, so this writer puts nothing after the
    // last record.
    EXPECT_EQ(Get(Memory(), A, 19), TBytes({0x20, 0x30, 0x27, 0x9E, 0x03, 0x02,  //
                                             0xFE, 0x4D, 0x12, 0x45, 0xFA, 0x0A,  //
                                             0x20, 0xB0, 0x15, 0x80, 0xFC, 0x0B, 0xFF}));

    ReadProgramSteps(Memory(), Group(), A);
    ASSERT_EQ(Steps().Count(), 3);
    EXPECT_EQ(Step(0).WeeklyRecurrence(), TWeeklyRecurrence::wrWednesday);
    EXPECT_EQ(Step(0).Progrm(), TProgram::prgSummer);
    EXPECT_EQ(Step(0).Channel(), Channel(4));
    EXPECT_EQ(Step(1).Recurrence(), TRecurrence::rcMonthly);
    EXPECT_EQ(Step(1).DayOfMonth(), 19);
    EXPECT_EQ(Step(1).MonthlyRecurrence(), TMonthlyRecurrence::mrEveryMonth);
    EXPECT_EQ(Step(1).TimeBase(), TTimeBase::tbSunset);
    EXPECT_EQ(Step(1).RelativeTime(), -2);
    EXPECT_EQ(Step(1).Time(), QTime(18, 5));
    EXPECT_EQ(Step(1).ActionIndex(), 250);
    EXPECT_EQ(Step(2).Progrm(), TProgram::prgNone);
    EXPECT_EQ(Step(2).Time(), QTime(21, 0));
}

TEST_F(ProgramStepsMemoryTest, HandMadeRecordsRoundTripByteExact)
{
    const TBytes records = {
        0x20, 0x30, 0x27, 0x9E, 0x03, 0x02, // weekly Wednesday 07:30, summer, button 2, action 3
        0xFE, 0x4D, 0x12, 0x45, 0xFA, 0x0A, // monthly 20th every month 18:05, sunset - 30 min, relay 10
        0x00, 0x50, 0x08, 0xAD, 0xF8, 0x0B, // disabled: weekly Friday 08:45, relay 11, action 248
        0x83, 0x2C, 0x86, 0x00, 0xFF, 0x0D, // wake-up 2 + 45 min, monthly 2nd of December 06:00, holiday
        0xC0, 0xB1, 0x57, 0x3B, 0xFD, 0x0C, // sunrise, monthly 12th of January 23:59, winter
    };
    Put(Memory(), A, records);
    ReadProgramSteps(Memory(), Group(), A);
    ASSERT_EQ(Steps().Count(), 5);
    EXPECT_FALSE(Step(2).Enabled());
    EXPECT_EQ(Step(2).WeeklyRecurrence(), TWeeklyRecurrence::wrFriday);
    EXPECT_EQ(Step(3).TimeBase(), TTimeBase::tbWakeUpTime2);
    EXPECT_EQ(Step(3).RelativeTime(), 3);
    EXPECT_EQ(Step(3).MonthlyRecurrence(), TMonthlyRecurrence::mrDecember);
    EXPECT_EQ(Step(3).DayOfMonth(), 1);
    EXPECT_EQ(Step(4).Progrm(), TProgram::prgWinter);

    // Without this refill, the bytes of the first image would hide a record that the write left
    // out.
    Memory().Fill(0, Memory().Size() - 1, 0xFF);
    WriteProgramSteps(Memory(), Group(), A);
    EXPECT_EQ(Get(Memory(), A, int(records.size())), records);
    EXPECT_EQ(Memory().Data(A + int32_t(records.size())), 0xFF);
}

TEST_F(ProgramStepsMemoryTest, DisabledStepSurvivesWriteAndReadBack)
{
    TProgramStep_V2& step = AddStep(Channel(2), 249);
    step.SetEnabled(false);
    step.SetRecurrence(TRecurrence::rcMonthly);
    // 30 means the 31st, stored as day code 31, right below 32, which the reader skips.
    step.SetDayOfMonth(30);
    step.SetMonthlyRecurrence(TMonthlyRecurrence::mrMarch);
    step.SetTime(QTime(5, 10));
    step.SetProgrm(TProgram::prgHoliday);
    // A disabled step is stored with 0 in the three time base bits, so sunset and its offset are
    // lost on the way, while day, month, time, program, channel and action come back.
    step.SetTimeBase(TTimeBase::tbSunset);
    step.SetRelativeTime(4);
    AddStep(Channel(3), 248);

    WriteProgramSteps(Memory(), Group(), A);
    ReadProgramSteps(Memory(), Group(), A);
    ASSERT_EQ(Steps().Count(), 2);
    const TProgramStep_V2& read = Step(0);
    EXPECT_FALSE(read.Enabled());
    EXPECT_EQ(read.Recurrence(), TRecurrence::rcMonthly);
    EXPECT_EQ(read.DayOfMonth(), 30);
    EXPECT_EQ(read.MonthlyRecurrence(), TMonthlyRecurrence::mrMarch);
    EXPECT_EQ(read.Time(), QTime(5, 10));
    EXPECT_EQ(read.Progrm(), TProgram::prgHoliday);
    EXPECT_EQ(read.Channel(), Channel(2));
    EXPECT_EQ(read.ActionIndex(), 249);
    // The record has no room for the time base of a disabled step.
    EXPECT_EQ(read.TimeBase(), TTimeBase::tbFixedTime);
    EXPECT_EQ(read.RelativeTime(), 0);
    EXPECT_TRUE(Step(1).Enabled());
}

TEST_F(ProgramStepsMemoryTest, SkipsEmptyAndUnknownRecords)
{
    // The fifth record is dropped although the button with id 13 would accept action 5: the search
    // by id stops at the relay with that id, whose kind does not list 5. The table goes on with
    // 0xFF bytes, which are skipped by their day code of 63.
    Put(Memory(), A, {
                         0x20, 0x00, 0x07, 0x9E, 0x03, 0x02, // day code 32
                         0x20, 0x00, 0x07, 0x1E, 0x03, 0x02, // day code 0
                         0x20, 0xC0, 0x07, 0x9E, 0x03, 0x02, // day code 44
                         0x20, 0x30, 0x07, 0x9E, 0x03, 0x0A, // relay 10 does not know action 3
                         0x20, 0x30, 0x07, 0x9E, 0x05, 0x0D, // id 13: the relay kind comes first
                         0x20, 0x30, 0x07, 0x9E, 0x03, 0x77, // no channel has id 0x77
                         0x20, 0x30, 0x07, 0x9E, 0xFC, 0x02, // button 2 does not know action 252
                         0x20, 0x30, 0x07, 0x9E, 0x05, 0x02, // the one valid record
                     });
    // This step must be gone after the read, which replaces the list instead of adding to it.
    AddStep(Channel(0), 248);
    ReadProgramSteps(Memory(), Group(), A);
    ASSERT_EQ(Steps().Count(), 1);
    EXPECT_EQ(Step(0).Channel(), Channel(4));
    EXPECT_EQ(Step(0).ActionIndex(), 5);
}

TEST_F(ProgramStepsMemoryTest, OutOfRangeFieldsAreClamped)
{
    Put(Memory(), A, {0x3F, 0xFE, 0x7F, 0xFF, 0x00, 0x02});
    ReadProgramSteps(Memory(), Group(), A, 1);
    ASSERT_EQ(Steps().Count(), 0); // day code 63

    // Day code 33 makes this record valid, while month 14, hour 31 and minute 63 are out of range.
    // Hour and minute move to the nearest valid value, 23 and 59, unlike alarm and calendar times,
    // where such a value counts as 0. The offset bits 11111 are -1.
    Put(Memory(), A, {0x3F, 0x1E, 0x7F, 0xBF, 0x00, 0x02});
    ReadProgramSteps(Memory(), Group(), A, 1);
    ASSERT_EQ(Steps().Count(), 1);
    EXPECT_EQ(Step(0).Time(), QTime(23, 59));
    EXPECT_EQ(Step(0).MonthlyRecurrence(), TMonthlyRecurrence::mrEveryMonth);
    EXPECT_EQ(Step(0).Progrm(), TProgram::prgNone); // two program bits
    EXPECT_EQ(Step(0).RelativeTime(), -1);
    EXPECT_EQ(Step(0).WeeklyRecurrence(), TWeeklyRecurrence::wrMonday);

    // An offset outside the record's range is stored as the nearest one.
    EXPECT_EQ(EncodeRelativeOffset(-16), 16);
    EXPECT_EQ(EncodeRelativeOffset(15), 15);
    EXPECT_EQ(EncodeRelativeOffset(-20), 16);
    EXPECT_EQ(EncodeRelativeOffset(40), 15);
    EXPECT_EQ(DecodeRelativeOffset(0xFF), -1);
}

TEST_F(ProgramStepsMemoryTest, FullTableAndOneStepTooMany)
{
    TBytes record = {0x20, 0x10, 0x08, 0x80, 0xF8, 0x0A}; // weekly Monday 08:00, relay 10, action 248
    for (int i = 0; i < 22; ++i)
        Put(Memory(), A + 6 * i, record);
    // Without a count the reader stops at the 21 steps the list can hold and ignores the 22nd
    // record. Asked for 22, it raises at the one too many and keeps the 21 it has read.
    ReadProgramSteps(Memory(), Group(), A);
    EXPECT_EQ(Steps().Count(), 21);

    EXPECT_EQ(MessageOf([&] { ReadProgramSteps(Memory(), Group(), A, 22); }), "Exceeded");
    EXPECT_EQ(Steps().Count(), 21);
}

TEST_F(ProgramStepsMemoryTest, BlockCountIsBoundedByItsArea)
{
    // A programs block of 5 records ending at the end of the image, with a damaged count.
    const int32_t size = Memory().Size();
    // Four bytes of count and 5 * 6 = 30 bytes of records end exactly at the last address, so a
    // read past the block would leave the image.
    const auto block = TMemoryBlockFactory::ConstructProgramsBlock(Memory(), size - 4 - 30, 5);
    ASSERT_EQ(block->DataRegion().AddrTo(), size - 1);
    // 0xFFFFFFFF is the largest unsigned count and -1 as a signed one; either way the reader has
    // to settle on the 5 records that the area holds.
    Memory().WriteLongWord(block->SizeRegion().AddrFrom(), 0xFFFFFFFF, false);
    for (int i = 0; i < 5; ++i)
        Put(Memory(), block->DataRegion().AddrFrom() + 6 * i, {0x20, 0x10, 0x08, 0x80, 0xF8, uint8_t(0x0A + i % 4)});
    ReadProgramsBlock(*Module, *block);
    EXPECT_EQ(Steps().Count(), 5);

    // A count below the capacity decides: the last three records are still valid but are not read.
    Memory().WriteLongWord(block->SizeRegion().AddrFrom(), 2, false);
    ReadProgramsBlock(*Module, *block);
    EXPECT_EQ(Steps().Count(), 2);
}

TEST(ProgramCapabilities, GettersAndTheirErrors)
{
    // This module offers none of the interfaces, so each getter raises its own message. A null
    // module is reported by GetAlarm2FromInterface as a lack of support, too, instead of being
    // dereferenced.
    auto plain = TModule::CreateNew<TTestModel>();
    EXPECT_EQ(MessageOf([&] { GetProgramsFromInterface(plain.get()); }), "Module does not support programs");
    EXPECT_EQ(MessageOf([&] { GetSolarCalendarFromInterface(plain.get()); }),
              "GetSolarCalendarFromInterface: object does not support SolarCalendar");
    EXPECT_EQ(MessageOf([&] { GetAlarm1FromInterface(plain.get()); }),
              "GetAlarm1FromInterface: object does not support Alarm");
    EXPECT_EQ(MessageOf([&] { GetAlarm2FromInterface(nullptr); }),
              "GetAlarm2FromInterface: object does not support Alarm");
    EXPECT_EQ(MessageOf([&] { GetTimeFromInterface(plain.get()); }),
              "GetTimeFromInterface: object does not support Time");

    auto programs = TModule::CreateNew<TTestProgramModel>();
    // Addresses are compared, so each getter must hand out the module's own object and not a copy.
    // The casts are needed because an interface base can lie at another address than the module
    // object.
    EXPECT_EQ(&GetProgramsFromInterface(programs.get()), static_cast<IPrograms*>(programs.get()));
    EXPECT_EQ(&GetSolarCalendarFromInterface(programs.get()), &programs->Programs.SolarCalendar());
    EXPECT_EQ(&GetAlarm1FromInterface(programs.get()), &programs->Programs.GetAlarm(0));
    EXPECT_EQ(&GetAlarm2FromInterface(programs.get()), &programs->Programs.GetAlarm(1));
    EXPECT_EQ(&GetTimeFromInterface(programs.get()), static_cast<ITime*>(programs.get()));
}


TEST(ProgramCapabilities, AlarmsAndCalendarOutsideAProgramCollection)
{
    auto module = TModule::CreateNew<TTestAlarmModel>();
    EXPECT_EQ(&GetAlarm1FromInterface(module.get()), &module->Alarm1);
    EXPECT_EQ(&GetAlarm2FromInterface(module.get()), &module->Alarm2);
    EXPECT_EQ(&GetSolarCalendarFromInterface(module.get()), &module->Calendar);
    // The model holds alarms and a calendar as its own members but offers no time, so building the
    // status byte fails at the time getter.
    EXPECT_EQ(MessageOf([&] { GetProgramStatusByte(module.get()); }),
              "GetTimeFromInterface: object does not support Time");
}

TEST(ProgramCapabilities, ProgramStatusByte)
{
    auto module = TModule::CreateNew<TTestProgramModel>();
    TProgramCollection& programs = module->Programs;
    // 0x35 has bits 0, 2, 4 and 5 set, matching the four flags that come out true; the clear bits
    // 1, 3 and 6 match the three that come out false.
    SetProgramStatusByte(module.get(), 0x35);
    EXPECT_TRUE(programs.GetAlarm(0).Enabled());
    EXPECT_FALSE(programs.GetAlarm(0).Global());
    EXPECT_TRUE(programs.GetAlarm(1).Enabled());
    EXPECT_FALSE(programs.GetAlarm(1).Global());
    EXPECT_TRUE(programs.SolarCalendar().Sunrise());
    EXPECT_TRUE(programs.SolarCalendar().Sunset());
    EXPECT_FALSE(module->Time.DaylightSavigns());

    // Trying all 256 values shows that the seven flags do not disturb each other. Bit 7 has no
    // flag and reads back as 0, so 0xFF returns 0x7F. The counter is an int because a uint8_t
    // would wrap to 0 and never reach 256.
    for (int b = 0; b < 256; ++b) {
        SetProgramStatusByte(module.get(), uint8_t(b));
        EXPECT_EQ(GetProgramStatusByte(module.get()), b & 0x7F) << b;
    }
}

TEST(ProgramCapabilities, StepClockTime)
{
    auto module = TModule::CreateNew<TTestProgramModel>();
    module->AddChannels(1);
    TChannel* channel = module->Channels().Item(0);
    TSolarCalendar& calendar = module->Programs.SolarCalendar();
    // With the same sunset in all 24 cycles, the expected time does not depend on where the date
    // falls between them.
    for (int k = 0; k < 24; ++k)
        calendar.GetCycle(k).SetSunset(QTime(23, 40));
    const QDateTime now(QDate(2025, 6, 10), QTime(9, 0));

    TProgramStep_V2 step;
    step.SetChannel(channel);
    step.SetTime(QTime(23, 50));
    EXPECT_EQ(GetProgramStepClockTime(step, now), QDateTime(QDate(2025, 6, 10), QTime(23, 50)));
    step.SetTimeBase(TTimeBase::tbSunset);
    // One unit is 15 minutes, so 23:40 + 30 minutes passes midnight. The time wraps but the date
    // stays 10 June, which puts the result before now.
    step.SetRelativeTime(2);
    EXPECT_EQ(GetProgramStepClockTime(step, now), QDateTime(QDate(2025, 6, 10), QTime(0, 10)));
    step.SetTimeBase(TTimeBase::tbWakeUpTime1);
    // The alarm has not been changed and stands at 07:00; one unit back gives 06:45.
    step.SetRelativeTime(-1);
    EXPECT_EQ(GetProgramStepClockTime(step, now), QDateTime(QDate(2025, 6, 10), QTime(6, 45)));
    step.SetTimeBase(TTimeBase::tbBedTime2);
    // Going back past midnight keeps the date as well: 00:05 less 15 minutes is 23:50 on 10 June,
    // not on 9 June.
    module->Programs.GetAlarm(1).BedTime().SetTo(0, 5);
    EXPECT_EQ(GetProgramStepClockTime(step, now), QDateTime(QDate(2025, 6, 10), QTime(23, 50)));
    step.SetTimeBase(TTimeBase::tbSunrise);
    step.SetRelativeTime(0);
    EXPECT_EQ(GetProgramStepClockTime(step, now).time(),
              calendar.GetSunriseSunsetTimeAtDate(true, now)->Sunrise());

    // The alarm is reached through the step's channel and that channel's module. Without a channel
    // there is no module to ask, and the alarm getter's message comes through.
    step.SetChannel(nullptr);
    step.SetTimeBase(TTimeBase::tbWakeUpTime1);
    EXPECT_EQ(MessageOf([&] { GetProgramStepClockTime(step, now); }),
              "GetAlarm1FromInterface: object does not support Alarm");
}

namespace {

// Relay 10, weekly Monday 08:00, action 248 + i.
TBytes Record(int i)
{
    // i % 8 keeps the action within 248 to 255: i = 8 starts again at 248, where a plain sum would
    // overflow the byte to 0, which is not a relay action.
    return {0x20, 0x10, 0x08, 0x80, uint8_t(0xF8 + i % 8), 0x0A};
}

} // namespace

TEST_F(ProgramStepsMemoryTest, ProgramsBlockRoundTripByteExactWithEndByte)
{
    // The two builds lie on either side of a format change: below 0x2325 a 0 byte follows the last
    // record, from 0x2325 on it does not.
    for (const int build : {0x2324, 0x2325}) {
        Module->SetBuild(build);
        const auto block = TMemoryBlockFactory::ConstructProgramsBlock(Memory(), 100, 21);
        const int32_t data = block->DataRegion().AddrFrom();
        Memory().Clear();
        // The count takes four bytes, lowest first.
        Put(Memory(), 100, {3, 0, 0, 0});
        for (int i = 0; i < 3; ++i)
            Put(Memory(), data + 6 * i, Record(i));
        if (build < 0x2325)
            Memory().SetData(data + 18, 0);
        const TBytes image = Get(Memory(), 0, Memory().Size());

        ReadProgramsBlock(*Module, *block);
        ASSERT_EQ(Steps().Count(), 3);
        EXPECT_EQ(Step(2).ActionIndex(), 250);

        Memory().Clear();
        WriteProgramsBlock(*Module, *block);
        EXPECT_EQ(Get(Memory(), 0, Memory().Size()), image) << build;
        // Three records fill data to data + 17. The older build's end byte at data + 18 stays
        // writable, while in the newer build protection starts right there. Both protect the
        // unused rest up to the last address of the block and leave the byte after it alone.
        EXPECT_FALSE(Memory().WriteProtected(data + 17));
        EXPECT_EQ(Memory().WriteProtected(data + 18), build >= 0x2325);
        EXPECT_TRUE(Memory().WriteProtected(data + 19));
        EXPECT_TRUE(Memory().WriteProtected(block->DataRegion().AddrTo()));
        EXPECT_FALSE(Memory().WriteProtected(block->DataRegion().AddrTo() + 1));
    }
}

TEST_F(ProgramStepsMemoryTest, FullProgramsBlockHasNoEndByte)
{
    Module->SetBuild(0x2324);
    const auto block = TMemoryBlockFactory::ConstructProgramsBlock(Memory(), 0, 21);
    // 21 steps fill all 126 record bytes, so even this older build has no room for its end byte
    // and must leave it out. Written anyway, it would land in the byte after the block.
    for (int i = 0; i < 21; ++i)
        AddStep(Channel(i % 4), 248);
    Memory().Clear();
    WriteProgramsBlock(*Module, *block);
    EXPECT_EQ(Memory().ReadLongWord(0, false), 21u);
    // The last record ends with its channel, relay 10; the byte after the block is not touched.
    EXPECT_EQ(Get(Memory(), block->DataRegion().AddrTo() - 1, 3), TBytes({248, 10, 0xFF}));
    EXPECT_FALSE(Memory().WriteProtected(block->DataRegion().AddrTo() + 1));
}

TEST_F(ProgramStepsMemoryTest, CountAboveTheLimitLeavesNoExtraStep)
{
    // The model's block holds its 21 steps; the stored count says 30 and a 22nd record follows the
    // block. The read stays inside the block, and so does the next write.
    Module->SetBuild(0x2325);
    const auto block = TMemoryBlockFactory::ConstructProgramsBlock(Memory(), 0, 21);
    const int32_t end = block->DataRegion().AddrTo();
    Memory().WriteLongWord(0, 30, false);
    // Record 21 starts at 4 + 6 * 21 = 130, which is end + 1, so it lies just outside the block.
    for (int i = 0; i < 22; ++i)
        Put(Memory(), 4 + 6 * i, Record(i));
    ReadProgramsBlock(*Module, *block);
    EXPECT_EQ(Steps().Count(), 21);
    Memory().Clear();
    WriteProgramsBlock(*Module, *block);
    EXPECT_EQ(Memory().ReadLongWord(0, false), 21u);
    EXPECT_EQ(Get(Memory(), end + 1, 6), TBytes(6, 0xFF));

    // A block larger than the step list: the first record beyond the limit raises, the steps
    // before it stay and the list keeps to its limit.
    const auto larger = TMemoryBlockFactory::ConstructProgramsBlock(Memory(), 0, 25);
    Memory().WriteLongWord(0, 25, false);
    for (int i = 0; i < 25; ++i)
        Put(Memory(), 4 + 6 * i, Record(i));
    EXPECT_EQ(MessageOf([&] { ReadProgramsBlock(*Module, *larger); }), "Exceeded");
    EXPECT_EQ(Steps().Count(), 21);
    Memory().Clear();
    WriteProgramsBlock(*Module, *block);
    EXPECT_EQ(Get(Memory(), end + 1, 6), TBytes(6, 0xFF));
}

TEST_F(ProgramStepsMemoryTest, WriterChecksItsBudgetFirst)
{
    Module->SetBuild(0x2324);
    const auto block = TMemoryBlockFactory::ConstructProgramsBlock(Memory(), 0, 4);
    for (int i = 0; i < 5; ++i)
        AddStep(Channel(0), 248);
    // Five steps do not fit into four records, and the check has to come before the first byte is
    // written, or a refused write would leave a half-changed block. 0x5A differs from the count,
    // the record bytes, the end byte and 0xFF, so a byte written too early shows in the
    // comparison.
    Memory().Fill(0, Memory().Size() - 1, 0x5A);
    const TBytes before = Get(Memory(), 0, Memory().Size());
    EXPECT_EQ(MessageOf([&] { WriteProgramsBlock(*Module, *block); }), "Exceeded");
    EXPECT_EQ(Get(Memory(), 0, Memory().Size()), before);
}
