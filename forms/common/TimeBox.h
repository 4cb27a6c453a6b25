#pragma once

#include "app/QxApp/NoticeLine.h"
#include "forms/common/TimeTyping.h"

#include <QString>
#include <QTime>
#include <QTimeEdit>

#include <optional>

class QInputMethodEvent;
class QMenu;

namespace Quorix {

// The program's box for a time of day, hours and minutes ("HH:mm"). It takes what is typed or
// pasted into it by one rule (TTimeTyping), whether the whole time was selected or the user tabbed
// in or clicked a part; what an input method gives (a dead key's mark, a composed letter) counts
// as typed. Right moves on to the minutes and Left back to the hours; Backspace takes
// back the last digit typed, or of the part before the cursor; Delete and Cut empty the selected
// part; Undo goes back to the time from before the typing. No other key changes the text.
// While the user types, the box shows the time as typed but tells nobody: its change signals come
// once the typing ends (Tab, Enter, Left, a click or a selection, leaving the box) and never for a
// refused typing or one undone, so that nothing refused reaches a module.
// A refusal is said at once on the line under the box, and the keys after it still belong to the
// refused typing, until a Tab, Enter, Left or a selection ends it without leaving the box: the box
// then shows the time it showed before, and the next keys begin a new typing. The refusal stands,
// also while the box is on a page the user left for another, until a new typing begins or OK says
// it (SayTimeTypedOtherwise).
// A step (a step key, also one that cannot step, the wheel, the step buttons), a deletion, a time
// the window sets and the box hidden or disabled by its window end a typing and forget its refusal.
class TTimeBox : public QTimeEdit
{
public:
    explicit TTimeBox(QWidget* parent = nullptr);

    // What was typed, a Tab or Right written as ":", when the box refused it and no OK said so;
    // empty otherwise. Puts the shown text into effect first.
    QString TypedOtherwise();
    // Says the refusal in a message, as OK does, and gives the box the focus with its time selected.
    void SayRefusal();

    void stepBy(int steps) override;

protected:
    // Refuses any text but the box's own: Qt edits none.
    QValidator::State validate(QString& input, int& position) const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TParts
    {
        bool Hours = false;
        bool Minutes = false;
    };

    void Type(const QString& keys);
    // What an input method gives, as typed.
    void TakeInput(QInputMethodEvent& input);
    void BeginTyping(TTimePart part);
    // Over the selection: a part of a part selected keeps the text around it.
    void BeginTypingHere();
    void Paste();
    void Backspace();
    void Cut();
    void Delete();
    void Empty(const TParts& parts);
    void Undo();
    // The parts a selection holds a digit of; with none, the part at the cursor.
    TParts SelectedParts() const;
    // Shows the time without a word, as the text when one is given.
    void Show(const QTime& shown, const QString& text);
    // Makes the context menu's Paste, Cut and Delete the box's.
    void TakeEditingOf(QMenu& menu);
    void ShowTyping();
    // Puts the cursor into a text shown as typed, unseen by Qt.
    void PlaceCursorQuietly(int position);
    // Tells the typed time, or keeps the refusal for OK.
    void EndTyping();
    void EndTypingAndRefusal();
    // Takes in a time that the box did not show of its own doing: the window set it.
    void Follow();
    void ShowLine();
    TTimePart PartAtCursor() const;
    void SelectPart(TTimePart part);

    // The refused typing, while the keys go to it or once it has ended, null without one.
    const TTimeTyping* Refusal() const;

    std::optional<TTimeTyping> FTyping;
    // A refused typing that has ended.
    std::optional<TTimeTyping> FRefused;
    // The time the box showed last of its own doing.
    QTime FShown;
    TNoticeLine FNotice{*this};
};

// When one of the window's time boxes that the user can see, or bring forward by its tabs, and
// change holds a typing it refused, brings its tabs forward, says so in a message, gives that box
// the focus with its time selected and answers true. A window whose OK takes its times asks this
// first.
bool SayTimeTypedOtherwise(QWidget& window);

// A time box with the object name by which its window's tests find it.
TTimeBox* NamedTimeBox(const QString& name);

} // namespace Quorix
