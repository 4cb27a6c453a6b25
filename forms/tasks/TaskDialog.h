#pragma once

#include <QDialog>

namespace Quorix {

// The base of the modal progress windows of long bus operations: the work starts from a call the
// window posts to itself once it is shown, so it begins when the window is on screen and its
// modal loop runs. While the work runs the window shows the busy cursor.
class TTaskDialog : public QDialog
{
public:
    explicit TTaskDialog(QWidget* owner);

    bool Running() const { return FRunning; }

protected:
    // The work; nothing in the base.
    virtual void TaskStart() {}
    void SetRunning(bool value);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateCursor();

    bool FRunning = false;
};

} // namespace Quorix
