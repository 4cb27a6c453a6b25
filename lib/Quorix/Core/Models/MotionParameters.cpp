#include "Quorix/Core/Models/MotionParameters.h"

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

} // namespace Quorix
