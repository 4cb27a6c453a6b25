/*
 * Converts the behaviour settings of motion and light outputs between parameter objects and module
 * memory. TPirParams holds one or more TPirParamArray objects and picks one by light condition,
 * while the free functions copy a single array to or from four consecutive bytes. Thresholds
 * travel apart from those four bytes, as 16-bit words.
 */
#include "Quorix/Core/Models/MotionParameters.h"

#include "Quorix/Memory.h"
#include "Quorix/Rounding.h"
#include "Quorix/Utils/Numbers.h"

#include <algorithm>

namespace Quorix {

namespace {

constexpr uint8_t PirCycleProtectBit = 0x01;
constexpr uint8_t PirExternalOverrideBit = 0x02;

} // namespace

uint8_t TPirParamArray::GetFlags() const
{
    return uint8_t((FCycleProtect ? PirCycleProtectBit : 0) | (FExternalOverride ? PirExternalOverrideBit : 0));
}

void TPirParamArray::SetFlags(uint8_t value)
{
    FCycleProtect = (value & PirCycleProtectBit) != 0;
    FExternalOverride = (value & PirExternalOverrideBit) != 0;
}

void TPirParamArray::FactoryDefaults()
{
    FMode = NonRestartableTimer;
    FTimeout = 0;
    FReactionTime = 0;
    FCycleProtect = false;
    FExternalOverride = false;
}

// A count of 0 or less still gives one array, so front() stays valid in GetArrayE.
TPirParams::TPirParams(int count) : FArrays(std::size_t(std::max(count, 1))) {}

TPirParamArray& TPirParams::GetArrayE(TPirParamsE which)
{
    return which == TPirParamsE::pirParamsDark && FArrays.size() > 1 ? FArrays[1] : FArrays.front();
}

void TPirParams::FactoryDefaults()
{
    for (TPirParamArray& array : FArrays)
        array.FactoryDefaults();
}

uint16_t PirLowerThreshold(uint32_t threshold)
{
    // A threshold of 500 gives 490, and 384 gives 376 from 376.32.
    return uint16_t(Round(0.98 * threshold));
}

void WritePirArray(TModuleMemory& memory, int32_t address, const TPirParamArray& array)
{
    memory.SetData(address, GetByte0(array.ReactionTime()));
    memory.SetData(address + 1, GetByte0(array.Mode()));
    memory.SetData(address + 2, GetByte0(array.Timeout()));
    memory.SetData(address + 3, array.GetFlags());
}

void ReadPirArray(const TModuleMemory& memory, int32_t address, TPirParamArray& array)
{
    // The threshold is left alone; callers read it from its own word.
    array.SetReactionTime(memory.Data(address));
    array.SetMode(memory.Data(address + 1));
    array.SetTimeout(memory.Data(address + 2));
    array.SetFlags(memory.Data(address + 3));
}

void WritePirThresholds(TModuleMemory& memory, int32_t address, uint32_t threshold)
{
    memory.WriteWord(address, uint16_t(threshold), false);
    memory.WriteWord(address + 2, PirLowerThreshold(threshold), false);
}

} // namespace Quorix
