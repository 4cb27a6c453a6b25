#include "Quorix/Exceptions.h"

#include "Quorix/Format.h"

#include <QCoreApplication>

namespace Quorix {

ActionLimitException::ActionLimitException(const QString& moduleName)
    : Exception(Format(QCoreApplication::translate("ActionLimitException",
                                                   "The maximum amount of actions in the module \"%s\" has been reached, no additional actions can be created."),
                       {moduleName}))
{
}

} // namespace Quorix
