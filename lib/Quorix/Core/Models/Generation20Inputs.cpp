/*
 * Translates two input modules between their channel objects and the byte image of the module's
 * memory. Each constructor puts a virtual hub at channel index 0 and the inputs from index 1 on,
 * then creates the common run, which handles the module-wide data as the last step of each write
 * and read. DoSerialize and DoDeserialize mirror each other address by address, so a change to one
 * needs the same change in the other. The counter module also keeps an alarm record for each of
 * the 32 channels behind its hub and takes its send interval from status frames.
 */
#include "Quorix/Core/Models/Generation20Inputs.h"

#include "Quorix/Core/Blocks/PushButtonBlocks.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/EnergyCounter/Channels.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"

#include <functional>

namespace Quorix {

namespace {

constexpr int G20Buttons = 8;
// Buttons 1 to 6 are real, 7 and 8 virtual; both kinds are part of the button block in the image.
constexpr int G20RealButtons = 6;
constexpr int32_t G20LongPressedDelay = 160;
constexpr int32_t G20DualModeTime = 161;

// The push-button module.
constexpr int32_t Q59BacklightIntensity = 162;
constexpr int32_t Q59FeedbackIntensity = 163;
constexpr int32_t Q59LedConnection = 164;

// The counter module.
constexpr int Q60AddressSlots = 4;
// The caption takes the first 16 of a record's 20 bytes. Eight records fill 0 to 159 and end right
// before the long-press delay at 160.
constexpr int32_t Q60RecordSize = 20;
constexpr int Q60CaptionSize = 16;
// Three tables lie end to end from here: 32 captions of 16 bytes at 232 to 743, eight counters of
// 4 bytes at 744 to 775 and 32 alarms of 12 bytes at 776 to 1159. Changing an entry's size or
// count moves the tables behind it.
constexpr int32_t Q60AlarmCaptions = 232;
constexpr int32_t Q60Counters = 744;
constexpr int32_t Q60CounterSize = 4;
constexpr int32_t Q60Alarms = 776;
constexpr int32_t Q60AlarmSize = 12;
constexpr uint8_t Q60AlarmEnabled = 0x80;
constexpr int Q60ReportType = 2;
constexpr int Q60StatusIntervalByte = 7;

// The hub has to be the first channel added: it takes index 0, where Hub() looks for it, and so
// button or input n sits at index n.
THub* G20AddHub(TModule& module, int limit)
{
    return AddChannel<THub>(module, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                                     .LimitType = TActionLimitType::altModule, .Limit = limit});
}

// Serial, build and the terminator bit.
void G20HandleModuleType(TModule& module, const TPacket& packet, const std::function<void(bool)>& setTerminator)
{
    const TModuleTypeFrame frame = ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlGeneration20);
    ApplyModuleTypeFrame(module, frame);
    if (frame.Flags)
        setTerminator((*frame.Flags & TerminatorFlag) != 0);
}

// The long-press settings are a separate base class of the module, so callers pass the same object
// twice. Writing and reading both convert by module type and must use the same one.
void G20WriteLongPress(TModule& module, TLongPressSettings& settings)
{
    module.Memory().SetData(G20LongPressedDelay, FormatLongPressedDelay(module.TypeId(), settings.GetLongPressedDelay()));
    module.Memory().SetData(G20DualModeTime, FormatDualModeLongPressedTime(module.TypeId(), settings.GetDualModeLongPressedTime()));
}

void G20ReadLongPress(TModule& module, TLongPressSettings& settings)
{
    settings.SetLongPressedDelay(ParseLongPressedDelay(module.TypeId(), module.Memory().Data(G20LongPressedDelay)));
    settings.SetDualModeLongPressedTime(ParseDualModeLongPressedTime(module.TypeId(), module.Memory().Data(G20DualModeTime)));
}

// Starts at index 1 to leave out the hub; a count of 8 covers indexes 1 to 8.
TPushButtonView G20View(const TModule& module, int count)
{
    return TPushButtonView(module.Channels(), 1, count);
}

} // namespace

