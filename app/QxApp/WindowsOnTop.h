#pragma once

#include <QPointer>
#include <QWidget>

namespace Quorix {

// Some windows stay on top of every other (the layer manager, Operate, the packet creator, the bus
// dump notice, the bus error window). A modal box or dialog the window system stacks beneath one can
// be neither seen nor answered, and the program looks frozen. While it lives, this keeps the modal
// window above every such window that is shown: one it was opened from already has it above itself
// (the window system keeps a window above the window it belongs to); for any other the modal window
// stays on top as well, until this goes.
class TAboveWindowsOnTop
{
public:
    explicit TAboveWindowsOnTop(QWidget& modal);
    ~TAboveWindowsOnTop();
    TAboveWindowsOnTop(const TAboveWindowsOnTop&) = delete;
    TAboveWindowsOnTop& operator=(const TAboveWindowsOnTop&) = delete;

private:
    // The modal window, while it stays on top by this.
    QPointer<QWidget> FKeptOnTop;
};

} // namespace Quorix
