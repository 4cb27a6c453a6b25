#pragma once

#include "app/QxMod/ImageIndexes.h"

namespace Quorix {

class TImageList;

// The picture of a touch panel and its numbered buttons, which the push-button and edge-colour pages
// show: the glass panels in ilGP (one, two, four panes; 5 with the motion sensor), the edge-lit
// panels in ilEL (one, two, four buttons, 3 with the display, 4 with the motion sensor). None for
// other types.
TImageIndex GetPanelImageIndex(TModuleType typeId);

// Draws every panel picture into the two lists at its position; positions no type names stay empty.
void LoadPanelPictures(TImageList& glassPanels, TImageList& edgeLitPanels);

} // namespace Quorix
