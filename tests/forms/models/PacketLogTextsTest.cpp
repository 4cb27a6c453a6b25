/*
 * Checks the texts that a packet log shows for an event: the cells by column, the priority names,
 * the raw bytes and the counter lines. Events are built in memory with a fixed date and passed
 * straight to the text functions, so no log window or connection takes part. The direction test
 * goes further: it takes the keyword out of the cell text, builds a filter expression from it and
 * evaluates that on both events. The notation for addresses is a global switch that the cell texts
 * read when they are called.
 */
#include "forms/models/PacketLogTexts.h"
#include "forms/packetlog/LogFilterDialog.h"

#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Expressiontree.h"
#include "Quorix/Utils/Address.h"
#include "support/AddressNotation.h"
#include "support/PacketHelpers.h"
#include "support/TestLanguage.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace QuorixTest {
namespace {

using namespace Quorix;

// The date is fixed at 5 March 2024, so two events differ in time by just what the test passes in,
// and the date cell has one known text.
TPacketLogEvent LogEventAt(QTime time, TPacketDirection direction, const TPacket& packet)
{
    return TPacketLogEvent(TTimestamp::FromDateAndTime(QDate(2024, 3, 5), time), direction, packet);
}

TEST(PacketLogTexts, CellsOfAnEvent)
{
    // A named local, so it lasts to the end of the test, past the point where UseDecimalAddresses
    // is changed.
    const THexadecimalAddresses notation;
    const TPacketLogEvent event =
        LogEventAt(QTime(7, 8, 9, 45), TPacketDirection::pIn, Frame(TPriority::yqHigh, 0x2A, {0x00, 0x01, 0xFE}));
    const TPacketLogEvent earlier =
        LogEventAt(QTime(7, 8, 8, 990), TPacketDirection::pOut, Frame(TPriority::yqLow, 0x2A, {}, true));
    const TLogTextOptions plain;
    EXPECT_EQ(LogCellText(event, TLogColumn::lcDirection, plain, nullptr), "In");
    EXPECT_EQ(LogCellText(earlier, TLogColumn::lcDirection, plain, nullptr), "Out");
    EXPECT_EQ(LogCellText(event, TLogColumn::lcDate, plain, nullptr), "05/03/2024");
    // Milliseconds are padded to three digits: 45 reads ".045", not ".45".
    EXPECT_EQ(LogCellText(event, TLogColumn::lcTime, plain, nullptr), "07:08:09.045");
    EXPECT_EQ(LogCellText(event, TLogColumn::lcAddr, plain, nullptr), "2A");
    EXPECT_EQ(LogCellText(event, TLogColumn::lcCommand, plain, nullptr), event.Description());
    EXPECT_EQ(LogCellText(earlier, TLogColumn::lcCommand, plain, nullptr), "[scan]");
    EXPECT_EQ(LogCellText(event, TLogColumn::lcRtr, plain, nullptr), "Off");
    EXPECT_EQ(LogCellText(earlier, TLogColumn::lcRtr, plain, nullptr), "On");
    EXPECT_EQ(LogCellText(event, TLogColumn::lcDelay, plain, nullptr), "");
    // The last argument is the event to measure from: 9.045 s less 8.990 s gives 55 ms. With null
    // there is nothing to measure from and the cell stays empty, as the line before expects.
    EXPECT_EQ(LogCellText(event, TLogColumn::lcDelay, plain, &earlier), "+55");
    UseDecimalAddresses = true;
    // The same event now reads 42, which is 0x2A in decimal, so the notation is looked up at each
    // call and not kept in the event.
    EXPECT_EQ(LogCellText(event, TLogColumn::lcAddr, plain, nullptr), "42");
}

// The direction column shows what the display filter takes: the keyword ("In", "Out"), or in
// another language its word with the keyword, paired as the filter help pairs them. It reads
// apart from the "Rtr" column's on and off.
TEST(PacketLogTexts, TheDirectionShowsTheFiltersKeywordInEveryLanguage)
{
    const TPacketLogEvent in = LogEventAt(QTime(7, 8, 9), TPacketDirection::pIn, Frame(TPriority::yqHigh, 0x2A, {}));
    const TPacketLogEvent out = LogEventAt(QTime(7, 8, 9), TPacketDirection::pOut, Frame(TPriority::yqHigh, 0x2A, {}));
    const TPacketLogEvent rtr = LogEventAt(QTime(7, 8, 9), TPacketDirection::pIn, Frame(TPriority::yqHigh, 0x2A, {}, true));
    const TLogTextOptions plain;
    for (const char* language : {"en", "nl", "fr"}) {
        SCOPED_TRACE(language);
        const TInterfaceLanguage installed(QString::fromLatin1(language));
        ASSERT_EQ(installed.Error(), QString());
        // Created after the language is installed and anew in each round, so that its help text
        // and the cell texts are in the same language.
        const TLogFilterDialog help;
        const QString helpText = help.findChild<QLabel*>(QStringLiteral("lblFilterHelp"))->text();
        const QStringList onOff{LogCellText(in, TLogColumn::lcRtr, plain, nullptr),
                                LogCellText(rtr, TLogColumn::lcRtr, plain, nullptr)};
        for (const TPacketLogEvent* event : {&in, &out}) {
            const QString text = LogCellText(*event, TLogColumn::lcDirection, plain, nullptr);
            SCOPED_TRACE(text.toStdString());
            EXPECT_FALSE(onOff.contains(text, Qt::CaseInsensitive));
            // A text of the form "word (keyword)" is split at its last " (" and the closing
            // bracket is cut off. The help writes the pair the other way round, "keyword (word)",
            // so the two are swapped before the search. Without brackets the whole text, in lower
            // case, is the keyword.
            const bool paired = text.endsWith(u')') && text.contains(QStringLiteral(" ("));
            const QString keyword = paired ? text.section(QStringLiteral(" ("), -1).chopped(1) : text.toLower();
            if (paired) {
                const QString word = text.section(QStringLiteral(" ("), 0, -2).toLower();
                EXPECT_TRUE(helpText.contains(keyword + QStringLiteral(" (") + word + u')', Qt::CaseInsensitive))
                    << helpText.toStdString();
            }
            const std::unique_ptr<TBooleanExpressionTree> filter =
                TLexer::CreateExpressionTree(QStringLiteral("packet.direction == ") + keyword);
            ASSERT_TRUE(filter->IsValid()) << filter->Error().toStdString();
            TFilterContext context;
            context.SetEvent(&in);
            const bool passesIn = filter->Evaluate(context);
            context.SetEvent(&out);
            const bool passesOut = filter->Evaluate(context);
            // The loop runs over the addresses of the two events, so comparing pointers tells
            // which one the keyword came from. The filter must pass that event and reject the
            // other.
            EXPECT_EQ(passesIn, event == &in);
            EXPECT_EQ(passesOut, event == &out);
        }
    }
}

TEST(PacketLogTexts, PriorityNames)
{
    EXPECT_EQ(PriorityText(TPriority::yqLow), "Low");
    EXPECT_EQ(PriorityText(TPriority::yqHigh), "High");
    EXPECT_EQ(PriorityText(TPriority::yqFirmware), "Firmware");
    // The blank at the end belongs to the expected text.
    EXPECT_EQ(PriorityText(TPriority::yq3rdParty), "3rd Party ");
}

TEST(PacketLogTexts, RawPacketBytes)
{
    struct Case
    {
        std::vector<uint8_t> Data;
        bool Complete;
        bool Binary;
        const char* Text;
    };
    const TPacket none = Frame(TPriority::yqHigh, 0x01, {});
    // The first data byte is the command and is left out, so {00, 01, FE} reads "01 FE ". A blank
    // follows each byte, the last one too, and binary bytes have eight digits.
    const Case cases[] = {
        {{}, false, false, ""},
        {{0xFB}, false, false, ""}, // the command alone
        {{0xFB, 0x0A}, false, false, "0A "},
        {{0x00, 0x01, 0xFE}, false, false, "01 FE "},
        {{0x00, 0x81}, false, true, "10000001 "},
    };
    for (const Case& c : cases) {
        TLogTextOptions options;
        options.CompletePacket = c.Complete;
        options.Binary = c.Binary;
        EXPECT_EQ(RawPacketText(Frame(TPriority::yqHigh, 0x01, c.Data), options), c.Text) << c.Text;
    }
    TLogTextOptions complete;
    complete.CompletePacket = true;
    // toHex puts its separator between bytes but not after the last, hence the extra blank.
    EXPECT_EQ(RawPacketText(none, complete), QString(WireBytes(none).toHex(' ').toUpper()) + " ");
}

TEST(PacketLogTexts, CounterLines)
{
    EXPECT_EQ(ReceivedCounterText(12, 3, 120), "Packets received: 12 (3 shown) - 120 bytes total");
    // 5000000000 does not fit in 32 bits, so this line fails if the count is narrowed on its way
    // into the text.
    EXPECT_EQ(SentCounterText(5000000000LL, 0, 7), "Packets sent: 5000000000 (0 shown) - 7 bytes total");
}

} // namespace
} // namespace QuorixTest
