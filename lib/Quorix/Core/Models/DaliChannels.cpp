/*
 * Keeps the DALI state of a gateway's device, group and broadcast channels and converts it to and
 * from bus frames. Incoming settings reach HandleDeviceSetting, which updates levels, type or
 * membership; DeviceSettingsPackets builds the outgoing counterpart, which GetApplyPackets appends
 * once per FRequireApply. Membership is stored twice, in the device's link list and in the
 * group's, so changes have to touch both, with Sibling finding the other side by channel number.
 * The device type must be set before defaults are loaded or levels exchanged, because it picks the
 * defaults and decides whether a level carries colours.
 */
#include "Quorix/Core/Models/DaliChannels.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"

#include <algorithm>
#include <vector>

namespace Quorix {

namespace {

using enum TDaliDeviceType;

constexpr uint8_t DaliPresentCode = 127;
constexpr uint8_t DaliConflictCode = 254;
constexpr uint8_t DaliAbsentCode = 255;
// The highest DALI level; 255 means "no level" and is not a brightness. That this equals
// DaliConflictCode is a coincidence of two separate number ranges.
constexpr uint8_t DaliMaximumLevel = 254;
// Devices covered by one group-members frame: four masks of eight bits.
constexpr int DaliHalf = 32;

// The colours (red, green, blue, white) of the default scenes 0 to 15.
constexpr std::array<std::array<uint8_t, 4>, TDaliColorLevelList::SceneCount> DaliSceneColors{{
    {211, 0, 42, 0},
    {169, 0, 84, 0},
    {127, 0, 127, 0},
    {84, 0, 169, 0},
    {42, 0, 211, 0},
    {0, 0, 254, 0},
    {0, 50, 203, 0},
    {0, 101, 152, 0},
    {0, 152, 101, 0},
    {0, 203, 50, 0},
    {0, 254, 0, 0},
    {0, 127, 0, 127},
    {0, 0, 0, 254},
    {152, 101, 0, 0},
    {203, 50, 0, 0},
    {254, 0, 0, 0},
}};

// A command to the gateway's main address: the command byte, then the data.
std::unique_ptr<TPacket> DaliCommand(TPriority priority, uint8_t address, const std::vector<uint8_t>& data)
{
    auto packet = std::make_unique<TPacket>();
    packet->SetPriority(priority);
    packet->SetAddress(address);
    packet->SetDataSize(uint8_t(data.size()));
    for (std::size_t i = 0; i < data.size(); ++i)
        packet->SetData(int(i), data[i]);
    return packet;
}

} // namespace

TDaliDeviceType DaliDeviceTypeFromCode(uint8_t code)
{
    switch (code) {
    case DaliPresentCode: return dtPresent;
    case DaliConflictCode: return dtAddressConflict;
    case DaliAbsentCode: return dtAbsent;
    // A code without a case is cast unchanged, and DaliDeviceTypeCode casts it back, so an unnamed
    // code survives reading and writing.
    default: return TDaliDeviceType(code);
    }
}

uint8_t DaliDeviceTypeCode(TDaliDeviceType type)
{
    switch (type) {
    case dtPresent: return DaliPresentCode;
    case dtAddressConflict: return DaliConflictCode;
    case dtAbsent: return DaliAbsentCode;
    default: return uint8_t(type);
    }
}

TDaliChannel::TDaliChannel(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chDALIChannel)
{
    SetActionType({TActionType::atSubject, TActionType::atInitiator});
    InitializeDaliParameters();
}

// Numbers 0 and 81 are refused, as is a number beyond the owner's present count. The cast also
// gives null for a channel of another class, so callers have to test the result.
TDaliChannel* TDaliChannel::Sibling(int number) const
{
    if (number < 1 || number >= DaliNumber::Broadcast || number >= Owner().Count())
        return nullptr;
    return dynamic_cast<TDaliChannel*>(Owner().Item(number));
}

// Changes this side only; the caller updates the other channel. The search keeps the list free of
// duplicates, so joining a group twice leaves one entry.
void TDaliChannel::AddLink(int value)
{
    if (std::find(FLinks.begin(), FLinks.end(), value) == FLinks.end())
        FLinks.push_back(value);
}

void TDaliChannel::RemoveLink(int value)
{
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), value), FLinks.end());
}