// ---- TKMQ59_20 ---------------------------------------------------------------------------------

TKMQ59_20::TKMQ59_20() : TModule(TModuleType::KMQ59_20), TProgramsAndTime(CommonRuns::KMQ59_20.ProgramSteps)
{
    SetCaptionSize(NewerCaptionSize);
    SetDynamicAddress(true);
    FFeedbackIntensity.SetValue(64);
    G20AddHub(*this, ActionLimit);
    // Virtual buttons continue the channel numbers but restart the caption numbers: i = 6 gives
    // channel 7, which is captioned as virtual button 7 - 6 = 1.
    for (int i = 0; i < G20Buttons; ++i) {
        const bool real = i < G20RealButtons;
        TPushButton_V2* button = AddChannel<TPushButton_V2>(
            *this, {.Id = ChannelBit(i), .InternalId = i + 1, .ChannelIdx = i + 1,
                    .Options = real ? TChannelOptions{TChannelOption::coCanEditName} : VirtualChannelOptions,
                    .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
        button->SetHasFeedback(real);
        InitNumberedCaption(*button, real ? PushButtonCaptionFormat() : VirtualButtonCaptionFormat(),
                            real ? i + 1 : i + 1 - G20RealButtons);
    }
    FPushButtons = std::make_unique<TSubChannels<TPushButton_V2>>(Channels(), 1, G20Buttons);
    FPrograms.ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, *FPushButtons);
    // CanSkipRead, ProgramStatusAddresses and both serializing methods dereference the run, so it
    // has to exist before the first of them is called.
    FCommonRun = std::make_unique<TCommonRun>(*this, CommonRuns::KMQ59_20);
}

THub& TKMQ59_20::Hub() const
{
    // The cast to a reference throws std::bad_cast if index 0 holds something other than a hub.
    return dynamic_cast<THub&>(*Channels().Item(0));
}

bool TKMQ59_20::CanSkipRead(int addr) const
{
    return TModule::CanSkipRead(addr) || FCommonRun->CanSkipRead(addr);
}

void TKMQ59_20::HandleModuleType(const TPacket& packet)
{
    G20HandleModuleType(*this, packet, [this](bool value) { SetTerminator(value); });
}

void TKMQ59_20::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    FLedConnection.SetValue(TLedConnectionType::lctCommonAnode);
    FDualModeLongPressedTime = TLongPressedTime::lpr2s;
    FLongPressedDelay = TLongPressedDelay::lpd1s;
    FBacklightIntensity = 1;
    FFeedbackIntensity.SetValue(64);
    for (int i = 0; i < FPushButtons->Count(); ++i) {
        TPushButton_V2& button = *FPushButtons->GetChannelBySubIdx(i);
        button.SetBacklight(0);
        // Sub-indexes count from 0, so this catches 6 and 7, the two virtual buttons, and leaves
        // the real ones with the response time they had.
        if (i >= G20RealButtons)
            button.SetResponseTime(TResponseTime::rtDisabled);
    }
}

void TKMQ59_20::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    WritePushButtonBlock(memory, G20View(*this, G20Buttons), 0);
    G20WriteLongPress(*this, *this);
    memory.SetData(Q59BacklightIntensity, FBacklightIntensity);
    memory.SetData(Q59FeedbackIntensity, FFeedbackIntensity.Value());
    memory.SetData(Q59LedConnection, uint8_t(FLedConnection.Value()));
    FCommonRun->Write();
}

void TKMQ59_20::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    ReadPushButtonBlock(memory, G20View(*this, G20Buttons), 0);
    G20ReadLongPress(*this, *this);
    FBacklightIntensity = memory.Data(Q59BacklightIntensity);
    FFeedbackIntensity.SetValue(memory.Data(Q59FeedbackIntensity));
    ReadLedConnection(*this, FLedConnection, memory.Data(Q59LedConnection));
    FCommonRun->Read();
}

