/*
 * Serves the overview's table from three layers: FRows keeps the rows as they were read, FOrder
 * holds their indices in sorted order, and FShown is the part of FOrder that passes the filter.
 * SetRows, SetSortingColumns and SetFilter each change one input and call Rebuild inside a model
 * reset, since any row may move or vanish. The view's positions index FShown; data resolves them
 * through ShownRow and makes texts and pictures on request.
 */
#include "forms/config/overview/ProgramStepOverviewModel.h"

#include "forms/config/rules/ProgramStepTexts.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/TreeIcons.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/ProgramStepActions/ActionMap.h"
#include "Quorix/Translate.h"


#include <numeric>

namespace Quorix {

namespace {

const char* const OverviewModelContext = "ProgramStepOverviewForm";

// Takes the action index that ControllerStep computes, not one from the actions catalogue. A
// number outside 0 to 3 gives an empty text.
QString ControllerActionText(int number)
{
    switch (number) {
    case 0: return Tr(OverviewModelContext, "Set to comfort (or III) mode");
    case 1: return Tr(OverviewModelContext, "Set to day (or II) mode");
    case 2: return Tr(OverviewModelContext, "Set to night (or I) mode");
    case 3: return Tr(OverviewModelContext, "Set to safe (or standby) mode");
    default: return {};
    }
}

} // namespace

TProgramStepOverviewModel::TProgramStepOverviewModel(const TModResource* resources, QObject* parent)
    : QAbstractTableModel(parent), FResources(resources)
{
}

void TProgramStepOverviewModel::SetRows(TOverviewRows rows)
{
    beginResetModel();
    FRows = std::move(rows);
    FOrder.resize(FRows.Rows().size());
    // The indices start again in list order, so rows with equal keys keep the order in which they
    // were read.
    std::iota(FOrder.begin(), FOrder.end(), 0);
    SortOverviewRows(FOrder, FRows.Rows(), FSortingColumns);
    Rebuild();
    endResetModel();
}

// FOrder is not renumbered first: the sort is stable, so rows equal in all keys stay as the
// previous sorting left them.
void TProgramStepOverviewModel::SetSortingColumns(std::vector<int> columns)
{
    beginResetModel();
    FSortingColumns = std::move(columns);
    SortOverviewRows(FOrder, FRows.Rows(), FSortingColumns);
    Rebuild();
    endResetModel();
    // The marks in headerData depend on the sorting list, so the header has to ask for them again.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, OverviewColumnCount - 1);
}

void TProgramStepOverviewModel::SetFilter(const TOverviewFilter& filter)
{
    beginResetModel();
    FFilter = filter;
    FFiltered = true;
    Rebuild();
    endResetModel();
}

// Needs FOrder to match FRows; taking the indices in that order keeps the shown rows sorted. With
// the order {2, 0, 1} and row 0 hidden, FShown becomes {2, 1}.
void TProgramStepOverviewModel::Rebuild()
{
    FShown.clear();
    FShown.reserve(FOrder.size());
    for (const int index : FOrder)
        if (!FFiltered || PassesOverviewFilter(FRows.Rows()[std::size_t(index)], FFilter))
            FShown.push_back(index);
}

// The table is flat, so a valid parent, which would be a cell, has no rows below it.
int TProgramStepOverviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FShown.size());
}

int TProgramStepOverviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : OverviewColumnCount;
}

QString TProgramStepOverviewModel::Text(const TOverviewRow& row, int column) const
{
    switch (column) {
    case ocModule: return row.Module->FullCaption();
    case ocChannel: return row.Channel ? row.Channel->GetFullCaption() : QString();
    case ocProgram: return ProgramNames().value(int(row.Step.Progrm()));
    case ocRecurrence: return RecurrenceDaysText(row.Step);
    // Shows the base time with the offset beside it, while the sort key holds their sum: a base of
    // 22:30 with an offset of 2 quarter hours shows 22:30 first but sorts as 23:00.
    case ocTime: {
        QString text = row.BaseTime.toString(QStringLiteral("h:mm"));
        if (row.Step.RelativeTime() != 0)
            text += QStringLiteral(" (") + RelativeTimeText(row.Step.RelativeTime()) + QLatin1Char(')');
        return text;
    }
    case ocAction:
        if (row.ControllerRow)
            return ControllerActionText(row.Step.ActionIndex());
        return row.ActionMap ? row.ActionMap->Name() : QString();
    default: return {};
    }
}

QVariant TProgramStepOverviewModel::data(const QModelIndex& index, int role) const
{
    // ShownRow does not check its position, so a row beyond the list is turned away here.
    if (!index.isValid() || index.row() >= int(FShown.size()))
        return {};
    const TOverviewRow& row = ShownRow(index.row());
    switch (role) {
    case Qt::DisplayRole: return Text(row, index.column());
    case Qt::TextAlignmentRole:
        return index.column() == ocTime ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::DecorationRole:
        if (!FResources)
            return {};
        if (index.column() == ocModule)
            return FResources->Icon(GetModuleImageIndex(TImageKind::ikNormal, *row.Module));
        if (index.column() == ocChannel && row.Channel)
            return FResources->Icon(GetChannelImageIndex(TImageKind::ikNormal, *row.Channel));
        if (index.column() == ocTime)
            return FResources->Icon(GetOptionImageIndex(TImageKind::ikNormal, row.Step));
        return {};
    default: return {};
    }
}

QVariant TProgramStepOverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case ocModule: return Tr(OverviewModelContext, "Module");
        case ocChannel: return Tr(OverviewModelContext, "Channel");
        case ocProgram: return Tr(OverviewModelContext, "Program");
        case ocRecurrence: return Tr(OverviewModelContext, "Recurrence");
        case ocTime: return Tr(OverviewModelContext, "Time");
        case ocAction: return Tr(OverviewModelContext, "Action");
        default: return {};
        }
    }
    // Every key of the sorting list carries a mark; all keys sort ascending.
    if (role == Qt::DecorationRole &&
        std::find(FSortingColumns.begin(), FSortingColumns.end(), section) != FSortingColumns.end())
        return WindowIcon(WindowPicture::SortAscending);
    return {};
}

} // namespace Quorix
