/*
 * Pins the bit, byte, nibble, range and rounding helpers, then the setters and getters of the
 * packed edge-lit bytes. The functions work on their arguments alone, so the tests share no state.
 * Values at and just past the limits show where a helper clamps, wraps or falls back to zero. An
 * edge-lit setter takes the old byte and returns it with one field replaced, so calls can be
 * chained to build a byte.
 */
#include "Quorix/Utils/EdgeLit.h"
#include "Quorix/Utils/Numbers.h"

#include <gtest/gtest.h>

#include <array>

using namespace Quorix;

TEST(Numbers, BitTests)
{
    // The second argument is a mask whose bits must all be set: 0x04 & 0x05 is 0x04, not the mask,
    // hence false. An empty mask is always met.
    EXPECT_TRUE(IsBitSet(0x05, 0x05));
    EXPECT_FALSE(IsBitSet(0x04, 0x05));
    EXPECT_TRUE(IsBitSet(0x00, 0x00));
    EXPECT_TRUE(IsBitSet(0xA7, 0x00));
    // Takes a bit number, not a mask: bit 3 is 0x08, and 0xFF without it is 0xF7.
    EXPECT_EQ(SetBit(0xFF, 3, false), 0xF7);
    EXPECT_EQ(SetBit(0x00, 7, true), 0x80);
    EXPECT_EQ(SetBit(0x80, 7, true), 0x80);
    EXPECT_EQ(BitsToByte(true, false, true, false, false, true, false, true), 0xA5);
    EXPECT_EQ(ByteToBinaryText(0xA5), "10100101");
    EXPECT_EQ(ByteToBinaryText(0x00), "00000000");
}

TEST(Numbers, BytesAndNibbles)
{
    EXPECT_EQ(GetByte0(0x123456), 0x56);
    EXPECT_EQ(GetByte1(0x123456), 0x34);
    EXPECT_EQ(GetByte2(0x123456), 0x12);
    EXPECT_EQ(GetByte2(-1), 0xFF);
    EXPECT_EQ(HighNibble(0xA5), 0x0A);
    EXPECT_EQ(LowNibble(0xA5), 0x05);
    // The low nibble comes first, and the upper half of each argument is dropped: 5 from 0x15, A
    // from 0xFA.
    EXPECT_EQ(NibblesToByte(0x15, 0xFA), 0xA5);
    struct Case { char16_t c; uint8_t n; };
    // Only capitals count as hex digits; a lower-case letter gives 0, just like a character that
    // is no digit.
    for (const Case& c : {Case{u'0', 0}, Case{u'9', 9}, Case{u'A', 10}, Case{u'F', 15}, Case{u'a', 0}, Case{u'G', 0},
                          Case{u' ', 0}})
        EXPECT_EQ(HexCharToNibble(QChar(c.c)), c.n) << char(c.c);
    EXPECT_EQ(NibbleToHexChar(0), u'0');
    EXPECT_EQ(NibbleToHexChar(9), u'9');
    EXPECT_EQ(NibbleToHexChar(10), u'A');
    EXPECT_EQ(NibbleToHexChar(15), u'F');
    EXPECT_EQ(NibbleToHexChar(16), QChar(0));
    EXPECT_EQ(NibbleToHexChar(-1), QChar(0));
}

TEST(Numbers, SignedInt24)
{
    // The lowest byte comes first, and the top bit of the third is the sign: 0x800000 is -8388608.
    EXPECT_EQ(BytesToInt24(0x00, 0x00, 0x80), -8388608);
    EXPECT_EQ(BytesToInt24(0xFF, 0xFF, 0x7F), 8388607);
    EXPECT_EQ(BytesToInt24(0xFF, 0xFF, 0xFF), -1);
    EXPECT_EQ(BytesToInt24(0x56, 0x34, 0x12), 0x123456);
    for (int v : {8388608, 100000000, INT_MAX})
        EXPECT_EQ(ClampToInt24(v), 8388607) << v;
    for (int v : {-8388609, -100000000, INT_MIN})
        EXPECT_EQ(ClampToInt24(v), -8388608) << v;
    EXPECT_EQ(ClampToInt24(8388607), 8388607);
    EXPECT_EQ(ClampToInt24(-8388608), -8388608);
}

