/*
 * Models two generations of a glass panel with four buttons, four motion-sensor outputs and a
 * thermostat, and translates their settings to and from the memory image. TKMQ42 creates the
 * channels, decodes the status frame and reaches the PIR parameters through PirArray for both
 * writing and reading. TKMQ42_20 builds on it with an output channel and a different memory
 * layout, so its serialise and deserialise replace the base's, while its factory defaults run
 * after the base's and override part of them. A setting's write address has to match the one it is
 * read from.
 */
#include "Quorix/Core/Models/MotionGlassPanels.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Blocks/PanelBlocks.h"
#include "Quorix/Core/Blocks/PushButtonBlocks.h"
#include "Quorix/Core/Blocks/ThermostatBlocks.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/TestMode.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Utils/Numbers.h"

#include <algorithm>

namespace Quorix {

namespace {

// The motion outputs follow the four buttons in the list: ids 16 to 128, internal ids 5 to 8.
constexpr int MotionPirFirstIdx = TKMQ42::MotionButtons + 1;
constexpr int MotionPirCount = 4;
constexpr int MotionThermostatId = 1;
constexpr int MotionSensorAddressIdx = 1;
// These are positions within the four outputs, not channel ids: mpMotionLD is 2, which is list
// position 7 and id ChannelBit(6) = 64. Reordering them would move captions, defaults and stored
// parameters to other channels.
enum TMotionPanelPir { mpDarkLight = 0, mpMotion = 1, mpMotionLD = 2, mpAbsence = 3 };

QString MotionPanelPirCaption(int sensor)
{
    switch (sensor) {
    case mpDarkLight: return QStringLiteral("Dark/Light");
    case mpMotion: return QStringLiteral("Motion");
    case mpMotionLD: return QStringLiteral("Motion (LD)");
    default: return QStringLiteral("Absence");
    }
}

// Byte addresses of the first-generation image. The parameter arrays lie four bytes apart, as 88,
// 92, 96 and 100 show. The steps area from 512 to 1021 also spans the layer word at 958 and the
// caption at 960, which fixes the order of the writes in DoSerialize.
constexpr int32_t MotionSettings = 80;
constexpr int32_t MotionDarkLightDarkValue = 84;
constexpr int32_t MotionDarkLightLightValue = 86;
constexpr int32_t MotionDarkLightDarkArray = 88;
constexpr int32_t MotionMotionArray = 92;
constexpr int32_t MotionLDLightArray = 96;
constexpr int32_t MotionLDDarkArray = 100;
constexpr int32_t MotionSensitivity = 104;
constexpr int32_t MotionOneButtonMode = 105;
constexpr int32_t MotionLDDarkValue = 106;
constexpr int32_t MotionAbsenceTimeout = 110;
constexpr int32_t MotionAbsenceMode = 111;
constexpr int32_t MotionPirModeByte = 112;
constexpr int32_t MotionProgramRun = 164;
constexpr int32_t MotionThermostat = 225;
constexpr int32_t MotionKeyBeep = 270;
constexpr int32_t MotionTerminator = 271;
constexpr int32_t MotionModuleActions = 272;
constexpr int32_t MotionStepsAddress = 512;
constexpr int32_t MotionStepsAreaLast = 1021;
constexpr int32_t MotionLayer = 958;
constexpr int32_t MotionCaption = 960;
constexpr uint8_t MotionKeyBeepBit = 0x40;
constexpr uint8_t MotionByteOn = 0xFF;

// The mode of a restartable timer with the factory timeout of the motion outputs.
constexpr int MotionTimeout = 120;
constexpr int MotionAbsenceFactoryTimeout = 152;

// Factory values: threshold (below 0: kept), reaction time, mode, timeout, flags.
struct TMotionPanelDefault
{
    int Sensor;
    TPirParamsE Array;
    TPirArrayDefaults Values;
};
constexpr TMotionPanelDefault MotionPanelDefaults[] = {
    {mpDarkLight, TPirParamsE::pirParamsDark, {384, 60, 0, 0, 0}},
    {mpDarkLight, TPirParamsE::pirParamsLight, {128, 0, 0, 0, 0}},
    {mpMotion, TPirParamsE::pirParamsLight, {-1, 0, TPirParamArray::RestartableTimer, MotionTimeout, 0}},
    {mpMotionLD, TPirParamsE::pirParamsLight, {376, 0, TPirParamArray::RestartableTimer, MotionTimeout, 1}},
    {mpMotionLD, TPirParamsE::pirParamsDark, {384, 5, 0, 0, 0}},
    {mpAbsence, TPirParamsE::pirParamsLight, {-1, 0, 0, MotionAbsenceFactoryTimeout, 0}},
};

constexpr int MotionRevisionActionLimit = 46;
constexpr int32_t MotionRevisionCapAddress = 502;

// ---- Generation 20 ----
constexpr int32_t Motion20TouchSettings = 0;
constexpr int32_t Motion20Buttons = 28;
constexpr int32_t Motion20LongPressedDelay = 108;
constexpr int32_t Motion20DualModeTime = 109;
constexpr int32_t Motion20Flags = 110;
constexpr uint8_t Motion20KeyBeepBit = 0x01;
constexpr uint8_t Motion20OneButtonBit = 0x02;
constexpr int32_t Motion20FeedbackIntensity = 111;
// The feedback intensity is kept in the upper four bits.
constexpr int Motion20FeedbackMax = 15;
constexpr int Motion20FeedbackDefault = 3;
constexpr int32_t Motion20DarkLightDarkValue = 112;
constexpr int32_t Motion20DarkLightLightValue = 114;
constexpr int32_t Motion20DarkLightDarkArray = 116;
constexpr int32_t Motion20DarkLightLightArray = 120;
constexpr int32_t Motion20MotionArray = 124;
constexpr int32_t Motion20LDDarkValue = 128;
constexpr int32_t Motion20LDLightValue = 130;
constexpr int32_t Motion20LDLightArray = 132;
constexpr int32_t Motion20LDDarkArray = 136;
constexpr int32_t Motion20AbsenceTimeout = 140;
constexpr int32_t Motion20AbsenceMode = 141;
constexpr int32_t Motion20PirModeByte = 142;
constexpr int32_t Motion20Reserved = 143;
constexpr int32_t Motion20FixedWord = 144;
constexpr uint32_t Motion20FixedWordValue = 60;
constexpr int32_t Motion20Palettes = 148;
constexpr int Motion20PaletteCount = 32;
// Fixed bytes behind the palettes: (first, last, value).
constexpr struct
{
    // The three ranges join up from 788 to 807, directly before the run of module-wide data, whose
    // zero bytes start at 808.
    int32_t From;
    int32_t To;
    uint8_t Value;
} Motion20FixedBytes[] = {{788, 791, 31}, {792, 795, 0}, {796, 807, 31}};
// The thermostat and the output caption lie in a gap inside the run: the 54-byte solar calendar at
// 820 ends at 873, and the 16 characters from 928 end at 943, one before the actions block at 944.
// A longer caption would run into that block.
constexpr int32_t Motion20Thermostat = 876;
constexpr int32_t Motion20OutputCaption = 928;
constexpr int Motion20OutputIdx = 18;
constexpr int Motion20OutputCaptionSize = 16;

// There is no row for mpMotion, so that output keeps what the base's table gave it: a restartable
// timer with the timeout 120. The rows that are here replace the base's values, for example 384 by
// 820 for the dark threshold of Dark/Light.
constexpr TMotionPanelDefault Motion20Defaults[] = {
    {mpDarkLight, TPirParamsE::pirParamsDark, {820, 60, 0, 0, 0}},
    {mpDarkLight, TPirParamsE::pirParamsLight, {384, 60, 0, 0, 0}},
    {mpMotionLD, TPirParamsE::pirParamsLight, {804, 0, 0, 0, 0}},
    {mpMotionLD, TPirParamsE::pirParamsDark, {820, 0, TPirParamArray::RestartableTimer, MotionTimeout, 0}},
    {mpAbsence, TPirParamsE::pirParamsLight, {-1, 0, 0, MotionAbsenceFactoryTimeout, 0}},
};

} // namespace

// The base constructor is handed a function to make the channels, since a virtual call from there
// would not reach this class. FPirSensors is a view of list positions 5 to 8 and is set up after
// the base.
TKMQ42::TKMQ42(TModuleType typeId)
    : TGlassPanel(typeId, MotionButtons, MotionButtons, &CreateMotionPanelChannels),
      TReportedAutoSendInterval(TAutoIntervalOption::aitPacketAA, 1, 0),
      FPirSensors(std::make_unique<TSubChannels<TPirChannel>>(Channels(), MotionPirFirstIdx,
                                                              MotionPirFirstIdx + MotionPirCount - 1))
{
    FPrograms.ProgramSteps().SetLimit(MotionProgramSteps);
}

TKMQ42::~TKMQ42() = default;

// Makes the channels in list order: hub, buttons from position 1, motion outputs from 5, then the
// thermostat. It works on the module passed in and must not touch members of TKMQ42, which are not
// constructed yet while the base constructor runs. The program-step groups get views over the same
// positions, so a change in the order has to be made in both.
void TKMQ42::CreateMotionPanelChannels(TKMPB_V2& module, int channelCount)
{
    CreateHub(module);
    for (int i = 0; i < channelCount; ++i)
        AddButton<TPushButton_V2>(module, i)->SetHasFeedback(true);
    module.GetProgramCollection().ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatQ42_PB,
                                                         TSubChannels<TPushButton_V2>(module.Channels(), 1, channelCount));
    for (int i = 0; i < MotionPirCount; ++i) {
        const int index = MotionPirFirstIdx + i;
        // For the first output the index is 5, so the id is ChannelBit(4) = 16 and the internal id
        // and list position are 5; the last output gets id 128.
        TPirChannel* channel = AddChannel<TPirChannel>(
            module, {.Id = ChannelBit(index - 1), .InternalId = index, .ChannelIdx = index,
                     .LimitType = TActionLimitType::altModule, .Limit = GlassActionLimit},
            2);
        channel->InitCaption(MotionPanelPirCaption(i));
    }
    module.GetProgramCollection().ProgramStepGroup().Add(
        TProgramStepTypeName::pstnSensor, TProgramStepActionType::psatQ42_Sensor,
        TSubChannels<TPirChannel>(module.Channels(), MotionPirFirstIdx, MotionPirFirstIdx + MotionPirCount - 1));
    AddGlassThermostat(module, MotionSensorAddressIdx, MotionThermostatId);
}

