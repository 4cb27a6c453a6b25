/*
 * Presents the packet log as a table of the events that pass the filter, in log order. Rebuild
 * walks the whole log and Flush only the part from FTaken on; both use Shows and CountShown, which
 * keeps the rows and the in and out counters in step. SetFilter does not touch the rows, so
 * Rebuild has to follow it. Cell texts are made through RowEvent on demand.
 */
#include "forms/models/PacketLogModel.h"

#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Expressiontree.h"

namespace Quorix {

// The log is held by reference and the modules by pointer, so both must outlive the model. The
// filter starts from an empty text so that Shows has a tree to ask from the beginning.
TPacketLogModel::TPacketLogModel(const TPacketLog& log, const TModules* modules, QObject* parent)
    : QAbstractTableModel(parent), FLog(log), FModules(modules), FFilter(TLexer::CreateExpressionTree(QString()))
{
}

// Defined here because the unique_ptr needs the complete tree type to delete it, and the header
// only declares that type.
TPacketLogModel::~TPacketLogModel() = default;

int TPacketLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FRows.size());
}

int TPacketLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : LogColumnCount;
}

QVariant TPacketLogModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.column() < 0 || index.column() >= LogColumnCount)
        return QVariant();
    const TPacketLogEvent* event = RowEvent(index.row());
    if (!event)
        return QVariant();
    const TLogColumn column = TLogColumn(index.column());
    // The delay is measured to the row above, so that under a filter it is the gap between shown frames.
    const TPacketLogEvent* previous = column == TLogColumn::lcDelay ? RowEvent(index.row() - 1) : nullptr;
    return LogCellText(*event, column, FOptions, previous);
}

QVariant TPacketLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= LogColumnCount)
        return QVariant();
    return LogColumnTitle(TLogColumn(section));
}

void TPacketLogModel::SetFilter(const QString& text)
{
    FFilter = TLexer::CreateExpressionTree(text);
    FNoFilter = text.trimmed().isEmpty();
}

bool TPacketLogModel::Counts(const TPacketLogEvent& event) const
{
    // The language reads an empty text as an invalid tree: without a filter the chart counts all.
    if (FNoFilter)
        return true;
    TFilterContext context;
    context.SetEvent(&event);
    context.SetModules(FModules);
    return FFilter->Evaluate(context);
}

bool TPacketLogModel::Shows(const TPacketLogEvent& event) const
{
    // An inactive filter shows the event without evaluating it, whereas Counts evaluates any text
    // that is not blank. The two can therefore differ for the same event.
    return !FFilter->IsActive() || Counts(event);
}

void TPacketLogModel::CountShown(const TPacketLogEvent& event)
{
    if (event.Direction() == TPacketDirection::pIn)
        ++FShownIn;
    else
        ++FShownOut;
}

void TPacketLogModel::Rebuild()
{
    beginResetModel();
    FRows.clear();
    // The loop counts all shown events again, so the old counts must go with the old rows.
    FShownIn = 0;
    FShownOut = 0;
    const int count = FLog.Count();
    int index = 0;
    for (const TPacketLogEvent& event : FLog) {
        if (Shows(event)) {
            FRows.push_back(index);
            CountShown(event);
        }
        ++index;
    }
    FRows.shrink_to_fit();
    FTaken = count;
    endResetModel();
}

bool TPacketLogModel::HasPending() const
{
    return FLog.Count() != FTaken;
}

int TPacketLogModel::Flush()
{
    const int count = FLog.Count();
    // A shorter log makes the stored indexes stale. The result may be negative here: going from
    // 100 rows to 30 returns -70.
    if (count < FTaken) {
        const int before = int(FRows.size());
        Rebuild();
        return int(FRows.size()) - before;
    }
    // The new indexes are gathered first, because beginInsertRows needs the exact range before
    // FRows grows.
    std::vector<int32_t> added;
    for (int i = FTaken; i < count; ++i) {
        const TPacketLogEvent& event = FLog.Item(i);
        if (Shows(event)) {
            added.push_back(i);
            CountShown(event);
        }
    }
    // Moves on even when no event passed, so rejected events are not tested again by the next
    // Flush.
    FTaken = count;
    if (added.empty())
        return 0;
    const int first = int(FRows.size());
    // Both ends are inclusive: 3 events added to 10 rows are announced as rows 10 to 12.
    beginInsertRows(QModelIndex(), first, first + int(added.size()) - 1);
    FRows.insert(FRows.end(), added.begin(), added.end());
    endInsertRows();
    return int(added.size());
}

const TPacketLogEvent* TPacketLogModel::RowEvent(int row) const
{
    if (row < 0 || row >= int(FRows.size()))
        return nullptr;
    const int32_t index = FRows[std::size_t(row)];
    // The log may have been emptied before the rows follow: never read past its count.
    if (index >= FLog.Count())
        return nullptr;
    return &FLog.Item(index);
}

void TPacketLogModel::SetOptions(const TLogTextOptions& options)
{
    FOptions = options;
    Repaint();
}

void TPacketLogModel::Repaint()
{
    // Without rows the last index would be row -1.
    if (!FRows.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(FRows.size()) - 1, LogColumnCount - 1));
}

} // namespace Quorix
