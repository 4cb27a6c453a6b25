/*
 * Builds a 256-byte lookup table and runs packet data through it from index 1 on, so the command
 * byte stays readable.
 */
#include "Quorix/Core/Module/FirmwarePacketData.h"

#include "Quorix/IO/Packet.h"

#include <algorithm>

namespace Quorix {

namespace {

constexpr std::array<uint8_t, 256> TransformTable()
{
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        // For 0x01 the reversal gives 0x80 and the XOR 0xDA; 0xDA reversed is 0x5B, which the XOR
        // turns back into 0x01.
        int reversed = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (i & (1 << bit))
                reversed |= 0x80 >> bit;
        table[std::size_t(i)] = uint8_t(reversed ^ 0x5A);
    }
    return table;
}

} // namespace

const std::array<uint8_t, 256> FirmwareDataTransform = TransformTable();

void EncodeFirmwarePacketData(TPacket& packet)
{
    const int size = std::min<int>(packet.DataSize(), MaxDataSize);
    for (int i = 1; i < size; ++i)
        packet.SetData(i, FirmwareDataTransform[packet.Data(i)]);
}

void DecodeFirmwarePacketData(TPacket& packet)
{
    EncodeFirmwarePacketData(packet);
}

} // namespace Quorix
