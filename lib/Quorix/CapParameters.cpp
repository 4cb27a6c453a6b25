#include "Quorix/CapParameters.h"

#include "Quorix/Interfaces/Capabilities.h"

#include <array>

namespace Quorix {

namespace {

using TSensitivityRows = std::array<TCapParameters, 3>;

// Seven equal thresholds and the first parameter; the other two parameters are the same in every row.
constexpr TCapParameters Uniform(uint8_t threshold, uint8_t param1)
{
    return {threshold, threshold, threshold, threshold, threshold, threshold, threshold, param1, 0x7A, 0x39};
}

constexpr TSensitivityRows KMQ30_2Revision0{Uniform(0x64, 0x69), Uniform(0x46, 0x69), Uniform(0x28, 0x69)};
constexpr TSensitivityRows KMQ32_2Revision0{Uniform(0x6E, 0x29), Uniform(0x50, 0x29), Uniform(0x32, 0x29)};
constexpr TSensitivityRows KMQ31_2Revision0Pcb0{
    TCapParameters{0x64, 0x78, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x29, 0x7A, 0x39},
    TCapParameters{0x50, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x29, 0x7A, 0x39},
    TCapParameters{0x3C, 0x3C, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x29, 0x7A, 0x39},
};
constexpr TSensitivityRows KMQ31_2Revision0Pcb1{Uniform(0x46, 0x29), Uniform(0x32, 0x29), Uniform(0x1E, 0x29)};
// Touch-print revision 1 is the same for every glass panel that knows revisions.
constexpr TSensitivityRows Revision1{Uniform(0x46, 0xA9), Uniform(0x46, 0xA1), Uniform(0x46, 0x99)};
constexpr TSensitivityRows KMQ38_2Rows{
    TCapParameters{0x3C, 0x3C, 0x64, 0x64, 0x3C, 0x1E, 0x1E, 0x29, 0x7A, 0x39},
    TCapParameters{0x28, 0x28, 0x64, 0x64, 0x3C, 0x28, 0x28, 0x69, 0x7A, 0x39},
    TCapParameters{0x14, 0x14, 0x50, 0x50, 0x32, 0x1E, 0x1E, 0x69, 0x7A, 0x39},
};

// The rows of the module type for touch-print revision 0; nullptr when there are none.
const TSensitivityRows* Revision0Rows(IPcbRevision* pcb, TModuleType moduleType)
{
    switch (moduleType) {
    case TModuleType::KMQ30_2:
        return &KMQ30_2Revision0;
    case TModuleType::KMQ32_2:
    case TModuleType::KMQ42_2:
        return &KMQ32_2Revision0;
    case TModuleType::KMQ31_2:
        if (pcb)
            return pcb->IsNewPcb() ? &KMQ31_2Revision0Pcb1 : &KMQ31_2Revision0Pcb0;
        return nullptr;
    default:
        return nullptr;
    }
}

// The rows of the module type for the module's touch-print revision; nullptr when there are none.
const TSensitivityRows* RowsOf(ITouchPrintRevision* touchPrint, IPcbRevision* pcb,
                               TModuleType moduleType)
{
    switch (moduleType) {
    case TModuleType::KMQ38_2:
        return &KMQ38_2Rows;
    case TModuleType::KMQ30_2:
    case TModuleType::KMQ31_2:
    case TModuleType::KMQ32_2:
    case TModuleType::KMQ42_2:
        break;
    default:
        return nullptr;
    }
    if (!touchPrint)
        return nullptr;
    switch (touchPrint->GetTouchPrintRevision()) {
    case 0:
        return Revision0Rows(pcb, moduleType);
    case 1:
        return &Revision1;
    default:
        return nullptr;
    }
}

} // namespace

void TCapParameterProvider::Provide(ITouchPrintRevision* touchPrint, IPcbRevision* pcb,
                                    TModuleType moduleType, TTouchSensitivity touchSensitivity, TCapParameters& result)
{
    const auto sensitivity = std::size_t(touchSensitivity);
    if (sensitivity > std::size_t(TTouchSensitivity::tsExtra))
        return;
    if (const TSensitivityRows* rows = RowsOf(touchPrint, pcb, moduleType))
        result = (*rows)[sensitivity];
}

} // namespace Quorix
