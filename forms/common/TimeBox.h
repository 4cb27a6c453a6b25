#pragma once

#include "app/QxApp/NoticeLine.h"

#include <QString>
#include <QTime>
#include <QTimeEdit>

namespace Quorix {

// The program's box for a time of day, hours and minutes ("HH:mm"). It takes what is typed into it
// by one rule, whether the whole time was selected or the user tabbed in or clicked a part:
// - a digit goes into the part the box is in; the box moves on to the minutes by itself when the
//   hour can take no further digit ("3", "12");
// - ":", ".", ",", the keypad's decimal key, Tab and Right move on to the minutes, but not just after
//   the box moved on by itself: "7", Tab, "45" and "7.45" are both 07:45, "1.00" is 01:00;
// - another character (a blank, "h") is taken where a separator may stand and after the minutes
//   ("12h30", "07:45 "), and refused in the middle of the hours ("1h45");
// - typing the box cannot show as typed ("24:00", "12:60", "1", Tab, "60") is refused: the box goes
//   back to the time it showed before the typing and the line under it says so at once.
// A click or double-click anywhere in the box, a step (arrow up and down, the wheel), a deletion or
// coming back to the box ends the typing. While the user types, the box shows the time as typed but
// tells nobody: its change signals come once the typing ends or the box is left, and never for a
// refused typing, so that nothing refused reaches a module.
class TTimeBox : public QTimeEdit
{
public:
    explicit TTimeBox(QWidget* parent = nullptr);

    // What was typed, a Tab or Right written as ":", when the box refused it; empty otherwise.
    // Puts the shown text into effect first.
    QString TypedOtherwise();

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TPart { Hours, Minutes };

    TPart PartAtCursor() const;
    bool SelectionSpansParts() const;
    void StartTyping(TPart part);
    void TypeDigit(QChar digit);
    void TypeOther(const QString& text);
    void MoveOn(const QString& typed);
    void Refuse();
    void TellRefusal();
    void Show(const QTime& time);
    void SelectPart(TPart part);
    // Tells the time typed so far, unless the box refused it.
    void CommitTyping();
    void ForgetTyping();

    bool FTyping = false;
    // What was typed since the typing began.
    QString FTyped;
    // The time the box showed when the typing began (or was last told).
    QTime FBefore;
    TPart FPart = TPart::Hours;
    // The digits typed into the part the box is in.
    QString FDigits;
    // The minutes take no further digit.
    bool FMinutesDone = false;
    // The last key was a digit after which the box moved on to the minutes by itself.
    bool FAutoAdvanced = false;
    bool FRefused = false;
    TNoticeLine FNotice{*this};
};

// When one of the window's time boxes holds a typing it refused, says so in a message, gives that
// box the focus with its time selected and answers true. A window whose OK takes its times asks this
// first.
bool SayTimeTypedOtherwise(QWidget& window);

// A time box with the object name by which its window's tests find it.
TTimeBox* NamedTimeBox(const QString& name);

} // namespace Quorix
