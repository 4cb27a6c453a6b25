#pragma once

#include <QTime>

#include <cstdint>
#include <optional>

// The stored forms of alarm times, the solar calendar and program steps in a module's memory
// image. The module models pass the addresses of their layouts.
namespace Quorix {

class TAlarm;
class TMemoryBlock;
class TModule;
class TModuleMemory;
class TProgramStepGroup;
class TSolarCalendar;

// Bytes per program-step record.
constexpr int ProgramStepRecordSize = 6;

// Wake-up hour and minute, bed-time hour and minute. A stored hour above 23 or minute above 59
// reads as 0.
void WriteAlarmTimes(TModuleMemory& memory, const TAlarm& alarm, int32_t address);
void ReadAlarmTimes(const TModuleMemory& memory, TAlarm& alarm, int32_t address);

// Cycle 23's time and 24 signed minute steps to the next cycle, for sunrise from the address and
// for sunset 26 bytes further (the narrow form, 52 bytes) or 28 (the wide form, 54 bytes). The
// steps are kept in standard time: the steps into 5 April and into 5 November carry the hour of
// the daylight-saving change. Reading keeps the cycles' dates.
void WriteSolarCalendar(TModuleMemory& memory, const TSolarCalendar& calendar, int32_t address, bool wide);
void ReadSolarCalendar(const TModuleMemory& memory, TSolarCalendar& calendar, int32_t address, bool wide);

enum class TSunEvent
{
    Sunrise,
    Sunset
};

// Whether the cycle's sunrise or sunset can be the time: the stored steps from the cycle before
// and to the cycle after (cycle 23 and cycle 0 follow each other) each fit their signed byte.
bool SolarTimeStorable(const TSolarCalendar& calendar, int cycle, TSunEvent event, const QTime& time);

// The whole minutes from First to Last, both in; Last comes before First when the times cross
// midnight.
struct TSolarTimeRange
{
    QTime First;
    QTime Last;
};
// The times of day that the cycle's sunrise or sunset can be (SolarTimeStorable), in whole
// minutes; none when the cycles before and after lie too far apart for any time between them.
std::optional<TSolarTimeRange> StorableSolarTimes(const TSolarCalendar& calendar, int cycle, TSunEvent event);

// A program step's offset in 15-minute steps as a 5-bit two's complement field; the offset is
// first limited to -16 .. 15.
uint8_t EncodeRelativeOffset(int offset);
int DecodeRelativeOffset(uint8_t value);

// The group's steps as 6-byte records from the address. Nothing for a group without kinds.
void WriteProgramSteps(TModuleMemory& memory, const TProgramStepGroup& group, int32_t address);
// Replaces the group's steps by the records from the address: as many records as the step list's
// limit, or count records. Records that are empty, or whose channel or action number no kind of
// the group knows, are skipped. A valid record beyond the list's limit raises Exception
// "Exceeded"; the steps read before it stay. Nothing for a group without kinds.
void ReadProgramSteps(const TModuleMemory& memory, TProgramStepGroup& group, int32_t address);
void ReadProgramSteps(const TModuleMemory& memory, TProgramStepGroup& group, int32_t address, int count);

// The programs block of a module that offers IPrograms: the step count (32 bits, least significant
// byte first) and the records. The writer raises Exception "Exceeded" and writes nothing when the
// steps do not fit the data region; it write-protects the unused records and, below build
// 0x2325, ends the records with a writable 0. The reader reads no more records than the data
// region holds.
void WriteProgramsBlock(TModule& module, const TMemoryBlock& block);
void ReadProgramsBlock(TModule& module, const TMemoryBlock& block);

} // namespace Quorix
