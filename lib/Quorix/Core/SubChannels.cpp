/*
 * Throws EInvalidCast with a message translated at the moment of the throw.
 */
#include "Quorix/Core/SubChannels.h"

#include <QCoreApplication>

namespace Quorix {

void RaiseInvalidCast()
{
    throw EInvalidCast(QCoreApplication::translate("Quorix.Core", "Invalid class typecast"));
}

} // namespace Quorix
