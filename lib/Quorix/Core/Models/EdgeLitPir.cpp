/*
 * Builds the edge-lit panels with motion and light outputs, follows their packets and moves their
 * settings to and from module memory. The constructor creates the channels and groups them into
 * program steps; the sensor outputs are later reached through their position in FPirSensors.
 * Status and raw light packets update the live state and then notify the links. DoSerialize and
 * DoDeserialize let the base class handle the common panel part and add the sensor parameters and
 * four edge colour options at fixed addresses. The concrete types run the shared defaults first
 * and then replace some of them through SetMemberDefaults.
 */
#include "Quorix/Core/Models/EdgeLitPir.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Blocks/PanelBlocks.h"
#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/TestMode.h"
#include "Quorix/Memory.h"
#include "Quorix/Rounding.h"
#include "Quorix/Utils/Numbers.h"

#include <array>

namespace Quorix {

namespace {

constexpr TEdgeLitLayout ELPLayout{{916, 68, 1256, 66}, {916, 64, 1240, 68}};
constexpr int ELPProgramSteps = 66;
constexpr int ELPButtonCount = 2;
// The sensor outputs start at channel 3 and must end before channel 9, which the thermostat takes,
// so there is room for six.
constexpr int ELPFirstPirIdx = 3;
constexpr int ELPPirArrays = 2;
constexpr int ELPThermostatIdx = 9;

// Writing, reading and the program status addresses all use this one table, which keeps them in
// step.
constexpr TEdgeLitPlaces ELPPlaces{68, 116, 120, 764, 780, 848, 900, 1652};
constexpr int32_t ELPMemberByte = 71;
constexpr uint8_t ELPMemberValue = 0x30;
// From here to address 115 the sensor settings follow each other without a gap: two threshold
// words, three arrays of 4 bytes, two blocks of 12, two absence bytes and a zero word. Widening
// one of them would run into the next.
constexpr int32_t ELPDarkValue = 72;
constexpr int32_t ELPLightValue = 74;
constexpr int32_t ELPDarkArray = 76;
constexpr int32_t ELPLightArray = 80;
constexpr int32_t ELPMotionArray = 84;
constexpr int32_t ELPLightMotion1 = 88;
constexpr int32_t ELPLightMotion2 = 100;
constexpr int32_t ELPAbsence = 112;
constexpr int32_t ELPZeroWord = 114;
constexpr int32_t ELPDarkAmbient = 760;
constexpr int32_t ELPContinuous = 768;
constexpr int32_t ELPSlow = 772;
constexpr int32_t ELPFast = 776;

// Data 2 and 7 of the module status frame.
constexpr int ELPTestModeByte = 2;
constexpr uint8_t ELPTestModeOn = 0x80;
constexpr int ELPIntervalByte = 7;

// The light threshold of a light-dependent motion output is its dark threshold less 2 %.
constexpr double ELPLightShare = 0.98;
constexpr uint8_t ELPMemberEdgeIndex = 31;

constexpr TPirArrayDefaults ELPDark{500, 60, 0, 0, 0x01};
constexpr TPirArrayDefaults ELPLight{384, 60, 0, 0, 0x00};
constexpr TPirArrayDefaults ELPMotion{-1, 0, TPirParamArray::RestartableTimer, 120, 0x00};
// 490 is 98 % of the 500 in the dark defaults below, so a factory setting agrees with the light
// threshold that ELPWriteLightMotion derives.
constexpr TPirArrayDefaults ELPLightDependentLight{490, 0, TPirParamArray::RestartableTimer, 120, 0x00};
constexpr TPirArrayDefaults ELPLightDependentDark{500, 0, 0, 0, 0x00};
constexpr int ELPMinTimeout = 3;
constexpr int ELPAbsenceTimeout = 152;
// 820 * 0.98 is 803.6, which rounds to the 804 of the light threshold, so this pair keeps the 2 %
// rule too.
constexpr uint32_t ELPMemberDark = 820;
constexpr uint32_t ELPMemberLight = 804;

// The order must match the values of TEdgeLitPirOutput, because PirSensor uses that value as the
// position among the same channels.
QString ELPPirCaption(int i)
{
    switch (i) {
    case 0: return QStringLiteral("Dark");
    case 1: return QStringLiteral("Light");
    case 2: return QStringLiteral("Motion");
    case 3: return QStringLiteral("Motion 1 (LD)");
    case 4: return QStringLiteral("Motion 2 (LD)");
    default: return QStringLiteral("Absence");
    }
}

// Reaction time, mode, timeout and flags from the address.
void ELPWriteArray(TModuleMemory& memory, const TPirParamArray& array, int32_t address)
{
    // Each setting gets one byte, so a value above 255 would lose its upper bits.
    memory.SetData(address, uint8_t(array.ReactionTime()));
    memory.SetData(address + 1, uint8_t(array.Mode()));
    memory.SetData(address + 2, uint8_t(array.Timeout()));
    memory.SetData(address + 3, array.GetFlags());
}

void ELPReadArray(const TModuleMemory& memory, TPirParamArray& array, int32_t address)
{
    array.SetReactionTime(memory.Data(address));
    array.SetMode(memory.Data(address + 1));
    array.SetTimeout(memory.Data(address + 2));
    array.SetFlags(memory.Data(address + 3));
}

// A light-dependent motion output in 12 bytes: the dark threshold, the light threshold as the
// module derives it, then the dark and the light array, each with a reaction time the module
// keeps at 0.
void ELPWriteLightMotion(TModuleMemory& memory, TPirParams& params, int32_t address)
{
    TPirParamArray& dark = params.GetArrayE(TPirParamsE::pirParamsDark);
    TPirParamArray& light = params.GetArrayE(TPirParamsE::pirParamsLight);
    memory.WriteWord(address, uint16_t(dark.Value()), false);
    // The light array's own value is not used: with a dark threshold of 500 this word is 490
    // whatever the light array holds, and a different light threshold is gone after the next write
    // and read.
    memory.WriteWord(address + 2, uint16_t(Round(dark.Value() * ELPLightShare)), false);
    ELPWriteArray(memory, dark, address + 4);
    // Has to come after ELPWriteArray, which has just put the array's own reaction time into this
    // byte.
    memory.SetData(address + 4, 0);
    ELPWriteArray(memory, light, address + 8);
    memory.SetData(address + 8, 0);
}

// Takes the light threshold as stored instead of deriving it again, so memory written with another
// ratio reads back unchanged.
void ELPReadLightMotion(const TModuleMemory& memory, TPirParams& params, int32_t address)
{
    TPirParamArray& dark = params.GetArrayE(TPirParamsE::pirParamsDark);
    TPirParamArray& light = params.GetArrayE(TPirParamsE::pirParamsLight);
    dark.SetValue(memory.ReadWord(address, false));
    light.SetValue(memory.ReadWord(address + 2, false));
    ELPReadArray(memory, dark, address + 4);
    ELPReadArray(memory, light, address + 8);
}

} // namespace

TEdgeLitPIR::TEdgeLitPIR(TModuleType typeId)
    : TEdgeLit(typeId, ELPProgramSteps, ELPLayout),
      TReportedAutoSendInterval(TAutoIntervalOption::aitPacketAA, 1, 1)
{
    SetUpAddresses(1);
    AddPushButtons(ELPButtonCount, 1);
    PushButtons().GetChannelBySubIdx(0)->InitCaption(QStringLiteral("Push button"));
    PushButtons().GetChannelBySubIdx(1)->InitCaption(QStringLiteral("Virtual button"));
    // Output k becomes channel 3 + k with the id bit of index 2 + k: the dark output is channel 3
    // and the absence output, k = 5, is channel 8.
    for (int k = 0; k < PirOutputCount; ++k) {
        const int idx = ELPFirstPirIdx + k;
        // Every output gets two parameter arrays, but only the light-dependent motion outputs use
        // them as a dark and light pair; the others go through GetParameter alone.
        TPirChannel* output = AddChannel<TPirChannel>(
            *this, {.Id = ChannelBit(idx - 1), .InternalId = idx, .ChannelIdx = idx, .LimitType = TActionLimitType::altModule,
                    .Limit = ELPLayout.Older.ActionLimit},
            ELPPirArrays);
        output->InitCaption(ELPPirCaption(k));
    }
    // Covers the index range filled by the loop above, and is needed before the sensor program
    // step below, which is built from it.
    FPirSensors = std::make_unique<TSubChannels<TPirChannel>>(Channels(), ELPFirstPirIdx, ELPFirstPirIdx + PirOutputCount - 1);
    AddThermostatAndOutput(ELPThermostatIdx, 1);
    TProgramStepGroup& steps = FPrograms.ProgramStepGroup();
    steps.Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, PushButtons());
    steps.Add(TProgramStepTypeName::pstnSensor, TProgramStepActionType::psatQ52_PIR, *FPirSensors);
    steps.Add(TProgramStepTypeName::pstnThermostat, TProgramStepActionType::psatExtendedThermostat,
              TSubChannels<TChannel>(Channels(), ELPThermostatIdx, ELPThermostatIdx));
    // The index is asked of the channel instead of being a constant here, so the step follows the
    // output wherever the base class places it.
    const int outputIdx = OpenCollector().ChannelIdx();
    steps.Add(TProgramStepTypeName::pstnOutput, TProgramStepActionType::psatQ52_OpenCollector,
              TSubChannels<TChannel>(Channels(), outputIdx, outputIdx));
}

