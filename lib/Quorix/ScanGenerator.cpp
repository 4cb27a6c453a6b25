/*
 * Builds the order in which bus addresses are tried. Generate empties the list, and one helper per
 * pattern then appends to it. The helpers count in int, so that a loop can step beyond 0 or 255
 * and end.
 */
#include "Quorix/ScanGenerator.h"

namespace Quorix {

namespace {

void Normal(std::vector<uint8_t>& list, int from, int to)
{
    if (to == 0xFF) {
        list.push_back(0xFF);
        // Lowered so that the loop does not add 0xFF a second time.
        to = 0xFE;
    }
    for (int a = from; a <= to; ++a)
        list.push_back(uint8_t(a));
}

// The two addresses that modules leave the factory with or fall back to come first, then the
// addresses an installer types as round hexadecimal numbers.
void Smart(std::vector<uint8_t>& list, int from, int to)
{
    if (0xFE <= to)
        list.push_back(0xFE);
    if (to == 0xFF)
        list.push_back(0xFF);
    for (int a = from; a <= to && a < 0xFE; ++a)
        if ((a & 0x0F) <= 9)
            list.push_back(uint8_t(a));
    for (int a = from; a <= to && a < 0xFE; ++a)
        if ((a & 0x0F) > 9)
            list.push_back(uint8_t(a));
}

void MiddleHeavy(std::vector<uint8_t>& list, int from, int to)
{
    // The middle is added before any range test, so a reversed range has to leave here.
    if (from > to)
        return;
    // An even count takes the lower of its two middles: 10 to 13 gives 11, then 10, 12, 13.
    const int middle = from + (to - from) / 2;
    list.push_back(uint8_t(middle));
    for (int k = 1; middle - k >= from || middle + k <= to; ++k) {
        if (middle - k >= from)
            list.push_back(uint8_t(middle - k));
        if (middle + k <= to)
            list.push_back(uint8_t(middle + k));
    }
}

void Reverse(std::vector<uint8_t>& list, int from, int to)
{
    for (int a = to; a >= from; --a)
        list.push_back(uint8_t(a));
}

} // namespace

void TScanGenerator::Generate(std::vector<uint8_t>& list, uint8_t addrFrom, uint8_t addrTo, TScanPattern pattern)
{
    list.clear();
    switch (pattern) {
    case TScanPattern::spNormal:
        Normal(list, addrFrom, addrTo);
        break;
    case TScanPattern::spSmart:
        Smart(list, addrFrom, addrTo);
        break;
    case TScanPattern::spMiddleHeavy:
        MiddleHeavy(list, addrFrom, addrTo);
        break;
    case TScanPattern::spReverse:
        Reverse(list, addrFrom, addrTo);
        break;
    }
}

} // namespace Quorix
