#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace Quorix {

// The number formats of the memory viewer, in the order of its list.
enum class TMemoryNumberFormat : int { nfHexadecimal, nfBinary, nfDecimal };

// A byte: two upper-case hexadecimal digits, eight binary digits or decimal without zeros in front.
QString MemoryByteText(uint8_t value, TMemoryNumberFormat format);
// The byte as a character when it is printable (33 to 126), else empty.
QString MemoryAsciiText(uint8_t value);
// "Memory synchronized: %d/%d bytes (%f%%)"; an empty image counts as wholly synchronized.
QString MemoryStatusText(int size, int changed);
// A typed "To write" value, read in the number format the list shows; none (the byte keeps its
// value) when the text is not a number in that format or is above 0xFF.
std::optional<uint8_t> MemoryTypedByte(const QString& text, TMemoryNumberFormat format);
// The lines as ";"-separated text with CR LF line ends, a cell holding ";" in double quotes
// (inner double quotes doubled), as UTF-16 little-endian bytes without byte-order mark.
QByteArray MemoryCsvBytes(const QList<QStringList>& lines);

} // namespace Quorix
