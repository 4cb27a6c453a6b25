#pragma once

#include <QPixmap>

namespace Quorix {

// The wiring diagram of the energy wizard: two pulse meters (consumption and injection) on the
// counter inputs of a KMQ34, and the bus to a relay module, a display panel and an edge-lit panel.
// Its labels are drawn in the interface's language, each wrapped and made smaller where its box
// needs it. Logical size 560 x 200.
QPixmap EnergyWiringPicture(qreal devicePixelRatio);

} // namespace Quorix
