#include "forms/common/TimeBox.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace Quorix {

namespace {

// "HH:mm": the hours are the text's first two characters, the minutes its last two.
constexpr int SeparatorAt = 2;

bool IsSeparator(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text == QLatin1String(":") || text == QLatin1String(".") || text == QLatin1String(","))
        return true;
    // The keypad's decimal key, whatever the keyboard's locale makes of it.
    return (event.modifiers() & Qt::KeypadModifier) && (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
}

bool IsDeletion(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete || event.matches(QKeySequence::Paste)
           || event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Undo)
           || event.matches(QKeySequence::Redo);
}

QString RefusalText(const QString& typed)
{
    return Format(Tr("QxTools", "%s is not a time of day. Type the hours and the minutes, 07:45 for example."),
                  {typed});
}

} // namespace

TTimeBox::TTimeBox(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    // A click in the text reaches the line edit, not the box.
    lineEdit()->installEventFilter(this);
}

void TTimeBox::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QTimeEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const QString text = event->text();
    if (event->key() == Qt::Key_Right && modifiers == Qt::NoModifier) {
        MoveOn(QStringLiteral(":"));
    } else if ((modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && !text.isEmpty() && text.at(0).isPrint()) {
        if (text.size() == 1 && text.at(0).isDigit())
            TypeDigit(text.at(0));
        else if (IsSeparator(*event))
            MoveOn(text);
        else
            TypeOther(text);
    } else {
        if (IsDeletion(*event) || event->key() == Qt::Key_Left || event->key() == Qt::Key_Home
            || event->key() == Qt::Key_End)
            ForgetTyping();
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            CommitTyping();
        QTimeEdit::keyPressEvent(event);
    }
    TellRefusal();
}

bool TTimeBox::focusNextPrevChild(bool next)
{
    if (!next) {
        ForgetTyping();
        return QTimeEdit::focusNextPrevChild(next);
    }
    if (!FTyping)
        return QTimeEdit::focusNextPrevChild(next);
    if (FAutoAdvanced || FPart == TPart::Hours) {
        MoveOn(QStringLiteral(":"));
        TellRefusal();
        return true;
    }
    // From the minutes the typing leaves the box, whichever part Qt thinks the box is in.
    return QWidget::focusNextPrevChild(next);
}

void TTimeBox::TypeDigit(QChar digit)
{
    if (const bool overBothParts = SelectionSpansParts(); !FTyping || overBothParts)
        StartTyping(overBothParts ? TPart::Hours : PartAtCursor());
    FTyped += digit;
    const int largest = FPart == TPart::Hours ? 23 : 59;
    const QString digits = FDigits + digit;
    const int value = digits.toInt();
    const bool taken = !(FPart == TPart::Minutes && FMinutesDone) && value <= largest;
    if (!taken)
        Refuse();
    else
        FDigits = digits;
    // The part is full when it holds two digits or a further one would make too much.
    const bool full = !taken || digits.size() == 2 || value * 10 > largest;
    if (taken && !FRefused) {
        const QTime shown = time();
        Show(FPart == TPart::Hours ? QTime(value, shown.minute()) : QTime(shown.hour(), value));
    }
    FAutoAdvanced = full && FPart == TPart::Hours;
    if (FAutoAdvanced) {
        FPart = TPart::Minutes;
        FDigits.clear();
    } else if (full) {
        FMinutesDone = true;
    }
    if (!FRefused)
        SelectPart(FPart);
}

void TTimeBox::TypeOther(const QString& text)
{
    if (!FTyping)
        return;
    FTyped += text;
    if (FAutoAdvanced)
        FAutoAdvanced = false;
    else if (FPart == TPart::Hours)
        Refuse();
    else if (!FDigits.isEmpty())
        FMinutesDone = true;
}