TEST(Numbers, Ranges)
{
    EXPECT_EQ(ClampToByte(-1), 0);
    EXPECT_EQ(ClampToByte(256), 255);
    EXPECT_EQ(ClampToByte(77), 77);
    // Arguments are value, minimum, maximum. When the limits cross, the byte version returns the
    // maximum (3) but the integer version below returns the minimum (10).
    EXPECT_EQ(EnsureByteRange(10, 5, 3), 3);
    EXPECT_EQ(EnsureByteRange(10, 5, 20), 10);
    EXPECT_EQ(EnsureByteRange(0, 50, 20), 20);
    EXPECT_EQ(EnsureIntRange(5, 10, 3), 10);
    EXPECT_EQ(EnsureIntRange(50, 0, 20), 20);
    EXPECT_EQ(EnsureIntRange(-50, 0, 20), 0);
    const std::array<uint8_t, 3> bytes{1, 2, 0xFF};
    EXPECT_TRUE(ByteArrayContains(0xFF, bytes));
    EXPECT_FALSE(ByteArrayContains(3, bytes));
    EXPECT_FALSE(ByteArrayContains(0, {}));
}

TEST(Numbers, RoundFractionAndMapRange)
{
    // The fraction 0.25 times 10 is 2.5, a half that goes to the even 2, hence 2.2.
    EXPECT_DOUBLE_EQ(RoundFractionToSteps(2.25, 10), 2.2);
    EXPECT_DOUBLE_EQ(RoundFractionToSteps(2.26, 10), 2.3);
    EXPECT_DOUBLE_EQ(RoundFractionToSteps(-2.25, 10), -2.2);
    // Only the fraction is rounded, halves to even: 7.5 keeps 7.
    EXPECT_DOUBLE_EQ(RoundFractionToSteps(7.5, 1), 7.0);
    // 0.75 times 2 is 1.5, rounded to 2 steps, a whole unit that carries 7 to 8.
    EXPECT_DOUBLE_EQ(RoundFractionToSteps(7.75, 2), 8.0);
    EXPECT_DOUBLE_EQ(MapRange(5, 0, 10, 100, 200), 150);
    // Values outside the source range are extrapolated, not clamped: 100 + 20 * 10 = 300.
    EXPECT_DOUBLE_EQ(MapRange(20, 0, 10, 100, 200), 300);
    EXPECT_DOUBLE_EQ(MapRange(0, 0, 10, 200, 100), 200);
}

TEST(EdgeLit, FieldsReplaceOnlyTheirOwnBits)
{
    // Priority occupies bits 5 and 6, so clearing it takes 0x60 from 0xFF.
    EXPECT_EQ(SetEdgeLitPriority(0xFF, 0), 0x9F);
    EXPECT_EQ(SetUnlockKeyPressPage(0x60, 3), 0x63);
    EXPECT_EQ(SetEdgeLitBlink(0x00, true), 0x80);
    EXPECT_EQ(SetEdgeLitColorNumber(0xFF, 0), 0xE0);
    // The page is the high nibble; the edges below are bits 0 to 3 in the order left, top, right,
    // bottom.
    EXPECT_EQ(SetEdgeLitPage(0x0F, 0x0A), 0xAF);
    EXPECT_EQ(SetEdgeLitLeftEdge(0, true), 0x01);
    EXPECT_EQ(SetEdgeLitTopEdge(0, true), 0x02);
    EXPECT_EQ(SetEdgeLitRightEdge(0, true), 0x04);
    EXPECT_EQ(SetEdgeLitBottomEdge(0xFF, false), 0xF7);
    EXPECT_EQ(SetUnlockKeyPress(0x1F, true), 0x9F);

    const uint8_t colour = 0xD5; // blink, priority 2, colour 21
    EXPECT_TRUE(GetEdgeLitBlink(colour));
    EXPECT_EQ(GetEdgeLitPriority(colour), 2);
    EXPECT_EQ(GetEdgeLitColorNumber(colour), 21);
    const uint8_t pageEdges = 0x3A; // page 3, top and bottom
    EXPECT_EQ(GetEdgeLitPage(pageEdges), 3);
    EXPECT_FALSE(GetEdgeLitLeftEdge(pageEdges));
    EXPECT_TRUE(GetEdgeLitTopEdge(pageEdges));
    EXPECT_FALSE(GetEdgeLitRightEdge(pageEdges));
    EXPECT_TRUE(GetEdgeLitBottomEdge(pageEdges));
    const uint8_t unlock = 0xF4; // key press, bits 5..6 set, page 20
    // The page is the low five bits, 10100 = 20; the set bits 5 and 6 must not leak into it.
    EXPECT_TRUE(GetUnlockKeyPress(unlock));
    EXPECT_EQ(GetUnlockKeyPressPage(unlock), 20);
}
