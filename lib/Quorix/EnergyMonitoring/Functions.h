#pragma once

#include "Quorix/EnergyMonitoring/Selections.h"
#include "Quorix/Set.h"

#include <cstdint>

// What the display and edge-lit panels of an energy-monitoring set-up do with the readings.
namespace Quorix {

class TModule;

enum class TEnergyFunction : uint8_t {
    efShowConsumption = 0,
    efShowInjection = 1,
    efShowProduction = 2,
    efLightUpOverConsumption = 3,
    efLightUpConsumption = 4,
    efLightUpInjection = 5,
    efLightUpOverInjection = 6,
};
using TEnergyFunctions = TSet<TEnergyFunction, 7>;

// The functions of one panel. The module belongs to the installation; the builder that holds the
// selection drops it when the module leaves.
class TEnergyFunctionSelection
{
public:
    TModule* Module() const { return FModule; }
    void SetModule(TModule* value) { FModule = value; }
    TEnergyFunctions Functions() const { return FFunctions; }
    void SetFunctions(TEnergyFunctions value) { FFunctions = value; }

private:
    TModule* FModule = nullptr;
    TEnergyFunctions FFunctions;
};

class TEnergyFunctionSelections : public TEnergySelections<TEnergyFunctionSelection>
{
public:
    // Some selection holds the function.
    bool Contains(TEnergyFunction function) const;
};

} // namespace Quorix
