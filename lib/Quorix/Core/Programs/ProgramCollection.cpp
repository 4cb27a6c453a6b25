#include "Quorix/Core/Programs/ProgramCollection.h"

namespace Quorix {

TProgramCollection::TProgramCollection(int numSteps)
    : FAlarm1(std::make_unique<TAlarm>()), FAlarm2(std::make_unique<TAlarm>()),
      FProgramSteps(std::make_unique<TProgramSteps_V2>()),
      FProgramStepGroup(std::make_unique<TProgramStepGroup>(*FProgramSteps)),
      FSolarCalendar(std::make_unique<TSolarCalendar>())
{
    FProgramSteps->SetLimit(numSteps);
}

} // namespace Quorix
