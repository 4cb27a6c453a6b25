/*
 * Checks the order in which TScanGenerator lists the bus addresses of a range for each scan
 * pattern. Both ends belong to the range, and a start above the end gives an empty list. Small
 * ranges are compared with lists written by hand, and the whole bus with lists built by simple
 * loops. The order is the point of a pattern, so sorting is used only to prove that no address is
 * missing or repeated.
 */
#include "Quorix/ScanGenerator.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Quorix;
using QuorixTest::JoinBytes;

namespace {

std::vector<uint8_t> Generate(int from, int to, TScanPattern pattern)
{
    std::vector<uint8_t> list{0x77}; // emptied first
    TScanGenerator::Generate(list, uint8_t(from), uint8_t(to), pattern);
    return list;
}

// The counter is an int so that a range up to 255 ends; a uint8_t would wrap to 0 and loop for
// ever.
std::vector<uint8_t> Range(int from, int to)
{
    std::vector<uint8_t> list;
    for (int a = from; a <= to; ++a)
        list.push_back(uint8_t(a));
    return list;
}

} // namespace

TEST(ScanGenerator, OrdersOfSmallRanges)
{
    struct Case
    {
        int From, To;
        TScanPattern Pattern;
        std::vector<uint8_t> Expected;
    };
    // Middle-heavy starts at the rounded-down middle and steps out, lower side first: 0 to 3 gives
    // 1, 0, 2 and then 3 alone. Normal puts FF first if the range holds it. Smart starts with FE
    // and FF where present, then takes low hex digits 0 to 9 and last A to F, so 10 comes before
    // 0A.
    const Case cases[] = {
        {0, 3, TScanPattern::spMiddleHeavy, {1, 0, 2, 3}},
        {5, 5, TScanPattern::spMiddleHeavy, {5}},
        {6, 5, TScanPattern::spMiddleHeavy, {}},
        {10, 14, TScanPattern::spMiddleHeavy, {12, 11, 13, 10, 14}},
        {1, 3, TScanPattern::spReverse, {3, 2, 1}},
        {6, 5, TScanPattern::spReverse, {}},
        {0xF0, 0xFF, TScanPattern::spNormal, JoinBytes({{0xFF}, Range(0xF0, 0xFE)})},
        {3, 5, TScanPattern::spNormal, {3, 4, 5}},
        {0xFF, 0xFF, TScanPattern::spNormal, {0xFF}},
        {0x20, 0x20, TScanPattern::spSmart, {0x20}},
        {0xFF, 0xFF, TScanPattern::spSmart, {0xFE, 0xFF}},
        {0x08, 0x12, TScanPattern::spSmart, {0x08, 0x09, 0x10, 0x11, 0x12, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}},
        {0xF8, 0xFE, TScanPattern::spSmart, {0xFE, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Generate(c.From, c.To, c.Pattern), c.Expected) << c.From << ".." << c.To << " pattern " << int(c.Pattern);
}

TEST(ScanGenerator, WholeBusOrders)
{
    EXPECT_EQ(Generate(0, 255, TScanPattern::spNormal), JoinBytes({{0xFF}, Range(0, 0xFE)}));

    std::vector<uint8_t> smart{0xFE, 0xFF};
    for (int high = 0; high < 16; ++high)
        for (int low = 0; low <= 9; ++low)
            smart.push_back(uint8_t(high << 4 | low));
    // The bound leaves out FE and FF, which already stand at the front. The total is 2 + 160 + 94
    // = 256 addresses.
    for (int high = 0; high < 16; ++high)
        for (int low = 10; low <= 15 && (high << 4 | low) < 0xFE; ++low)
            smart.push_back(uint8_t(high << 4 | low));
    EXPECT_EQ(Generate(0, 255, TScanPattern::spSmart), smart);

    const auto middle = Generate(0, 255, TScanPattern::spMiddleHeavy);
    EXPECT_EQ(std::vector<uint8_t>(middle.begin(), middle.begin() + 5), (std::vector<uint8_t>{127, 126, 128, 125, 129}));
    // The middle is 127, so the lower side ends at 0 together with 254, and 255 is left without a
    // partner.
    EXPECT_EQ(std::vector<uint8_t>(middle.end() - 5, middle.end()), (std::vector<uint8_t>{1, 253, 0, 254, 255}));

    std::vector<uint8_t> reverse = Range(0, 255);
    std::reverse(reverse.begin(), reverse.end());
    EXPECT_EQ(Generate(0, 255, TScanPattern::spReverse), reverse);

    // Every pattern visits each address once.
    for (TScanPattern p : {TScanPattern::spNormal, TScanPattern::spSmart, TScanPattern::spMiddleHeavy, TScanPattern::spReverse}) {
        auto all = Generate(0, 255, p);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, Range(0, 255)) << int(p);
    }
}
