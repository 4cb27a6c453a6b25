#pragma once

#include "Quorix/Enums.h"

#include <QDateTime>

namespace Quorix {

// The clock of a module as the module last reported it.
class TTimeCollection
{
public:
    // canStoreDate: the module keeps a date, not only a time of day.
    explicit TTimeCollection(bool canStoreDate) : FCanStoreDate(canStoreDate) {}

    TWeekday DayOfWeek() const { return FDayOfWeek; }
    void SetDayOfWeek(TWeekday value) { FDayOfWeek = value; }
    // 30 December 1899 00:00 until the module reports its clock.
    const QDateTime& DateTime() const { return FDateTime; }
    void SetDateTime(const QDateTime& value) { FDateTime = value; }
    bool DaylightSavigns() const { return FDaylightSavings; }
    void SetDaylightSavigns(bool value) { FDaylightSavings = value; }
    bool CanStoreDate() const { return FCanStoreDate; }

private:
    TWeekday FDayOfWeek = TWeekday::wdMonday;
    QDateTime FDateTime{QDate(1899, 12, 30), QTime(0, 0)};
    bool FDaylightSavings = false;
    bool FCanStoreDate;
};

// Offered by modules with a clock.
class ITime
{
public:
    virtual ~ITime() = default;
    virtual TTimeCollection& GetTimeCollection() = 0;
};

} // namespace Quorix
