#pragma once

#include <cstdint>
#include <memory>

// What the action catalogue says about a concrete module or channel of the installation. Every
// routine takes the catalogue first (callers pass ActionsLoader); a null catalogue knows no
// actions. Lists and single actions handed out are clones that share their parameter objects with
// the catalogue; the Find routines give read-only views of the catalogue's own actions instead.
namespace Quorix {

class TChannel;
class TModule;
class TQuorixAction;
class TQuorixActionMap;
class TQuorixActionsList;
class TQuorixActionsLoader;

// The module's actions for its build, in catalogue order; empty for a null module or a type
// without actions.
std::unique_ptr<TQuorixActionsList> GetModuleActions(const TQuorixActionsLoader* catalogue, const TModule* module);
// The module's first action of that number for its build, whatever its channel type; null when
// none.
std::unique_ptr<TQuorixAction> GetModuleActionById(const TQuorixActionsLoader* catalogue, const TModule* module,
                                                   int32_t actionId);
// The number of the module's first action with that map id; -1 when none.
int32_t GetActionNumberByMapId(const TQuorixActionsLoader* catalogue, const TModule* module, int32_t mapId);
// The actions of the channel's type for its module's build.
std::unique_ptr<TQuorixActionsList> GetChannelActions(const TQuorixActionsLoader* catalogue, const TChannel& channel);
// One of the channel's actions has that very map object.
bool ChannelSupportsActionMap(const TQuorixActionsLoader* catalogue, const TQuorixActionMap* map,
                              const TChannel& channel);
// One of the links of which the channel is the subject uses that very map object; raises as
// GetChannelActionById for a link whose number the catalogue does not know.
bool ChannelHasActionOfMap(const TQuorixActionsLoader* catalogue, const TChannel& channel,
                           const TQuorixActionMap* map);
// The channel's action of that number; raises Exception "Could not get action %d for channel %d in
// module %s." when there is none.
std::unique_ptr<TQuorixAction> GetChannelActionById(const TQuorixActionsLoader* catalogue, const TChannel& channel,
                                                    int32_t actionId);
// The catalogue's own action of that map for the channel's type and its module's build; null when
// none. The caller only reads it.
const TQuorixAction* GetChannelActionByMap(const TQuorixActionsLoader* catalogue, const TQuorixActionMap* map,
                                           const TChannel& channel);

// The views behind GetModuleActionById and GetChannelActionById: the catalogue's own action, for
// callers that only read it.
const TQuorixAction* FindModuleAction(const TQuorixActionsLoader* catalogue, const TModule& module,
                                      int32_t actionId);
const TQuorixAction* FindChannelAction(const TQuorixActionsLoader* catalogue, const TChannel& channel,
                                       int32_t actionId);
// FindChannelAction, raising as GetChannelActionById when there is none.
const TQuorixAction& ChannelAction(const TQuorixActionsLoader* catalogue, const TChannel& channel, int32_t actionId);

} // namespace Quorix
