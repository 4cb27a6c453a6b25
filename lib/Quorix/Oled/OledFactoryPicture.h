#pragma once

#include <QImage>

namespace Quorix {

class TOledPicture;

// Draws a page picture from its texts, icons and flags as the program's picture editor does, with
// the font the program ships. The OLED glass panels draw their factory pages with it, so that a
// factory page shows its four button labels. None in the library alone, and a null image where the
// drawer cannot draw: a factory page then shows the label boxes without their labels.
using TOledPictureDrawer = QImage (*)(const TOledPicture& picture);
inline TOledPictureDrawer& OledFactoryPictureDrawer()
{
    static TOledPictureDrawer drawer = nullptr;
    return drawer;
}

} // namespace Quorix
