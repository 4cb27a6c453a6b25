#pragma once

#include <QAbstractItemModel>

#include <cstddef>
#include <memory>
#include <vector>

namespace Quorix {

class TModule;

namespace ModuleChannelNodes {
// The internal pointer of module nodes; a channel node carries its module's row, the root none.
inline char ModuleTag;
} // namespace ModuleChannelNodes

// The tree of modules with their channels under them, optionally below one root node. It keeps the
// module rows and answers index, parent, rowCount and columnCount; the model built on it gives the
// data and sends the change signals around the row changes it makes. TRow is its module row:
// `Module`, a `Channels` list, and `Row`, the row's position, which this keeps. A channel node
// points to its module row, so it stays right while rows above it come and go.
template <typename TRow>
class TModuleChannelModel : public QAbstractItemModel
{
public:
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        if (row < 0 || column < 0 || column >= FColumns)
            return {};
        if (!parent.isValid()) {
            if (FHasRoot)
                return row == 0 ? createIndex(0, column, nullptr) : QModelIndex();
            return ModuleNode(row, column);
        }
        if (IsRoot(parent))
            return ModuleNode(row, column);
        if (!IsModuleNode(parent))
            return {};
        const TRow* module = RowOf(parent);
        if (!module || row >= int(module->Channels.size()))
            return {};
        return createIndex(row, column, module);
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid() || IsRoot(child))
            return {};
        if (IsModuleNode(child))
            return RootIndex();
        return ModuleIndex(*static_cast<const TRow*>(child.internalPointer()));
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (!parent.isValid())
            return FHasRoot ? 1 : ModuleCount();
        if (parent.column() != 0)
            return 0;
        if (IsRoot(parent))
            return ModuleCount();
        const TRow* module = IsModuleNode(parent) ? RowOf(parent) : nullptr;
        return module ? int(module->Channels.size()) : 0;
    }

    int columnCount(const QModelIndex& = {}) const override { return FColumns; }

protected:
    TModuleChannelModel(int columns, QObject* parent) : QAbstractItemModel(parent), FColumns(columns) {}

    // The root node comes and goes within a reset of the model.
    void SetHasRoot(bool value) { FHasRoot = value; }
    bool HasRoot() const { return FHasRoot; }
    QModelIndex RootIndex() const { return FHasRoot ? createIndex(0, 0, nullptr) : QModelIndex(); }
    bool IsRoot(const QModelIndex& index) const { return index.isValid() && !index.internalPointer(); }
    static bool IsModuleNode(const QModelIndex& index)
    {
        return index.isValid() && index.internalPointer() == &ModuleChannelNodes::ModuleTag;
    }
    static bool IsChannelNode(const QModelIndex& index)
    {
        return index.isValid() && index.internalPointer() && !IsModuleNode(index);
    }

    // The module row of a module or channel node of this model; none for the root.
    TRow* RowOf(const QModelIndex& index) const
    {
        if (IsModuleNode(index))
            return std::size_t(index.row()) < FRows.size() ? FRows[std::size_t(index.row())].get() : nullptr;
        return IsChannelNode(index) ? static_cast<TRow*>(index.internalPointer()) : nullptr;
    }
    TRow* RowOfModule(const TModule* module) const
    {
        for (const auto& row : FRows)
            if (row->Module == module)
                return row.get();
        return nullptr;
    }
    QModelIndex ModuleIndex(const TRow& row, int column = 0) const
    {
        return createIndex(row.Row, column, &ModuleChannelNodes::ModuleTag);
    }
    QModelIndex ChannelIndex(const TRow& row, int position, int column = 0) const
    {
        return createIndex(position, column, &row);
    }

    // The rows change here; the model's signals around the change are the caller's.
    const std::vector<std::unique_ptr<TRow>>& Rows() const { return FRows; }
    int ModuleCount() const { return int(FRows.size()); }
    TRow& AppendRow(std::unique_ptr<TRow> row)
    {
        row->Row = ModuleCount();
        FRows.push_back(std::move(row));
        return *FRows.back();
    }
    void EraseRow(int row)
    {
        FRows.erase(FRows.begin() + row);
        for (std::size_t i = std::size_t(row); i < FRows.size(); ++i)
            FRows[i]->Row = int(i);
    }
    void ClearRows() { FRows.clear(); }

private:
    QModelIndex ModuleNode(int row, int column) const
    {
        return row < ModuleCount() ? createIndex(row, column, &ModuleChannelNodes::ModuleTag) : QModelIndex();
    }

    const int FColumns;
    bool FHasRoot = false;
    std::vector<std::unique_ptr<TRow>> FRows;
};

} // namespace Quorix