// The enum value is the position, so reordering TEdgeLitPirOutput without the constructor's
// captions would return the wrong output.
TPirChannel& TEdgeLitPIR::PirSensor(TEdgeLitPirOutput output) const
{
    return *FPirSensors->GetChannelBySubIdx(int(output));
}

void TEdgeLitPIR::HandleModuleStatus(const TPacket& packet)
{
    // Byte 7 is the highest one read below, so the frame must carry at least 8 data bytes.
    CheckDataSize(packet, ELPIntervalByte + 1);
    TEdgeLit::HandleModuleStatus(packet);
    // A module without a PIR test mode simply skips this bit.
    if (TTestMode* mode = FindTestMode(TestModes(), TTestModeType::tmPIR))
        mode->Enabled = IsBitSet(packet.Data(ELPTestModeByte), ELPTestModeOn);
    ReportAutoSendInterval(packet.Data(ELPIntervalByte));
    // Comes last, so that links see the test mode and the interval of this frame together.
    ModuleLinks().NotifyLinksStatusChanged();
}

std::vector<int32_t> TEdgeLitPIR::ProgramStatusAddresses() const
{
    return ProgramStatusAt(ELPPlaces);
}

// The base class gets every packet first; only raw sensor data goes on to update the light value.
void TEdgeLitPIR::DoTranslatePacket(const TPacket& packet)
{
    TEdgeLit::DoTranslatePacket(packet);
    if (packet.Command() != Cmd::SensorRawData)
        return;
    CheckDataSize(packet, 3);
    // High byte first: 0x03 and 0x34 give 3 * 256 + 52 = 820. Byte 0 is not used here.
    FLightValue = uint32_t(packet.Data(1) << 8 | packet.Data(2));
    ModuleLinks().NotifyLinksStatusChanged();
}

