#pragma once

#include "Quorix/Core/Programs/ProgramStep.h"

#include <QTime>

#include <memory>

namespace QuorixBench {

// The step of a full step list at the position: every recurrence, time base, offset and program
// in turn, on the channel with the action number.
inline std::unique_ptr<Quorix::TProgramStep_V2> FullListStep(int position, Quorix::TChannel* channel, int action,
                                                             const QTime& time)
{
    using namespace Quorix;
    auto step = std::make_unique<TProgramStep_V2>();
    step->SetChannel(channel);
    step->SetActionIndex(action);
    step->SetTime(time);
    step->SetTimeBase(TTimeBase(position % 7));
    step->SetRelativeTime(position % 31 - 16);
    step->SetProgrm(TProgram(position % 4));
    step->SetEnabled(position % 9 != 0);
    if (position % 2 == 0) {
        step->SetWeeklyRecurrence(TWeeklyRecurrence(position % 11));
    } else {
        step->SetRecurrence(TRecurrence::rcMonthly);
        step->SetDayOfMonth(position % 31);
        step->SetMonthlyRecurrence(TMonthlyRecurrence(position % 13));
    }
    return step;
}

} // namespace QuorixBench
