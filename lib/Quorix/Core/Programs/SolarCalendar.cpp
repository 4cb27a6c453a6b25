/*
 * Keeps 24 dated sunrise and sunset times in local time and works out other days by linear
 * interpolation. Reset fills the cycles from a default table; GetSunriseSunsetTimeAtDate picks the
 * two cycles around a date, moves copies of them into the right year and interpolates between
 * them. Moments are compared as UTC values that carry wall-clock readings, so the computer's own
 * time zone does not shift a comparison. Daylight-saving time is taken to run between the last
 * Sundays of March and October.
 */
#include "Quorix/Core/Programs/SolarCalendar.h"

#include "Quorix/Generics/Collections.h"

namespace Quorix {

namespace {

struct TDefaultCycle
{
    int SunriseHour, SunriseMinute, SunsetHour, SunsetMinute;
};

// Local times: standard time from 5 November to 21 March, daylight-saving time from 5 April to
// 21 October.
constexpr std::array<TDefaultCycle, TSolarCalendar::CycleCount> DefaultCycles{{
    {8, 44, 16, 52}, {8, 33, 17, 15}, {8, 13, 17, 41}, {7, 44, 18, 9},  {7, 19, 18, 30}, {6, 44, 18, 57},
    {7, 11, 20, 21}, {6, 37, 20, 47}, {6, 10, 21, 10}, {5, 46, 21, 33}, {5, 32, 21, 51}, {5, 29, 22, 0},
    {5, 36, 21, 58}, {5, 53, 21, 44}, {6, 14, 21, 22}, {6, 38, 20, 52}, {7, 2, 20, 20},  {7, 26, 19, 44},
    {7, 49, 19, 13}, {8, 15, 18, 39}, {7, 41, 17, 11}, {8, 7, 16, 49},  {8, 28, 16, 38}, {8, 42, 16, 39},
}};

// Index 5 gives month 5 / 2 + 1 = 3 and, being odd, day 21: 21 March.
QDate CycleDate(int year, int idx)
{
    return QDate(year, idx / 2 + 1, idx % 2 == 0 ? 5 : 21);
}

// Date and time compared as wall-clock values, free of the system's time zone.
QDateTime WallClock(const QDate& date, const QTime& time = QTime(0, 0))
{
    return QDateTime(date, time, Qt::UTC);
}

QDateTime WallClock(const QDateTime& value)
{
    return WallClock(value.date(), value.time());
}

// The search starts at day 31 and walks back at most six days, so the month must have 31 days, as
// March and October do.
QDate LastSunday(int year, int month)
{
    QDate day(year, month, 31);
    while (day.dayOfWeek() != Qt::Sunday)
        day = day.addDays(-1);
    return day;
}

int Minutes(const QTime& time)
{
    return time.hour() * 60 + time.minute();
}

// Works on a copy, so the calendar itself keeps its dates.
TSolarCalendarCycle InYear(const TSolarCalendarCycle& cycle, int year)
{
    TSolarCalendarCycle copy = cycle;
    copy.SetDate(QDate(year, cycle.Date().month(), cycle.Date().day()));
    return copy;
}

} // namespace

TSolarCalendarCycle& TSolarCalendar::GetCycle(int idx)
{
    if (idx < 0 || idx >= CycleCount)
        RaiseListIndexError(idx);
    return FCycles[std::size_t(idx)];
}

const TSolarCalendarCycle& TSolarCalendar::GetCycle(int idx) const
{
    // The cast only reaches the shared index check; nothing is changed through it.
    return const_cast<TSolarCalendar*>(this)->GetCycle(idx);
}

void TSolarCalendar::Reset()
{
    FSunrise = true;
    FSunset = true;
    const int year = QDate::currentDate().year();
    for (int i = 0; i < CycleCount; ++i) {
        const TDefaultCycle& c = DefaultCycles[std::size_t(i)];
        FCycles[std::size_t(i)] = TSolarCalendarCycle(CycleDate(year, i), QTime(c.SunriseHour, c.SunriseMinute),
                                                      QTime(c.SunsetHour, c.SunsetMinute));
    }
}

std::unique_ptr<TSolarCalendarCycle> TSolarCalendar::GetSunriseSunsetTimeAtDate(bool withDST,
                                                                              const QDateTime& atDate) const
{
    const QDateTime at = WallClock(atDate);
    const int y = at.date().year();
    const int m = at.date().month();
    const int d = at.date().day();

    // The cycles on both sides of the date; from 21 December to 4 January the year wraps.
    int later = 0;
    if (!((m == 12 && d >= 21) || (m == 1 && d < 5))) {
        // A cycle dated on the day itself counts as the earlier one, so with the default dates
        // later ends between 1 and 23.
        while (later < CycleCount && WallClock(InYear(FCycles[std::size_t(later)], y).Date()) <= at)
            ++later;
    }
    TSolarCalendarCycle earlierCycle;
    TSolarCalendarCycle laterCycle;
    if (later == 0 || later == CycleCount) {
        // Only the day of the month and the daylight-saving state of these two dates are used
        // further on. With the default dates both are the same in any year, so late December can
        // share this branch with early January.
        earlierCycle = InYear(FCycles[CycleCount - 1], y - 1);
        laterCycle = InYear(FCycles[0], y);
    } else {
        earlierCycle = InYear(FCycles[std::size_t(later - 1)], y);
        laterCycle = InYear(FCycles[std::size_t(later)], y);
    }

    // Half a month counts 16 day steps either way: day 32 follows day 31, day 1 follows day 32.
    const int daySteps = ((d - earlierCycle.Date().day()) % 32 + 32) % 32;

    // Across a daylight-saving change the span is measured in one kind of time.
    int earlierShift = 0;
    int laterShift = 0;
    if (withDST) {
        const bool earlierInDST = DateIsInDST(WallClock(earlierCycle.Date()));
        const bool laterInDST = DateIsInDST(WallClock(laterCycle.Date()));
        if (earlierInDST && !laterInDST)
            earlierShift = -3600;
        else if (!earlierInDST && laterInDST)
            laterShift = -3600;
    }
    const auto interpolate = [&](const QTime& earlier, const QTime& later) {
        // With withDST, 06:44 on 21 March and 07:11 on 5 April are compared as 06:44 and 06:11, a
        // span of -33 minutes. On 29 March, 8 of the 16 day steps give 8 * -33 / 16 = -16, so the
        // sunrise is 06:28 standard time. Multiplying before dividing keeps the fraction until the
        // end.
        const int span = Minutes(later.addSecs(laterShift)) - Minutes(earlier.addSecs(earlierShift));
        return earlier.addSecs(60 * (daySteps * span / 16));
    };
    QTime sunrise = interpolate(earlierCycle.Sunrise(), laterCycle.Sunrise());
    QTime sunset = interpolate(earlierCycle.Sunset(), laterCycle.Sunset());

    if (withDST) {
        // The interpolated time is in the earlier cycle's kind of time. A date past the change but
        // before the next cycle therefore needs the hour: the 06:28 of 29 March becomes 07:28 once
        // daylight saving has begun. From 5 April and 5 November on, the earlier cycle already
        // carries the new kind of time.
        int correction = 0;
        const bool inDST = DateIsInDST(at);
        if (inDST && WallClock(QDate(y, 3, 21)) < at && at < WallClock(QDate(y, 4, 5)))
            correction = 3600;
        else if (!inDST && WallClock(QDate(y, 10, 21)) < at && at < WallClock(QDate(y, 11, 5)))
            correction = -3600;
        sunrise = sunrise.addSecs(correction);
        sunset = sunset.addSecs(correction);
    }
    return std::make_unique<TSolarCalendarCycle>(atDate.date(), sunrise, sunset);
}

bool TSolarCalendar::DateIsInDST(const QDateTime& aDate)
{
    const QDateTime at = WallClock(aDate);
    const int year = at.date().year();
    return GetDSTStartForYear(year) <= at && at <= GetDSTEndForYear(year);
}

QDateTime TSolarCalendar::GetDSTStartForYear(int year)
{
    return WallClock(LastSunday(year, 3));
}

QDateTime TSolarCalendar::GetDSTEndForYear(int year)
{
    return WallClock(LastSunday(year, 10));
}

} // namespace Quorix