void TTimeBox::MoveOn(const QString& typed)
{
    if (!FTyping) {
        if (PartAtCursor() == TPart::Hours)
            SelectPart(TPart::Minutes);
        return;
    }
    FTyped += typed;
    if (FAutoAdvanced) {
        FAutoAdvanced = false;
    } else if (FPart == TPart::Hours) {
        FPart = TPart::Minutes;
        FDigits.clear();
        if (!FRefused)
            SelectPart(FPart);
    } else if (!FDigits.isEmpty()) {
        FMinutesDone = true;
    }
}

void TTimeBox::Refuse()
{
    if (FRefused)
        return;
    FRefused = true;
    Show(FBefore);
}

void TTimeBox::TellRefusal()
{
    if (FRefused)
        FNotice.Show(RefusalText(FTyped));
}

TTimeBox::TPart TTimeBox::PartAtCursor() const
{
    const QLineEdit& edit = *lineEdit();
    const int at = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    return at > SeparatorAt ? TPart::Minutes : TPart::Hours;
}

bool TTimeBox::SelectionSpansParts() const
{
    const QLineEdit& edit = *lineEdit();
    return edit.hasSelectedText() && edit.selectionStart() <= SeparatorAt && edit.selectionEnd() > SeparatorAt;
}

void TTimeBox::StartTyping(TPart part)
{
    ForgetTyping();
    FTyping = true;
    FPart = part;
}

void TTimeBox::Show(const QTime& time)
{
    const QSignalBlocker quiet(this);
    setTime(time);
}

void TTimeBox::SelectPart(TPart part)
{
    setSelectedSection(part == TPart::Hours ? HourSection : MinuteSection);
}

void TTimeBox::CommitTyping()
{
    if (FTyping && !FRefused && time() != FBefore) {
        Q_EMIT dateTimeChanged(dateTime());
        Q_EMIT timeChanged(time());
    }
    FBefore = time();
}

void TTimeBox::ForgetTyping()
{
    CommitTyping();
    FTyping = false;
    FTyped.clear();
    FDigits.clear();
    FMinutesDone = false;
    FAutoAdvanced = false;
    FRefused = false;
    FNotice.Hide();
}

void TTimeBox::stepBy(int steps)
{
    ForgetTyping();
    QTimeEdit::stepBy(steps);
}

void TTimeBox::mousePressEvent(QMouseEvent* event)
{
    ForgetTyping();
    QTimeEdit::mousePressEvent(event);
}

bool TTimeBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        ForgetTyping();
    return QTimeEdit::eventFilter(watched, event);
}

void TTimeBox::focusInEvent(QFocusEvent* event)
{
    ForgetTyping();
    QTimeEdit::focusInEvent(event);
}

void TTimeBox::focusOutEvent(QFocusEvent* event)
{
    CommitTyping();
    FNotice.Hide();
    QTimeEdit::focusOutEvent(event);
}

void TTimeBox::hideEvent(QHideEvent* event)
{
    FNotice.Hide();
    QTimeEdit::hideEvent(event);
}

void TTimeBox::moveEvent(QMoveEvent* event)
{
    QTimeEdit::moveEvent(event);
    FNotice.Place();
}

void TTimeBox::resizeEvent(QResizeEvent* event)
{
    QTimeEdit::resizeEvent(event);
    FNotice.Place();
}

QString TTimeBox::TypedOtherwise()
{
    interpretText();
    return FRefused ? FTyped : QString();
}

TTimeBox* NamedTimeBox(const QString& name)
{
    auto* box = new TTimeBox;
    box->setObjectName(name);
    return box;
}

bool SayTimeTypedOtherwise(QWidget& window)
{
    for (TTimeBox* box : window.findChildren<TTimeBox*>()) {
        const QString typed = box->TypedOtherwise();
        if (typed.isEmpty())
            continue;
        ShowError(RefusalText(typed));
        box->setFocus();
        box->selectAll();
        return true;
    }
    return false;
}

} // namespace Quorix
