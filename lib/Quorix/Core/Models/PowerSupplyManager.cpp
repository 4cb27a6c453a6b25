/*
 * Models the power-supply manager from two sides: its bus frames and its memory image. Frames
 * update alarm states, loads, readings and the reported interval through HandleModuleStatus and
 * DoTranslatePacket, while DoSerialize and DoDeserialize carry the settings to and from fixed
 * addresses. The constructor must append the hub and the sixteen alarms before it builds the
 * FAlarms view, because the later methods reach the alarms through that view. The flag helpers and
 * the address constants are shared by reading and writing, so a change to one side of the layout
 * needs the same change on the other.
 */
#include "Quorix/Core/Models/PowerSupplyManager.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"

#include <QCoreApplication>

#include <array>

namespace Quorix {

namespace {

using enum TPSUChannel;
using enum TPSUAlarmUnit;
using enum TPSUAlarmType;

// Alarm records start at address 0 and hold flags, activation level, deactivation level and
// interval, then the name from offset 4, which leaves 16 bytes for it. Alarm 3 (i = 2) starts at
// 40; the sixteenth record ends at 319, right before the auto-send interval.
constexpr int32_t PsuAlarmRecordSize = 20;
constexpr int32_t PsuAlarmName = 4;
constexpr int32_t PsuAutoSendInterval = 320;
// Four bytes, 321 to 324: voltage and wattage of supply 1, then of supply 2.
constexpr int32_t PsuRatedValues = 321;
// The part of the image between the programs block and the tail that the module does not use;
// it starts after the last program step.
constexpr int32_t PsuUnusedFrom = 1212;
// Inclusive: CanSkipRead still counts this address as unused.
constexpr int32_t PsuUnusedTo = 1975;

// What an alarm watches and when it fires.
struct TPsuAlarmDefaults
{
    TPSUChannel Channel;
    bool Enabled;
    TPSUAlarmUnit Unit;
    TPSUAlarmType Type;
    uint8_t Activation;
    uint8_t Deactivation;
};

// Defaults of alarms 1 to 4, in the same order as PsuAlarmCaptions: both arrays are indexed by the
// alarm number minus one and must change together.
constexpr std::array<TPsuAlarmDefaults, 4> PsuNamedAlarms{{
    {psuChannel1, true, psuAlarmUnitVolt, psuAlarmTypeSmallerThan, 12, 14},
    {psuChannel2, true, psuAlarmUnitVolt, psuAlarmTypeSmallerThan, 12, 14},
    {psuChannelOut, true, psuAlarmUnitWatt, psuAlarmTypeLargerThan, 60, 50},
    {psuChannel1, true, psuAlarmUnitYears, psuAlarmTypeWarrantyExpired, 2, 0},
}};
// Used for alarms 5 to 16, which a factory reset leaves disabled.
constexpr TPsuAlarmDefaults PsuFreeAlarm{psuChannel1, false, psuAlarmUnitVolt, psuAlarmTypeLargerThan, 15, 14};

const std::array<const char*, 4> PsuAlarmCaptions{
    "PSU 1 offline",
    "PSU 2 offline",
    "Power maxed out",
    "Maintenance due",
};

void ApplyPsuAlarmDefaults(TPSUAlarm& alarm, const TPsuAlarmDefaults& defaults)
{
    alarm.SetChannel(defaults.Channel);
    TAlarmSettings& settings = alarm.Settings();
    settings.SetEnabled(defaults.Enabled);
    settings.SetAlarmUnit(defaults.Unit);
    settings.SetAlarmType(defaults.Type);
    settings.SetActivationLevel(defaults.Activation);
    settings.SetDeactivationLevel(defaults.Deactivation);
    // The interval is not in the defaults table; a reset puts it at 0 for named and free alarms
    // alike.
    settings.SetInterval(0);
}

// Bit 0 enabled, bits 1-2 the supply, bits 3-4 the unit, bits 5-7 the type. The fields keep the
// stored values, so that a record reads back as it was.
uint8_t PsuAlarmFlags(const TPSUAlarm& alarm)
{
    const TAlarmSettings& settings = alarm.Settings();
    // The masks keep a value that is too large from spilling into its neighbour's bits. An enabled
    // alarm with supply 2, unit 1 and type 3 gives 0x01 | 0x04 | 0x08 | 0x60 = 0x6D.
    return uint8_t((settings.Enabled() ? 1 : 0) | (uint8_t(alarm.Channel()) & 0x03) << 1
                   | (uint8_t(settings.AlarmUnit()) & 0x03) << 3 | (uint8_t(settings.AlarmType()) & 0x07) << 5);
}

void SetPsuAlarmFlags(TPSUAlarm& alarm, uint8_t flags)
{
    TAlarmSettings& settings = alarm.Settings();
    settings.SetEnabled((flags & 0x01) != 0);
    alarm.SetChannel(TPSUChannel((flags >> 1) & 0x03));
    settings.SetAlarmUnit(TPSUAlarmUnit((flags >> 3) & 0x03));
    // The type fills the top three bits, so the shift needs no mask: 0x6D >> 5 gives 3 again.
    settings.SetAlarmType(TPSUAlarmType(flags >> 5));
}

QString PsuAlarmCaption(int number)
{
    // The number counts from 1 and must not be lower, since it is reduced by one for the index.
    // Number 4 takes the last fixed caption, and 5 becomes "Alarm 5".
    return number <= int(PsuAlarmCaptions.size()) ? QString::fromUtf8(PsuAlarmCaptions[std::size_t(number - 1)])
                                                  : Format(QStringLiteral("Alarm %d"), {number});
}

} // namespace

// ---- TPSUAlarm ---------------------------------------------------------------------------------

TPSUAlarm::TPSUAlarm(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chAlarmOutput)
{
    SetActionType({TActionType::atSubject, TActionType::atInitiator});
    SetOptions({});
}

TPushButtonStatus TPSUAlarm::GetPushButtonStatus()
{
    return FStatus ? TPushButtonStatus::bsPressed : TPushButtonStatus::bsReleased;
}

void TPSUAlarm::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    if (!packet.HasCommand() || packet.Command() != Cmd::ButtonStatus || packet.Address() != Address())
        return;
    TModule::CheckDataSize(packet, 2);
    // Id is a mask of one bit, and alarms 1 and 9 share the same one; only the address check above
    // tells them apart.
    FStatus = (packet.Data(1) & Id()) != 0;
    NotifyStatusChanged();
}

