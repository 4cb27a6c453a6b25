#include "Quorix/Core/PacketLog/Timestamp.h"

namespace Quorix {

namespace {
constexpr int64_t JulianDayOf1970 = 2440588;
}

TTimestamp TTimestamp::FromDateAndTime(QDate date, QTime time)
{
    return TTimestamp((date.toJulianDay() - JulianDayOf1970) * MSecsPerDay + time.msecsSinceStartOfDay());
}

TTimestamp TTimestamp::FromDateTime(const QDateTime& dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    return FromDateAndTime(local.date(), local.time());
}

TTimestamp TTimestamp::Now()
{
    // Asking the zone rules takes microseconds, and every logged frame takes a time stamp; an
    // offset from UTC only changes on a whole minute, so it is asked once a minute.
    thread_local int64_t minute = INT64_MIN;
    thread_local int64_t offset = 0;
    const int64_t utc = QDateTime::currentMSecsSinceEpoch();
    const int64_t thisMinute = utc - (utc % 60000 + 60000) % 60000;
    if (thisMinute != minute) {
        minute = thisMinute;
        offset = int64_t(QDateTime::fromMSecsSinceEpoch(thisMinute, Qt::LocalTime).offsetFromUtc()) * 1000;
    }
    return TTimestamp(utc + offset);
}

QDate TTimestamp::Date() const
{
    return QDate::fromJulianDay(Days() + JulianDayOf1970);
}

QTime TTimestamp::Time() const
{
    return QTime::fromMSecsSinceStartOfDay(int(FMSecs - Days() * MSecsPerDay));
}

QDateTime TTimestamp::ToDateTime() const
{
    return QDateTime(Date(), Time());
}

} // namespace Quorix
