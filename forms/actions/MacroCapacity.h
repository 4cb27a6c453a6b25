#pragma once

#include "Quorix/Core/Channel/Channel.h"

namespace Quorix {

class TProject;
class TQuorixActionMap;

// How many of the links a macro would make are new, and how many of those the action lists take.
struct TMacroCapacity
{
    int Possible = 0;
    int Needed = 0;
};

// Counts on a copy of the project, which takes every link it can, so nothing real changes. A
// channel that the copy lacks is skipped, and so is a subject without an action for the map.
TMacroCapacity CountMacroLinks(const TProject& project, const TChannelArray& initiators,
                               const TChannelArray& subjects, const TQuorixActionMap* map);

} // namespace Quorix
