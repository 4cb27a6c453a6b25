#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <compare>
#include <cstdint>

namespace Quorix {

// A local date and time as the wall clock showed it, in milliseconds since 1 January 1970
// 00:00:00.000 of that clock. No time-zone rule takes part, so a time stamp stored in a file
// reads back exactly as it was written, also inside a daylight-saving change.
class TTimestamp
{
public:
    static constexpr int64_t MSecsPerDay = 86400000;

    constexpr TTimestamp() = default;
    static constexpr TTimestamp FromMSecs(int64_t msecs) { return TTimestamp(msecs); }
    static TTimestamp FromDateAndTime(QDate date, QTime time);
    // The local wall-clock reading of dateTime, whatever its time spec.
    static TTimestamp FromDateTime(const QDateTime& dateTime);
    static TTimestamp Now();

    constexpr int64_t MSecs() const { return FMSecs; }
    QDate Date() const;
    QTime Time() const;
    QDateTime ToDateTime() const;

    auto operator<=>(const TTimestamp&) const = default;

private:
    constexpr explicit TTimestamp(int64_t msecs) : FMSecs(msecs) {}
    constexpr int64_t Days() const { return (FMSecs >= 0 ? FMSecs : FMSecs - MSecsPerDay + 1) / MSecsPerDay; }

    int64_t FMSecs = 0;
};

} // namespace Quorix
