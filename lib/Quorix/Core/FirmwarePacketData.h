#pragma once

#include <array>
#include <cstdint>

namespace Quorix {

class TPacket;

// The keyless byte transform of the data of firmware transfer frames. It maps every byte to one
// byte and is its own inverse. The modules' bootloaders define it; it is not known here, so the
// table is a placeholder (every byte maps to itself) until the real one is filled in.
extern const std::array<uint8_t, 256> FirmwareDataTransform;

// Transform the data bytes after the command byte in place; a packet with fewer than two data
// bytes stays as it is. The two have the same effect.
void EncodeFirmwarePacketData(TPacket& packet);
void DecodeFirmwarePacketData(TPacket& packet);

} // namespace Quorix
