#pragma once

#include "Quorix/Core/Programs/Alarm.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Core/Programs/ProgramStepGroup.h"
#include "Quorix/Core/Programs/SolarCalendar.h"
#include "Quorix/Enums.h"

#include <cstdint>
#include <memory>

namespace Quorix {

// The switches in the layout of the program-status byte: bit 0 alarm 1 enabled, bit 1 alarm 1 in
// its group, bits 2 and 3 alarm 2, bit 4 sunrise steps enabled, bit 5 sunset steps enabled.
uint8_t ProgramSwitches(const TAlarm& alarm1, const TAlarm& alarm2, const TSolarCalendar& calendar);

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

    // The switches of its alarms and solar calendar (ProgramSwitches).
    uint8_t Switches() const { return ProgramSwitches(*FAlarm1, *FAlarm2, *FSolarCalendar); }
    // For a model whose image has no program-status byte: the switches as the module last reported
    // them, or as they were when the collection was made, its model last read or its apply packets
    // last sent. A switch that differs from them is the user's and not written yet.
    uint8_t ReportedSwitches() const { return FReportedSwitches; }
    void SetReportedSwitches(uint8_t value) { FReportedSwitches = value; }

private:
    TProgram FActiveProgram = TProgram::prgNone;
    std::unique_ptr<TAlarm> FAlarm1;
    std::unique_ptr<TAlarm> FAlarm2;
    std::unique_ptr<TProgramSteps_V2> FProgramSteps;
    std::unique_ptr<TProgramStepGroup> FProgramStepGroup;
    std::unique_ptr<TSolarCalendar> FSolarCalendar;
    uint8_t FReportedSwitches;
};

} // namespace Quorix
