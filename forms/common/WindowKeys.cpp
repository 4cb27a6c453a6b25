#include "forms/common/WindowKeys.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace Quorix {

namespace {

class TEnterToDialog : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (FPassing || event->type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) ||
            (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* dialog = qobject_cast<QDialog*>(static_cast<QWidget*>(watched)->window());
        if (!dialog)
            return false;
        // The widget acts on the key first (a date typed into a calendar is taken), then the dialog.
        FPassing = true;
        QCoreApplication::sendEvent(watched, event);
        FPassing = false;
        QKeyEvent again(QEvent::KeyPress, key.key(), key.modifiers());
        QCoreApplication::sendEvent(dialog, &again);
        return true;
    }

private:
    bool FPassing = false;
};

} // namespace

void CloseOnEscape(QWidget& window)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
}

void PassEnterToDialog(QWidget& widget)
{
    // The keys reach the widget's focus proxy (a calendar's day table).
    QWidget* target = &widget;
    while (target->focusProxy())
        target = target->focusProxy();
    target->installEventFilter(new TEnterToDialog(target));
}

} // namespace Quorix
