#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Quorix {

// Upper-case hexadecimal, at least four digits (255 gives "00FF"); a negative value gives the
// eight digits of its two's complement.
QString FormatHexWord(int value);

// The system's integer reader: leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x" or "0x" (hexadecimal up to FFFFFFFF, wrapping into the
// negative range). Nothing may follow the digits. False for anything else or an overflow.
bool TryStrToInt(const QString& text, int& value);

// The text as an integer, 0 when it is not one.
int ParseIntOrZero(const QString& text);

// The text read as hexadecimal digits without prefix, `def` when it is not.
int ParseHexDef(const QString& text, int def);

// Cuts the text at every occurrence of the delimiter and trims blanks and control characters
// (codes 0..32) off each part. A text ending with the delimiter gives a last empty part, an empty
// text one empty part.
QStringList SplitToStringList(const QString& text, const QString& delimiter);

// The same cutting into CountOccurrences + 1 parts, untrimmed.
QStringList SplitToArray(const QString& text, const QString& delimiter);

// Non-overlapping occurrences of sub, scanning left to right; 0 for an empty sub.
int CountOccurrences(const QString& text, const QString& sub);

// Each text read as an integer (TryStrToInt); raises "Not a byte" for the first text that is not
// an integer in 0..255.
QByteArray StringsToBytes(const QStringList& texts);

// Text to bytes in the system's single-byte code page (Latin-1): each character gives the byte
// of its code. A character above 255 raises rather than being lost.
QByteArray ToAnsi(const QString& text);
// Whether the code page holds the character (of ToAnsi's texts, the only rule).
bool IsAnsiChar(char32_t c);
// The characters of the text that the code page cannot hold, in their order (a surrogate pair
// whole); empty when ToAnsi takes the text.
QString NonAnsiChars(const QString& text);
// Bytes to text in the same code page: each byte gives the character of its code.
QString FromAnsi(QByteArrayView bytes);

// Texts in module memory are one byte per character, its code minus the field's offset (Latin-1 for
// offset 0), and a 0xFF byte ends a text there: a character whose byte would be below 0 or above
// 0xFE cannot be stored.
bool IsStorableChar(char32_t c, int offset = 0);
bool IsStorableText(const QString& text, int offset = 0);
// The text as a module holds it: every character it cannot store becomes "?", one per character (a
// surrogate pair included). A position in the text moves with the change.
QString StorableText(const QString& text, int* position = nullptr, int offset = 0);

} // namespace Quorix
