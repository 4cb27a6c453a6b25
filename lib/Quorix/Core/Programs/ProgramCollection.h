#pragma once

#include "Quorix/Core/Programs/Alarm.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Core/Programs/ProgramStepGroup.h"
#include "Quorix/Core/Programs/SolarCalendar.h"
#include "Quorix/Enums.h"

#include <memory>

namespace Quorix {

// What a module with its own clock keeps for its program steps: the active program, the solar
// calendar, the two alarm clocks, the kinds of step and the step list. The module owns it.
class TProgramCollection
{
public:
    // The step list holds at most numSteps steps.
    explicit TProgramCollection(int numSteps);
    TProgramCollection(const TProgramCollection&) = delete;
    TProgramCollection& operator=(const TProgramCollection&) = delete;

    TProgram ActiveProgram() const { return FActiveProgram; }
    void SetActiveProgram(TProgram value) { FActiveProgram = value; }
    TSolarCalendar& SolarCalendar() const { return *FSolarCalendar; }
    // 0 gives alarm 1, every other index alarm 2.
    TAlarm& GetAlarm(int idx) const { return idx == 0 ? *FAlarm1 : *FAlarm2; }
    TProgramStepGroup& ProgramStepGroup() const { return *FProgramStepGroup; }
    TProgramSteps_V2& ProgramSteps() const { return *FProgramSteps; }

private:
    TProgram FActiveProgram = TProgram::prgNone;
    std::unique_ptr<TAlarm> FAlarm1;
    std::unique_ptr<TAlarm> FAlarm2;
    std::unique_ptr<TProgramSteps_V2> FProgramSteps;
    std::unique_ptr<TProgramStepGroup> FProgramStepGroup;
    std::unique_ptr<TSolarCalendar> FSolarCalendar;
};

} // namespace Quorix
