#include "Quorix/IO/RelayMessages.h"

#include <cstddef>
#include <cstdint>

// Any bytes, cut into messages as the gateway relay's client cuts what it receives (the first byte
// chooses whether the reader starts resynchronising and whether heads are judged settled): the
// reader looks at nothing beyond what arrived, every message it takes lies whole within it, and a
// settled head never waits for the settle time again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Quorix::TRelayMessages;
    if (size < 1)
        return 0;
    bool resynchronising = (data[0] & 1) != 0;
    const bool settled = (data[0] & 2) != 0;
    const uint8_t* bytes = data + 1;
    const int count = int(size - 1);
    int offset = 0;
    while (offset < count) {
        const TRelayMessages::THead head = TRelayMessages::Judge(bytes + offset, count - offset, resynchronising, settled);
        switch (head.Verdict) {
        case TRelayMessages::rvSkip:
            ++offset;
            resynchronising = true;
            break;
        case TRelayMessages::rvTake:
            if (head.Length > uint32_t(count - offset - TRelayMessages::HeaderSize))
                __builtin_trap();
            offset += TRelayMessages::HeaderSize + int(head.Length);
            resynchronising = false;
            break;
        case TRelayMessages::rvSettle:
            if (settled)
                __builtin_trap();
            return 0;
        case TRelayMessages::rvWait:
            return 0;
        }
    }
    return 0;
}
