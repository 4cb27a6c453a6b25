#pragma once

#include "Quorix/Enums.h"

#include <QStringList>

// The listings of the action catalogue that the debug window's "Actions" tab prints into its
// output box, one entry per line.
namespace Quorix {

class TQuorixActionsLoader;

// "Print all categories".
QStringList PrintAllCategories(const TQuorixActionsLoader& catalogue);
// "Print actions for selected module".
QStringList PrintActionsForModule(const TQuorixActionsLoader& catalogue, TModuleType type);
// "Print all actions for every module": the listing above for every supported type in type order.
QStringList PrintActionsForEveryModule(const TQuorixActionsLoader& catalogue);
// "Print all ActionMaps.ToString()".
QStringList PrintAllActionMaps(const TQuorixActionsLoader& catalogue);
// "Print all parameters".
QStringList PrintAllParameters(const TQuorixActionsLoader& catalogue);
// "Print all action maps per categories", ending with "Total AM: ".
QStringList PrintActionMapsPerCategory(const TQuorixActionsLoader& catalogue);
// "Print all action maps with full number and category".
QStringList PrintActionMapsWithCategory(const TQuorixActionsLoader& catalogue);
// "Print all action maps with full number" and "... and parameters".
QStringList PrintActionMapsWithFullNumber(const TQuorixActionsLoader& catalogue);
// "Make List ID|Name|ShortDescription".
QStringList PrintActionMapList(const TQuorixActionsLoader& catalogue);

} // namespace Quorix
