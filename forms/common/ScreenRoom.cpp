#include "forms/common/ScreenRoom.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Quorix {

namespace {
// What a window system adds around a client area at most, before a window has shown and its own
// frame is known: borders on either side, a title bar and a border below.
constexpr QSize FrameRoom(16, 48);
} // namespace

QSize ScreenRoom(const QScreen& screen)
{
    return screen.availableGeometry().size() - FrameRoom;
}

void CentreOnScreen(QWidget& window, const QScreen& screen)
{
    const QRect free = screen.availableGeometry();
    const QSize frame = window.size() + FrameRoom;
    // A window's position is that of its frame; one larger than the free area keeps its title bar on it.
    window.move(free.topLeft() + QPoint(std::max(0, (free.width() - frame.width()) / 2),
                                        std::max(0, (free.height() - frame.height()) / 2)));
}

} // namespace Quorix
