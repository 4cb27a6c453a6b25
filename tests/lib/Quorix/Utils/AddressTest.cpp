/*
 * Checks how addresses turn into text and back in hexadecimal and decimal. The notation is one
 * process-wide flag that formatter and parsers read at call time, so each test sets it before the
 * calls it governs. The fixture brings back the earlier flag, so the tests can run in any order.
 */
#include "Quorix/Utils/Address.h"

#include <gtest/gtest.h>

using namespace Quorix;

namespace {

// Sets the notation for one test and restores the process-wide flag afterwards.
class Notation : public ::testing::Test
{
protected:
    void TearDown() override { UseDecimalAddresses = FSaved; }
    void Use(bool decimal) { UseDecimalAddresses = decimal; }

private:
    // Initialised while the fixture is built, before a test body can call Use, so it holds the
    // flag as it was before the test.
    bool FSaved = UseDecimalAddresses;
};

} // namespace

TEST_F(Notation, FormatAddressClampsAndFollowsTheNotation)
{
    struct Case { int address; const char* hex; const char* decimal; };
    for (const Case& c : {Case{-5, "00", "0"}, Case{0, "00", "0"}, Case{10, "0A", "10"}, Case{171, "AB", "171"},
                          Case{255, "FF", "255"}, Case{300, "FF", "255"}}) {
        Use(false);
        EXPECT_EQ(FormatAddress(c.address), c.hex) << c.address;
        Use(true);
        EXPECT_EQ(FormatAddress(c.address), c.decimal) << c.address;
    }
}

TEST_F(Notation, TryParseAddressReadsTheNotationWithoutRangeCheck)
{
    struct Case { bool decimal; const char* text; bool ok; int value; };
    // 1FF gives 256 + 240 + 15 = 511: a caller that needs a byte must check the range itself.
    for (const Case& c : {Case{false, "ff", true, 255}, Case{false, "FF", true, 255}, Case{false, "0f", true, 15},
                          Case{false, "1FF", true, 511}, Case{false, "", false, 0}, Case{false, "G1", false, 0},
                          Case{false, "0x10", false, 0}, Case{false, "$10", false, 0}, Case{false, "-1", false, 0},
                          Case{false, " 1", false, 0}, Case{false, "1 ", false, 0}, Case{true, "300", true, 300},
                          Case{true, "0", true, 0}, Case{true, "12", true, 12}, Case{true, "", false, 0},
                          Case{true, "ff", false, 0}, Case{true, "1.5", false, 0}}) {
        Use(c.decimal);
        // No case expects -99, so a parser that reports success without writing the value fails.
        int value = -99;
        EXPECT_EQ(TryParseAddress(c.text, value), c.ok) << c.text << " decimal " << c.decimal;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(Notation, ParseAddressGivesZeroForBadText)
{
    Use(false);
    EXPECT_EQ(ParseAddress("zz"), 0);
    // Zero stands for a valid "0" as well as for bad text; only TryParseAddress tells them apart.
    EXPECT_EQ(ParseAddress("0"), 0);
    EXPECT_EQ(ParseAddress("2a"), 42);
    Use(true);
    EXPECT_EQ(ParseAddress("2a"), 0);
    EXPECT_EQ(ParseAddress("42"), 42);
}
