#pragma once

#include "Quorix/Enums.h"

#include <cstdint>
#include <vector>

namespace Quorix {

// The address orders of a bus scan.
class TScanGenerator
{
public:
    // Empties list and appends the addresses from addrFrom to addrTo (both included) in the
    // pattern's order:
    // - spNormal: 0xFF first when addrTo is 0xFF, then ascending;
    // - spSmart: 0xFE and 0xFF (as far as addrTo reaches them), then ascending every address
    //   whose low hexadecimal digit is 0 to 9, then every one whose low digit is A to F;
    // - spMiddleHeavy: the middle first, then alternately one below and one above it;
    // - spReverse: descending.
    static void Generate(std::vector<uint8_t>& list, uint8_t addrFrom, uint8_t addrTo, TScanPattern pattern);
};

} // namespace Quorix
