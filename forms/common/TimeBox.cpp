#include "forms/common/TimeBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTime>

#include <algorithm>

namespace Quorix {

namespace {

// The time that a text typed whole stands for: hours and minutes with a colon ("7:45", "07:45") or
// the four digits alone ("0745").
QTime TypedTime(const QString& text)
{
    for (const QString& format : {QStringLiteral("H:m"), QStringLiteral("HHmm")}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    return QTime();
}

bool EditsOtherwise(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete
           || event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut)
           || event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo);
}

} // namespace

void TTimeBox::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
        // A selection over a separator holds more than one part.
        const QString selected = lineEdit()->selectedText();
        if (std::any_of(selected.begin(), selected.end(), [](QChar c) { return !c.isLetterOrNumber(); })) {
            setSelectedSection(sectionAt(0));
            FTyped = text;
        } else if (!FTyped.isEmpty()) {
            FTyped += text;
        }
    } else if (EditsOtherwise(*event)) {
        ForgetTyping();
    }
    QTimeEdit::keyPressEvent(event);
}

void TTimeBox::mousePressEvent(QMouseEvent* event)
{
    ForgetTyping();
    QTimeEdit::mousePressEvent(event);
}

void TTimeBox::focusInEvent(QFocusEvent* event)
{
    ForgetTyping();
    QTimeEdit::focusInEvent(event);
}

void TTimeBox::stepBy(int steps)
{
    ForgetTyping();
    QTimeEdit::stepBy(steps);
}

QString TTimeBox::TypedOtherwise()
{
    if (FTyped.isEmpty())
        return QString();
    interpretText();
    return TypedTime(FTyped) == time() ? QString() : FTyped;
}

} // namespace Quorix
