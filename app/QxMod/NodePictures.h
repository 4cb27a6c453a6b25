#pragma once

#include "app/QxMod/ImageIndexes.h"

#include <QIcon>

namespace Quorix {

class TChannel;
class TModResource;
class TModule;

// The picture with the overlay drawn over it, in the same place and at the same size, at any size
// the icon is asked for: the overlay pictures are drawn into a corner of an empty square. The
// picture alone where the overlay is null.
QIcon OverlaidIcon(const QIcon& picture, const QIcon& overlay);

// The picture of a tree node: the normal picture of the list with its overlay over it.
QIcon NodeIcon(const TModResource& resources, TImageIndex picture, TImageIndex overlay);
// The picture of a module or channel node with its overlay: a module not detected, virtual, in its
// bootloader or write-protected; a channel's response time or a DALI device's address conflict.
QIcon ModuleNodeIcon(const TModResource& resources, const TModule& module);
QIcon ChannelNodeIcon(const TModResource& resources, const TChannel& channel);

} // namespace Quorix