// Shared starting point of the concrete types. Reaction times, modes and timeouts set here also
// hold for them, as SetMemberDefaults replaces only thresholds and edge colours.
void TEdgeLitPIR::DoFactoryDefaults()
{
    TEdgeLit::DoFactoryDefaults();
    using enum TEdgeLitPirOutput;
    ELPDark.ApplyTo(GetPirChannel(elpirDarkOutput).GetParameter());
    ELPLight.ApplyTo(GetPirChannel(elpirLightOutput).GetParameter());
    TPirParamArray& motion = GetPirChannel(elpirMotionOutput).GetParameter();
    ELPMotion.ApplyTo(motion);
    // The minimum is set only on arrays that run a restartable timer: this one and the light
    // arrays of the two light-dependent outputs.
    motion.SetMinTimeout(ELPMinTimeout);
    for (TEdgeLitPirOutput output : {elpirLightMotionOutput1, elpirLightMotionOutput2}) {
        TPirParams& params = GetPirChannel(output);
        TPirParamArray& light = params.GetArrayE(TPirParamsE::pirParamsLight);
        ELPLightDependentLight.ApplyTo(light);
        light.SetMinTimeout(ELPMinTimeout);
        ELPLightDependentDark.ApplyTo(params.GetArrayE(TPirParamsE::pirParamsDark));
    }
    // Timeout and mode are the only absence settings kept in module memory, and the timeout is the
    // one given a value here.
    GetPirChannel(elpirAbsence).GetParameter().SetTimeout(ELPAbsenceTimeout);
    SetAutoSendInterval(1);
    for (TColorEdgeOption* option : {&FDarkAmbientLightParams, &FContinuousFeedbackParams, &FSlowFeedbackParams, &FFastFeedbackParams})
        option->Reset();
}

