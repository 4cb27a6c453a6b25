#include "forms/common/LevelSelectionModel.h"

#include <algorithm>

namespace Quorix {

namespace {

int LevelOf(QModelIndex index)
{
    int level = 0;
    for (index = index.parent(); index.isValid(); index = index.parent())
        ++level;
    return level;
}

// One row under one parent, however many columns.
bool IsOneNode(const QItemSelection& selection)
{
    const QItemSelectionRange& first = selection.first();
    if (first.top() != first.bottom())
        return false;
    return std::all_of(selection.begin(), selection.end(), [&first](const QItemSelectionRange& range) {
        return range.parent() == first.parent() && range.top() == first.top() && range.bottom() == first.top();
    });
}

} // namespace

void TLevelSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    if (selection.isEmpty() || !(command & (QItemSelectionModel::Select | QItemSelectionModel::Toggle))) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    // A range that replaces the selection (a shift click) keeps the level of the node it starts
    // from, which is the one selected so far.
    if (((command & QItemSelectionModel::Clear) && IsOneNode(selection)) || !hasSelection() || FLevel < 0)
        FLevel = LevelOf(selection.first().topLeft());
    QItemSelection kept;
    for (const QItemSelectionRange& range : selection)
        if (LevelOf(range.topLeft()) == FLevel)
            kept.append(range);
    // Nothing of the level: the selection stays as it was.
    if (!kept.isEmpty())
        QItemSelectionModel::select(kept, command);
}

} // namespace Quorix
