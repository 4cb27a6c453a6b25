#pragma once

#include "Quorix/IO/Packet.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Quorix {

// Cuts the byte stream of a bus connection into checked frames. Feed the received bytes,
// then call Next until it returns nothing.
class TPacketParser
{
public:
    static constexpr int BufferSize = 65536;
    static constexpr int MaxFill = BufferSize - 1;

    TPacketParser() = default;

    // Appends count bytes; raises EBusError "Buffer overflow." and appends nothing when the
    // parser would then hold more than MaxFill bytes.
    void Feed(const uint8_t* buffer, int count);
    // The oldest complete valid frame, or nothing; the frame's bytes leave the buffer.
    std::unique_ptr<TPacket> Next();
    void Clear();

    int Fill() const { return FFill; }
    int HeaderSize() const { return FHeaderSize; }

private:
    const uint8_t* Head() const { return FBuffer.data() + FStart; }
    int FrameLength() const { return (Head()[3] & 0x0F) + FHeaderSize + FFooterSize; }
    bool HeadIsValid() const;
    void DropToNextStart();
    void Remove(int count);

    // The held bytes are FBuffer[FStart .. FStart + FFill); taking a frame advances FStart
    // instead of moving the rest, and Feed moves the few held bytes down only when needed.
    std::array<uint8_t, BufferSize> FBuffer{};
    int FStart = 0;
    int FFill = 0;
    int FHeaderSize = 4;
    int FFooterSize = 2;
    uint8_t FStxChar = PacketStx;
    uint8_t FEtxChar = PacketEtx;
};

} // namespace Quorix
