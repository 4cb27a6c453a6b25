/*
 * Models glass push-button panels with a thermostat and an open-collector output, from channel
 * setup through live status to the memory image. A shared base does most of the work: its
 * constructor helpers must add channels in index order, and SetBuild picks the place and form of
 * the action and program tables. WritePanel and ReadPanel then walk the same address set in the
 * same order, so a change to one needs its counterpart in the other. The derived classes supply
 * the addresses and add the feedback colours and the intensity byte on top.
 */
#include "Quorix/Core/Models/EdgeLit.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Blocks/PanelBlocks.h"
#include "Quorix/Core/Blocks/PushButtonBlocks.h"
#include "Quorix/Core/Blocks/ThermostatBlocks.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"

namespace Quorix {

namespace {

// A channel id is one bit of a byte, so one bus address can tell eight buttons apart.
constexpr int ELButtonsPerSlot = 8;
constexpr int32_t ELTouchRegisters = 0;
constexpr int32_t ELButtonRecords = 28;
constexpr int ELOutputCaptionSize = 16;
constexpr uint8_t ELKeyBeep = 0x01;

// Data 3 of the module status frame.
constexpr int ELStatusByte = 3;
constexpr uint8_t ELColorInhibited = 0x08;
constexpr uint8_t ELThermostatStepsOff = 0x10;
constexpr uint8_t ELOutputStepsOff = 0x20;
constexpr uint8_t ELOutputLocked = 0x40;
constexpr uint8_t ELOutputOn = 0x80;

// Offsets in the programs run.
constexpr int32_t ELRunStatus = 3;
// The offsets give each alarm four bytes, at 4 to 7 and 8 to 11, before the calendar starts at 12.
constexpr int32_t ELRunAlarm1 = 4;
constexpr int32_t ELRunAlarm2 = 8;
constexpr int32_t ELRunCalendar = 12;

// TKMQ75.
constexpr TEdgeLitLayout Q75Layout{{988, 68, 1328, 66}, {988, 64, 1312, 68}};
constexpr int Q75ProgramSteps = 66;
constexpr int Q75ThermostatIdx = 9;
constexpr TEdgeLitPlaces Q75Places{188, 192, 196, 836, 852, 920, 972, 1724};
constexpr int32_t Q75Intensities = 191;
// The high half holds the feedback intensity and the low half the backlight, so this reads back as
// 3 and 0.
constexpr uint8_t Q75FixedIntensities = 0x30;
constexpr int32_t Q75Continuous = 840;
constexpr int32_t Q75Slow = 844;
constexpr int32_t Q75Fast = 848;
constexpr uint8_t Q75FeedbackIndex = 31;

} // namespace

// ---- TEdgeLit ----------------------------------------------------------------------------------

TEdgeLit::TEdgeLit(TModuleType typeId, int programSteps, const TEdgeLitLayout& layout)
    : TModule(typeId), TProgramsAndTime(programSteps), FLayout(layout)
{
    SetCaptionSize(NewerCaptionSize);
    SetDynamicAddress(true);
    FDualModeLongPressedTime = TLongPressedTime::lpr2s;
    // Added before any other channel because Hub() expects to find it at index 0.
    AddChannel<THub>(*this, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                             .LimitType = TActionLimitType::altModule, .Limit = layout.Older.ActionLimit});
    // Plain blocks stand in until SetBuild learns the build. CanSkipRead dereferences both
    // pointers, so they may not be null even before that.
    FActionsRegion = std::make_unique<TMemoryBlock>(Memory());
    FProgramStepsRegion = std::make_unique<TMemoryBlock>(Memory());
}

THub& TEdgeLit::Hub() const
{
    // The cast is to a reference, so a channel of another type at index 0 would throw
    // std::bad_cast.
    return dynamic_cast<THub&>(*Channels().Item(0));
}

