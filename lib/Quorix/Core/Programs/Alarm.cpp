#include "Quorix/Core/Programs/Alarm.h"

namespace Quorix {

void TAlarm::Reset()
{
    FEnabled = true;
    FGlobal = false;
    FWakeUpTime = TAlarmTime(7, 0);
    FBedTime = TAlarmTime(22, 0);
}

} // namespace Quorix
