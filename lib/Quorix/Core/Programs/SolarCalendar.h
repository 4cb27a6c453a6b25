#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <array>
#include <memory>

namespace Quorix {

// One entry of a solar calendar: a day of the year with its sunrise and sunset in local time.
class TSolarCalendarCycle
{
public:
    TSolarCalendarCycle() = default;
    TSolarCalendarCycle(const QDate& date, const QTime& sunrise, const QTime& sunset)
        : FDate(date), FSunrise(sunrise), FSunset(sunset)
    {
    }

    const QDate& Date() const { return FDate; }
    void SetDate(const QDate& value) { FDate = value; }
    const QTime& Sunrise() const { return FSunrise; }
    void SetSunrise(const QTime& value) { FSunrise = value; }
    const QTime& Sunset() const { return FSunset; }
    void SetSunset(const QTime& value) { FSunset = value; }

    std::unique_ptr<TSolarCalendarCycle> Clone() const { return std::make_unique<TSolarCalendarCycle>(*this); }

private:
    QDate FDate;
    QTime FSunrise{0, 0};
    QTime FSunset{0, 0};
};

// Sunrise and sunset through the year: 24 cycles, the 5th and the 21st of every month (cycle k
// for day 5 when k is even, day 21 when k is odd, of month k div 2 + 1), with the switches that
// enable sunrise and sunset program steps.
class TSolarCalendar
{
public:
    static constexpr int CycleCount = 24;

    TSolarCalendar() { Reset(); }
    TSolarCalendar(const TSolarCalendar&) = delete;
    TSolarCalendar& operator=(const TSolarCalendar&) = delete;

    bool Sunrise() const { return FSunrise; }
    void SetSunrise(bool value) { FSunrise = value; }
    bool Sunset() const { return FSunset; }
    void SetSunset(bool value) { FSunset = value; }

    int Count() const { return CycleCount; }
    // The calendar's own cycle; raises ERangeError outside 0 .. 23.
    TSolarCalendarCycle& GetCycle(int idx);
    const TSolarCalendarCycle& GetCycle(int idx) const;

    // Both switches on and every cycle from the default table, dated in the current year.
    void Reset();
    // Date, sunrise and sunset of every cycle; the two switches stay.
    void CopyFrom(const TSolarCalendar& calendar) { FCycles = calendar.FCycles; }

    // Sunrise and sunset at the date, interpolated between the two cycles around it; with
    // withDST the 60-minute steps at the daylight-saving changes are applied. The date and time
    // of atDate are taken as local wall-clock values.
    std::unique_ptr<TSolarCalendarCycle> GetSunriseSunsetTimeAtDate(bool withDST, const QDateTime& atDate) const;

    // From midnight at the start of the last Sunday of March up to and including midnight at the
    // start of the last Sunday of October.
    static bool DateIsInDST(const QDateTime& aDate);
    static QDateTime GetDSTStartForYear(int year);
    static QDateTime GetDSTEndForYear(int year);

private:
    bool FSunrise = true;
    bool FSunset = true;
    std::array<TSolarCalendarCycle, CycleCount> FCycles;
};

} // namespace Quorix
