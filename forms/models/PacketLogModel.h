#pragma once

#include "forms/models/PacketLogTexts.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorix {

class TBooleanExpressionTree;
class TModules;
class TPacketLog;
class TPacketLogEvent;

// The packet log list: one row per shown event, a row being only the event's index in the log.
// Texts are made when a cell is asked for. Events added to the log are taken in by Flush, in one
// insertion for all that arrived since the last one.
class TPacketLogModel : public QAbstractTableModel
{
public:
    TPacketLogModel(const TPacketLog& log, const TModules* modules, QObject* parent = nullptr);
    ~TPacketLogModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The display filter from its text; a text the filter language cannot read lets every event
    // through (its tree is not valid) and never raises.
    void SetFilter(const QString& text);
    const TBooleanExpressionTree& Filter() const { return *FFilter; }
    // The event passes the filter as the traffic chart counts it: an invalid filter passes nothing,
    // no filter (an empty text) everything.
    bool Counts(const TPacketLogEvent& event) const;

    // Rows anew from the whole log.
    void Rebuild();
    // Takes in the events added since the last call (a log that shrank is rebuilt); returns the
    // number of rows added.
    int Flush();
    // Events of the log not yet taken in.
    bool HasPending() const;

    // The event of a row; nullptr for a row out of range or an index the log no longer holds.
    const TPacketLogEvent* RowEvent(int row) const;
    int64_t ShownIn() const { return FShownIn; }
    int64_t ShownOut() const { return FShownOut; }

    const TLogTextOptions& Options() const { return FOptions; }
    // Repaints every cell with the new options (also after a change of the address notation).
    void SetOptions(const TLogTextOptions& options);
    void Repaint();

    // Memory held by the rows (the index), for the benchmark.
    std::size_t RowMemory() const { return FRows.capacity() * sizeof(int32_t); }

private:
    bool Shows(const TPacketLogEvent& event) const;
    void CountShown(const TPacketLogEvent& event);

    const TPacketLog& FLog;
    const TModules* FModules;
    std::unique_ptr<TBooleanExpressionTree> FFilter;
    bool FNoFilter = true;
    std::vector<int32_t> FRows;
    // Events of the log already looked at by the filter.
    int FTaken = 0;
    int64_t FShownIn = 0;
    int64_t FShownOut = 0;
    TLogTextOptions FOptions;
};

} // namespace Quorix
