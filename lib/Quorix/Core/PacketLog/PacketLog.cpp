/*
 * Keeps logged frames in a deque and turns each into a line of text. Add and Extract both go
 * through Counted, with opposite signs, so the totals stay equal to the sums over the stored
 * events. WriteLine builds the text in a buffer of the caller without allocating; ToString wraps
 * it for callers that want a string.
 */
#include "Quorix/Core/PacketLog/PacketLog.h"

#include "Quorix/Commands/CommandNames.h"
#include "Quorix/Format.h"

#include <charconv>
#include <cstring>

namespace Quorix {

namespace {

// value in decimal, zero-padded to width digits; a wider or negative value is written in full.
char* PutNumber(char* out, int value, int width)
{
    // Sixteen characters hold any 32-bit int, which needs at most eleven with its sign. With width
    // 3, the value 7 gives one digit and two zeros in front: 007.
    char digits[16];
    const int length = int(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    for (int i = length; i < width; ++i)
        *out++ = '0';
    std::memcpy(out, digits, std::size_t(length));
    return out + length;
}

} // namespace

TPacketLogEvent::TPacketLogEvent(TTimestamp timestamp, TPacketDirection direction, const TPacket& packet)
    : FTimestamp(timestamp), FDirection(direction)
{
    FPacket.CopyFrom(packet);
}

QString TPacketLogEvent::Description() const
{
    if (FPacket.HasCommand()) {
        const uint8_t command = FPacket.Command();
        return Format(QStringLiteral("%s (%s)"), {GetCommandName(command), Format(QStringLiteral("%.2x"), {unsigned(command)})});
    }
    // The priority byte is compared as it stands: a frame loaded from a file may hold any byte there.
    if (FPacket.Rtr() && FPacket.Raw()[1] == PriorityByte(TPriority::yqLow))
        return QStringLiteral("[scan]");
    return QStringLiteral("-");
}

// Returns the length because no terminating NUL is written. A four-digit year and 14 bytes take 10
// + 1 + 12 + 5 + 14 * 3 + 2 = 72 characters, within MaxLineLength.
int TPacketLogEvent::WriteLine(char* line) const
{
    static const char hex[] = "0123456789ABCDEF";
    int year = 0, month = 0, day = 0;
    FTimestamp.Date().getDate(&year, &month, &day);
    const int msecs = FTimestamp.Time().msecsSinceStartOfDay();

    // Always "/", ":" and ".": the reader accepts only these, whatever the user's locale.
    char* out = PutNumber(line, day, 2);
    *out++ = '/';
    out = PutNumber(out, month, 2);
    *out++ = '/';
    out = PutNumber(out, year, 4);
    *out++ = ' ';
    // Each unit is cut from the milliseconds of the day: 45296789 gives 12, then 754 % 60 = 34,
    // then 45296 % 60 = 56, then 789, written as 12:34:56.789.
    out = PutNumber(out, msecs / 3600000, 2);
    *out++ = ':';
    out = PutNumber(out, msecs / 60000 % 60, 2);
    *out++ = ':';
    out = PutNumber(out, msecs / 1000 % 60, 2);
    *out++ = '.';
    out = PutNumber(out, msecs % 1000, 3);
    // Both texts are five characters long, so one fixed length serves either direction.
    std::memcpy(out, FDirection == TPacketDirection::pIn ? " RECV" : " SEND", 5);
    out += 5;
    const TRawPacket& raw = FPacket.Raw();
    for (int i = 0; i < FPacket.Size(); ++i) {
        *out++ = ' ';
        *out++ = hex[raw[std::size_t(i)] >> 4];
        *out++ = hex[raw[std::size_t(i)] & 0x0F];
    }
    *out++ = '\r';
    *out++ = '\n';
    return int(out - line);
}

QString TPacketLogEvent::ToString() const
{
    char line[MaxLineLength];
    return QString::fromLatin1(line, WriteLine(line));
}

const TPacketLogEvent& TPacketLog::Add(const TPacketLogEvent& event)
{
    FEvents.push_back(event);
    // Counted after the insertion, so that a push_back that throws leaves the totals unchanged.
    Counted(event, 1);
    // Later additions keep this reference valid, since push_back on a deque moves no element; an
    // Extract or Clear may end it.
    return FEvents.back();
}

const TPacketLogEvent& TPacketLog::Add(TTimestamp timestamp, TPacketDirection direction, const TPacket& packet)
{
    return Add(TPacketLogEvent(timestamp, direction, packet));
}

void TPacketLog::Delete(int index)
{
    Extract(index);
}

TPacketLogEvent TPacketLog::Extract(int index)
{
    CheckIndex(index);
    const auto it = FEvents.begin() + index;
    // Copied before the erase, which destroys the element; both the counters and the caller still
    // need it.
    const TPacketLogEvent event = *it;
    FEvents.erase(it);
    Counted(event, -1);
    return event;
}

void TPacketLog::Clear()
{
    FEvents.clear();
    FPacketsIn = FPacketsOut = FBytesIn = FBytesOut = 0;
}

const TPacketLogEvent& TPacketLog::Item(int index) const
{
    CheckIndex(index);
    return FEvents[std::size_t(index)];
}

void TPacketLog::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// sign is 1 for an added event and -1 for a removed one. A received frame of size 6 adds 1 to
// FPacketsIn and 6 to FBytesIn, and its removal takes the same amounts off.
void TPacketLog::Counted(const TPacketLogEvent& event, int sign)
{
    const int size = event.Packet().Size();
    if (event.Direction() == TPacketDirection::pIn) {
        FPacketsIn += sign;
        FBytesIn += sign * size;
    } else {
        FPacketsOut += sign;
        FBytesOut += sign * size;
    }
}

} // namespace Quorix
