#pragma once

#include <QLayout>
#include <QPointer>

class QWidget;

namespace Quorix {

// A row of its own for a widget just under another one, in the innermost layout of rows that holds
// the other: a column, a form or a grid. In a form the row takes the field's column where that is
// wide enough, else the whole row; in a grid it opens between the other's row and the next and runs
// from the other's column to the grid's right end, starting further left where that is too narrow.
// Rows opened under one row follow the order of their widgets' `above` from left to right. Closing a
// row puts every other item back where it stood, rows opened for others since included.
class TRowUnder
{
public:
    // Puts the widget into a new row under `above`, at least leastWidth wide where the layout has
    // the room; false where no layout of rows holds `above`.
    bool Open(QWidget& above, QWidget& widget, int leastWidth);
    // Takes the widget out of its row and closes the row.
    void Close();
    // The layout the row stands in while it is open, null otherwise.
    QLayout* Layout() const { return FLayout; }

private:
    // `left` is where the field above stands in its window, which orders the rows under one row.
    bool OpenIn(QLayout& layout, int index, int left, QWidget& widget, int leastWidth);

    QPointer<QLayout> FLayout;
    QPointer<QWidget> FWidget;
};

} // namespace Quorix
