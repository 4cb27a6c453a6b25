/*
 * Checks the table of sunrise and sunset times, the times interpolated between its entries, the
 * daylight saving rules and the wake-up and bed time alarm. Each test builds its own calendar or
 * alarm and relies on the constructor having filled in the defaults. Expected times are worked out
 * by hand from the default table, so a change to one entry shifts the results of the dates on
 * either side of it. Queries use fixed years while the table is dated in the current year.
 */
#include "Quorix/Core/Programs/Alarm.h"
#include "Quorix/Core/Programs/SolarCalendar.h"
#include "Quorix/Exception.h"

#include <gtest/gtest.h>

using namespace Quorix;

namespace {

// Midday is the default, so a test that gives no time stays clear of the midnight limits of
// daylight saving.
QDateTime At(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Both checks are non-fatal, so a wrong sunrise does not hide a wrong sunset. A failure is
// reported at these lines, not at the caller's.
void ExpectTimes(const TSolarCalendarCycle& cycle, QTime sunrise, QTime sunset)
{
    EXPECT_EQ(cycle.Sunrise(), sunrise);
    EXPECT_EQ(cycle.Sunset(), sunset);
}

} // namespace

TEST(SolarCalendar, ResetFillsTheDefaultTable)
{
    TSolarCalendar calendar;
    calendar.SetSunrise(false);
    calendar.GetCycle(11).SetSunrise(QTime(1, 1));
    // The switch and the cycle changed above must both return to their defaults: cycle 11 goes
    // from 01:01 back to 05:29.
    calendar.Reset();
    EXPECT_TRUE(calendar.Sunrise());
    EXPECT_TRUE(calendar.Sunset());
    ASSERT_EQ(calendar.Count(), 24);
    // The default entries carry the year in which the table was filled, so the expected dates
    // cannot be constants.
    const int year = QDate::currentDate().year();
    EXPECT_EQ(calendar.GetCycle(0).Date(), QDate(year, 1, 5));
    ExpectTimes(calendar.GetCycle(0), QTime(8, 44), QTime(16, 52));
    EXPECT_EQ(calendar.GetCycle(11).Date(), QDate(year, 6, 21));
    ExpectTimes(calendar.GetCycle(11), QTime(5, 29), QTime(22, 0));
    EXPECT_EQ(calendar.GetCycle(23).Date(), QDate(year, 12, 21));
    ExpectTimes(calendar.GetCycle(23), QTime(8, 42), QTime(16, 39));
    // Valid indexes run from 0 to 23. Both neighbours of that range must raise rather than return
    // an entry.
    EXPECT_THROW(calendar.GetCycle(24), ERangeError);
    EXPECT_THROW(calendar.GetCycle(-1), ERangeError);
}

TEST(SolarCalendar, InterpolatesBetweenCycles)
{
    TSolarCalendar calendar;
    // A date that falls on an entry takes that entry's times unchanged.
    ExpectTimes(*calendar.GetSunriseSunsetTimeAtDate(false, At(2025, 1, 5)), QTime(8, 44), QTime(16, 52));
    // d = 8, s = -11, t = 23: 08:44 + trunc(-88 / 16), 16:52 + trunc(184 / 16).
    ExpectTimes(*calendar.GetSunriseSunsetTimeAtDate(false, At(2025, 1, 13)), QTime(8, 39), QTime(17, 3));
    // Across the year: 21 December to 5 January; 2 January is 13 day steps on.
    ExpectTimes(*calendar.GetSunriseSunsetTimeAtDate(false, At(2025, 1, 2)), QTime(8, 43), QTime(16, 49));
    // Four steps after 21 December: sunrise 08:42 + trunc(2 * 4 / 16) stays 08:42, and sunset
    // 16:39 + trunc(13 * 4 / 16) gives 16:42.
    ExpectTimes(*calendar.GetSunriseSunsetTimeAtDate(false, At(2025, 12, 25)), QTime(8, 42), QTime(16, 42));
    // 21 February to 5 March: 1 March is step 12, 28 February step 7; negative spans truncate
    // towards zero.
    ExpectTimes(*calendar.GetSunriseSunsetTimeAtDate(false, At(2025, 3, 1)), QTime(7, 26), QTime(18, 24));
    // The step count jumps from 7 to 12 overnight because the divisor is 16 for any pair of
    // entries. After a month's end the steps are counted so that the 5th would be step 16, however
    // long the month was.
    ExpectTimes(*calendar.GetSunriseSunsetTimeAtDate(false, At(2025, 2, 28)), QTime(7, 34), QTime(18, 18));

    // The result carries the date asked for, while the table entry keeps its own year. Writing the
    // requested date into the table would break the second check.
    const auto result = calendar.GetSunriseSunsetTimeAtDate(false, At(2025, 1, 13));
    EXPECT_EQ(result->Date(), QDate(2025, 1, 13));
    EXPECT_EQ(calendar.GetCycle(0).Date().year(), QDate::currentDate().year());
}

TEST(SolarCalendar, DaylightSavingSteps)
{
    TSolarCalendar calendar;
    // 2025: daylight saving from 30 March. 31 March is 10 steps after 21 March: straight across
    // 06:44 + trunc(270 / 16); in standard time 06:44 + trunc(-330 / 16), then the hour is added.
    ExpectTimes(*calendar.GetSunriseSunsetTimeAtDate(false, At(2025, 3, 31)), QTime(7, 0), QTime(19, 49));
    // The entry after the change already contains the extra hour, so the plain span of 27 minutes
    // becomes 27 - 60 = -33. That gives 06:44 - 20 minutes = 06:24, and 07:24 once the hour is
    // added.
    ExpectTimes(*calendar.GetSunriseSunsetTimeAtDate(true, At(2025, 3, 31)), QTime(7, 24), QTime(20, 12));
    // Before the change the standard-time interpolation stands.
    ExpectTimes(*calendar.GetSunriseSunsetTimeAtDate(true, At(2025, 3, 25)), QTime(6, 36), QTime(19, 3));
    // 2025: daylight saving until 26 October. 29 October is 8 steps after 21 October.
    ExpectTimes(*calendar.GetSunriseSunsetTimeAtDate(false, At(2025, 10, 29)), QTime(7, 58), QTime(17, 55));
    // In autumn the hour leaves the table between two entries. Taking it out of the span adds 60 *
    // 8 / 16 = 30 minutes at step 8, and the hour is then subtracted: 07:58 + 30 - 60 minutes =
    // 07:28.
    ExpectTimes(*calendar.GetSunriseSunsetTimeAtDate(true, At(2025, 10, 29)), QTime(7, 28), QTime(17, 25));
}

TEST(SolarCalendar, DaylightSavingPeriod)
{
    // The changes fall on the last Sunday of March and of October, so the dates differ from year
    // to year.
    EXPECT_EQ(TSolarCalendar::GetDSTStartForYear(2025).date(), QDate(2025, 3, 30));
    EXPECT_EQ(TSolarCalendar::GetDSTEndForYear(2025).date(), QDate(2025, 10, 26));
    EXPECT_EQ(TSolarCalendar::GetDSTStartForYear(2024).date(), QDate(2024, 3, 31));
    EXPECT_FALSE(TSolarCalendar::DateIsInDST(At(2025, 3, 29, 23, 59)));
    // The period runs from midnight to midnight with both ends included: 00:00:00 on the October
    // date still counts, one second later does not.
    EXPECT_TRUE(TSolarCalendar::DateIsInDST(At(2025, 3, 30, 0, 0)));
    EXPECT_TRUE(TSolarCalendar::DateIsInDST(At(2025, 10, 26, 0, 0)));
    EXPECT_FALSE(TSolarCalendar::DateIsInDST(QDateTime(QDate(2025, 10, 26), QTime(0, 0, 1))));
}

TEST(SolarCalendar, CycleCloneIsIndependent)
{
    TSolarCalendar calendar;
    const auto clone = calendar.GetCycle(3).Clone();
    ExpectTimes(*clone, calendar.GetCycle(3).Sunrise(), calendar.GetCycle(3).Sunset());
    EXPECT_EQ(clone->Date(), calendar.GetCycle(3).Date());
    clone->SetSunrise(QTime(1, 2));
    EXPECT_EQ(calendar.GetCycle(3).Sunrise(), QTime(7, 44));
}

TEST(Alarm, ResetAndSetTo)
{
    TAlarm alarm;
    EXPECT_TRUE(alarm.Enabled());
    EXPECT_FALSE(alarm.Global());
    EXPECT_EQ(alarm.WakeUpTime().Time(), QTime(7, 0));
    EXPECT_EQ(alarm.BedTime().Time(), QTime(22, 0));

    alarm.SetEnabled(false);
    alarm.SetGlobal(true);
    alarm.WakeUpTime().SetOffset(9);
    // Setting the time must leave the offset alone. Only the reset further down puts it back to 0.
    alarm.WakeUpTime().SetTo(8, 15);
    EXPECT_EQ(alarm.WakeUpTime().Time(), QTime(8, 15, 0));
    EXPECT_EQ(alarm.WakeUpTime().Offset(), 9u);

    alarm.Reset();
    EXPECT_TRUE(alarm.Enabled());
    EXPECT_FALSE(alarm.Global());
    EXPECT_EQ(alarm.WakeUpTime().Time(), QTime(7, 0));
    EXPECT_EQ(alarm.WakeUpTime().Offset(), 0u);
}

TEST(SolarCalendar, CopyFromTakesTheCyclesAndLeavesTheSwitches)
{
    TSolarCalendar source;
    source.GetCycle(7).SetSunrise(QTime(5, 1));
    source.GetCycle(7).SetDate(QDate(2020, 4, 21));
    source.SetSunrise(false);
    TSolarCalendar target;
    target.SetSunset(false);
    // The switches differ in opposite directions, so copying either of them would fail a check
    // below. The cycles come over with their dates, including the year 2020.
    target.CopyFrom(source);
    EXPECT_EQ(target.GetCycle(7).Sunrise(), QTime(5, 1));
    EXPECT_EQ(target.GetCycle(7).Date(), QDate(2020, 4, 21));
    EXPECT_TRUE(target.Sunrise());
    EXPECT_FALSE(target.Sunset());
}

TEST(Alarm, CloneIsIndependentOfItsSource)
{
    TAlarm alarm;
    alarm.SetEnabled(false);
    alarm.SetGlobal(true);
    alarm.WakeUpTime().SetTo(6, 30);
    alarm.BedTime().SetOffset(3);
    const auto clone = alarm.Clone();
    EXPECT_FALSE(clone->Enabled());
    EXPECT_TRUE(clone->Global());
    EXPECT_EQ(clone->WakeUpTime().Time(), QTime(6, 30));
    EXPECT_EQ(clone->BedTime().Offset(), 3u);

    // The clone needs time objects of its own. If it shared them, this change would show up in the
    // source alarm.
    clone->WakeUpTime().SetTo(9, 0);
    EXPECT_EQ(alarm.WakeUpTime().Time(), QTime(6, 30));
    // Setting a time copies it: the alarm keeps its own object.
    TAlarmTime time(5, 45);
    time.SetOffset(2);
    alarm.SetWakeUpTime(time);
    time.SetTo(1, 0);
    EXPECT_EQ(alarm.WakeUpTime().Time(), QTime(5, 45));
    EXPECT_EQ(alarm.WakeUpTime().Offset(), 2u);
}
