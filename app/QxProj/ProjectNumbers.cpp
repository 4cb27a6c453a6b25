/*
 * Turns the number and Boolean texts of a project file into values. Text that cannot be read
 * raises Exception in the decimal and Boolean readers, while the hexadecimal reader hands back
 * nullopt, so that its caller can word a message that names the module.
 */
#include "app/QxProj/ProjectNumbers.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Text.h"

namespace Quorix {

int ReadDecimal(const QString& text)
{
    if (text.isEmpty())
        return 0;
    int value = 0;
    if (!TryStrToInt(text, value))
        throw Exception(Format(Tr("QxProj", "'%s' is not a valid integer value"), {QuotedPiece(text)}));
    return value;
}

std::optional<int> ReadHexadecimal(const QString& text, int defaultValue)
{
    if (text.isEmpty())
        return defaultValue;
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == u' ')
        ++blanks;
    int value = 0;
    // The "$" makes TryStrToInt read hexadecimal and must stand directly before the digits: "  1F"
    // becomes "$1F" and gives 31.
    if (!TryStrToInt(u'$' + text.mid(blanks), value))
        return std::nullopt;
    return value;
}

bool ReadBooleanText(const QString& text, bool defaultValue)
{
    if (text.isEmpty())
        return defaultValue;
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    int value = 0;
    if (!TryStrToInt(text, value))
        throw Exception(Format(Tr("QxProj", "'%s' is not a valid boolean value"), {QuotedPiece(text)}));
    return value != 0;
}

} // namespace Quorix