// ---- TKMQ04_20 ---------------------------------------------------------------------------------

TKMQ04_20::TKMQ04_20() : TGeneration20Model(TModuleType::KMQ04_20, CommonRuns::KMQ04_20)
{
    const int actionLimit = CommonRuns::KMQ04_20.ActionsLimit;
    TBusAddresses& addresses = Addresses();
    // One address carries eight alarm bits, so sixteen alarms need two addresses.
    addresses.SetCount(2);
    const QString addressCaption = Tr("Quorix.Core", "Alarms %d-%d");
    addresses.SetCaption(0, Format(addressCaption, {1, 8}));
    addresses.SetCaption(1, Format(addressCaption, {9, 16}));
    addresses.SetAddressType(1, TAddressType::atAlarm);
    // The hub takes index 0, so that an alarm's channel index equals its number.
    AddChannel<THub>(*this, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                             .LimitType = TActionLimitType::altModule, .Limit = actionLimit});
    for (int n = 1; n <= AlarmCount; ++n) {
        // For n = 9 the bit position is 8 % 8 = 0 and the address index 8 / 8 = 1: the first alarm
        // of the second address.
        TPSUAlarm* alarm = AddChannel<TPSUAlarm>(*this, {.Id = ChannelBit((n - 1) % 8), .InternalId = n, .ChannelIdx = n,
                                                          .Options = {}, .LimitType = TActionLimitType::altModule,
                                                          .Limit = actionLimit, .AddressIdx = (n - 1) / 8});
        alarm->InitCaption(PsuAlarmCaption(n));
        if (n <= int(PsuNamedAlarms.size()))
            ApplyPsuAlarmDefaults(*alarm, PsuNamedAlarms[std::size_t(n - 1)]);
    }
    // Starts at channel 1 to pass over the hub; sub-index 0 is therefore alarm 1.
    FAlarms = std::make_unique<TSubChannels<TPSUAlarm>>(Channels(), 1, AlarmCount);
}

