/*
 * Tests the text form of the packet log, from the line reader up to whole files. Save and Load run
 * the writer and the reader over memory buffers, so most cases compare plain text with log events.
 * Loading replaces the log, ends quietly at the first empty line and ends with an error at a
 * damaged one, keeping the events read before it. Unreadable dates and times are no errors: they
 * leave a timestamp that is partly filled from the present moment. Saving to a file must not harm
 * the old file when it fails.
 */
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Core/PacketLog/PacketLogFile.h"
#include "support/PacketHelpers.h"

#include "support/Stamp.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using namespace Quorix;
using QuorixTest::Stamp;
using QuorixTest::Frame;

namespace {

// Loads text into log; returns the message of the error that ended the loading, if any.
QString Load(TPacketLog& log, const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    // Only the Quorix Exception is turned into a text; anything else leaves Load and fails the
    // test. An empty result means that the loading ended without an error, which includes stopping
    // at an empty line.
    try {
        TPacketLogTextReader(log).LoadFromStream(buffer);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

QByteArray Save(const TPacketLog& log)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TPacketLogTextWriter(log).SaveToStream(buffer);
    return buffer.data();
}

// Both frames carry a matching check byte before the final 04: with it, the bytes add up to a
// multiple of 256. In Line1, 0F F8 21 02 02 01 add up to 12D, and D3 brings that to 200.
const char* const Line1 = "05/03/2024 14:07:09.045 RECV 0F F8 21 02 02 01 D3 04";
const char* const Line2 = "05/03/2024 14:07:09.120 SEND 0F FB 01 40 B5 04";

} // namespace

TEST(StreamReader, LinesEndAtCrAndSkipLf)
{
    // CR ends a line and LF is dropped wherever it stands, so "c\nd" is read as "cd" and a CR LF
    // pair leaves nothing behind for the next line.
    QByteArray text = "ab\r\nc\nd\re";
    const QByteArray longLine(70000, 'x'); // longer than the reader's buffer
    text += "\r" + longLine + "\r\r\nafter empty";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    TStreamReader reader(buffer);
    QByteArray line;
    const char* expected[] = {"ab", "cd", "e"};
    for (const char* e : expected) {
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, e);
    }
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, longLine);
    // False stands for an empty line as well as for the end of the data. The reader has still
    // moved past the empty line, so the next call delivers the text after it.
    EXPECT_FALSE(reader.ReadLine(line)); // the empty line
    EXPECT_TRUE(line.isEmpty());
    ASSERT_TRUE(reader.ReadLine(line));
    // The last line needs no CR; the end of the data closes it.
    EXPECT_EQ(line, "after empty");
    EXPECT_FALSE(reader.ReadLine(line));
}

TEST(PacketLogFile, SavesOneLinePerEventInOrder)
{
    TPacketLog log;
    log.Add(Stamp(2024, 3, 5, 14, 7, 9, 45), TPacketDirection::pIn, Frame(TPriority::yqHigh, 0x21, {0x02, 0x01}));
    log.Add(Stamp(2024, 3, 5, 14, 7, 9, 120), TPacketDirection::pOut, Frame(TPriority::yqLow, 0x01, {}, true));
    EXPECT_EQ(Save(log), QByteArray(Line1) + "\r\n" + Line2 + "\r\n");
    // An empty log gives no bytes at all, neither a heading nor a line end.
    EXPECT_EQ(Save(TPacketLog()), QByteArray());
}

