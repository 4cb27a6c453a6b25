/*
 * Converts links between the channels' action lists and a table of fixed-size entries in module
 * memory, and counts and compares links for the limit and duplicate checks. Reading first clears
 * the own actions of all channels, then decodes entry by entry and makes links through Add; an
 * entry that makes none is kept as raw bytes with the first channel. Writing encodes all links
 * before it touches memory and hands the kept records over along with them. The block functions
 * wrap this with an entry count, write protection and an end byte.
 */
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/ActionLinks/UnresolvedActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Memory.h"
#include "Quorix/Memory/Block.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Quorix {

namespace {

using enum TQuorixActionParameterType;

// Initiator address, initiator channel id and action number; the parameter bytes follow.
constexpr int HeaderSize = 3;
// From this build on counted blocks get no end byte.
constexpr int FirstBuildWithoutEndMarker = 0x2325;
// Shares the byte with the action number: action 5 on release is stored as 0x85.
constexpr uint8_t OnReleaseBit = 0x80;

void CheckModuleLevel(const TModule& module)
{
    // The first channel's limit type stands for the module. Once this has passed, callers can use
    // Item(0) without asking for the count.
    const TChannels& channels = module.Channels();
    if (channels.Count() == 0 || channels.Item(0)->Actions().LimitType() != TActionLimitType::altModule)
        throw Exception(Tr("Quorix.Core", "The module does not support module-level actions"));
}

// The catalogue as one table sees it: the module's action of each stored number, the channels'
// actions of each link's number and the elementary parts of each parameter, each looked up once.
class TTableLookups
{
public:
    explicit TTableLookups(const TModule& module) : FModule(module) {}

