/*
 * Makes modules that belong to no installation, each for one type and build, so that dumps and
 * test data can look at a build without a real device. The walk goes through the history table,
 * makes a model for each entry, lends it to the callback and destroys it again.
 */
#include "forms/tools/debug/DebugModels.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"

#include <algorithm>

namespace Quorix {

int NewestKnownBuild(const TFirmwareHistories& histories)
{
    int newest = 0;
    // Compares every entry, so the table needs no order: builds 3, 9 and 5 give 9.
    for (int i = 0; i < histories.Count(); ++i)
        newest = std::max(newest, int(histories.Item(i).Build()));
    return newest;
}

std::unique_ptr<TModule> DebugModelAtBuild(TModuleType type, int build, bool anyModelClass)
{
    std::unique_ptr<TModule> model;
    if (!anyModelClass)
        model = TModuleFactory::CreateModule(type);
    else if (const TModelClass modelClass = TModuleFactory::ModelClass(type))
        model = modelClass();
    if (model)
        model->SetBuild(build);
    return model;
}

void ForEachKnownBuildModel(const TFirmwareHistoryTable& histories, const std::function<void(TModule&)>& visit,
                            bool anyModelClass)
{
    for (int type = 0; type < ModuleTypeCount; ++type) {
        const TFirmwareHistories& builds = histories[std::size_t(type)];
        // The model dies right after its visit, so visit must not keep the reference.
        for (int i = 0; i < builds.Count(); ++i)
            if (auto model = DebugModelAtBuild(TModuleType(type), builds.Item(i).Build(), anyModelClass))
                visit(*model);
    }
}

} // namespace Quorix
