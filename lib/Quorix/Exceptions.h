#pragma once

#include "Quorix/Exception.h"

namespace Quorix {

// Raised when a new action link would exceed the action limit of a channel.
class ActionLimitException : public Exception
{
public:
    // moduleName: the full caption of the module.
    explicit ActionLimitException(const QString& moduleName);
};

} // namespace Quorix
