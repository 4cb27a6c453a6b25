#include "forms/tasks/TaskDialog.h"

#include <QEvent>
#include <QMetaObject>

namespace Quorix {

TTaskDialog::TTaskDialog(QWidget* owner) : QDialog(owner)
{
}

void TTaskDialog::SetRunning(bool value)
{
    FRunning = value;
    UpdateCursor();
}

void TTaskDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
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