// Takes a sensor position from 0 to 3 and returns a reference, so callers change the channel's own
// parameters. The method is const, yet the array it returns is writable.
TPirParamArray& TKMQ42::PirArray(int sensor, TPirParamsE which) const
{
    return FPirSensors->GetChannelBySubIdx(sensor)->PirParams().GetArrayE(which);
}

// The limit is set again after the base has handled the build, so this class has the last word on
// it. A build of 0, which ReadModuleTypeFrame gives for some frames that are too short, leaves the
// limit alone here.
void TKMQ42::SetBuild(int value)
{
    TGlassPanel::SetBuild(value);
    if (value > 0)
        FPrograms.ProgramSteps().SetLimit(MotionProgramSteps);
}

std::vector<int32_t> TKMQ42::ProgramStatusAddresses() const
{
    return {MotionProgramRun};
}

void TKMQ42::SetLightValue(int value)
{
    FLightValue = value;
    ModuleLinks().NotifyLinksStatusChanged();
}

// Does nothing when the module has no PIR test mode.
void TKMQ42::SetTestModeEnabled(bool value)
{
    if (TTestMode* mode = FindTestMode(TestModes(), TTestModeType::tmPIR))
        mode->Enabled = value;
}

// The light value has ten bits: bits 4 and 5 of data 2 are the high ones and data 3 is the low
// byte. With data 2 = 0xB0 and data 3 = 0x20 the test mode is on and the value is 3 * 256 + 32 =
// 800. Data 7 is the last byte read, hence the size of 8.
void TKMQ42::HandleModuleStatus(const TPacket& packet)
{
    TGlassPanel::HandleModuleStatus(packet);
    CheckDataSize(packet, 8);
    SetTestModeEnabled((packet.Data(2) & 0x80) != 0);
    ReportAutoSendInterval(packet.Data(7));
    SetLightValue(((packet.Data(2) >> 4) & 0x03) << 8 | packet.Data(3));
}

