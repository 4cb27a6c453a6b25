/*
 * Builds the channels of the second-generation button modules and converts their settings to and
 * from the memory image. TKMPB_V2 creates a hub and the buttons, then writes the button block, the
 * shared run of program data and, from a certain build on, a tail with layer and caption. The
 * member classes differ in their virtual buttons and tail layout. TKMQ34 adds pulse counters to
 * its first four inputs and overwrites parts of what the base class has written, so its base calls
 * must come first. The build decides the program step limit and which areas exist, so it has to be
 * known before the image is read or written.
 */
#include "Quorix/Core/Models/PushButtonsV2.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Blocks/PushButtonBlocks.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/Exception.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"

#include <algorithm>

namespace Quorix {

namespace {

constexpr int PB2Buttons = 8;
// The last build with the long program area; later ones have fewer steps.
constexpr int PB2LastLongProgramsBuild = 0x1408;
constexpr int PB2LastFeedbacklessBuild = 0x1203;

constexpr int32_t PB2BacklightIntensity = 138;
constexpr int32_t PB2FeedbackIntensity = 143;
constexpr int32_t PB2FirmwareFrom = 144;
constexpr int32_t PB2FirmwareTo = 146;
constexpr int32_t PB2Alarm1 = 148;
constexpr int32_t PB2Alarm2 = 152;
constexpr int32_t PB2DualModeTime = 174;
constexpr int32_t PB2LongPressedDelay = 175;
constexpr int32_t PB2SolarCalendar = 176;
constexpr int32_t PB2Terminator = 248;
// The range from 249 to 255 takes in the main address at 253 and both bytes of the serial number
// at 254.
constexpr int32_t PB2ProtectedFrom = 249;
constexpr int32_t PB2MainAddress = 253;
constexpr int32_t PB2Serial = 254;
constexpr int32_t PB2ModuleActions = 256;
constexpr int32_t PB2ProgramSteps = 512;
constexpr int32_t PB2Tail = 956;

// The 7-input module.
constexpr int Q34Counters = 4;
// From this build the alarms start at 1004. That leaves 492 bytes after address 512, or 6 for each
// of the 82 steps.
constexpr int Q34FirstCounterSettingsBuild = 0x1324;
// From this build the tail starts at 936; 70 steps of 6 bytes end at 931, just before it.
constexpr int Q34FirstTailBuild = 0x1424;
constexpr int Q34CounterSettingsSteps = 82;
constexpr int Q34TailSteps = 70;
// Four records of five bytes, at 228, 233, 238 and 243. Only the first byte of each is a setting.
constexpr int32_t Q34CounterBytes = 228;
constexpr int32_t Q34CounterStride = 5;
// Two words for each counter, so the four alarms fill 1004 to 1019, right up to the flag bytes.
constexpr int32_t Q34Alarms = 1004;
constexpr int32_t Q34AlarmFlagOne = 1020;
constexpr int32_t Q34AlarmEnabled = 1021;
constexpr int32_t Q34Units = 1022;
constexpr int32_t Q34Terminator = 1023;
constexpr int32_t Q34Tail = 936;
// Written in place of the family's LED settings: the inputs have no LEDs.
constexpr int32_t Q34BacklightMask = 137;
constexpr int32_t Q34FeedbackModeMask = 139;
constexpr uint8_t Q34BacklightIntensity = 32;
constexpr uint8_t Q34FeedbackIntensity = 255;
// The pulse count has 6 bits; the factor takes bits 6 and 7.
constexpr int Q34MaxPulses = 0x3F;
constexpr int Q34ReportType = 2;

} // namespace

// The caption is at tail + 4 in both forms. With the zero word, the layer moves to the second
// word: for a tail at 956 it is at 958 instead of 956. Without it, the word at tail + 2 is left as
// it is.
void WriteCompactTail(TModule& module, int32_t tail, bool zeroWord)
{
    TModuleMemory& memory = module.Memory();
    if (zeroWord)
        memory.WriteWord(tail, 0, false);
    memory.WriteWord(zeroWord ? tail + 2 : tail, uint16_t(module.Layer()), false);
    memory.WriteString(module.Caption(), tail + 4, NewerCaptionSize, 0);
}

// Must be called with the same zeroWord as the writer, or the layer is taken from the wrong word.
// captionDefault chooses what ReadString gets as its fallback: the module's current caption or an
// empty string.
void ReadCompactTail(TModule& module, int32_t tail, bool zeroWord, bool captionDefault)
{
    const TModuleMemory& memory = module.Memory();
    module.SetLayer(memory.ReadWord(zeroWord ? tail + 2 : tail, false));
    module.SetCaption(memory.ReadString(tail + 4, NewerCaptionSize, captionDefault ? module.Caption() : QString()));
}

// Works on any TModule that offers the program, dual-mode time and long-press delay interfaces, so
// it is not tied to TKMPB_V2. The two time codes depend on the module type, which is why the type
// goes to the formatters.
void WriteCompactModuleRun(TModule& module)
{
    TModuleMemory& memory = module.Memory();
    TProgramCollection& programs = GetProgramsFromInterface(&module).GetProgramCollection();
    memory.SetData(CompactRunProgramStatus, GetProgramStatusByte(&module));
    WriteAlarmTimes(memory, programs.GetAlarm(0), PB2Alarm1);
    WriteAlarmTimes(memory, programs.GetAlarm(1), PB2Alarm2);
    memory.SetData(PB2DualModeTime, FormatDualModeLongPressedTime(
                                       module.TypeId(), GetInterface<IDualModeLongPressedTime>(&module).GetDualModeLongPressedTime()));
    memory.SetData(PB2LongPressedDelay, FormatLongPressedDelay(
                                           module.TypeId(), GetInterface<IModuleLongPressedDelay>(&module).GetLongPressedDelay()));
    WriteSolarCalendar(memory, programs.SolarCalendar(), PB2SolarCalendar, false);
    WriteModuleActions(module, PB2ModuleActions);
    WriteProgramSteps(memory, programs.ProgramStepGroup(), PB2ProgramSteps);
}

// Counterpart of WriteCompactModuleRun; an address or type argument changed in one has to be
// changed in the other.
void ReadCompactModuleRun(TModule& module)
{
    const TModuleMemory& memory = module.Memory();
    TProgramCollection& programs = GetProgramsFromInterface(&module).GetProgramCollection();
    SetProgramStatusByte(&module, memory.Data(CompactRunProgramStatus));
    ReadAlarmTimes(memory, programs.GetAlarm(0), PB2Alarm1);
    ReadAlarmTimes(memory, programs.GetAlarm(1), PB2Alarm2);
    GetInterface<IDualModeLongPressedTime>(&module).SetDualModeLongPressedTime(
        ParseDualModeLongPressedTime(module.TypeId(), memory.Data(PB2DualModeTime)));
    GetInterface<IModuleLongPressedDelay>(&module).SetLongPressedDelay(
        ParseLongPressedDelay(module.TypeId(), memory.Data(PB2LongPressedDelay)));
    ReadSolarCalendar(memory, programs.SolarCalendar(), PB2SolarCalendar, false);
    ReadModuleActions(module, PB2ModuleActions);
    ReadProgramSteps(memory, programs.ProgramStepGroup(), PB2ProgramSteps);
}

// ---- TKMPB_V2 ----------------------------------------------------------------------------------

TKMPB_V2::TKMPB_V2(TModuleType typeId, int channelCount, TChannelMaker makeChannels)
    : TModule(typeId), TProgramsAndTime(ProgramSteps)
{
    FFeedbackIntensity.SetValue(64);
    // The maker comes in as an argument because a virtual call from this constructor would not
    // reach a derived class. Only the TKMPB_V2 part exists while it runs, so it must not use
    // members of the derived module.
    makeChannels(*this, channelCount);
    // Index 0 is the hub, so the buttons are channels 1 to channelCount.
    FPushButtons = std::make_unique<TPushButtons_V2>(Channels(), 1, channelCount);
    SetDynamicAddress(true);
}

// The order matters: the hub has to become item 0, and the step type refers to channels 1 to
// channelCount, which must already be there.
void TKMPB_V2::CreateChannels(TKMPB_V2& module, int channelCount)
{
    CreateHub(module);
    for (int i = 0; i < channelCount; ++i)
        AddButton<TPushButton_V2>(module, i)->SetHasFeedback(true);
    AddInputStepType(module, channelCount);
}

void TKMPB_V2::CreateHub(TKMPB_V2& module)
{
    AddChannel<THub>(module, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                              .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
}

void TKMPB_V2::AddInputStepType(TKMPB_V2& module, int channelCount)
{
    module.GetProgramCollection().ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput,
                                                         TSubChannels<TPushButton_V2>(module.Channels(), 1, channelCount));
}

THub& TKMPB_V2::Hub() const
{
    // Relies on CreateHub having added the first channel; the reference cast throws std::bad_cast
    // if item 0 is something else.
    return dynamic_cast<THub&>(*Channels().Item(0));
}

// Makes the buttons from number first (counted from 1) to the last one virtual, and remembers
// first so that factory defaults can set them up again.
void TKMPB_V2::SetVirtualButtons(int first)
{
    FFirstVirtualButton = first;
    for (int i = first - 1; i < FPushButtons->Count(); ++i)
        FPushButtons->GetChannelBySubIdx(i)->SetOptions(VirtualChannelOptions);
    InitVirtualButtons(false);
}

void TKMPB_V2::InitVirtualButtons(bool factoryDefaults)
{
    // Zero means that the module has no virtual buttons.
    if (FFirstVirtualButton == 0)
        return;
    for (int i = FFirstVirtualButton - 1; i < FPushButtons->Count(); ++i) {
        TPushButton_V2& button = *FPushButtons->GetChannelBySubIdx(i);
        button.SetHasFeedback(false);
        // Virtual buttons are numbered from 1 again: with first = 7, index 6 gives 6 + 2 - 7 = 1
        // and index 7 gives 2.
        InitNumberedCaption(button, VirtualButtonCaptionFormat(), i + 2 - FFirstVirtualButton);
        // A disabled response time also makes the channel report itself as disabled, so virtual
        // buttons are off after factory defaults. At construction the response time is left alone.
        if (factoryDefaults)
            button.SetResponseTime(TResponseTime::rtDisabled);
    }
}

void TKMPB_V2::SetBuild(int value)
{
    TModule::SetBuild(value);
    // Build 0x1408 still gets ProgramSteps, 0x1409 gets ShortProgramSteps. The limit follows the
    // module's own build, not the target build given to DoSerialize.
    FPrograms.ProgramSteps().SetLimit(value > PB2LastLongProgramsBuild ? ShortProgramSteps : ProgramSteps);
}

void TKMPB_V2::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

void TKMPB_V2::Tx_ClearLeds()
{
    Send(*BuildPacket(TPriority::yqLow, MainAddress(), {Cmd::ClearLed, 0xFF}));
}

void TKMPB_V2::WriteProtect()
{
    TModule::WriteProtect();
    Memory().WriteProtect(PB2FirmwareFrom, PB2FirmwareTo, true);
    Memory().WriteProtect(PB2ProtectedFrom, PB2Serial + 1, true);
}

void TKMPB_V2::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    FLedBacklightIntensity = 1;
    FFeedbackIntensity.SetValue(64);
    FDualModeLongPressedTime = TLongPressedTime::lpr1s;
    // Comes last so that the captions and disabled response times of the virtual buttons replace
    // whatever the base class has set.
    InitVirtualButtons(true);
}

