/*
 * Tests the in-memory packet log, its events and the timestamps they carry. An event copies the
 * frame it is given and derives both its description and its text line from that copy. The log
 * keeps packet and byte counters per direction, which have to move with every way of adding or
 * removing an event. A timestamp holds the local wall clock as milliseconds, free of any time
 * zone.
 */
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "support/PacketHelpers.h"

#include "support/Stamp.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Quorix;
using QuorixTest::Stamp;
using QuorixTest::Frame;

TEST(PacketLogEvent, KeepsItsOwnCopyOfTheFrame)
{
    TPacket packet = Frame(TPriority::yqHigh, 0x21, {0x02, 0x01});
    const TPacketLogEvent event(Stamp(2024, 3, 5, 14, 7, 9, 45), TPacketDirection::pIn, packet);
    // Changing the source frame afterwards must not reach the event, so a caller may reuse one
    // TPacket for many events.
    packet.SetAddress(0x99);
    EXPECT_EQ(event.Packet().ToString(), "0F F8 21 02 02 01 D3 04");
    EXPECT_EQ(event.Direction(), TPacketDirection::pIn);
    EXPECT_EQ(event.Timestamp(), Stamp(2024, 3, 5, 14, 7, 9, 45));
}

TEST(PacketLogEvent, Description)
{
    TPacket badPriority = Frame(TPriority::yqLow, 0x05, {}, true);
    // Written into the raw bytes to get a value that the frame does not receive from the Frame
    // helper.
    badPriority.Raw()[1] = 0x00;
    // The first data byte picks the text and is repeated in brackets, so 07 and A5 share a name
    // but stay distinguishable. A frame without data is a scan when it has low priority and its
    // last argument is true; changing either one gives "-".
    const std::pair<TPacket, const char*> cases[] = {
        {Frame(TPriority::yqHigh, 0x21, {0x07, 0x10}), "Set dim value (07)"},
        {Frame(TPriority::yqHigh, 0x21, {0xA5}), "Set dim value (A5)"},
        {Frame(TPriority::yqLow, 0x21, {0x1A}), "Unknown 1A (1A)"},
        {Frame(TPriority::yqLow, 0x01, {}, true), "[scan]"},
        {Frame(TPriority::yqHigh, 0x01, {}, true), "-"},
        {Frame(TPriority::yqLow, 0x01, {}, false), "-"},
        // A frame read from a file may carry any priority byte; it must not make the text fail.
        {badPriority, "-"},
    };
    for (const auto& [packet, text] : cases)
        EXPECT_EQ(TPacketLogEvent(TTimestamp(), TPacketDirection::pIn, packet).Description(), text);
}

TEST(PacketLogEvent, LineUsesFixedSeparatorsUnderAnyLocale)
{
    const QLocale saved;
    // German and Dutch write dates with other separators than the slash, so a line formatted
    // through the default locale would differ here.
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Dutch), QLocale::c()}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(TPacketLogEvent(Stamp(2024, 3, 5, 14, 7, 9, 45), TPacketDirection::pIn,
                                  Frame(TPriority::yqHigh, 0x21, {0x02, 0x01}))
                      .ToString(),
                  "05/03/2024 14:07:09.045 RECV 0F F8 21 02 02 01 D3 04\r\n");
    }
    QLocale::setDefault(saved);
    // The year is padded to four digits, 999 becoming 0999, which keeps the columns aligned.
    EXPECT_EQ(TPacketLogEvent(Stamp(999, 12, 31, 0, 0, 0, 0), TPacketDirection::pOut, TPacket()).ToString(),
              "31/12/0999 00:00:00.000 SEND 00 F8 00 00 00 00\r\n");
}

TEST(PacketLog, CountersFollowAdditionAndRemoval)
{
    TPacketLog log;
    // A frame takes six bytes plus its data, hence 8, 6 and 7 below and 15 for the two incoming
    // ones.
    log.Add(TTimestamp(), TPacketDirection::pIn, Frame(TPriority::yqHigh, 1, {0x02, 0x01})); // 8 bytes
    log.Add(TTimestamp(), TPacketDirection::pOut, Frame(TPriority::yqHigh, 2, {}));          // 6 bytes
    log.Add(TTimestamp(), TPacketDirection::pIn, Frame(TPriority::yqHigh, 3, {0xFA}));       // 7 bytes
    EXPECT_EQ(log.Count(), 3);
    EXPECT_EQ(log.PacketsIn(), 2);
    EXPECT_EQ(log.BytesIn(), 15);
    EXPECT_EQ(log.PacketsOut(), 1);
    EXPECT_EQ(log.BytesOut(), 6);

    // Extract hands the event out and removes it, taking its 8 bytes off the incoming total: 15
    // becomes 7.
    const TPacketLogEvent extracted = log.Extract(0);
    EXPECT_EQ(extracted.Packet().Address(), 1);
    EXPECT_EQ(log.PacketsIn(), 1);
    EXPECT_EQ(log.BytesIn(), 7);
    // The outgoing event moved to index 0 when the first one was extracted, so this deletes that
    // one and empties the outgoing counters.
    log.Delete(0);
    EXPECT_EQ(log.PacketsOut(), 0);
    EXPECT_EQ(log.BytesOut(), 0);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Item(0).Packet().Address(), 3);
    // One event is left, so index 1 is just past the end; a bad index throws and changes nothing.
    EXPECT_THROW(log.Item(1), Exception);
    EXPECT_THROW(log.Delete(-1), Exception);

    log.Clear();
    EXPECT_EQ(log.Count(), 0);
    EXPECT_EQ(log.PacketsIn() + log.PacketsOut() + log.BytesIn() + log.BytesOut(), 0);
}

TEST(Timestamp, ReadsBackTheWallClock)
{
    // One millisecond before 1970 gives -1, so times before that point are negative and must still
    // split correctly into date and time.
    const TTimestamp t = Stamp(1969, 12, 31, 23, 59, 59, 999);
    EXPECT_EQ(t.MSecs(), -1);
    EXPECT_EQ(t.Date(), QDate(1969, 12, 31));
    EXPECT_EQ(t.Time(), QTime(23, 59, 59, 999));
    const QDateTime local(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    EXPECT_EQ(TTimestamp::FromDateTime(local), Stamp(2024, 3, 5, 14, 7, 9, 45));
    // A UTC value is converted to local time first; the same instant gives the same timestamp in
    // whichever form it arrives.
    EXPECT_EQ(TTimestamp::FromDateTime(local.toUTC()), Stamp(2024, 3, 5, 14, 7, 9, 45));
}

TEST(Timestamp, NowIsTheLocalWallClock)
{
    // Now is enclosed between two readings of the clock. Equal values are allowed because all
    // three can fall within one millisecond.
    const TTimestamp before = TTimestamp::FromDateTime(QDateTime::currentDateTime());
    const TTimestamp now = TTimestamp::Now();
    const TTimestamp after = TTimestamp::FromDateTime(QDateTime::currentDateTime());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}
