/*
 * Words the headers, cells and counter lines of the packet log list. LogCellText chooses by column
 * and leaves direction, raw bytes, priority and the "Rtr" bit to the helpers; the event above is
 * needed for the delay alone. CommandColumnTexts takes its texts from the same Description call as
 * the command cell, so both give the same wording. Apart from the translations the texts depend on
 * the arguments and, for addresses, on FormatAddress.
 */
#include "forms/models/PacketLogTexts.h"

#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

namespace Quorix {

namespace {
// Two upper-case hexadecimal digits or eight binary digits, then one blank.
void AppendLogByte(QString& text, uint8_t value, bool binary)
{
    static const char hex[] = "0123456789ABCDEF";
    // The highest digit comes first: 0xA5 gives "A5 " or, in binary, "10100101 ".
    if (binary) {
        for (int bit = 7; bit >= 0; --bit)
            text += QLatin1Char((value >> bit) & 1 ? '1' : '0');
    } else {
        text += QLatin1Char(hex[value >> 4]);
        text += QLatin1Char(hex[value & 0x0F]);
    }
    text += QLatin1Char(' ');
}

QString TwoDigits(int value)
{
    // Pads but does not cut: 7 becomes "07", while 123 stays as it is.
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}
} // namespace

QString LogColumnTitle(TLogColumn column)
{
    switch (column) {
    case TLogColumn::lcDirection: return QString();
    case TLogColumn::lcDate: return Tr("QxPacketLog", "Date");
    case TLogColumn::lcTime: return Tr("QxPacketLog", "Time");
    case TLogColumn::lcAddr: return Tr("QxPacketLog", "Addr.");
    case TLogColumn::lcCommand: return Tr("QxPacketLog", "Command");
    case TLogColumn::lcRawPacket: return Tr("QxPacketLog", "Raw packet");
    case TLogColumn::lcRtr: return Tr("QxPacketLog", "Rtr");
    case TLogColumn::lcPriority: return Tr("QxPacketLog", "Priority");
    case TLogColumn::lcDelay: return Tr("QxPacketLog", "Delay");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new column lacks its case.
    return QString();
}

QString DirectionText(TPacketDirection direction)
{
    // Any direction other than pIn reads as "Out".
    return direction == TPacketDirection::pIn ? Tr("QxPacketLog", "In") : Tr("QxPacketLog", "Out");
}

QString RtrText(bool rtr)
{
    return rtr ? Tr("QxPacketLog", "On") : Tr("QxPacketLog", "Off");
}

QString PriorityText(TPriority priority)
{
    switch (priority) {
    case TPriority::yqLow: return Tr("QxPacketLog", "Low");
    case TPriority::yqHigh: return Tr("QxPacketLog", "High");
    case TPriority::yqFirmware: return Tr("QxPacketLog", "Firmware");
    case TPriority::yq3rdParty: return Tr("QxPacketLog", "3rd Party ");
    }
    return QString();
}

QStringList CommandColumnTexts()
{
    QStringList texts;
    TPacket packet;
    // Set before the loop so that the packet has a data byte to hold the command.
    packet.SetDataSize(1);
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would not
    // end.
    for (int command = 0; command <= 0xFF; ++command) {
        packet.SetCommand(uint8_t(command));
        texts << TPacketLogEvent(TTimestamp(), TPacketDirection::pIn, packet).Description();
    }
    return texts;
}

QString RawPacketText(const TPacket& packet, const TLogTextOptions& options)
{
    const TRawPacket& raw = packet.Raw();
    const int size = packet.Size();
    // Complete: start byte to end byte; else the data bytes after the command byte.
    const int first = options.CompletePacket ? 0 : 5;
    // The short form leaves out the last two bytes of the frame. For a size of 10 it shows bytes 5
    // to 7; for a size of 7 the range is 5 to 4, so the text is empty.
    const int last = options.CompletePacket ? size - 1 : size - 3;
    QString text;
    // A byte takes eight digits and a blank in binary, two digits and a blank in hexadecimal, so 3
    // bytes need 27 or 9 characters.
    text.reserve((last - first + 1) * (options.Binary ? 9 : 3));
    // The second bound caps the index at the largest frame, whatever size the packet reports.
    for (int i = first; i <= last && i < MaxPacketSize; ++i)
        AppendLogByte(text, raw[std::size_t(i)], options.Binary);
    return text;
}

QString LogCellText(const TPacketLogEvent& event, TLogColumn column, const TLogTextOptions& options,
                    const TPacketLogEvent* previous)
{
    const TPacket& packet = event.Packet();
    switch (column) {
    case TLogColumn::lcDirection:
        return DirectionText(event.Direction());
    case TLogColumn::lcDate: {
        const QDate date = event.Timestamp().Date();
        // Day, month and year stand in this order whatever the system's locale: day 5 of month 3
        // starts with "05/03/".
        return TwoDigits(date.day()) + QLatin1Char('/') + TwoDigits(date.month()) + QLatin1Char('/') +
               QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
    }
    case TLogColumn::lcTime: {
        const QTime time = event.Timestamp().Time();
        // Milliseconds are padded to three digits, since 42 ms must read ".042" and not ".42".
        return TwoDigits(time.hour()) + QLatin1Char(':') + TwoDigits(time.minute()) + QLatin1Char(':') +
               TwoDigits(time.second()) + QLatin1Char('.') +
               QString::number(time.msec()).rightJustified(3, QLatin1Char('0'));
    }
    case TLogColumn::lcAddr: return FormatAddress(packet.Address());
    case TLogColumn::lcCommand: return event.Description();
    case TLogColumn::lcRawPacket: return RawPacketText(packet, options);
    case TLogColumn::lcRtr: return RtrText(packet.Rtr());
    case TLogColumn::lcPriority: return PriorityText(packet.Priority());
    case TLogColumn::lcDelay:
        // The top row has no event above it, so its delay stays empty.
        if (!previous)
            return QString();
        // The difference is in milliseconds: an event at 1500 below one at 1380 gives "+120".
        return Format(QStringLiteral("+%d"),
                      {static_cast<long long>(event.Timestamp().MSecs() - previous->Timestamp().MSecs())});
    }
    return QString();
}

QString ReceivedCounterText(int64_t packets, int64_t shown, int64_t bytes)
{
    // int64_t is long on some platforms and long long on others; the casts hand Format the same
    // type on both.
    return Format(Tr("QxPacketLog", "Packets received: %d (%d shown) - %d bytes total"),
                  {static_cast<long long>(packets), static_cast<long long>(shown), static_cast<long long>(bytes)});
}

QString SentCounterText(int64_t packets, int64_t shown, int64_t bytes)
{
    // The numbers are matched by position, so a translation must keep the order packets, shown,
    // bytes.
    return Format(Tr("QxPacketLog", "Packets sent: %d (%d shown) - %d bytes total"),
                  {static_cast<long long>(packets), static_cast<long long>(shown), static_cast<long long>(bytes)});
}

} // namespace Quorix