// Adds count buttons, the first physical of them real and the others virtual, and then records
// their index range. The helpers depend on the current channel count, so the call order in the
// derived constructors fixes the indices.
void TEdgeLit::AddPushButtons(int count, int physical)
{
    // With just the hub present this is 1, which makes the first button channel 1.
    const int first = Channels().Count();
    for (int i = 0; i < count; ++i) {
        const bool real = i < physical;
        // Ids repeat in every group of eight, and the address index tells the groups apart. Button
        // i = 9 gets id 2 on address index 1, so neither value identifies a button alone, while
        // InternalId does.
        TPushButton_V2* button = AddChannel<TPushButton_V2>(
            *this, {.Id = ChannelBit(i % ELButtonsPerSlot), .InternalId = first + i, .ChannelIdx = first + i,
                    .Options = real ? TChannelOptions{TChannelOption::coCanEditName} : VirtualChannelOptions,
                    .LimitType = TActionLimitType::altModule, .Limit = FLayout.Older.ActionLimit,
                    .AddressIdx = i / ELButtonsPerSlot});
        // Virtual buttons are numbered from 1 again. With two physical buttons, i = 2 gives
        // virtual button 1.
        InitNumberedCaption(*button, real ? PushButtonCaptionFormat() : VirtualButtonCaptionFormat(),
                            real ? i + 1 : i + 1 - physical);
        button->SetHasFeedback(real);
    }
    // The upper bound is included, hence the minus 1.
    FPushButtons = std::make_unique<TEdgeLitButtons>(Channels(), first, first + count - 1);
}

void TEdgeLit::AddThermostatAndOutput(int thermostatIdx, int addressIdx)
{
    const TChannelOptions local{TChannelOption::coCanEditName, TChannelOption::coLocal};
    FSensor = AddPanelThermostat(*this, {.Id = uint8_t(thermostatIdx), .ChannelIdx = thermostatIdx, .Options = local,
                                         .LimitType = TActionLimitType::altModule, .Limit = FLayout.Older.ActionLimit,
                                         .AddressIdx = addressIdx});
    // The output's index lies behind the thermostat and its OutputCount output channels, so a
    // change in that count moves it. The caller reads the index back from the channel and does not
    // work it out again.
    const int outputIdx = thermostatIdx + 1 + TTemperatureSensorWithOutputs::OutputCount;
    FOpenCollector = AddChannel<TOpenCollector>(
        *this, {.Id = uint8_t(outputIdx), .ChannelIdx = outputIdx, .Options = local,
                .LimitType = TActionLimitType::altModule, .Limit = FLayout.Older.ActionLimit});
    FOpenCollector->InitCaption(QStringLiteral("Output"));
}

void TEdgeLit::SetUpAddresses(int buttonSlots)
{
    // One address per group of eight buttons and one more for the thermostat, which takes the last
    // index.
    Addresses().SetCount(buttonSlots + 1);
    for (int a = 0; a < buttonSlots; ++a) {
        // The first group answers on the module's own address; the following ones are pages with
        // addresses of their own.
        Addresses().SetAddressType(a, a == 0 ? TAddressType::atDefault : TAddressType::atPage);
        // For a = 1 the caption reads "Pushbuttons 9-16".
        Addresses().SetCaption(a, Format(Tr("Quorix.Core", "Pushbuttons %d-%d"),
                                         {ELButtonsPerSlot * a + 1, ELButtonsPerSlot * a + ELButtonsPerSlot}));
    }
    Addresses().SetAddressType(buttonSlots, TAddressType::atSensor);
    Addresses().SetCaption(buttonSlots, Tr("Quorix.Core", "Thermostat"));
}

