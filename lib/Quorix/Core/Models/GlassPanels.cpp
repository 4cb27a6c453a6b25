/*
 * Maps glass panels with touch buttons and a thermostat to their memory image. The constructor
 * takes the channels made through the base class, finds the thermostat among them and sets the
 * panel's limits. Buttons, settings, alarm times and solar calendar go through a pair of helpers
 * that take their start addresses as arguments, while DoSerialize and DoDeserialize handle the
 * rest in one of two layouts chosen by the target build. Each write has its matching read, and the
 * two must stay in step.
 */
#include "Quorix/Core/Models/GlassPanels.h"

#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Blocks/PushButtonBlocks.h"
#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Blocks/ThermostatBlocks.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"

namespace Quorix {

namespace {

constexpr int GlassButtons = 8;
constexpr int GlassThermostatInternalId = 128;
constexpr int GlassSensorAddressIdx = 1;

// The settings run behind the button records: offsets from its start.
constexpr int32_t GlassSettings = 160;
// Added to GlassSettings, these give 160 to 163 for the four settings bytes.
constexpr int32_t GlassLongPressedDelay = 0;
constexpr int32_t GlassDualModeTime = 1;
constexpr int32_t GlassBacklightIntensity = 2;
constexpr int32_t GlassFeedbackIntensity = 3;
// The program run: offsets from the program-status byte.
constexpr int32_t GlassAlarm1 = 1;
constexpr int32_t GlassAlarm2 = 5;
constexpr int32_t GlassSolarCalendar = 9;
// From here down to the caption the values are addresses in the image itself: DoSerialize and
// DoDeserialize use them without adding the start of the program run.
constexpr int32_t GlassThermostat = 225;
constexpr int32_t GlassFirstKeyBeep = 268;
constexpr int32_t GlassKeyBeep = 270;
constexpr int32_t GlassTerminator = 271;
constexpr int32_t GlassModuleActions = 272;
constexpr int32_t GlassStepsAddress = 512;
constexpr int32_t GlassTail = 956;
constexpr int32_t GlassLayer = 958;
constexpr int32_t GlassCaption = 960;
constexpr uint8_t GlassKeyBeepBit = 0x40;

constexpr int GlassFeedbackMax = 41;
constexpr uint8_t GlassBacklightDefault = 5;
constexpr int GlassLastOldPcbBuild = 0x1318;
// The touch registers of the revisions follow their 46 actions.
constexpr int GlassRevisionActionLimit = 46;
// The actions start at 272 and 46 of them at 5 bytes each take 230 bytes, so the first free
// address is 502. A higher action limit would run into the touch registers.
constexpr int32_t GlassRevisionCapAddress = 502;

} // namespace

// ---- TGlassPanel -------------------------------------------------------------------------------

TGlassPanel::TGlassPanel(TModuleType typeId, int channelCount, int touchPanes, TChannelMaker makeChannels)
    : TKMPB_V2(typeId, channelCount, makeChannels), FTouchPanes(touchPanes)
{
    TBusAddresses& addresses = Addresses();
    addresses.SetAddressType(GlassSensorAddressIdx, TAddressType::atSensor);
    addresses.SetCaption(GlassSensorAddressIdx, Tr("Quorix.Core", "Thermostat"));
    for (int i = 0; i < PushButtons().Count(); ++i)
        PushButtons().GetChannelBySubIdx(i)->SetInternalId(i + 1);
    // The thermostat is found by its type because the channel maker decides where it goes.
    // RequestSensorStatus, DoSerialize and DoDeserialize use FSensor without a null check, so a
    // maker has to add one.
    for (TChannel* channel : Channels())
        if (auto* sensor = dynamic_cast<TTemperatureSensorWithOutputs*>(channel))
            FSensor = sensor;
    SetCaptionSize(NewerCaptionSize - 1);
    FFeedbackIntensity = TFeedbackIntensity(1, GlassFeedbackMax);
    // Needs the complete channel list, since it sets the limit on the channels present at this
    // moment.
    SetModuleActionLimit(GlassActionLimit);
}

// The buttons come first; the thermostat then takes the next free channel index.
void TGlassPanel::CreateGlassChannels(TKMPB_V2& module, int channelCount)
{
    CreateChannels(module, channelCount);
    AddGlassThermostat(module, GlassSensorAddressIdx);
}

TTemperatureSensorWithOutputs* TGlassPanel::AddGlassThermostat(TKMPB_V2& module, int addressIdx, int id)
{
    // Slots are only added, never removed: index 1 needs a count of 2, and a panel that already
    // has more keeps them.
    if (module.Addresses().Count() <= addressIdx)
        module.Addresses().SetCount(addressIdx + 1);
    // The count before adding is the index the new channel gets. It is also both ends of the
    // one-channel range for the thermostat's program steps below.
    const int index = module.Channels().Count();
    TTemperatureSensorWithOutputs* sensor = AddPanelThermostat(
        module, {.Id = uint8_t(id), .InternalId = GlassThermostatInternalId, .ChannelIdx = index,
                 .LimitType = TActionLimitType::altModule, .Limit = GlassActionLimit, .AddressIdx = addressIdx});
    module.GetProgramCollection().ProgramStepGroup().Add(
        TProgramStepTypeName::pstnThermostat, TProgramStepActionType::psatThermostat,
        TSubChannels<TTemperatureSensorWithOutputs>(module.Channels(), index, index));
    return sensor;
}

void TGlassPanel::SetModuleActionLimit(int limit)
{
    for (TChannel* channel : Channels())
        SetActionLimit(*channel, TActionLimitType::altModule, limit);
}

TChannel* TGlassPanel::GetTemperatureSensor()
{
    return FSensor;
}

void TGlassPanel::SetBuild(int value)
{
    TKMPB_V2::SetBuild(value);
    // The build decides how many program steps fit, so it should be set before steps are read or
    // written. A build of 0 or less leaves the limit as it is.
    if (value > 0)
        FPrograms.ProgramSteps().SetLimit(value < FirstShortStepsBuild ? GlassProgramSteps : GlassShortProgramSteps);
}

std::vector<int32_t> TGlassPanel::ProgramStatusAddresses() const
{
    return {GlassSettings + ProgramRunBehindSettings};
}

void TGlassPanel::RequestSensorStatus()
{
    TKMPB_V2::RequestSensorStatus();
    FSensor->RequestStatus();
}

void TGlassPanel::Tx_ActiveProgram()
{
    Tx_SelectActiveProgram(*this);
}

void TGlassPanel::WriteProtect()
{
    // Unlike the push-button family the panel writes its serial and address bytes itself.
    TModule::WriteProtect();
}

void TGlassPanel::DoFactoryDefaults()
{
    TKMPB_V2::DoFactoryDefaults();
    for (int i = 0; i < PushButtons().Count(); ++i) {
        TPushButton_V2& button = *PushButtons().GetChannelBySubIdx(i);
        button.SetBacklight(0);
        // Only buttons with a touch pane get the plain numbered caption, on a two-pane panel
        // buttons 1 and 2; the others keep what the base class gave them.
        if (i < FTouchPanes)
            InitNumberedCaption(button, PushButtonCaptionFormat(), i + 1);
    }
    FLongPressedDelay = TLongPressedDelay::lpd1s;
    FDualModeLongPressedTime = TLongPressedTime::lpr2s;
    FLedBacklightIntensity = GlassBacklightDefault;
    FFeedbackIntensity.SetValue(GlassFeedbackMax);
    FPanelThermostat = {.HighAlarm1 = true, .HighAlarm2 = true, .CycleButton = false, .ModeFeedback = false};
    FKeyBeep = true;
}

// Writes the part common to both layouts. The settings and the program run have separate start
// addresses, so a caller can place them independently; the button block stays at 0.
void TGlassPanel::WriteButtonsAndSettings(int32_t settings, int32_t programRun)
{
    TModuleMemory& memory = Memory();
    WritePushButtonBlock(memory, TPushButtonView(Channels(), PushButtons().FromIdx(), PushButtons().ToIdx()), 0);
    memory.SetData(settings + GlassLongPressedDelay, FormatLongPressedDelay(TypeId(), FLongPressedDelay));
    memory.SetData(settings + GlassDualModeTime, FormatDualModeLongPressedTime(TypeId(), FDualModeLongPressedTime));
    memory.SetData(settings + GlassBacklightIntensity, FLedBacklightIntensity);
    memory.SetData(settings + GlassFeedbackIntensity, FFeedbackIntensity.Value());
    memory.SetData(programRun, GetProgramStatusByte(this));
    WriteAlarmTimes(memory, FPrograms.GetAlarm(0), programRun + GlassAlarm1);
    WriteAlarmTimes(memory, FPrograms.GetAlarm(1), programRun + GlassAlarm2);
    WriteSolarCalendar(memory, FPrograms.SolarCalendar(), programRun + GlassSolarCalendar, false);
}

// Must use the same two start addresses as the write, or each field is taken from a wrong byte.
void TGlassPanel::ReadButtonsAndSettings(int32_t settings, int32_t programRun)
{
    const TModuleMemory& memory = Memory();
    ReadPushButtonBlock(memory, TPushButtonView(Channels(), PushButtons().FromIdx(), PushButtons().ToIdx()), 0);
    FLongPressedDelay = ParseLongPressedDelay(TypeId(), memory.Data(settings + GlassLongPressedDelay));
    FDualModeLongPressedTime = ParseDualModeLongPressedTime(TypeId(), memory.Data(settings + GlassDualModeTime));
    FLedBacklightIntensity = memory.Data(settings + GlassBacklightIntensity);
    FFeedbackIntensity.SetValue(memory.Data(settings + GlassFeedbackIntensity));
    SetProgramStatusByte(this, memory.Data(programRun));
    ReadAlarmTimes(memory, FPrograms.GetAlarm(0), programRun + GlassAlarm1);
    ReadAlarmTimes(memory, FPrograms.GetAlarm(1), programRun + GlassAlarm2);
    ReadSolarCalendar(memory, FPrograms.SolarCalendar(), programRun + GlassSolarCalendar, false);
}

void TGlassPanel::DoSerialize(int targetBuild)
{
    TModuleMemory& memory = Memory();
    WriteButtonsAndSettings(GlassSettings);
    // Newer layouts move the key beep from 268 to 270 and add tail, layer, caption and terminator.
    // The thermostat block starts at 225 in both, but in a different form.
    if (targetBuild > LastFirstLayoutBuild) {
        WriteThermostatBlockV2(memory, *FSensor, FPanelThermostat, GlassThermostat);
        memory.SetData(GlassKeyBeep, FKeyBeep ? GlassKeyBeepBit : 0);
        memory.WriteWord(GlassTail, 0, false);
        memory.WriteWord(GlassLayer, uint16_t(Layer()), false);
        memory.WriteString(Caption(), GlassCaption, CaptionSize(), 0);
        // Stores 1 only if the terminator can be set and is on; a panel that cannot set it gets 0.
        memory.SetData(GlassTerminator, CanSetTerminator() && Terminator() ? 1 : 0);
    } else {
        WriteThermostatBlock(memory, *FSensor, FPanelThermostat, GlassThermostat);
        memory.SetData(GlassFirstKeyBeep, FKeyBeep ? GlassKeyBeepBit : 0);
    }
    // The actions start at 272 in both layouts, right behind the terminator byte at 271.
    WriteModuleActions(*this, GlassModuleActions);
    // With 85 steps (builds 0x1409 to 0x1414) the steps run into the tail and win over it.
    WriteProgramSteps(memory, FPrograms.ProgramStepGroup(), GlassStepsAddress);
}

void TGlassPanel::DoDeserialize(int targetBuild)
{
    const TModuleMemory& memory = Memory();
    ReadButtonsAndSettings(GlassSettings);
    // With the first layout the layer, caption and terminator keep their present values, as that
    // image has no place for them.
    if (targetBuild > LastFirstLayoutBuild) {
        FKeyBeep = (memory.Data(GlassKeyBeep) & GlassKeyBeepBit) != 0;
        // Where the terminator cannot be set, the stored byte is ignored and the status stays
        // untouched.
        if (CanSetTerminator())
            SetTerminatorStatus(memory.Data(GlassTerminator) != 0);
        SetLayer(memory.ReadWord(GlassLayer, false));
        SetCaption(memory.ReadString(GlassCaption, CaptionSize(), Caption()));
        ReadThermostatBlockV2(memory, *FSensor, FPanelThermostat, GlassThermostat);
    } else {
        FKeyBeep = (memory.Data(GlassFirstKeyBeep) & GlassKeyBeepBit) != 0;
        ReadThermostatBlock(memory, *FSensor, FPanelThermostat, GlassThermostat);
    }
    ReadModuleActions(*this, GlassModuleActions);
    ReadProgramSteps(memory, FPrograms.ProgramStepGroup(), GlassStepsAddress);
}

// ---- Members -----------------------------------------------------------------------------------

TKMQ30::TKMQ30(TModuleType typeId) : TGlassPanel(typeId, GlassButtons, 1)
{
    // The argument is the number of touch panes plus one: 2 here, 3 and 5 for the panels with two
    // and four panes.
    SetVirtualButtons(2);
}

TKMQ31::TKMQ31(TModuleType typeId) : TGlassPanel(typeId, GlassButtons, 2)
{
    SetVirtualButtons(3);
}

bool TKMQ31::IsNewPcb()
{
    // Both conditions have to hold: 0x1319 is odd and above 0x1318 and counts as new, while 0x131A
    // is even and 0x1317 too low.
    return Build() % 2 == 1 && Build() > GlassLastOldPcbBuild;
}

TKMQ32::TKMQ32(TModuleType typeId) : TGlassPanel(typeId, GlassButtons, 4)
{
    SetVirtualButtons(5);
}

TKMQ30_2::TKMQ30_2() : TTouchPrintRevision(TModuleType::KMQ30_2, GlassRevisionActionLimit, GlassRevisionCapAddress) {}

TKMQ31_2::TKMQ31_2() : TTouchPrintRevision(TModuleType::KMQ31_2, GlassRevisionActionLimit, GlassRevisionCapAddress) {}

TKMQ32_2::TKMQ32_2() : TTouchPrintRevision(TModuleType::KMQ32_2, GlassRevisionActionLimit, GlassRevisionCapAddress) {}

bool SupportsCapParameters(TModule* module)
{
    // A null module gives false, since a dynamic_cast of a null pointer yields null.
    return dynamic_cast<ICapParameters*>(module) != nullptr;
}

} // namespace Quorix
