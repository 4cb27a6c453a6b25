/*
 * Feeds hex record text to TFirmwareParser and checks which bytes it keeps and which message an
 * unsound line raises. The fixture sets the read ranges before parsing, and Kept flattens
 * ProgramData into address and value pairs, so comparing them checks order as well as content.
 * Texts expected to raise each go to a fresh parser, so no state carries over between them.
 */
#include "Quorix/Firmware/Parser.h"
#include "support/ExceptionMessage.h"
#include "support/FirmwareImages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A parser that keeps 0x1000-0x1007 and 0x21000-0x21003.
class FirmwareParser : public ::testing::Test
{
protected:
    FirmwareParser() { Parser.ReadRanges() = {{0x1000, 0x1007}, {0x21000, 0x21003}}; }

    std::vector<std::pair<int32_t, uint8_t>> Kept() const
    {
        std::vector<std::pair<int32_t, uint8_t>> kept;
        for (const TFirmwareData& byte : Parser.ProgramData())
            kept.emplace_back(byte.Address, byte.Value);
        return kept;
    }

    TFirmwareParser Parser;
};

TEST_F(FirmwareParser, KeepsTheBytesInsideTheReadRangesInFileOrderAndDropsTheRest)
{
    // The first record straddles the end of the first range; the type-04 record moves the next
    // one to 0x21000; the end-of-file record ends nothing early.
    const QByteArray text = HexRecord(0x00, 0x1004, {1, 2, 3, 4, 5, 6}) + "\r\n" + HexRecord(0x04, 0, {0x00, 0x02})
                            + "\n" + HexRecord(0x00, 0x0FFE, {7, 8}) + "\r" + HexRecord(0x00, 0x1000, {9, 10}) + "\r\n"
                            + HexRecord(0x01, 0, {}) + "\r\n" + HexRecord(0x00, 0x1002, {11}).toLower();
    // The first record covers 0x1004-0x1009, so 5 and 6 fall past the inclusive end 0x1007. Data
    // 00 02 sets the base 0x20000: 7 and 8 land on 0x20FFE and 0x20FFF and are dropped, 9 lands on
    // 0x21000. The base outlives the end-of-file record, which puts 11 at 0x21002.
    Parser.ParseText(text);
    const std::vector<std::pair<int32_t, uint8_t>> expected{{0x1004, 1}, {0x1005, 2}, {0x1006, 3}, {0x1007, 4},
                                                            {0x21000, 9}, {0x21001, 10}, {0x21002, 11}};
    EXPECT_EQ(Kept(), expected);
}

TEST_F(FirmwareParser, AnUnsoundLineRaisesWithWhatIsWrong)
{
    QByteArray badChecksum = HexRecord(0x00, 0x1000, {1, 2});
    // Swapping the last digit for a different one keeps length and hex digits valid, so only the
    // checksum is wrong.
    badChecksum[badChecksum.size() - 1] = badChecksum.endsWith('0') ? '1' : '0';
    struct Row
    {
        QByteArray Text;
        QString Message;
    };
    const Row rows[] = {
        {"1000", QStringLiteral("Invalid start code encountered in line 1000")},
        {HexRecord(0x00, 0x1000, {1}) + "\r\n\r\n" + HexRecord(0x01, 0, {}),
         QStringLiteral("Invalid start code encountered in line ")},
        {HexRecord(0x00, 0x1000, {1, 2}) + "00", QStringLiteral("Invalid record size encountered")},
        {":0000000", QStringLiteral("Invalid record size encountered")},
        {badChecksum, QStringLiteral("Invalid checksum encountered in line ") + QString::fromLatin1(badChecksum)},
        {":0G00000000", QStringLiteral("'$0G' is not a valid integer value")},
        {":01100000ZZ00", QStringLiteral("'$ZZ' is not a valid integer value")},
        {HexRecord(0x04, 0, {}), QStringLiteral("Invalid record size encountered")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text.toStdString());
        TFirmwareParser parser;
        EXPECT_EQ(MessageOf([&] { parser.ParseText(row.Text); }), row.Message);
    }
}

TEST_F(FirmwareParser, ALineBreakAtTheEndStartsNoFurtherLine)
{
    for (const char* end : {"\r\n", "\n", "\r"}) {
        TFirmwareParser parser;
        EXPECT_NO_THROW(parser.ParseText(QByteArray(HexRecord(0x01, 0, {}) + end)));
    }
    // Empty text has no line at all, unlike the empty line between two records, which raises.
    EXPECT_NO_THROW(Parser.ParseText(QByteArray()));
}

} // namespace