void TEdgeLit::SetBuild(int value)
{
    TModule::SetBuild(value);
    // Build 0 keeps the limits and regions as they are, since neither layout can be chosen from
    // it.
    if (value == 0)
        return;
    // From EdgeLitBlocksBuild on, the tables have other addresses and capacities, and their blocks
    // are the kind built with links. Below it they are plain tables.
    const bool counted = value >= EdgeLitBlocksBuild;
    const TEdgeLitAreas& areas = counted ? FLayout.Newer : FLayout.Older;
    // Channels that cannot be the subject of an action carry no limit and are passed over.
    for (TChannel* channel : Channels())
        if (channel->IsType(TActionType::atSubject))
            SetActionLimit(*channel, TActionLimitType::altModule, areas.ActionLimit);
    FPrograms.ProgramSteps().SetLimit(areas.ProgramSteps);
    if (counted) {
        // Replaces the previous region, so a pointer or reference to the old block must not be
        // kept across SetBuild.
        FActionsRegion = TMemoryBlockFactory::ConstructActionsBlock(Memory(), areas.Actions, areas.ActionLimit);
        FProgramStepsRegion = TMemoryBlockFactory::ConstructProgramsBlock(Memory(), areas.Programs, areas.ProgramSteps);
    } else {
        FActionsRegion = TMemoryBlockFactory::ConstructActionsBlockWithoutLinks(Memory(), areas.Actions, areas.ActionLimit);
        FProgramStepsRegion =
            TMemoryBlockFactory::ConstructProgramsBlockWithoutLinks(Memory(), areas.Programs, areas.ProgramSteps);
    }
}

// Lets a memory read leave out table space that holds no entries. The block containing the address
// decides alone, and addresses outside both tables go to the base class.
bool TEdgeLit::CanSkipRead(int addr) const
{
    for (const TMemoryBlock* block : {FActionsRegion.get(), FProgramStepsRegion.get()})
        if (block->Contains(addr))
            return !block->IsInUse(addr);
    return TModule::CanSkipRead(addr);
}

void TEdgeLit::HandleModuleType(const TPacket& packet)
{
    const TModuleTypeFrame frame = ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlGeneration20);
    ApplyModuleTypeFrame(*this, frame);
    // Flags are optional in the frame. Without them the terminator keeps its last value and is not
    // cleared.
    if (frame.Flags)
        SetTerminator((*frame.Flags & TerminatorFlag) != 0);
}

void TEdgeLit::HandleModuleStatus(const TPacket& packet)
{
    // The status sits in data 3, so four bytes are needed.
    CheckDataSize(packet, ELStatusByte + 1);
    const uint8_t status = packet.Data(ELStatusByte);
    FColorInhibited = IsBitSet(status, ELColorInhibited);
    // The two program-step bits mean "off" when set, unlike the lock and output bits. A status of
    // 0x90 therefore says that the output is on and the thermostat's steps are disabled.
    FSensor->SetProgramStepsActive(!IsBitSet(status, ELThermostatStepsOff));
    FOpenCollector->SetProgramStepsEnabled(!IsBitSet(status, ELOutputStepsOff));
    FOpenCollector->SetLocked(IsBitSet(status, ELOutputLocked));
    FOpenCollector->SetState(IsBitSet(status, ELOutputOn) ? TOpenCollectorStatus::ocOn : TOpenCollectorStatus::ocOff);
    // The channels on the frame's address get it next, from the module's dispatch.
    ModuleLinks().NotifyLinksStatusChanged();
}

void TEdgeLit::DoTranslatePacket(const TPacket& packet)
{
    switch (packet.Command()) {
    case Cmd::SensorSettingsPart3:
    case Cmd::SensorTemperature:
    case Cmd::SensorSettings1:
    case Cmd::SensorSettings2:
    case Cmd::TempSensorStatus:
        // The sensor frames are handed to the thermostat explicitly; other commands need nothing
        // at this level.
        FSensor->TranslatePacket(packet);
        break;
    default:
        break;
    }
}

void TEdgeLit::RequestSensorStatus()
{
    TModule::RequestSensorStatus();
    FSensor->RequestStatus();
}

