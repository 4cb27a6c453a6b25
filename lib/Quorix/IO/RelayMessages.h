#pragma once

#include <cstdint>

namespace Quorix {

// How the client of a Domastra gateway relay finds the messages in what it receives. A message is
// a 32-bit little-endian payload length, a 32-bit little-endian type and the payload, and nothing
// in the stream marks where one starts: behind junk, the header of the next message reads partly
// as the end of another (four junk bytes before bus bytes of 12 read as an exit). So a header at
// the head of the received bytes is judged before it is taken:
// - of an unknown type, or with a length that no message has, it is no message start: its first
//   byte is dropped and the search goes on behind it (resynchronising, until a message is taken);
// - bus bytes whose payload is whole checked frames carry their own proof and are taken;
// - any other message is no message start when such checked bus bytes begin inside it;
// - while resynchronising, a header counts only with a length that its type has, and a message
//   that would end the session never counts: the server's own close ends it;
// - a message that checked bus bytes still arriving may prove a misreading, or one that would end
//   the session and whose end has nothing behind it that rules such bytes out, settles: it waits
//   for more bytes, the end of the connection or the settle time, and is then judged settled.
class TRelayMessages
{
public:
    static constexpr int HeaderSize = 8;
    // What the receive buffer holds: no message is longer.
    static constexpr int MaxMessageSize = 65535;
    static constexpr int MaxPayload = MaxMessageSize - HeaderSize;
    // What the payload of one message record holds; bus bytes are never longer.
    static constexpr int RecordPayloadSize = 1024;

    enum TMessageType : uint32_t {
        mtPing = 11,
        mtExit = 12,
        mtTooManyConnections = 14,
        mtIgnored28 = 28,
        mtIgnored29 = 29,
        mtCredentials = 44,
        mtLoginResult = 45,
        mtPong = 50,
        mtRelay = 55,
        mtBusBytes = 0x4000,
    };

    enum TVerdict {
        // A whole message: handle it, then remove HeaderSize + Length bytes.
        rvTake,
        // No message starts here: remove one byte and judge again.
        rvSkip,
        // More bytes are needed.
        rvWait,
        // Wait for more bytes, the end of the connection or the settle time, then judge settled.
        rvSettle,
    };

    struct THead
    {
        TVerdict Verdict = rvWait;
        uint32_t Type = 0;
        uint32_t Length = 0;
    };

    // Judges the message at the head of count received bytes.
    static THead Judge(const uint8_t* bytes, int count, bool resynchronising, bool settled);
};

} // namespace Quorix
