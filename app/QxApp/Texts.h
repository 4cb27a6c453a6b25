#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace Quorix {

// "1h 0m 5s", "2m 0s" or "59s": the largest unit present and every one below it.
QString FormatDuration(int seconds);
// Every address in the current address notation, joined by "," without blanks.
QString AddressesToText(std::span<const uint8_t> addresses);

} // namespace Quorix
