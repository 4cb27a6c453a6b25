/*
 * Serves a flat table without storing its rows: the row count, the cell texts and the edits all go
 * through functions handed in at construction. As the model cannot see its source change, its
 * owner has to call Rebuild when rows come or go and Repaint when only their contents differ.
 */
#include "forms/models/ColumnListModel.h"

namespace Quorix {

TColumnListModel::TColumnListModel(std::function<int()> rowCount, std::vector<TColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), FRowCount(std::move(rowCount)), FColumns(std::move(columns))
{
}

void TColumnListModel::Rebuild()
{
    // Nothing happens between the two calls because the row count is read live; the reset makes
    // views drop their old indexes and ask again.
    beginResetModel();
    endResetModel();
}

void TColumnListModel::Repaint()
{
    // An empty table has no valid corner cells to announce.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TColumnListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FRowCount();
}

int TColumnListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TColumnListModel::data(const QModelIndex& index, int role) const
{
    // Checked against the live count, as the source may have shrunk before Rebuild: row 4 of what
    // are now 3 rows gives an empty value.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TColumn& column = FColumns[std::size_t(index.column())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return column.Text(index.row());
    if (role == Qt::TextAlignmentRole)
        return int(column.Alignment);
    return {};
}

bool TColumnListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // A column without an Edit function is read-only, here as in flags.
    if (!index.isValid() || role != Qt::EditRole || !FColumns[std::size_t(index.column())].Edit)
        return false;
    FColumns[std::size_t(index.column())].Edit(index.row(), value.toString());
    // Sent after Edit has run, so that views read the text the source now gives, which may differ
    // from what was typed.
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags TColumnListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && FColumns[std::size_t(index.column())].Edit)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TColumnListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return FColumns[std::size_t(section)].Title;
    if (role == Qt::ToolTipRole && !FColumns[std::size_t(section)].Hint.isEmpty())
        return FColumns[std::size_t(section)].Hint;
    if (role == Qt::TextAlignmentRole)
        return int(FColumns[std::size_t(section)].Alignment);
    return {};
}

} // namespace Quorix
