#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/TestMode.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QDate;
class QTimer;

namespace Quorix {

class TBusAddresses;
class TChannel;
class TChannelActions;
class TChannels;
class TModuleLinks;
class TModule;
class TModuleMemory;
class TModules;
class TPacket;
class TPacketArray;
class TQuorix;
class TTransfer;

// The result of the last synchronisation run of a module.
enum class TSynchronizationState : uint8_t { ssNone = 0, ssComplete = 1, ssFailed = 2, ssNotSupported = 3 };

// The weekday of a date, Monday first.
TWeekday DateToWeekday(const QDate& date);

// Why a module whose memory image its model refused keeps that image and opens no configuration
// window: one text for every place that says so.
QString ImageRefusedMessage();

// Called for a module and one of its channels.
using TChannelNotifyEvent = std::function<void(TModule* sender, TChannel* channel)>;

// The base of every module model: one physical module of the installation with its type,
// firmware build, serial number, bus addresses, caption and layer, its memory image, its channels,
// its memory transfer state and its observers. Model classes override the virtual operations;
// they are made with CreateNew.
class TModule
{
public:
    // The memory transfer time-out, in milliseconds.
    static constexpr int DefaultTransferTimeout = 10000;
    // From this build on a memory transfer starts in 4-byte blocks.
    static constexpr int FirstBulkTransferBuild = 0x0736;
    // Up to this build a transfer goes on in single bytes from the third time-out in a row.
    static constexpr int LastSingleFallbackBuild = 0x1400;
    static constexpr int SingleFallbackTimeouts = 3;
    // A transfer stops at the time-out after this many in a row.
    static constexpr int MaxTransferTimeouts = 5;

    // A plain module of type UNUSED, the target of a copy.
    TModule();
    virtual ~TModule();
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    // A complete model object: constructs T, then applies the build through the model's own
    // operations, so the memory image has the model's size.
    template <typename T, typename... Args>
    static std::unique_ptr<T> CreateNew(Args&&... args)
    {
        auto module = std::make_unique<T>(std::forward<Args>(args)...);
        module->SetBuild(module->Build());
        return module;
    }

    TModuleType TypeId() const { return FTypeId; }
    int Build() const { return FBuild; }
    // Stores the build, resizes the memory image to the model's size for it, write-protects and
    // chooses the transfer speed.
    virtual void SetBuild(int value);
    int Serial() const { return FSerial; }
    void SetSerial(int value) { FSerial = value; }
    const QString& Remark() const { return FRemark; }
    void SetRemark(const QString& value) { FRemark = value; }
    TSynchronizationState SynchronizationState() const { return FSynchronizationState; }
    void SetSynchronizationState(TSynchronizationState value) { FSynchronizationState = value; }
    bool Detected() const { return FDetected; }
    void SetUndetected() { FDetected = false; }
    bool RequestedStatus() const { return FRequestedModuleStatus; }
    bool IsInBootloader() const { return FInBootloader; }
    bool Terminator() const { return FTerminator; }
    // Model state only; nothing is sent. Ignored when the model cannot set its terminator.
    void SetTerminatorStatus(bool value);
    bool DynamicAddress() const { return FDynamicAddress; }
    void SetDynamicAddress(bool value) { FDynamicAddress = value; }
    bool OnlyWriteChanges() const { return FOnlyWriteChanges; }
    void SetOnlyWriteChanges(bool value) { FOnlyWriteChanges = value; }
    bool WriteProtected() const { return FWriteProtected; }
    void SetWriteProtected(bool value) { FWriteProtected = value; }
    // Maximum caption length; 0 = unlimited.
    int CaptionSize() const { return FCaptionSize; }
    void SetCaptionSize(int value) { FCaptionSize = value; }
    // The index of the module's layer in the installation's layers.
    int Layer() const { return FLayer; }
    void SetLayer(int value) { FLayer = value; }
    // A dynamic-address module that has no serial number yet.
    bool IsVirtual() const { return FDynamicAddress && FSerial == 0; }
    // The installation that holds the module; nullptr while it stands alone.
    TQuorix* Quorix() const { return FQuorix; }

