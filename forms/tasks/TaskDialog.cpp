/*
 * Gives task windows a deferred start and throttled drawing: bursts of ScheduleRefresh calls end
 * in one Refresh.
 */
#include "forms/tasks/TaskDialog.h"

#include <QEvent>
#include <QMetaObject>
#include <QTimer>

namespace Quorix {

TTaskDialog::TTaskDialog(QWidget* owner) : QDialog(owner), FRefreshTimer(new QTimer(this))
{
    FRefreshTimer->setSingleShot(true);
    FRefreshTimer->setInterval(RefreshInterval);
    connect(FRefreshTimer, &QTimer::timeout, this, [this] { Refresh(); });
}

void TTaskDialog::SetRunning(bool value)
{
    FRunning = value;
    UpdateCursor();
}

void TTaskDialog::ScheduleRefresh()
{
    // A running timer is left alone; restarting it would postpone Refresh for as long as calls
    // keep coming.
    if (!FRefreshTimer->isActive())
        FRefreshTimer->start();
}

void TTaskDialog::FlushRefresh()
{
    if (!FRefreshTimer->isActive())
        return;
    FRefreshTimer->stop();
    Refresh();
}

void TTaskDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Queued, so the task starts from the event loop once the show event has returned.
    QMetaObject::invokeMethod(this, [this] { TaskStart(); }, Qt::QueuedConnection);
}

void TTaskDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        UpdateCursor();
}

void TTaskDialog::UpdateCursor()
{
    if (FRunning)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

} // namespace Quorix
