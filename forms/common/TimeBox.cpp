#include "forms/common/TimeBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QRegularExpression>
#include <QScopedValueRollback>

#include <algorithm>

namespace Quorix {

namespace {

// The numbers of the parts of a time text, -1 for a part that is no number ("1h:20" has three parts).
QList<int> PartNumbers(const QString& text)
{
    static const QRegularExpression separator(QStringLiteral("\\D"));
    QList<int> numbers;
    for (const QString& part : text.split(separator)) {
        bool number = false;
        const int value = part.toInt(&number);
        numbers << (number ? value : -1);
    }
    return numbers;
}

// The text of the line edit once the typed text has replaced its selection or been put at its cursor.
QString TextWith(const QLineEdit& edit, const QString& typed)
{
    const int start = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    return edit.text().replace(start, edit.selectedText().size(), typed);
}

bool IsSeparator(const QString& typed)
{
    return typed == QLatin1String(":") || typed == QLatin1String(".") || typed == QLatin1String(",");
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
    if (text.isEmpty() || !text.at(0).isPrint()) {
        if (EditsOtherwise(*event))
            ForgetTyping();
        QTimeEdit::keyPressEvent(event);
        return;
    }
    // A selection over a separator holds more than one part.
    const QString selected = lineEdit()->selectedText();
    if (std::any_of(selected.begin(), selected.end(), [](QChar c) { return !c.isLetterOrNumber(); })) {
        setSelectedSection(sectionAt(0));
        ForgetTyping();
    } else if (FTyped.isEmpty()) {
        QTimeEdit::keyPressEvent(event);
        return;
    }
    FTyped += text;
    // The key is taken when the parts then hold the numbers that it gives put at the cursor; the box
    // may pad them ("7" shows as 07).
    const QString asTyped = TextWith(*lineEdit(), text);
    {
        const QScopedValueRollback typing(FTypingKey, true);
        QTimeEdit::keyPressEvent(event);
    }
    if (!IsSeparator(text) && PartNumbers(lineEdit()->text()) != PartNumbers(asTyped))
        FRefused = true;
}

bool TTimeBox::focusNextPrevChild(bool next)
{
    const int section = currentSectionIndex();
    const bool moved = QTimeEdit::focusNextPrevChild(next);
    if (next && !FTypingKey && !FTyped.isEmpty() && hasFocus() && currentSectionIndex() != section)
        FTyped += QLatin1Char(':');
    return moved;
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

void TTimeBox::ForgetTyping()
{
    FTyped.clear();
    FRefused = false;
}

QString TTimeBox::TypedOtherwise()
{
    interpretText();
    return FRefused ? FTyped : QString();
}

} // namespace Quorix