void TKMPB_V2::DoSerialize(int targetBuild)
{
    TModuleMemory& memory = Memory();
    WritePushButtonBlock(memory, TPushButtonView(Channels(), FPushButtons->FromIdx(), FPushButtons->ToIdx()), 0);
    memory.SetData(PB2BacklightIntensity, FLedBacklightIntensity);
    WriteCompactModuleRun(*this);
    memory.SetData(PB2MainAddress, MainAddress());
    memory.WriteWord(PB2Serial, uint16_t(Serial()), true);
    // Builds up to 0x1203 have no feedback intensity, so the byte at 143 is left untouched for
    // them.
    if (targetBuild > PB2LastFeedbacklessBuild)
        memory.SetData(PB2FeedbackIntensity, FFeedbackIntensity.Value());
    // The terminator, layer and caption are written only for a module that has a tail layout and a
    // target build that has reached it; otherwise those bytes stay as they are.
    if (const std::optional<TTailLayout> tail = TailLayout(); tail && targetBuild >= tail->FirstBuild) {
        memory.SetData(PB2Terminator, Terminator() ? 1 : 0);
        WriteCompactTail(*this, PB2Tail, tail->ZeroWord);
    }
}

void TKMPB_V2::DoDeserialize(int targetBuild)
{
    const TModuleMemory& memory = Memory();
    ReadPushButtonBlock(memory, TPushButtonView(Channels(), FPushButtons->FromIdx(), FPushButtons->ToIdx()), 0);
    // A stored 0 is raised to 1, the same value that factory defaults set.
    FLedBacklightIntensity = std::max<uint8_t>(memory.Data(PB2BacklightIntensity), 1);
    ReadCompactModuleRun(*this);
    if (targetBuild > PB2LastFeedbacklessBuild)
        FFeedbackIntensity.SetValue(memory.Data(PB2FeedbackIntensity));
    if (const std::optional<TTailLayout> tail = TailLayout(); tail && targetBuild >= tail->FirstBuild) {
        SetTerminatorStatus(memory.Data(PB2Terminator) != 0);
        ReadCompactTail(*this, PB2Tail, tail->ZeroWord, tail->CaptionDefault);
    }
}