int TKMQ04_20::GetAutoSendIntervalOptionValue(TAutoIntervalOption)
{
    // GetAutoIntervalOptions returns an empty set, so there is no option a caller could validly
    // ask for.
    throw Exception(Tr("Quorix.Core", "Module does not support this auto-send option"));
}

void TKMQ04_20::SetAutoSendIntervalOptionValue(TAutoIntervalOption, int)
{
    throw Exception(Tr("Quorix.Core", "Module does not support this auto-send option"));
}

bool TKMQ04_20::CanSkipRead(int addr) const
{
    return TGeneration20Model::CanSkipRead(addr) || (addr >= PsuUnusedFrom && addr <= PsuUnusedTo);
}

void TKMQ04_20::HandleModuleStatus(const TPacket& packet)
{
    TGeneration20Model::HandleModuleStatus(packet);
    CheckDataSize(packet, 8);
    for (int i = 0; i < FAlarms->Count(); ++i) {
        TPSUAlarm& alarm = *FAlarms->GetChannelBySubIdx(i);
        // The address index picks the byte: alarms 1 to 8 come from data 1, alarms 9 to 16 from
        // data 2. SetStatus itself notifies nobody, unlike the alarm's own TranslatePacket.
        alarm.SetStatus((packet.Data(1 + alarm.AddressIdx()) & alarm.Id()) != 0);
    }
    FPsuValues.GetValue(psuChannel1).LoadPct = packet.Data(3);
    FPsuValues.GetValue(psuChannel2).LoadPct = packet.Data(4);
    FPsuValues.GetValue(psuChannelOut).LoadPct = packet.Data(5);
    // From here on GetAutoSendInterval returns this value in place of the one from the image.
    FReportedAutoSendInterval = packet.Data(7);
    FHasAutoSendInterval = true;
}

void TKMQ04_20::DoTranslatePacket(const TPacket& packet)
{
    TGeneration20Model::DoTranslatePacket(packet);
    switch (packet.Command()) {
    case Cmd::OperationTime:
        CheckDataSize(packet, 5);
        // Lowest byte first, with the top bit of data 4 kept out because it is the warranty flag.
        // Data 0x10, 0x27, 0x00, 0x80 give a time of 10000 and an expired warranty.
        FOperationTime = packet.Data(1) | packet.Data(2) << 8 | packet.Data(3) << 16 | uint32_t(packet.Data(4) & 0x7F) << 24;
        FWarrantyExpired = (packet.Data(4) & 0x80) != 0;
        break;
    case Cmd::StatusRequestA2:
        CheckDataSize(packet, 5);
        FMode = packet.Data(1);
        FPsuValues.GetValue(psuChannel1).LoadPct = packet.Data(2);
        FPsuValues.GetValue(psuChannel2).LoadPct = packet.Data(3);
        FPsuValues.GetValue(psuChannelOut).LoadPct = packet.Data(4);
        break;
    case Cmd::StatusResponse: {
        CheckDataSize(packet, 8);
        // The high nibble counts the supplies from 1, the enum index is one lower. A number
        // outside the range leaves before any reading is stored and without a notification.
        const int supply = HighNibble(packet.Data(1)) - 1;
        if (supply < int(psuChannel1) || supply > int(psuChannelOut))
            return;
        TPSUValue& value = FPsuValues.GetValue(TPSUChannel(supply));
        // A 20-bit value, highest part first, unlike the operation time: data 0x21, 0x11, 0x70
        // select supply 2 and give 0x11170 = 70000.
        value.Wattage = uint32_t(LowNibble(packet.Data(1))) << 16 | packet.Data(2) << 8 | packet.Data(3);
        value.Voltage = uint16_t(packet.Data(4) << 8 | packet.Data(5));
        value.Amperage = uint16_t(packet.Data(6) << 8 | packet.Data(7));
        break;
    }
    default:
        return;
    }
    // Reached only after one of the three commands above has stored its values.
    ModuleLinks().NotifyLinksStatusChanged();
}

