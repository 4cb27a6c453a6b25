#pragma once

#include <QStringList>

class QAbstractItemView;
class QHeaderView;
class QTreeView;

namespace Quorix {

// The width a column of the view needs to show each of the texts whole, after an icon when asked.
int ColumnWidthForTexts(const QAbstractItemView& view, const QStringList& texts, bool withIcon);
// The same after a picture of that width (none for 0) in place of the view's icon.
int ColumnWidthForTexts(const QAbstractItemView& view, const QStringList& texts, int pictureWidth);
// Every column the user sizes becomes as wide as its caption needs at least (captions are longer in
// Dutch and French than the designed widths); where one grew, its list becomes wide enough to show
// them all. A header whose captions wrap onto lines keeps its widths.
void WidenColumnsToCaptions(QHeaderView& header);
// The header's list becomes wide enough to show all its columns as they are now.
void WidenListToColumns(QHeaderView& header);
// The column becomes as wide as its widest cell needs at least (a list's data can be longer than
// the designed width); where it grew, its list becomes wide enough to show every column.
void WidenColumnToContents(QTreeView& view, int column);

} // namespace Quorix