// ---- Members -----------------------------------------------------------------------------------

std::optional<TKMPB_V2::TTailLayout> TKMQ22::TailLayout() const
{
    // 0x1409 is also the first build with the shorter program area.
    return TTailLayout{0x1409, true, true};
}

TKMQ23::TKMQ23() : TKMPB_V2(TModuleType::KMQ23, PB2Buttons)
{
    // Buttons 1 to 6 are real; 7 and 8 become virtual buttons 1 and 2.
    SetVirtualButtons(7);
}

std::optional<TKMPB_V2::TTailLayout> TKMQ23::TailLayout() const
{
    return TTailLayout{0x1409, true, true};
}

TKMQ24::TKMQ24() : TKMPB_V2(TModuleType::KMQ24, PB2Buttons)
{
    // Only buttons 1 and 2 are real; 3 to 8 become virtual buttons 1 to 6.
    SetVirtualButtons(3);
}

std::optional<TKMPB_V2::TTailLayout> TKMQ24::TailLayout() const
{
    // This tail starts at a later build and has no zero word, so the layer is at 956 itself. The
    // step limit still drops at 0x1409, since SetBuild is shared.
    return TTailLayout{0x1439, false, false};
}

// ---- TKMQ34 ------------------------------------------------------------------------------------

TKMQ34::TKMQ34() : TKMPB_V2(TModuleType::KMQ34, PB2Buttons, &CreateKMQ34Channels)
{
    // Has to match CreateKMQ34Channels, which gives counters to exactly the first four inputs.
    FCounterChannels = std::make_unique<TCounterInputs>(Channels(), 1, Q34Counters);
    // Only the eighth button becomes virtual, which leaves seven inputs.
    SetVirtualButtons(PB2Buttons);
    for (int i = 0; i < PushButtons().Count(); ++i)
        PushButtons().GetChannelBySubIdx(i)->SetHasFeedback(false);
    FAutoSendMemoryListener = Memory().AddListener(std::make_unique<TMemoryListener>(
        AutoSendIntervalAddress, [this](TModuleMemory& memory, int32_t, uint8_t value) { AutoSendIntervalChanged(memory, value); }));
}

