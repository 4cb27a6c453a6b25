/*
 * Counts how many links a macro still needs and how many of them fit, by really adding them to a
 * clone of the project. Both channel lists are first mapped to their twins in the clone, then each
 * subject is tried against each initiator. A link added there takes its place before the next one
 * is tried, so the count reflects how they fill the lists together.
 */
#include "forms/actions/MacroCapacity.h"

#include "app/QxProj/Project.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"

namespace Quorix {

namespace {

TChannelArray InCopy(const TModules& copy, const TChannelArray& channels)
{
    // Twins are matched by the parent's main address and the channel index, because the pointers
    // passed in belong to the original project. Input order is kept.
    TChannelArray found;
    found.reserve(channels.size());
    for (const TChannel* channel : channels)
        if (TChannel* twin = copy.GetChannelByChannelIdx(channel->Parent().MainAddress(), channel->ChannelIdx()))
            found.push_back(twin);
    return found;
}

} // namespace

TMacroCapacity CountMacroLinks(const TProject& project, const TChannelArray& initiators,
                               const TChannelArray& subjects, const TQuorixActionMap* map)
{
    TMacroCapacity capacity;
    if (!map)
        return capacity;
    const std::unique_ptr<TProject> copy = project.Clone();
    const TChannelArray copiedInitiators = InCopy(copy->Modules(), initiators);
    for (TChannel* subject : InCopy(copy->Modules(), subjects)) {
        const TQuorixAction* action = GetChannelActionByMap(ActionsLoader, map, *subject);
        if (!action)
            continue;
        TChannelActions& actions = subject->Actions();
        for (TChannel* initiator : copiedInitiators) {
            // Links already present count on neither side: 2 initiators and 3 subjects that all
            // have the action, with 1 link present, give Needed 5.
            if (actions.Contains(initiator, action->Number()))
                continue;
            // Counted before the room check, so a refused link shows as Possible below Needed.
            ++capacity.Needed;
            if (!actions.CanAdd(initiator, action->Number()))
                continue;
            try {
                if (actions.Add(initiator, action->Number()))
                    ++capacity.Possible;
            } catch (const Exception&) {
                // The copy's list refused it after all: not possible.
            }
        }
    }
    return capacity;
}

} // namespace Quorix
