/*
 * Ties the parts of an installation together by callbacks. The module list reports arrivals and
 * departures, which attach or detach a module; the bus link brings connects, disconnects and
 * frames; the module and channel links pass status changes and transfers on to the observers in
 * FProjectLinks. One FModuleLink and one FChannelLink serve all attached modules, so a handler
 * knows its module only by the argument. The request thread may be absent after a stop, so its
 * pointer is tested or EnsureRequestStatusThread called before use. Teardown runs in a fixed
 * order: thread, bus, then modules.
 */
#include "Quorix/Core/Installation/Installation.h"

#include "Quorix/Commands/Commands.h"

#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/FirmwarePacketData.h"
#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Installation/RequestStatusThread.h"
#include "Quorix/Core/Installation/Scanner.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Utils/Address.h"
#include "Quorix/Utils/Numbers.h"

#include <QDate>
#include <QDebug>
#include <QTime>

#include <algorithm>
#include <exception>

namespace Quorix {

// The scanner receives the installation itself. It is declared after the other parts listed here,
// so they exist when it is built and outlive it on destruction.
TQuorix::TQuorix()
    : FLayers(std::make_unique<TLayers>()),
      FModules(std::make_unique<TModules>()),
      FPacketLog(std::make_unique<TPacketLog>()),
      FBusWrapper(std::make_unique<TBusWrapper>()),
      FProjectLinks(std::make_unique<TProjectLinks>()),
      FBusLink(std::make_unique<TBusLink>()),
      FModuleLink(std::make_unique<TModuleLink>()),
      FChannelLink(std::make_unique<TChannelLink>()),
      FScanner(std::make_unique<TScanner>(*this))
{
    FModules->OnNotify = [this](TModule* module, TListNotification action) {
        if (action == TListNotification::lnAdded)
            AttachModule(module);
        else
            DetachModule(module);
    };
    FBusLink->OnReceive = [this](TCustomBus*, const TPacket& packet) { BusReceive(packet); };
    FBusLink->OnSend = [this](TCustomBus*, const TPacket& packet) { BusSend(packet); };
    FBusLink->OnConnect = [this](TCustomBus*) { BusConnect(); };
    FBusLink->OnDisconnect = [this](TCustomBus*) { BusDisconnect(); };
    // Registered after its four callbacks are set, so that no bus event meets an empty one.
    FBusWrapper->RegisterLink(FBusLink.get());
    FModuleLink->OnStatusChanged = [this](TModule* module) { FProjectLinks->CallModuleStatusChanged(module); };
    FModuleLink->OnTransferStart = [this](TModule* module, TTransfer& transfer) {
        DoModuleTransferStart(module, transfer);
    };
    FModuleLink->OnTransferComplete = [this](TModuleLinks*, TModule* module) { DoModuleTransferStop(module); };
    // A timeout ends like a completion, or the bus would stay locked to the module.
    FModuleLink->OnTransferTimeout = [this](TModuleLinks*, TModule* module) { DoModuleTransferStop(module); };
    FChannelLink->OnStatusChanged = [this](TChannel* channel) { FProjectLinks->CallChannelStatusChanged(channel); };
    EnsureRequestStatusThread();
}

TQuorix::~TQuorix()
{
    // The thread goes first, since its queue refers to the modules freed below.
    StopRequestStatusThread();
    // Unlinked before Close, so that closing does not call back into BusDisconnect during the
    // teardown.
    FBusWrapper->UnregisterLink(FBusLink.get());
    // The bus goes first; the wrapper itself stays until the end, so that observers of the
    // modules leaving below may still ask whether the installation is online.
    FBusWrapper->Close();
    // Observers still registered hear of every module that goes; one that fails cannot stop it.
    while (!FModules->IsEmpty()) {
        // Done here because ~TModules drops OnNotify first, and its modules would go without
        // DetachModule.
        try {
            FModules->RemoveAndFree(FModules->Item(FModules->Count() - 1));
        } catch (const std::exception& e) {
            qDebug("%s", e.what());
        }
    }
}

bool TQuorix::Online() const
{
    return FBusWrapper->BusAssigned() && FBusWrapper->Connected();
}

bool TQuorix::HasUndetectedModules() const
{
    return std::any_of(FModules->begin(), FModules->end(), [](const TModule* m) { return !m->Detected(); });
}

bool TQuorix::HasDuplicateAddresses() const
{
    return std::any_of(FModules->begin(), FModules->end(), [this](const TModule* m) {
        return m->MainAddress() == EmptyAddress || FModules->HasCollisions(m->Addresses());
    });
}

bool TQuorix::HasChanges() const
{
    return std::any_of(FModules->begin(), FModules->end(), [](const TModule* m) { return m->HasChanges(); });
}

void TQuorix::RequestStatus()
{
    FBusWrapper->Send(*BuildPacket(TPriority::yqHigh, 0, {0x0E}));
}

void TQuorix::Tx_DateTime(const QDate& date, const QTime& time, bool daylightSavings)
{
    // Qt numbers the days 1 (Monday) to 7 (Sunday); the frame carries 0 to 6.
    FBusWrapper->Send(*BuildPacket(TPriority::yqLow, 0,
                                   {0xD8, uint8_t(date.dayOfWeek() - 1), uint8_t(time.hour()), uint8_t(time.minute())}));
    // The year takes two bytes, high byte first: 2024 is 0x07E8 and goes as 0x07, 0xE8.
    FBusWrapper->Send(*BuildPacket(TPriority::yqLow, 0,
                                   {0xB7, uint8_t(date.day()), uint8_t(date.month()), GetByte1(date.year()), GetByte0(date.year())}));
    FBusWrapper->Send(*BuildPacket(TPriority::yqLow, 0, {0xAF, uint8_t(daylightSavings ? 1 : 0)}));
}

void TQuorix::Tx_ModuleReplaceInfo(const TModule& defectiveModule, const TModule& replacementModule)
{
    // Only the two low bytes of each serial go into the frame: 0x1234 is sent as 0x12, 0x34.
    const int defective = defectiveModule.Serial();
    const int replacement = replacementModule.Serial();
    FBusWrapper->Send(*BuildPacket(TPriority::yqLow, 0,
                                   {0xA8, replacementModule.MainAddress(), GetByte1(defective), GetByte0(defective),
                                    GetByte1(replacement), GetByte0(replacement)}));
}

void TQuorix::LogWrite(const QString& s)
{
    FLog.append(s);
}

void TQuorix::AssignTo(TQuorix& dest) const
{
    // Counted first: dest may be this installation.
    const int count = FModules->Count();
    for (int i = 0; i < count; ++i) {
        auto copy = std::make_unique<TModule>();
        // Filled before it is added, so that AttachModule finds the channels to link and TModules
        // the addresses to count.
        FModules->Item(i)->AssignTo(*copy);
        dest.FModules->Add(std::move(copy));
    }
}

void TQuorix::ClearModuleConnections(const TModule* module)
{
    // On removal the module has already left the list; the test matters for a call made while it
    // is still in it.
    for (TModule* other : *FModules)
        if (other != module)
            other->RemoveReferencesTo(*module);
}

void TQuorix::Scan()
{
    Scan(0, 255);
}

void TQuorix::Scan(uint8_t addr)
{
    Scan(addr, addr);
}

void TQuorix::Scan(uint8_t addrFrom, uint8_t addrTo)
{
    FScanner->Scan(addrFrom, addrTo, UseDecimalAddresses ? TScanPattern::spNormal : TScanPattern::spSmart);
}

void TQuorix::AbortScan()
{
    FScanner->Abort();
}

void TQuorix::EnsureRequestStatusThread()
{
    if (FRequestStatusThread)
        return;
    FRequestStatusThread = std::make_unique<TRequestStatusThread>();
    // A thread made again while the bus is connected (after a project reset) would otherwise
    // wait for the next connect.
    FRequestStatusThread->SetActive(Online());
}

void TQuorix::StopRequestStatusThread()
{
    if (!FRequestStatusThread)
        return;
    FRequestStatusThread->Stop();
    FRequestStatusThread.reset();
}

void TQuorix::ThreadedRequestModuleStatus(TModule* module)
{
    EnsureRequestStatusThread();
    if (!module->RequestedStatus())
        FRequestStatusThread->Queue(module);
}

void TQuorix::ClearRequestStatusQueue()
{
    if (FRequestStatusThread)
        FRequestStatusThread->ClearQueue();
}

void TQuorix::BusConnect()
{
    EnsureRequestStatusThread();
    SetBusStatus(true, false);
    if (FRequestStatusThread) // an observer may have stopped it
        FRequestStatusThread->SetActive(true);
}

void TQuorix::BusDisconnect()
{
    // Paused before the queue is emptied, so that the thread does not go on with requests meant
    // for the bus that went.
    if (FRequestStatusThread)
        FRequestStatusThread->SetActive(false);
    ClearRequestStatusQueue();
    // A transfer left running would go on over the next bus, to whatever module holds its
    // address there by then. By index: an observer of the stop may change the list.
    for (int i = 0; i < FModules->Count(); ++i)
        if (TModule* module = FModules->Item(i); module->TransferRunning())
            module->StopTransfer();
}

void TQuorix::SetBusStatus(bool busActive, bool bufferFull)
{
    // Stored before the observers are told, so that one asking BusActive or BufferFull gets the
    // new values.
    FBusStatus.BusActive = busActive;
    FBusStatus.BufferFull = bufferFull;
    FProjectLinks->CallBusStatusChanged(busActive, bufferFull);
}

void TQuorix::BusSend(const TPacket& packet)
{
    LogPacket(TPacketDirection::pOut, packet);
}

void TQuorix::LogPacket(TPacketDirection direction, const TPacket& packet)
{
    // The frame belongs to the caller, so the firmware bytes are decoded in a copy and the frame
    // itself keeps its transform.
    TPacket copy;
    copy.CopyFrom(packet);
    DecodeLoggedPacket(copy);
    FPacketLog->Add(TTimestamp::Now(), direction, copy);
    FProjectLinks->CallLogUpdated();
}

void TQuorix::DecodeLoggedPacket(TPacket& packet) const
{
    if (!FDecodeFirmwareBytes || !packet.HasCommand())
        return;
    switch (packet.Command()) {
    case Cmd::BootloaderWriteMemoryBlock:
    case Cmd::MemoryBlockStatus:
    case Cmd::WriteConfirmation:
    case Cmd::BootloaderWriteMemoryBlockByType: DecodeFirmwarePacketData(packet); break;
    default: break;
    }
}

void TQuorix::AttachModule(TModule* module)
{
    // Set before the links are added, so that the module already knows its installation when their
    // events start to arrive.
    module->FQuorix = this;
    for (TChannel* channel : module->Channels())
        channel->Links().Add(FChannelLink.get());
    module->ModuleLinks().Add(FModuleLink.get());
}

void TQuorix::DetachModule(TModule* module)
{
    // The module's actions and the other modules' references to it go while FQuorix is still set.
    module->ClearActions();
    ClearModuleConnections(module);
    // A request left in the queue would point to a module that may be freed right after this.
    if (FRequestStatusThread)
        FRequestStatusThread->Remove(module);
    for (TChannel* channel : module->Channels())
        channel->Links().Remove(FChannelLink.get());
    module->ModuleLinks().Remove(FModuleLink.get());
    // A module outside the installation neither sends nor logs through it.
    module->FQuorix = nullptr;
    // Told last: the module still exists, since TModules frees it or hands it on only after this
    // call, and a failing observer finds the detaching already done.
    FProjectLinks->CallModuleDeleting(module);
}

void TQuorix::DoModuleTransferStart(TModule* module, TTransfer& transfer)
{
    const TBusAddresses& addresses = module->Addresses();
    // Locked before the observers hear of the start; a module with three address slots makes three
    // locks.
    for (int i = 0; i < addresses.Count(); ++i)
        FBusWrapper->LockBusExclusive(addresses.Address(i));
    FProjectLinks->CallModuleMemoryTransferStart(module, transfer);
}

void TQuorix::DoModuleTransferStop(TModule* module)
{
    // One call without an address ends the locks of all slots, and it comes before the observers
    // are told.
    FBusWrapper->UnlockBus();
    FProjectLinks->CallModuleMemoryTransferStop(module);
}

} // namespace Quorix
