// The action tables that module models keep per subject channel: address/bit-mask groups, 6-byte
// records and atmosphere entries. Every table is bounded by the area the model gives it. Entries
// that make no link are kept by the channel as unresolved records and written back in their place.
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/ActionLinks/UnresolvedActions.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <array>
#include <vector>

namespace Quorix {

namespace {

// Each entry starts with the initiator's address, and this value in that place ends the table for
// the loaders.
constexpr uint8_t EndOfTable = 0xFF;
// The initiator's address and id, the action id and three parameters, one byte each.
constexpr int RecordSize = 6;
// The bytes of an unresolved record from a group table: an address and a mask with one bit set.
constexpr int PairSize = 2;

// The own actions of the list that have an initiator, in list order.
std::vector<const TChannelAction*> OwnLinks(const TChannelActions& actions)
{
    // The pointers refer to links that the channel's list holds, so they are good only while that
    // list is unchanged.
    std::vector<const TChannelAction*> links;
    for (const TChannelAction* link : actions)
        if (&link->Subject() == &actions.Owner() && link->Initiator())
            links.push_back(link);
    return links;
}

// The link from the installation's initiator channel at address with that id; logged and null
// when there is no such channel or it is the subject itself.
TChannelAction* AddLoadedLink(TModule& module, TChannelActions& actions, uint8_t address, int id, int32_t actionId,
                              const QString& tag)
{
    // A module outside an installation can resolve nothing, so its entries take the same path as
    // those with an unknown channel.
    const TQuorix* installation = module.Quorix();
    TChannel* initiator =
        installation ? installation->Modules().GetChannelById(address, id, TActionType::atInitiator) : nullptr;
    // The subject itself is refused as initiator, so a channel never gets a link to itself from
    // memory.
    if (initiator && initiator != &actions.Owner())
        return actions.Add(initiator, actionId);
    module.LogWrite(tag, Tr("Quorix.Core", "Invalid reference to channel [%.2x] at address [%.2x]"), {id, address});
    return nullptr;
}

TUnresolvedAction Unresolved(int32_t table, int32_t actionId, int position, const TModuleMemory& memory,
                             int32_t address, int size)
{
    // The bytes are copied as they stand, so a later save can write back exactly what was read.
    return {table, actionId, position, memory.ReadArray(address, size)};
}

} // namespace

// Group k holds the initiators of action k as pairs of address and bit mask. Initiators with ids
// 0x01 and 0x04 at address 0x12 share one pair, 0x12 0x05. The parameters of the links have no
// place in this format.
void TModule::SaveActions(TChannelActions& actions, int32_t startAddr, int32_t groupSize, int32_t numGroups)
{
    const std::vector<const TChannelAction*> links = OwnLinks(actions);
    for (int32_t k = 0; k < numGroups; ++k) {
        // Indexed by address, which merges all initiators of one module into a single pair and
        // later yields the pairs in ascending address order.
        std::array<uint8_t, 256> masks{};
        for (const TChannelAction* link : links)
            if (link->Id() == k)
                masks[link->Initiator()->Address()] |= link->Initiator()->Id();
        // Unresolved bits join the same masks, so a pair that was only partly resolved on loading
        // becomes one pair again.
        for (const TUnresolvedAction* record : UnresolvedRecords(actions, startAddr, PairSize))
            if (record->Id == k)
                masks[record->Bytes[0]] |= record->Bytes[1];
        int32_t pair = startAddr + k * groupSize;
        // The first byte of the next group. A pair is written only if both its bytes lie before
        // it; once the group is full, the remaining higher addresses are not written.
        const int32_t groupEnd = startAddr + (k + 1) * groupSize;
        for (int address = 0; address < 256 && pair + 2 <= groupEnd; ++address) {
            // An empty mask names no channel, so it must not use up a pair.
            if (masks[std::size_t(address)] == 0)
                continue;
            FMemory->SetData(pair, uint8_t(address));
            FMemory->SetData(pair + 1, masks[std::size_t(address)]);
            pair += 2;
        }
    }
}

void TModule::LoadActions(TChannelActions& actions, int32_t startAddr, int32_t groupSize, int32_t numGroups)
{
    const QString tag = QStringLiteral("LoadActions");
    actions.ClearOwnActions();
    // Records join the list after every link, so that they never keep a link from being read: a
    // write puts the pairs in address order, so a link read after a record once may come before it
    // on the next read, and whether it fits the limit must not hang on that order.
    std::vector<TUnresolvedAction> records;
    for (int32_t k = 0; k < numGroups; ++k) {
        const int32_t group = startAddr + k * groupSize;
        // Both bytes of a pair must fit: a group of 7 bytes is read as three pairs and the last
        // byte is ignored.
        for (int32_t i = 0; i + 2 <= groupSize; i += 2) {
            const uint8_t address = FMemory->Data(group + i);
            // Ends this group only; the next one is still read from its own start.
            if (address == EndOfTable)
                break;
            const uint8_t mask = FMemory->Data(group + i + 1);
            // Collects the bits that made no link, so a pair with mask 0x05 can give a link for
            // 0x01 and a record for 0x04.
            uint8_t unresolved = 0;
            // A missing module is logged once for the whole pair here, not once for each bit as it
            // would be below.
            if (!FQuorix || !FQuorix->Modules().GetByAddress(address)) {
                LogWrite(tag, Tr("Quorix.Core", "Invalid reference to module at address [%.2x]"), {address});
                unresolved = mask;
            } else {
                for (int j = 0; j < 8; ++j)
                    if (mask & (1 << j) && !AddLoadedLink(*this, actions, address, 1 << j, k, tag))
                        unresolved |= uint8_t(1 << j);
            }
            // Each bit counts as one action against the limit.
            for (int j = 0; j < 8; ++j)
                if (unresolved & (1 << j))
                    records.push_back({startAddr, k, i / 2, {address, uint8_t(1 << j)}});
        }
    }
    // The records are moved out, so the vector's elements must not be used after this.
    for (TUnresolvedAction& record : records)
        actions.AddUnresolved(std::move(record));
}

void TModule::SaveActions6(TChannelActions& actions, int32_t startAddr)
{
    const int32_t limit = actions.Limit();
    // Without this, a limit of 0 would give Fill an end address below its start.
    if (limit <= 0)
        return;
    // Filling first makes every slot that stays unused read as the end of the table. With a limit
    // of 10 this covers offsets 0 to 59.
    FMemory->Fill(startAddr, startAddr + limit * RecordSize - 1, EndOfTable);
    WriteWithUnresolved(
        OwnLinks(actions), UnresolvedRecords(actions, startAddr, RecordSize), limit,
        [&](int slot, const TChannelAction* link) {
            // Slot 3 starts at offset 18. The slot comes from WriteWithUnresolved, which places
            // links and unresolved records in one table, so it need not equal the link's position
            // in the list.
            const int32_t r = startAddr + slot * RecordSize;
            FMemory->SetData(r, link->Initiator()->Address());
            FMemory->SetData(r + 1, link->Initiator()->Id());
            FMemory->SetData(r + 2, uint8_t(link->Id()));
            FMemory->SetData(r + 3, uint8_t(link->P1()));
            FMemory->SetData(r + 4, uint8_t(link->P2()));
            FMemory->SetData(r + 5, uint8_t(link->P3()));
        },
        [&](int slot, const TUnresolvedAction& record) { FMemory->WriteArray(startAddr + slot * RecordSize, record.Bytes); });
}

void TModule::LoadActions6(TChannelActions& actions, int32_t startAddr)
{
    actions.ClearOwnActions();
    const int32_t limit = actions.Limit();
    // The limit is tested before the memory is read, so a completely full table needs no end mark
    // and nothing beyond it is read.
    for (int32_t n = 0; n < limit && FMemory->Data(startAddr + n * RecordSize) != EndOfTable; ++n) {
        const int32_t r = startAddr + n * RecordSize;
        TChannelAction* link =
            AddLoadedLink(*this, actions, FMemory->Data(r), FMemory->Data(r + 1), FMemory->Data(r + 2), QStringLiteral("LoadActions"));
        if (link) {
            link->SetP1(FMemory->Data(r + 3));
            link->SetP2(FMemory->Data(r + 4));
            link->SetP3(FMemory->Data(r + 5));
        } else {
            // The slot number n goes into the record along with all six bytes, parameters
            // included, since there is no link to hold them.
            actions.AddUnresolved(Unresolved(startAddr, FMemory->Data(r + 2), n, *FMemory, r, RecordSize));
        }
    }
}

// An entry is spread over separate areas: address and id side by side at startAddr, the parameters
// in arrays of their own. Entry 3 uses startAddr + 6 and + 7, p1Addr + 3 and, if hasP2 is set,
// p2Addr + 3. Without hasP2, p2Addr is not used.
void TModule::SaveAtmospheres(TChannelActions& actions, int32_t startAddr, int32_t size, int32_t actionId,
                              int32_t p1Addr, int32_t p2Addr, bool hasP2)
{
    // A channel's list can hold links with other action ids; only those of actionId belong in this
    // table.
    std::vector<const TChannelAction*> links;
    for (const TChannelAction* link : OwnLinks(actions))
        if (link->Id() == actionId)
            links.push_back(link);
    std::vector<const TUnresolvedAction*> records;
    // Four is the length of the record that LoadAtmospheres builds from address, id and two
    // parameters, not a stretch of memory.
    for (const TUnresolvedAction* record : UnresolvedRecords(actions, startAddr, 4))
        if (record->Id == actionId)
            records.push_back(record);
    const auto write = [&](int n, uint8_t address, uint8_t id, uint8_t p1, uint8_t p2) {
        FMemory->SetData(startAddr + 2 * n, address);
        FMemory->SetData(startAddr + 2 * n + 1, id);
        FMemory->SetData(p1Addr + n, p1);
        if (hasP2)
            FMemory->SetData(p2Addr + n, p2);
    };
    // Each entry takes two bytes of the address area, so a size of 9 holds four entries.
    WriteWithUnresolved(
        links, records, size / 2,
        [&](int n, const TChannelAction* link) {
            write(n, link->Initiator()->Address(), link->Initiator()->Id(), uint8_t(link->P1()), uint8_t(link->P2()));
        },
        [&](int n, const TUnresolvedAction& record) {
            write(n, record.Bytes[0], record.Bytes[1], record.Bytes[2], record.Bytes[3]);
        });
}

void TModule::LoadAtmospheres(TChannelActions& actions, int32_t startAddr, int32_t size, int32_t actionId,
                              int32_t p1Addr, int32_t p2Addr, bool hasP2)
{
    // Only this table's records for this action are cleared, not the channel's links. LoadActions
    // and LoadActions6 clear the own actions when they start, so on the same list they have to run
    // before this.
    actions.ClearUnresolved(startAddr, actionId);
    for (int32_t k = 0; 2 * k + 2 <= size && FMemory->Data(startAddr + 2 * k) != EndOfTable; ++k) {
        const uint8_t address = FMemory->Data(startAddr + 2 * k);
        const uint8_t id = FMemory->Data(startAddr + 2 * k + 1);
        const uint8_t p1 = FMemory->Data(p1Addr + k);
        // Without a second parameter the record still needs its fourth byte to be found again on
        // saving; this filler is not written to memory then.
        const uint8_t p2 = hasP2 ? FMemory->Data(p2Addr + k) : uint8_t(EndOfTable);
        TChannelAction* link = AddLoadedLink(*this, actions, address, id, actionId, QStringLiteral("LoadAtmospheres"));
        if (link) {
            link->SetP1(p1);
            // The link's own second value is left alone when the table has none, so the filler
            // never reaches a link.
            if (hasP2)
                link->SetP2(p2);
        } else {
            actions.AddUnresolved({startAddr, actionId, k, {address, id, p1, p2}});
        }
    }
}

} // namespace Quorix