void TKMQ42::DoFactoryDefaults()
{
    TGlassPanel::DoFactoryDefaults();
    FKeyBeep = true;
    FOneButtonMode = false;
    FSensitivity = TPirSensitivity::pirMedium;
    FPirMode = TPirMode::pirDark;
    for (int i = 0; i < MotionPirCount; ++i)
        FPirSensors->GetChannelBySubIdx(i)->InitCaption(MotionPanelPirCaption(i));
    for (int i = 0; i < PushButtons().Count(); ++i) {
        TPushButton_V2& button = *PushButtons().GetChannelBySubIdx(i);
        InitNumberedCaption(button, PushButtonCaptionFormat(), i + 1);
        button.SetResponseTime(TResponseTime::rt65ms);
        button.SetBacklight(1);
    }
    for (const TMotionPanelDefault& d : MotionPanelDefaults)
        d.Values.ApplyTo(PirArray(d.Sensor, d.Array));
}

void TKMQ42::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    const TPirParamArray& darkLightDark = PirArray(mpDarkLight, TPirParamsE::pirParamsDark);
    const TPirParamArray& motionLDDark = PirArray(mpMotionLD, TPirParamsE::pirParamsDark);
    const TPirParamArray& absence = PirArray(mpAbsence, TPirParamsE::pirParamsLight);
    memory.WriteWord(MotionDarkLightDarkValue, uint16_t(darkLightDark.Value()), false);
    memory.WriteWord(MotionDarkLightLightValue, uint16_t(PirArray(mpDarkLight, TPirParamsE::pirParamsLight).Value()), false);
    WritePirArray(memory, MotionDarkLightDarkArray, darkLightDark);
    WritePirArray(memory, MotionMotionArray, PirArray(mpMotion, TPirParamsE::pirParamsLight));
    WritePirArray(memory, MotionLDLightArray, PirArray(mpMotionLD, TPirParamsE::pirParamsLight));
    WritePirArray(memory, MotionLDDarkArray, motionLDDark);
    memory.SetData(MotionSensitivity, uint8_t(FSensitivity));
    memory.SetData(MotionOneButtonMode, FOneButtonMode ? MotionByteOn : 0);
    WritePirThresholds(memory, MotionLDDarkValue, motionLDDark.Value());
    // The absence output stores its timeout and mode in two single bytes instead of a four-byte
    // array; its threshold and reaction time are not written.
    memory.SetData(MotionAbsenceTimeout, uint8_t(absence.Timeout()));
    memory.SetData(MotionAbsenceMode, uint8_t(absence.Mode()));
    memory.SetData(MotionPirModeByte, FPirMode == TPirMode::pirLight ? MotionByteOn : 0);
    WriteButtonsAndSettings(MotionSettings, MotionProgramRun);
    WriteThermostatBlockV2(memory, Thermostat(), FPanelThermostat, MotionThermostat);
    memory.SetData(MotionKeyBeep, FKeyBeep ? MotionKeyBeepBit : 0);
    // A terminator that the tool can't set is written as 0, whatever state was reported.
    memory.SetData(MotionTerminator, CanSetTerminator() && Terminator() ? 1 : 0);
    WriteModuleActions(*this, MotionModuleActions);
    // Has to come before the layer and caption writes: the cleared area ends at 1021 and would
    // wipe what they put at 958 and 960. It also clears the remains of a longer step list written
    // earlier.
    memory.Fill(MotionStepsAddress, MotionStepsAreaLast, 0);
    WriteProgramSteps(memory, FPrograms.ProgramStepGroup(), MotionStepsAddress);
    memory.WriteWord(MotionLayer, uint16_t(Layer()), false);
    memory.WriteString(Caption(), MotionCaption, CaptionSize(), 0);
}