TEST(PacketLogFile, RoundTripKeepsEveryEventToTheMillisecondUnderAnyLocale)
{
    // A default-constructed QLocale is the current default, which makes it the value to restore
    // later.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TPacketLog log;
    for (int i = 0; i < 300; ++i) {
        // The data length runs from 0 to 8 bytes, and i * 7 wraps at 256, so frames of each size
        // and with changing contents pass through the text.
        TPacket p = Frame(i % 3 ? TPriority::yqHigh : TPriority::yqLow, uint8_t(i), std::vector<uint8_t>(std::size_t(i % 9), uint8_t(i * 7)), i % 5 == 0);
        // Each step is a day less one millisecond. The first event falls on 05/03/2024
        // 14:07:09.045, the one for i = 45 ends in .000 and the next in 08.999, so dates and all
        // time parts vary.
        log.Add(TTimestamp::FromMSecs(1709647629045 + int64_t(i) * 86399999), i % 2 ? TPacketDirection::pOut : TPacketDirection::pIn, p);
    }
    TPacketLog back;
    EXPECT_EQ(Load(back, Save(log)), QString());
    // Restored before the first ASSERT, because a failing ASSERT leaves the function and would
    // pass the German locale on to later tests.
    QLocale::setDefault(saved);
    ASSERT_EQ(back.Count(), log.Count());
    for (int i = 0; i < log.Count(); ++i) {
        EXPECT_EQ(back.Item(i).Timestamp(), log.Item(i).Timestamp()) << i;
        EXPECT_EQ(back.Item(i).Direction(), log.Item(i).Direction()) << i;
        EXPECT_EQ(back.Item(i).Packet().Raw(), log.Item(i).Packet().Raw()) << i;
    }
    EXPECT_EQ(back.PacketsIn(), log.PacketsIn());
    EXPECT_EQ(back.BytesOut(), log.BytesOut());
}

TEST(PacketLogFile, LoadingReadsLinesAsWritten)
{
    TPacketLog log;
    const QByteArray text = QByteArray(Line1) + "\r\n"
                            + "  05/03/2024\t14:07:09:7  recv   fff 0f8 21 0\r\n" // lower case, odd widths
                            + "05/03/2024 14:07:10.000 RECV\r\n";                 // no byte fields
    EXPECT_EQ(Load(log, text), QString());
    ASSERT_EQ(log.Count(), 3);
    EXPECT_EQ(log.Item(0).Direction(), TPacketDirection::pIn);
    EXPECT_EQ(log.Item(0).Timestamp(), Stamp(2024, 3, 5, 14, 7, 9, 45));
    EXPECT_EQ(log.Item(0).Packet().ToString(), "0F F8 21 02 02 01 D3 04");
    // The direction word is compared with its case: "recv" is not taken for RECV, and the event
    // counts as outgoing.
    EXPECT_EQ(log.Item(1).Direction(), TPacketDirection::pOut);
    // The last part of the time is a number of milliseconds, not a decimal fraction: ":7" means 7
    // ms and not 700.
    EXPECT_EQ(log.Item(1).Timestamp(), Stamp(2024, 3, 5, 14, 7, 9, 7));
    // Fields may have one or three digits, fff giving FF and 0f8 giving F8. The bytes that the
    // line does not supply are zero.
    EXPECT_EQ(log.Item(1).Packet().ToString(), "FF F8 21 00 00 00");
    // Without byte fields the event holds the frame of a new TPacket, which is where F8 comes
    // from.
    EXPECT_EQ(log.Item(2).Packet().ToString(), "00 F8 00 00 00 00");
    EXPECT_EQ(log.PacketsIn(), 2);
    // The first frame has 8 bytes and the third 6; the second one counts as outgoing.
    EXPECT_EQ(log.BytesIn(), 14);
    EXPECT_EQ(log.PacketsOut(), 1);
}

TEST(PacketLogFile, LoadingStopsAtTheFirstEmptyLineAndReplacesTheLog)
{
    const struct
    {
        QByteArray text;
        int count;
    } cases[] = {
        {"", 0},
        {"\r\n" + QByteArray(Line1) + "\r\n", 0},
        {QByteArray(Line1) + "\r\n\r\n" + Line2 + "\r\n", 1},
        {QByteArray(Line1) + "\n", 1},                          // LF alone ends no line
        {QByteArray(Line1) + "\r" + Line2, 2},
    };
    for (const auto& c : cases) {
        TPacketLog log;
        // This event must be gone after each load, even when the text is empty and nothing takes
        // its place.
        log.Add(TTimestamp(), TPacketDirection::pIn, TPacket());
        EXPECT_EQ(Load(log, c.text), QString());
        EXPECT_EQ(log.Count(), c.count) << c.text.constData();
        // The counters have to restart together with the list, or the old event would still be
        // counted here.
        EXPECT_EQ(log.PacketsIn() + log.PacketsOut(), c.count);
    }
}

