#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Set.h"

#include <optional>

// Which modules and channels a set of module categories lets through: the filter of the detector,
// the detection dialog and the pickers.
namespace Quorix {

class TChannel;

// All seven categories, as the "Select all" buttons tick them.
inline constexpr unsigned AllModuleCategories = 127;

// The module type's categories share one with the set.
bool ModuleTypeMatchesCategories(TModuleType type, TModuleCategories categories);
// The channel type is in the channel types of a category of the set. A DALI channel is judged by
// its device type alone (none: no device type known, nothing matches).
bool ChannelTypeMatchesCategories(TChannelType type, std::optional<TDaliDeviceType> daliDevice,
                                  TModuleCategories categories);
bool ChannelMatchesCategories(const TChannel& channel, TModuleCategories categories);

} // namespace Quorix