void TKMQ42::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    TPirParamArray& darkLightDark = PirArray(mpDarkLight, TPirParamsE::pirParamsDark);
    TPirParamArray& motion = PirArray(mpMotion, TPirParamsE::pirParamsLight);
    TPirParamArray& absence = PirArray(mpAbsence, TPirParamsE::pirParamsLight);
    darkLightDark.SetValue(memory.ReadWord(MotionDarkLightDarkValue, false));
    PirArray(mpDarkLight, TPirParamsE::pirParamsLight).SetValue(memory.ReadWord(MotionDarkLightLightValue, false));
    // The modes of the "Dark/Light" dark array and of the "Motion" output keep their values.
    const int darkLightMode = darkLightDark.Mode();
    const int motionMode = motion.Mode();
    ReadPirArray(memory, MotionDarkLightDarkArray, darkLightDark);
    ReadPirArray(memory, MotionMotionArray, motion);
    // Put back after the reads; doing it earlier would let the arrays from the image replace the
    // modes.
    darkLightDark.SetMode(darkLightMode);
    motion.SetMode(motionMode);
    ReadPirArray(memory, MotionLDLightArray, PirArray(mpMotionLD, TPirParamsE::pirParamsLight));
    ReadPirArray(memory, MotionLDDarkArray, PirArray(mpMotionLD, TPirParamsE::pirParamsDark));
    const uint8_t sensitivity = memory.Data(MotionSensitivity);
    // A byte above pirHigh, such as 0xFF, gives medium, so the field doesn't take a value outside
    // the enumeration.
    FSensitivity = sensitivity <= uint8_t(TPirSensitivity::pirHigh) ? TPirSensitivity(sensitivity) : TPirSensitivity::pirMedium;
    // Exactly 0xFF counts as on, which is what DoSerialize writes; a 1 reads as off.
    FOneButtonMode = memory.Data(MotionOneButtonMode) == MotionByteOn;
    PirArray(mpMotionLD, TPirParamsE::pirParamsDark).SetValue(memory.ReadWord(MotionLDDarkValue, false));
    absence.SetTimeout(memory.Data(MotionAbsenceTimeout));
    absence.SetMode(memory.Data(MotionAbsenceMode));
    FPirMode = memory.Data(MotionPirModeByte) == MotionByteOn ? TPirMode::pirLight : TPirMode::pirDark;
    ReadButtonsAndSettings(MotionSettings, MotionProgramRun);
    ReadThermostatBlockV2(memory, Thermostat(), FPanelThermostat, MotionThermostat);
    FKeyBeep = (memory.Data(MotionKeyBeep) & MotionKeyBeepBit) != 0;
    // Where the terminator can't be set, the byte is ignored and the state known so far stays.
    if (CanSetTerminator())
        SetTerminatorStatus(memory.Data(MotionTerminator) != 0);
    ReadModuleActions(*this, MotionModuleActions);
    ReadProgramSteps(memory, FPrograms.ProgramStepGroup(), MotionStepsAddress);
    SetLayer(memory.ReadWord(MotionLayer, false));
    SetCaption(memory.ReadString(MotionCaption, CaptionSize(), Caption()));
}

