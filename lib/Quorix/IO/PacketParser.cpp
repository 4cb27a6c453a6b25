/*
 * Collects received bytes and cuts checked frames from their head. Next first drops bytes until
 * the head could be a frame, then waits for the rest of it or hands it out as a packet. A wrong
 * end byte or checksum costs one start byte, so a real frame behind it is still found.
 */
#include "Quorix/IO/PacketParser.h"

#include <algorithm>
#include <cstring>

namespace Quorix {

void TPacketParser::Feed(const uint8_t* buffer, int count)
{
    if (count <= 0)
        return;
    if (FFill + count > MaxFill)
        throw EBusError(QStringLiteral("Buffer overflow."));
    // At start 65000 with 10 bytes held, 1000 more would end at 66010, so the held bytes move to
    // the front first.
    if (FStart + FFill + count > BufferSize) {
        std::memmove(FBuffer.data(), Head(), std::size_t(FFill));
        FStart = 0;
    }
    std::memcpy(FBuffer.data() + FStart + FFill, buffer, std::size_t(count));
    FFill += count;
}

bool TPacketParser::HeadIsValid() const
{
    const uint8_t* head = Head();
    const int total = FrameLength();
    if (head[0] != FStxChar || total > MaxPacketSize)
        return false;
    if (FFill < total)
        return true; // not complete yet: wait for more bytes
    return head[total - 1] == FEtxChar && head[total - 2] == ChecksumRoutine(head, total - 3);
}

void TPacketParser::DropToNextStart()
{
    const uint8_t* head = Head();
    // The search begins behind the rejected start byte, so each drop removes at least one byte and
    // the loop in Next ends.
    const void* next = std::memchr(head + 1, FStxChar, std::size_t(FFill - 1));
    Remove(next ? int(static_cast<const uint8_t*>(next) - head) : FFill);
}

void TPacketParser::Remove(int count)
{
    FStart += count;
    FFill -= count;
    if (FFill == 0)
        FStart = 0;
}

std::unique_ptr<TPacket> TPacketParser::Next()
{
    for (;;) {
        while (FFill >= FHeaderSize && !HeadIsValid())
            DropToNextStart();
        if (FFill < FHeaderSize)
            return nullptr;
        const int total = FrameLength();
        if (FFill < total)
            return nullptr;
        const uint8_t priority = Head()[1];
        if (priority >= 0xF8 && priority <= 0xFB) {
            auto packet = std::make_unique<TPacket>();
            std::copy_n(Head(), total, packet->Raw().begin());
            Remove(total);
            return packet;
        }
        // A checked frame with another priority byte is dropped whole, and the search goes on
        // behind it.
        Remove(total);
    }
}

void TPacketParser::Clear()
{
    FBuffer.fill(0);
    FStart = 0;
    FFill = 0;
}

} // namespace Quorix
