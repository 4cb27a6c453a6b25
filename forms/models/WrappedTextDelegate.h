#pragma once

#include <QStyledItemDelegate>

class QTreeView;

namespace Quorix {

// Draws a tree's texts wrapped at their column's width, each row as high as its texts' lines; when
// a column's width changes, the rows take their heights anew. The tree wraps its texts
// (`setWordWrap`) and has rows of their own heights.
class TWrappedTextDelegate : public QStyledItemDelegate
{
public:
    explicit TWrappedTextDelegate(QTreeView& tree);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The width the cell has, its column's less the indentation of its level in the tree's column.
    int CellWidth(const QModelIndex& index) const;

    QTreeView& FTree;
};

} // namespace Quorix
