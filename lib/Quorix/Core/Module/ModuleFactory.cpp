/*
 * Registration fills a table of maker functions indexed by type code; creation looks the code up
 * there, and cloning creates first, then copies.
 */
#include "Quorix/Core/Module/ModuleFactory.h"

#include "Quorix/Core/Module/ModuleTypes.h"

#include <array>

namespace Quorix {

namespace {

// The class table, indexed by type code.
std::array<TModelClass, ModuleTypeCount>& ModelClasses()
{
    // Built on the first call, so even registration during static initialisation finds it ready.
    static std::array<TModelClass, ModuleTypeCount> classes;
    return classes;
}

} // namespace

std::unique_ptr<TModule> TModuleFactory::CreateModule(TModuleType typeId)
{
    const auto index = std::size_t(typeId);
    // The range test comes first because operator[] checks no bounds.
    if (index >= std::size_t(ModuleTypeCount) || !ModuleTypeInfo(typeId).Supported || !ModelClasses()[index])
        return nullptr;
    return ModelClasses()[index]();
}

std::unique_ptr<TModule> TModuleFactory::CloneModule(const TModule& module)
{
    auto clone = CreateModule(module.TypeId());
    if (clone)
        clone->Assign(module);
    return clone;
}

void TModuleFactory::RegisterModelClass(TModuleType typeId, TModelClass modelClass)
{
    // Unlike CreateModule, at() throws std::out_of_range for a code outside the table.
    ModelClasses().at(std::size_t(typeId)) = std::move(modelClass);
}

TModelClass TModuleFactory::ModelClass(TModuleType typeId)
{
    return ModelClasses().at(std::size_t(typeId));
}

} // namespace Quorix