// Writes everything the panels have in common. The caller passes its own bits of the settings byte
// in flags, and the key beep is merged into bit 0.
void TEdgeLit::WritePanel(const TEdgeLitPlaces& at, int targetBuild, uint8_t flags)
{
    TModuleMemory& memory = Memory();
    // The branch follows targetBuild, but the regions were made by the last SetBuild, so both have
    // to lie on the same side of EdgeLitBlocksBuild. Otherwise the entries would be written in one
    // form at the addresses of the other.
    if (targetBuild >= EdgeLitBlocksBuild) {
        WriteModuleActionsBlock(*this, *FActionsRegion);
        WriteProgramsBlock(*this, *FProgramStepsRegion);
    } else {
        // The older tables are written from the region's first address without going through the
        // block itself.
        WriteModuleActions(*this, FActionsRegion->DataRegion().AddrFrom());
        WriteProgramSteps(memory, FPrograms.ProgramStepGroup(), FProgramStepsRegion->DataRegion().AddrFrom());
    }
    WriteAdvancedCapParameters(memory, FTouchSettings, ELTouchRegisters);
    WritePushButtons20(memory, TPushButtonView(Channels(), FPushButtons->FromIdx(), FPushButtons->ToIdx()), ELButtonRecords);
    memory.SetData(at.ButtonSettings, FormatLongPressedDelay(TypeId(), FLongPressedDelay));
    memory.SetData(at.ButtonSettings + 1, FormatDualModeLongPressedTime(TypeId(), FDualModeLongPressedTime));
    // With flags = 0 this byte is 0x01 when the beep is on and 0x00 when it is off.
    memory.SetData(at.ButtonSettings + 2, uint8_t(flags | (FKeyBeep ? ELKeyBeep : 0)));
    memory.WriteLongWord(at.ColorTime, FColorTime, false);
    WriteColorPalettes(memory, at.Palettes, FColorPalettes);
    WriteColorEdgeOption(memory, FAmbientLightingParams, at.Ambient);
    // Clears the three bytes ahead of the status byte, which ReadPanel does not read.
    memory.Fill(at.ProgramsRun, at.ProgramsRun + ELRunStatus - 1, 0);
    memory.SetData(at.ProgramsRun + ELRunStatus, GetProgramStatusByte(this));
    WriteAlarmTimes(memory, FPrograms.GetAlarm(0), at.ProgramsRun + ELRunAlarm1);
    WriteAlarmTimes(memory, FPrograms.GetAlarm(1), at.ProgramsRun + ELRunAlarm2);
    WriteSolarCalendar(memory, FPrograms.SolarCalendar(), at.ProgramsRun + ELRunCalendar, true);
    WriteSensorWithOutputsBlock(memory, *FSensor, *this, at.Thermostat);
    memory.WriteString(FOpenCollector->GetCaption(), at.OutputCaption, ELOutputCaptionSize, 0);
    WriteCompactTail(*this, at.Tail, true);
}

