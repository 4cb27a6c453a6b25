/*
 * Asks the picture rules twice for a module or channel, once for the normal picture and once for
 * the overlay, then looks both up in the shared lists and stacks them; an overlay index of -1
 * leaves the plain picture.
 */
#include "app/QxMod/NodePictures.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/TreeIcons.h"

namespace Quorix {

QIcon NodeIcon(const TModResource& resources, TImageIndex picture, TImageIndex overlay)
{
    return OverlaidIcon(resources.Icon(picture), resources.Icon(overlay));
}

QIcon ModuleNodeIcon(const TModResource& resources, const TModule& module)
{
    return NodeIcon(resources, GetModuleImageIndex(TImageKind::ikNormal, module),
                    GetModuleImageIndex(TImageKind::ikOverlay, module));
}

QIcon ChannelNodeIcon(const TModResource& resources, const TChannel& channel)
{
    return NodeIcon(resources, GetChannelImageIndex(TImageKind::ikNormal, channel),
                    GetChannelImageIndex(TImageKind::ikOverlay, channel));
}

} // namespace Quorix
