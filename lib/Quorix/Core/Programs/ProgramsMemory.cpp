/*
 * Translates alarm times, the solar calendar and program steps between model objects and the bytes
 * of a module's memory image. The calendar is stored as a ring: one absolute time for cycle 23 and
 * signed minute steps from each cycle to the next, with the daylight-saving hour taken out on
 * writing and put back on reading. A program step is a six-byte record whose bit layout
 * WriteProgramStep and ReadProgramStep must share. The block functions at the end add the step
 * count and protect the space behind the records.
 */
#include "Quorix/Core/Programs/ProgramsMemory.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Generics/Collections.h"
#include "Quorix/Memory.h"
#include "Quorix/Memory/Block.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "Quorix/Rounding.h"

#include <algorithm>

namespace Quorix {

namespace {

constexpr int CycleCount = TSolarCalendar::CycleCount;
// The steps from 21 March to 5 April and from 21 October to 5 November cross a daylight-saving
// change: the calendar holds local times, the stored steps standard time.
constexpr int SpringStep = 5;
constexpr int AutumnStep = 19;

// Subtracted on writing and added on reading, so both directions must use the same step numbers.
// The default sunrises 06:44 on 21 March and 07:11 on 5 April lie 27 local minutes apart and are
// stored as 27 - 60 = -33.
int DaylightCorrection(int step)
{
    return step == SpringStep ? 60 : step == AutumnStep ? -60 : 0;
}

using TCycleTime = const QTime& (TSolarCalendarCycle::*)() const;
using TCycleSetter = void (TSolarCalendarCycle::*)(const QTime&);

// Minutes from one time of day to the next, the short way round midnight.
int MinutesBetween(const QTime& from, const QTime& to)
{
    constexpr int MinutesPerDay = 24 * 60;
    const int minutes = int(Round(from.msecsTo(to) / 60000.0));
    // A whole day is added first because % keeps the sign of a negative operand; the half day
    // moves the result into -720 to 719. From 23:50 to 00:10 the raw difference is -1420, and
    // (-1420 + 2160) % 1440 - 720 = 20.
    return (minutes + MinutesPerDay + MinutesPerDay / 2) % MinutesPerDay - MinutesPerDay / 2;
}

// The step from cycle k's time to the next cycle's as stored: in standard time.
int StoredStep(const QTime& from, const QTime& to, int k)
{
    return MinutesBetween(from, to) - DaylightCorrection(k);
}

bool FitsAByte(int step)
{
    return step >= -128 && step <= 127;
}

TCycleTime TimeOf(TSunEvent event)
{
    return event == TSunEvent::Sunrise ? &TSolarCalendarCycle::Sunrise : &TSolarCalendarCycle::Sunset;
}

// Fills 26 bytes: two for the time of cycle 23 and one for each of the 24 steps, the last of which
// leads from cycle 23 back to cycle 0. The getter passed in chooses sunrise or sunset.
void WriteCycleTimes(TModuleMemory& memory, const TSolarCalendar& calendar, int32_t address, TCycleTime time)
{
    memory.WriteTime(address, address + 1, (calendar.GetCycle(CycleCount - 1).*time)());
    for (int k = 0; k < CycleCount; ++k) {
        const QTime& from = (calendar.GetCycle(k).*time)();
        const QTime& to = (calendar.GetCycle((k + 1) % CycleCount).*time)();
        memory.SetData(address + 2 + k, ShortIntToByte(StoredStep(from, to, k)));
    }
}

// Cycle 23 keeps its stored time: recomputed from cycle 22, it would move on every read and write
// of an image whose steps do not add up to a whole day. Its step from cycle 22 follows from the
// times read.
void ReadCycleTimes(const TModuleMemory& memory, TSolarCalendar& calendar, int32_t address, TCycleTime time,
                    TCycleSetter setTime)
{
    (calendar.GetCycle(CycleCount - 1).*setTime)(memory.ReadTime(address, address + 1));
    // Rising order matters, as each cycle is built on the one before: cycle 0 from cycle 23, set
    // just above, then cycle 1 from cycle 0. The step into cycle 0 is number (0 + 23) % 24 = 23.
    for (int k = 0; k < CycleCount - 1; ++k) {
        const int step = (k + CycleCount - 1) % CycleCount;
        const int minutes = ByteToShortInt(memory.Data(address + 2 + step)) + DaylightCorrection(step);
        const QTime& previous = (calendar.GetCycle(step).*time)();
        (calendar.GetCycle(k).*setTime)(previous.addSecs(60 * minutes));
    }
}

// The narrow form puts sunset right behind the 26 sunrise bytes; the wide form leaves two bytes
// between them, which the calendar functions here neither read nor write.
int32_t SunsetAddress(int32_t address, bool wide)
{
    return address + (wide ? 28 : 26);
}

// Day codes of a record: 1 to 31 a day of the month, 33 to 43 a weekly recurrence (33 + ordinal).
constexpr int WeeklyDayCodeBase = 33;
constexpr int LastWeeklyDayCode = 43;

// A day code has six bits, so 44 to 63 can turn up in an image and count as empty along with 0 and
// 32.
bool IsEmptyDayCode(int dayCode)
{
    return dayCode == 0 || dayCode == 32 || dayCode > LastWeeklyDayCode;
}

constexpr uint8_t ProgramBit(TProgram program)
{
    switch (program) {
    case TProgram::prgSummer: return 0x20;
    case TProgram::prgWinter: return 0x40;
    case TProgram::prgHoliday: return 0x80;
    default: return 0;
    }
}

// The three upper bits must match one program exactly; a mix such as 0x60 gives prgNone.
TProgram ProgramFromBits(uint8_t bits)
{
    for (TProgram p : {TProgram::prgSummer, TProgram::prgWinter, TProgram::prgHoliday})
        if (ProgramBit(p) == (bits & 0xE0))
            return p;
    return TProgram::prgNone;
}

// Byte 0 holds the time-base code in bits 5 to 7 and the offset below; byte 1 the month code in
// the low nibble and the low four day-code bits above; byte 2 the hour and the program bit; byte 3
// the minute and, in bits 6 and 7, the two upper day-code bits; byte 4 the action number; byte 5
// the channel's internal id.
void WriteProgramStep(TModuleMemory& memory, const TProgramStep_V2& step, int32_t r)
{
    // A disabled step keeps its record with time-base code 0, so that it reads back; its time base
    // and offset have no room there and read back as fixed time without offset.
    uint8_t header = 0;
    if (step.Enabled()) {
        header = uint8_t((int(step.TimeBase()) + 1) << 5);
        if (step.TimeBase() != TTimeBase::tbFixedTime)
            header |= EncodeRelativeOffset(step.RelativeTime());
    }
    memory.SetData(r, header);

    uint8_t minute = uint8_t(step.Time().minute());
    if (step.Recurrence() == TRecurrence::rcWeekly) {
        // Ordinal 2 gives day code 35 (0x23): the 3 goes to the upper nibble of byte 1, whose low
        // nibble stays 0 as the mark of a weekly step, and 0x20 << 2 = 0x80 goes into the minute
        // byte.
        const int dayCode = WeeklyDayCodeBase + int(step.WeeklyRecurrence());
        memory.SetData(r + 1, uint8_t((dayCode & 0x0F) << 4));
        minute |= uint8_t((dayCode & 0x30) << 2);
    } else if (step.Recurrence() == TRecurrence::rcMonthly) {
        // DayOfMonth counts from 0, so the 31st is 30 and gets code 31. The month ordinal is
        // raised by one because a month code of 0 would read back as weekly.
        const int dayCode = step.DayOfMonth() + 1;
        memory.SetData(r + 1, uint8_t((int(step.MonthlyRecurrence()) + 1) | (dayCode & 0x0F) << 4));
        minute |= uint8_t((dayCode & 0x30) << 2);
    }
    memory.SetData(r + 2, uint8_t(step.Time().hour() | ProgramBit(step.Progrm())));
    memory.SetData(r + 3, minute);
    memory.SetData(r + 4, uint8_t(step.ActionIndex()));
    memory.SetData(r + 5, step.Channel() ? step.Channel()->InternalId() : 0xFF);
}

// The channel of the first kind whose view holds the internal id, when that kind's actions hold
// the action number; without the program-step catalogue no action number is known.
TChannel* FindStepChannel(const TProgramStepGroup& group, uint8_t internalId, uint8_t actionNumber)
{
    for (int i = 0; i < group.Count(); ++i) {
        const TProgramStepType& type = group.GetProgramStepType(i);
        if (TChannel* channel = type.SubChannels().GetChannelByInternalId(internalId)) {
            const bool known = ProgramStepActionsLoader
                               && ProgramStepActionsLoader->Actions(type.ProgramStepActionType())
                                      .ContainsActionNumber(actionNumber);
            return known ? channel : nullptr;
        }
    }
    return nullptr;
}

std::unique_ptr<TProgramStep_V2> ReadProgramStep(const TModuleMemory& memory, const TProgramStepGroup& group,
                                                 int32_t r)
{
    const uint8_t b0 = memory.Data(r);
    const uint8_t b1 = memory.Data(r + 1);
    const uint8_t b2 = memory.Data(r + 2);
    const uint8_t b3 = memory.Data(r + 3);
    const int dayCode = (b3 >> 6) << 4 | b1 >> 4;
    if (IsEmptyDayCode(dayCode))
        return nullptr;
    TChannel* channel = FindStepChannel(group, memory.Data(r + 5), memory.Data(r + 4));
    if (!channel)
        return nullptr;

    auto step = std::make_unique<TProgramStep_V2>();
    if (dayCode < WeeklyDayCodeBase)
        step->SetDayOfMonth(dayCode - 1);
    else
        step->SetWeeklyRecurrence(TWeeklyRecurrence(dayCode - WeeklyDayCodeBase));
    const int timeBaseCode = b0 >> 5;
    if (timeBaseCode == 0)
        step->SetEnabled(false);
    else
        step->SetTimeBase(TTimeBase(timeBaseCode - 1));
    step->SetRelativeTime(DecodeRelativeOffset(b0));
    // The month nibble alone decides between monthly and weekly recurrence; codes 13 to 15 all
    // read as every month.
    if (const int month = b1 & 0x0F; month != 0) {
        step->SetRecurrence(TRecurrence::rcMonthly);
        step->SetMonthlyRecurrence(month <= 12 ? TMonthlyRecurrence(month - 1) : TMonthlyRecurrence::mrEveryMonth);
    } else {
        step->SetRecurrence(TRecurrence::rcWeekly);
    }
    // The bit fields can hold hours up to 31 and minutes up to 63; the limits keep the QTime
    // valid.
    step->SetTime(QTime(std::min(b2 & 0x1F, 23), std::min(b3 & 0x3F, 59)));
    step->SetProgrm(ProgramFromBits(b2));
    step->SetChannel(channel);
    step->SetActionIndex(memory.Data(r + 4));
    return step;
}

TProgramStepGroup& ProgramStepGroupOf(TModule& module)
{
    return GetProgramsFromInterface(&module).GetProgramCollection().ProgramStepGroup();
}

} // namespace

void WriteAlarmTimes(TModuleMemory& memory, const TAlarm& alarm, int32_t address)
{
    memory.WriteTime(address, address + 1, alarm.WakeUpTime().Time());
    memory.WriteTime(address + 2, address + 3, alarm.BedTime().Time());
}

void ReadAlarmTimes(const TModuleMemory& memory, TAlarm& alarm, int32_t address)
{
    alarm.WakeUpTime().SetTime(memory.ReadTime(address, address + 1));
    alarm.BedTime().SetTime(memory.ReadTime(address + 2, address + 3));
}

void WriteSolarCalendar(TModuleMemory& memory, const TSolarCalendar& calendar, int32_t address, bool wide)
{
    WriteCycleTimes(memory, calendar, address, &TSolarCalendarCycle::Sunrise);
    WriteCycleTimes(memory, calendar, SunsetAddress(address, wide), &TSolarCalendarCycle::Sunset);
}

void ReadSolarCalendar(const TModuleMemory& memory, TSolarCalendar& calendar, int32_t address, bool wide)
{
    ReadCycleTimes(memory, calendar, address, &TSolarCalendarCycle::Sunrise, &TSolarCalendarCycle::SetSunrise);
    ReadCycleTimes(memory, calendar, SunsetAddress(address, wide), &TSolarCalendarCycle::Sunset,
                   &TSolarCalendarCycle::SetSunset);
}

// A cycle's time takes part in just two stored steps, the one into it and the one out of it, so
// the other steps need no test.
bool SolarTimeStorable(const TSolarCalendar& calendar, int cycle, TSunEvent event, const QTime& time)
{
    const TCycleTime of = TimeOf(event);
    const int before = (cycle + CycleCount - 1) % CycleCount;
    const QTime& previous = (calendar.GetCycle(before).*of)();
    const QTime& next = (calendar.GetCycle((cycle + 1) % CycleCount).*of)();
    return FitsAByte(StoredStep(previous, time, before)) && FitsAByte(StoredStep(time, next, cycle));
}

std::optional<TSolarTimeRange> StorableSolarTimes(const TSolarCalendar& calendar, int cycle, TSunEvent event)
{
    // The minutes that fit are one stretch of the day, as the steps to and from the neighbours
    // each allow a stretch shorter than half a day: it starts at a minute that fits after one that
    // does not.
    constexpr int MinutesPerDay = 24 * 60;
    const auto fits = [&](int minute) {
        return SolarTimeStorable(calendar, cycle, event, QTime(0, 0).addSecs(60 * (minute % MinutesPerDay)));
    };
    for (int first = 0; first < MinutesPerDay; ++first) {
        // The minute before first is written as first + 1439, which stays non-negative when first
        // is 0; the lambda wraps it back into the day.
        if (!fits(first) || fits(first + MinutesPerDay - 1))
            continue;
        int last = first;
        // Stops at the latest ahead of the minute before first, which is known not to fit. With
        // both neighbours at 00:00 and no daylight-saving step, first is 1313 (21:53) and last is
        // 1567, which the modulo below turns into 127 (02:07).
        while (fits(last + 1))
            ++last;
        return TSolarTimeRange{QTime(0, 0).addSecs(60 * first), QTime(0, 0).addSecs(60 * (last % MinutesPerDay))};
    }
    return std::nullopt;
}

// The mask keeps the low five bits: -2 becomes 0x1E and -16 becomes 0x10, while 20 is first cut to
// 15.
uint8_t EncodeRelativeOffset(int offset)
{
    return uint8_t(std::clamp(offset, -16, 15) & 0x1F);
}

int DecodeRelativeOffset(uint8_t value)
{
    // In a record the same byte carries the time-base code, which the mask drops. Fields 16 to 31
    // are negative: 30 gives 30 - 32 = -2.
    const int field = value & 0x1F;
    return field >= 16 ? field - 32 : field;
}

void WriteProgramSteps(TModuleMemory& memory, const TProgramStepGroup& group, int32_t address)
{
    if (group.Count() == 0)
        return;
    int32_t r = address;
    for (const auto& step : group.GetProgramStepType(0).ProgramSteps()) {
        WriteProgramStep(memory, *step, r);
        r += ProgramStepRecordSize;
    }
}

void ReadProgramSteps(const TModuleMemory& memory, TProgramStepGroup& group, int32_t address)
{
    if (group.Count() > 0)
        ReadProgramSteps(memory, group, address, group.GetProgramStepType(0).ProgramSteps().Limit());
}

void ReadProgramSteps(const TModuleMemory& memory, TProgramStepGroup& group, int32_t address, int count)
{
    if (group.Count() == 0)
        return;
    // The first kind's list stands for the whole group here, as it does in the writer. Skipped
    // records leave no gap, so a step's place in the list can differ from its place in the image.
    TProgramSteps_V2& steps = group.GetProgramStepType(0).ProgramSteps();
    steps.Clear();
    for (int c = 0; c < count; ++c)
        if (auto step = ReadProgramStep(memory, group, address + ProgramStepRecordSize * c))
            steps.Add(std::move(step));
}

void WriteProgramsBlock(TModule& module, const TMemoryBlock& block)
{
    const TProgramStepGroup& group = ProgramStepGroupOf(module);
    const int count = group.ProgramStepCount();
    const int32_t dataStart = block.DataRegion().AddrFrom();
    // Tested before the first write, so that a failure leaves the image as it was. The division
    // rounds down: a region of 100 bytes holds 16 records.
    if (count > block.DataRegion().Size() / ProgramStepRecordSize)
        RaiseLimitExceeded();
    TModuleMemory& memory = module.Memory();
    memory.WriteLongWord(block.SizeRegion().AddrFrom(), uint32_t(count), false);
    WriteProgramSteps(memory, group, dataStart);
    memory.WriteProtect(dataStart + ProgramStepRecordSize * count, block.DataRegion().AddrTo(), true);
    WriteBlockEndMarker(module, block, 0);
}

void ReadProgramsBlock(TModule& module, const TMemoryBlock& block)
{
    ReadProgramSteps(module.Memory(), ProgramStepGroupOf(module), block.DataRegion().AddrFrom(),
                     int(block.SizeInUse()));
}

} // namespace Quorix