    bool DualSupport() const
    {
        const auto& dual = ActionsLoader->DualSupport();
        // A module type that is not in the map counts as one without dual support.
        return dual.ContainsKey(FModule.TypeId()) && dual.Items(FModule.TypeId());
    }
    const TQuorixAction* ModuleAction(uint8_t number)
    {
        // An optional that holds null records a failed search, so an unknown number is looked up
        // only once as well.
        std::optional<const TQuorixAction*>& action = FModuleActions[number];
        if (!action)
            action = FindModuleAction(ActionsLoader, FModule, number);
        return *action;
    }
    // Raises when the catalogue has no such action for the channel.
    const TQuorixAction& ChannelAction(const TChannel& channel, int32_t actionId)
    {
        // Channel type above, action number below: type 2 and action 5 give 0x200000005. The cast
        // to 32 bits keeps a negative number out of the upper half.
        const uint64_t key = uint64_t(channel.GetChannelType()) << 32 | uint32_t(actionId);
        const auto it = FChannelActions.find(key);
        if (it != FChannelActions.end())
            return *it->second;
        const TQuorixAction& action = Quorix::ChannelAction(ActionsLoader, channel, actionId);
        FChannelActions.emplace(key, &action);
        return action;
    }
    const TParameters& Parts(const TQuorixActionParameter* parameter)
    {
        auto it = FParts.find(parameter);
        if (it == FParts.end())
            it = FParts.emplace(parameter, ActionsLoader->UnwrapParameter(parameter)).first;
        // The reference stays valid when more parts are added, since an unordered_map does not
        // move its elements.
        return it->second;
    }

private:
    const TModule& FModule;
    std::array<std::optional<const TQuorixAction*>, 256> FModuleActions;
    std::unordered_map<uint64_t, const TQuorixAction*> FChannelActions;
    std::unordered_map<const TQuorixActionParameter*, TParameters> FParts;
};

// The parameter bytes an entry has room for.
int StoredParameterCount(const TQuorixAction& action, int entrySize)
{
    // An entry of 5 bytes has room for 2 parameters, one of 7 for 4; further parameters of the
    // action are not stored.
    return std::min(action.Parameters().Count(), entrySize - HeaderSize);
}

// The budget cut to the memory image, so that no entry reaches beyond it.
int32_t Bounded(const TModule& module, int32_t address, int32_t budget)
{
    // At address 0xFFA of a 0x1000-byte image a budget of 20 is cut to 6. A negative budget or an
    // address past the end gives 0.
    return std::clamp(budget, 0, std::max(module.Memory().Size() - address, 0));
}

bool SelectsChannel(TQuorixActionParameterType type)
{
    return type == vtChannelId || type == vtChannelId7 || type == vtChannelBits20;
}

uint8_t ParameterByte(const TChannelAction& link, int index, const TParameters& parts)
{
    const TChannel& subject = link.Subject();
    uint8_t value = 0;
    // The parts are merged by OR: an edge part together with a link byte of 0x05 gives 0x85.
    for (const TQuorixActionParameter* part : parts) {
        switch (part->ParameterType()) {
        case vtNone: value |= 0xFF; break;
        case vtEdge: value |= 0x80; break;
        case vtChannelId:
        case vtChannelId7: value |= subject.InternalId(); break;
        // Stored from zero: the channel with ChannelIdx 3 is written as 2.
        case vtChannelBits20: value |= uint8_t(subject.ChannelIdx() - 1); break;
        default: value |= link.GetParameter(index); break;
        }
    }
    return value;
}

// One entry as written: the header and the parameter bytes; the rest of the entry is not written.
struct TEntry
{
    // Sized for the largest entry, three header bytes and four parameters.
    std::array<uint8_t, 7> Bytes;
    int Size;
};

// Raises when the catalogue does not know the link's action.
TEntry MakeEntry(TTableLookups& lookups, const TChannelAction& link, int entrySize)
{
    const TQuorixAction& action = lookups.ChannelAction(link.Subject(), link.Id());
    uint8_t number = uint8_t(link.Id());
    if (action.SupportsOnRelease() && link.ExecuteOnRelease())
        number |= OnReleaseBit;
    // Reads the initiator without a check, so the caller has to leave out links that have none.
    TEntry entry{{link.Initiator()->Address(), link.Initiator()->Id(), number}, HeaderSize};
    for (int i = 0; i < StoredParameterCount(action, entrySize); ++i)
        entry.Bytes[std::size_t(entry.Size++)] = ParameterByte(link, i, lookups.Parts(action.Parameters().Items(i)));
    return entry;
}

// The subject a channel-selecting parameter part names; null when the module has no such channel.
TChannel* NamedSubject(const TModule& module, TQuorixActionParameterType part, uint8_t value)
{
    const TChannels& channels = module.Channels();
    switch (part) {
    case vtChannelId: return channels.GetChannelByInternalId(value);
    // Bit 7 is not part of the channel here: 0x83 names channel 3.
    case vtChannelId7: return channels.GetChannelByInternalId(value & 0x7F);
    default:
        if (module.TypeId() == TModuleType::KMQ06_20)
            return channels.GetChannelByChannelId((value + 1) & 7);
        // Only the low three bits count: 0x0A means index 2, which gives null in a module with two
        // channels.
        return (value & 7) < channels.Count() ? channels.Item(value & 7) : nullptr;
    }
}

// False when the entry makes no link: an unknown number, subject or initiator.
bool ReadEntry(TModule& module, TTableLookups& lookups, int32_t entry, int entrySize)
{
    const TModuleMemory& memory = module.Memory();
    const uint8_t stored = memory.Data(entry + 2);
    int32_t number = stored;
    bool executeOnRelease = false;
    // Bit 7 is the on-release flag where the number without it supports on release: always for
    // the dual-support types, whose numbers of 128 and more never clash with it, and for the other
    // types when the whole byte is no action of theirs (the writer sets the bit for every type).
    const TQuorixAction* plain = lookups.ModuleAction(stored & ~OnReleaseBit);
    // With 5 supporting on release and 0x85 no action of its own, 0x85 is read as action 5 with
    // the flag set. If 0x85 is an action and the type lacks dual support, the whole byte is the
    // number.
    if (plain && plain->SupportsOnRelease() && (lookups.DualSupport() || !lookups.ModuleAction(stored))) {
        number = stored & ~OnReleaseBit;
        executeOnRelease = (stored & OnReleaseBit) != 0;
    }
    const TQuorixAction* action = lookups.ModuleAction(uint8_t(number));
    if (!action)
        return false;

    std::array<uint8_t, 4> values;
    // Parameters the entry has no room for, and those that only select the subject, reach the link
    // as 0xFF.
    values.fill(0xFF);
    bool subjectNamed = false;
    TChannel* subject = nullptr;
    const int count = StoredParameterCount(*action, entrySize);
    for (int i = 0; i < count; ++i) {
        const uint8_t value = memory.Data(entry + HeaderSize + i);
        for (const TQuorixActionParameter* part : lookups.Parts(action->Parameters().Items(i))) {
            const TQuorixActionParameterType type = part->ParameterType();
            if (type == vtNone)
                continue;
            if (SelectsChannel(type)) {
                // Set even when no such channel is found, so that an unknown subject leaves the
                // entry unresolved and is not replaced by the fallback below.
                subjectNamed = true;
                subject = NamedSubject(module, type, value);
            } else {
                values[std::size_t(i)] = value;
            }
        }
    }

    const TQuorix* installation = module.Quorix();
    // Without an installation no initiator can be found, and the entry makes no link.
    TChannel* initiator = installation ? installation->Modules().GetChannelById(memory.Data(entry), memory.Data(entry + 1),
                                                                                TActionType::atInitiator)
                                       : nullptr;
    if (!subjectNamed) {
        const TChannels& channels = module.Channels();
        const int channelCount = channels.GetNumberOfChannelsByType(action->ChannelType());
        // An entry that names no subject is clear only if exactly one channel has the action's
        // type; with none or several the exception ends the read.
        if (channelCount != 1)
            throw Exception(Format(Tr("Quorix.Core", "[%s] Could not get subject for action %d (numchannels: %d)"),
                                   {QString(ModuleTypeInfo(module.TypeId()).DisplayName), number, channelCount}));
        subject = channels.GetChannelByType(action->ChannelType());
    }
    // A link from a channel to itself would make Add throw; returning false keeps the entry as a
    // record and lets the read go on.
    if (!subject || !initiator || initiator == subject)
        return false;
    TChannelAction* link = subject->Actions().Add(initiator, action->Number());
    if (!link)
        return false;
    // Covers parameters beyond the entry too: for three parameters in a 5-byte entry, two come
    // from memory and the third is 0xFF. If Add returned an existing link, the later entry's bytes
    // replace the earlier ones.
    for (int i = 0; i < std::min(action->Parameters().Count(), int(values.size())); ++i)
        link->SetParameter(i, values[std::size_t(i)]);
    link->SetExecuteOnRelease(executeOnRelease);
    return true;
}

} // namespace