TKMQ42_2::TKMQ42_2() : TTouchPrintRevision(TModuleType::KMQ42_2, MotionRevisionActionLimit, MotionRevisionCapAddress) {}

// ---- TKMQ42_20 ---------------------------------------------------------------------------------

TKMQ42_20::TKMQ42_20()
    : TTerminatorRevision(TModuleType::KMQ42_20),
      FCommonRun(std::make_unique<TCommonRun>(*this, CommonRuns::KMQ42_20))
{
    // The output gets list position 18, outside the range of the buttons and motion outputs, so
    // the views over positions 1 to 8 don't take it in.
    FOpenCollector = AddChannel<TOpenCollector>(
        *this, {.Id = Motion20OutputIdx, .InternalId = Motion20OutputIdx, .ChannelIdx = Motion20OutputIdx,
                .Options = {TChannelOption::coCanEditName, TChannelOption::coLocal},
                .LimitType = TActionLimitType::altModule, .Limit = ActionLimit, .CaptionSize = Motion20OutputCaptionSize});
    FOpenCollector->InitCaption(QStringLiteral("Output"));
    SetModuleActionLimit(ActionLimit);
    FPrograms.ProgramSteps().SetLimit(ProgramSteps);
    FFeedbackIntensity = TFeedbackIntensity(1, Motion20FeedbackMax);
}

TKMQ42_20::~TKMQ42_20() = default;

bool TKMQ42_20::CanSkipRead(int addr) const
{
    return TModule::CanSkipRead(addr) || FCommonRun->CanSkipRead(addr);
}

// TKMQ42::SetBuild, reached through the base, puts in the first generation's step limit for a
// build above 0, so this one must be set after it.
void TKMQ42_20::SetBuild(int value)
{
    TTerminatorRevision::SetBuild(value);
    if (value > 0)
        FPrograms.ProgramSteps().SetLimit(ProgramSteps);
}

// This generation's light value comes in a frame of its own with two full bytes, not in the status
// frame: data 1 = 0x03 and data 2 = 0x20 give 800. The base handles the packet first, whatever its
// command.
void TKMQ42_20::DoTranslatePacket(const TPacket& packet)
{
    TTerminatorRevision::DoTranslatePacket(packet);
    if (packet.Command() != Cmd::SensorRawData)
        return;
    CheckDataSize(packet, 3);
    SetLightValue(packet.Data(1) << 8 | packet.Data(2));
}