// The two lists hold different numbers: when device channel 5 joins group 2, the device stores 2
// and channel 67 (65 + 2) stores 5. Nothing changes on either side if this is not a device or the
// group channel does not exist.
void TDaliChannel::JoinGroup(int group)
{
    TDaliChannel* channel = Sibling(DaliNumber::FirstGroup + group);
    if (FDaliType != TDaliType::dtDevice || !channel)
        return;
    AddLink(group);
    channel->AddLink(InternalId());
}

void TDaliChannel::LeaveGroup(int group)
{
    TDaliChannel* channel = Sibling(DaliNumber::FirstGroup + group);
    if (FDaliType != TDaliType::dtDevice || !channel)
        return;
    RemoveLink(group);
    channel->RemoveLink(InternalId());
}

void TDaliChannel::ClearLinks()
{
    // Inside the loop only the other channels' lists shrink. Calling LeaveGroup here would erase
    // from FLinks while it is being iterated.
    for (const int link : FLinks) {
        if (FDaliType == TDaliType::dtDevice) {
            if (TDaliChannel* group = Sibling(DaliNumber::FirstGroup + link))
                group->RemoveLink(InternalId());
        } else if (FDaliType == TDaliType::dtGroup) {
            // A group's links are already channel numbers, so they need no offset; the group's own
            // number has to be turned back into its index.
            if (TDaliChannel* device = Sibling(link))
                device->RemoveLink(InternalId() - DaliNumber::FirstGroup);
        }
    }
    FLinks.clear();
}

void TDaliChannel::SetGroups(uint8_t groups0to7, uint8_t groups8to15)
{
    // Clearing first also removes this device from groups whose bits are now 0; the loop below
    // only adds.
    ClearLinks();
    for (int k = 0; k < 8; ++k) {
        if (groups0to7 & (1 << k))
            JoinGroup(k);
        if (groups8to15 & (1 << k))
            JoinGroup(8 + k);
    }
}

void TDaliChannel::SetMembers(int first, const std::array<uint8_t, 4>& masks)
{
    const int group = InternalId() - DaliNumber::FirstGroup;
    // Empties this half on both sides and leaves the other half alone, since the two halves arrive
    // in separate frames. Device indexes start at 0 but channel numbers at 1, hence d + 1.
    for (int d = first; d < first + DaliHalf; ++d) {
        RemoveLink(d + 1);
        if (TDaliChannel* device = Sibling(d + 1))
            device->RemoveLink(group);
    }
    // With first = 32, bit 2 of the second mask is device index 32 + 8 + 2 = 42, thus channel 43.
    // JoinGroup on the device then fills both lists.
    for (int j = 0; j < int(masks.size()); ++j)
        for (int k = 0; k < 8; ++k)
            if (masks[std::size_t(j)] & (1 << k))
                if (TDaliChannel* device = Sibling(first + 8 * j + k + 1))
                    device->JoinGroup(group);
}

// Packs eight groups into one mask: with first = 8, group 10 sets bit 2, giving 0x04. Groups
// outside the eight are skipped.
uint8_t TDaliChannel::GroupBits(int first) const
{
    uint8_t bits = 0;
    for (const int group : FLinks)
        if (group >= first && group < first + 8)
            bits |= uint8_t(1u << (group - first));
    return bits;
}

void TDaliChannel::SetActualLevel(uint8_t level)
{
    if (level == TDaliColorLevel::Unused)
        return;
    FActualLevel.Level = level;
    NotifyStatusChanged();
}

void TDaliChannel::InitializeDaliParameters()
{
    // The type goes first because LoadDeviceDefaults reads it. The actual level is not reset here.
    FDeviceType = dtAbsent;
    LoadDeviceDefaults();
}

void TDaliChannel::LoadDeviceDefaults()
{
    for (int s = 0; s < FScenes.Count(); ++s) {
        const auto& color = DaliSceneColors[std::size_t(s)];
        FScenes.Item(s) = {TDaliColorLevel::Unused, color[0], color[1], color[2], color[3]};
    }
    const bool colorControl = FDeviceType == dtColorControl;
    FMinimumLevel = FDeviceType == dtDimmer ? 127 : 1;
    FMaximumLevel = DaliMaximumLevel;
    // A colour device gets an unused power-on level, other types full brightness. The 255 in the
    // colour fields likewise means that no colour is set.
    FPowerOnLevel = {uint8_t(colorControl ? TDaliColorLevel::Unused : DaliMaximumLevel), 255, 255, 255, 255};
    FSystemFailureLevel = {DaliMaximumLevel, 255, 255, 255, 255};
    FFadeTimeRate.SetFadeTime(colorControl ? 2 : 0);
    FFadeTimeRate.SetFadeRate(colorControl ? 5 : 7);
    ClearLinks();
}

