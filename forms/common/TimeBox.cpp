#include "forms/common/TimeBox.h"

#include "forms/common/PageTabs.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

namespace Quorix {

namespace {

// "HH:mm": the hours are the text's first two characters, the minutes its last two.
constexpr int SeparatorAt = 2;

bool IsStep(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// A key that moves the cursor or selects.
bool IsMove(const QKeyEvent& event)
{
    const int key = event.key();
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End
           || event.matches(QKeySequence::SelectAll);
}

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keypad's decimal key, whatever the keyboard's locale makes of it.
bool IsKeypadDecimal(const QKeyEvent& event)
{
    return (event.modifiers() & Qt::KeypadModifier) && (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
}

// What the line or the message says of a refused typing: while the keys still go to it, or once
// it has ended.
QString RefusalText(const TTimeTyping& refused, bool whileTyping)
{
    QString text;
    if (refused.RefusedForSeconds())
        text = whileTyping ? Tr("QxTools", "%s has seconds. Press Tab or select the time, then type only the hours and "
                                           "the minutes, 07:45 for example.")
                           : Tr("QxTools", "%s has seconds. Type only the hours and the minutes, 07:45 for example.");
    else
        text = whileTyping ? Tr("QxTools", "%s cannot be read as a time. Press Tab or select the time, then type the "
                                           "hours and the minutes, 07:45 for example.")
                           : Tr("QxTools", "%s cannot be read as a time. Type the hours and the minutes, 07:45 for "
                                           "example.");
    // A paste is quoted by its start, short enough for the line under the box.
    constexpr int Quoted = 20;
    return Format(text, {QuotedPiece(refused.Typed(), Quoted)});
}

} // namespace

TTimeBox::TTimeBox(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    FShown = time();
    // A click in the text and its context menu belong to the line edit, not the box.
    lineEdit()->installEventFilter(this);
    connect(this, &QTimeEdit::timeChanged, this, [this] { Follow(); });
}

void TTimeBox::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QTimeEdit::keyPressEvent(event);
        return;
    }
    Follow();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const bool plain = modifiers == Qt::NoModifier;
    const int key = event->key();
    const QString text = event->text();
    if (event->matches(QKeySequence::Paste)) {
        Paste();
    } else if (event->matches(QKeySequence::Undo)) {
        Undo();
    } else if (event->matches(QKeySequence::Redo)) {
        // Nothing that Undo took back comes back.
    } else if (event->matches(QKeySequence::Cut)) {
        Cut();
    } else if (event->matches(QKeySequence::Delete)) {
        Delete();
    } else if (key == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        Backspace();
    } else if (plain && key == Qt::Key_Left) {
        EndTyping();
        SelectPart(TTimePart::Hours);
    } else if (plain && key == Qt::Key_Right) {
        if (FTyping && !FTyping->WithinText()) {
            Type(QStringLiteral(":"));
        } else {
            EndTyping();
            SelectPart(TTimePart::Minutes);
        }
    } else if (IsKeypadDecimal(*event)) {
        Type(text == QLatin1String(",") ? text : QStringLiteral("."));
    } else if ((modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && !text.isEmpty() && text.at(0).isPrint()) {
        Type(text);
    } else {
        if (IsStep(key)) {
            EndTypingAndRefusal();
        } else if (IsEnter(key) || IsMove(*event)) {
            // Enter, with the time selected, goes on to the window's OK, which says a refusal.
            EndTyping();
        }
        // What else Qt would edit in the text, validate refuses.
        QTimeEdit::keyPressEvent(event);
    }
    ShowLine();
}

bool TTimeBox::event(QEvent* event)
{
    // Qt hands an input method's text to the line edit, past inputMethodEvent.
    if (event->type() == QEvent::InputMethod && !isReadOnly()) {
        TakeInput(static_cast<QInputMethodEvent&>(*event));
        return true;
    }
    return QTimeEdit::event(event);
}

void TTimeBox::TakeInput(QInputMethodEvent& input)
{
    // The text being composed is not shown: the line edit would take the selection away for it.
    input.accept();
    if (input.commitString().isEmpty())
        return;
    Follow();
    Type(input.commitString());
    ShowLine();
}

bool TTimeBox::focusNextPrevChild(bool next)
{
    Follow();
    if (FTyping && FTyping->Refused()) {
        EndTyping();
        selectAll();
        ShowLine();
        return true;
    }
    if (next && FTyping && FTyping->TakesMoveOn()) {
        Type(QStringLiteral(":"));
        ShowLine();
        return true;
    }
    // From a typing the box is left, whichever part Qt thinks the box is in.
    const bool leave = next && FTyping;
    EndTyping();
    return leave ? QWidget::focusNextPrevChild(next) : QTimeEdit::focusNextPrevChild(next);
}

void TTimeBox::Type(const QString& keys)
{
    if (!FTyping)
        BeginTypingHere();
    for (const QChar key : keys)
        FTyping->Type(key);
    ShowTyping();
}

void TTimeBox::BeginTyping(TTimePart part)
{
    FRefused.reset();
    FTyping.emplace(time(), part);
}

void TTimeBox::BeginTypingHere()
{
    // "HH:mm": the digits of the hours stand before the separator, those of the minutes after it.
    const QLineEdit& edit = *lineEdit();
    const int start = edit.selectionStart();
    const int end = edit.selectionEnd();
    const bool hours = edit.hasSelectedText() && start < SeparatorAt;
    const bool minutes = edit.hasSelectedText() && end > SeparatorAt + 1;
    const bool wholeHours = start == 0 && end >= SeparatorAt;
    const bool wholeMinutes = start <= SeparatorAt + 1 && end == edit.text().size();
    if ((hours && !wholeHours) || (minutes && !wholeMinutes)) {
        FRefused.reset();
        FTyping.emplace(time(), edit.text().left(start), edit.text().mid(end));
    } else {
        BeginTyping(PartAtCursor());
    }
}

void TTimeBox::Paste()
{
    // The ends of a copied line are no typing.
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (!text.isEmpty())
        Type(text);
}

void TTimeBox::Backspace()
{
    if (FTyping) {
        FTyping->TakeBack();
        ShowTyping();
        return;
    }
    QLineEdit& edit = *lineEdit();
    if (edit.hasSelectedText()) {
        Delete();
        return;
    }
    // The part that ends before the cursor gives back its last digit, as if its digits had been
    // typed.
    const int at = edit.cursorPosition();
    if (at == 0)
        return;
    const TTimePart part = at <= SeparatorAt + 1 ? TTimePart::Hours : TTimePart::Minutes;
    BeginTyping(part);
    for (const QChar digit : text().mid(part == TTimePart::Hours ? 0 : SeparatorAt + 1, 2))
        FTyping->Type(digit);
    FTyping->TakeBack();
    ShowTyping();
}

void TTimeBox::Cut()
{
    if (!lineEdit()->hasSelectedText())
        return;
    QGuiApplication::clipboard()->setText(lineEdit()->selectedText());
    Delete();
}

void TTimeBox::Delete()
{
    Empty(SelectedParts());
}

void TTimeBox::Empty(const TParts& parts)
{
    if (!parts.Hours && !parts.Minutes)
        return;
    // Within a typing the part it is in is selected, or shows as typed with the cursor after it.
    if (!FTyping || FTyping->Refused()) {
        EndTypingAndRefusal();
        BeginTyping(parts.Hours ? TTimePart::Hours : TTimePart::Minutes);
        FTyping->Empty(parts.Hours, parts.Minutes);
    } else {
        FTyping->Empty(FTyping->Part() == TTimePart::Hours, FTyping->Part() == TTimePart::Minutes);
    }
    ShowTyping();
}

void TTimeBox::Undo()
{
    if (!FTyping)
        return;
    const QTime before = FTyping->Before();
    FTyping.reset();
    Show(before, {});
    selectAll();
}

TTimeBox::TParts TTimeBox::SelectedParts() const
{
    const QLineEdit& edit = *lineEdit();
    if (!edit.hasSelectedText())
        return PartAtCursor() == TTimePart::Hours ? TParts{true, false} : TParts{false, true};
    const int start = edit.selectionStart();
    return {start < SeparatorAt, start + int(edit.selectedText().size()) > SeparatorAt + 1};
}

void TTimeBox::Show(const QTime& shown, const QString& text)
{
    {
        const QSignalBlocker quiet(this);
        setTime(shown);
    }
    FShown = time();
    // A part shown as typed, which Qt does not show.
    const QString wanted = text.isEmpty() ? textFromDateTime(dateTime()) : text;
    if (lineEdit()->text() != wanted) {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(wanted);
    }
}

void TTimeBox::PlaceCursorQuietly(int position)
{
    // Qt would put its own text back when the cursor moves to another part.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setCursorPosition(position);
}

void TTimeBox::ShowTyping()
{
    const QString text = FTyping->Text();
    Show(FTyping->Shown(), text);
    // After a refusal nothing is selected, as the keys no longer replace the part they go to; a
    // step key steps it. A part shown as typed has the cursor after its digits.
    if (FTyping->Refused())
        lineEdit()->setCursorPosition(FTyping->Part() == TTimePart::Hours ? SeparatorAt : text.size());
    else if (FTyping->WithinText())
        PlaceCursorQuietly(FTyping->Cursor());
    else if (text != textFromDateTime(dateTime()))
        PlaceCursorQuietly(FTyping->Part() == TTimePart::Hours ? text.indexOf(u':') : text.size());
    else
        SelectPart(FTyping->Part());
}

void TTimeBox::EndTyping()
{
    if (!FTyping)
        return;
    const TTimeTyping typing = *FTyping;
    FTyping.reset();
    if (lineEdit()->text() != textFromDateTime(dateTime())) {
        Show(time(), {});
        SelectPart(typing.Part());
    }
    if (typing.Refused()) {
        FRefused = typing;
    } else if (time() != typing.Before()) {
        Q_EMIT dateTimeChanged(dateTime());
        Q_EMIT timeChanged(time());
    }
}

void TTimeBox::EndTypingAndRefusal()
{
    EndTyping();
    FRefused.reset();
}

void TTimeBox::Follow()
{
    if (time() == FShown)
        return;
    FShown = time();
    FTyping.reset();
    FRefused.reset();
    ShowLine();
}

void TTimeBox::ShowLine()
{
    if (FTyping && FTyping->Refused())
        FNotice.Show(RefusalText(*FTyping, true));
    else if (FRefused && hasFocus())
        FNotice.Show(RefusalText(*FRefused, false));
    else
        FNotice.Hide();
}

TTimePart TTimeBox::PartAtCursor() const
{
    // A selection is typed from the hours when it holds a digit of them, else from the minutes.
    const QLineEdit& edit = *lineEdit();
    const int at = edit.hasSelectedText() ? edit.selectionStart() + 1 : edit.cursorPosition();
    return at > SeparatorAt ? TTimePart::Minutes : TTimePart::Hours;
}

void TTimeBox::SelectPart(TTimePart part)
{
    setSelectedSection(part == TTimePart::Hours ? HourSection : MinuteSection);
}

void TTimeBox::stepBy(int steps)
{
    EndTypingAndRefusal();
    QTimeEdit::stepBy(steps);
    ShowLine();
}

void TTimeBox::mousePressEvent(QMouseEvent* event)
{
    EndTyping();
    ShowLine();
    QTimeEdit::mousePressEvent(event);
}

void TTimeBox::wheelEvent(QWheelEvent* event)
{
    EndTypingAndRefusal();
    ShowLine();
    QTimeEdit::wheelEvent(event);
}

bool TTimeBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            EndTyping();
            ShowLine();
        } else if (event->type() == QEvent::ChildPolished) {
            if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
                TakeEditingOf(*menu);
        }
    }
    return QTimeEdit::eventFilter(watched, event);
}

