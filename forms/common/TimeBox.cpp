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
    const int section = currentSectionIndex();
    const QString before = lineEdit()->text();
    // A digit is taken when the parts then hold the numbers that it gives put at the cursor; the box
    // may pad them ("7" shows as 07).
    const QString asTyped = TextWith(*lineEdit(), text);
    {
        const QScopedValueRollback typing(FTypingKey, true);
        QTimeEdit::keyPressEvent(event);
    }
    const bool digit = text.at(0).isDigit();
    const bool movedOn = currentSectionIndex() != section;
    if (digit ? PartNumbers(lineEdit()->text()) != PartNumbers(asTyped)
              // Another character than a separator, which the box ignores, changes nothing only where
              // a separator may stand: "12h30" shows 12:30, "1h45" would show 14:05.
              : !IsSeparator(text) && (!FAtPartStart || lineEdit()->text() != before))
        FRefused = true;
    FAutoAdvanced = digit && movedOn;
    FAtPartStart = movedOn || (FAtPartStart && !digit);
}

bool TTimeBox::focusNextPrevChild(bool next)
{
    if (FTypingKey)
        return QTimeEdit::focusNextPrevChild(next);
    // A Tab just after an hour that moved the box on to the minutes by itself moves no further:
    // "7", Tab, "45" is 07:45.
    if (next && FAutoAdvanced && !FTyped.isEmpty()) {
        FAutoAdvanced = false;
        FTyped += QLatin1Char(':');
        return true;
    }
    FAutoAdvanced = false;
    const int section = currentSectionIndex();
    const bool moved = QTimeEdit::focusNextPrevChild(next);
    if (!FTyped.isEmpty() && hasFocus() && currentSectionIndex() != section) {
        FAtPartStart = true;
        if (next)
            FTyped += QLatin1Char(':');
    }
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
    FAtPartStart = true;
    FAutoAdvanced = false;
}

QString TTimeBox::TypedOtherwise()
{
    interpretText();
    return FRefused ? FTyped : QString();
}

} // namespace Quorix
