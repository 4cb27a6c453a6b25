/*
 * Looks up the module at a bus address and reports its type; on a miss the caller's variable keeps
 * its value.
 */
#include "Quorix/Expressiontree/FilterContext.h"

#include "Quorix/Core/Installation/Modules.h"

namespace Quorix {

bool FindModuleTypeAt(const TModules* modules, uint8_t address, TModuleType& type)
{
    const TModule* module = modules ? modules->GetByAddress(address) : nullptr;
    if (!module)
        return false;
    type = module->TypeId();
    return true;
}

} // namespace Quorix