// Mirrors WritePanel and returns the raw settings byte, key beep included, so that a caller can
// take out the bits it passed in as flags.
uint8_t TEdgeLit::ReadPanel(const TEdgeLitPlaces& at, int targetBuild)
{
    const TModuleMemory& memory = Memory();
    // The same pairing of targetBuild and SetBuild applies as in WritePanel, since the regions say
    // where to read.
    if (targetBuild >= EdgeLitBlocksBuild) {
        ReadModuleActionsBlock(*this, *FActionsRegion);
        ReadProgramsBlock(*this, *FProgramStepsRegion);
    } else {
        ReadModuleActions(*this, FActionsRegion->DataRegion().AddrFrom());
        ReadProgramSteps(memory, FPrograms.ProgramStepGroup(), FProgramStepsRegion->DataRegion().AddrFrom());
    }
    ReadAdvancedCapParameters(memory, FTouchSettings, ELTouchRegisters);
    ReadPushButtons20(memory, TPushButtonView(Channels(), FPushButtons->FromIdx(), FPushButtons->ToIdx()), ELButtonRecords);
    FLongPressedDelay = ParseLongPressedDelay(TypeId(), memory.Data(at.ButtonSettings));
    FDualModeLongPressedTime = ParseDualModeLongPressedTime(TypeId(), memory.Data(at.ButtonSettings + 1));
    const uint8_t flags = memory.Data(at.ButtonSettings + 2);
    FKeyBeep = IsBitSet(flags, ELKeyBeep);
    FColorTime = memory.ReadLongWord(at.ColorTime, false);
    ReadColorPalettes(memory, at.Palettes, FColorPalettes);
    ReadColorEdgeOption(memory, FAmbientLightingParams, at.Ambient);
    SetProgramStatusByte(this, memory.Data(at.ProgramsRun + ELRunStatus));
    ReadAlarmTimes(memory, FPrograms.GetAlarm(0), at.ProgramsRun + ELRunAlarm1);
    ReadAlarmTimes(memory, FPrograms.GetAlarm(1), at.ProgramsRun + ELRunAlarm2);
    ReadSolarCalendar(memory, FPrograms.SolarCalendar(), at.ProgramsRun + ELRunCalendar, true);
    ReadSensorWithOutputsBlock(memory, *FSensor, *this, at.Thermostat);
    FOpenCollector->SetCaption(memory.ReadString(at.OutputCaption, ELOutputCaptionSize, QString()));
    ReadCompactTail(*this, at.Tail, true, false);
    return flags;
}

std::vector<int32_t> TEdgeLit::ProgramStatusAt(const TEdgeLitPlaces& at)
{
    // The single address WritePanel stores the program status at: the start of the programs run
    // plus 3.
    return {at.ProgramsRun + ELRunStatus};
}

void TEdgeLit::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    for (int i = 0; i < FPushButtons->Count(); ++i) {
        TPushButton_V2& button = *FPushButtons->GetChannelBySubIdx(i);
        // Virtual buttons have no key to debounce and start disabled, while real ones get 65 ms.
        button.SetResponseTime(button.Options().Contains(TChannelOption::coVirtual) ? TResponseTime::rtDisabled
                                                                                    : TResponseTime::rt65ms);
    }
    FSensor->SetCanShowProgramStepsStatus(true);
    FColorPalettes.FactoryDefaults();
    FAmbientLightingParams.Reset();
    FLongPressedDelay = TLongPressedDelay::lpd1s;
    FDualModeLongPressedTime = TLongPressedTime::lpr2s;
    FKeyBeep = true;
    FOpenCollector->InitCaption(QStringLiteral("Output"));
    FColorTime = 60;
    // The touch defaults depend on the module type, so they come from the provider and are not
    // constants here.
    FTouchSettings = TAdvancedCapParameterProvider::Provide(TypeId(), TTouchSensitivity::tsNormal);
}

// ---- TKMQ75 ------------------------------------------------------------------------------------

int TKMQ75::PhysicalButtons(TModuleType typeId)
{
    using M = TModuleType;
    // Besides choosing the number of real buttons, this rejects foreign types: the exception
    // leaves the constructor, so no such object can exist.
    switch (typeId) {
    case M::KMQ48: case M::KMQ48_20: case M::KMQ30_20: return 1;
    case M::KMQ49: case M::KMQ49_20: case M::KMQ31_20: return 2;
    case M::KMQ50: case M::KMQ50_20: case M::KMQ32_20: return 4;
    default: throw Exception(Tr("Quorix.Core", "Invalid module type passed!"));
    }
}

std::vector<int32_t> TKMQ75::ProgramStatusAddresses() const
{
    return ProgramStatusAt(Q75Places);
}

