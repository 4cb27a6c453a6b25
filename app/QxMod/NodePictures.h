#pragma once

#include "app/QxMod/ImageIndexes.h"
#include "app/QxMod/OverlaidIcon.h"

#include <QIcon>

namespace Quorix {

class TChannel;
class TModResource;
class TModule;

// The picture of a tree node: the normal picture of the list with its overlay over it.
QIcon NodeIcon(const TModResource& resources, TImageIndex picture, TImageIndex overlay);
// The picture of a module or channel node with its overlay: a module not detected, virtual, in its
// bootloader or write-protected; a channel's response time or a DALI device's address conflict.
QIcon ModuleNodeIcon(const TModResource& resources, const TModule& module);
QIcon ChannelNodeIcon(const TModResource& resources, const TChannel& channel);

} // namespace Quorix
