/*
 * Models a DALI gateway whose channels are devices, groups and one broadcast, and moves their
 * settings between the bus, the channel objects and the memory image. Incoming status, settings
 * and level frames update the channels and call listeners, while the Tx methods send commands
 * whose effect on the gateway flags is read back from later status frames. Device records also
 * carry group membership, so reading them rebuilds the groups. Some settings reach the module by
 * command instead of by memory write: the settings byte is write-protected, and devices are marked
 * for applying when a write transfer starts.
 */
#include "Quorix/Core/Models/Dali.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/TestMode.h"
#include "Quorix/Memory.h"
#include "Quorix/Memory/Block.h"
#include "Quorix/Packets.h"
#include "Quorix/Utils/Numbers.h"

#include <QCoreApplication>

#include <vector>

namespace Quorix {

namespace {

using enum TTailForm;

// Captions of channels 1 to 81, the settings byte, the common run and the tail.
constexpr TCommonRunLayout DaliRun{1297, 1298, 1299, 1300, 1304, 1308, 1364, TDali::ActionLimit, 5,
                                   4528, TDali::ProgramSteps, tfZeroFirst, 6056, 6060};
// Follows the captions directly: 81 captions of 16 bytes fill offsets 0 to 1295.
constexpr int32_t DaliSettings = 1296;
constexpr uint8_t DaliPowerSupplyBit = 0x01;
constexpr uint8_t DaliSubstituteBit = 0x02;
// Eight channels share an address, so channels 1 to 80 need ten; the broadcast reuses the first.
constexpr int DaliAddresses = 10;
// A type byte of this value marks a record without a device; CanSkipRead then passes over the rest
// of that record.
constexpr uint8_t DaliAbsentDevice = 255;

// Status data 7.
constexpr uint8_t DaliStatusPowerSupply = 0x01;
constexpr uint8_t DaliStatusPowerOk = 0x02;
constexpr uint8_t DaliStatusConfiguring = 0x04;
constexpr uint8_t DaliStatusTestMode = 0x08;
constexpr uint8_t DaliStatusSubstitute = 0x10;

// The actions whose channel byte older builds wrote with bit 7, and 127 for the broadcast.
bool DaliNamesChannelByByte4(uint8_t number)
{
    switch (number) {
    case 43: case 44: case 45: case 171: case 172: case 173: return true;
    default: return false;
    }
}

int32_t DaliCaption(int number)
{
    return (number - 1) * 16;
}

// Takes the zero-based device index, whereas DaliCaption takes the one-based channel number.
int32_t DaliRecordOf(int device)
{
    return DaliRecord::First + DaliRecord::Size * device;
}

// The byte order must stay the same as in ReadDaliLevel: level, red, green, blue, white.
void WriteDaliLevel(TModuleMemory& memory, int32_t address, const TDaliColorLevel& level)
{
    memory.WriteArray(address, std::array<uint8_t, DaliRecord::LevelSize>{level.Level, level.Red, level.Green, level.Blue,
                                                                          level.White});
}

TDaliColorLevel ReadDaliLevel(const TModuleMemory& memory, int32_t address)
{
    return {memory.Data(address), memory.Data(address + 1), memory.Data(address + 2), memory.Data(address + 3),
            memory.Data(address + 4)};
}

} // namespace

// Channel numbers are fixed by this construction: 0 is the hub, then come the devices, the groups
// and the broadcast. The rest of the code relies on it, for instance when it casts channels 1 to
// the broadcast to TDaliChannel.
TDali::TDali(TModuleType typeId) : TGeneration20Model(typeId, DaliRun)
{
    Addresses().SetCount(DaliAddresses);
    AddChannel<THub>(*this, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                             .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
    // The hub and all these channels name the module's shared action limit, not a limit of their
    // own.
    const auto add = [this](int n, uint8_t id, int addressIdx, TDaliType type) {
        TDaliChannel* channel = AddChannel<TDaliChannel>(*this, {.Id = id, .InternalId = n, .ChannelIdx = n,
                                                                 .LimitType = TActionLimitType::altModule,
                                                                 .Limit = ActionLimit, .AddressIdx = addressIdx});
        channel->SetDaliType(type);
        return channel;
    };
    const QString deviceCaption = QStringLiteral("Channel A%d");
    // Device 9 gets bit 0 of address index 1 and the caption number 8, because bits, addresses and
    // captions count from zero while channels count from one.
    for (int n = 1; n <= DaliNumber::Devices; ++n)
        InitNumberedCaption(*add(n, ChannelBit((n - 1) % 8), (n - 1) / 8, TDaliType::dtDevice), deviceCaption, n - 1);
    const QString groupCaption = QStringLiteral("Group G%d");
    // The bit counts from the first group but the address index counts from channel 1. The two
    // agree as long as the first group starts on a new address, that is, its number less one is a
    // multiple of 8.
    for (int n = DaliNumber::FirstGroup; n < DaliNumber::Broadcast; ++n)
        InitNumberedCaption(*add(n, ChannelBit((n - DaliNumber::FirstGroup) % 8), (n - 1) / 8, TDaliType::dtGroup),
                            groupCaption, n - DaliNumber::FirstGroup);
    FBroadcastChannel = add(DaliNumber::Broadcast, 1, 0, TDaliType::dtBroadcast);
    // The broadcast can be the subject of an action but not its initiator.
    FBroadcastChannel->SetActionType({TActionType::atSubject});
    FBroadcastChannel->InitCaption(QStringLiteral("Broadcast"));
    // These views index from zero, so device i is channel i + 1. They are made after the channels
    // they span, and before the program steps that refer to the devices.
    FDeviceChannels = std::make_unique<TDaliSubChannels>(Channels(), 1, DaliNumber::Devices);
    FGroupChannels = std::make_unique<TDaliSubChannels>(Channels(), DaliNumber::FirstGroup, DaliNumber::Broadcast - 1);
    GetProgramCollection().ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput,
                                                  *FDeviceChannels);
    // The callback captures this object, so the link has to be removed again in the destructor.
    FModuleLink.OnTransferStart = [this](TModule*, TTransfer& transfer) { TransferStarting(transfer); };
    ModuleLinks().Add(&FModuleLink);
}

TDali::~TDali()
{
    ModuleLinks().Remove(&FModuleLink);
}

// Listeners hear of real changes only, so repeated status frames with the same bit stay silent.
void TDali::SetPowerSupplyEnabled(bool value)
{
    if (FPowerSupplyEnabled == value)
        return;
    FPowerSupplyEnabled = value;
    FOnPowerSupplyChanged.CallListeners(this);
}

// Follows an addressing run through the configuring bit. Tx_Address sets FStartedAddressing; the
// next change to configuring turns that into FAddressing, and the change back ends the run.
// Configuring without a preceding Tx_Address does not count as addressing. Configuration listeners
// are called before the addressing state changes, so they still see the old one.
void TDali::SetInConfiguration(bool value)
{
    if (FInConfiguration == value)
        return;
    FInConfiguration = value;
    FOnDaliConfiguringChanged.CallListeners(this);
    if (value && FStartedAddressing) {
        FStartedAddressing = false;
        FAddressing = true;
        FOnAddressingChanged.CallListeners(this);
    } else if (!value && FAddressing) {
        FAddressing = false;
        FOnAddressingChanged.CallListeners(this);
    }
}

void TDali::SendCommand(std::initializer_list<uint8_t> data)
{
    Send(*BuildPacket(TPriority::yqLow, MainAddress(), data));
}

void TDali::Tx_Address(bool fullAddressing)
{
    // Set before the command goes out, so that the status frame reporting the start of
    // configuration finds it.
    FStartedAddressing = true;
    for (int i = 0; i < FDeviceChannels->Count(); ++i) {
        TDaliChannel& device = Device(i);
        // Full addressing restores the whole device channel, while the other kind clears just its
        // DALI parameters. Groups are reset in the full case alone.
        if (fullAddressing)
            device.FactoryDefaults();
        else
            device.InitializeDaliParameters();
    }
    if (fullAddressing)
        for (int i = 0; i < FGroupChannels->Count(); ++i)
            FGroupChannels->GetChannelBySubIdx(i)->FactoryDefaults();
    // The reset above has changed the device list, so listeners are told before any device
    // answers.
    FOnDeviceDiscovered.CallListeners(this);
    // The last byte is inverted against the parameter: 0 asks for full addressing, 1 for the other
    // kind.
    SendCommand({Cmd::SetTemp, DaliNumber::Broadcast, DaliSetting::Addressing, uint8_t(fullAddressing ? 0 : 1)});
}

// The broadcast number switches the test mode on and 0 switches it off. The local test mode is
// left alone here and changes when HandleModuleStatus reads the status bit.
void TDali::Tx_TestMode(bool value)
{
    SendCommand({Cmd::RFLearningMode, uint8_t(value ? DaliNumber::Broadcast : 0)});
}

void TDali::Tx_SubstituteLastActiveLevelEnabled(bool value)
{
    // The member flag is not touched here; it follows from the status frame or the memory image.
    SendCommand({Cmd::SetTemp, DaliNumber::Broadcast, DaliSetting::SubstituteLastActiveLevel, uint8_t(value ? 1 : 0)});
}

std::unique_ptr<TPacketArray> TDali::Tx_DeviceSettings(int device) const
{
    return Device(device).DeviceSettingsPackets();
}

void TDali::Rx_DeviceSettings(int device)
{
    Device(device).Rx_DeviceSettings();
}

bool TDali::CanSkipRead(int addr) const
{
    if (TGeneration20Model::CanSkipRead(addr))
        return true;
    const int32_t offset = addr - DaliRecord::First;
    // Addresses outside the device records are read, and so is the first byte of each record,
    // since that type byte decides about the bytes after it.
    if (offset < 0 || offset >= DaliRecord::Size * DaliNumber::Devices || offset % DaliRecord::Size == 0)
        return false;
    // An ascending read has just stored the record's type byte.
    return Memory().Data(DaliRecordOf(offset / DaliRecord::Size)) == DaliAbsentDevice;
}

void TDali::HandleModuleType(const TPacket& packet)
{
    TGeneration20Model::HandleModuleType(packet);
    // The module-type frame does not set the power supply, test mode and substitute flags here, so
    // a status is requested to fill them.
    RequestStatus();
}

void TDali::HandleModuleStatus(const TPacket& packet)
{
    TGeneration20Model::HandleModuleStatus(packet);
    CheckDataSize(packet, 2);
    // Frames with another value in data 1 carry no gateway status for this class, but the links
    // are still notified below.
    if (packet.Data(1) == 1) {
        // Checked again because data 6 and 7 are read now, while the check above covers data 1
        // alone.
        CheckDataSize(packet, 8);
        SetProgramStatusBitsWithAlarmGroups(*this, packet.Data(6));
        const uint8_t status = packet.Data(7);
        FGatewayStatusReported = true;
        SetPowerSupplyEnabled(IsBitSet(status, DaliStatusPowerSupply));
        FPowerOk = IsBitSet(status, DaliStatusPowerOk);
        SetInConfiguration(IsBitSet(status, DaliStatusConfiguring));
        // A module without a light test mode skips the bit. Listeners are called when the state
        // differs from the stored one, not for each frame.
        if (TTestMode* light = FindTestMode(TestModes(), TTestModeType::tmLight)) {
            const bool enabled = IsBitSet(status, DaliStatusTestMode);
            if (light->Enabled != enabled) {
                light->Enabled = enabled;
                FOnTestModeChanged.CallListeners(this);
            }
        }
        FSubstituteGoToLastActiveLevelEnabled = IsBitSet(status, DaliStatusSubstitute);
    }
    ModuleLinks().NotifyLinksStatusChanged();
}

void TDali::DoTranslatePacket(const TPacket& packet)
{
    TGeneration20Model::DoTranslatePacket(packet);
    switch (packet.Command()) {
    // This module's status comes under the dimmer status command.
    case Cmd::DimmerStatus: HandleModuleStatus(packet); break;
    case Cmd::SensorSettings1: HandleDeviceSettings(packet); break;
    case Cmd::SetDimValueA5: HandleDimValue(packet); break;
    default: break;
    }
}

void TDali::HandleDeviceSettings(const TPacket& packet)
{
    CheckDataSize(packet, 3);
    const int number = packet.Data(1);
    // Number 0 is the hub, which is not a TDaliChannel, so the range check must come before the
    // cast.
    if (number < 1 || number > DaliNumber::Broadcast)
        return;
    auto& channel = static_cast<TDaliChannel&>(*Channels().Item(number));
    // Taken before the frame is applied, because the type may change there. Discovery is announced
    // when a device goes from absent to present; groups and the broadcast do not trigger it.
    const bool wasAbsent = channel.DeviceType() == TDaliDeviceType::dtAbsent;
    channel.HandleDeviceSetting(packet);
    if (channel.DaliType() == TDaliType::dtDevice && wasAbsent && channel.DeviceType() != TDaliDeviceType::dtAbsent)
        FOnDeviceDiscovered.CallListeners(this);
}

// Spreads a level frame over the devices. Data 1 is the first channel number and each following
// byte is the level of the next channel: first 3 with two levels sets channels 3 and 4. From the
// broadcast number on, data 2 goes to all devices.
void TDali::HandleDimValue(const TPacket& packet)
{
    CheckDataSize(packet, 2);
    const int first = packet.Data(1);
    const int levels = packet.DataSize() - 2;
    if (first >= DaliNumber::Broadcast) {
        // The first check guarantees data 1; the broadcast also needs a level in data 2.
        CheckDataSize(packet, 3);
        for (int i = 0; i < FDeviceChannels->Count(); ++i)
            Device(i).SetActualLevel(packet.Data(2));
        return;
    }
    for (int i = 0; i < levels; ++i) {
        const int number = first + i;
        const uint8_t level = packet.Data(2 + i);
        // The start of the run decides its kind. A run that starts at a device and goes past the
        // last one drops the extra levels instead of carrying on into the groups.
        if (first >= 1 && number <= DaliNumber::Devices) {
            Device(number - 1).SetActualLevel(level);
        } else if (first >= DaliNumber::FirstGroup && number < DaliNumber::Broadcast) {
            // A group's level is passed to its member devices. Links hold one-based channel
            // numbers, hence the subtraction for Device.
            const std::vector<int> members = FGroupChannels->GetChannelBySubIdx(number - DaliNumber::FirstGroup)->Links();
            for (const int member : members)
                Device(member - 1).SetActualLevel(level);
        }
    }
}

std::unique_ptr<TPacketArray> TDali::GetApplyPackets()
{
    auto packets = TGeneration20Model::GetApplyPackets();
    // The settings byte is write-protected, so a memory write does not carry the power supply
    // setting; this packet does.
    packets->Add(BuildSetDaliPowerSupplyPacket(MainAddress(), FPowerSupplyEnabled));
    return packets;
}

void TDali::WriteProtect()
{
    TGeneration20Model::WriteProtect();
    // Changed by commands only.
    Memory().WriteProtect(DaliSettings, true);
}

void TDali::DoFactoryDefaults()
{
    TGeneration20Model::DoFactoryDefaults();
    // Goes through the setter, so listeners learn of a supply that was on.
    SetPowerSupplyEnabled(false);
    FSubstituteGoToLastActiveLevelEnabled = true;
    FOwnBytes.Forget();
}

// Runs through the module link when a transfer starts. A full write marks all devices for
// applying, a partial one just those with changes; other transfer modes mark none.
void TDali::TransferStarting(const TTransfer& transfer)
{
    if (transfer.Mode != TTransferMode::tmWrite)
        return;
    for (int i = 0; i < FDeviceChannels->Count(); ++i)
        if (transfer.Full || Device(i).HasDeviceChanges())
            Device(i).SetRequireApply(true);
}

// Brings older action records to the current form in the memory image itself, so it has to run
// before the common run is read. In each record in use, byte 2 is the action number and byte 4 the
// channel. For the listed actions 0x85 becomes 5, and both 0x7F and 0xFF become the broadcast
// number; records of other actions keep their byte.
void TDali::NormaliseChannelBytes()
{
    TModuleMemory& memory = Memory();
    const TMemoryBlock& actions = CommonRun().ActionsBlock();
    const int32_t first = actions.DataRegion().AddrFrom();
    for (uint32_t k = 0; k < actions.SizeInUse(); ++k) {
        const int32_t r = first + int32_t(k) * actions.Multiplier();
        if (!DaliNamesChannelByByte4(memory.Data(r + 2)))
            continue;
        // Bit 7 is cleared first, so the test for 127 catches the broadcast with or without it.
        uint8_t channel = memory.Data(r + 4) & 0x7F;
        if (channel == 127)
            channel = DaliNumber::Broadcast;
        memory.SetData(r + 4, channel);
    }
}

// Offsets and order of the fields must match ReadDevice. DoSerialize calls this for present
// devices only, so the type byte written here is not the absent one.
void TDali::WriteDevice(const TDaliChannel& device, int32_t record)
{
    TModuleMemory& memory = Memory();
    memory.SetData(record, DaliDeviceTypeCode(device.DeviceType()));
    memory.SetData(record + DaliRecord::MinimumLevel, device.MinimumLevel());
    memory.SetData(record + DaliRecord::MaximumLevel, device.MaximumLevel());
    memory.SetData(record + DaliRecord::Fade, device.FadeTimeRate().Value());
    for (int s = 0; s < device.Scenes().Count(); ++s)
        WriteDaliLevel(memory, record + DaliRecord::Scenes + DaliRecord::LevelSize * s, device.Scenes().Item(s));
    WriteDaliLevel(memory, record + DaliRecord::PowerOnLevel, device.PowerOnLevel());
    WriteDaliLevel(memory, record + DaliRecord::SystemFailureLevel, device.SystemFailureLevel());
    // Sixteen groups in two bytes: groups 0 to 7 in the first, 8 to 15 in the second.
    memory.SetData(record + DaliRecord::Groups, device.GroupBits(0));
    memory.SetData(record + DaliRecord::Groups + 1, device.GroupBits(8));
}

void TDali::ReadDevice(TDaliChannel& device, int32_t record)
{
    const TModuleMemory& memory = Memory();
    // Clears the earlier parameters first, so a record marked absent leaves none of them behind
    // when the method returns early.
    device.InitializeDaliParameters();
    device.SetDeviceType(DaliDeviceTypeFromCode(memory.Data(record)));
    if (device.DeviceType() == TDaliDeviceType::dtAbsent)
        return;
    device.SetMinimumLevel(memory.Data(record + DaliRecord::MinimumLevel));
    device.SetMaximumLevel(memory.Data(record + DaliRecord::MaximumLevel));
    device.FadeTimeRate().SetValue(memory.Data(record + DaliRecord::Fade));
    for (int s = 0; s < device.Scenes().Count(); ++s)
        device.Scenes().Item(s) = ReadDaliLevel(memory, record + DaliRecord::Scenes + DaliRecord::LevelSize * s);
    device.PowerOnLevel() = ReadDaliLevel(memory, record + DaliRecord::PowerOnLevel);
    device.SystemFailureLevel() = ReadDaliLevel(memory, record + DaliRecord::SystemFailureLevel);
    // Reverses the two group bytes: bit 2 of the second byte joins group 8 * 1 + 2 = 10.
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 8; ++k)
            if (memory.Data(record + DaliRecord::Groups + j) & (1 << k))
                device.JoinGroup(8 * j + k);
}

