#pragma once

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/DaliColorLevels.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/FadeTimeRate.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// The channels of a DALI gateway: its 64 devices (channel numbers 1 to 64), 16 groups (65 to 80)
// and the broadcast (81), with the DALI parameters of each device and the group membership.
namespace Quorix {

enum class TPriority : uint8_t;

// The gateway's settings codes of its device-settings frames and settings commands.
namespace DaliSetting {
constexpr uint8_t Scene0 = 0;      // to 15
constexpr uint8_t PowerOnLevel = 16;
constexpr uint8_t SystemFailureLevel = 17;
constexpr uint8_t MinimumLevel = 18;
constexpr uint8_t MaximumLevel = 19;
constexpr uint8_t FadeTimeRate = 20;
constexpr uint8_t DeviceGroups = 21;
constexpr uint8_t GroupMembersLow = 22;  // devices 0 to 31
constexpr uint8_t GroupMembersHigh = 23; // devices 32 to 63
constexpr uint8_t Addressing = 24;
constexpr uint8_t DeviceType = 25;
constexpr uint8_t ActualLevel = 26;
constexpr uint8_t PowerSupply = 27;
constexpr uint8_t SubstituteLastActiveLevel = 28;
} // namespace DaliSetting

// The numbers of the channels.
namespace DaliNumber {
constexpr int Devices = 64;
constexpr int Groups = 16;
constexpr int FirstGroup = 65;
constexpr int Broadcast = 81;
} // namespace DaliNumber

// The 96-byte record of each device in the gateway's memory image, device i (0 to 63) at
// First + 96 i: the device type code, minimum, maximum, fade, 16 scenes and the power-on and
// system-failure levels (5 bytes each: level, red, green, blue, white), the two group masks.
namespace DaliRecord {
constexpr int32_t First = 6140;
constexpr int32_t Size = 96;
constexpr int32_t MinimumLevel = 1;
constexpr int32_t MaximumLevel = 2;
constexpr int32_t Fade = 3;
constexpr int32_t Scenes = 4;
constexpr int32_t LevelSize = 5;
constexpr int32_t PowerOnLevel = 84;
constexpr int32_t SystemFailureLevel = 89;
constexpr int32_t Groups = 94;
} // namespace DaliRecord

// The device type as the gateway codes it: the DALI type, or 127 present, 254 address conflict,
// 255 absent. Codes the gateway does not name are kept as they are.
TDaliDeviceType DaliDeviceTypeFromCode(uint8_t code);
uint8_t DaliDeviceTypeCode(TDaliDeviceType type);

class TDaliChannel : public TChannel, public IDimable
{
public:
    TDaliChannel(TChannels& owner, uint8_t id);

    TDaliType DaliType() const { return FDaliType; }
    void SetDaliType(TDaliType value) { FDaliType = value; }
    TDaliDeviceType DeviceType() const { return FDeviceType; }
    void SetDeviceType(TDaliDeviceType value) { FDeviceType = value; }
    uint8_t MinimumLevel() const { return FMinimumLevel; }
    void SetMinimumLevel(uint8_t value) { FMinimumLevel = value; }
    uint8_t MaximumLevel() const { return FMaximumLevel; }
    void SetMaximumLevel(uint8_t value) { FMaximumLevel = value; }
    TFadeTimeRate& FadeTimeRate() { return FFadeTimeRate; }
    const TFadeTimeRate& FadeTimeRate() const { return FFadeTimeRate; }
    TDaliColorLevelList& Scenes() { return FScenes; }
    const TDaliColorLevelList& Scenes() const { return FScenes; }
    TDaliColorLevel& PowerOnLevel() { return FPowerOnLevel; }
    const TDaliColorLevel& PowerOnLevel() const { return FPowerOnLevel; }
    TDaliColorLevel& SystemFailureLevel() { return FSystemFailureLevel; }
    const TDaliColorLevel& SystemFailureLevel() const { return FSystemFailureLevel; }
    const TDaliColorLevel& ActualLevel() const { return FActualLevel; }
    // A device: the indexes (0 to 15) of its groups; a group: the numbers (1 to 64) of its devices.
    // The lists of devices and groups mirror each other.
    const std::vector<int>& Links() const { return FLinks; }
    bool RequireApply() const { return FRequireApply; }
    void SetRequireApply(bool value) { FRequireApply = value; }

    // The device joins the group (index 0 to 15), on both sides.
    void JoinGroup(int group);
    // The device leaves the group (index 0 to 15), on both sides.
    void LeaveGroup(int group);
    // The channel leaves every group, or loses every member, on both sides.
    void ClearLinks();
    // The device's groups from the two group bit masks (groups 0 to 7, 8 to 15), replacing its own.
    void SetGroups(uint8_t groups0to7, uint8_t groups8to15);
    // The group's members among devices from `first` on (0 or 32) from four bit masks, replacing
    // those of that half.
    void SetMembers(int first, const std::array<uint8_t, 4>& masks);
    uint8_t GroupBits(int first) const;

    // A level of 255 is ignored; another one is taken and notified.
    void SetActualLevel(uint8_t level);
    // Absent, with the defaults of a device.
    void InitializeDaliParameters();
    // Scenes, levels, fade and no groups, for the channel's device type.
    void LoadDeviceDefaults();
    // Applies a device-settings answer (0xE8) of the gateway: data 2 the code, data 3 on the
    // values. Codes it does not take change nothing.
    void HandleDeviceSetting(const TPacket& packet);
    // Some byte of the device's record has not been confirmed by the gateway.
    bool HasDeviceChanges() const;
    // The settings commands (0xE4) that put the device's parameters into the gateway; none for an
    // absent device.
    std::unique_ptr<TPacketArray> DeviceSettingsPackets() const;

    // Asks the gateway for the channel's settings.
    void Rx_DeviceSettings();
    void Tx_ResetAddress();
    void Tx_TestMode(bool value);
    // At high priority, through the channel.
    void Tx_SetDimValue(uint8_t dimValue);
    void Tx_SetRGBWDimValue(uint8_t red, uint8_t green, uint8_t blue, uint8_t white, uint8_t dimValue);

    bool GetDisabled() const override;
    bool IsActive() const override;
    // The device's settings commands after a memory write that asked for them.
    std::unique_ptr<TPacketArray> GetApplyPackets() override;

protected:
    void DoFactoryDefaults() override;

private:
    // The device or group channel of that number; null for another number.
    TDaliChannel* Sibling(int number) const;
    void RemoveLink(int value);
    void AddLink(int value);
    void Send(std::initializer_list<uint8_t> data, TPriority priority) const;

    TDaliType FDaliType = TDaliType::dtDevice;
    TDaliDeviceType FDeviceType = TDaliDeviceType::dtAbsent;
    uint8_t FMinimumLevel = 1;
    uint8_t FMaximumLevel = 254;
    TFadeTimeRate FFadeTimeRate;
    TDaliColorLevelList FScenes;
    TDaliColorLevel FPowerOnLevel;
    TDaliColorLevel FSystemFailureLevel;
    TDaliColorLevel FActualLevel;
    std::vector<int> FLinks;
    bool FRequireApply = false;
};

// A view of DALI channels.
class TDaliSubChannels : public TSubChannels<TDaliChannel>
{
public:
    using TSubChannels::TSubChannels;

    // A device of the view is of a DALI type or in address conflict.
    bool HasActiveDevices() const;
    // A channel of the view is in a group, or a group has members.
    bool HasMembersInGroups() const;
};

} // namespace Quorix
