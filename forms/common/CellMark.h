#pragma once

#include <QStyledItemDelegate>

namespace Quorix {

// The role of a cell's mark: a QIcon drawn over the painted cell, 24 pixels before its right edge
// and one pixel below its top, at 16 x 16. Windows mark a row that carries a hint so (the
// synchronisation window's "Inactive" root, the firmware wizard's groups), apart from the row's own
// picture at its left.
inline constexpr int CellMarkRole = Qt::UserRole + 100;

// Paints the cell as usual, then its mark; rows are high enough for the whole mark.
class TCellMarkDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the mark of a cell goes.
    static QRect MarkRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace Quorix
