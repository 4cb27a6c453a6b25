#pragma once

#include "Quorix/Core/PacketLog/Timestamp.h"
#include "Quorix/Enums.h"
#include "Quorix/IO/Packet.h"

#include <QString>

#include <deque>

namespace Quorix {

// One logged frame: its direction, its time stamp and the log's own copy of the frame. The copy
// is kept by value, so an event takes 24 bytes and no allocation of its own.
class TPacketLogEvent
{
public:
    // The longest text line of an event: time stamp, direction, 14 bytes and CR LF with room to
    // spare for years beyond four digits.
    static constexpr int MaxLineLength = 96;

    TPacketLogEvent(TTimestamp timestamp, TPacketDirection direction, const TPacket& packet);

    TPacketDirection Direction() const { return FDirection; }
    TTimestamp Timestamp() const { return FTimestamp; }
    const TPacket& Packet() const { return FPacket; }

    // "Set dim value (07)" for a frame with data; "[scan]" for a low-priority request without
    // data, else "-".
    QString Description() const;
    // The line of the packet-log text file, CR LF included.
    QString ToString() const;
    // Writes that line into `line`, which holds at least MaxLineLength characters; returns its
    // length.
    int WriteLine(char* line) const;

private:
    TTimestamp FTimestamp;
    TPacket FPacket;
    TPacketDirection FDirection;
};

// The installation's packet log: the events in arrival order, with counters of the frames and
// bytes received and sent that follow every addition and removal.
class TPacketLog
{
public:
    using const_iterator = std::deque<TPacketLogEvent>::const_iterator;

    const TPacketLogEvent& Add(const TPacketLogEvent& event);
    const TPacketLogEvent& Add(TTimestamp timestamp, TPacketDirection direction, const TPacket& packet);
    // Removes the event at index; Extract hands it to the caller.
    void Delete(int index);
    TPacketLogEvent Extract(int index);
    void Clear();

    int Count() const { return int(FEvents.size()); }
    // Raises Exception for an index out of range.
    const TPacketLogEvent& Item(int index) const;
    const_iterator begin() const { return FEvents.begin(); }
    const_iterator end() const { return FEvents.end(); }

    // 64-bit, so that no counter overflows in a log kept open for days.
    int64_t PacketsIn() const { return FPacketsIn; }
    int64_t PacketsOut() const { return FPacketsOut; }
    int64_t BytesIn() const { return FBytesIn; }
    int64_t BytesOut() const { return FBytesOut; }

private:
    void CheckIndex(int index) const;
    void Counted(const TPacketLogEvent& event, int sign);

    std::deque<TPacketLogEvent> FEvents;
    int64_t FPacketsIn = 0;
    int64_t FPacketsOut = 0;
    int64_t FBytesIn = 0;
    int64_t FBytesOut = 0;
};

} // namespace Quorix
