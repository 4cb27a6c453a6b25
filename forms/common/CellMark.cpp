/*
 * Draws an optional icon over the right end of a cell after its normal painting, and keeps rows
 * high enough for it.
 */
#include "forms/common/CellMark.h"

#include <QIcon>
#include <QPainter>

#include <algorithm>

namespace Quorix {

QRect TCellMarkDelegate::MarkRect(const QRect& cell)
{
    return {cell.left() + cell.width() - 24, cell.top() + 1, 16, 16};
}

QSize TCellMarkDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The mark covers pixels 1 to 16, so adding 2 to its bottom gives a minimum height of 18 with
    // one pixel free below.
    size.setHeight(std::max(size.height(), MarkRect({}).bottom() + 2));
    return size;
}

void TCellMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QIcon mark = index.data(CellMarkRole).value<QIcon>();
    if (!mark.isNull())
        mark.paint(painter, MarkRect(option.rect));
}

} // namespace Quorix
