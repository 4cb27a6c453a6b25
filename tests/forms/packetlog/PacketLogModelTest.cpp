#include "forms/models/PacketLogModel.h"

#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Expressiontree.h"
#include "support/AddressNotation.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace QuorixTest {
namespace {

using namespace Quorix;

// A log of frames one second apart: address i, command 0x00 for even and 0xFB for odd i,
// received for i below 4, sent after.
class PacketLogModelTest : public ::testing::Test
{
protected:
    void Append(int i)
    {
        Log.Add(TTimestamp::FromMSecs(1700000000000LL + i * 1000LL), i < 4 ? TPacketDirection::pIn : TPacketDirection::pOut,
                Frame(TPriority::yqHigh, uint8_t(i), {uint8_t(i % 2 ? 0xFB : 0x00), 0x01}));
    }
    QStringList Column(TLogColumn column) const
    {
        QStringList texts;
        for (int row = 0; row < Model.rowCount(); ++row)
            texts << Model.index(row, int(column)).data().toString();
        return texts;
    }
    void Filter(const QString& text) { Model.SetFilter(text); }

    THexadecimalAddresses Notation;
    TPacketLog Log;
    TPacketLogModel Model{Log, nullptr};
};

TEST_F(PacketLogModelTest, FilterNarrowsRowsCountersAndDelays)
{
    for (int i = 0; i < 6; ++i)
        Append(i);
    Model.Rebuild();
    EXPECT_EQ(Model.rowCount(), 6);
    EXPECT_EQ(Model.ShownIn(), 4);
    EXPECT_EQ(Model.ShownOut(), 2);
    EXPECT_EQ(Column(TLogColumn::lcDelay), (QStringList{"", "+1000", "+1000", "+1000", "+1000", "+1000"}));

    Filter("packet.command == $00");
    Model.Rebuild();
    EXPECT_EQ(Column(TLogColumn::lcAddr), (QStringList{"00", "02", "04"}));
    EXPECT_EQ(Model.ShownIn(), 2);
    EXPECT_EQ(Model.ShownOut(), 1);
    // The delay is to the row above, not to the event before it in the log.
    EXPECT_EQ(Column(TLogColumn::lcDelay), (QStringList{"", "+2000", "+2000"}));
}

TEST_F(PacketLogModelTest, AnInvalidFilterShowsEveryRowAndTheChartCountsNone)
{
    for (int i = 0; i < 3; ++i)
        Append(i);
    for (const char* text : {"((packet.addr == 1", "packet.addr == 1)", "nonsense", "packet.byte == [", "!"}) {
        Filter(QString::fromLatin1(text));
        EXPECT_FALSE(Model.Filter().IsValid()) << text;
        Model.Rebuild();
        EXPECT_EQ(Model.rowCount(), 3) << text;
        EXPECT_FALSE(Model.Counts(Log.Item(0))) << text;
    }
    // Without a filter the chart counts every event (the language reads an empty text as invalid).
    Filter(" ");
    EXPECT_TRUE(Model.Counts(Log.Item(0)));
}

TEST_F(PacketLogModelTest, EventsArriveInOneInsertionPerFlush)
{
    Model.Rebuild();
    Filter("packet.direction == in");
    QSignalSpy inserted(&Model, &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 6; ++i)
        Append(i);
    EXPECT_TRUE(Model.HasPending());
    EXPECT_EQ(Model.Flush(), 4);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(Model.rowCount(), 4);
    EXPECT_FALSE(Model.HasPending());
    EXPECT_EQ(Model.Flush(), 0);
    EXPECT_EQ(inserted.count(), 1);
}

TEST_F(PacketLogModelTest, RowsNeverReadPastTheLog)
{
    for (int i = 0; i < 4; ++i)
        Append(i);
    Model.Rebuild();
    Log.Clear();
    // The rows still stand until the next flush: their cells are empty, never a read past the log.
    EXPECT_EQ(Model.RowEvent(3), nullptr);
    EXPECT_FALSE(Model.index(3, int(TLogColumn::lcAddr)).data().isValid());
    Append(0);
    Model.Flush();
    EXPECT_EQ(Model.rowCount(), 1);
    EXPECT_EQ(Model.ShownIn(), 1);
}

} // namespace
} // namespace QuorixTest
