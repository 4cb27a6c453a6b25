/*
 * Applies changes to modules beside the page's own and serialises those that report one. A single
 * channel's change takes the same loop when it belongs to another module.
 */
#include "forms/config/framework/OtherModules.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Installation.h"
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

void ChangeChannel(const TModule& own, TChannel& channel, const std::function<void()>& change)
{
    TModule& parent = channel.Parent();
    TQuorix* installation = parent.Quorix();
    // Without an installation there is no module list to search, so the change is made without
    // serialising.
    if (&parent == &own || !installation) {
        change();
        return;
    }
    ChangeOtherModules(installation->Modules(), &own, [&](TModule& module) {
        if (&module != &parent)
            return false;
        change();
        return true;
    });
}

} // namespace Quorix
