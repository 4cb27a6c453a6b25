#pragma once

#include <QStringList>

class QAbstractItemView;

namespace Quorix {

// The width a column of the view needs to show each of the texts whole, after an icon when asked.
int ColumnWidthForTexts(const QAbstractItemView& view, const QStringList& texts, bool withIcon);

} // namespace Quorix
