#pragma once

#include <QItemSelectionModel>

namespace Quorix {

// The selection of a tree whose selected nodes all stand on one level: the level of the node that
// a fresh selection starts with (a click, a programmatic selection, or the first node added to an
// empty selection). Nodes of other levels that a range or an added node would bring are left out.
class TLevelSelectionModel : public QItemSelectionModel
{
public:
    using QItemSelectionModel::QItemSelectionModel;

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

private:
    int FLevel = -1;
};

} // namespace Quorix