TKMQ34::~TKMQ34()
{
    // The listener's lambda holds this object's pointer, so it must be gone before the object is.
    Memory().RemoveListener(FAutoSendMemoryListener);
}

void TKMQ34::CreateKMQ34Channels(TKMPB_V2& module, int channelCount)
{
    CreateHub(module);
    for (int i = 0; i < channelCount; ++i) {
        if (i < Q34Counters)
            AddButton<TPushButtonWithCounter>(module, i);
        else
            AddButton<TPushButton_V2>(module, i);
    }
    AddInputStepType(module, channelCount);
}

// Runs when the byte at AutoSendIntervalAddress changes. If 20 is put into memory while the
// verified snapshot still holds 10, nothing happens; once the snapshot holds 20 too, the interval
// is taken over and the links are told.
void TKMQ34::AutoSendIntervalChanged(const TModuleMemory& memory, uint8_t value)
{
    // Only a value the module has confirmed is its setting.
    if (!memory.SnapshotVerified(AutoSendIntervalAddress) || memory.SnapshotData(AutoSendIntervalAddress) != value)
        return;
    FSendInterval = value;
    FHasAutoSendIntervalValue = true;
    ModuleLinks().NotifyLinksStatusChanged();
}

TAutoIntervalOptions TKMQ34::GetAutoIntervalOptions()
{
    return {TAutoIntervalOption::aitPacketBD, TAutoIntervalOption::aitMemoryMapValue, TAutoIntervalOption::aitReportType};
}

