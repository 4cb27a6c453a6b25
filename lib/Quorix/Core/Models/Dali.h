#pragma once

#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Models/DaliChannels.h"
#include "Quorix/Core/Models/Generation20.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"

#include <memory>

// The DALI gateway: a bus module that drives a DALI line of up to 64 devices in 16 groups. Every
// device, group and the broadcast is a channel; each device's DALI parameters are kept in a record
// of the memory image and exchanged with the gateway by settings frames.
namespace Quorix {

class TDali : public TGeneration20Model
{
public:
    using TEvents = TMulticastNotifyEventListeners<TDali>;

    static constexpr int ActionLimit = 632;
    static constexpr int ProgramSteps = 254;

    ~TDali() override;

    TDaliSubChannels& DeviceChannels() const { return *FDeviceChannels; }
    TDaliSubChannels& GroupChannels() const { return *FGroupChannels; }
    TDaliChannel& BroadcastChannel() const { return *FBroadcastChannel; }
    // device: 0 to 63.
    TDaliChannel& Device(int device) const { return *FDeviceChannels->GetChannelBySubIdx(device); }

    bool PowerSupplyEnabled() const { return FPowerSupplyEnabled; }
    // A change is told to OnPowerSupplyChanged.
    void SetPowerSupplyEnabled(bool value);
    bool SubstituteGoToLastActiveLevelEnabled() const { return FSubstituteGoToLastActiveLevelEnabled; }
    void SetSubstituteGoToLastActiveLevelEnabled(bool value) { FSubstituteGoToLastActiveLevelEnabled = value; }
    // Bus power and configuration mode, as the gateway's status reports them; the gateway has sent
    // one since the model was made when GatewayStatusReported is true.
    bool GatewayStatusReported() const { return FGatewayStatusReported; }
    bool PowerOk() const { return FPowerOk; }
    bool InConfiguration() const { return FInConfiguration; }
    bool StartedAddressing() const { return FStartedAddressing; }
    // The gateway addresses its devices after Tx_Address.
    bool Addressing() const { return FAddressing; }

    TEvents& OnPowerSupplyChanged() { return FOnPowerSupplyChanged; }
    TEvents& OnDaliConfiguringChanged() { return FOnDaliConfiguringChanged; }
    TEvents& OnDeviceDiscovered() { return FOnDeviceDiscovered; }
    TEvents& OnAddressingChanged() { return FOnAddressingChanged; }
    TEvents& OnTestModeChanged() { return FOnTestModeChanged; }

    // Asks the gateway to address its devices: all of them anew (full) or only the new ones. The
    // devices (and with full, the groups) start from their defaults.
    void Tx_Address(bool fullAddressing);
    void Tx_TestMode(bool value);
    void Tx_SubstituteLastActiveLevelEnabled(bool value);
    // device: 0 to 63; the caller sends the packets.
    std::unique_ptr<TPacketArray> Tx_DeviceSettings(int device) const;
    void Rx_DeviceSettings(int device);

    int GetMemorySize() const override { return 0x3000; }
    // Besides the unused parts of the blocks, the records of absent devices after their type byte.
    bool CanSkipRead(int addr) const override;
    // Serial, build and terminator, then the gateway's status.
    void HandleModuleType(const TPacket& packet) override;
    void HandleModuleStatus(const TPacket& packet) override;
    // Module status (0xEE), device settings (0xE8) and dim values (0xA5).
    void DoTranslatePacket(const TPacket& packet) override;
    // The inherited packets and the power supply of the line.
    std::unique_ptr<TPacketArray> GetApplyPackets() override;

protected:
    explicit TDali(TModuleType typeId);

    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    void HandleDeviceSettings(const TPacket& packet);
    void HandleDimValue(const TPacket& packet);
    void SetInConfiguration(bool value);
    // Before a write: the devices whose settings the apply packets send afterwards.
    void TransferStarting(const TTransfer& transfer);
    // The records of the actions that name a channel by a byte that older builds wrote with bit 7
    // or as 127 for the broadcast.
    void NormaliseChannelBytes();
    void WriteDevice(const TDaliChannel& device, int32_t record);
    void ReadDevice(TDaliChannel& device, int32_t record);
    void SendCommand(std::initializer_list<uint8_t> data);

    std::unique_ptr<TDaliSubChannels> FDeviceChannels;
    std::unique_ptr<TDaliSubChannels> FGroupChannels;
    TDaliChannel* FBroadcastChannel = nullptr;
    bool FPowerSupplyEnabled = false;
    bool FSubstituteGoToLastActiveLevelEnabled = false;
    bool FGatewayStatusReported = false;
    bool FPowerOk = false;
    bool FInConfiguration = false;
    bool FStartedAddressing = false;
    bool FAddressing = false;
    // The power-supply and substitution byte, which commands change.
    TModuleOwnedBytes FOwnBytes;
    TEvents FOnPowerSupplyChanged;
    TEvents FOnDaliConfiguringChanged;
    TEvents FOnDeviceDiscovered;
    TEvents FOnAddressingChanged;
    TEvents FOnTestModeChanged;
    TModuleLink FModuleLink;
};

class TKMDALI : public TDali
{
public:
    TKMDALI() : TDali(TModuleType::KMDALI) {}
};

class TKMDALI_20 : public TDali
{
public:
    TKMDALI_20() : TDali(TModuleType::KMDALI_20) {}
};

} // namespace Quorix
