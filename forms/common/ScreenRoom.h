#pragma once

#include <QSize>

class QScreen;
class QWidget;

namespace Quorix {

// The largest client area a window can have on the screen with its frame and title bar still
// inside the screen's free area (the desktop's panels left out).
QSize ScreenRoom(const QScreen& screen);
// Moves the window so that it stands, title bar included, in the middle of the screen's free area.
void CentreOnScreen(QWidget& window, const QScreen& screen);
// Moves the window so that it stands in the middle of its owner, a window or a part of one.
void CentreOnOwner(QWidget& window, const QWidget& owner);
// Moves the window as little as needed to stand, title bar included, in the screen's free area; one
// larger than the free area keeps its title bar on it.
void KeepOnScreen(QWidget& window, const QScreen& screen);
// From now on, whenever the shown window grows by its own layout (a choice that adds rows, pages or
// columns), it moves as little as needed to stay on the free area of the screen it stood on. Its
// showing itself, which sizes and places it, and sizes the user drags are left alone.
void KeepOnScreenAsItGrows(QWidget& window);

} // namespace Quorix
