#pragma once

#include <QString>

#include <cstdint>

namespace Quorix {

// The short English name of a command byte (data byte 0 of a frame), "Unknown 1A" for a byte
// without a name. The names are fixed: they are not translated.
QString GetCommandName(uint8_t command);

} // namespace Quorix