int ModuleActionEntrySize(const TModule& module)
{
    // The sizes leave room for two, three or four parameter bytes after the header.
    switch (module.TypeId()) {
    case TModuleType::KMQ06_20:
    case TModuleType::KMQ36_20:
    case TModuleType::KMQ58_20:
    case TModuleType::KMQ29_20:
        return 6;
    case TModuleType::KMQ16_20:
    case TModuleType::KMQ17_20:
        return 7;
    default:
        return 5;
    }
}

int WriteModuleActionTable(TModule& module, int32_t address, int32_t budget)
{
    CheckModuleLevel(module);
    const int entrySize = ModuleActionEntrySize(module);
    budget = Bounded(module, address, budget);
    // Every entry is made before the first is written: a link the catalogue does not know leaves
    // the table untouched.
    TTableLookups lookups(module);
    std::vector<TEntry> entries;
    for (TChannel* channel : module.Channels()) {
        if (!channel->Visible())
            continue;
        for (const TChannelAction* link : channel->Actions()) {
            // Counts the entry about to be made: a budget of 12 with 5-byte entries stops after
            // two, as a third would need 15. The break leaves one channel, but the test then stops
            // the next ones as well.
            if ((int(entries.size()) + 1) * entrySize > budget)
                break;
            // A link between two channels of this module stands in both lists; taking it only from
            // its subject writes it once. Without an initiator there is no address to store.
            if (&link->Subject() == channel && link->Initiator())
                entries.push_back(MakeEntry(lookups, *link, entrySize));
        }
    }
    TModuleMemory& memory = module.Memory();
    // Links and kept records share one numbering of slots: slot 2 of a table with 5-byte entries
    // begins 10 bytes after address.
    return WriteWithUnresolved(
        entries, UnresolvedRecords(module.Channels().Item(0)->Actions(), address, entrySize), budget / entrySize,
        [&](int slot, const TEntry& entry) {
            for (int j = 0; j < entry.Size; ++j)
                memory.SetData(address + slot * entrySize + j, entry.Bytes[std::size_t(j)]);
        },
        [&](int slot, const TUnresolvedAction& record) { memory.WriteArray(address + slot * entrySize, record.Bytes); });
}

void ReadModuleActionTable(TModule& module, int32_t address, int32_t budget)
{
    CheckModuleLevel(module);
    // An entry can name any channel of the module, so all are emptied before the first is read.
    // References to actions of other modules stay.
    for (TChannel* channel : module.Channels())
        channel->Actions().ClearOwnActions();
    const int entrySize = ModuleActionEntrySize(module);
    budget = Bounded(module, address, budget);
    TTableLookups lookups(module);
    TModuleMemory& memory = module.Memory();
    // Entries that make no link stay with the module-wide channel, which counts for the module.
    TChannelActions& kept = module.Channels().Item(0)->Actions();
    // Ends at the first entry whose initiator address is 0xFF or when no whole entry fits, which
    // is tested before memory is read. A kept entry counts under its number without the flag: one
    // at offset 10 with 0x85 gets position 2 and number 5.
    for (int32_t used = 0; used + entrySize <= budget && memory.Data(address + used) != 0xFF; used += entrySize)
        if (!ReadEntry(module, lookups, address + used, entrySize))
            kept.AddUnresolved({address, memory.Data(address + used + 2) & ~OnReleaseBit, used / entrySize,
                                memory.ReadArray(address + used, entrySize)});
}

