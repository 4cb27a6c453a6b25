#include "app/QxApp/WindowsOnTop.h"

#include <QApplication>
#include <QWindow>

namespace Quorix {

namespace {

bool StaysOnTop(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool)
           && window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Whether the window system keeps the window above `below`: it is that window, or belongs to it
// through the windows it was opened from. A window not yet created will belong to its parent's.
bool StandsOver(const QWidget& window, const QWidget& below)
{
    if (&window == &below)
        return true;
    const QWindow* handle = below.windowHandle();
    if (!handle)
        return false;
    const QWindow* over = window.windowHandle()    ? window.windowHandle()->transientParent()
                          : window.parentWidget() ? window.parentWidget()->window()->windowHandle()
                                                  : nullptr;
    for (; over; over = over->transientParent())
        if (over == handle)
            return true;
    return false;
}

} // namespace

TAboveWindowsOnTop::TAboveWindowsOnTop(QWidget& modal)
{
    if (StaysOnTop(modal))
        return;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized() || !StaysOnTop(*window) || StandsOver(modal, *window))
            continue;
        modal.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        FKeptOnTop = &modal;
        return;
    }
}

TAboveWindowsOnTop::~TAboveWindowsOnTop()
{
    if (FKeptOnTop)
        FKeptOnTop->setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

} // namespace Quorix
