#include "Quorix/Core/Programs/Capabilities.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/Time.h"
#include "Quorix/Utils/Numbers.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

namespace {

template <typename I>
I* Query(TModule* module)
{
    return dynamic_cast<I*>(module);
}

TAlarm& GetAlarmFromInterface(TModule* module, int idx, const char* message)
{
    if (auto* programs = Query<IPrograms>(module))
        return programs->GetProgramCollection().GetAlarm(idx);
    if (auto* alarms = Query<IAlarms>(module))
        return idx == 0 ? alarms->GetAlarm1() : alarms->GetAlarm2();
    throw Exception(Tr("Quorix.Core", message));
}

} // namespace

IPrograms& GetProgramsFromInterface(TModule* module)
{
    if (auto* programs = Query<IPrograms>(module))
        return *programs;
    throw Exception(Tr("Quorix.Core", "Module does not support programs"));
}

TSolarCalendar& GetSolarCalendarFromInterface(TModule* module)
{
    if (auto* programs = Query<IPrograms>(module))
        return programs->GetProgramCollection().SolarCalendar();
    if (auto* calendar = Query<ISolarCalendar>(module))
        return calendar->GetSolarCalendar();
    throw Exception(Tr("Quorix.Core", "GetSolarCalendarFromInterface: object does not support SolarCalendar"));
}

TAlarm& GetAlarm1FromInterface(TModule* module)
{
    return GetAlarmFromInterface(
        module, 0, QT_TRANSLATE_NOOP("Quorix.Core", "GetAlarm1FromInterface: object does not support Alarm"));
}

TAlarm& GetAlarm2FromInterface(TModule* module)
{
    return GetAlarmFromInterface(
        module, 1, QT_TRANSLATE_NOOP("Quorix.Core", "GetAlarm2FromInterface: object does not support Alarm"));
}

ITime& GetTimeFromInterface(TModule* module)
{
    if (auto* time = Query<ITime>(module))
        return *time;
    throw Exception(Tr("Quorix.Core", "GetTimeFromInterface: object does not support Time"));
}

uint8_t GetProgramStatusByte(TModule* module)
{
    const TAlarm& alarm1 = GetAlarm1FromInterface(module);
    const TAlarm& alarm2 = GetAlarm2FromInterface(module);
    const TSolarCalendar& calendar = GetSolarCalendarFromInterface(module);
    const bool daylightSavings = GetTimeFromInterface(module).GetTimeCollection().DaylightSavigns();
    return BitsToByte(alarm1.Enabled(), alarm1.Global(), alarm2.Enabled(), alarm2.Global(), calendar.Sunrise(),
                      calendar.Sunset(), daylightSavings, false);
}

void SetProgramStatusByte(TModule* module, uint8_t value)
{
    TAlarm& alarm1 = GetAlarm1FromInterface(module);
    TAlarm& alarm2 = GetAlarm2FromInterface(module);
    TSolarCalendar& calendar = GetSolarCalendarFromInterface(module);
    TTimeCollection& time = GetTimeFromInterface(module).GetTimeCollection();
    alarm1.SetEnabled(IsBitSet(value, 0x01));
    alarm1.SetGlobal(IsBitSet(value, 0x02));
    alarm2.SetEnabled(IsBitSet(value, 0x04));
    alarm2.SetGlobal(IsBitSet(value, 0x08));
    calendar.SetSunrise(IsBitSet(value, 0x10));
    calendar.SetSunset(IsBitSet(value, 0x20));
    time.SetDaylightSavigns(IsBitSet(value, 0x40));
}

QDateTime GetProgramStepClockTime(const TProgramStep_V2& step, const QDateTime& now)
{
    TModule* module = step.Channel() ? &step.Channel()->Parent() : nullptr;
    QTime base;
    switch (step.TimeBase()) {
    case TTimeBase::tbFixedTime: base = step.Time(); break;
    case TTimeBase::tbWakeUpTime1: base = GetAlarm1FromInterface(module).WakeUpTime().Time(); break;
    case TTimeBase::tbBedTime1: base = GetAlarm1FromInterface(module).BedTime().Time(); break;
    case TTimeBase::tbWakeUpTime2: base = GetAlarm2FromInterface(module).WakeUpTime().Time(); break;
    case TTimeBase::tbBedTime2: base = GetAlarm2FromInterface(module).BedTime().Time(); break;
    case TTimeBase::tbSunrise:
        base = GetSolarCalendarFromInterface(module).GetSunriseSunsetTimeAtDate(true, now)->Sunrise();
        break;
    case TTimeBase::tbSunset:
        base = GetSolarCalendarFromInterface(module).GetSunriseSunsetTimeAtDate(true, now)->Sunset();
        break;
    }
    // QTime wraps at midnight, which keeps the result on the day of now.
    return QDateTime(now.date(), base.addSecs(step.RelativeTime() * 15 * 60));
}

QDateTime GetProgramStepClockTime(const TProgramStep_V2& step)
{
    return GetProgramStepClockTime(step, QDateTime::currentDateTime());
}

void SetReportedProgramBits(TAlarm& alarm1, TAlarm& alarm2, TSolarCalendar& calendar, uint8_t bits)
{
    alarm1.SetReportedActive(bits & 0x04);
    alarm2.SetReportedActive(bits & 0x10);
    calendar.SetReportedActive(bits & 0x40, bits & 0x80);
}

void SetProgramStatusBits(TProgramCollection& programs, uint8_t bits)
{
    programs.SetActiveProgram(TProgram(bits & 0x03));
    SetReportedProgramBits(programs.GetAlarm(0), programs.GetAlarm(1), programs.SolarCalendar(), bits);
}

} // namespace Quorix