    const QString& Caption() const { return FCaption; }
    // An empty value gives the type's name; the caption is cut to CaptionSize characters.
    void SetCaption(const QString& value);
    // "21,25. Kitchen": the used addresses and the caption.
    QString FullCaption() const;
    // "21. Kitchen (0102)" for a dynamic-address module, else "21. Kitchen".
    QString FullCaptionWithSerial() const;
    uint8_t MainAddress() const;
    // A different address changes slot 0 and notifies the module's observers.
    void SetMainAddress(uint8_t value);

    TBusAddresses& Addresses() const { return *FAddresses; }
    TBusAddresses& NewAddresses() const { return *FNewAddresses; }
    TModuleMemory& Memory() const { return *FMemory; }
    TChannels& Channels() const { return *FChannels; }
    TTransfer& Transfer() const { return *FTransfer; }
    TModuleLinks& ModuleLinks() const { return *FModuleLinks; }
    // The test modes of the model's type.
    TTestModes& TestModes() const { return *FTestModes; }
    // The memory transfer time-out timer (not running at creation).
    QTimer& TimeoutTimer() const { return *FTimeout; }

    // Hands the packet to the installation's bus wrapper; nothing without installation. The
    // caller keeps the packet.
    void Send(const TPacket& packet);
    // Asks the module for its status ("Status request"), unless it has no main address.
    virtual void RequestStatus();
    // Asks the module for its sensor values.
    virtual void RequestSensorStatus();
    // Sends the planned addresses of a dynamic-address module.
    void ApplyNewAddresses();
    // Asks the module to take the addresses; a module set by switches takes them at once.
    void ChangeAddress(const TBusAddresses& newAddresses);
    void ChangeSerial(int newSerial);
    void ChangeMainAddressAndSerial(const TBusAddresses& newAddresses, int newSerial);

    // The memory image for the current build.
    virtual int GetMemorySize() const;
    // The part of the image that reads and writes cover by default.
    virtual int GetTruncatedMemorySize() const;
    virtual bool CanSkipRead(int addr) const;
    virtual bool CanSetTerminator() const;
    // The last byte of the image marks changes of the configuration.
    bool HasChangeMarker() const;
    // Where the image keeps the program-status byte (the alarm, sun and daylight-saving switches)
    // at the module's build: every copy, the one read first; none for a model without one.
    virtual std::vector<int32_t> ProgramStatusAddresses() const;

    // Model fields into the memory image for the target build (by default the module's own).
    void Serialize();
    void Serialize(int targetBuild);
    // The memory image into the model fields. A model that cannot read its image logs why and
    // returns false; the image stays as it was.
    void Deserialize();
    virtual bool Deserialize(int targetBuild, bool skipSerialize);
    // The model refused the image at the last read: until a read succeeds or the factory defaults
    // are applied, Serialize leaves the image as the module gave it, since the half-read model
    // would write defaults over the module's configuration.
    bool ImageRefused() const { return FImageRefused; }
    void FactoryDefaults();
    // The packets that put the configuration into effect; the caller owns the list.
    virtual std::unique_ptr<TPacketArray> GetApplyPackets();
    // Sends them: a setting that travels only with them is the module's from then on. The number
    // of packets sent.
    int SendApplyPackets();
    // Changes still to write: bytes of the image the module has not confirmed, or a setting that
    // has no place in the image, travels only with the apply packets and was changed since the
    // module last told or was sent it.
    bool HasChanges() const;

