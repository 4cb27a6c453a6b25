/*
 * Converts bus addresses to and from text in the notation that UseDecimalAddresses selects.
 */
#include "Quorix/Utils/Address.h"

#include "Quorix/Utils/Numbers.h"
#include "Quorix/Utils/Text.h"

namespace Quorix {

bool UseDecimalAddresses = true;

// For example, 300 gives "255" or "FF", and 5 gives "5" or "05".
QString FormatAddress(int address)
{
    const int value = ClampToByte(address);
    if (UseDecimalAddresses)
        return QString::number(value);
    return QString::number(value, 16).toUpper().rightJustified(2, u'0');
}

bool TryParseAddress(const QString& text, int& value)
{
    return TryStrToInt(UseDecimalAddresses ? text : u'$' + text, value);
}

// A result of 0 may be a typed 0 or an unreadable text; TryParseAddress tells them apart.
int ParseAddress(const QString& text)
{
    int value = 0;
    return TryParseAddress(text, value) ? value : 0;
}

} // namespace Quorix
