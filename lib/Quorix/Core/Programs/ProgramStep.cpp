/*
 * Answers whether a time base occurs in a step list, and expands and copies the older weekly
 * thermostat steps.
 */
#include "Quorix/Core/Programs/ProgramStep.h"

#include <algorithm>

namespace Quorix {

bool TProgramSteps_V2::HasProgramStepsOfType(TTimeBase aTimeBase) const
{
    return std::any_of(begin(), end(), [aTimeBase](const auto& step) { return step->TimeBase() == aTimeBase; });
}

TWeekdays TProgramStep::Days() const
{
    using enum TWeekday;
    switch (FRecurrence) {
    case TWeeklyRecurrence::wrWeekend: return {wdSaturday, wdSunday};
    case TWeeklyRecurrence::wrWorkingDay: return {wdMonday, wdTuesday, wdWednesday, wdThursday, wdFriday};
    case TWeeklyRecurrence::wrEveryDayExceptSunday:
        return {wdMonday, wdTuesday, wdWednesday, wdThursday, wdFriday, wdSaturday};
    // Seven set bits, one for each weekday.
    case TWeeklyRecurrence::wrEveryDay: return TWeekdays::FromBits(0x7F);
    // The remaining recurrences name a single day and are cast by number, so their values must
    // match those of TWeekday.
    default: return {TWeekday(FRecurrence)};
    }
}

// FOwner is left alone, so a step copied from another list still names its own.
void TProgramStep::CopyFrom(const TProgramStep& programStep)
{
    FTargetMode = programStep.FTargetMode;
    FTime = programStep.FTime;
    FTimeMode = programStep.FTimeMode;
    FRelativeTime = programStep.FRelativeTime;
    FRecurrence = programStep.FRecurrence;
}

} // namespace Quorix
