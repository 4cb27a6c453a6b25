/*
 * Answers the master clock question for a plain TModule pointer; null gives false.
 */
#include "Quorix/Interfaces/MasterClock.h"

#include "Quorix/Core/Module/Module.h"

namespace Quorix {

bool IsModuleMasterClock(TModule* module)
{
    auto* clock = dynamic_cast<IMasterClock*>(module);
    return clock && clock->GetMasterClock().IsMasterClock();
}

} // namespace Quorix
