#pragma once

#include "Quorix/Enums.h"

#include <cstdint>

namespace Quorix {

class IPcbRevision;
class ITouchPrintRevision;

// How readily the touch controller reacts.
enum class TTouchSensitivity : uint8_t { tsLow = 0, tsNormal = 1, tsExtra = 2 };

// The registers of the touch controller of the second-generation glass panels, in the order the
// module stores them.
struct TCapParameters
{
    uint8_t Threshold1 = 0;
    uint8_t Threshold2 = 0;
    uint8_t Threshold3 = 0;
    uint8_t Threshold4 = 0;
    uint8_t Threshold5 = 0;
    uint8_t Threshold6 = 0;
    uint8_t Threshold7 = 0;
    uint8_t Param1 = 0;
    uint8_t Param2 = 0;
    uint8_t Param3 = 0;

    bool operator==(const TCapParameters&) const = default;
};
static_assert(sizeof(TCapParameters) == 10);

// The default touch registers per module type and sensitivity.
class TCapParameterProvider
{
public:
    // Fills result with the defaults of the module type for the sensitivity, chosen by the
    // module's touch-print revision (ITouchPrintRevision) and, for the two-pane panel with
    // revision 0, by its PCB (IPcbRevision). Leaves result as passed when the type, sensitivity
    // or revision has no defaults or the module does not report the revision a row needs.
    template <class TModuleClass>
    static void Provide(TModuleClass& o, TModuleType moduleType, TTouchSensitivity touchSensitivity,
                        TCapParameters& result)
    {
        Provide(dynamic_cast<ITouchPrintRevision*>(&o), dynamic_cast<IPcbRevision*>(&o), moduleType,
                touchSensitivity, result);
    }
    // The same for a module that reports the revisions through these interfaces (nullptr: not reported).
    static void Provide(ITouchPrintRevision* touchPrint, IPcbRevision* pcb, TModuleType moduleType,
                        TTouchSensitivity touchSensitivity, TCapParameters& result);
    static bool AreEqual(const TCapParameters& parametersA, const TCapParameters& parametersB)
    {
        return parametersA == parametersB;
    }
};

} // namespace Quorix
