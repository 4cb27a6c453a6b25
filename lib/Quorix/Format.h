#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <variant>

namespace Quorix {

// One argument of Format: an integer, a floating-point number or a text.
class FormatArg
{
public:
    FormatArg(int v) : FValue(int64_t(v)) {}
    FormatArg(unsigned v) : FValue(int64_t(v)) {}
    FormatArg(long v) : FValue(int64_t(v)) {}
    FormatArg(unsigned long v) : FValue(int64_t(v)) {}
    FormatArg(long long v) : FValue(int64_t(v)) {}
    FormatArg(unsigned long long v) : FValue(int64_t(v)) {}
    FormatArg(double v) : FValue(v) {}
    FormatArg(const QString& v) : FValue(v) {}
    FormatArg(const char* v) : FValue(QString::fromUtf8(v)) {}

    const std::variant<int64_t, double, QString>& Value() const { return FValue; }

private:
    std::variant<int64_t, double, QString> FValue;
};

// Formats a text with printf-like placeholders the way the system's texts are written:
// %[index:][-][width][.precision]type with the types d, u, x (upper-case hexadecimal), s,
// f (two decimals unless a precision is given), n (the same with thousands separators),
// e (precision digits in all, 15 by default) and g (precision significant digits, 15 by
// default, without trailing zeros; the exponent form when the integer part needs more digits
// or the value lies below 1E-5), and %%. Exponents have a sign and at least three digits
// (1.5E+003); numbers that are none read NAN, INF and -INF.
// Numbers use the decimal and group separators of the locale (the user's by default).
// A placeholder without a matching argument raises Exception.
QString Format(const QString& format, std::initializer_list<FormatArg> args, const QLocale& locale = QLocale());

// A number followed by the percent sign as the interface language writes it: "50%" in English and
// Dutch, "50 %" with a no-break space in French. Without a number, the sign as a spin box's
// suffix. Only for what is shown: a text kept in a module or a file is written "50%".
QString PercentText(const QString& number);
QString PercentText(int value);

// A text that a file or another outside source gave, as a message quotes it: whole up to
// QuotedPieceLength characters (or the length given, for a line under a small box), else its first
// characters and "…", so that a box stays small and quick to show whatever the file holds. A
// surrogate pair is never split.
constexpr int QuotedPieceLength = 40;
QString QuotedPiece(const QString& text, int length = QuotedPieceLength);

} // namespace Quorix
