// The action tables that module models keep per subject channel: address/bit-mask groups, 6-byte
// records and atmosphere entries. Every table is bounded by the area the model gives it.
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <array>

namespace Quorix {

namespace {

constexpr uint8_t EndOfTable = 0xFF;
constexpr int RecordSize = 6;

// The own actions of the list that have an initiator, in list order.
template <typename Visit>
void ForOwnLinks(const TChannelActions& actions, Visit visit)
{
    for (const TChannelAction* link : actions)
        if (&link->Subject() == &actions.Owner() && link->Initiator())
            if (!visit(*link))
                return;
}

// The link from the installation's initiator channel at address with that id; logged and null
// when there is no such channel or it is the subject itself.
TChannelAction* AddLoadedLink(TModule& module, TChannelActions& actions, uint8_t address, int id, int32_t actionId,
                              const QString& tag)
{
    const TQuorix* installation = module.Quorix();
    TChannel* initiator =
        installation ? installation->Modules().GetChannelById(address, id, TActionType::atInitiator) : nullptr;
    if (initiator && initiator != &actions.Owner())
        return actions.Add(initiator, actionId);
    module.LogWrite(tag, Tr("Quorix.Core", "Invalid reference to channel [%.2x] at address [%.2x]"), {id, address});
    return nullptr;
}

} // namespace

void TModule::SaveActions(TChannelActions& actions, int32_t startAddr, int32_t groupSize, int32_t numGroups)
{
    for (int32_t k = 0; k < numGroups; ++k) {
        std::array<uint8_t, 256> masks{};
        ForOwnLinks(actions, [&](const TChannelAction& link) {
            if (link.Id() == k)
                masks[link.Initiator()->Address()] |= link.Initiator()->Id();
            return true;
        });
        int32_t pair = startAddr + k * groupSize;
        const int32_t groupEnd = startAddr + (k + 1) * groupSize;
        for (int address = 0; address < 256 && pair + 2 <= groupEnd; ++address) {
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
    for (int32_t k = 0; k < numGroups; ++k) {
        const int32_t group = startAddr + k * groupSize;
        for (int32_t i = 0; i + 2 <= groupSize; i += 2) {
            const uint8_t address = FMemory->Data(group + i);
            if (address == EndOfTable)
                break;
            if (!FQuorix || !FQuorix->Modules().GetByAddress(address)) {
                LogWrite(tag, Tr("Quorix.Core", "Invalid reference to module at address [%.2x]"), {address});
                continue;
            }
            const uint8_t mask = FMemory->Data(group + i + 1);
            for (int j = 0; j < 8; ++j)
                if (mask & (1 << j))
                    AddLoadedLink(*this, actions, address, 1 << j, k, tag);
        }
    }
}

void TModule::SaveActions6(TChannelActions& actions, int32_t startAddr)
{
    const int32_t limit = actions.Limit();
    if (limit <= 0)
        return;
    FMemory->Fill(startAddr, startAddr + limit * RecordSize - 1, EndOfTable);
    int32_t records = 0;
    ForOwnLinks(actions, [&](const TChannelAction& link) {
        const int32_t r = startAddr + records * RecordSize;
        FMemory->SetData(r, link.Initiator()->Address());
        FMemory->SetData(r + 1, link.Initiator()->Id());
        FMemory->SetData(r + 2, uint8_t(link.Id()));
        FMemory->SetData(r + 3, uint8_t(link.P1()));
        FMemory->SetData(r + 4, uint8_t(link.P2()));
        FMemory->SetData(r + 5, uint8_t(link.P3()));
        return ++records < limit;
    });
}

void TModule::LoadActions6(TChannelActions& actions, int32_t startAddr)
{
    actions.ClearOwnActions();
    const int32_t limit = actions.Limit();
    for (int32_t r = startAddr; r < startAddr + limit * RecordSize && FMemory->Data(r) != EndOfTable; r += RecordSize) {
        TChannelAction* link =
            AddLoadedLink(*this, actions, FMemory->Data(r), FMemory->Data(r + 1), FMemory->Data(r + 2), QStringLiteral("LoadActions"));
        if (link) {
            link->SetP1(FMemory->Data(r + 3));
            link->SetP2(FMemory->Data(r + 4));
            link->SetP3(FMemory->Data(r + 5));
        }
    }
}

void TModule::SaveAtmospheres(TChannelActions& actions, int32_t startAddr, int32_t size, int32_t actionId,
                              int32_t p1Addr, int32_t p2Addr, bool hasP2)
{
    int32_t n = 0;
    ForOwnLinks(actions, [&](const TChannelAction& link) {
        if (link.Id() != actionId)
            return true;
        if (2 * n + 2 > size)
            return false;
        FMemory->SetData(startAddr + 2 * n, link.Initiator()->Address());
        FMemory->SetData(startAddr + 2 * n + 1, link.Initiator()->Id());
        FMemory->SetData(p1Addr + n, uint8_t(link.P1()));
        if (hasP2)
            FMemory->SetData(p2Addr + n, uint8_t(link.P2()));
        ++n;
        return true;
    });
}

void TModule::LoadAtmospheres(TChannelActions& actions, int32_t startAddr, int32_t size, int32_t actionId,
                              int32_t p1Addr, int32_t p2Addr, bool hasP2)
{
    for (int32_t k = 0; 2 * k + 2 <= size && FMemory->Data(startAddr + 2 * k) != EndOfTable; ++k) {
        TChannelAction* link = AddLoadedLink(*this, actions, FMemory->Data(startAddr + 2 * k), FMemory->Data(startAddr + 2 * k + 1),
                                             actionId, QStringLiteral("LoadAtmospheres"));
        if (link) {
            link->SetP1(FMemory->Data(p1Addr + k));
            if (hasP2)
                link->SetP2(FMemory->Data(p2Addr + k));
        }
    }
}

} // namespace Quorix
