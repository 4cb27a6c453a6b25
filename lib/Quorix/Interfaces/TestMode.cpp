/*
 * Maps a module type to the test modes it supports and finds a mode by its type in such a list.
 */
#include "Quorix/Interfaces/TestMode.h"

#include <algorithm>
#include <utility>

namespace Quorix {

std::unique_ptr<TTestModes> TTestModeFactory::Provide(TModuleType moduleType)
{
    auto modes = std::make_unique<TTestModes>();
    const auto add = [&](TTestModeType type, int32_t index) { modes->push_back({type, false, index}); };
    switch (moduleType) {
    case TModuleType::KMQ06_20:
    case TModuleType::KMQ36_20:
    case TModuleType::KMDALI:
    case TModuleType::KMQ58_20:
    case TModuleType::KMDALI_20:
        add(TTestModeType::tmLight, 0);
        break;
    case TModuleType::KMQ35_10:
    case TModuleType::KMQ40:
    case TModuleType::KMQ41:
    case TModuleType::KMQ35:
    case TModuleType::KMQ42:
    case TModuleType::kmMETEO:
    case TModuleType::KMQ46:
    case TModuleType::KMQ47:
    case TModuleType::KMQ42_2:
        add(TTestModeType::tmPIR, 0);
        break;
    case TModuleType::KMQ52:
    case TModuleType::KMQ61_20:
    case TModuleType::KMQ42_20:
        add(TTestModeType::tmPIR, 1);
        break;
    // Types not listed get an empty list, not a null pointer, so the result can be searched
    // directly.
    default:
        break;
    }
    return modes;
}

const TTestMode* FindTestMode(const TTestModes& testModes, TTestModeType testModeType)
{
    const auto it = std::find_if(testModes.begin(), testModes.end(),
                                 [&](const TTestMode& m) { return m.TestModeType == testModeType; });
    // The pointer refers into the vector and is valid only until that reallocates or is destroyed.
    return it == testModes.end() ? nullptr : &*it;
}

TTestMode* FindTestMode(TTestModes& testModes, TTestModeType testModeType)
{
    // as_const selects the const overload; without it this would call itself forever. The cast
    // only removes the const added here.
    return const_cast<TTestMode*>(FindTestMode(std::as_const(testModes), testModeType));
}

} // namespace Quorix