// Doesn't call the base, which would take data 3 as the low byte of the light value, while here it
// holds flags. Bits 4 and 5 are inverted: set means program steps off. With data 3 = 0x90 the
// thermostat's steps are inactive, the output's steps are enabled, and the output is unlocked (bit
// 6 clear) and on (bit 7 set).
void TKMQ42_20::HandleModuleStatus(const TPacket& packet)
{
    CheckDataSize(packet, 8);
    SetTestModeEnabled((packet.Data(2) & 0x80) != 0);
    const uint8_t flags = packet.Data(3);
    Thermostat().SetProgramStepsActive((flags & 0x10) == 0);
    FOpenCollector->SetProgramStepsEnabled((flags & 0x20) == 0);
    FOpenCollector->SetLocked((flags & 0x40) != 0);
    FOpenCollector->SetState((flags & 0x80) != 0 ? TOpenCollectorStatus::ocOn : TOpenCollectorStatus::ocOff);
    ReportAutoSendInterval(packet.Data(7));
    ModuleLinks().NotifyLinksStatusChanged();
}

void TKMQ42_20::DoFactoryDefaults()
{
    TTerminatorRevision::DoFactoryDefaults();
    FFeedbackIntensity.SetValue(Motion20FeedbackDefault);
    for (const TMotionPanelDefault& d : Motion20Defaults)
        d.Values.ApplyTo(PirArray(d.Sensor, d.Array));
    FTouchSettings = TAdvancedCapParameterProvider::Provide(TypeId(), TTouchSensitivity::tsNormal);
}

// Writes the image without the base's method, whose addresses belong to the other layout. The
// palettes, the fixed word and the fixed bytes are written each time, and DoDeserialize doesn't
// read them.
void TKMQ42_20::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    WriteAdvancedCapParameters(memory, FTouchSettings, Motion20TouchSettings);
    WritePushButtonBlock(memory, TPushButtonView(Channels(), PushButtons().FromIdx(), PushButtons().ToIdx()), Motion20Buttons);
    memory.SetData(Motion20LongPressedDelay, FormatLongPressedDelay(TypeId(), FLongPressedDelay));
    memory.SetData(Motion20DualModeTime, FormatDualModeLongPressedTime(TypeId(), FDualModeLongPressedTime));
    // Key beep alone gives 1, one-button mode alone 2, both 3; the other bits are written 0.
    memory.SetData(Motion20Flags, uint8_t((FKeyBeep ? Motion20KeyBeepBit : 0) | (OneButtonMode() ? Motion20OneButtonBit : 0)));
    // A value beyond the four bits would wrap into a small one.
    memory.SetData(Motion20FeedbackIntensity, uint8_t(std::min<int>(FFeedbackIntensity.Value(), Motion20FeedbackMax) << 4));
    memory.WriteWord(Motion20DarkLightDarkValue, uint16_t(PirArray(mpDarkLight, TPirParamsE::pirParamsDark).Value()), false);
    memory.WriteWord(Motion20DarkLightLightValue, uint16_t(PirArray(mpDarkLight, TPirParamsE::pirParamsLight).Value()), false);
    WritePirArray(memory, Motion20DarkLightDarkArray, PirArray(mpDarkLight, TPirParamsE::pirParamsDark));
    WritePirArray(memory, Motion20DarkLightLightArray, PirArray(mpDarkLight, TPirParamsE::pirParamsLight));
    // The reaction times of the motion outputs are written 0.
    WritePirArray(memory, Motion20MotionArray, PirArray(mpMotion, TPirParamsE::pirParamsLight));
    // Must follow the array write, which fills this byte too; the other way round the model's
    // reaction time would end up in the image.
    memory.SetData(Motion20MotionArray, 0);
    WritePirThresholds(memory, Motion20LDDarkValue, PirArray(mpMotionLD, TPirParamsE::pirParamsDark).Value());
    WritePirArray(memory, Motion20LDLightArray, PirArray(mpMotionLD, TPirParamsE::pirParamsLight));
    memory.SetData(Motion20LDLightArray, 0);
    WritePirArray(memory, Motion20LDDarkArray, PirArray(mpMotionLD, TPirParamsE::pirParamsDark));
    memory.SetData(Motion20LDDarkArray, 0);
    const TPirParamArray& absence = PirArray(mpAbsence, TPirParamsE::pirParamsLight);
    memory.SetData(Motion20AbsenceTimeout, uint8_t(absence.Timeout()));
    memory.SetData(Motion20AbsenceMode, uint8_t(absence.Mode()));
    // Light is stored as 1 here, not 0xFF as in the first layout, and the read takes a nonzero
    // byte as light.
    memory.SetData(Motion20PirModeByte, PirMode() == TPirMode::pirLight ? 1 : 0);
    memory.SetData(Motion20Reserved, 0);
    memory.WriteLongWord(Motion20FixedWord, Motion20FixedWordValue, false);
    // A newly made palette set is written, not one that the model holds, so palettes that the
    // image had before are overwritten.
    WriteColorPalettes(memory, Motion20Palettes, TColorPalettes(Motion20PaletteCount));
    for (const auto& fixed : Motion20FixedBytes)
        memory.Fill(fixed.From, fixed.To, fixed.Value);
    WriteSensorWithOutputsBlock(memory, Thermostat(), *this, Motion20Thermostat);
    memory.WriteString(FOpenCollector->GetCaption(), Motion20OutputCaption, Motion20OutputCaptionSize, 0);
    // The run starts at 808, and its parts surround the thermostat and output bytes written above.
    // It brings in the alarms, module actions, program steps, layer and module caption, which is
    // why this method has no writes of its own for them.
    FCommonRun->Write();
}

