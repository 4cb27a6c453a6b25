/*
 * Turns a number of seconds and a list of addresses into text for display.
 */
#include "app/QxApp/Texts.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QStringList>

namespace Quorix {

QString FormatDuration(int seconds)
{
    const int hours = seconds / 3600;
    // With 3725 seconds, hours is 1, the remaining 125 give 2 minutes, and rest is 5.
    const int minutes = seconds % 3600 / 60;
    const int rest = seconds % 60;
    if (hours > 0)
        return Format(Tr("QxApp", "%dh %dm %ds"), {hours, minutes, rest});
    if (minutes > 0)
        return Format(Tr("QxApp", "%dm %ds"), {minutes, rest});
    return Format(Tr("QxApp", "%ds"), {rest});
}

QString AddressesToText(std::span<const uint8_t> addresses)
{
    QStringList texts;
    for (uint8_t address : addresses)
        texts << FormatAddress(address);
    // An empty list gives an empty text, and a single address has no comma.
    return texts.join(QLatin1Char(','));
}

} // namespace Quorix
