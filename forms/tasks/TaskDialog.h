#pragma once

#include <QDialog>

class QTimer;

namespace Quorix {

// The base of the modal progress windows of long bus operations: the work starts from a call the
// window posts to itself once it is shown, so it begins when the window is on screen and its
// modal loop runs. While the work runs the window shows the busy cursor. What the window shows of
// the work's progress follows on a refresh tick: a repaint per bus frame or per module would cost
// more than the work and hold back the bus.
class TTaskDialog : public QDialog
{
public:
    // The shown progress follows the work at most this often (ms).
    static constexpr int RefreshInterval = 40;

    explicit TTaskDialog(QWidget* owner);

    bool Running() const { return FRunning; }

protected:
    // The work; nothing in the base.
    virtual void TaskStart() {}
    void SetRunning(bool value);
    // Refresh runs on the next tick; calls until then add nothing.
    void ScheduleRefresh();
    // A refresh still due runs now (before the window closes on its last state).
    void FlushRefresh();
    // Brings what the window shows up to the work's state; nothing in the base.
    virtual void Refresh() {}

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateCursor();

    bool FRunning = false;
    QTimer* FRefreshTimer;
};

} // namespace Quorix
