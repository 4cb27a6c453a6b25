#pragma once

#include <array>
#include <cstdint>

namespace Quorix {

class TPacket;

// The keyless byte transform of the data of firmware transfer frames: every byte has its bit
// order reversed and is then XORed with 0x5A. Because 0x5A reads the same in both bit orders, the
// transform is its own inverse.
extern const std::array<uint8_t, 256> FirmwareDataTransform;

// Transform the data bytes after the command byte in place; a packet with fewer than two data
// bytes stays as it is. The two have the same effect.
void EncodeFirmwarePacketData(TPacket& packet);
void DecodeFirmwarePacketData(TPacket& packet);

} // namespace Quorix
