#pragma once

#include <QDateTime>

#include <cstdint>

// Reaching a module's programs, alarms, solar calendar and clock through its capability
// interfaces, the program-status byte, and the clock time of a program step.
namespace Quorix {

class IPrograms;
class ITime;
class TAlarm;
class TModule;
class TProgramStep_V2;
class TSolarCalendar;

// Each raises Exception when the module (or a missing one) offers neither interface.
IPrograms& GetProgramsFromInterface(TModule* module);
// Through IPrograms, else through ISolarCalendar.
TSolarCalendar& GetSolarCalendarFromInterface(TModule* module);
// Through IPrograms, else through IAlarms.
TAlarm& GetAlarm1FromInterface(TModule* module);
TAlarm& GetAlarm2FromInterface(TModule* module);
ITime& GetTimeFromInterface(TModule* module);

// Bit 0 alarm 1 enabled, bit 1 alarm 1 global, bit 2 alarm 2 enabled, bit 3 alarm 2 global,
// bit 4 sunrise steps enabled, bit 5 sunset steps enabled, bit 6 daylight saving, bit 7 0.
uint8_t GetProgramStatusByte(TModule* module);
void SetProgramStatusByte(TModule* module, uint8_t value);
// The daylight saving that the module reports (its daylight savings status), taken as a read of it:
// it becomes the model's, and bit 6 of the image's program-status bytes, work and confirmed bytes
// alike, so that nothing is left to write and a window closed without an edit changes no byte.
// While a memory transfer runs the image is left to it. Raises Exception without ITime.
void SetReportedDaylightSaving(TModule& module, bool on);

// The program bits that status frames carry: bits 0 and 1 the active program, bit 2 alarm 1
// enabled, bit 3 alarm 1 in the group, bit 4 alarm 2 enabled, bit 5 alarm 2 in the group, bit 6
// sunrise steps and bit 7 sunset steps enabled. The module runs the switches it reports, so they
// are taken as a read of them: they become the stored switches and the bits of the image's
// program-status byte, work and confirmed bytes alike (nothing to write, but the project has them
// to save). A switch the user changed and has not written yet (the model differs from the image,
// or the image from what the module confirmed; for a model whose image has no place for the
// switches, the model differs from what the module reported last) stays as the user set it, and
// stays to be written. While a memory transfer runs the image is left to it. The module's observers
// hear of what changed.
// The base rule takes the run switches alone: bits 3 and 5 stay as they are.
void SetProgramStatusBits(TModule& module, uint8_t bits);
// For the models whose status frames also speak for the alarms' group membership.
void SetProgramStatusBitsWithAlarmGroups(TModule& module, uint8_t bits);

// The clock time at which the step runs on the day of now (now: the present moment): its time
// base moved by its offset; a result past midnight keeps only its time of day.
QDateTime GetProgramStepClockTime(const TProgramStep_V2& step, const QDateTime& now);
QDateTime GetProgramStepClockTime(const TProgramStep_V2& step);

} // namespace Quorix
