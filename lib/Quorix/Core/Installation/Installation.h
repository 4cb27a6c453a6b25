#pragma once

#include "Quorix/Enums.h"
#include "Quorix/IO/BusTypes.h"

#include <QStringList>

#include <memory>
#include <vector>

class QDate;
class QTime;

namespace Quorix {

class TBusWrapper;
class TLayers;
class TModule;
class TModules;
class TPacket;
class TPacketLog;
class TProjectLinks;
class TRequestStatusThread;
class TScanner;
class TTransfer;
struct TBusLink;
struct TChannelLink;
struct TModuleLink;

// The root of one installation: the bus wrapper with the open bus, the modules, the layers, the
// installation log, the packet log, the observers, the scanner and the status requests. It is the first subscriber of its own bus
// wrapper, logs every frame sent, locks the bus to a module while the module's memory is
// transferred, and sends the frames that concern the whole installation.
class TQuorix
{
public:
    TQuorix();
    virtual ~TQuorix();
    TQuorix(const TQuorix&) = delete;
    TQuorix& operator=(const TQuorix&) = delete;

    TBusWrapper& BusWrapper() const { return *FBusWrapper; }
    // Adding a module attaches it to the installation, extracting or freeing it detaches it.
    TModules& Modules() const { return *FModules; }
    TLayers& Layers() const { return *FLayers; }
    // The installation log, one line per LogWrite; never trimmed.
    const QStringList& Log() const { return FLog; }
    TPacketLog& PacketLog() const { return *FPacketLog; }
    TProjectLinks& Links() const { return *FProjectLinks; }

    // A module that answers a scan and is new to the installation is added.
    bool AutoDetect() const { return FAutoDetect; }
    void SetAutoDetect(bool value) { FAutoDetect = value; }
    // Frames from address 0xFF are routed like any other.
    bool Allow255Packets() const { return FAllow255Packets; }
    void SetAllow255Packets(bool value) { FAllow255Packets = value; }
    // Logged copies of firmware data frames show the plain firmware bytes.
    bool DecodeFirmwareBytes() const { return FDecodeFirmwareBytes; }
    void SetDecodeFirmwareBytes(bool value) { FDecodeFirmwareBytes = value; }

    // The last bus status reported on the bus.
    bool BusActive() const { return FBusStatus.BusActive; }
    bool BufferFull() const { return FBusStatus.BufferFull; }
    // A bus is open and connected.
    bool Online() const;
    bool HasUndetectedModules() const;
    // Some module has no main address, or some address other than 0xFF is held by two slots.
    bool HasDuplicateAddresses() const;
    // Some module has changes still to write (TModule::HasChanges).
    bool HasChanges() const;

    // "Interface status" to address 0.
    void RequestStatus();
    // The clock, the date and the daylight-saving status to address 0.
    void Tx_DateTime(const QDate& date, const QTime& time, bool daylightSavings);
    // Tells the bus which module replaces a defective one.
    void Tx_ModuleReplaceInfo(const TModule& defectiveModule, const TModule& replacementModule);
    // Appends one line to the installation log.
    void LogWrite(const QString& s);
    // Appends a plain copy (a TModule, not the model class) of every module to dest's modules.
    virtual void AssignTo(TQuorix& dest) const;
    // The other modules let go of every reference to the module and its channels.
    void ClearModuleConnections(const TModule* module);

    // Asks every address for its module type, in the smart order while addresses show as
    // hexadecimal numbers and in the normal order while they show as decimal ones.
    void Scan();
    void Scan(uint8_t addr);
    void Scan(uint8_t addrFrom, uint8_t addrTo);
    void AbortScan();
    TScanner& Scanner() const { return *FScanner; }

    // The background status requests; nullptr after StopRequestStatusThread until the next
    // EnsureRequestStatusThread.
    TRequestStatusThread* RequestStatusThread() const { return FRequestStatusThread.get(); }
    void EnsureRequestStatusThread();
    void StopRequestStatusThread();
    // Queues the module for a status request unless it has asked for its status already.
    void ThreadedRequestModuleStatus(TModule* module);
    void ClearRequestStatusQueue();

    // Some module holds the address in a slot; never for 0xFF.
    bool IsAddressTaken(uint8_t addr) const;
    // Some module plans the address.
    bool IsNewAddressTaken(uint8_t addr) const;
    // The address slots over all modules that hold the address.
    int CountTimesAddressInModules(uint8_t addr) const;
    // The addresses 1 to 254 that no module holds.
    int CountFreeAddresses() const;
    // The lowest address above startAddr that no module holds; 255 when none is left.
    int SuggestAddress(int startAddr) const;
    // Gives every dynamic-address module without a main address or with a shared address free
    // addresses and sends them; false when the free addresses ran out (what was sent stays).
    bool AutoAssignAddresses();

    // Interprets one received frame: bus status, "Bootloader started", module-type answers
    // (detection), and every other frame routed to the module that holds its address, or to
    // every module for address 0.
    void TranslatePacket(const TPacket& packet);
    // Forgets the parked "Bootloader started" frames.
    void ResetUndestinedPackets();

private:
    void BusConnect();
    void BusDisconnect();
    void SetBusStatus(bool busActive, bool bufferFull);
    // Logs a received frame and interprets it; a failure is reported and ends with that frame.
    void BusReceive(const TPacket& packet);
    void RoutePacket(const TPacket& packet);
    // Hands the frame to the module with its main address, or parks a copy until such a module
    // is detected.
    void HandleBootloaderStarted(const TPacket& packet);
    void DeliverParkedPackets(TModule* module);
    // Confirms a known module by a module-type answer, or adds a new one.
    void DetectModule(const TPacket& packet);
    void BusSend(const TPacket& packet);
    // Appends a copy of the frame to the packet log, after DecodeLoggedPacket, and tells the
    // observers.
    void LogPacket(TPacketDirection direction, const TPacket& packet);
    // Firmware data frames (0x66, 0x67, 0x68, 0x6E) lose their byte transform when
    // DecodeFirmwareBytes is on.
    void DecodeLoggedPacket(TPacket& packet) const;
    void AttachModule(TModule* module);
    void DetachModule(TModule* module);
    // Locks the bus to every address slot of the module, empty ones included.
    void DoModuleTransferStart(TModule* module, TTransfer& transfer);
    void DoModuleTransferStop(TModule* module);

    std::unique_ptr<TLayers> FLayers;
    QStringList FLog;
    std::unique_ptr<TModules> FModules;
    std::unique_ptr<TPacketLog> FPacketLog;
    std::unique_ptr<TBusWrapper> FBusWrapper;
    std::unique_ptr<TProjectLinks> FProjectLinks;
    std::unique_ptr<TBusLink> FBusLink;
    std::unique_ptr<TModuleLink> FModuleLink;
    std::unique_ptr<TChannelLink> FChannelLink;
    std::unique_ptr<TRequestStatusThread> FRequestStatusThread;
    std::unique_ptr<TScanner> FScanner;
    TBusStatus FBusStatus;
    bool FAutoDetect = true;
    bool FAllow255Packets = false;
    bool FDecodeFirmwareBytes = false;
    // "Bootloader started" frames of modules not known yet, in arrival order.
    std::vector<std::unique_ptr<TPacket>> FUndestinedPackets;
};

} // namespace Quorix
