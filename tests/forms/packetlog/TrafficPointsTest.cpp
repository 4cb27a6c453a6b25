/*
 * Checks how logged packets are added up into one point per second, with bytes received, sent and
 * in total. Each test appends frames to a log, then either rebuilds all points from it or ticks
 * them forward, and passes in the function that decides which events count. Rebuild and Tick must
 * agree on how far the log has been read, or events would be counted twice or lost.
 */
#include "forms/packetlog/TrafficPoints.h"

#include "Quorix/Core/PacketLog/PacketLog.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

namespace QuorixTest {
namespace {

using namespace Quorix;

class TrafficPointsTest : public ::testing::Test
{
protected:
    // A frame of size 6 + data at the millisecond.
    void Append(int64_t msecs, TPacketDirection direction, int data)
    {
        // The fixed six bytes are the start byte, priority, address, size, checksum and end byte.
        Log.Add(TTimestamp::FromMSecs(msecs), direction, Frame(TPriority::yqHigh, 1, std::vector<uint8_t>(std::size_t(data), 0x00)));
    }
    static TTrafficPoints::TCounts All()
    {
        return [](const TPacketLogEvent&) { return true; };
    }
    // Leaves out the byte counts, so tests can check order, gaps and repeats alone.
    std::vector<int64_t> Seconds() const
    {
        std::vector<int64_t> seconds;
        for (const TTrafficPoints::TPoint& point : Points.Points())
            seconds.push_back(point.Second);
        return seconds;
    }

    TPacketLog Log;
    TTrafficPoints Points;
};

TEST_F(TrafficPointsTest, RebuildKeepsTheLastSecond)
{
    Append(10000, TPacketDirection::pIn, 2);  // 8 bytes
    Append(10500, TPacketDirection::pOut, 0); // 6
    Append(11200, TPacketDirection::pIn, 1);  // 7
    Append(11900, TPacketDirection::pIn, 4);  // 10
    Points.Rebuild(Log, All());
    // The milliseconds are cut off: 10000 and 10500 share second 10 (8 + 6 = 14), 11200 and 11900
    // share second 11 (7 + 10 = 17).
    ASSERT_EQ(Points.Points().size(), 2u);
    EXPECT_EQ(Points.Points()[0].Total, 14);
    EXPECT_EQ(Points.Points()[0].Received, 8);
    EXPECT_EQ(Points.Points()[0].Sent, 6);
    EXPECT_EQ(Points.Points()[1].Second, 11);
    EXPECT_EQ(Points.Points()[1].Total, 17);
    // The next tick counts nothing twice.
    Points.Tick(12, Log, All());
    EXPECT_EQ(Points.Points()[1].Total, 17);
    EXPECT_EQ(Seconds(), (std::vector<int64_t>{10, 11, 12}));
}

TEST_F(TrafficPointsTest, LateEventsLandOnTheirOwnSecondInTimeOrder)
{
    // The log is still empty, yet the tick leaves a point for second 100.
    Points.Tick(100, Log, All());
    // A long pause: events of many seconds wait, then the tick of second 200 counts them.
    for (int second = 101; second < 150; second += 7)
        Append(second * 1000LL + 300, TPacketDirection::pIn, 0);
    Append(149 * 1000LL + 900, TPacketDirection::pOut, 0);
    Points.Tick(200, Log, All());
    const std::vector<int64_t> seconds = Seconds();
    EXPECT_TRUE(std::is_sorted(seconds.begin(), seconds.end()));
    // In a sorted list equal seconds would be neighbours, so finding none means each second has
    // one point.
    EXPECT_EQ(std::adjacent_find(seconds.begin(), seconds.end()), seconds.end());
    EXPECT_EQ(seconds.front(), 100);
    EXPECT_EQ(seconds.back(), 200);
    // Nothing was logged between 149 and 200, so 149 comes just before the tick's own point.
    EXPECT_EQ(Points.Points()[seconds.size() - 2].Second, 149);
    EXPECT_EQ(Points.Points()[seconds.size() - 2].Total, 6);
    EXPECT_EQ(Points.Points()[1].Second, 101);
    // The whole log has been read, including the events that waited.
    EXPECT_EQ(Points.LastDrawn(), Log.Count());
}

TEST_F(TrafficPointsTest, OnlyCountedEventsAddBytes)
{
    Append(5000, TPacketDirection::pIn, 0);
    Append(5001, TPacketDirection::pOut, 1);
    Points.Rebuild(Log, [](const TPacketLogEvent& event) { return event.Direction() == TPacketDirection::pOut; });
    ASSERT_EQ(Points.Points().size(), 1u);
    // Only the sent frame counts, 6 + 1 bytes, though both fall in second 5.
    EXPECT_EQ(Points.Points()[0].Total, 7);
    EXPECT_EQ(Points.Points()[0].Received, 0);
}

TEST_F(TrafficPointsTest, AWideRangeIsThinnedKeepingPeaks)
{
    // A day, one point a second, a peak at noon.
    for (int64_t second = 0; second < 86400; ++second)
        Append(second * 1000, TPacketDirection::pIn, second == 43200 ? 8 : 0);
    Points.Rebuild(Log, All());
    // 86400 points in at most 1000 leave over 86 seconds to each, so averaging or skipping could
    // lose the single peak of 6 + 8 = 14.
    const auto day = Points.Visible(0, 86399, 1000);
    EXPECT_LE(day.size(), 1000u);
    EXPECT_EQ(std::max_element(day.begin(), day.end(), [](auto& a, auto& b) { return a.Total < b.Total; })->Total, 14);
    // Both ends are included, which makes 60 points. That is below the limit, so none is thinned
    // out and index 30 is second 43200.
    const auto minute = Points.Visible(43170, 43229, 1000);
    ASSERT_EQ(minute.size(), 60u);
    EXPECT_EQ(minute[30].Second, 43200);
    EXPECT_EQ(minute[30].Total, 14);
    EXPECT_TRUE(Points.Visible(90000, 90059, 1000).empty());
}

} // namespace
} // namespace QuorixTest
