/*
 * Numbers the nodes of a tree model depth first, and compares modules and channels for sorting.
 * GetNodeByIndex and GetNodeIndex both count along the walk of VisitTreeNodes, so for first-column
 * nodes of the tree each undoes the other; a change to the walk's order changes both.
 * CompareTreeNodes picks the comparison by the kind the two nodes share.
 */
#include "app/QxApp/TreeNodes.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>

#include <functional>

namespace Quorix {

namespace {

// Visits the nodes below parent in traversal order until visit returns false; false then.
bool VisitTreeNodes(const QAbstractItemModel& tree, const QModelIndex& parent,
                    const std::function<bool(const QModelIndex&)>& visit)
{
    for (int row = 0; row < tree.rowCount(parent); ++row) {
        const QModelIndex node = tree.index(row, 0, parent);
        // A false from the visitor or from a deeper level passes up through all levels, so no node
        // is visited after the one that stopped the walk.
        if (!visit(node) || !VisitTreeNodes(tree, node, visit))
            return false;
    }
    return true;
}

// The main address of a module that has none.
constexpr uint8_t NoMainAddress = 0xFF;

} // namespace

QModelIndex GetNodeByIndex(const QAbstractItemModel& tree, int n)
{
    QModelIndex found;
    int position = 0;
    VisitTreeNodes(tree, QModelIndex(), [&](const QModelIndex& node) {
        // With n = 2 the first two visits compare 0 and 1 and go on, and the third compares 2 and
        // stops. A negative n matches nothing, which leaves found invalid.
        if (position++ != n)
            return true;
        found = node;
        return false;
    });
    return found;
}

int GetNodeIndex(const QAbstractItemModel& tree, const QModelIndex& node)
{
    // The walk yields first-column indexes only, so an index from another column is moved to its
    // row's first before comparing.
    const QModelIndex first = node.siblingAtColumn(0);
    int position = 0;
    VisitTreeNodes(tree, QModelIndex(), [&](const QModelIndex& visited) {
        // Stops before the node itself is counted, so position is the number of nodes ahead of it.
        if (visited == first)
            return false;
        ++position;
        return true;
    });
    return position;
}

void SelectNodeByIndex(QAbstractItemView& tree, int n)
{
    if (tree.model() == nullptr)
        return;
    const QModelIndex node = GetNodeByIndex(*tree.model(), n);
    if (node.isValid())
        tree.setCurrentIndex(node);
}

int CountCheckedChildren(const QModelIndex& node)
{
    // An invalid index has no model, so the top-level nodes cannot be counted through it.
    const QAbstractItemModel* tree = node.model();
    if (tree == nullptr)
        return 0;
    int count = 0;
    // A child without a check state reads as 0, which is unchecked; a partially checked one is not
    // counted either.
    for (int row = 0; row < tree->rowCount(node); ++row)
        if (tree->index(row, 0, node).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            ++count;
    return count;
}

int CompareTreeNodes(const TTreeNodeData& a, const TTreeNodeData& b, int column, bool descending)
{
    if (a.Kind != b.Kind)
        return 0;
    if (a.Kind == TTreeNodeKind::nkModule && a.Module != nullptr && b.Module != nullptr)
        return CompareModules(*a.Module, *b.Module, column, descending);
    if (a.Kind == TTreeNodeKind::nkChannel && a.Channel != nullptr && b.Channel != nullptr)
        return CompareChannels(*a.Channel, *b.Channel, column != 0);
    // Reached by two nodes of one kind when a module or channel pointer is null, or when the kind
    // is neither of the two above.
    return 0;
}

int CompareModules(const TModule& a, const TModule& b, int column, bool descending)
{
    const bool aWithout = a.MainAddress() == NoMainAddress;
    const bool bWithout = b.MainAddress() == NoMainAddress;
    if (aWithout || bWithout) {
        if (aWithout && bWithout)
            return 0;
        // The view reverses the result when it sorts descending, so the sign is turned beforehand:
        // if only a has no address, descending gives -1, which the view turns into 1, and a still
        // comes last.
        const int last = descending ? -1 : 1;
        return aWithout ? last : -last;
    }
    switch (column) {
    case 0: return QString::localeAwareCompare(a.Caption(), b.Caption());
    // Both addresses are widened to int, so the difference can be negative.
    case 1: return int(a.MainAddress()) - int(b.MainAddress());
    case 2: return QString::localeAwareCompare(QString(ModuleTypeInfo(a.TypeId()).Name), QString(ModuleTypeInfo(b.TypeId()).Name));
    case 3: return a.Build() - b.Build();
    case 4: return a.Serial() - b.Serial();
    case 5: return a.Layer() - b.Layer();
    default: return 0;
    }
}

int CompareChannels(const TChannel& a, const TChannel& b, bool byNumber)
{
    if (byNumber)
        return a.ChannelIdx() - b.ChannelIdx();
    return QString::localeAwareCompare(a.GetCaption(), b.GetCaption());
}

} // namespace Quorix
