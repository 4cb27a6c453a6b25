/*
 * Implements single catalogue actions and the ordered lists that hold them. Look-ups by number,
 * channel type, map and build run through one linear scan that returns the first match, so
 * insertion order decides between overlapping entries. A list is fixed at construction as owning
 * or referring, and each Add overload rejects the other kind. Cloning an action shares its
 * parameters and map, while cloning a list copies only pointers.
 */
#include "Quorix/Actions/Action.h"

#include "Quorix/Actions/Map.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"

#include <array>

namespace Quorix {

namespace {

// Indexed by the numeric value of TChannelType, so the order must follow the enumeration: value 2
// gives chRelay. A name missing at the end still compiles and leaves a null entry.
constexpr std::array<const char*, ChannelTypeCount> ChannelTypeNames = {
    "chPushButton", "chSensor", "chRelay", "chBlind", "chDimmer", "chHub", "chReceiver", "chBlindV2",
    "chPirSensor", "chAlarmOutput", "chMeteoSensorTemperature", "chMeteoSensorRain", "chMeteoSensorIlluminance",
    "chMeteoSensorWind", "chAnalogIn", "chAnalogOut", "chQ47Generic", "chOpenCollector", "chDALIChannel",
    "chPulseCounter", "chPulseCounterAlarmOutput", "chRGBDimmer", "chRGBWDimmer",
};

} // namespace

QString ChannelTypeName(TChannelType type)
{
    // at() raises std::out_of_range for a value beyond the table instead of reading past it.
    return QString::fromLatin1(ChannelTypeNames.at(std::size_t(type)));
}

TQuorixAction::TQuorixAction(int32_t ANumber, const TQuorixActionMap* AActionMap, TChannelType AChannelType,
                             TQuorixActionParameterList AParameters, int32_t AMinimumBuild, int32_t AMaximumBuild)
    : FNumber(ANumber), FActionMap(AActionMap), FMinimumBuild(AMinimumBuild), FMaximumBuild(AMaximumBuild),
      FChannelType(AChannelType), FParameters(std::move(AParameters))
{
}

std::unique_ptr<TQuorixAction> TQuorixAction::Clone() const
{
    auto clone = std::make_unique<TQuorixAction>(FNumber, FActionMap, FChannelType, FParameters.Share(),
                                                 FMinimumBuild, FMaximumBuild);
    // The release flag is not a constructor argument, so it has to be carried over separately or
    // the copy would lose it.
    clone->FSupportsOnRelease = FSupportsOnRelease;
    return clone;
}

// Dereferences the map, so the action must have one. Build 0x0804 prints as 804.
QString TQuorixAction::ToString() const
{
    // The builds in lower-case hexadecimal without leading zeros.
    return Format(QStringLiteral("Action on module: %d\r\nAction map: %s\r\nChannel Type: %s\r\n"
                                 "Minimum Build: %s\r\nMaximum Build: %s"),
                  {FNumber, FActionMap->ToString(), ChannelTypeName(FChannelType), QString::number(FMinimumBuild, 16),
                   QString::number(FMaximumBuild, 16)},
                  QLocale::c());
}

TQuorixActionsList::TQuorixActionsList(TOwnership ownership) : FOwnership(ownership) {}

void TQuorixActionsList::Add(std::unique_ptr<TQuorixAction> action)
{
    if (!OwnsActions())
        throw Exception(QStringLiteral("The action list does not own its actions"));
    // The raw pointer is taken before the move, which leaves action null. It stays valid when
    // FOwned grows, because only the unique_ptrs move, not the actions.
    FItems.push_back(action.get());
    FOwned.push_back(std::move(action));
}

// Stores the bare pointer, so the action must outlive this list.
void TQuorixActionsList::Add(const TQuorixAction* action)
{
    if (OwnsActions())
        throw Exception(QStringLiteral("The action list owns its actions"));
    FItems.push_back(action);
}

template <typename Match>
const TQuorixAction* TQuorixActionsList::First(Match match) const
{
    for (const TQuorixAction* action : FItems)
        if (match(*action))
            return action;
    return nullptr;
}

const TQuorixAction* TQuorixActionsList::GetActionByIdAndBuild(int32_t ActionId, int32_t ABuild) const
{
    // One number may occur several times with different build ranges: with 0 to 0x2204 and 0x2205
    // to 0x9999, build 0x2205 skips the first entry and returns the second.
    return First([&](const TQuorixAction& a) { return a.Number() == ActionId && a.AppliesToBuild(ABuild); });
}

const TQuorixAction* TQuorixActionsList::GetActionByChannelTypeAndIdAndBuild(TChannelType AChannelType,
                                                                             int32_t ActionId, int32_t ABuild) const
{
    return First([&](const TQuorixAction& a) {
        return a.ChannelType() == AChannelType && a.Number() == ActionId && a.AppliesToBuild(ABuild);
    });
}

const TQuorixAction* TQuorixActionsList::GetActionByMapChannelTypeAndBuild(const TQuorixActionMap* AActionMap,
                                                                           TChannelType AChannelType,
                                                                           int32_t ABuild) const
{
    return First([&](const TQuorixAction& a) {
        return a.ActionMap() == AActionMap && a.ChannelType() == AChannelType && a.AppliesToBuild(ABuild);
    });
}

std::unique_ptr<TQuorixActionsList> TQuorixActionsList::GetByChannelType(TChannelType AChannelType) const
{
    // Clones keep the result usable after this list is gone. Without a match it is an empty list,
    // not null.
    auto result = std::make_unique<TQuorixActionsList>();
    for (const TQuorixAction* action : FItems)
        if (action->ChannelType() == AChannelType)
            result->Add(action->Clone());
    return result;
}

std::unique_ptr<TQuorixActionsList> TQuorixActionsList::Clone() const
{
    auto result = std::make_unique<TQuorixActionsList>(TOwnership::RefersToActions);
    // Copies the pointers whether or not this list owns its actions, and FOwned stays empty. The
    // source's actions must therefore outlive the result.
    result->FItems = FItems;
    return result;
}

} // namespace Quorix
