#pragma once

#include "Quorix/Core/Channel/Channel.h"

// Bulk linking: the channels that take part, copying the actions of one channel to others, and
// applying an action macro to the installation.
namespace Quorix {

class TQuorix;
class TQuorixActionMacro;
class TQuorixActionMap;

// Every channel of every module, in module and channel order (the list owns nothing).
TChannelArray GetAllChannels(const TQuorix& installation);
// The visible channels that can be subjects and whose actions include the map.
TChannelArray GetInitiatorChannelsForActionMap(const TQuorix& installation, const TQuorixActionMap* map);
// The channels of the list that take part in a macro: visible, not virtual, no open-collector
// outputs, and of the DALI channels only the broadcast.
TChannelArray FilterMacroChannels(const TChannelArray& channels);
// Repeated links (same initiator and number) go from every channel's list.
void ClearDuplicateActions(TQuorix& installation);

// After the user's confirmation, every link of the source is made for every target in its place:
// a target takes the source's side of the link (initiator or subject), the other side and the
// parameters stay. Pairs the target's side cannot take are left out and reported in one message.
// Raises as GetChannelActionById when the catalogue lacks the action of a source link.
void CopyChannelActions(TQuorix& installation, TChannel& source, const TChannelArray& targets);
// Every selected subject gets the macro's action from every other selected initiator, where its
// list takes one more and its catalogue has the map; the parameters come from the macro by
// parameter id. Then duplicates go and every module that got a link is serialised.
void ApplyActionMacro(TQuorix& installation, const TQuorixActionMacro& macro);

} // namespace Quorix
