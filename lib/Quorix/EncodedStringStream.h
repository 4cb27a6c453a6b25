#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace Quorix {

// Reads and writes bytes as pairs of hexadecimal digits in a text, high nibble first: the form
// in which the project file keeps memory images.
class TEncodedStringStream
{
public:
    explicit TEncodedStringStream(QString text = QString()) : FText(std::move(text)) {}

    // The next two characters as one byte; "0"-"9" and "A"-"F" count, every other character
    // (lower-case letters too) counts as 0. Raises Exception when the text has fewer than two
    // characters left, rather than handing out a byte the text does not hold.
    uint8_t ReadByte();
    // Appends the two upper-case digits of the value.
    void WriteByte(uint8_t value);

    // Characters not yet read.
    int Remaining() const { return int(FText.size()) - FPosition; }
    const QString& DataString() const { return FText; }
    // The two characters of the byte last read or written.
    const std::array<QChar, 2>& Nibbles() const { return FNibbles; }

private:
    QString FText;
    int FPosition = 0;
    std::array<QChar, 2> FNibbles{QChar(u'0'), QChar(u'0')};
};

} // namespace Quorix
