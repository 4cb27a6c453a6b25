#pragma once

#include "Quorix/Enums.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorix {

enum class TTestModeType : uint8_t { tmPIR = 0, tmTouch = 1, tmOled = 2, tmLight = 3 };

// A test mode a module type supports: of which kind, for which sensor or output of that kind,
// and whether it is switched on.
struct TTestMode
{
    TTestModeType TestModeType = TTestModeType::tmPIR;
    bool Enabled = false;
    int32_t TestModeTypeIndex = 0;
};

using TTestModes = std::vector<TTestMode>;

class TTestModeFactory
{
public:
    // The test modes of a module type, owned by the caller; empty for most types.
    static std::unique_ptr<TTestModes> Provide(TModuleType moduleType);
};

// The first test mode of that type in the list, or nullptr.
TTestMode* FindTestMode(TTestModes& testModes, TTestModeType testModeType);
const TTestMode* FindTestMode(const TTestModes& testModes, TTestModeType testModeType);

} // namespace Quorix
