#pragma once

#include <cstdint>
#include <vector>

namespace QuorixTest {

// The default solar calendar as modules keep it: the time of 21 December, then the signed minute
// steps to each next cycle; one run for sunrise, one for sunset.
inline const std::vector<uint8_t> SunriseRun{8, 42, 0xF5, 0xEC, 0xE3, 0xE7, 0xDD, 0xDF, 0xDE, 0xE5, 0xE8, 0xF2, 0xFD, 7,
                                             17, 21, 24, 24, 24, 23, 26, 26, 26, 21, 14, 2};
inline const std::vector<uint8_t> SunsetRun{16, 39, 23, 26, 28, 21, 27, 24, 26, 23, 23, 18, 9, 0xFE, 0xF2, 0xEA, 0xE2,
                                            0xE0, 0xDC, 0xE1, 0xDE, 0xE4, 0xEA, 0xF5, 1, 13};

} // namespace QuorixTest
