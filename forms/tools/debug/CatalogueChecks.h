#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Firmware/History.h"

#include <QStringList>

// The consistency checks of the action catalogue on the debug window's "Actions" tab. Each gives
// the lines for the output box; a catalogue without the fault gives no fault line.
namespace Quorix {

class TQuorixActionsLoader;

// "Check missing actions by jumping numbers": per type record its name and a ruler, then
// "Curr = <position>" where the type's next action, of the same build range, does not have the
// next number.
QStringList CheckMissingActions(const TQuorixActionsLoader& catalogue);
// "Check for duplicate action numbers in modules": per type with a model class and known build,
// one line per pair of its actions with one number and different maps.
QStringList CheckDuplicateActionNumbers(const TQuorixActionsLoader& catalogue, const TFirmwareHistoryTable& histories);
// "For module, print their action number and corresponding action map": the type's actions at its
// newest known build; nothing for a type without a model.
QStringList PrintModuleActionMaps(const TQuorixActionsLoader& catalogue, const TFirmwareHistoryTable& histories,
                                  TModuleType type);
// "Check Parameters": per supported type and known build, the actions whose parameter count differs
// from the previous action's.
QStringList CheckParameters(const TQuorixActionsLoader& catalogue, const TFirmwareHistoryTable& histories);

} // namespace Quorix
