#include "Quorix/IO/RelayMessages.h"

#include "Quorix/IO/Packet.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace Quorix {

namespace {

using TRelay = TRelayMessages;

// The priority bytes a frame can have.
constexpr uint8_t RelayFirstPriority = 0xF8;
constexpr uint8_t RelayLastPriority = 0xFB;
// Start, priority, address, length, checksum and end byte around a frame's data.
constexpr int RelayFrameOverhead = MaxPacketSize - MaxDataSize;
// The type of bus bytes as it stands in a header.
constexpr std::array<uint8_t, 4> RelayBusBytesType = {0x00, 0x40, 0x00, 0x00};

bool RelayKnownType(uint32_t type)
{
    switch (type) {
    case TRelay::mtPing:
    case TRelay::mtExit:
    case TRelay::mtTooManyConnections:
    case TRelay::mtIgnored28:
    case TRelay::mtIgnored29:
    case TRelay::mtCredentials:
    case TRelay::mtLoginResult:
    case TRelay::mtRelay:
    case TRelay::mtBusBytes:
        return true;
    default:
        return false;
    }
}

// The length is one that a message of that known type has: none for ping, exit and too many
// connections, the answer byte for the login result and the relay answer, at least one frame
// byte up to a record's payload for bus bytes, and whatever a message can hold otherwise.
bool RelayPlausibleLength(uint32_t type, uint32_t length)
{
    switch (type) {
    case TRelay::mtPing:
    case TRelay::mtExit:
    case TRelay::mtTooManyConnections:
        return length == 0;
    case TRelay::mtLoginResult:
    case TRelay::mtRelay:
        return length == 1;
    case TRelay::mtBusBytes:
        return length >= 1 && length <= uint32_t(TRelay::RecordPayloadSize);
    default: // 28, 29 and 44
        return true;
    }
}

// A login result or relay answer without its byte counts as a refusal.
bool RelayEndsSession(uint32_t type, const uint8_t* payload, uint32_t length)
{
    switch (type) {
    case TRelay::mtExit:
    case TRelay::mtTooManyConnections:
        return true;
    case TRelay::mtLoginResult:
        return length == 0 || payload[0] == 0;
    case TRelay::mtRelay:
        return length == 0 || payload[0] != 1;
    default:
        return false;
    }
}

enum TRelayFrames { rfWhole, rfSoFar, rfBroken };

// Whether the payload of bus bytes, of which the first `available` bytes arrived, is whole checked
// frames (so far, while bytes are missing).
TRelayFrames RelayFrames(const uint8_t* payload, int available, int length)
{
    for (int at = 0; at < length;) {
        const uint8_t* frame = payload + at;
        const int arrived = available - at;
        if (arrived < 1)
            return rfSoFar;
        if (frame[0] != PacketStx)
            return rfBroken;
        if (arrived < 2)
            return rfSoFar;
        if (frame[1] < RelayFirstPriority || frame[1] > RelayLastPriority)
            return rfBroken;
        if (arrived < 4)
            return rfSoFar;
        const int size = (frame[3] & 0x0F) + RelayFrameOverhead;
        if (size > MaxPacketSize || at + size > length)
            return rfBroken;
        if (arrived < size)
            return rfSoFar;
        if (frame[size - 1] != PacketEtx || frame[size - 2] != ChecksumRoutine(frame, size - 3))
            return rfBroken;
        at += size;
    }
    return rfWhole;
}

// What begins at bytes, of which count arrived: checked bus bytes, bus bytes whose frames are
// still arriving, the start of a header that may still be one of bus bytes, or none of these.
enum TRelayInner { riNone, riUnsure, riArriving, riProof };

TRelayInner RelayBusBytesAt(const uint8_t* bytes, int count)
{
    // The length holds 1 to 1024 (its upper two bytes 0), the type is bus bytes.
    for (int i = 0; i < std::min(count, TRelay::HeaderSize); ++i) {
        const bool fits = i < 2 || (i < 4 ? bytes[i] == 0 : bytes[i] == RelayBusBytesType[std::size_t(i - 4)]);
        if (!fits)
            return riNone;
    }
    if (count >= 2) {
        const int length = bytes[0] | bytes[1] << 8;
        if (length < 1 || length > TRelay::RecordPayloadSize)
            return riNone;
    }
    if (count < TRelay::HeaderSize)
        return riUnsure;
    switch (RelayFrames(bytes + TRelay::HeaderSize, count - TRelay::HeaderSize, qFromLittleEndian<quint16>(bytes))) {
    case rfWhole: return riProof;
    case rfSoFar: return riArriving;
    default: return riNone;
    }
}

} // namespace

TRelayMessages::THead TRelayMessages::Judge(const uint8_t* bytes, int count, bool resynchronising, bool settled)
{
    if (count < HeaderSize)
        return {rvWait};
    const uint32_t length = qFromLittleEndian<quint32>(bytes);
    const uint32_t type = qFromLittleEndian<quint32>(bytes + 4);
    if (!RelayKnownType(type) || length > uint32_t(MaxPayload)
        || (resynchronising && !RelayPlausibleLength(type, length)))
        return {rvSkip, type, length};
    const int size = HeaderSize + int(length);
    if (type == mtBusBytes && length >= 1 && length <= uint32_t(RecordPayloadSize)) {
        switch (RelayFrames(bytes + HeaderSize, count - HeaderSize, int(length))) {
        case rfWhole: return {rvTake, type, length};
        case rfSoFar: return {rvWait, type, length};
        case rfBroken: break;
        }
    }
    // Checked bus bytes that begin inside the message prove it a misreading.
    bool arriving = false;
    bool unsure = false;
    const int end = std::min({size, HeaderSize + RecordPayloadSize, count});
    for (int at = 1; at < end; ++at) {
        switch (RelayBusBytesAt(bytes + at, count - at)) {
        case riProof: return {rvSkip, type, length};
        case riArriving: arriving = true; break;
        case riUnsure: unsure = true; break;
        case riNone: break;
        }
    }
    if (count < size)
        return {rvWait, type, length};
    const bool ends = RelayEndsSession(type, bytes + HeaderSize, length);
    if (resynchronising && ends)
        return {rvSkip, type, length};
    if (!settled && (arriving || (unsure && ends)))
        return {rvSettle, type, length};
    return {rvTake, type, length};
}

} // namespace Quorix
