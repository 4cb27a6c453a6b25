#pragma once

#include "Quorix/Actions/Parameter.h"
#include "Quorix/Enums.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Quorix {

class TQuorixActionMap;

// The enumeration name of a channel type, for example "chRelay".
QString ChannelTypeName(TChannelType type);

// One action number that one module type accepts on one channel type for a range of firmware
// builds, with its meaning and its parameter slots.
class TQuorixAction
{
public:
    // Takes the parameter list; the parameters in it stay the catalogue's.
    TQuorixAction(int32_t ANumber, const TQuorixActionMap* AActionMap, TChannelType AChannelType,
                  TQuorixActionParameterList AParameters, int32_t AMinimumBuild, int32_t AMaximumBuild);

    int32_t Number() const { return FNumber; }
    const TQuorixActionMap* ActionMap() const { return FActionMap; }
    int32_t MinimumBuild() const { return FMinimumBuild; }
    int32_t MaximumBuild() const { return FMaximumBuild; }
    TChannelType ChannelType() const { return FChannelType; }
    const TQuorixActionParameterList& Parameters() const { return FParameters; }
    // Whether the module can run the action when the initiator is released or opens.
    bool SupportsOnRelease() const { return FSupportsOnRelease; }

    void SetOnPressOnReleaseSupport() { FSupportsOnRelease = true; }
    // Both bounds inclusive, compared as signed 32-bit numbers.
    bool AppliesToBuild(int32_t ABuild) const { return ABuild >= FMinimumBuild && ABuild <= FMaximumBuild; }

    // A copy that shares the parameter objects of this action.
    std::unique_ptr<TQuorixAction> Clone() const;
    QString ToString() const;

private:
    int32_t FNumber;
    const TQuorixActionMap* FActionMap; // belongs to the catalogue
    int32_t FMinimumBuild;
    int32_t FMaximumBuild;
    TChannelType FChannelType;
    TQuorixActionParameterList FParameters;
    bool FSupportsOnRelease = false;
};

// An ordered list of actions with the look-ups every user of the catalogue goes through. A list
// made for a caller owns its actions (clones); a list that refers to actions owned elsewhere
// (the catalogue's per-module-type lists, the result of Clone) does not.
class TQuorixActionsList
{
public:
    enum class TOwnership : uint8_t { OwnsActions, RefersToActions };

    explicit TQuorixActionsList(TOwnership ownership = TOwnership::OwnsActions);
    TQuorixActionsList(const TQuorixActionsList&) = delete;
    TQuorixActionsList& operator=(const TQuorixActionsList&) = delete;

    bool OwnsActions() const { return FOwnership == TOwnership::OwnsActions; }
    int Count() const { return int(FItems.size()); }
    const TQuorixAction* Items(int index) const { return FItems.at(std::size_t(index)); }
    std::span<const TQuorixAction* const> Span() const { return FItems; }
    auto begin() const { return Span().begin(); }
    auto end() const { return Span().end(); }

    // Appends an action to a list that owns its actions.
    void Add(std::unique_ptr<TQuorixAction> action);
    // Appends an action owned elsewhere to a list that only refers to its actions.
    void Add(const TQuorixAction* action);
    void Reserve(int count) { FItems.reserve(std::size_t(count)); }

    // The first action, in list order, of that number whose build range holds ABuild, or null.
    const TQuorixAction* GetActionByIdAndBuild(int32_t ActionId, int32_t ABuild) const;
    // As GetActionByIdAndBuild, of that channel type.
    const TQuorixAction* GetActionByChannelTypeAndIdAndBuild(TChannelType AChannelType, int32_t ActionId,
                                                             int32_t ABuild) const;
    // The first action of that very map object (not merely an equal id), channel type and build.
    const TQuorixAction* GetActionByMapChannelTypeAndBuild(const TQuorixActionMap* AActionMap,
                                                           TChannelType AChannelType, int32_t ABuild) const;
    // A new list holding a clone of every action of that channel type, for every build.
    std::unique_ptr<TQuorixActionsList> GetByChannelType(TChannelType AChannelType) const;
    // A new list that refers to the same actions.
    std::unique_ptr<TQuorixActionsList> Clone() const;

private:
    template <typename Match>
    const TQuorixAction* First(Match match) const;

    TOwnership FOwnership;
    std::vector<const TQuorixAction*> FItems;
    std::vector<std::unique_ptr<TQuorixAction>> FOwned;
};

} // namespace Quorix