void TKMQ04_20::WriteProtect()
{
    TGeneration20Model::WriteProtect();
    // The same range that CanSkipRead leaves out of a read, so both must keep using the same
    // limits.
    if (Build() > 0)
        Memory().WriteProtect(PsuUnusedFrom, PsuUnusedTo, true);
}

void TKMQ04_20::DoFactoryDefaults()
{
    TGeneration20Model::DoFactoryDefaults();
    for (int i = 0; i < FAlarms->Count(); ++i) {
        TPSUAlarm& alarm = *FAlarms->GetChannelBySubIdx(i);
        // A reset covers all sixteen alarms, whereas the constructor presets only the named ones.
        ApplyPsuAlarmDefaults(alarm, i < int(PsuNamedAlarms.size()) ? PsuNamedAlarms[std::size_t(i)] : PsuFreeAlarm);
    }
    FPsu1Voltage = 15;
    FPsu1Wattage = 60;
    FPsu2Voltage = 15;
    FPsu2Wattage = 60;
}

void TKMQ04_20::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    for (int i = 0; i < FAlarms->Count(); ++i) {
        const TPSUAlarm& alarm = *FAlarms->GetChannelBySubIdx(i);
        const TAlarmSettings& settings = alarm.Settings();
        const int32_t r = PsuAlarmRecordSize * i;
        // DoDeserialize reads these four bytes back by position, so their order is fixed.
        memory.WriteArray(r, std::array<uint8_t, 4>{PsuAlarmFlags(alarm), settings.ActivationLevel(),
                                                    settings.DeactivationLevel(), settings.Interval()});
        memory.WriteString(alarm.GetCaption(), r + PsuAlarmName, alarm.CaptionSize(), 0);
    }
    // The image has one byte for the interval, so the setting must stay within 0 to 255.
    memory.SetData(PsuAutoSendInterval, uint8_t(FAutoSendInterval));
    memory.WriteArray(PsuRatedValues, std::array<uint8_t, 4>{FPsu1Voltage, FPsu1Wattage, FPsu2Voltage, FPsu2Wattage});
    CommonRun().Write();
}

void TKMQ04_20::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    for (int i = 0; i < FAlarms->Count(); ++i) {
        TPSUAlarm& alarm = *FAlarms->GetChannelBySubIdx(i);
        TAlarmSettings& settings = alarm.Settings();
        const int32_t r = PsuAlarmRecordSize * i;
        SetPsuAlarmFlags(alarm, memory.Data(r));
        settings.SetActivationLevel(memory.Data(r + 1));
        settings.SetDeactivationLevel(memory.Data(r + 2));
        settings.SetInterval(memory.Data(r + 3));
        alarm.SetCaption(memory.ReadString(r + PsuAlarmName, alarm.CaptionSize(), alarm.GetCaption()));
    }
    FPsu1Voltage = memory.Data(PsuRatedValues);
    FPsu1Wattage = memory.Data(PsuRatedValues + 1);
    FPsu2Voltage = memory.Data(PsuRatedValues + 2);
    FPsu2Wattage = memory.Data(PsuRatedValues + 3);
    // The module's own interval, so that the image is written back as it is; its status frames
    // report it too.
    FAutoSendInterval = memory.Data(PsuAutoSendInterval);
    // Reading the image is enough for HasAutoSendIntervalValue to be true, even before a status
    // frame has come in.
    FHasAutoSendInterval = true;
    CommonRun().Read();
}

} // namespace Quorix
