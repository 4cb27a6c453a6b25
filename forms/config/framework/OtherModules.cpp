#include "forms/config/framework/OtherModules.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"

namespace Quorix {

int ChangeOtherModules(TModules& modules, const TModule* own, const std::function<bool(TModule& module)>& change)
{
    int changed = 0;
    for (TModule* module : modules) {
        if (module == own || !change(*module))
            continue;
        module->Serialize();
        ++changed;
    }
    return changed;
}

} // namespace Quorix
