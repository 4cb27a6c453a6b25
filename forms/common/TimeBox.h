#pragma once

#include <QTimeEdit>

namespace Quorix {

// A time box that takes a time typed over a selection of more than one of its parts as a whole:
// Qt's own box takes the first key as the whole new text and shows ":45" for 07:45 typed over
// "13:20". Such typing starts at the first part and goes on part by part, as after a click in the
// hours; Tab, the arrow keys and a separator (":", "." or ",", the keypad's decimal key too) move on
// as they do there, but a Tab just after a part that the box left by itself ("7") moves no further. Each key typed is checked against what the box then shows: a key the box
// refuses (the "4" of 24:00, after which it shows 02:00) makes TypedOtherwise() tell the typing
// until the user changes the box in another way (a step, a deletion, a click, coming back to it).
class TTimeBox : public QTimeEdit
{
public:
    using QTimeEdit::QTimeEdit;

    // What was typed over the whole time, a Tab written as ":", when the box did not take one of
    // those keys as typed ("24:00"); empty otherwise. Puts the shown text into effect first.
    QString TypedOtherwise();

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void ForgetTyping();

    // What was typed since a selection of more than one part was typed over.
    QString FTyped;
    // Whether the box did not take a key of FTyped as typed.
    bool FRefused = false;
    // Whether nothing was typed into the part the box is in since it came there.
    bool FAtPartStart = true;
    // Whether the last key was a digit after which the box moved on to the next part by itself.
    bool FAutoAdvanced = false;
    // Set while the box handles a typed key: a separator moves on as a Tab does but was recorded as typed.
    bool FTypingKey = false;
};

} // namespace Quorix
