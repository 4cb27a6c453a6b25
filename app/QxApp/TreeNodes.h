#pragma once

#include "app/QxMod/TreeNodeData.h"

#include <QModelIndex>

class QAbstractItemModel;
class QAbstractItemView;

namespace Quorix {

class TChannel;
class TModule;

// Positions count the nodes of a tree in traversal order (each node before its children, collapsed
// or not), from 0, in the first column.

// The node at the position; an invalid index past the end.
QModelIndex GetNodeByIndex(const QAbstractItemModel& tree, int n);
// The node's position; the number of nodes when it is not in the tree.
int GetNodeIndex(const QAbstractItemModel& tree, const QModelIndex& node);
// Makes the node at the position the view's current and selected one; nothing past the end.
void SelectNodeByIndex(QAbstractItemView& tree, int n);
// The direct children of the node whose check state is checked.
int CountCheckedChildren(const QModelIndex& node);

// Sort order of the module tree, as the view compares before it applies the sort direction: two
// modules by CompareModules, two channels by CompareChannels (by number unless the column is 0);
// 0 for nodes of different kinds.
int CompareTreeNodes(const TTreeNodeData& a, const TTreeNodeData& b, int column, bool descending);

// By column: 0 caption, 1 main address, 2 model name, 3 firmware build, 4 serial number, 5 layer;
// texts in the locale's order, case-sensitive; another column gives 0. A module without a main
// address ends after the others whatever the direction; two of them are equal.
int CompareModules(const TModule& a, const TModule& b, int column, bool descending);
// By channel number, or by caption.
int CompareChannels(const TChannel& a, const TChannel& b, bool byNumber);

} // namespace Quorix
