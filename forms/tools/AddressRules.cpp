/*
 * Holds the rules for giving a module new addresses, apart from any window. One part tells whether
 * a module can be edited and which text explains a refusal; another judges typed texts, proposes
 * free values and checks a complete set before it is written. The rest counts the links that a set
 * would delete and finds the module behind a received frame. The functions keep no state between
 * calls: they read the installation, module or packet passed in and return a result. Empty slots
 * carry EmptyAddress (255), which passes the range check but is exempt from the duplicate checks.
 */
#include "forms/tools/AddressRules.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <algorithm>
#include <set>

namespace Quorix {

namespace {
// Answers of this type carry the serial number in data bytes 3 and 4; for other types it is read
// from bytes 2 and 3.
constexpr int ModuleTypeWithLateSerial = 12;

bool IsAddress(int value)
{
    return value >= 1 && value <= 255;
}

QString OnlyAddressesText()
{
    return Tr("QxAddress", "Only addresses 01-FF (hex) or 1-255 (dec) are allowed");
}

} // namespace

TAddressEditState AddressEditState(const TModule* module, const TQuorix& installation)
{
    // The null test has to come first, because the later tests dereference the module. The order
    // also sets which reason wins: with no free address left, a virtual module reports
    // aeNoFreeAddress.
    if (!module)
        return TAddressEditState::aeNoModule;
    if (installation.CountFreeAddresses() == 0)
        return TAddressEditState::aeNoFreeAddress;
    if (module->IsVirtual())
        return TAddressEditState::aeInvalidSerial;
    if (!module->Detected())
        return TAddressEditState::aeNotDetected;
    return TAddressEditState::aeEditable;
}

QString AddressEditStateText(TAddressEditState state)
{
    switch (state) {
    case TAddressEditState::aeNoModule:
        return Tr("QxAddress", "Please select a module or press the Auto-assign button to continue assigning addresses");
    case TAddressEditState::aeNoFreeAddress: return Tr("QxAddress", "There are no free addresses left to assign");
    case TAddressEditState::aeInvalidSerial:
        return Tr("QxAddress", "The serial number of this module is invalid (0000), address changes may not take effect");
    case TAddressEditState::aeNotDetected:
        return Tr("QxAddress", "Module not detected, (re)scan your installation, address changes may not take effect");
    case TAddressEditState::aeEditable: break;
    }
    return {};
}

// Empty text passes here so that a cleared edit is not marked as wrong, yet CheckNewAddresses
// refuses it when the set is checked.
bool IsAddressTextAcceptable(const QString& text)
{
    int value = 0;
    return text.isEmpty() || (TryParseAddress(text, value) && IsAddress(value));
}

int AddressTextValue(const QString& text)
{
    return ParseAddress(text);
}

int SuggestSlotAddress(const TQuorix& installation, const std::vector<QString>& otherSlotTexts)
{
    int candidate = 0;
    do {
        // Feeding the last candidate back in moves the search upward. If 1 and 2 are free and
        // another slot's text already says 1, the first round gives 1, the second gives 2 and the
        // loop ends. EmptyAddress ends it too, even if another slot names 255.
        candidate = installation.SuggestAddress(candidate);
    } while (candidate != EmptyAddress &&
             std::any_of(otherSlotTexts.begin(), otherSlotTexts.end(),
                         [candidate](const QString& text) { return AddressTextValue(text) == candidate; }));
    return candidate;
}

// Works in three passes: the form of each text, duplicates within the set, then clashes with other
// modules. The later passes rely on the first, which leaves exactly one parsed value per slot.
TAddressWriteCheck CheckNewAddresses(const std::vector<QString>& texts, const TModule& module, const TModules& modules)
{
    TAddressWriteCheck check;
    for (int slot = 0; slot < int(texts.size()); ++slot) {
        int value = 0;
        if (texts[std::size_t(slot)].isEmpty())
            check.Error = Tr("QxAddress", "Please enter an address");
        else if (!TryParseAddress(texts[std::size_t(slot)], value) || !IsAddress(value))
            check.Error = OnlyAddressesText();
        // Values parsed from earlier slots are dropped, so a refusal never comes with a partial
        // address list.
        if (!check.Error.isEmpty()) {
            check.Slot = slot;
            check.Addresses.clear();
            return check;
        }
        check.Addresses.push_back(uint8_t(value));
    }
    const std::vector<uint8_t>& addresses = check.Addresses;
    for (std::size_t slot = 0; slot < addresses.size(); ++slot) {
        if (addresses[slot] == EmptyAddress)
            continue;
        // Searching only behind the current slot makes the later twin the one to focus: 5, 7, 5
        // reports slot 2. Empty slots were skipped above, since several of them may be 255
        // together.
        const auto later = std::find(addresses.begin() + std::ptrdiff_t(slot) + 1, addresses.end(), addresses[slot]);
        if (later != addresses.end())
            return {Tr("QxAddress", "This module has duplicate addresses"), int(later - addresses.begin()), {}};
    }
    for (const TModule* other : modules) {
        // The module's own present addresses are no clash, so it can keep them or swap them
        // between its slots.
        if (other == &module)
            continue;
        for (int i = 0; i < other->Addresses().Count(); ++i) {
            const uint8_t taken = other->Addresses().Address(i);
            const auto slot = std::find(addresses.begin(), addresses.end(), taken);
            if (taken != EmptyAddress && slot != addresses.end())
                return {Tr("QxAddress",
                           "This address has already been assigned to another module. Please choose another address"),
                        int(slot - addresses.begin()), {}};
        }
    }
    return check;
}

int LinksLostByAddresses(const TModule& module, const std::vector<uint8_t>& addresses)
{
    const TBusAddresses& present = module.Addresses();
    // A slot beyond the end of the new list counts as unchanged, not as emptied.
    const auto emptied = [&](int slot) {
        return slot < int(addresses.size()) && addresses[std::size_t(slot)] == EmptyAddress;
    };
    bool anyEmptied = false;
    for (int slot = 0; slot < present.Count(); ++slot)
        anyEmptied = anyEmptied || (emptied(slot) && present.Address(slot) != EmptyAddress);
    // Without a newly emptied slot nothing is lost, even if some slots were empty before. Once one
    // is emptied, channels on the slots already empty count as well: going from 10, 255, 20 to 10,
    // 255, 255 counts the links of slots 1 and 2.
    if (!anyEmptied)
        return 0;
    // A set, because the same link can be listed by more than one channel.
    std::set<const TChannelAction*> links;
    for (const TChannel* channel : module.Channels())
        if (emptied(channel->AddressIdx()))
            links.insert(channel->Actions().begin(), channel->Actions().end());
    return int(links.size());
}

TModule* ModuleNamedByFrame(const TPacket& packet, const TModules& modules,
                            const std::function<bool(const TModule&)>& passes)
{
    if (!packet.HasCommand())
        return nullptr;
    const uint8_t address = packet.Address();
    const uint8_t command = packet.Command();
    if (command == Cmd::ModuleType) {
        // Data byte 1 must exist before the type can be read; the second size check then covers
        // the serial bytes. That makes at least five data bytes for type 12 and four for the
        // others.
        if (packet.DataSize() < 2)
            return nullptr;
        const int type = packet.Data(1);
        const int serialByte = type == ModuleTypeWithLateSerial ? 3 : 2;
        if (packet.DataSize() < serialByte + 2)
            return nullptr;
        // High byte first: 0x12 followed by 0x34 gives 0x1234.
        const int serial = (packet.Data(serialByte) << 8) | packet.Data(serialByte + 1);
        // Serial and type are compared as well, so modules that share an address can still be told
        // apart. The first match decides: if the filter rejects it, the search does not go on.
        for (TModule* module : modules)
            if (module->Addresses().Contains(address) && module->Serial() == serial && int(module->TypeId()) == type)
                return passes(*module) ? module : nullptr;
        return nullptr;
    }
    static constexpr uint8_t StatusCommands[] = {Cmd::ButtonStatus,  Cmd::RFRcvStatus,       Cmd::VariableDimmerStatus,
                                                 Cmd::BlindStatus,   Cmd::InputSwitchStatus, Cmd::DimmerStatus,
                                                 Cmd::RelayStatus};
    if (std::find(std::begin(StatusCommands), std::end(StatusCommands), command) == std::end(StatusCommands))
        return nullptr;
    TModule* holder = nullptr;
    for (TModule* module : modules) {
        if (!module->Addresses().Contains(address))
            continue;
        // A second holder makes the address ambiguous, so no module is named. The filter runs only
        // after this loop, so a module it would reject still counts as a holder.
        if (holder)
            return nullptr;
        holder = module;
    }
    return holder && passes(*holder) ? holder : nullptr;
}

} // namespace Quorix