// Must run after TEdgeLitPIR::DoFactoryDefaults, which would otherwise put thresholds such as 500
// and 384 back and reset the edge colours.
void TEdgeLitPIR::SetMemberDefaults()
{
    using enum TEdgeLitPirOutput;
    GetPirChannel(elpirDarkOutput).GetParameter().SetValue(ELPMemberDark);
    GetPirChannel(elpirLightOutput).GetParameter().SetValue(ELPMemberLight);
    for (TEdgeLitPirOutput output : {elpirLightMotionOutput1, elpirLightMotionOutput2}) {
        GetPirChannel(output).GetArrayE(TPirParamsE::pirParamsLight).SetValue(ELPMemberLight);
        GetPirChannel(output).GetArrayE(TPirParamsE::pirParamsDark).SetValue(ELPMemberDark);
    }
    for (TColorEdgeOption* option : {&FDarkAmbientLightParams, &FContinuousFeedbackParams, &FSlowFeedbackParams, &FFastFeedbackParams})
        *option = {ELPMemberEdgeIndex, ELPMemberEdgeIndex, ELPMemberEdgeIndex, ELPMemberEdgeIndex};
}

// The plain dark and light outputs keep their thresholds in words apart from their arrays, and
// both are written as set. Only the light-dependent outputs have their light threshold derived
// from the dark one.
void TEdgeLitPIR::WriteMotionParameters()
{
    using enum TEdgeLitPirOutput;
    TModuleMemory& memory = Memory();
    TPirParamArray& dark = GetPirChannel(elpirDarkOutput).GetParameter();
    TPirParamArray& light = GetPirChannel(elpirLightOutput).GetParameter();
    memory.WriteWord(ELPDarkValue, uint16_t(dark.Value()), false);
    memory.WriteWord(ELPLightValue, uint16_t(light.Value()), false);
    ELPWriteArray(memory, dark, ELPDarkArray);
    ELPWriteArray(memory, light, ELPLightArray);
    ELPWriteArray(memory, GetPirChannel(elpirMotionOutput).GetParameter(), ELPMotionArray);
    // The motion output is stored with a reaction time of 0. The array write just before fills
    // this byte, so the order matters.
    memory.SetData(ELPMotionArray, 0);
    ELPWriteLightMotion(memory, GetPirChannel(elpirLightMotionOutput1), ELPLightMotion1);
    ELPWriteLightMotion(memory, GetPirChannel(elpirLightMotionOutput2), ELPLightMotion2);
    TPirParamArray& absence = GetPirChannel(elpirAbsence).GetParameter();
    // Timeout comes before mode here, the reverse of the 4-byte arrays, so ELPWriteArray would
    // swap the two.
    memory.SetData(ELPAbsence, uint8_t(absence.Timeout()));
    memory.SetData(ELPAbsence + 1, uint8_t(absence.Mode()));
    memory.WriteWord(ELPZeroWord, 0, false);
}