TEST(PacketLogFile, DamagedLinesAreReportedAndKeepWhatWasLoaded)
{
    const QByteArray first = QByteArray(Line1) + "\r\n";
    // A frame has room for 14 bytes: four in front, up to eight of data and two at the end, so the
    // line with 15 fails. The announced length is in the low half of the fourth byte: 0F announces
    // 15 and 49 announces 9, both above 8, while the 40 in Line2 announces none.
    const struct
    {
        QByteArray line;
        const char* message;
    } cases[] = {
        {"05/03/2024 14:07:09.045 RECV 0F F8 2G 00 00 04", "Line 2: \"2G\" is not a hexadecimal byte."},
        {"05/03/2024 14:07:09.045 RECV 0F F8 -1 00 00 04", "Line 2: \"-1\" is not a hexadecimal byte."},
        {"05/03/2024 14:07:09.045", "Line 2 holds fewer than three fields."},
        {" \t ", "Line 2 holds fewer than three fields."}, // not empty, but without fields
        {"05/03/2024 14:07:09.045 RECV 0F F8 21 08 01 02 03 04 05 06 07 08 00 04 00",
         "Line 2 holds more bytes than a frame can hold."},
        // Lines ended by LF alone run together into one line.
        {QByteArray(Line2) + "\n" + Line2, "Line 2: \"0405/03/2024\" is not a hexadecimal byte."},
        {"05/03/2024 14:07:09.045 RECV 0F F8 21 0F 01 02 04", "Line 2: the frame announces more than 8 data bytes."},
        {"05/03/2024 14:07:09.045 RECV 0F F8 21 49 01 02 04", "Line 2: the frame announces more than 8 data bytes."},
    };
    for (const auto& c : cases) {
        TPacketLog log;
        EXPECT_EQ(Load(log, first + c.line + "\r\n" + Line2 + "\r\n"), c.message) << c.line.constData();
        // The intact line after the damaged one is not loaded either, since the error ends the
        // loading.
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.PacketsIn(), 1);
        EXPECT_EQ(log.Item(0).Packet().ToString(), "0F F8 21 02 02 01 D3 04");
    }

    // A field of any length is quoted in short.
    TPacketLog log;
    // A field of a million characters is cut to its first 40 plus an ellipsis, which keeps the
    // message short.
    EXPECT_EQ(Load(log, first + "05/03/2024 14:07:09.045 RECV 0F F8 " + QByteArray(1 << 20, 'G') + "\r\n"),
              QStringLiteral("Line 2: \"") + QString(40, u'G') + QStringLiteral("\u2026\" is not a hexadecimal byte."));
}

