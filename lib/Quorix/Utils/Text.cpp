/*
 * Reads and writes integers as text, cuts texts into parts, and converts texts to the single bytes
 * of the code page or of module memory. TryStrToInt is the one integer reader; the other parsers
 * and StringsToBytes add only their own fallback or range check. SplitToArray likewise does the
 * cutting for both SplitToStringList and CountOccurrences. No function keeps state between calls.
 */
#include "Quorix/Utils/Text.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>

namespace Quorix {

namespace {

constexpr int64_t HighestStorableByte = 0xFE;

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QString TrimControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    // Stopping at first keeps a text made up of blanks alone from being passed twice; it gives an
    // empty string.
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

} // namespace

QString FormatHexWord(int value)
{
    // The unsigned cast makes -1 "FFFFFFFF". Padding only lengthens, so values above FFFF keep all
    // their digits.
    return QString::number(uint32_t(value), 16).toUpper().rightJustified(4, u'0');
}

bool TryStrToInt(const QString& text, int& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int radix = 10;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        radix = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        radix = 16;
        i += 2;
    }
    // An empty text, a lone sign and a bare prefix such as "$" end here. On every failure value is
    // left as it was.
    if (i == n)
        return false;
    // Decimal magnitudes up to 2^31 (the most negative value), hexadecimal up to 2^32 - 1.
    const uint64_t limit = radix == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = HexDigit(text[i]);
        // HexDigit also accepts A to F, so the radix test is what refuses them in a decimal
        // number.
        if (digit < 0 || digit >= radix)
            return false;
        magnitude = magnitude * radix + digit;
        // Testing after each digit keeps the magnitude within 32 bits before the next
        // multiplication, so even a very long digit string cannot overflow the 64-bit variable.
        if (magnitude > limit)
            return false;
    }
    const auto bits = uint32_t(magnitude);
    // Negating as unsigned avoids signed overflow: "-2147483648" has magnitude 0x80000000, which
    // negates to itself and becomes the lowest int. "$FFFFFFFF" becomes -1.
    value = int(negative ? uint32_t(0) - bits : bits);
    return true;
}

int ParseIntOrZero(const QString& text)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : 0;
}

int ParseHexDef(const QString& text, int def)
{
    int value = 0;
    // The added "$" selects radix 16, so "10" gives 16. It also takes the place where blanks, a
    // sign or a prefix could stand, so " 10", "-10" and "0x10" all give def.
    return TryStrToInt(u'$' + text, value) ? value : def;
}

QStringList SplitToArray(const QString& text, const QString& delimiter)
{
    // An empty delimiter would match at start forever without moving it on. The single part
    // returned instead makes CountOccurrences give 0.
    if (delimiter.isEmpty())
        return {text};
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(delimiter); at >= 0; at = text.indexOf(delimiter, start)) {
        parts.append(text.mid(start, at - start));
        // The search resumes behind the whole delimiter, so matches never overlap: "aaa" cut at
        // "aa" gives "" and "a", which counts as one occurrence.
        start = at + delimiter.size();
    }
    parts.append(text.mid(start));
    return parts;
}

QStringList SplitToStringList(const QString& text, const QString& delimiter)
{
    QStringList parts = SplitToArray(text, delimiter);
    for (QString& part : parts)
        part = TrimControls(part);
    return parts;
}

int CountOccurrences(const QString& text, const QString& sub)
{
    return int(SplitToArray(text, sub).size()) - 1;
}

QByteArray StringsToBytes(const QStringList& texts)
{
    QByteArray bytes;
    bytes.reserve(texts.size());
    for (const QString& text : texts) {
        int value = 0;
        if (!TryStrToInt(text, value) || value < 0 || value > 255)
            throw Exception(Tr("Quorix.Utils", "Not a byte"));
        bytes.append(char(value));
    }
    return bytes;
}

QByteArray ToAnsi(const QString& text)
{
    // The check must precede the conversion, because toLatin1 does not report characters that it
    // cannot represent.
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return IsAnsiChar(c.unicode()); }))
        throw Exception(Tr("Quorix.Utils", "The text holds a character that the single-byte code page cannot hold."));
    return text.toLatin1();
}

bool IsAnsiChar(char32_t c)
{
    return c <= 0xFF;
}

QString NonAnsiChars(const QString& text)
{
    QString refused;
    for (const QChar c : text) {
        // The test sees UTF-16 units. Both halves of a surrogate pair lie above 0xFF, so they are
        // appended one after the other and the pair stays whole.
        if (!IsAnsiChar(c.unicode()))
            refused.append(c);
    }
    return refused;
}

QString FromAnsi(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes);
}

bool IsStorableChar(char32_t c, int offset)
{
    // The signed 64-bit difference lets a code below the offset turn negative instead of wrapping:
    // with offset 32, code 65 gives byte 33, while code 31 gives -1 and is refused.
    const int64_t byte = int64_t(c) - offset;
    return byte >= 0 && byte <= HighestStorableByte;
}

bool IsStorableText(const QString& text, int offset)
{
    return std::all_of(text.begin(), text.end(), [offset](QChar c) { return IsStorableChar(c.unicode(), offset); });
}

QString StorableText(const QString& text, int* position, int offset)
{
    QString storable;
    storable.reserve(text.size());
    int end = position ? std::clamp(*position, 0, int(text.size())) : 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsStorableChar(c.unicode(), offset)) {
            storable.append(c);
            continue;
        }
        storable.append(QLatin1Char('?'));
        // One "?" for the whole pair.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (i + 1 < end)
                --end;
            ++i;
        }
    }
    if (position)
        *position = end;
    return storable;
}

} // namespace Quorix
