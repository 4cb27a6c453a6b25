#pragma once

#include <QString>

namespace Quorix {

// The number and Boolean texts of the project file.

// A decimal (or "$"-hexadecimal) integer; an empty text is 0, any other text that is not a
// number raises Exception.
int ReadDecimal(const QString& text);
// "0" is false, every other number true, "True" and "False" in any case; an empty text gives
// the default; any other text raises Exception.
bool ReadBooleanText(const QString& text, bool defaultValue);
// The three Boolean forms of the file: "-1"/"0", "True"/"False" and "1"/"0".
inline QString MasterClockBoolText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }
inline QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
inline QString FlagText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace Quorix