void TDaliChannel::HandleDeviceSetting(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 3);
    const uint8_t code = packet.Data(2);
    const auto value = [&] {
        TModule::CheckDataSize(packet, 4);
        return packet.Data(3);
    };
    // The type known at this moment decides the frame length: a colour device needs eight data
    // bytes, others four, and then the target's colours stay as they were.
    const auto level = [&](TDaliColorLevel& target) {
        target.Level = value();
        if (FDeviceType != dtColorControl)
            return;
        TModule::CheckDataSize(packet, 8);
        target.Red = packet.Data(4);
        target.Green = packet.Data(5);
        target.Blue = packet.Data(6);
        target.White = packet.Data(7);
    };
    switch (code) {
    case DaliSetting::PowerOnLevel: level(FPowerOnLevel); break;
    case DaliSetting::SystemFailureLevel: level(FSystemFailureLevel); break;
    case DaliSetting::MinimumLevel: FMinimumLevel = value(); break;
    case DaliSetting::MaximumLevel: FMaximumLevel = value(); break;
    case DaliSetting::FadeTimeRate: FFadeTimeRate.SetValue(value()); break;
    case DaliSetting::DeviceType: FDeviceType = DaliDeviceTypeFromCode(value()); break;
    case DaliSetting::ActualLevel: {
        // Works on a copy because a level of 255 must not overwrite the known one. The colours are
        // stored before SetActualLevel notifies, so listeners see level and colours together; with
        // 255 the colours still change, but without a notification.
        TDaliColorLevel actual = FActualLevel;
        level(actual);
        FActualLevel = {FActualLevel.Level, actual.Red, actual.Green, actual.Blue, actual.White};
        SetActualLevel(actual.Level);
        break;
    }
    case DaliSetting::DeviceGroups:
        TModule::CheckDataSize(packet, 5);
        // SetGroups does not check the type itself; on a group its ClearLinks would drop the
        // members and JoinGroup would add nothing back.
        if (FDaliType == TDaliType::dtDevice)
            SetGroups(packet.Data(3), packet.Data(4));
        break;
    case DaliSetting::GroupMembersLow:
    case DaliSetting::GroupMembersHigh:
        TModule::CheckDataSize(packet, 7);
        // SetMembers derives the group index from the channel number minus 65, which is meaningful
        // only for a group.
        if (FDaliType == TDaliType::dtGroup)
            SetMembers(code == DaliSetting::GroupMembersLow ? 0 : DaliHalf,
                       {packet.Data(3), packet.Data(4), packet.Data(5), packet.Data(6)});
        break;
    default:
        if (code < TDaliColorLevelList::SceneCount)
            level(FScenes.Item(code));
        break;
    }
}

bool TDaliChannel::HasDeviceChanges() const
{
    if (FDaliType != TDaliType::dtDevice)
        return false;
    const TModuleMemory& memory = Parent().Memory();
    // Channel 1 starts at 6140, channel 64 at 6140 + 96 * 63 = 12188.
    const int32_t record = DaliRecord::First + DaliRecord::Size * (InternalId() - 1);
    for (int32_t a = record; a < record + DaliRecord::Size && a < memory.Size(); ++a)
        if (memory.Changed(a))
            return true;
    return false;
}

std::unique_ptr<TPacketArray> TDaliChannel::DeviceSettingsPackets() const
{
    auto packets = std::make_unique<TPacketArray>(true);
    if (FDeviceType == dtAbsent)
        return packets;
    const uint8_t address = Parent().MainAddress();
    const uint8_t channel = InternalId();
    // Puts the command and channel in front, so the code lands in data 2 and the values from data
    // 3 on, the same layout HandleDeviceSetting reads.
    const auto setting = [&](std::vector<uint8_t> values) {
        values.insert(values.begin(), {Cmd::SetTemp, channel});
        packets->Add(DaliCommand(TPriority::yqLow, address, values));
    };
    const auto level = [&](uint8_t code, const TDaliColorLevel& value) {
        if (FDeviceType == dtColorControl)
            setting({code, value.Level, value.Red, value.Green, value.Blue, value.White});
        else
            setting({code, value.Level});
    };
    for (int s = 0; s < FScenes.Count(); ++s)
        level(uint8_t(DaliSetting::Scene0 + s), FScenes.Item(s));
    level(DaliSetting::PowerOnLevel, FPowerOnLevel);
    level(DaliSetting::SystemFailureLevel, FSystemFailureLevel);
    setting({DaliSetting::MinimumLevel, FMinimumLevel});
    setting({DaliSetting::MaximumLevel, FMaximumLevel});
    setting({DaliSetting::FadeTimeRate, FFadeTimeRate.Value()});
    // Membership is sent from the device's side, as two masks for groups 0 to 7 and 8 to 15.
    setting({DaliSetting::DeviceGroups, GroupBits(0), GroupBits(8)});
    return packets;
}

