#pragma once

#include "forms/config/overview/ProgramStepOverviewRows.h"

#include <QAbstractTableModel>

#include <vector>

namespace Quorix {

class TModResource;

// The overview's list: the rows in the order of the sorting list, less the ones the filter hides.
// Texts are made only for the rows in sight; sorting and filtering read the rows' keys alone.
class TProgramStepOverviewModel : public QAbstractTableModel
{
public:
    // resources: the module and channel pictures; none shows no pictures.
    explicit TProgramStepOverviewModel(const TModResource* resources, QObject* parent = nullptr);

    // Takes the rows, sorted by the present sorting list; the filter stays as it is.
    void SetRows(TOverviewRows rows);
    const TOverviewRows& Rows() const { return FRows; }

    const std::vector<int>& SortingColumns() const { return FSortingColumns; }
    void SetSortingColumns(std::vector<int> columns);
    // The filter hides rows from the first time it is set on.
    void SetFilter(const TOverviewFilter& filter);

    // Every row index in sorted order, shown or hidden.
    const std::vector<int>& Order() const { return FOrder; }
    // The row shown at the position.
    const TOverviewRow& ShownRow(int position) const { return FRows.Rows()[std::size_t(FShown[std::size_t(position)])]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void Rebuild();
    QString Text(const TOverviewRow& row, int column) const;

    const TModResource* FResources;
    TOverviewRows FRows;
    std::vector<int> FSortingColumns = InitialSortingColumns();
    TOverviewFilter FFilter;
    bool FFiltered = false;
    std::vector<int> FOrder;
    std::vector<int> FShown;
};

} // namespace Quorix