// ---- TKMQ60_20 ---------------------------------------------------------------------------------

TKMQ60_20::TKMQ60_20() : TModule(TModuleType::KMQ60_20), TProgramsAndTime(CommonRuns::KMQ60_20.ProgramSteps)
{
    SetCaptionSize(NewerCaptionSize);
    SetDynamicAddress(true);
    // Four slots of eight channels carry the 8 inputs and 24 alarms. Slot 0 keeps its address
    // type; the others become pages.
    Addresses().SetCount(Q60AddressSlots);
    Addresses().SetCaption(0, Format(Tr("Quorix.Core", "Inputs/Alarms %d-%d"), {1, InputCount}));
    for (int a = 1; a < Q60AddressSlots; ++a) {
        Addresses().SetAddressType(a, TAddressType::atPage);
        // The caption shows channel numbers, not a count of alarms: slot 1 reads 9-16 and slot 3
        // reads 25-32.
        Addresses().SetCaption(a, Format(Tr("Quorix.Core", "Alarms %d-%d"), {8 * a + 1, 8 * a + 8}));
    }
    G20AddHub(*this, ActionLimit);
    for (int i = 0; i < InputCount; ++i) {
        auto* input = AddChannel<TPushButtonWithExtendedCounter>(
            *this, {.Id = ChannelBit(i), .InternalId = i + 1, .ChannelIdx = i + 1,
                    .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
        InitNumberedCaption(*input, QStringLiteral("Input %d"), i + 1);
        input->SetHasFeedback(true);
        input->SetDefaultAlarmName(Format(QStringLiteral("Cntr alarm ch %d"), {i + 1}));
        // An input has two captions: its own, such as "Input 1", and that of its alarm, which
        // starts out as the default name set just above.
        input->SetAlarmCaption(input->DefaultAlarmName());
    }
    // Subtracting 1 before dividing keeps groups of eight together: channel 9 gives bit 0 on
    // address 1, channel 16 bit 7 on address 1, and channel 32 bit 7 on address 3.
    for (int c = InputCount + 1; c <= InputCount + AlarmCount; ++c) {
        auto* alarm = AddChannel<TCounterAlarm>(*this, {.Id = ChannelBit((c - 1) % 8), .InternalId = c, .ChannelIdx = c,
                                                        .Options = VirtualChannelOptions, .LimitType = TActionLimitType::altModule,
                                                        .Limit = ActionLimit, .AddressIdx = (c - 1) / 8});
        InitNumberedCaption(*alarm, QStringLiteral("Alarm %d"), c);
    }
    FCounterChannels = std::make_unique<TExtendedCounterInputs>(Channels(), 1, InputCount);
    FAlarmChannels = std::make_unique<TSubChannels<TCounterAlarm>>(Channels(), InputCount + 1, InputCount + AlarmCount);
    const TSubChannels<TChannel> all(Channels(), 1, InputCount + AlarmCount);
    TProgramStepGroup& group = FPrograms.ProgramStepGroup();
    // Both step types are given the same 32 channels and differ in the channel types they accept,
    // so an input can serve as a button and also through its alarm.
    group.Add(std::make_unique<TProgramStepType>(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, all,
                                                 FPrograms.ProgramSteps(), TChannelTypes{TChannelType::chPushButton}));
    group.Add(std::make_unique<TProgramStepType>(
        TProgramStepTypeName::pstnAlarms, TProgramStepActionType::psatQ52_PIR, all, FPrograms.ProgramSteps(),
        TChannelTypes{TChannelType::chAlarmOutput, TChannelType::chPulseCounterAlarmOutput}));
    FCommonRun = std::make_unique<TCommonRun>(*this, CommonRuns::KMQ60_20);
}

THub& TKMQ60_20::Hub() const
{
    return dynamic_cast<THub&>(*Channels().Item(0));
}

bool TKMQ60_20::CanSkipRead(int addr) const
{
    return TModule::CanSkipRead(addr) || FCommonRun->CanSkipRead(addr);
}

void TKMQ60_20::HandleModuleType(const TPacket& packet)
{
    G20HandleModuleType(*this, packet, [this](bool value) { SetTerminator(value); });
}

void TKMQ60_20::HandleModuleStatus(const TPacket& packet)
{
    TModule::HandleModuleStatus(packet);
    // The interval is in data 7, so the frame needs at least 8 data bytes; this is checked before
    // the byte is read.
    CheckDataSize(packet, Q60StatusIntervalByte + 1);
    FAutoSendInterval = packet.Data(Q60StatusIntervalByte);
    FHasAutoSendIntervalValue = true;
    // The links are told last, when the interval and its flag are both set, so that a listener
    // asking back gets the new value.
    ModuleLinks().NotifyLinksStatusChanged();
}

TAutoIntervalOptions TKMQ60_20::GetAutoIntervalOptions()
{
    return {TAutoIntervalOption::aitPacketBD, TAutoIntervalOption::aitReportType};
}

int TKMQ60_20::GetAutoSendIntervalOptionValue(TAutoIntervalOption option)
{
    // The packet option is offered as well but has no value to ask for, so it raises too.
    if (option != TAutoIntervalOption::aitReportType)
        throw Exception(Tr("Quorix.Core", "Invalid AutoIntervalOption"));
    return Q60ReportType;
}

// Writes one 12-byte record: enabled bit and condition, input number - 1, two times, then the on
// and off values. The channel may be an input or an alarm channel, as long as it offers both alarm
// interfaces.
void TKMQ60_20::WriteAlarm(TChannel& channel, int32_t address)
{
    TModuleMemory& memory = Memory();
    const TEnergyCounterAlarm& alarm = GetInterface<IEnergyCounterAlarm>(&channel).GetEnergyCounterAlarm();
    const TChannel* counter = GetInterface<IEnergyCounterAlarmChannel>(&channel).GetCoupledChannel();
    if (!alarm.Enabled() || !counter) {
        memory.SetData(address, 0);
        // An alarm that is off has a meaning only in its first byte. The other 11 are
        // write-protected instead of filled, for the first record 777 to 787.
        memory.WriteProtect(address + 1, address + Q60AlarmSize - 1, true);
        return;
    }
    // The mask follows Build(), so the build has to be known before alarms are written or read. A
    // condition flag of 5 is stored as 0x85 with three bits, but as 0x81 with two.
    const uint8_t conditionBits = Build() >= FirstWideConditionBuild ? 0x07 : 0x03;
    memory.SetData(address, uint8_t((alarm.ConditionFlag() & conditionBits) | Q60AlarmEnabled));
    memory.SetData(address + 1, uint8_t(counter->ChannelIdx() - 1));
    memory.SetData(address + 2, alarm.ActivationTime());
    memory.SetData(address + 3, alarm.DeactivationTime());
    memory.WriteLongWord(address + 4, alarm.OnValue(), false);
    memory.WriteLongWord(address + 8, alarm.OffValue(), false);
}

void TKMQ60_20::ReadAlarm(TChannel& channel, int32_t address)
{
    const TModuleMemory& memory = Memory();
    TEnergyCounterAlarm& alarm = GetInterface<IEnergyCounterAlarm>(&channel).GetEnergyCounterAlarm();
    IEnergyCounterAlarmChannel& coupling = GetInterface<IEnergyCounterAlarmChannel>(&channel);
    const uint8_t head = memory.Data(address);
    // Without the enabled bit the rest of the record is ignored. Settings and coupling are both
    // cleared, so nothing from an earlier read survives.
    if (!(head & Q60AlarmEnabled)) {
        alarm.Reset();
        coupling.SetCoupledChannel(nullptr);
        return;
    }
    alarm.SetEnabled(true);
    alarm.SetConditionFlag(head & (Build() >= FirstWideConditionBuild ? 0x07 : 0x03));
    alarm.SetActivationTime(memory.Data(address + 2));
    alarm.SetDeactivationTime(memory.Data(address + 3));
    alarm.SetOnValue(memory.ReadLongWord(address + 4, false));
    alarm.SetOffValue(memory.ReadLongWord(address + 8, false));
    // The input by its number; a number beyond the inputs watches none.
    const int number = memory.Data(address + 1) + 1;
    // A stored 7 becomes number 8 and picks sub-index 7; a stored 8 becomes 9 and gives nullptr.
    // An alarm left without an input this way is stored as off by the next WriteAlarm.
    coupling.SetCoupledChannel(number <= InputCount ? FCounterChannels->GetChannelBySubIdx(number - 1) : nullptr);
}

void TKMQ60_20::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    WritePushButtons20(memory, G20View(*this, InputCount), 0);
    G20WriteLongPress(*this, *this);
    // Runs after WritePushButtons20, because the caption goes into the same records and the later
    // write stands. Input 3 has its caption at 40 to 55.
    for (int i = 0; i < InputCount; ++i) {
        TPushButtonWithExtendedCounter& input = *FCounterChannels->GetChannelBySubIdx(i);
        // The record holds the input's own caption, whatever the input shows.
        memory.WriteString(input.GetCounterCaption(), Q60RecordSize * i, Q60CaptionSize, 0);
        const TEnergyCounterSettings& settings = input.GetEnergyCounterSettings();
        memory.WriteWord(Q60Counters + Q60CounterSize * i, settings.Pulses(), false);
        // The unit code follows the two bytes of the pulse count; the fourth byte of the entry is
        // not written here.
        memory.SetData(Q60Counters + Q60CounterSize * i + 2, UnitToStoredCode(settings.UnitType()));
    }
    // Covers inputs and alarm channels alike, skipping the hub with j + 1. For j = 8, channel 9,
    // the caption is at 232 + 128 = 360 and the record at 776 + 96 = 872.
    for (int j = 0; j < InputCount + AlarmCount; ++j) {
        TChannel& channel = *Channels().Item(j + 1);
        memory.WriteString(GetInterface<IEnergyCounterAlarmChannelCaption>(&channel).GetAlarmCaption(),
                           Q60AlarmCaptions + Q60CaptionSize * j, Q60CaptionSize, 0);
        WriteAlarm(channel, Q60Alarms + Q60AlarmSize * j);
    }
    FCommonRun->Write();
}

void TKMQ60_20::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    ReadPushButtons20(memory, G20View(*this, InputCount), 0);
    G20ReadLongPress(*this, *this);
    // As in writing, the counter captions come after the button records, whose bytes they share.
    for (int i = 0; i < InputCount; ++i) {
        TPushButtonWithExtendedCounter& input = *FCounterChannels->GetChannelBySubIdx(i);
        input.SetCounterCaption(memory.ReadString(Q60RecordSize * i, Q60CaptionSize, QString()));
        TEnergyCounterSettings& settings = input.GetEnergyCounterSettings();
        settings.SetPulses(memory.ReadWord(Q60Counters + Q60CounterSize * i, false));
        settings.SetUnitType(UnitFromStoredCode(memory.Data(Q60Counters + Q60CounterSize * i + 2)));
    }
    // ReadAlarm resolves input numbers through FCounterChannels, so the inputs must already exist;
    // the constructor creates them and reading only fills them.
    for (int j = 0; j < InputCount + AlarmCount; ++j) {
        TChannel& channel = *Channels().Item(j + 1);
        GetInterface<IEnergyCounterAlarmChannelCaption>(&channel).SetAlarmCaption(
            memory.ReadString(Q60AlarmCaptions + Q60CaptionSize * j, Q60CaptionSize, channel.DefaultCaption()));
        ReadAlarm(channel, Q60Alarms + Q60AlarmSize * j);
    }
    FCommonRun->Read();
}

} // namespace Quorix
