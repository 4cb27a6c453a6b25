/*
 * Drops a module and its channels from the selection.
 */
#include "forms/main/Selection.h"

#include "Quorix/Core/Channel/Channel.h"

#include <algorithm>

namespace Quorix {

void TSelection::Forget(const TModule* module)
{
    std::erase(Modules, module);
    // Asks each channel for its parent, so the channels must still exist here.
    std::erase_if(Channels, [module](const TChannel* channel) { return &channel->Parent() == module; });
}

} // namespace Quorix
