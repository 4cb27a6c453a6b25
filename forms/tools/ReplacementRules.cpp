/*
 * Decides which module may take the place of which, from the types and a few properties of the two
 * modules, and changes neither. Compatibility rests on two tables, one read in both directions and
 * one only from old type to new. The edge-lit test and the candidate filter build on that check,
 * while the converting test keeps its own type lists.
 */
#include "forms/tools/ReplacementRules.h"

#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Quorix {

namespace {
using M = TModuleType;

// Types that replace each other either way.
const std::vector<std::vector<M>>& ReplacementFamilies()
{
    // Two types match only when a single row holds both, so KMQ38 can stand in two rows without
    // joining those rows into one family.
    static const std::vector<std::vector<M>> families{
        {M::KMQ30, M::KMQ30_2}, {M::KMQ31, M::KMQ31_2}, {M::KMQ32, M::KMQ32_2}, {M::KMQ42, M::KMQ42_2},
        {M::KMQ38, M::KMQ38_2}, {M::KMQ33, M::KMQ38, M::KMQ38_2},           {M::VIZ21, M::KMQ44},
        {M::KMQ16, M::KMQ16_10}, {M::KMQ17, M::KMQ17_10},                    {M::KMQ29, M::KMQ29_10},
        {M::KMQ35, M::KMQ35_10},
    };
    return families;
}

// Defective type -> the newer type that may take its place, not the other way.
constexpr std::pair<M, M> OneWayUpgrades[] = {
    {M::KMQ17, M::KMQ17_20}, {M::KMQ17_10, M::KMQ17_20}, {M::KMQ16, M::KMQ16_20}, {M::KMQ16_10, M::KMQ16_20},
    {M::KMQ29, M::KMQ29_20}, {M::KMQ29_10, M::KMQ29_20}, {M::KMQ48, M::KMQ48_20}, {M::KMQ49, M::KMQ49_20},
    {M::KMQ50, M::KMQ50_20}, {M::KMQ51, M::KMQ51_20},   {M::KMQ52, M::KMQ61_20},
};

bool In(M type, std::initializer_list<M> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}
} // namespace

bool IsCompatibleReplacement(TModuleType defective, TModuleType candidate)
{
    if (defective == candidate)
        return true;
    for (const std::vector<M>& family : ReplacementFamilies())
        if (std::find(family.begin(), family.end(), defective) != family.end() &&
            std::find(family.begin(), family.end(), candidate) != family.end())
            return true;
    // The pair is ordered: KMQ17 to KMQ17_20 is found here, KMQ17_20 to KMQ17 is not.
    return std::find(std::begin(OneWayUpgrades), std::end(OneWayUpgrades), std::pair{defective, candidate}) !=
           std::end(OneWayUpgrades);
}

bool IsConvertingPair(TModuleType defective, TModuleType replacement)
{
    // Passing here does not imply compatibility: KMQ16 with KMQ17_20 passes, though the upgrade
    // table pairs KMQ16 with KMQ16_20 only.
    return (In(defective, {M::KMQ16, M::KMQ17, M::KMQ16_10, M::KMQ17_10}) &&
            In(replacement, {M::KMQ16_20, M::KMQ17_20})) ||
           (In(defective, {M::KMQ29, M::KMQ29_10}) && replacement == M::KMQ29_20);
}

bool IsEdgeLitUpgrade(TModuleType defective, TModuleType replacement)
{
    // The inequality is needed because a type is always compatible with itself, and KMQ48 for
    // KMQ48 is no upgrade.
    return In(defective, {M::KMQ48, M::KMQ49, M::KMQ50, M::KMQ51, M::KMQ52}) &&
           IsCompatibleReplacement(defective, replacement) && defective != replacement;
}

bool IsListedAsSource(const TModule& module, bool onlyUndetected)
{
    return !onlyUndetected || (!module.Detected() && module.MainAddress() != EmptyAddress);
}

bool IsReplacementCandidate(TReplacementType type, const TModule& source, const TModule& candidate,
                            bool onlyWithoutAddress)
{
    // Serials are compared too, so a second object carrying the source's serial is not offered.
    if (&candidate == &source || candidate.Serial() == source.Serial())
        return false;
    if (type == TReplacementType::rtCopy)
        return candidate.TypeId() == source.TypeId() && candidate.MainAddress() != EmptyAddress;
    // A source without a dynamic address gets no candidates in replace mode, whatever the types.
    return source.DynamicAddress() && IsCompatibleReplacement(source.TypeId(), candidate.TypeId()) &&
           (!onlyWithoutAddress || candidate.MainAddress() == EmptyAddress);
}

} // namespace Quorix
