#pragma once

#include "app/QxApp/RowUnder.h"

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace Quorix {

// The line beside an edit that says what the edit left out, changed or refused (EditRules, the time
// box). It is as tall as its words, hides no control, text or group title of the window and stands
// whole by its edit, inside the widgets that hold the edit and within a group's frame: just
// under it, above it or right beside it (or beside the edit's unit or picture) where it covers none
// of them; where the window has no such room, it takes a row of its own just under the edit's row
// (TRowUnder), and a window short of room for the row grows by what it lacks and gives that back
// when the line goes. Only an edit outside any layout of rows has the line lying over what is below
// it, where a click reaches through. A later word takes the same line.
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
    // The line's row of its own, while it has one.
    TRowUnder FRow;
    // What the window grew by for the line's row.
    int FGrowth = 0;
};

} // namespace Quorix
