/*
 * Keeps the raising of list errors out of the header, so the list templates there need neither
 * Format, the translations nor the exception classes.
 */
#include "Quorix/Generics/Collections.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

void RaiseListIndexError(int index)
{
    throw ERangeError(Format(Tr("Quorix.Generics.Collections", "List index out of bounds (%d)"), {index}));
}

void RaiseLimitExceeded()
{
    throw Exception(Tr("Quorix.Generics.Collections", "Exceeded"));
}

} // namespace Quorix
