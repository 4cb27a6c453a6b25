/*
 * Packs the alarm and sunrise/sunset switches into one byte and builds a module's program
 * collection around its step list.
 */
#include "Quorix/Core/Programs/ProgramCollection.h"

#include "Quorix/Utils/Numbers.h"

namespace Quorix {

uint8_t ProgramSwitches(const TAlarm& alarm1, const TAlarm& alarm2, const TSolarCalendar& calendar)
{
    return BitsToByte(alarm1.Enabled(), alarm1.Global(), alarm2.Enabled(), alarm2.Global(), calendar.Sunrise(),
                      calendar.Sunset(), false, false);
}

// FReportedSwitches is declared last, so Switches() runs once both alarms and the calendar exist;
// moving it up would dereference null pointers.
TProgramCollection::TProgramCollection(int numSteps)
    : FAlarm1(std::make_unique<TAlarm>()), FAlarm2(std::make_unique<TAlarm>()),
      FProgramSteps(std::make_unique<TProgramSteps_V2>()),
      FProgramStepGroup(std::make_unique<TProgramStepGroup>(*FProgramSteps)),
      FSolarCalendar(std::make_unique<TSolarCalendar>()), FReportedSwitches(Switches())
{
    FProgramSteps->SetLimit(numSteps);
}

} // namespace Quorix
