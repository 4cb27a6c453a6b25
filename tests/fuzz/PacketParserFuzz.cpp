/*
 * Cuts the input into pieces, feeds them to one parser and drains it after each, trapping on a
 * frame with wrong start, end or checksum.
 */
#include "Quorix/IO/PacketParser.h"

#include <cstddef>
#include <cstdint>

// Feeds arbitrary bytes in pieces of varying size; every frame handed out must be a valid one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Quorix::TPacketParser parser;
    size_t pos = 0;
    while (pos < size) {
        // The piece is 1 to 32 bytes, so the loop always advances; with 3 bytes left, a byte of 40
        // asks for 9 and gets 3.
        const size_t piece = std::min<size_t>(size - pos, 1 + data[pos] % 32);
        try {
            parser.Feed(data + pos, int(piece));
        } catch (const Quorix::EBusError&) {
            parser.Clear();
        }
        pos += piece;
        while (auto packet = parser.Next()) {
            const auto& raw = packet->Raw();
            const int total = packet->Size();
            if (raw[0] != Quorix::PacketStx || raw[total - 1] != Quorix::PacketEtx
                || raw[total - 2] != Quorix::CalculateChecksum(raw.data(), total - 3))
                __builtin_trap();
            (void)packet->Priority();
        }
    }
    return 0;
}
