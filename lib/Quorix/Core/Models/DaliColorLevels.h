#pragma once

#include "Quorix/Exception.h"
#include "Quorix/Generics/Collections.h"

#include <array>
#include <cstdint>

// The level and colour of a DALI or generation-20 dim output: a scene, the power-on or
// system-failure level, or the level last reported.
namespace Quorix {

// A level of 255 means "not used".
struct TDaliColorLevel
{
    static constexpr uint8_t Unused = 255;

    uint8_t Level = 0;
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t White = 0;

    bool IsEnabled() const { return Level != Unused; }
    bool operator==(const TDaliColorLevel&) const = default;
};

// The 16 scenes of an output.
class TDaliColorLevelList
{
public:
    static constexpr int SceneCount = 16;

    int Count() const { return SceneCount; }
    // Raises ERangeError outside 0 to 15.
    TDaliColorLevel& Item(int index)
    {
        CheckIndex(index);
        return FItems[std::size_t(index)];
    }
    const TDaliColorLevel& Item(int index) const
    {
        CheckIndex(index);
        return FItems[std::size_t(index)];
    }
    auto begin() { return FItems.begin(); }
    auto end() { return FItems.end(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    static void CheckIndex(int index)
    {
        if (index < 0 || index >= SceneCount)
            RaiseListIndexError(index);
    }

    std::array<TDaliColorLevel, SceneCount> FItems{};
};

} // namespace Quorix
