#include "forms/common/ScreenRoom.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Quorix {

namespace {
// What a window system adds around a client area at most, before a window has shown and its own
// frame is known: borders on either side, a title bar and a border below.
constexpr QSize FrameRoom(16, 48);

// The position that puts a frame of `length` inside the free span from `first` of `room`, the
// frame's start kept in it when the frame is longer.
int PlacedWithin(int position, int length, int first, int room)
{
    return std::max(first, std::min(position, first + room - length));
}

// Watches a window's resizes once its showing is over: its own showing sizes and places it.
class TGrowthOnScreenKeeper : public QObject
{
public:
    explicit TGrowthOnScreenKeeper(QWidget& window) : QObject(&window), FWindow(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &FWindow)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            QMetaObject::invokeMethod(this, [this] { FShown = FWindow.isVisible(); }, Qt::QueuedConnection);
            break;
        case QEvent::Hide: FShown = false; break;
        case QEvent::Resize:
            // A resize the window system reports is the user's (or the desktop's) doing.
            if (FShown && !event->spontaneous())
                Resized(static_cast<const QResizeEvent&>(*event));
            break;
        default: break;
        }
        return false;
    }

private:
    void Resized(const QResizeEvent& resize)
    {
        const QSize old = resize.oldSize();
        if (!old.isValid() || (resize.size().width() <= old.width() && resize.size().height() <= old.height()))
            return;
        // It grew where it stood: the screen is the one its frame stood on before.
        const QScreen* screen = QGuiApplication::screenAt(QRect(FWindow.pos(), old).center());
        KeepOnScreen(FWindow, screen ? *screen : *FWindow.screen());
    }

    QWidget& FWindow;
    bool FShown = false;
};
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

void CentreOnOwner(QWidget& window, const QWidget& owner)
{
    const QRect area = owner.isWindow() ? owner.frameGeometry() : QRect(owner.mapToGlobal(QPoint(0, 0)), owner.size());
    window.move(area.center() - window.rect().center());
}

void KeepOnScreen(QWidget& window, const QScreen& screen)
{
    const QRect free = screen.availableGeometry();
    const QSize frame = window.size() + FrameRoom;
    const QPoint placed(PlacedWithin(window.x(), frame.width(), free.left(), free.width()),
                        PlacedWithin(window.y(), frame.height(), free.top(), free.height()));
    if (placed != window.pos())
        window.move(placed);
}

void KeepOnScreenAsItGrows(QWidget& window)
{
    new TGrowthOnScreenKeeper(window);
}

} // namespace Quorix