void TTimeBox::TakeEditingOf(QMenu& menu)
{
    const auto take = [this](QAction* entry, void (TTimeBox::*edit)()) {
        connect(entry, &QAction::triggered, this, [this, edit] {
            (this->*edit)();
            ShowLine();
        });
    };
    // The entries that Qt connected, by name, to the line edit's paste and cut, and to its own
    // deletion, which is no widget.
    for (QAction* entry : menu.actions()) {
        if (disconnect(entry, SIGNAL(triggered()), lineEdit(), SLOT(paste())))
            take(entry, &TTimeBox::Paste);
        else if (disconnect(entry, SIGNAL(triggered()), lineEdit(), SLOT(cut())))
            take(entry, &TTimeBox::Cut);
        for (QObject* part : lineEdit()->children())
            if (!part->isWidgetType() && disconnect(entry, SIGNAL(triggered()), part, nullptr))
                take(entry, &TTimeBox::Delete);
    }
}

void TTimeBox::focusInEvent(QFocusEvent* event)
{
    Follow();
    QTimeEdit::focusInEvent(event);
    ShowLine();
}

void TTimeBox::focusOutEvent(QFocusEvent* event)
{
    EndTyping();
    ShowLine();
    QTimeEdit::focusOutEvent(event);
}

void TTimeBox::hideEvent(QHideEvent* event)
{
    // A minimised window keeps what its boxes hold, and so does a page the user left for another:
    // leaving it moves the focus on, which ends a typing.
    if (!event->spontaneous() && !ReachableByTabs(*this))
        EndTypingAndRefusal();
    FNotice.Hide();
    QTimeEdit::hideEvent(event);
}

void TTimeBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        EndTypingAndRefusal();
        ShowLine();
    }
    QTimeEdit::changeEvent(event);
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

QValidator::State TTimeBox::validate(QString& input, int& position) const
{
    return input == textFromDateTime(dateTime()) ? QTimeEdit::validate(input, position) : QValidator::Invalid;
}

const TTimeTyping* TTimeBox::Refusal() const
{
    if (FTyping && FTyping->Refused())
        return &*FTyping;
    return FRefused ? &*FRefused : nullptr;
}

QString TTimeBox::TypedOtherwise()
{
    Follow();
    const TTimeTyping* refused = Refusal();
    return refused ? refused->Typed() : QString();
}

void TTimeBox::SayRefusal()
{
    Follow();
    const std::optional<TTimeTyping> refused = Refusal() ? std::optional(*Refusal()) : std::nullopt;
    EndTypingAndRefusal();
    ShowLine();
    if (refused)
        ShowError(RefusalText(*refused, false));
    setFocus();
    selectAll();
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
        if (!ReachableByTabs(*box) || !box->isEnabled() || box->isReadOnly() || box->TypedOtherwise().isEmpty())
            continue;
        BringTabsForward(*box);
        box->SayRefusal();
        return true;
    }
    return false;
}

} // namespace Quorix