TEST(PacketLogFile, UnreadableDateAndTimeLeaveAPartlySetTimestamp)
{
    // Taken before any line is loaded, this is the lower bound for the parts that are filled from
    // the clock.
    const QDateTime before = QDateTime::currentDateTime();
    const int year = before.date().year();
    // Parts are taken until the first bad one. For 30/02/2024 the year and month hold and the day
    // falls back to 1, while a month of 13 leaves 1 January of 2024. After a bad date the time is
    // not read at all. A surplus date part is ignored, but a surplus time part costs the
    // milliseconds.
    const struct
    {
        const char* date;
        const char* time;
        QDate expectedDate;
        // Components read from the line; -1 keeps the present moment's.
        int hour, minute, second, msec;
    } cases[] = {
        {"31-12-2024", "14:07:09.045", QDate(year, 1, 1), -1, -1, -1, -1}, // other separators
        {"31.12.2024", "14:07:09.045", QDate(year, 1, 1), -1, -1, -1, -1},
        {"30/02/2024", "14:07:09.045", QDate(2024, 2, 1), -1, -1, -1, -1},
        {"05/13/2024", "14:07:09.045", QDate(2024, 1, 1), -1, -1, -1, -1},
        {"05/03/0", "14:07:09.045", QDate(year, 1, 1), -1, -1, -1, -1},
        {"05/03/2024/7", "14:07:09.045", QDate(2024, 3, 5), 14, 7, 9, 45},
        {"05/03/2024", "14-07-09", QDate(2024, 3, 5), -1, -1, -1, -1},
        {"05/03/2024", "14:7", QDate(2024, 3, 5), 14, 7, -1, -1},
        {"05/03/2024", "14:07:09", QDate(2024, 3, 5), 14, 7, 9, -1},
        {"05/03/2024", "14:07:60.000", QDate(2024, 3, 5), 14, 7, -1, -1},
        {"05/03/2024", "14:07:09:1000", QDate(2024, 3, 5), 14, 7, 9, -1},
        {"05/03/2024", "14:07:09:045:1", QDate(2024, 3, 5), 14, 7, 9, -1},
        {"05/03/2024", "24:00:00.000", QDate(2024, 3, 5), -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        TPacketLog log;
        const QByteArray line = QByteArray(c.date) + " " + c.time + " RECV 0F F8 00 00 F9 04\r\n";
        ASSERT_EQ(Load(log, line), QString()) << line.constData();
        ASSERT_EQ(log.Count(), 1);
        const TTimestamp t = log.Item(0).Timestamp();
        EXPECT_EQ(t.Date(), c.expectedDate) << line.constData();
        const QTime now = QTime::currentTime();
        // The hour must lie between the hours before and after loading. Minutes, seconds and
        // milliseconds can wrap in that span, so they are held to their natural range.
        const auto check = [&](int expected, int actual, int present, int lower, const char* what) {
            if (expected >= 0) {
                EXPECT_EQ(actual, expected) << what << " " << line.constData();
            } else if (before.time() <= now) { // no midnight in between
                EXPECT_TRUE(actual >= lower && actual <= present) << what << " " << line.constData();
            }
        };
        check(c.hour, t.Time().hour(), now.hour(), before.time().hour(), "hour");
        check(c.minute, t.Time().minute(), 59, 0, "minute");
        check(c.second, t.Time().second(), 59, 0, "second");
        check(c.msec, t.Time().msec(), 999, 0, "msec");
    }
}

TEST(PacketLogFile, Files)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath("traffic.log");
    TPacketLog log;
    log.Add(Stamp(2024, 3, 5, 14, 7, 9, 45), TPacketDirection::pIn, Frame(TPriority::yqHigh, 0x21, {0x02, 0x01}));
    TPacketLogTextWriter(log).SaveToFile(name);
    TPacketLog back;
    TPacketLogTextReader(back).LoadFromFile(name);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Item(0).ToString(), log.Item(0).ToString());

    // Both directions report a path that cannot be opened as an exception, so callers need not
    // test a result.
    EXPECT_THROW(TPacketLogTextReader(back).LoadFromFile(dir.filePath("missing.log")), Exception);
    EXPECT_THROW(TPacketLogTextWriter(log).SaveToFile(dir.filePath("no/such/folder.log")), Exception);
}

TEST(PacketLogFile, AFailedSaveLeavesTheOldFile)
{
    struct TFailingWriter : TPacketLogTextWriter
    {
        using TPacketLogTextWriter::TPacketLogTextWriter;
        void SaveToStream(QIODevice& stream) override
        {
            // The full text is written before the failure, so a writer working directly on the
            // target would already have replaced its contents.
            TPacketLogTextWriter::SaveToStream(stream);
            throw Exception(QStringLiteral("disk full"));
        }
    };
    QTemporaryDir dir;
    const QString name = dir.filePath("traffic.log");
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(Line2);
    }
    TPacketLog log;
    log.Add(TTimestamp(), TPacketDirection::pIn, TPacket());
    EXPECT_THROW(TFailingWriter(log).SaveToFile(name), Exception);
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old bytes must be back exactly as written, which also rules out a truncated file.
    EXPECT_EQ(old.readAll(), Line2);
}
