#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace QuorixTest {

// Whether the window system keeps `window` above `onTop`, a window that stays on top, by what Qt hands
// it: `window` belongs to `onTop` (its transient parent is that window, or a window that belongs to
// it), or it stays on top itself and, shown later, comes above. Makes the native window of a box that
// a test answers without showing it.
inline bool OpensAbove(QWidget& window, const QWidget& onTop)
{
    window.winId();
    const QWindow* handle = window.windowHandle();
    if (handle->flags().testFlag(Qt::WindowStaysOnTopHint))
        return true;
    for (const QWindow* over = handle->transientParent(); over; over = over->transientParent())
        if (over == onTop.windowHandle())
            return true;
    return false;
}

// Shows the window and makes it the one the user acts in (QTest counts a window as active already
// while a window of its own is); false when it did not become active.
inline bool ActInWindow(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 10000);
}

} // namespace QuorixTest
