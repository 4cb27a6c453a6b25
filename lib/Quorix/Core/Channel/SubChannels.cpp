/*
 * Keeps the throw and its translated text out of the template header.
 */
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

void RaiseInvalidCast()
{
    throw EInvalidCast(Tr("Quorix.Core", "Invalid class typecast"));
}

} // namespace Quorix
