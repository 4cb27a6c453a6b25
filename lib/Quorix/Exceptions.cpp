/*
 * Builds the translated text of the action-limit error, with the module caption filling its
 * placeholder at the moment of construction.
 */
#include "Quorix/Exceptions.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

ActionLimitException::ActionLimitException(const QString& moduleName)
    : Exception(Format(Tr("Quorix.Exceptions", "The maximum amount of actions in the module \"%s\" has been reached, no additional actions can be created."),
                       {moduleName}))
{
}

} // namespace Quorix