// Only the address and report type options carry a value; asking for any other option, aitPacketBD
// included, throws.
int TKMQ34::GetAutoSendIntervalOptionValue(TAutoIntervalOption option)
{
    switch (option) {
    case TAutoIntervalOption::aitMemoryMapValue: return AutoSendIntervalAddress;
    case TAutoIntervalOption::aitReportType: return Q34ReportType;
    default: throw Exception(Tr("Quorix.Core", "Unknown AutoIntervalIOption for implementation"));
    }
}

void TKMQ34::SetBuild(int value)
{
    // The base class sets its limit first and the branches below replace it: 82 steps from 0x1324,
    // 70 from 0x1424. The higher build must be tested first, or 70 would never be chosen. Older
    // builds keep the base limit.
    TKMPB_V2::SetBuild(value);
    if (value >= Q34FirstTailBuild)
        FPrograms.ProgramSteps().SetLimit(Q34TailSteps);
    else if (value >= Q34FirstCounterSettingsBuild)
        FPrograms.ProgramSteps().SetLimit(Q34CounterSettingsSteps);
}

void TKMQ34::RequestStatus()
{
    TKMPB_V2::RequestStatus();
    if (MainAddress() != EmptyAddress)
        Send(*BuildEnergyCounterStatusRequestPacket(MainAddress(), 0xFF));
}

void TKMQ34::WriteProtect()
{
    TKMPB_V2::WriteProtect();
    // Protects the four bytes after each counter setting, for the first input from 229 to 232,
    // while the setting at 228 stays writable.
    for (int i = 0; i < Q34Counters; ++i)
        Memory().WriteProtect(Q34CounterBytes + Q34CounterStride * i + 1, Q34CounterBytes + Q34CounterStride * i + 4, true);
    Memory().WriteProtect(AutoSendIntervalAddress, true);
}

void TKMQ34::DoFactoryDefaults()
{
    TKMPB_V2::DoFactoryDefaults();
    for (int i = 0; i < PushButtons().Count(); ++i)
        PushButtons().GetChannelBySubIdx(i)->SetHasFeedback(false);
}

