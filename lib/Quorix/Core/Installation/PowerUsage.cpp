/*
 * Counts an installation's modules per type and turns the counts into current, power units and
 * power supplies. Refresh does the counting, once from the constructor and then on request, so the
 * lines and the total do not follow the module list by themselves. Units and supplies are derived
 * from the stored total at each call.
 */
#include "Quorix/Core/Installation/PowerUsage.h"

#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Generics/Collections.h"
#include "Quorix/Rounding.h"

#include <array>

namespace Quorix {

namespace {

constexpr int MilliampsPerUnit = 40;
constexpr int UnitsPerPowerSupply = 100;

int CurrentDrawMilliamps(TModuleType typeId)
{
    return int(Round(ModuleTypeInfo(typeId).CurrentDraw * 1000));
}

// Expects a value of at least 0 and a positive divisor. 280 by 40 gives 319 / 40 = 7, 281 gives
// 320 / 40 = 8, and 0 stays 0.
int DivideRoundingUp(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

} // namespace

int TPowerUsageDetail::TotalCurrentMilliamps() const
{
    return FCount * CurrentDrawMilliamps(FTypeId);
}

// This first computation reaches neither an override of Changed nor an OnChange handler, as
// neither is in place during construction.
TPowerUsageSummary::TPowerUsageSummary(const TModules& modules) : FModules(modules)
{
    Refresh();
}

TPowerUsageSummary::~TPowerUsageSummary() = default;

void TPowerUsageSummary::Refresh()
{
    FItems.clear();
    FTotalCurrentMilliamps = 0;
    std::array<int, ModuleTypeCount> counts{};
    // The type code is the index into the counts, so a module whose code lies outside the table is
    // left out.
    for (const TModule* module : FModules)
        if (std::size_t(module->TypeId()) < counts.size())
            ++counts[std::size_t(module->TypeId())];
    for (int code = 0; code < ModuleTypeCount; ++code) {
        if (counts[std::size_t(code)] < 1)
            continue;
        const auto& line = FItems.emplace_back(std::make_unique<TPowerUsageDetail>(TModuleType(code), counts[std::size_t(code)]));
        FTotalCurrentMilliamps += line->TotalCurrentMilliamps();
    }
    Changed();
}

const TPowerUsageDetail& TPowerUsageSummary::GetItem(int idx) const
{
    if (idx < 0 || idx >= Count())
        RaiseListIndexError(idx);
    return *FItems[std::size_t(idx)];
}

int TPowerUsageSummary::Units() const
{
    return DivideRoundingUp(FTotalCurrentMilliamps, MilliampsPerUnit);
}

// Rounds up twice: 4001 mA is 101 units, which takes 2 supplies.
int TPowerUsageSummary::PowerSupplies() const
{
    return DivideRoundingUp(Units(), UnitsPerPowerSupply);
}

void TPowerUsageSummary::Changed()
{
    if (OnChange)
        OnChange(this);
}

} // namespace Quorix
