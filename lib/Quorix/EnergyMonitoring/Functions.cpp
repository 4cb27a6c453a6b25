/*
 * Scans the selections and stops at the first one whose function set holds the function; an empty
 * list gives false.
 */
#include "Quorix/EnergyMonitoring/Functions.h"

namespace Quorix {

bool TEnergyFunctionSelections::Contains(TEnergyFunction function) const
{
    return AnyOf([function](const TEnergyFunctionSelection& s) { return s.Functions().Contains(function); });
}

} // namespace Quorix