void TKMQ34::DoSerialize(int targetBuild)
{
    TKMPB_V2::DoSerialize(targetBuild);
    TModuleMemory& memory = Memory();
    // These four values replace what the base class has just written, so they must come after its
    // call.
    memory.SetData(Q34BacklightMask, 0);
    memory.SetData(PB2BacklightIntensity, Q34BacklightIntensity);
    memory.SetData(Q34FeedbackModeMask, 0);
    memory.SetData(PB2FeedbackIntensity, Q34FeedbackIntensity);
    // The layout follows the module's build.
    const bool counterSettings = Build() >= Q34FirstCounterSettingsBuild;
    // Cleared beforehand because the unit codes are ORed into their byte and disabled alarms write
    // no bits; old bits would otherwise survive.
    if (counterSettings)
        memory.Fill(Q34AlarmFlagOne, Q34Units, 0);
    for (int i = 0; i < Q34Counters; ++i) {
        TPushButtonWithCounter& input = *FCounterChannels->GetChannelBySubIdx(i);
        const TEnergyCounterSettings& settings = input.GetEnergyCounterSettings();
        // Larger counts are cut to 63 so that they cannot run into the factor's bits.
        uint8_t counter = uint8_t(std::min<int>(settings.Pulses(), Q34MaxPulses));
        if (!counterSettings) {
            memory.SetData(Q34CounterBytes + Q34CounterStride * i, counter);
            continue;
        }
        // Ten pulses with factor code 2 give 0x0A | 0x80 = 0x8A.
        counter |= uint8_t(uint8_t(settings.Factor()) << 6);
        memory.SetData(Q34CounterBytes + Q34CounterStride * i, counter);
        // Two bits for each counter: code 1 for the third counter (i = 2) is ORed in as 0x10.
        memory.SetData(Q34Units, uint8_t(memory.Data(Q34Units) | (UnitToStoredCode(settings.UnitType()) & 0x03) << 2 * i));
        const TEnergyCounterAlarm& alarm = input.GetEnergyCounterAlarm();
        if (!alarm.Enabled())
            continue;
        const bool flagOne = alarm.ConditionFlag() == 1;
        const uint8_t bit = ChannelBit(i);
        memory.WriteFlag(Q34AlarmEnabled, true, bit);
        memory.WriteFlag(Q34AlarmFlagOne, flagOne, bit);
        // The condition flag decides the order of the two words: with flag 1 the off value comes
        // first, otherwise the on value. Reading needs the same flag to tell them apart.
        const uint32_t first = flagOne ? alarm.OffValue() : alarm.OnValue();
        const uint32_t second = flagOne ? alarm.OnValue() : alarm.OffValue();
        // Thresholds are kept as power but stored as periods, converted with this counter's
        // settings. The fourth counter's words are at 1016 and 1018.
        memory.WriteWord(Q34Alarms + 4 * i, settings.PowerToPeriod(first), false);
        memory.WriteWord(Q34Alarms + 4 * i + 2, settings.PowerToPeriod(second), false);
    }
    if (!counterSettings)
        return;
    memory.SetData(Q34Terminator, Terminator() ? 1 : 0);
    if (Build() >= Q34FirstTailBuild)
        WriteCompactTail(*this, Q34Tail, true);
}

void TKMQ34::DoDeserialize(int targetBuild)
{
    TKMPB_V2::DoDeserialize(targetBuild);
    const TModuleMemory& memory = Memory();
    FSendInterval = memory.Data(AutoSendIntervalAddress);
    // The module's own build decides here as well, so it must be set before the image is read.
    const bool counterSettings = Build() >= Q34FirstCounterSettingsBuild;
    for (int i = 0; i < Q34Counters; ++i) {
        TPushButtonWithCounter& input = *FCounterChannels->GetChannelBySubIdx(i);
        TEnergyCounterSettings& settings = input.GetEnergyCounterSettings();
        const uint8_t counter = memory.Data(Q34CounterBytes + Q34CounterStride * i);
        // Pulses, factor and unit are restored before the alarm, because PeriodToPower is called
        // on these settings further down.
        settings.SetPulses(counter & Q34MaxPulses);
        if (!counterSettings)
            continue;
        settings.SetFactor(TEnergyCounterFactor(counter >> 6));
        settings.SetUnitType(UnitFromStoredCode(memory.Data(Q34Units) >> 2 * i & 0x03));
        TEnergyCounterAlarm& alarm = input.GetEnergyCounterAlarm();
        const uint8_t bit = ChannelBit(i);
        alarm.SetEnabled((memory.Data(Q34AlarmEnabled) & bit) != 0);
        // The condition flag and both thresholds of a disabled alarm keep their earlier values.
        if (!alarm.Enabled())
            continue;
        const bool flagOne = (memory.Data(Q34AlarmFlagOne) & bit) != 0;
        alarm.SetConditionFlag(flagOne ? 1 : 0);
        const uint32_t first = settings.PeriodToPower(memory.ReadWord(Q34Alarms + 4 * i, false));
        const uint32_t second = settings.PeriodToPower(memory.ReadWord(Q34Alarms + 4 * i + 2, false));
        // Undoes the swap made when writing: with flag 1 the first word is the off value.
        alarm.SetOffValue(flagOne ? first : second);
        alarm.SetOnValue(flagOne ? second : first);
    }
    if (!counterSettings)
        return;
    // Here only the value 1 counts as on, while the base class takes every value but 0.
    SetTerminatorStatus(memory.Data(Q34Terminator) == 1);
    if (Build() >= Q34FirstTailBuild)
        ReadCompactTail(*this, Q34Tail, true, true);
}

} // namespace Quorix
