#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace Quorix {

class TPacket;
class TPacketLogEvent;
enum class TPacketDirection : uint8_t;
enum class TPriority : uint8_t;

// The columns of the packet log list, in their order.
enum class TLogColumn : int { lcDirection, lcDate, lcTime, lcAddr, lcCommand, lcRawPacket, lcRtr, lcPriority, lcDelay };
inline constexpr int LogColumnCount = int(TLogColumn::lcDelay) + 1;

struct TLogTextOptions
{
    bool CompletePacket = false; // every byte of the frame, not only the data bytes after the command
    bool Binary = false;         // bytes as eight "0"/"1" characters
};

QString LogColumnTitle(TLogColumn column);
// The direction column's text: the display filter's keyword ("in", "out"), with the word of the
// interface's language where that differs.
QString DirectionText(TPacketDirection direction);
QString PriorityText(TPriority priority);
// The "Rtr" column's text of the bit.
QString RtrText(bool rtr);
// Every text the "Command" column shows for a frame with a command, one per command byte.
QStringList CommandColumnTexts();
// The bytes of the "Raw packet" column, each followed by one blank.
QString RawPacketText(const TPacket& packet, const TLogTextOptions& options);
// The text of one cell; previous is the event of the row shown above it (nullptr for none).
QString LogCellText(const TPacketLogEvent& event, TLogColumn column, const TLogTextOptions& options,
                    const TPacketLogEvent* previous);

// "Packets received: ..." and "Packets sent: ..." counter lines.
QString ReceivedCounterText(int64_t packets, int64_t shown, int64_t bytes);
QString SentCounterText(int64_t packets, int64_t shown, int64_t bytes);

} // namespace Quorix