void TDali::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    // Starts at 1 because the hub, channel 0, has no caption in the image.
    for (int n = 1; n <= DaliNumber::Broadcast; ++n) {
        const TChannel& channel = *Channels().Item(n);
        memory.WriteString(channel.GetCaption(), DaliCaption(n), channel.CaptionSize(), 0);
    }
    memory.SetData(DaliSettings, uint8_t((FPowerSupplyEnabled ? DaliPowerSupplyBit : 0)
                                         | (FSubstituteGoToLastActiveLevelEnabled ? DaliSubstituteBit : 0)));
    FOwnBytes.Write(memory);
    CommonRun().Write();
    for (int i = 0; i < FDeviceChannels->Count(); ++i) {
        const int32_t record = DaliRecordOf(i);
        // An absent device's whole record is protected instead of filled, from its type byte to
        // its last byte.
        if (Device(i).DeviceType() == TDaliDeviceType::dtAbsent)
            memory.WriteProtect(record, record + DaliRecord::Size - 1, true);
        else
            WriteDevice(Device(i), record);
    }
}

void TDali::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    for (int n = 1; n <= DaliNumber::Broadcast; ++n) {
        TChannel& channel = *Channels().Item(n);
        channel.SetCaption(memory.ReadString(DaliCaption(n), channel.CaptionSize(), channel.DefaultCaption()));
    }
    const uint8_t settings = memory.Data(DaliSettings);
    // The setter is used here too, so loading an image calls the listeners if the supply setting
    // changes.
    SetPowerSupplyEnabled(IsBitSet(settings, DaliPowerSupplyBit));
    FSubstituteGoToLastActiveLevelEnabled = IsBitSet(settings, DaliSubstituteBit);
    FOwnBytes.Read(memory, {DaliSettings});
    // Must come before the common run is read, which would otherwise meet the older channel bytes.
    NormaliseChannelBytes();
    CommonRun().Read();
    // Membership is stored with the devices, not the groups. The links are emptied before the
    // device records are read, so that members from before the load do not remain.
    for (int i = 0; i < FGroupChannels->Count(); ++i)
        FGroupChannels->GetChannelBySubIdx(i)->ClearLinks();
    for (int i = 0; i < FDeviceChannels->Count(); ++i)
        ReadDevice(Device(i), DaliRecordOf(i));
}

} // namespace Quorix
