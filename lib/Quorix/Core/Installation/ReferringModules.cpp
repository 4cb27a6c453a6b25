/*
 * Finds the modules that name another module's channels and serialises them again around a change.
 * RefersTo tests one pair of modules, ModulesReferringTo runs it over the list, and ChangeLinks
 * takes the result both before and after the change. Both passes are needed, as a removed link
 * shows only in the first and an added one only in the second.
 */
#include "Quorix/Core/Installation/ReferringModules.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <algorithm>
#include <set>

namespace Quorix {

namespace {

bool ShowsChannelOf(const TRemoteSensors& sensors, const TModule& module)
{
    return std::any_of(sensors.begin(), sensors.end(), [&module](const std::unique_ptr<TRemoteSensor>& entry) {
        // An entry may be null or have no sensor set; the parent is matched by object identity.
        return entry && entry->Sensor && &entry->Sensor->Parent() == &module;
    });
}

// A module that lacks one of the interfaces gives a null cast and passes on to the next test; the
// first hit settles the answer.
bool RefersTo(TModule& other, const TModule& module)
{
    if (auto* remote = dynamic_cast<IRemoteSensors*>(&other); remote && ShowsChannelOf(remote->GetRemoteSensors(), module))
        return true;
    if (auto* analog = dynamic_cast<IRemoteAnalogSensors*>(&other);
        analog && ShowsChannelOf(analog->GetRemoteAnalogSensors(), module))
        return true;
    if (auto* counters = dynamic_cast<IEnergyCounters*>(&other)) {
        const TEnergyCounters& list = counters->GetEnergyCounters();
        if (std::any_of(list.begin(), list.end(),
                        [&module](const TChannel* channel) { return channel && &channel->Parent() == &module; }))
            return true;
    }
    // An action counts only under the channel that is its subject. Found under another channel, or
    // without an initiator, it says nothing about this module's table.
    for (const TChannel* channel : other.Channels())
        for (const TChannelAction* action : channel->Actions())
            if (&action->Subject() == channel && action->Initiator() && &action->Initiator()->Parent() == &module)
                return true;
    return false;
}

std::set<const TModule*> Referring(std::initializer_list<const TModule*> modules, const TModules& all)
{
    std::set<const TModule*> referring;
    for (const TModule* module : modules)
        for (const TModule* other : ModulesReferringTo(*module, all))
            referring.insert(other);
    return referring;
}

} // namespace

std::vector<TModule*> ModulesReferringTo(const TModule& module, const TModules& modules)
{
    std::vector<TModule*> referring;
    for (TModule* other : modules)
        if (other != &module && RefersTo(*other, module))
            referring.push_back(other);
    return referring;
}

void ChangeLinks(std::initializer_list<const TModule*> modules, const std::function<void()>& change)
{
    // One module with an installation is enough, and the first one found supplies the list. With
    // none there is no list to search, so the change just runs.
    const auto inInstallation = std::find_if(modules.begin(), modules.end(),
                                             [](const TModule* module) { return module->Quorix() != nullptr; });
    if (inInstallation == modules.end()) {
        change();
        return;
    }
    const TModules& all = (*inInstallation)->Quorix()->Modules();
    // Must be taken before the change, which may remove the very links that lead to these modules.
    std::set<const TModule*> referring = Referring(modules, all);
    change();
    referring.merge(Referring(modules, all));
    // If C referred to B before and D does after, a change on B serialises C and D but not B.
    // Walking the list instead of the set keeps list order and never touches a module that the
    // change has taken out.
    for (TModule* module : all)
        if (referring.contains(module) && std::find(modules.begin(), modules.end(), module) == modules.end())
            module->Serialize();
}

} // namespace Quorix
