/*
 * Builds text from a printf-like format and typed arguments. Format moves one cursor through the
 * format, copies plain text, parses each placeholder and turns its argument into text with the
 * helpers above it. The number helpers start from QString::number, whose output uses a point and
 * no grouping, and the locale's separators go in last. A missing or mistyped argument or an
 * unknown type letter ends in Invalid, which raises an Exception that quotes the whole format.
 * PercentText and QuotedPiece are separate helpers for displayed text.
 */
#include "Quorix/Format.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <cmath>
#include <vector>

namespace Quorix {

namespace {

// Being noreturn, it lets AsDouble and AsInteger end without a return value.
[[noreturn]] void Invalid(const QString& format)
{
    throw Exception(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

// The minimum counts digits without the sign: "-5" with 3 becomes "-005". Longer numbers are not
// cut, and the -1 that stands for no precision leaves the text as it was.
QString ZeroPad(QString digits, int minimum)
{
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    if (digits.size() < minimum)
        digits.prepend(QString(minimum - digits.size(), u'0'));
    return negative ? u'-' + digits : digits;
}

QString WithSeparators(const QString& fixed, const QLocale& locale)
{
    // fixed is "-1234.56" in C notation: group the integer digits, then localise the point.
    const int point = fixed.indexOf(u'.');
    QString integer = point < 0 ? fixed : fixed.left(point);
    const QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    const bool negative = integer.startsWith(u'-');
    if (negative)
        integer.remove(0, 1);
    QString grouped;
    for (int i = 0; i < integer.size(); ++i) {
        // A separator goes before a digit when the digits left, this one included, are a multiple
        // of three: in "1234567" that is at i = 1 (6 left) and i = 4 (3 left). The test i > 0
        // keeps "123" from starting with one.
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped += locale.groupSeparator();
        grouped += integer[i];
    }
    QString result = negative ? u'-' + grouped : grouped;
    // With precision 0 there is no point in the input, so none is added.
    if (point >= 0)
        result += locale.decimalPoint() + fraction;
    return result;
}

QString LocalisePoint(QString text, const QLocale& locale)
{
    return text.replace(u'.', locale.decimalPoint());
}

// The exponent part as the original writes it: "E", the sign and at least three digits.
QString Exponent(int exponent)
{
    // Pads the absolute value to three digits, so 3 gives "E+003" and -12 gives "E-012".
    return QStringLiteral("E%1%2").arg(QChar(exponent < 0 ? u'-' : u'+')).arg(std::abs(exponent), 3, 10, QLatin1Char('0'));
}

QString WithoutTrailingZeros(QString digits)
{
    // Without this test the zeros of a whole number such as "100" would go too.
    if (digits.contains(u'.')) {
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    return digits;
}

// %e: d.ddd with `precision` digits in all.
QString Scientific(double value, int precision)
{
    // QString::number counts the digits after the point, hence one less than the total, and
    // precision must be at least 1. For 1500 and 3 it gives "1.50e+03", which ends as "1.50E+003".
    const QString s = QString::number(value, 'e', precision - 1);
    const int e = s.indexOf(u'e');
    return s.left(e) + Exponent(s.mid(e + 1).toInt());
}

// %g: `precision` significant digits without trailing zeros, in fixed notation unless the
// rounded value needs more integer digits than that or lies below 1E-5.
QString General(double value, int precision)
{
    // Negative zero compares equal to 0 as well, so it shows without a sign.
    if (value == 0)
        return QStringLiteral("0");
    // The exponent is read from the rounded text, since rounding can raise it: 999.9 with
    // precision 3 gives "1.00e+03", so the exponent is 3, not 2, and the result is "1E+003".
    const QString s = QString::number(value, 'e', precision - 1);
    const int e = s.indexOf(u'e');
    const int exponent = s.mid(e + 1).toInt();
    if (exponent >= precision || exponent < -5)
        return WithoutTrailingZeros(s.left(e)) + Exponent(exponent);
    // The exponent is below precision here, so the number of decimals cannot be negative. For
    // 1234.5 with 15 digits the exponent is 3, which leaves 11 decimals before the zeros are
    // dropped.
    return WithoutTrailingZeros(QString::number(value, 'f', precision - 1 - exponent));
}

// The original's text of a number that is none.
QString NonFinite(double value)
{
    // Must come first: a NaN is not below zero and would otherwise read INF.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Integers are accepted for the floating-point types; beyond 2^53 the conversion may round them.
double AsDouble(const FormatArg& arg, const QString& format)
{
    if (const auto* d = std::get_if<double>(&arg.Value()))
        return *d;
    if (const auto* i = std::get_if<int64_t>(&arg.Value()))
        return double(*i);
    Invalid(format);
}

// A double is refused, not truncated, so %d with 2.0 raises.
int64_t AsInteger(const FormatArg& arg, const QString& format)
{
    if (const auto* i = std::get_if<int64_t>(&arg.Value()))
        return *i;
    Invalid(format);
}

} // namespace

QString Format(const QString& format, std::initializer_list<FormatArg> args, const QLocale& locale)
{
    const std::vector<FormatArg> list(args);
    QString out;
    out.reserve(format.size() + 16);
    std::size_t next = 0;
    const int n = format.size();
    int i = 0;
    while (i < n) {
        const QChar c = format[i];
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i < n && format[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // Optional "index:" prefix, then "-", width and ".precision".
        int start = i;
        // Leading digits can be an index or a width, and only a colon after them tells which.
        // Without it the cursor goes back, so the 5 of "%5d" is read again as the width.
        while (i < n && format[i].isDigit())
            ++i;
        if (i < n && format[i] == u':' && i > start) {
            // Indexes start at 0, and later placeholders go on from here: "%1:s %s" takes
            // arguments 1 and 2.
            next = format.mid(start, i - start).toUInt();
            ++i;
        } else {
            i = start;
        }
        bool leftAlign = false;
        if (i < n && format[i] == u'-') {
            leftAlign = true;
            ++i;
        }
        int width = 0;
        while (i < n && format[i].isDigit())
            width = width * 10 + format[i++].digitValue();
        // -1 marks a missing precision, while a point without digits means 0.
        int precision = -1;
        if (i < n && format[i] == u'.') {
            ++i;
            precision = 0;
            while (i < n && format[i].isDigit())
                precision = precision * 10 + format[i++].digitValue();
        }
        // This also catches a format that ends in a single percent sign or in the middle of a
        // placeholder.
        if (i >= n || next >= list.size())
            Invalid(format);
        const QChar type = format[i++].toLower();
        const FormatArg& arg = list[next++];
        QString text;
        switch (type.unicode()) {
        case 'd':
            text = ZeroPad(QString::number(AsInteger(arg, format)), precision);
            break;
        case 'u':
            // FormatArg keeps unsigned values as int64_t; the cast brings back the upper half of
            // the 64-bit range. A negative argument shows as its 64-bit two's complement.
            text = ZeroPad(QString::number(uint64_t(AsInteger(arg, format))), precision);
            break;
        case 'x': {
            // Negative 32-bit values show as their 32-bit two's complement (FFFFFFFF for -1).
            const int64_t v = AsInteger(arg, format);
            // Values below INT32_MIN keep all 64 bits and give sixteen digits.
            const uint64_t bits = v < 0 && v >= INT32_MIN ? uint64_t(uint32_t(v)) : uint64_t(v);
            text = ZeroPad(QString::number(bits, 16).toUpper(), precision);
            break;
        }
        case 's': {
            const auto* s = std::get_if<QString>(&arg.Value());
            if (!s)
                Invalid(format);
            // For text the precision is a maximum length: "%.3s" with "abcdef" gives "abc".
            text = precision >= 0 ? s->left(precision) : *s;
            break;
        }
        case 'f':
        case 'n':
        case 'g':
        case 'e': {
            const double v = AsDouble(arg, format);
            // Tested before the type letter, so f, n, g and e share the same texts and precision
            // plays no part.
            if (!std::isfinite(v))
                text = NonFinite(v);
            else if (type == u'f')
                text = LocalisePoint(QString::number(v, 'f', precision < 0 ? 2 : precision), locale);
            else if (type == u'n')
                text = WithSeparators(QString::number(v, 'f', precision < 0 ? 2 : precision), locale);
            else if (type == u'g')
                text = LocalisePoint(General(v, precision <= 0 ? 15 : precision), locale);
            else
                text = LocalisePoint(Scientific(v, precision <= 0 ? 15 : precision), locale);
            break;
        }
        default:
            Invalid(format);
        }
        // Width is a minimum and never cuts. Padding comes last, so signs and separators count:
        // 1234.5 with "%10.2n" gives "1,234.50" in an English locale, with two spaces before it.
        if (text.size() < width) {
            const QString pad(width - text.size(), u' ');
            text = leftAlign ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

QString PercentText(const QString& number)
{
    // QString::arg replaces only a percent sign with a number after it, so the final one stays.
    return Tr("Quorix.Format", "%1%", "a number and the percent sign").arg(number);
}

QString PercentText(int value)
{
    return PercentText(QString::number(value));
}

QString QuotedPiece(const QString& text, int length)
{
    if (text.size() <= length)
        return text;
    // If the last unit kept is the first half of a surrogate pair, the cut moves one unit back: 39
    // instead of 40. The length must be at least 1, because the unit before the cut is read.
    const int end = text[length - 1].isHighSurrogate() ? length - 1 : length;
    return text.left(end) + QChar(0x2026);
}

} // namespace Quorix