    // Memory transfers, driven by the module's replies and the time-out timer. A read fills the
    // memory image and ends with Deserialize; a write sends the changed (or, unless
    // OnlyWriteChanges, every writable) byte. The whole truncated image, one address, a range.
    // A write of every byte counts each as changed until the module confirms it, so a write cut
    // off leaves what it did not confirm for the next write of the changes.
    void ReadMemory();
    void ReadMemory(int addr);
    void ReadMemory(int addrFrom, int addrTo);
    // The whole image; bytes beyond the truncated size are write-protected and skipped.
    void WriteMemory();
    void WriteMemory(int addr);
    void WriteMemory(int addrFrom, int addrTo);
    // Ends the running transfer as timed out.
    void StopTransfer();
    // A transfer runs: it sends requests and takes replies until it ends or is stopped.
    bool TransferRunning() const { return FTransferRunning; }
    // The read step: sends the next read request or ends the read.
    void ResumeBackup();
    // The write step; seek first moves past the current address.
    void ResumeRestore(bool seek);
    // The "Memory data" and "Memory block" replies.
    virtual void HandleMemoryData(const TPacket& packet);
    virtual void HandleMemoryBlock(const TPacket& packet);

    // Interprets a packet to one of the module's addresses or to address 0, then tells the
    // module's observers.
    void TranslatePacket(const TPacket& packet);
    // Raises EBusError for a packet with fewer data bytes than its handling reads: the installation
    // reports such a frame and goes on with the next.
    static void CheckDataSize(const TPacket& packet, int count);
    // Decodes a packet to the module's main address.
    virtual void DoTranslatePacket(const TPacket& packet);
    // Reads build, serial number and model bytes from a module-type answer.
    virtual void HandleModuleType(const TPacket& packet);
    // Takes the sub-addresses of a sub-address answer with the module's type and serial number.
    virtual void HandleModuleSubtype(const TPacket& packet);
    // Decodes a module status packet.
    virtual void HandleModuleStatus(const TPacket& packet);

    virtual TChannel* GetChannelById(uint8_t address, int id, TActionType actionType) const;
    // Some channel's action list holds a link.
    bool HasActions() const;
    // Every link in which a channel of the module takes part goes, everywhere.
    void ClearActions();

    // The action tables of a subject channel that the models keep in memory; the models call
    // them with their own addresses. Reading rebuilds the channel's own links and logs entries
    // that name no channel of the installation.
    // Groups of address/bit-mask pairs, one group per action number.
    virtual void LoadActions(TChannelActions& actions, int32_t startAddr, int32_t groupSize, int32_t numGroups);
    virtual void SaveActions(TChannelActions& actions, int32_t startAddr, int32_t groupSize, int32_t numGroups);
    // Limit records of 6 bytes: address, channel id, action number, P1 to P3.
    virtual void LoadActions6(TChannelActions& actions, int32_t startAddr);
    virtual void SaveActions6(TChannelActions& actions, int32_t startAddr);
    // Address/id pairs of the links of one action number, with P1 and P2 in arrays of their own;
    // reading adds to the links already there.
    virtual void LoadAtmospheres(TChannelActions& actions, int32_t startAddr, int32_t size, int32_t actionId,
                                 int32_t p1Addr, int32_t p2Addr, bool hasP2);
    virtual void SaveAtmospheres(TChannelActions& actions, int32_t startAddr, int32_t size, int32_t actionId,
                                 int32_t p1Addr, int32_t p2Addr, bool hasP2);
    TChannel* GetChannelByChannelIdx(int idx) const;
    // Calls notifyProc for every channel on the address, not local, whose id bits are all in flags.
    void EnumChannelsByFlag(const TChannelNotifyEvent& notifyProc, uint8_t address, uint8_t flags);

    // Writes "full caption - tag - message" into the installation log.
    void LogWrite(const QString& tag, const QString& fmt, std::initializer_list<FormatArg> args = {});
    // Copies type, build, serial, memory image, addresses, caption, layer, remark, terminator and
    // plain copies of the channels into dest.
    void AssignTo(TModule& dest) const;
    // Copies source, a module of this module's type, into this model: the same as AssignTo, but
    // the channels' settings go into the channels at the same places. Models copy their own
    // fields after the inherited copy.
    virtual void Assign(const TModule& source);
    // Lets go of every channel of module, which leaves the installation: the remote sensors and
    // energy counters that show them. Models that refer to other modules add their own references.
    virtual void RemoveReferencesTo(const TModule& module);

protected:
    // Model classes pass their type code.
    explicit TModule(TModuleType typeId);

