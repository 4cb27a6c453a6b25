#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QLayout;
class QWidget;

namespace Quorix {

// The line beside an edit that says what the edit left out, changed or refused (EditRules, the time
// box). It hides no control, text or group title of the window: it lies just under the edit, above
// it or further on the edit's row where it covers none of them; where the window has no such room,
// it takes a row of its own under the edit's row, and the window grows to hold it. Only an edit
// outside any layout of rows has the line lying over what is below it, where a click reaches
// through. A later word takes the same line.
class TNoticeLine
{
public:
    explicit TNoticeLine(QWidget& edit) : FEdit(edit) {}
    ~TNoticeLine();
    TNoticeLine(const TNoticeLine&) = delete;
    TNoticeLine& operator=(const TNoticeLine&) = delete;

    // Shows the text; a text set before the edit shows needs no word.
    void Show(const QString& text);
    void Hide();
    // Follows the edit when it moves or changes its size.
    void Place();
    // The line while it shows, null otherwise.
    const QWidget* Shown() const;

private:
    bool PlaceInFreeRoom();
    // Just under the edit, above it where the window ends, over what lies there: for an edit
    // outside any layout of rows, in a list for one.
    void PlaceOver();
    bool TakeRow();
    // Lays out the window with the line's row.
    void MakeRoom();
    void LeaveRow();

    QWidget& FEdit;
    QPointer<QLabel> FLabel;
    // The layout in which the line has a row of its own, while it has.
    QPointer<QLayout> FRow;
};

} // namespace Quorix
