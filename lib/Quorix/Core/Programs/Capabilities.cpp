#include "Quorix/Core/Programs/Capabilities.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/Time.h"
#include "Quorix/Memory.h"
#include "Quorix/Utils/Numbers.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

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

namespace {

// The switches as the program-status byte of the image keeps them: alarm 1 bit 0, alarm 2 bit 2,
// sunrise bit 4, sunset bit 5; with the alarms' group flags, bits 1 and 3 as well.
constexpr uint8_t RunSwitches = 0x35;
constexpr uint8_t AlarmGroups = 0x0A;
constexpr uint8_t DaylightSaving = 0x40;

uint8_t SwitchesOf(TModule* module)
{
    return ProgramSwitches(GetAlarm1FromInterface(module), GetAlarm2FromInterface(module),
                           GetSolarCalendarFromInterface(module));
}

// The switches of mask as value has them.
void SetSwitches(TModule* module, uint8_t value, uint8_t mask)
{
    TSolarCalendar& calendar = GetSolarCalendarFromInterface(module);
    TAlarm& alarm1 = GetAlarm1FromInterface(module);
    TAlarm& alarm2 = GetAlarm2FromInterface(module);
    if (mask & 0x01)
        alarm1.SetEnabled(IsBitSet(value, 0x01));
    if (mask & 0x02)
        alarm1.SetGlobal(IsBitSet(value, 0x02));
    if (mask & 0x04)
        alarm2.SetEnabled(IsBitSet(value, 0x04));
    if (mask & 0x08)
        alarm2.SetGlobal(IsBitSet(value, 0x08));
    if (mask & 0x10)
        calendar.SetSunrise(IsBitSet(value, 0x10));
    if (mask & 0x20)
        calendar.SetSunset(IsBitSet(value, 0x20));
}

// The copies of the program-status byte in an image that is the model's own: none while the
// model has no build or refused the image it read.
std::vector<int32_t> ImageAddresses(const TModule& module)
{
    std::vector<int32_t> addresses = module.ProgramStatusAddresses();
    const bool own = module.Build() != 0 && !module.ImageRefused()
                     && std::all_of(addresses.begin(), addresses.end(), [&](int32_t address) {
                            return address >= 0 && address < module.Memory().Size();
                        });
    return own ? addresses : std::vector<int32_t>{};
}

// The program collection of a model whose image has no place for the switches, which keeps those
// the module reported beside the stored ones; none for any other model.
TProgramCollection* SwitchesKeptApart(TModule& module)
{
    auto* programs = Query<IPrograms>(&module);
    return programs && module.ProgramStatusAddresses().empty() ? &programs->GetProgramCollection() : nullptr;
}

// The switches of mask that the user changed and has not written: the stored ones that the image
// does not hold yet, and those of the image that the module has not confirmed; where the image has
// no place for them, the stored ones that differ from those the module reported.
uint8_t UnwrittenSwitches(TModule& module, const std::vector<int32_t>& addresses, uint8_t stored, uint8_t mask)
{
    if (const TProgramCollection* apart = SwitchesKeptApart(module))
        return uint8_t(stored ^ apart->ReportedSwitches()) & mask;
    const TModuleMemory& memory = module.Memory();
    if (addresses.empty())
        return 0;
    const int32_t first = addresses.front();
    const uint8_t work = memory.Data(first);
    const uint8_t confirmed = memory.SnapshotVerified(first) ? memory.SnapshotData(first) : work;
    return uint8_t((stored ^ work) | (work ^ confirmed)) & mask;
}

// The taken switches into every copy, and every reported one of mask as confirmed by the module
// where the image has its confirmed byte: as a read of them would. True when a byte changed.
bool TakeIntoImage(TModuleMemory& memory, const std::vector<int32_t>& addresses, uint8_t reported, uint8_t taken,
                   uint8_t mask)
{
    bool changed = false;
    for (const int32_t address : addresses) {
        const uint8_t work = memory.Data(address);
        const auto newWork = uint8_t((work & ~taken) | (reported & taken));
        if (newWork != work) {
            memory.SetData(address, newWork);
            changed = true;
        }
        if (!memory.SnapshotVerified(address))
            continue;
        const uint8_t confirmed = memory.SnapshotData(address);
        const auto newConfirmed = uint8_t((confirmed & ~mask) | (reported & mask));
        if (newConfirmed != confirmed) {
            memory.SetSnapshotData(address, newConfirmed);
            changed = true;
        }
    }
    if (changed)
        memory.CalculateNumChanged();
    return changed;
}

// The program bits of a status frame, with the switches of mask taken from it.
void TakeProgramStatusBits(TModule& module, uint8_t bits, uint8_t mask)
{
    auto* programs = dynamic_cast<IPrograms*>(&module);
    const auto program = TProgram(bits & 0x03);
    const bool programChanged = programs && programs->GetProgramCollection().ActiveProgram() != program;
    if (programChanged)
        programs->GetProgramCollection().SetActiveProgram(program);

    const uint8_t reported = uint8_t(bits >> 2) & mask;
    const uint8_t stored = SwitchesOf(&module);
    const std::vector<int32_t> addresses = ImageAddresses(module);
    // The user's switches that the module runs otherwise stay; the module's own go in.
    const uint8_t kept = UnwrittenSwitches(module, addresses, stored, mask) & (stored ^ reported);
    const uint8_t taken = mask & ~kept;
    const bool switched = (stored & taken) != (reported & taken);
    if (switched)
        SetSwitches(&module, reported, taken);
    if (TProgramCollection* apart = SwitchesKeptApart(module))
        apart->SetReportedSwitches(uint8_t((apart->ReportedSwitches() & ~mask) | reported));
    const bool imageChanged =
        !module.TransferRunning() && TakeIntoImage(module.Memory(), addresses, reported, taken, mask);
    if (programChanged || switched || imageChanged)
        module.ModuleLinks().NotifyLinksStatusChanged();
}

} // namespace

uint8_t GetProgramStatusByte(TModule* module)
{
    const bool daylightSavings = GetTimeFromInterface(module).GetTimeCollection().DaylightSavigns();
    return uint8_t(SwitchesOf(module) | (daylightSavings ? DaylightSaving : 0));
}

void SetProgramStatusByte(TModule* module, uint8_t value)
{
    SetSwitches(module, value, RunSwitches | AlarmGroups);
    GetTimeFromInterface(module).GetTimeCollection().SetDaylightSavigns(IsBitSet(value, DaylightSaving));
}

void SetReportedDaylightSaving(TModule& module, bool on)
{
    GetTimeFromInterface(&module).GetTimeCollection().SetDaylightSavigns(on);
    if (!module.TransferRunning())
        TakeIntoImage(module.Memory(), ImageAddresses(module), on ? DaylightSaving : 0, DaylightSaving, DaylightSaving);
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

void SetProgramStatusBits(TModule& module, uint8_t bits)
{
    TakeProgramStatusBits(module, bits, RunSwitches);
}

void SetProgramStatusBitsWithAlarmGroups(TModule& module, uint8_t bits)
{
    TakeProgramStatusBits(module, bits, RunSwitches | AlarmGroups);
}

} // namespace Quorix
