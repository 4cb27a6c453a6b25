#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The arc-power levels of the DALI level bytes on the logarithmic dimming curve: level n from 1 to
// 253 is 10^((n - 1) * 3 / 253 - 1) percent, rounded to three decimals below 2 and to two decimals
// from 2 on; level 0 is 0 and level 254 is 100. The texts carry three decimals and a decimal comma
// whatever the user's locale ("0,100", "3,040", "100,00"); 255 is "N/A".
namespace Quorix {

// Indexed by the level byte.
const std::array<QString, 256>& DaliLevelTexts();
// The text of a level followed by the percent sign of the interface language ("N/A" stays as it is).
QString DaliPercentLevelText(uint8_t level);
// The numbers of the texts of levels 0 to 254.
const std::array<double, 255>& DaliLevelValues();

} // namespace Quorix