void WriteModuleActions(TModule& module, int32_t address)
{
    // Needed before Item(0) is asked for the limit, although the table function repeats the check.
    CheckModuleLevel(module);
    WriteModuleActionTable(module, address, module.Channels().Item(0)->Actions().Limit() * 5);
}

void ReadModuleActions(TModule& module, int32_t address)
{
    CheckModuleLevel(module);
    ReadModuleActionTable(module, address, module.Channels().Item(0)->Actions().Limit() * 5);
}

void WriteModuleActionsBlock(TModule& module, TMemoryBlock& block)
{
    CheckModuleLevel(module);
    const TMemoryRange& data = block.DataRegion();
    const int32_t multiplier = block.Multiplier();
    // Whole entries only: 52 bytes with multiplier 5 hold 10. A multiplier of zero gives no
    // capacity and avoids the division.
    const int32_t capacity = multiplier > 0 ? std::max(data.Size(), 0) / multiplier : 0;
    const int written = WriteModuleActionTable(module, data.AddrFrom(), capacity * multiplier);
    TModuleMemory& memory = module.Memory();
    memory.WriteLongWord(block.SizeRegion().AddrFrom(), uint32_t(written), false);
    // Keeps the protected range inside the data region: an unset limit of -1 becomes 0, and one
    // above the capacity is cut to it.
    const int32_t limit = std::clamp(module.Channels().Item(0)->Actions().Limit(), 0, capacity);
    // Protects the unused entries up to the limit: with 3 written, limit 10 and multiplier 5 these
    // are offsets 15 to 49.
    memory.WriteProtect(data.AddrFrom() + written * multiplier, data.AddrFrom() + limit * multiplier - 1, true);
    // Comes after the protection, because the end byte can fall on the first protected address,
    // which is then released again.
    WriteBlockEndMarker(module, block, 0xFF);
}

void ReadModuleActionsBlock(TModule& module, const TMemoryBlock& block)
{
    ReadModuleActionTable(module, block.DataRegion().AddrFrom(), int32_t(block.SizeInUse()) * block.Multiplier());
}

void WriteBlockEndMarker(TModule& module, const TMemoryBlock& block, uint8_t endByte)
{
    // Computed in 64 bits so that a large count cannot overflow before it is compared with the
    // region size.
    const int64_t used = int64_t(block.SizeInUse()) * block.Multiplier();
    // A full region has no room for an end byte: 10 entries of 5 bytes in a region of 50 leave
    // none.
    if (module.Build() >= FirstBuildWithoutEndMarker || used >= block.DataRegion().Size())
        return;
    const int32_t address = block.DataRegion().AddrFrom() + int32_t(used);
    // The byte after the last entry may have been write-protected, so that is lifted before the
    // end byte is set.
    module.Memory().SetWriteProtected(address, false);
    module.Memory().SetData(address, endByte);
}

int CountModuleActions(const TModule& module)
{
    int count = 0;
    // Counts each link at its subject only, so one between two channels of the module is not
    // counted twice.
    for (const TChannel* channel : module.Channels())
        count += CountOwnActions(*channel);
    return count;
}

int CountOwnActions(const TChannel& channel)
{
    // Reads the counter the list keeps up to date, with no walk through the links.
    return channel.Actions().OwnCount();
}

int CountOwnActionsWithId(const TChannel& channel, int32_t actionId)
{
    const TChannelActions& actions = channel.Actions();
    return int(std::count_if(actions.begin(), actions.end(), [&](const TChannelAction* link) {
        // The subject test leaves out references, which stand in the same list.
        return &link->Subject() == &channel && link->Id() == actionId;
    }));
}

bool IsDuplicateAction(const TChannelAction* a, const TChannelAction* b)
{
    if (!a || !b || !a->Initiator() || !b->Initiator())
        return false;
    // A catalogue error counts as no duplicate, so ClearDuplicates leaves both links in place.
    try {
        const TQuorixAction* actionA = FindModuleAction(ActionsLoader, a->Subject().Parent(), a->Id());
        const TQuorixAction* actionB = FindModuleAction(ActionsLoader, b->Subject().Parent(), b->Id());
        if (!actionA || !actionB)
            return false;
        const int category = actionA->ActionMap()->Category()->Id();
        // Compares action maps, not numbers: two links whose different numbers share a map are
        // duplicates if initiator and subject agree, and their parameters play no part. Categories
        // 17 and 18 are exempt.
        return category != 17 && category != 18 && actionA->ActionMap()->Id() == actionB->ActionMap()->Id()
               && a->Initiator() == b->Initiator() && &a->Subject() == &b->Subject();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Quorix
