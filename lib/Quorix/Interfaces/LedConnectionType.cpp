/*
 * Stores a new LED connection type only after finding it in the allowed set; a refused one leaves
 * the old value.
 */
#include "Quorix/Interfaces/LedConnectionType.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

void TLedConnection::SetValue(TLedConnectionType value)
{
    if (!FAllowedValues.Contains(value))
        throw Exception(Tr("Quorix.Interfaces.LedConnectionType", "Given LedConnectionType not allowed."));
    FValue = value;
}

} // namespace Quorix