// The steps are order-dependent. The hub holds index 0, eight buttons would fill 1 to 8, and the
// thermostat is given index 9. With one button group on address index 0, the thermostat's address
// index is 1.
TKMQ75::TKMQ75(TModuleType typeId) : TEdgeLit(typeId, Q75ProgramSteps, Q75Layout)
{
    const int physical = PhysicalButtons(typeId);
    SetUpAddresses(1);
    AddPushButtons(ButtonCount, physical);
    AddThermostatAndOutput(Q75ThermostatIdx, 1);
    TProgramStepGroup& steps = FPrograms.ProgramStepGroup();
    steps.Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, PushButtons());
    // First and last index are equal, so each of these ranges covers exactly one channel.
    steps.Add(TProgramStepTypeName::pstnThermostat, TProgramStepActionType::psatExtendedThermostat,
              TSubChannels<TChannel>(Channels(), Q75ThermostatIdx, Q75ThermostatIdx));
    const int outputIdx = OpenCollector().ChannelIdx();
    steps.Add(TProgramStepTypeName::pstnOutput, TProgramStepActionType::psatOpenCollector,
              TSubChannels<TChannel>(Channels(), outputIdx, outputIdx));
}

void TKMQ75::DoFactoryDefaults()
{
    TEdgeLit::DoFactoryDefaults();
    // All four entries of each option get the same index, so the three feedback modes start out
    // alike.
    for (TColorEdgeOption* option : {&FContinuousFeedbackParams, &FSlowFeedbackParams, &FFastFeedbackParams})
        *option = {Q75FeedbackIndex, Q75FeedbackIndex, Q75FeedbackIndex, Q75FeedbackIndex};
}

void TKMQ75::DoSerialize(int targetBuild)
{
    TModuleMemory& memory = Memory();
    // No extra flags, so the settings byte holds just the key beep.
    WritePanel(Q75Places, targetBuild, 0);
    // Written whatever FFeedbackIntensity holds. TKMQ74_20 overwrites this byte after calling
    // here.
    memory.SetData(Q75Intensities, Q75FixedIntensities);
    WriteColorEdgeOption(memory, FContinuousFeedbackParams, Q75Continuous);
    WriteColorEdgeOption(memory, FSlowFeedbackParams, Q75Slow);
    WriteColorEdgeOption(memory, FFastFeedbackParams, Q75Fast);
}

void TKMQ75::DoDeserialize(int targetBuild)
{
    const TModuleMemory& memory = Memory();
    // The returned flags are dropped because the key beep has already been taken from them.
    ReadPanel(Q75Places, targetBuild);
    // The high half is the feedback intensity, so 0x30 gives 3.
    FFeedbackIntensity.SetValue(uint8_t(memory.Data(Q75Intensities) >> 4));
    ReadColorEdgeOption(memory, FContinuousFeedbackParams, Q75Continuous);
    ReadColorEdgeOption(memory, FSlowFeedbackParams, Q75Slow);
    ReadColorEdgeOption(memory, FFastFeedbackParams, Q75Fast);
}

// ---- TKMQ74_20 ---------------------------------------------------------------------------------

void TKMQ74_20::DoFactoryDefaults()
{
    // Runs first so that the intensities below are set on top of the shared defaults.
    TKMQ75::DoFactoryDefaults();
    FBacklightIntensity = 3;
    FFeedbackIntensity.SetValue(3);
}

void TKMQ74_20::DoSerialize(int targetBuild)
{
    TKMQ75::DoSerialize(targetBuild);
    // Has to follow the base call, which puts the fixed value in this byte. Feedback 3 and
    // backlight 2 give 0x32, and the masks stop a value above 15 from spilling into the other
    // half.
    Memory().SetData(Q75Intensities, uint8_t((FFeedbackIntensity.Value() & 0x0F) << 4 | (FBacklightIntensity & 0x0F)));
}

void TKMQ74_20::DoDeserialize(int targetBuild)
{
    TKMQ75::DoDeserialize(targetBuild);
    const uint8_t intensities = Memory().Data(Q75Intensities);
    // The base class has already read the feedback half; the backlight half is extra here. 0x32
    // yields backlight 2 and feedback 3.
    FBacklightIntensity = intensities & 0x0F;
    FFeedbackIntensity.SetValue(uint8_t(intensities >> 4));
}

} // namespace Quorix
