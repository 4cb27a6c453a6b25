#pragma once

#include <cmath>
#include <cstdint>

namespace Quorix {

// Rounds to the nearest integer, halves to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2), as the module
// firmware's conversions expect. Use this, not qRound or std::round, for stored values.
inline int64_t Round(double value)
{
    return static_cast<int64_t>(std::nearbyint(value));
}

} // namespace Quorix
