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

} // namespace Quorix
