#include "Quorix/Generics/Collections.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"

#include <QCoreApplication>

namespace Quorix {

void RaiseListIndexError(int index)
{
    throw ERangeError(Format(QCoreApplication::translate("Quorix.Generics", "List index out of bounds (%d)"), {index}));
}

void RaiseLimitExceeded()
{
    throw Exception(QCoreApplication::translate("Quorix.Generics", "Exceeded"));
}

} // namespace Quorix
