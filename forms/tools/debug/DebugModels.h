#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Firmware/History.h"

#include <functional>
#include <memory>

// The models that the debug dumps walk: one stand-alone model per module type and known build.
namespace Quorix {

class TModule;

// The newest of the type's known builds; 0 when the type has none.
int NewestKnownBuild(const TFirmwareHistories& histories);

// A stand-alone model of the type at the build: from the factory for a supported type, or (with
// anyModelClass) from the type's model class whatever its supported flag; null when there is none.
std::unique_ptr<TModule> DebugModelAtBuild(TModuleType type, int build, bool anyModelClass = false);

// Calls visit with a model of every supported type (every type with a model class, with
// anyModelClass) at each of its known builds, in type and table order.
void ForEachKnownBuildModel(const TFirmwareHistoryTable& histories, const std::function<void(TModule&)>& visit,
                            bool anyModelClass = false);

} // namespace Quorix
