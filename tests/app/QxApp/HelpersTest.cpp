/*
 * Pins the results of small helpers that write durations and addresses as text, pack fields into
 * masked bits, interpolate, search for the nearest value and find the user's folders. Their
 * results are compared with values worked out by hand, with edge cases such as zero, a tie, a bad
 * mask and the limit of an int among them. The tests share no fixture, but the address notation is
 * a global that one of them has to put back.
 */
#include "app/QxApp/Folders.h"
#include "app/QxApp/Numbers.h"
#include "app/QxApp/Texts.h"

#include "support/ExceptionMessage.h"

#include "Quorix/Utils/Address.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <array>
#include <limits>
#include <vector>

using namespace Quorix;

namespace {

struct TMaskCase
{
    uint8_t Value;
    uint8_t Mask;
    uint8_t Field;
    uint8_t Result;
};

} // namespace

TEST(DurationText, LargestUnitAndEveryOneBelow)
{
    // Hours are the largest unit and run past 24: 90061 is 25 * 3600 + 61, so it reads "25h 1m
    // 1s". Units below the largest stay in the text even at zero.
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "0s"}, {59, "59s"}, {60, "1m 0s"}, {61, "1m 1s"}, {3599, "59m 59s"}, {3600, "1h 0m 0s"}, {3605, "1h 0m 5s"},
        {90061, "25h 1m 1s"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatDuration(seconds), QLatin1String(text)) << seconds;
}

TEST(AddressListText, FollowsTheAddressNotation)
{
    // The notation outlives this test, so it is kept here and restored at the end. The checks are
    // EXPECTs, which let a failed run still reach that last line.
    const bool decimal = UseDecimalAddresses;
    const std::array<uint8_t, 3> addresses = {0x0A, 0xFF, 0x01};
    UseDecimalAddresses = false;
    EXPECT_EQ(AddressesToText(addresses), QStringLiteral("0A,FF,01"));
    UseDecimalAddresses = true;
    EXPECT_EQ(AddressesToText(addresses), QStringLiteral("10,255,1"));
    EXPECT_EQ(AddressesToText({}), QString());
    UseDecimalAddresses = decimal;
}

TEST(MaskedValue, FieldsInsideOneByte)
{
    // The bits outside the mask must survive: 0x07 with mask 24 and field 3 gives 3 << 3 = 0x18,
    // and the untouched 0x07 makes it 0x1F.
    const std::vector<TMaskCase> cases = {
        {0xC0, 192, 1, 0x40}, {0x07, 24, 3, 0x1F}, {0xFF, 7, 0, 0xF8}, {0x00, 255, 0xAB, 0xAB},
        {0x00, 16, 1, 0x10},  {0x00, 32, 1, 0x20}, {0x00, 96, 3, 0x60}, {0x00, 128, 1, 0x80},
        {0x00, 24, 7, 0x18}, // the bit of the field beyond the mask is dropped
    };
    for (const TMaskCase& c : cases)
        EXPECT_EQ(SetMaskedValue(c.Value, c.Mask, c.Field), c.Result) << int(c.Value) << " " << int(c.Mask);
    EXPECT_EQ(GetMaskedValue(0x1F, 24), 3);
    // Every field that fits the mask comes back.
    for (uint8_t mask : {7, 16, 24, 32, 96, 128, 192, 255})
        for (int field = 0; field <= mask >> MaskShift(mask); ++field)
            EXPECT_EQ(GetMaskedValue(SetMaskedValue(0x5A, mask, uint8_t(field)), mask), field) << int(mask);
    // A single bit is not enough to make a mask valid: 16 and 32 pass above, 8 throws and is named
    // in the message.
    EXPECT_EQ(QuorixTest::MessageOf([] { MaskShift(8); }), QStringLiteral("Invalid mask 8"));
    EXPECT_THROW(GetMaskedValue(1, 3), Exception);
    EXPECT_THROW(SetMaskedValue(1, 0, 0), Exception);
}

TEST(Interpolation, StraightLineAndEqualX)
{
    EXPECT_DOUBLE_EQ(Interpolate(5, 0, 10, 100, 200), 150);
    // An x outside the two points is not clamped: the line goes on, 10 per step, from 200 at 10 to
    // 250 at 15.
    EXPECT_DOUBLE_EQ(Interpolate(15, 0, 10, 100, 200), 250);
    EXPECT_DOUBLE_EQ(Interpolate(0, 10, 0, 100, 200), 200);
    // Two points with the same x: the first y, not a division by zero.
    EXPECT_DOUBLE_EQ(Interpolate(3, 4, 4, 7, 9), 7);
    EXPECT_DOUBLE_EQ(Interpolate(4, 4, 4, 7, 9), 7);
}

TEST(NearestIndex, ClosestValueFirstOnATie)
{
    const std::vector<int> values = {10, 20, 30, 20};
    // The second argument is the last index searched, itself included: 0 looks at the first value
    // alone, and 9 stops at the end of the list.
    EXPECT_EQ(FindNearestIndex(values, 3, 19), 1);
    EXPECT_EQ(FindNearestIndex(values, 3, 25), 1); // 20 and 30 are as far: the first wins
    EXPECT_EQ(FindNearestIndex(values, 3, 1000), 2);
    EXPECT_EQ(FindNearestIndex(values, 0, 1000), 0);
    EXPECT_EQ(FindNearestIndex(values, 9, 1000), 2);
    EXPECT_EQ(FindNearestIndex({}, 3, 5), -1);
    // The distance from the smallest int to 0 is 2^31, more than an int holds. A value counts as
    // found only when its distance is below the largest int, so -1 still gives no index and -2 is
    // the first to give one.
    const std::vector<int> far = {std::numeric_limits<int>::min()};
    EXPECT_EQ(FindNearestIndex(far, 0, 0), -1);
    EXPECT_EQ(FindNearestIndex(far, 0, -1), -1);
    EXPECT_EQ(FindNearestIndex(far, 0, -2), 0);
}

TEST(UserFolders, BackupAndPacketLogFoldersAreMade)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(GetBackupFolder(), data + QStringLiteral("/QuorixLink/Backups/"));
    EXPECT_EQ(GetPacketLogFolder(), data + QStringLiteral("/QuorixLink/Packet logs/"));
    EXPECT_TRUE(QFileInfo(GetBackupFolder()).isDir());
    EXPECT_TRUE(QFileInfo(GetPacketLogFolder()).isDir());

    const QString documents = GetSpecialFolderPath(QStandardPaths::DocumentsLocation, true);
    EXPECT_TRUE(QFileInfo(documents).isDir());
}
