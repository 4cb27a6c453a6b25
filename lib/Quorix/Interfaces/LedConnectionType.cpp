#include "Quorix/Interfaces/LedConnectionType.h"

#include "Quorix/Exception.h"

#include <QCoreApplication>

namespace Quorix {

void TLedConnection::SetValue(TLedConnectionType value)
{
    if (!FAllowedValues.Contains(value))
        throw Exception(QCoreApplication::translate("TLedConnection", "Given LedConnectionType not allowed."));
    FValue = value;
}

} // namespace Quorix
