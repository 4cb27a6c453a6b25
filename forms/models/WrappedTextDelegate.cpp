#include "forms/models/WrappedTextDelegate.h"

#include <QHeaderView>
#include <QTreeView>

namespace Quorix {

TWrappedTextDelegate::TWrappedTextDelegate(QTreeView& tree) : QStyledItemDelegate(&tree), FTree(tree)
{
    // At once, not at the view's next delayed layout: the rows the view has measured keep their
    // heights until it lays them out again, and a window shown or resized would show them so.
    connect(tree.header(), &QHeaderView::sectionResized, this, [this] { FTree.doItemsLayout(); });
}

// The tree asks for a row's height without giving the cell's room, and the style wraps a text only
// in a room of some height: the width is the column's, the height any.
QSize TWrappedTextDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem wrapped(option);
    wrapped.rect.setSize(QSize(CellWidth(index), QWIDGETSIZE_MAX));
    return QStyledItemDelegate::sizeHint(wrapped, index);
}

int TWrappedTextDelegate::CellWidth(const QModelIndex& index) const
{
    int width = FTree.columnWidth(index.column());
    if (index.column() == FTree.treePosition()) {
        int level = FTree.rootIsDecorated() ? 1 : 0;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            ++level;
        width -= level * FTree.indentation();
    }
    return width;
}

} // namespace Quorix