void TDaliChannel::Send(std::initializer_list<uint8_t> data, TPriority priority) const
{
    Parent().Send(*BuildPacket(priority, Parent().MainAddress(), data));
}

void TDaliChannel::Rx_DeviceSettings()
{
    Send({Cmd::RequestSettings, uint8_t(ChannelIdx()), 1}, TPriority::yqLow);
}

void TDaliChannel::Tx_ResetAddress()
{
    Parent().Send(*BuildDaliResetAddressPacket(Parent().MainAddress(), InternalId()));
}

void TDaliChannel::Tx_TestMode(bool value)
{
    // Switching off sends channel number 0 instead of this channel's own.
    Send({Cmd::RFLearningMode, uint8_t(value ? InternalId() : 0)}, TPriority::yqLow);
}

void TDaliChannel::Tx_SetDimValue(uint8_t dimValue)
{
    Send({Cmd::SetDimValue, InternalId(), dimValue, 255, 255}, TPriority::yqHigh);
}

void TDaliChannel::Tx_SetRGBWDimValue(uint8_t red, uint8_t green, uint8_t blue, uint8_t white, uint8_t dimValue)
{
    Send({Cmd::SetColor, InternalId(), dimValue, red, green, blue, white}, TPriority::yqHigh);
}

bool TDaliChannel::GetDisabled() const
{
    // An absent device and a group without members count as disabled whatever the base class says;
    // the broadcast ignores the base class altogether.
    switch (FDaliType) {
    case TDaliType::dtDevice: return TChannel::GetDisabled() || FDeviceType == dtAbsent;
    case TDaliType::dtGroup: return TChannel::GetDisabled() || FLinks.empty();
    case TDaliType::dtBroadcast: return false;
    }
    return false;
}

bool TDaliChannel::IsActive() const
{
    // Groups and the broadcast are judged by their devices' levels, not by their own. A group's
    // links can be passed straight in because they are channel numbers.
    const auto lit = [this](int number) {
        const TDaliChannel* device = Sibling(number);
        return device && device->FActualLevel.Level != 0;
    };
    switch (FDaliType) {
    case TDaliType::dtDevice: return FActualLevel.Level != 0;
    case TDaliType::dtGroup: return std::any_of(FLinks.begin(), FLinks.end(), lit);
    case TDaliType::dtBroadcast:
        for (int n = 1; n <= DaliNumber::Devices; ++n)
            if (lit(n))
                return true;
        return false;
    }
    return false;
}

std::unique_ptr<TPacketArray> TDaliChannel::GetApplyPackets()
{
    auto packets = TChannel::GetApplyPackets();
    if (FRequireApply) {
        packets->AddRange(DeviceSettingsPackets());
        // Makes the request one-shot: a second call adds no settings until the flag is set again.
        // It is cleared even when an absent device produced no packets.
        FRequireApply = false;
    }
    return packets;
}

void TDaliChannel::DoFactoryDefaults()
{
    TChannel::DoFactoryDefaults();
    InitializeDaliParameters();
}

bool TDaliSubChannels::HasActiveDevices() const
{
    for (int i = 0; i < Count(); ++i) {
        const TDaliChannel& channel = *GetChannelBySubIdx(i);
        // Relies on the order of the enumerators: types sorted after dtAddressConflict do not
        // count as active.
        if (channel.DaliType() == TDaliType::dtDevice && channel.DeviceType() <= dtAddressConflict)
            return true;
    }
    return false;
}

bool TDaliSubChannels::HasMembersInGroups() const
{
    for (int i = 0; i < Count(); ++i)
        if (!GetChannelBySubIdx(i)->Links().empty())
            return true;
    return false;
}

} // namespace Quorix
