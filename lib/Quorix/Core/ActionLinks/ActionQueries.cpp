/*
 * Answers which catalogue actions apply to a given module or channel. The lookups start from the
 * list for the module's type, and then narrow it by the module's build and, for a channel, by the
 * channel's type. The Find routines and GetChannelActionByMap return pointers into the catalogue,
 * which must outlive their use, while the routines that return a unique_ptr hand out clones that
 * the caller owns.
 */
#include "Quorix/Core/ActionLinks/ActionQueries.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

namespace {

// The catalogue's own list of the module's type; null when there is none.
const TQuorixActionsList* TypeActions(const TQuorixActionsLoader* catalogue, const TModule* module)
{
    // The key is tested first so that a type without actions gives null and never reaches Items.
    if (!catalogue || !module || !catalogue->Modules().ContainsKey(module->TypeId()))
        return nullptr;
    return catalogue->Modules().Items(module->TypeId());
}

} // namespace

std::unique_ptr<TQuorixActionsList> GetModuleActions(const TQuorixActionsLoader* catalogue, const TModule* module)
{
    // Created before the lookup, so the caller gets an empty list and never null.
    auto result = std::make_unique<TQuorixActionsList>();
    if (const TQuorixActionsList* actions = TypeActions(catalogue, module))
        for (const TQuorixAction* action : *actions)
            if (action->AppliesToBuild(module->Build()))
                result->Add(action->Clone());
    return result;
}

const TQuorixAction* FindModuleAction(const TQuorixActionsLoader* catalogue, const TModule& module, int32_t actionId)
{
    const TQuorixActionsList* actions = TypeActions(catalogue, &module);
    return actions ? actions->GetActionByIdAndBuild(actionId, module.Build()) : nullptr;
}

std::unique_ptr<TQuorixAction> GetModuleActionById(const TQuorixActionsLoader* catalogue, const TModule* module,
                                                   int32_t actionId)
{
    if (!module)
        return nullptr;
    const TQuorixAction* action = FindModuleAction(catalogue, *module, actionId);
    return action ? action->Clone() : nullptr;
}

int32_t GetActionNumberByMapId(const TQuorixActionsLoader* catalogue, const TModule* module, int32_t mapId)
{
    // Compares the map's id, whereas the channel routines below compare map objects. The build
    // test comes first, so an action for another build cannot supply the number.
    if (const TQuorixActionsList* actions = TypeActions(catalogue, module))
        for (const TQuorixAction* action : *actions)
            if (action->AppliesToBuild(module->Build()) && action->ActionMap()->Id() == mapId)
                return action->Number();
    return -1;
}

std::unique_ptr<TQuorixActionsList> GetChannelActions(const TQuorixActionsLoader* catalogue, const TChannel& channel)
{
    // The filter runs on the clones of the module's list. That list is never null, so the call is
    // valid even without a catalogue.
    return GetModuleActions(catalogue, &channel.Parent())->GetByChannelType(channel.GetChannelType());
}

bool ChannelSupportsActionMap(const TQuorixActionsLoader* catalogue, const TQuorixActionMap* map,
                              const TChannel& channel)
{
    const TModule& module = channel.Parent();
    // Channel type, build and map must all match on the same action; a match spread over two
    // actions does not count.
    if (const TQuorixActionsList* actions = TypeActions(catalogue, &module))
        for (const TQuorixAction* action : *actions)
            if (action->ChannelType() == channel.GetChannelType() && action->AppliesToBuild(module.Build())
                && action->ActionMap() == map)
                return true;
    return false;
}

bool ChannelHasActionOfMap(const TQuorixActionsLoader* catalogue, const TChannel& channel,
                           const TQuorixActionMap* map)
{
    // The loop does not stop at the first match. Each link of which the channel is the subject is
    // looked up, so a link with an unknown number raises wherever it stands; an early return would
    // make that depend on the order of the links.
    bool found = false;
    for (const TChannelAction* link : channel.Actions())
        if (&link->Subject() == &channel && ChannelAction(catalogue, channel, link->Id()).ActionMap() == map)
            found = true;
    return found;
}

const TQuorixAction* FindChannelAction(const TQuorixActionsLoader* catalogue, const TChannel& channel,
                                       int32_t actionId)
{
    const TModule& module = channel.Parent();
    const TQuorixActionsList* actions = TypeActions(catalogue, &module);
    // The channel type is part of the key, so an action with the same number for another type of
    // channel is not returned.
    return actions ? actions->GetActionByChannelTypeAndIdAndBuild(channel.GetChannelType(), actionId, module.Build())
                   : nullptr;
}

const TQuorixAction& ChannelAction(const TQuorixActionsLoader* catalogue, const TChannel& channel, int32_t actionId)
{
    if (const TQuorixAction* action = FindChannelAction(catalogue, channel, actionId))
        return *action;
    // The text names the module by its type's name and the channel by its index, not by its
    // address.
    throw Exception(Format(Tr("Quorix.Core", "Could not get action %d for channel %d in module %s."),
                           {actionId, channel.ChannelIdx(), QString(ModuleTypeInfo(channel.Parent().TypeId()).Name)}));
}

std::unique_ptr<TQuorixAction> GetChannelActionById(const TQuorixActionsLoader* catalogue, const TChannel& channel,
                                                    int32_t actionId)
{
    // An unknown number raises before anything is cloned, so the result is never null, unlike that
    // of GetModuleActionById.
    return ChannelAction(catalogue, channel, actionId).Clone();
}

const TQuorixAction* GetChannelActionByMap(const TQuorixActionsLoader* catalogue, const TQuorixActionMap* map,
                                           const TChannel& channel)
{
    const TModule& module = channel.Parent();
    const TQuorixActionsList* actions = TypeActions(catalogue, &module);
    return actions ? actions->GetActionByMapChannelTypeAndBuild(map, channel.GetChannelType(), module.Build()) : nullptr;
}

} // namespace Quorix
