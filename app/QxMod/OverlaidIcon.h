#pragma once

#include <QIcon>

namespace Quorix {

// The picture with the overlay drawn over it at every size (the overlays sit in a corner of their
// own square); the picture alone when there is no overlay, none without a picture.
QIcon OverlaidIcon(const QIcon& picture, const QIcon& overlay);

} // namespace Quorix
