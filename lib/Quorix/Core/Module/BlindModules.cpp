/*
 * Decides by the type id alone: the six types listed count as blind modules, and a type not listed
 * gives false.
 */
#include "Quorix/Core/Module/BlindModules.h"

#include "Quorix/Core/Module/Module.h"

namespace Quorix {

bool IsBlindModule(const TModule& module)
{
    switch (module.TypeId()) {
    case TModuleType::KMQ03:
    case TModuleType::KMQ09:
    case TModuleType::KMQ28:
    case TModuleType::KMQ29:
    case TModuleType::KMQ43:
    case TModuleType::KMQ29_10:
        return true;
    default:
        return false;
    }
}

} // namespace Quorix
