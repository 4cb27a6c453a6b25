/*
 * Gives an alarm its default settings and copies them between alarms; Clone builds on CopyFrom, so
 * both carry over the same fields.
 */
#include "Quorix/Core/Programs/Alarm.h"

namespace Quorix {

void TAlarm::Reset()
{
    FEnabled = true;
    FGlobal = false;
    FWakeUpTime = TAlarmTime(7, 0);
    FBedTime = TAlarmTime(22, 0);
}

void TAlarm::CopyFrom(const TAlarm& alarm)
{
    FEnabled = alarm.FEnabled;
    FGlobal = alarm.FGlobal;
    FWakeUpTime.CopyFrom(alarm.FWakeUpTime);
    FBedTime.CopyFrom(alarm.FBedTime);
}

std::unique_ptr<TAlarm> TAlarm::Clone() const
{
    // The new alarm belongs to the caller.
    auto clone = std::make_unique<TAlarm>();
    clone->CopyFrom(*this);
    return clone;
}

} // namespace Quorix
