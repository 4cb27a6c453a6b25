/*
 * Decides from plain facts whether a single-module transfer may start, leaving messages and the
 * transfer to the caller.
 */
#include "forms/tasks/QuickTransfer.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"

namespace Quorix {

TQuickTransferStep QuickTransferStep(const TQuickTransferFacts& facts)
{
    // The order decides when several causes apply: an unsupported module that also shares its
    // address gives qtOutOfDate, not qtAddressError.
    if (!facts.Online || facts.SelectedModules != 1 || facts.ImageEmpty || facts.WriteProtected)
        return TQuickTransferStep::qtNothing;
    if (!facts.Supported)
        return TQuickTransferStep::qtOutOfDate;
    if (!facts.UniqueAddress)
        return TQuickTransferStep::qtAddressError;
    return TQuickTransferStep::qtTransfer;
}

bool HasUniqueMainAddress(const TQuorix& installation, const TModule& module)
{
    if (module.MainAddress() == 0xFF)
        return false;
    for (const TModule* other : installation.Modules())
        if (other != &module && other->MainAddress() == module.MainAddress())
            return false;
    return true;
}

} // namespace Quorix
