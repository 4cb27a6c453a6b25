#include "Quorix/Core/Models/MotionGlassPanels.h"

#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Blocks/ThermostatBlocks.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/TestMode.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"

namespace Quorix {

namespace {

// The motion outputs follow the four buttons in the list: ids 16 to 128, internal ids 5 to 8.
constexpr int MotionPirFirstIdx = TKMQ42::MotionButtons + 1;
constexpr int MotionPirCount = 4;
constexpr int MotionThermostatId = 1;
constexpr int MotionSensorAddressIdx = 1;
enum TMotionPanelPir { mpDarkLight = 0, mpMotion = 1, mpMotionLD = 2, mpAbsence = 3 };

QString MotionPanelPirCaption(int sensor)
{
    switch (sensor) {
    case mpDarkLight: return Tr("Quorix.Core", "Dark/Light");
    case mpMotion: return Tr("Quorix.Core", "Motion");
    case mpMotionLD: return Tr("Quorix.Core", "Motion (LD)");
    default: return Tr("Quorix.Core", "Absence");
    }
}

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

} // namespace

TKMQ42::TKMQ42(TModuleType typeId)
    : TGlassPanel(typeId, MotionButtons, MotionButtons, &CreateMotionPanelChannels),
      TReportedAutoSendInterval(TAutoIntervalOption::aitPacketAA, 1, 0),
      FPirSensors(std::make_unique<TSubChannels<TPirChannel>>(Channels(), MotionPirFirstIdx,
                                                              MotionPirFirstIdx + MotionPirCount - 1))
{
    FPrograms.ProgramSteps().SetLimit(MotionProgramSteps);
}

TKMQ42::~TKMQ42() = default;

void TKMQ42::CreateMotionPanelChannels(TKMPB_V2& module, int channelCount)
{
    CreateHub(module);
    for (int i = 0; i < channelCount; ++i)
        AddButton<TPushButton_V2>(module, i)->SetHasFeedback(true);
    module.GetProgramCollection().ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatQ42_PB,
                                                         TSubChannels<TPushButton_V2>(module.Channels(), 1, channelCount));
    for (int i = 0; i < MotionPirCount; ++i) {
        const int index = MotionPirFirstIdx + i;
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

TPirParamArray& TKMQ42::PirArray(int sensor, TPirParamsE which) const
{
    return FPirSensors->GetChannelBySubIdx(sensor)->PirParams().GetArrayE(which);
}

void TKMQ42::SetBuild(int value)
{
    TGlassPanel::SetBuild(value);
    if (value > 0)
        FPrograms.ProgramSteps().SetLimit(MotionProgramSteps);
}

void TKMQ42::SetLightValue(int value)
{
    FLightValue = value;
    ModuleLinks().NotifyLinksStatusChanged();
}

void TKMQ42::SetTestModeEnabled(bool value)
{
    if (TTestMode* mode = FindTestMode(TestModes(), TTestModeType::tmPIR))
        mode->Enabled = value;
}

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
    memory.SetData(MotionAbsenceTimeout, uint8_t(absence.Timeout()));
    memory.SetData(MotionAbsenceMode, uint8_t(absence.Mode()));
    memory.SetData(MotionPirModeByte, FPirMode == TPirMode::pirLight ? MotionByteOn : 0);
    WriteButtonsAndSettings(MotionSettings, MotionProgramRun);
    WriteThermostatBlockV2(memory, Thermostat(), FPanelThermostat, MotionThermostat);
    memory.SetData(MotionKeyBeep, FKeyBeep ? MotionKeyBeepBit : 0);
    memory.SetData(MotionTerminator, CanSetTerminator() && Terminator() ? 1 : 0);
    WriteModuleActions(*this, MotionModuleActions);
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
    darkLightDark.SetMode(darkLightMode);
    motion.SetMode(motionMode);
    ReadPirArray(memory, MotionLDLightArray, PirArray(mpMotionLD, TPirParamsE::pirParamsLight));
    ReadPirArray(memory, MotionLDDarkArray, PirArray(mpMotionLD, TPirParamsE::pirParamsDark));
    const uint8_t sensitivity = memory.Data(MotionSensitivity);
    FSensitivity = sensitivity <= uint8_t(TPirSensitivity::pirHigh) ? TPirSensitivity(sensitivity) : TPirSensitivity::pirMedium;
    FOneButtonMode = memory.Data(MotionOneButtonMode) == MotionByteOn;
    PirArray(mpMotionLD, TPirParamsE::pirParamsDark).SetValue(memory.ReadWord(MotionLDDarkValue, false));
    absence.SetTimeout(memory.Data(MotionAbsenceTimeout));
    absence.SetMode(memory.Data(MotionAbsenceMode));
    FPirMode = memory.Data(MotionPirModeByte) == MotionByteOn ? TPirMode::pirLight : TPirMode::pirDark;
    ReadButtonsAndSettings(MotionSettings, MotionProgramRun);
    ReadThermostatBlockV2(memory, Thermostat(), FPanelThermostat, MotionThermostat);
    FKeyBeep = (memory.Data(MotionKeyBeep) & MotionKeyBeepBit) != 0;
    if (CanSetTerminator())
        SetTerminatorStatus(memory.Data(MotionTerminator) != 0);
    ReadModuleActions(*this, MotionModuleActions);
    ReadProgramSteps(memory, FPrograms.ProgramStepGroup(), MotionStepsAddress);
    SetLayer(memory.ReadWord(MotionLayer, false));
    SetCaption(memory.ReadString(MotionCaption, CaptionSize(), Caption()));
}

TKMQ42_2::TKMQ42_2() : TTouchPrintRevision(TModuleType::KMQ42_2, MotionRevisionActionLimit, MotionRevisionCapAddress) {}

} // namespace Quorix