    // Marks the memory bytes the model never writes.
    virtual void WriteProtect();
    virtual void BeforeSetBuild(int value);
    // First step of every change of an address slot.
    virtual void DoAddressesChanged();
    virtual void DoFactoryDefaults();
    virtual void DoDeserialize(int targetBuild);
    virtual void DoSerialize(int targetBuild);
    // A model with settings that have no place in its image and travel only with the apply
    // packets: whether one changed since the module last told or was sent it, and that they have
    // just been sent.
    virtual bool HasUnsentSettings() const { return false; }
    virtual void SettingsSent() {}

    void SetTerminator(bool value) { FTerminator = value; }

private:
    friend class TModules;
    friend class TQuorix;

    void AddressesChanged(uint8_t fromAddress, uint8_t toAddress);
    // The links of the channels whose bus address is now empty go, and their subjects' modules
    // are serialised again.
    void RemoveActionsOfDisabledChannels();
    // The part of a copy that concerns the module itself, not its channels.
    void CopyModuleTo(TModule& dest) const;

    // Transfer steps.
    // Passes, each as progress, the bytes from the current address on that skipped names; ends
    // the transfer when the range is done. True when a request for the current address is due.
    bool SkipBytes(const std::function<bool(int addr)>& skipped);
    void SendMemoryRequest(std::initializer_list<uint8_t> data);
    // Starts a read of the whole truncated image that sends no requests: another tool asked for
    // a memory dump.
    void CaptureMemoryDump();
    void TransferProgress();
    void EndTransfer();
    void TimeoutElapsed();

    // Packet handling steps.
    void SetInBootloader(bool value);
    void ModuleTypeReceived(const TPacket& packet);
    void TranslateChannelPackets(const TPacket& packet);
    void HandleBroadcast(const TPacket& packet);
    void HandleDaylightSavings(const TPacket& packet);
    void HandleDate(const TPacket& packet);
    void HandleClockStatus(const TPacket& packet);
    // The active program, alarm and sun flags in the module status of a module with programs; a
    // status frame too short for the model's program byte carries none.
    void HandleProgramStatus(const TPacket& packet);
    // "Write address" to the current main address, with the serial number the module has now.
    std::unique_ptr<TPacket> WriteAddressPacket(uint8_t newMainAddress, int newSerial) const;
    void SendSubAddressPackets(const TBusAddresses& newAddresses);

    TSynchronizationState FSynchronizationState = TSynchronizationState::ssNone;
    TModuleType FTypeId;
    std::unique_ptr<TBusAddresses> FAddresses;
    std::unique_ptr<TBusAddresses> FNewAddresses;
    int FCaptionSize = 0;
    int FBuild = 0;
    int FSerial = 0;
    QString FRemark;
    std::unique_ptr<TChannels> FChannels;
    std::unique_ptr<TTransfer> FTransfer;
    std::unique_ptr<TModuleMemory> FMemory;
    TQuorix* FQuorix = nullptr;
    bool FTerminator = false;
    QString FCaption;
    std::unique_ptr<TModuleLinks> FModuleLinks;
    int FLayer = 0;
    std::unique_ptr<QTimer> FTimeout;
    int FTimeoutCnt = 0;
    // The transfer takes replies: from its start to its end or stop. Unlike TTransfer::Active it
    // is cleared at the end, so that late replies cannot end a transfer twice.
    bool FTransferRunning = false;
    std::unique_ptr<TTestModes> FTestModes;
    bool FOnlyWriteChanges = false;
    bool FDynamicAddress = false;
    bool FDetected = false;
    bool FWriteProtected = false;
    bool FInBootloader = false;
    bool FImageRefused = false;
    // Set from the status-request thread too.
    std::atomic<bool> FRequestedModuleStatus = false;
    // Kept by the module list that holds the module: its place in the list and the addresses
    // the list counts for it, slot by slot.
    uint64_t FListOrder = 0;
    std::vector<uint8_t> FCountedAddresses;
};

} // namespace Quorix