// Reads each field from where WriteMotionParameters puts it. The word at 114 is left out, as it is
// written as 0 and carries no setting. The motion reaction time reads back as 0 after a write from
// here, whatever it was before.
void TEdgeLitPIR::ReadMotionParameters()
{
    using enum TEdgeLitPirOutput;
    const TModuleMemory& memory = Memory();
    TPirParamArray& dark = GetPirChannel(elpirDarkOutput).GetParameter();
    TPirParamArray& light = GetPirChannel(elpirLightOutput).GetParameter();
    dark.SetValue(memory.ReadWord(ELPDarkValue, false));
    light.SetValue(memory.ReadWord(ELPLightValue, false));
    ELPReadArray(memory, dark, ELPDarkArray);
    ELPReadArray(memory, light, ELPLightArray);
    ELPReadArray(memory, GetPirChannel(elpirMotionOutput).GetParameter(), ELPMotionArray);
    ELPReadLightMotion(memory, GetPirChannel(elpirLightMotionOutput1), ELPLightMotion1);
    ELPReadLightMotion(memory, GetPirChannel(elpirLightMotionOutput2), ELPLightMotion2);
    TPirParamArray& absence = GetPirChannel(elpirAbsence).GetParameter();
    absence.SetTimeout(memory.Data(ELPAbsence));
    absence.SetMode(memory.Data(ELPAbsence + 1));
}

// A setting added here needs its counterpart at the same address in DoDeserialize, or it is lost
// when the memory is read back.
void TEdgeLitPIR::DoSerialize(int targetBuild)
{
    TModuleMemory& memory = Memory();
    WritePanel(ELPPlaces, targetBuild, 0);
    WriteMotionParameters();
    WriteColorEdgeOption(memory, FDarkAmbientLightParams, ELPDarkAmbient);
    WriteColorEdgeOption(memory, FContinuousFeedbackParams, ELPContinuous);
    WriteColorEdgeOption(memory, FSlowFeedbackParams, ELPSlow);
    WriteColorEdgeOption(memory, FFastFeedbackParams, ELPFast);
}

void TEdgeLitPIR::DoDeserialize(int targetBuild)
{
    const TModuleMemory& memory = Memory();
    ReadPanel(ELPPlaces, targetBuild);
    ReadMotionParameters();
    ReadColorEdgeOption(memory, FDarkAmbientLightParams, ELPDarkAmbient);
    ReadColorEdgeOption(memory, FContinuousFeedbackParams, ELPContinuous);
    ReadColorEdgeOption(memory, FSlowFeedbackParams, ELPSlow);
    ReadColorEdgeOption(memory, FFastFeedbackParams, ELPFast);
}

void TKMQ52::DoFactoryDefaults()
{
    // The shared defaults go first, because they set the same thresholds and colours that the next
    // call replaces.
    TEdgeLitPIR::DoFactoryDefaults();
    SetMemberDefaults();
}

void TKMQ61_20::DoFactoryDefaults()
{
    TEdgeLitPIR::DoFactoryDefaults();
    SetMemberDefaults();
}

void TKMQ61_20::DoSerialize(int targetBuild)
{
    TEdgeLitPIR::DoSerialize(targetBuild);
    // Written after the base class, so this value stands whatever the panel part has put into byte
    // 71.
    Memory().SetData(ELPMemberByte, ELPMemberValue);
}

} // namespace Quorix
