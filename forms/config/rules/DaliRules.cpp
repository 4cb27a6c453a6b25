/*
 * Names DALI device types, finds and fills address slots that have no bus address, and lists the
 * devices that may be involved in an address conflict. DaliSlotsWithoutAddress collects the slots,
 * and AssignDaliAddresses takes such a list and fills either all of it or nothing.
 */
#include "forms/config/rules/DaliRules.h"

#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Translate.h"

#include <algorithm>

namespace Quorix {

namespace {

const char* const DaliRulesContext = "DaliChannelFrame";

} // namespace

QString DaliDeviceTypeText(TDaliDeviceType type)
{
    // The device type is the index into this table, so the order must follow the values of
    // TDaliDeviceType. The macro only marks the texts; Tr translates the chosen one on each call.
    static const char* const Texts[] = {
        QT_TRANSLATE_NOOP(DaliRulesContext, "Fluorescent lamp"),
        QT_TRANSLATE_NOOP(DaliRulesContext, "Emergency lamp"),
        QT_TRANSLATE_NOOP(DaliRulesContext, "Discharge lamp"),
        QT_TRANSLATE_NOOP(DaliRulesContext, "Low voltage lamp"),
        QT_TRANSLATE_NOOP(DaliRulesContext, "Dimmer"),
        QT_TRANSLATE_NOOP(DaliRulesContext, "Conversion to DC"),
        QT_TRANSLATE_NOOP(DaliRulesContext, "LED Module"),
        QT_TRANSLATE_NOOP(DaliRulesContext, "Relay"),
        QT_TRANSLATE_NOOP(DaliRulesContext, "Color control"),
        QT_TRANSLATE_NOOP(DaliRulesContext, "Sequencer"),
        QT_TRANSLATE_NOOP(DaliRulesContext, "Conflicting addresses"),
        QT_TRANSLATE_NOOP(DaliRulesContext, "Unknown device"),
        QT_TRANSLATE_NOOP(DaliRulesContext, "No device"),
    };
    const auto index = std::size_t(type);
    return Tr(DaliRulesContext, index < std::size(Texts) ? Texts[index] : "Unknown device");
}

std::vector<int> DaliSlotsWithoutAddress(const TDali& dali)
{
    std::vector<int> slots;
    // Several channels can share one address slot, so a slot already in the list is not added
    // again.
    const auto collect = [&](const TDaliChannel& channel) {
        if (channel.Address() == EmptyAddress &&
            std::find(slots.begin(), slots.end(), channel.AddressIdx()) == slots.end())
            slots.push_back(channel.AddressIdx());
    };
    for (int i = 0; i < dali.DeviceChannels().Count(); ++i)
        if (const TDaliChannel& device = *dali.DeviceChannels().GetChannelBySubIdx(i);
            device.DeviceType() != TDaliDeviceType::dtAbsent)
            collect(device);
    // A group counts as used when it has links, as a device does when it is not absent.
    for (int i = 0; i < dali.GroupChannels().Count(); ++i)
        if (const TDaliChannel& group = *dali.GroupChannels().GetChannelBySubIdx(i); !group.Links().empty())
            collect(group);
    return slots;
}

bool AssignDaliAddresses(TBusAddresses& addresses, const std::vector<int>& slots,
                         const std::function<int(int)>& suggest)
{
    std::vector<std::pair<int, uint8_t>> assigned;
    // An int candidate: the search ends at 0xFF instead of wrapping to 0.
    int candidate = 0;
    // Goes from the last slot to the first: with slots 3 and 5, slot 5 gets the first suggestion.
    // Each suggestion is passed back as the start for the next, and suggest must move past it, as
    // duplicates are not checked here.
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
        candidate = suggest(candidate);
        if (candidate < 1 || candidate >= EmptyAddress)
            return false;
        assigned.emplace_back(*slot, uint8_t(candidate));
    }
    // Nothing is written until every slot has an address, so a failed search leaves the addresses
    // unchanged.
    for (const auto& [slot, address] : assigned)
        addresses.SetAddress(slot, address);
    return true;
}

int DaliFirstAbsentDevice(const TDali& dali)
{
    for (int i = 0; i < dali.DeviceChannels().Count(); ++i)
        if (dali.Device(i).DeviceType() == TDaliDeviceType::dtAbsent)
            return i;
    // Device 0 is also the answer when no device is absent.
    return 0;
}

std::vector<TDaliChannel*> DaliConflictCandidates(const TDali& dali, TDaliChannel& conflicting, int firstNew)
{
    std::vector<TDaliChannel*> candidates;
    for (int i = firstNew; i < dali.DeviceChannels().Count(); ++i) {
        TDaliChannel& device = dali.Device(i);
        if (device.DeviceType() == TDaliDeviceType::dtAbsent)
            break;
        candidates.push_back(&device);
    }
    // With firstNew 4, devices 4 and 5 present and 6 absent, a conflicting device 1 gives 1, 4, 5.
    // The list therefore holds at least the conflicting channel.
    if (std::find(candidates.begin(), candidates.end(), &conflicting) == candidates.end())
        candidates.insert(candidates.begin(), &conflicting);
    return candidates;
}

} // namespace Quorix
