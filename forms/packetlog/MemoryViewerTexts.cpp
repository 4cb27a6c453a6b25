/*
 * Converts memory bytes to the texts of the viewer and back, and builds its status line and its
 * export bytes. The functions hold no state, so a typed text must be parsed with the same format
 * it was displayed in to give the same byte again.
 */
#include "forms/packetlog/MemoryViewerTexts.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

namespace Quorix {

QString MemoryByteText(uint8_t value, TMemoryNumberFormat format)
{
    switch (format) {
    case TMemoryNumberFormat::nfHexadecimal:
        return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    case TMemoryNumberFormat::nfBinary: return QString::number(value, 2).rightJustified(8, QLatin1Char('0'));
    case TMemoryNumberFormat::nfDecimal: return QString::number(value);
    }
    return QString();
}

QString MemoryAsciiText(uint8_t value)
{
    return value >= 33 && value <= 126 ? QString(QLatin1Char(char(value))) : QString();
}

QString MemoryStatusText(int size, int changed)
{
    const int synchronized = size - changed;
    // 50 changed bytes out of 200 leave 150, which is 75 percent; the test for a size of 0 avoids
    // a division by zero.
    const double share = size > 0 ? 100.0 * synchronized / size : 100.0;
    return Format(Tr("QxPacketLog", "Memory synchronized: %d/%d bytes (%f%%)"), {synchronized, size, share});
}

std::optional<uint8_t> MemoryTypedByte(const QString& text, TMemoryNumberFormat format)
{
    int base = 16;
    switch (format) {
    case TMemoryNumberFormat::nfHexadecimal: base = 16; break;
    case TMemoryNumberFormat::nfBinary: base = 2; break;
    case TMemoryNumberFormat::nfDecimal: base = 10; break;
    }
    // A text that is no byte in the shown format keeps the byte: a mistype never stores a value
    // nobody meant.
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, base);
    // In decimal, 255 passes, 256 fails the range test, and 1F or an empty text fails the
    // conversion.
    if (!ok || value > 0xFF)
        return std::nullopt;
    return uint8_t(value);
}

QByteArray MemoryCsvBytes(const QList<QStringList>& lines)
{
    QString text;
    for (const QStringList& cells : lines) {
        QStringList quoted;
        for (const QString& cell : cells) {
            // The separator can occur in ordinary data: the ASCII cell of byte 3B is a semicolon
            // itself.
            if (cell.contains(QLatin1Char(';')))
                quoted << QLatin1Char('"') + QString(cell).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
            else
                quoted << cell;
        }
        text += quoted.join(QLatin1Char(';')) + QLatin1String("\r\n");
    }
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        // The low byte goes first, so the letter A becomes 41 00.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace Quorix