void TKMQ42_20::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    ReadAdvancedCapParameters(memory, FTouchSettings, Motion20TouchSettings);
    ReadPushButtonBlock(memory, TPushButtonView(Channels(), PushButtons().FromIdx(), PushButtons().ToIdx()), Motion20Buttons);
    FLongPressedDelay = ParseLongPressedDelay(TypeId(), memory.Data(Motion20LongPressedDelay));
    FDualModeLongPressedTime = ParseDualModeLongPressedTime(TypeId(), memory.Data(Motion20DualModeTime));
    FKeyBeep = (memory.Data(Motion20Flags) & Motion20KeyBeepBit) != 0;
    SetOneButtonMode((memory.Data(Motion20Flags) & Motion20OneButtonBit) != 0);
    // Undoes the shift of the write: 0x30 gives 3, and the result can't exceed 15.
    FFeedbackIntensity.SetValue(memory.Data(Motion20FeedbackIntensity) >> 4);
    PirArray(mpDarkLight, TPirParamsE::pirParamsDark).SetValue(memory.ReadWord(Motion20DarkLightDarkValue, false));
    PirArray(mpDarkLight, TPirParamsE::pirParamsLight).SetValue(memory.ReadWord(Motion20DarkLightLightValue, false));
    ReadPirArray(memory, Motion20DarkLightDarkArray, PirArray(mpDarkLight, TPirParamsE::pirParamsDark));
    ReadPirArray(memory, Motion20DarkLightLightArray, PirArray(mpDarkLight, TPirParamsE::pirParamsLight));
    ReadPirArray(memory, Motion20MotionArray, PirArray(mpMotion, TPirParamsE::pirParamsLight));
    PirArray(mpMotionLD, TPirParamsE::pirParamsDark).SetValue(memory.ReadWord(Motion20LDDarkValue, false));
    PirArray(mpMotionLD, TPirParamsE::pirParamsLight).SetValue(memory.ReadWord(Motion20LDLightValue, false));
    ReadPirArray(memory, Motion20LDLightArray, PirArray(mpMotionLD, TPirParamsE::pirParamsLight));
    ReadPirArray(memory, Motion20LDDarkArray, PirArray(mpMotionLD, TPirParamsE::pirParamsDark));
    TPirParamArray& absence = PirArray(mpAbsence, TPirParamsE::pirParamsLight);
    absence.SetTimeout(memory.Data(Motion20AbsenceTimeout));
    absence.SetMode(memory.Data(Motion20AbsenceMode));
    SetPirMode(memory.Data(Motion20PirModeByte) != 0 ? TPirMode::pirLight : TPirMode::pirDark);
    ReadSensorWithOutputsBlock(memory, Thermostat(), *this, Motion20Thermostat);
    FOpenCollector->SetCaption(memory.ReadString(Motion20OutputCaption, Motion20OutputCaptionSize, FOpenCollector->GetCaption()));
    // Uses the same layout object as the write, so the actions, program steps, layer and module
    // caption come back from the addresses they were written to.
    FCommonRun->Read();
}

} // namespace Quorix
