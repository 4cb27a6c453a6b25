#pragma once

#include <QTimeEdit>

namespace Quorix {

// A time box that takes a time typed over a selection of more than one of its parts as a whole:
// Qt's own box takes the first key as the whole new text and shows ":45" for 07:45 typed over
// "13:20". Such typing starts at the first part and goes on part by part, as after a click in the
// hours. A key the box then refuses (the "4" of 24:00) leaves it showing another time than was
// typed; TypedOtherwise() tells that until the user changes the box in another way (a step, a
// deletion, a click, coming back to it).
class TTimeBox : public QTimeEdit
{
public:
    using QTimeEdit::QTimeEdit;

    // The text typed over the whole time when the box does not show that time of day ("24:00",
    // "7"); empty otherwise. Puts the shown text into effect first.
    QString TypedOtherwise();

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void ForgetTyping() { FTyped.clear(); }

    // What was typed since a selection of more than one part was typed over.
    QString FTyped;
};

} // namespace Quorix
