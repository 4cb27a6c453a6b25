#pragma once

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Enums.h"

#include <functional>
#include <memory>

namespace Quorix {

// Makes a new, complete model object of a model class.
using TModelClass = std::function<std::unique_ptr<TModule>()>;

// The model class of a class type, for the class table.
template <typename T>
std::unique_ptr<TModule> CreateModel()
{
    return TModule::CreateNew<T>();
}

// Turns a module type code into a new model object of the model class of that code. The class
// table holds one model class per type code; a code that the module-type table does not mark as
// supported yields nothing, whatever class it has.
class TModuleFactory
{
public:
    // A new model of the type's class, or nullptr when the type is not supported or has no class.
    static std::unique_ptr<TModule> CreateModule(TModuleType typeId);
    // A new model of the module's type with the module copied into it, or nullptr when the
    // factory makes nothing for that type.
    static std::unique_ptr<TModule> CloneModule(const TModule& module);

    // Enters the model class of a type code into the class table; an empty one removes it.
    static void RegisterModelClass(TModuleType typeId, TModelClass modelClass);
    // The entry of the class table, empty when the type code has no class.
    static TModelClass ModelClass(TModuleType typeId);
};

} // namespace Quorix
