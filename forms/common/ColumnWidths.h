#pragma once

#include <QStringList>

class QAbstractItemView;

namespace Quorix {

// The width a column of the view needs to show each of the texts whole, after an icon when asked.
int ColumnWidthForTexts(const QAbstractItemView& view, const QStringList& texts, bool withIcon);
// The same after a picture of that width (none for 0) in place of the view's icon.
int ColumnWidthForTexts(const QAbstractItemView& view, const QStringList& texts, int pictureWidth);

} // namespace Quorix
