#pragma once

#include <QString>

#include <optional>

namespace Quorix {

// The number and Boolean texts of the project file.

// A decimal (or "$"-hexadecimal) integer; an empty text is 0, any other text that is not a
// number raises Exception.
int ReadDecimal(const QString& text);
// Hexadecimal digits in either case without a prefix, after leading blanks as ReadDecimal allows
// them; an empty text gives the default; nullopt for any other text that is not a number.
std::optional<int> ReadHexadecimal(const QString& text, int defaultValue);
// "0" is false, every other number true, "True" and "False" in any case; an empty text gives
// the default; any other text raises Exception.
bool ReadBooleanText(const QString& text, bool defaultValue);
// The three Boolean forms of the file: "-1"/"0", "True"/"False" and "1"/"0".
inline QString MasterClockBoolText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }
inline QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
inline QString FlagText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace Quorix
