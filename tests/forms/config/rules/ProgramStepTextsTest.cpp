// The texts of program steps, as tables of the examples their pages show.
#include "forms/config/rules/ProgramStepTexts.h"

#include "Quorix/Core/Programs/ProgramStep.h"

#include <gtest/gtest.h>

using namespace Quorix;

// An item's value is 15 minus its index, in quarter hours: index 0 is 15 (+3h45min), 15 is 0 and
// 31 is -16 (-4h). Both conversions are checked on each row, so that they stay inverses of each
// other.
TEST(ProgramStepTexts, RelativeTimeItemsRunFromPlus3h45ToMinus4h)
{
    const QStringList items = RelativeTimeItems();
    // Fatal on a mismatch, since the loop below indexes the list up to 31.
    ASSERT_EQ(items.size(), 32);
    const struct
    {
        int Index;
        const char* Text;
        int QuarterHours;
    } cases[] = {{0, "+3h45min", 15}, {3, "+3h", 12}, {11, "+1h", 4}, {14, "+15min", 1},
                 {15, "+0min", 0},    {17, "-30min", -2}, {20, "-1h15min", -5}, {31, "-4h", -16}};
    for (const auto& c : cases) {
        EXPECT_EQ(items[c.Index], QLatin1String(c.Text)) << c.Index;
        EXPECT_EQ(RelativeTimeOfIndex(c.Index), c.QuarterHours);
        EXPECT_EQ(IndexOfRelativeTime(c.QuarterHours), c.Index);
    }
}

TEST(ProgramStepTexts, DaysOfTheMonthFollowTheMonth)
{
    // The index counts from 0 for January and carries no year, so February keeps room for its leap
    // day.
    EXPECT_EQ(DaysInMonthIndex(1), 29) << "February";
    for (const int month : {3, 5, 8, 10})
        EXPECT_EQ(DaysInMonthIndex(month), 30) << month;
    // Index 12 lies past December and still allows 31 days.
    for (const int month : {0, 2, 4, 6, 7, 9, 11, 12})
        EXPECT_EQ(DaysInMonthIndex(month), 31) << month;
    // Entry n holds day n + 1. The 11th and 12th are checked apart because they take "th" where 1,
    // 2, 21 and 23 follow their last digit.
    const QStringList days = DayOfMonthTexts(31);
    EXPECT_EQ(days.first(), QStringLiteral("1st"));
    EXPECT_EQ(days[1], QStringLiteral("2nd"));
    EXPECT_EQ(days[2], QStringLiteral("3rd"));
    EXPECT_EQ(days[10], QStringLiteral("11th"));
    EXPECT_EQ(days[11], QStringLiteral("12th"));
    EXPECT_EQ(days[20], QStringLiteral("21st"));
    EXPECT_EQ(days[22], QStringLiteral("23rd"));
    EXPECT_EQ(days.last(), QStringLiteral("31st"));
}

// Fields the recurrence does not use must stay out of the text: the monthly row also sets a weekly
// value, and the weekly rows also set a month and a day.
TEST(ProgramStepTexts, RecurrenceTexts)
{
    const struct
    {
        TRecurrence Recurrence;
        TWeeklyRecurrence Weekly;
        TMonthlyRecurrence Month;
        // Counted from 0: 20 reads as "Day 21".
        int Day;
        TTimeBase Base;
        // In quarter hours, as in the item list: -2 reads as "(-30min)" and 5 as "(+1h15min)". The
        // fixed time rows show no offset.
        int Relative;
        const char* Text;
    } cases[] = {
        {TRecurrence::rcWeekly, TWeeklyRecurrence::wrWorkingDay, TMonthlyRecurrence::mrEveryMonth, 0,
         TTimeBase::tbSunrise, -2, "Every working day at sunrise (-30min)"},
        {TRecurrence::rcWeekly, TWeeklyRecurrence::wrMonday, TMonthlyRecurrence::mrEveryMonth, 0,
         TTimeBase::tbFixedTime, 0, "Every Monday at fixed time"},
        {TRecurrence::rcMonthly, TWeeklyRecurrence::wrEveryDay, TMonthlyRecurrence::mrJune, 20,
         TTimeBase::tbFixedTime, 0, "Day 21 of June at fixed time"},
        {TRecurrence::rcWeekly, TWeeklyRecurrence::wrEveryDay, TMonthlyRecurrence::mrEveryMonth, 0,
         TTimeBase::tbBedTime2, 5, "Every day at bedtime alarm 2 (+1h15min)"},
    };
    for (const auto& c : cases) {
        TProgramStep_V2 step;
        step.SetRecurrence(c.Recurrence);
        step.SetWeeklyRecurrence(c.Weekly);
        step.SetMonthlyRecurrence(c.Month);
        step.SetDayOfMonth(c.Day);
        step.SetTimeBase(c.Base);
        step.SetRelativeTime(c.Relative);
        EXPECT_EQ(RecurrenceText(step), QLatin1String(c.Text));
    }
}
