// What the installation does with every frame the bus receives: bus status, module detection,
// parked bootloader frames, and routing to the modules.

#include "Quorix/Core/Installation/Installation.h"

#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Commands/Commands.h"

#include <QDebug>

#include <exception>

namespace Quorix {

namespace {

// The highest type code a module-type answer may carry.
constexpr uint8_t LastModuleType = 97;

// Sub-address answers come from modules that have no address yet.
bool IsModuleSubtype(uint8_t command)
{
    return command == 0xA6 || command == 0xA7 || command == 0xB0;
}

} // namespace

// The frame is logged before it is handled, so one whose handling throws is still in the log. A
// std::exception ends here and costs only this frame; anything thrown that does not derive from it
// passes on to the caller.
void TQuorix::BusReceive(const TPacket& packet)
{
    LogPacket(TPacketDirection::pIn, packet);
    try {
        TranslatePacket(packet);
    } catch (const std::exception& e) {
        qDebug("Could not process packet: %s", e.what());
    }
}

void TQuorix::TranslatePacket(const TPacket& packet)
{
    if (!packet.HasCommand())
        return;
    switch (const uint8_t command = packet.Command()) {
    case Cmd::BusOff:
        // Each of the four status frames changes one flag and passes the other's current value
        // along, so that going off the bus, for example, does not disturb the buffer state.
        SetBusStatus(false, FBusStatus.BufferFull);
        return;
    case Cmd::BusActive:
        SetBusStatus(true, FBusStatus.BufferFull);
        return;
    case Cmd::BufferFull:
        SetBusStatus(FBusStatus.BusActive, true);
        return;
    case Cmd::BufferReady:
        SetBusStatus(FBusStatus.BusActive, false);
        return;
    case Cmd::BootloaderStarted:
        HandleBootloaderStarted(packet);
        return;
    case Cmd::ModuleType:
        DetectModule(packet);
        return;
    default:
        // Empty slots count as holders of 0xFF and HasDuplicates is never true for it, so without
        // this test such a frame could reach the first module with an unused slot.
        if (packet.Address() == EmptyAddress && !FAllow255Packets && !IsModuleSubtype(command))
            return;
        // With two slots holding the address the sender cannot be told, so no module gets the
        // frame. Bootloader and module-type frames have left the switch before this test.
        if (FModules->HasDuplicates(packet.Address()))
            return;
        RoutePacket(packet);
    }
}

void TQuorix::ResetUndestinedPackets()
{
    FUndestinedPackets.clear();
}

void TQuorix::RoutePacket(const TPacket& packet)
{
    // Address 0 goes to the whole list, detected or not; a frame for a single address needs a
    // detected holder.
    if (packet.Address() == 0) {
        // By index: a module's handling may change the list.
        for (int i = 0; i < FModules->Count(); ++i)
            FModules->Item(i)->TranslatePacket(packet);
        return;
    }
    TModule* holder = FModules->GetByAddress(packet.Address());
    if (holder && holder->Detected())
        holder->TranslatePacket(packet);
}

void TQuorix::HandleBootloaderStarted(const TPacket& packet)
{
    // Only main addresses are compared, not the other slots. The return right after the call also
    // means that the iterator is not used again once the handling may have changed the list.
    for (TModule* module : *FModules)
        if (module->MainAddress() == packet.Address()) {
            module->TranslatePacket(packet);
            return;
        }
    // The caller's packet is only borrowed, so a copy waits here until DeliverParkedPackets finds
    // its module or ResetUndestinedPackets drops it.
    FUndestinedPackets.push_back(packet.Clone());
}

void TQuorix::DeliverParkedPackets(TModule* module)
{
    // The index moves on only past frames that stay: after entry 0 is erased, the former entry 1
    // is at 0 and is tested next.
    for (std::size_t i = 0; i < FUndestinedPackets.size();) {
        if (FUndestinedPackets[i]->Address() != module->MainAddress()) {
            ++i;
            continue;
        }
        // The frame leaves the list before it is handled, so a handler that throws cannot cause a
        // second delivery; the local pointer keeps it alive meanwhile.
        const std::unique_ptr<TPacket> parked = std::move(FUndestinedPackets[i]);
        FUndestinedPackets.erase(FUndestinedPackets.begin() + std::ptrdiff_t(i));
        module->DoTranslatePacket(*parked);
    }
}

void TQuorix::DetectModule(const TPacket& packet)
{
    if (packet.DataSize() < 2 || packet.Data(1) > LastModuleType)
        return;
    std::unique_ptr<TModule> candidate = TModuleFactory::CreateModule(TModuleType(packet.Data(1)));
    if (!candidate)
        return;
    // The search below compares type, serial and main address, so the candidate takes them on
    // first. It is freed on return unless the list receives it.
    candidate->SetMainAddress(packet.Address());
    candidate->HandleModuleType(packet);
    candidate->FactoryDefaults();
    for (TModule* module : *FModules) {
        const bool sameModule = module->TypeId() == candidate->TypeId() && module->Serial() == candidate->Serial();
        // A module whose address is set over the bus keeps its identity when its address changes.
        if (sameModule && candidate->DynamicAddress() && module->MainAddress() != candidate->MainAddress())
            module->SetMainAddress(candidate->MainAddress());
        // The address is tested after the possible readdressing above, so a module that has just
        // moved matches here too.
        if (sameModule && module->MainAddress() == candidate->MainAddress()) {
            module->TranslatePacket(packet);
            FProjectLinks->CallModuleDetected(module, false);
            return;
        }
    }
    // Known modules have been served above; with auto-detection off only new ones are ignored.
    if (!FAutoDetect)
        return;
    TModule* added = FModules->Add(std::move(candidate));
    // Observers hear of the module last, once it has handled its own answer and any parked
    // bootloader frames.
    added->TranslatePacket(packet);
    DeliverParkedPackets(added);
    FProjectLinks->CallModuleDetected(added, true);
}

} // namespace Quorix
