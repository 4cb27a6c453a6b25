/*
 * Models the motion and light sensor modules in two memory generations: their channels, factory
 * values, status frames and image layouts. TMotionSensor creates the motion outputs and turns
 * status frames into a light value; TKMPIR and TMotionSensor20 build their channel lists on it and
 * lay out their images at fixed addresses. Both write the output parameters first and the
 * module-wide data last, and their read methods use the same addresses. Generation-20 models add
 * their own bytes through WriteModelBytes and ReadModelBytes. Outputs are found by position, so
 * the order in which the constructors add channels must be kept.
 */
#include "Quorix/Core/Models/MotionSensors.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"

#include <iterator>

namespace Quorix {

namespace {

// The caption of the output at the place i of the motion outputs; the seventh is the absence
// output or, with the outdoor temperature sensor, its low alarm.
QString PirOutputCaption(int i, bool withSensor)
{
    // The position is the index that GetChannelBySubIdx takes, so the captions must stay in the
    // order of the outputs; i reaches 7 only on models with a sensor.
    switch (i) {
    case 0: return QStringLiteral("Dark");
    case 1: return QStringLiteral("Light");
    case 2: return QStringLiteral("Motion 1");
    case 3: return QStringLiteral("Motion 1 (LD)");
    case 4: return QStringLiteral("Motion 2");
    case 5: return QStringLiteral("Motion 2 (LD)");
    case 6: return withSensor ? QStringLiteral("Low alarm") : QStringLiteral("Absence");
    default: return QStringLiteral("High alarm");
    }
}

// The outputs before the absence output or the alarms.
constexpr int PirLightAndMotionOutputs = 6;
// The absence output's timeout after factory defaults.
constexpr int PirAbsenceTimeout = 152;
// The same bit that TPirParamArray::SetFlags reads as cycle protection; the two definitions must
// agree, because ApplyTo hands the flags byte to SetFlags.
constexpr uint8_t PirCycleProtectFlag = 0x01;

// ---- First generation memory image -------------------------------------------------------------

constexpr int32_t KMPIRDarkThreshold = 0;
constexpr int32_t KMPIRLightThreshold = 2;
// Eight arrays of four bytes fill 4 to 35, right up to the sensitivity byte at 36.
constexpr int32_t KMPIRArrays = 4;
constexpr int32_t KMPIRSensitivity = 36;
constexpr int32_t KMPIRReserved = 37;
// Two words per light-dependent output, the dark threshold and its 98 % value: 38 to 41 here and
// 42 to 45 for the second output.
constexpr int32_t KMPIRMotion1DarkThreshold = 38;
constexpr int32_t KMPIRMotion2DarkThreshold = 42;
constexpr int32_t KMPIRAbsenceTimeout = 46;
constexpr int32_t KMPIRAbsenceMode = 47;
constexpr int32_t KMPIRReserved2 = 48;
constexpr int32_t KMPIRProgramStatus = 49;
constexpr int32_t KMPIRAlarms = 50;
constexpr int32_t KMPIRCalibrationOffset = 110;
constexpr int32_t KMPIRCalibrationGain = 111;
constexpr int32_t KMPIRLowAlarm = 112;
constexpr int32_t KMPIRHighAlarm = 113;
constexpr int32_t KMPIRZone = 114;
constexpr int32_t KMPIRSensorReserved = 115;
constexpr int32_t KMPIRSensorReservedLast = 127;
// Sixteen bytes, 128 to 143; the tail at 144 follows directly.
constexpr int32_t KMPIRSensorCaption = 128;
constexpr int32_t KMPIRSensorTail = 144;
// The same address as the calibration offset: 110 to 170 belongs to the outdoor sensor, and a
// model without one protects the range as a whole.
constexpr int32_t KMPIRSensorArea = 110;
constexpr int32_t KMPIRSensorAreaLast = 170;
constexpr int32_t KMPIRZeros = 172;
constexpr int32_t KMPIRFirmwareArea = 240;
constexpr int32_t KMPIRFirmwareAreaLast = 255;
constexpr int KMPIRSensorCaptionSize = 16;
constexpr int KMPIRCaptionSizeAfterDefaults = 128;

// The parameter arrays from address 4 on, four bytes each: (output, array).
constexpr struct
{
    int Output;
    TPirParamsE Array;
} KMPIRArrayOrder[] = {
    {0, TPirParamsE::pirParamsLight}, {1, TPirParamsE::pirParamsLight}, {2, TPirParamsE::pirParamsLight},
    {3, TPirParamsE::pirParamsLight}, {4, TPirParamsE::pirParamsLight}, {5, TPirParamsE::pirParamsLight},
    {3, TPirParamsE::pirParamsDark},  {5, TPirParamsE::pirParamsDark},
};

// The threshold of -1 tells ApplyTo to leave the array's threshold as it is. The fourth threshold
// is 98 % of the fifth, rounded: 384 gives 376 here, and in the next two sets 736 gives 721 and
// 752 gives 737.
constexpr TKMPIR::TFactoryValues KMQ40Defaults{
    {384, 60, 0, 0, 0}, {128, 60, 0, 0, 0}, {-1, 0, 255, 120, 0}, {376, 0, 255, 120, 0}, {384, 5, 0, 0, 1}};
constexpr TKMPIR::TFactoryValues KMQ41Defaults{
    {592, 60, 0, 0, 0}, {512, 60, 0, 0, 0}, {-1, 0, 255, 120, 0}, {721, 0, 255, 120, 1}, {736, 5, 0, 0, 0}};
constexpr TKMPIR::TFactoryValues KMQ35Defaults{
    {752, 60, 0, 0, 0}, {560, 60, 0, 0, 0}, {-1, 0, 255, 120, 0}, {737, 0, 255, 120, 0}, {752, 60, 0, 0, 1}};

// The answer is taken once, in the constructor, and kept in FHasSensor, which then selects the
// channels, the protected ranges and the image bytes.
bool KMPIRHasSensor(TModuleType typeId)
{
    return typeId == TModuleType::KMQ35 || typeId == TModuleType::KMQ35_10;
}

// The module-wide data of the 512-byte images, from the alarms on.
constexpr int32_t MotionRunCalendarOffset = 8;
// From here on the addresses are absolute; just the alarms and the calendar move with the address
// that the caller passes in.
constexpr int32_t MotionRunTerminator = 171;
constexpr int32_t MotionRunLayer = 174;
constexpr int32_t MotionRunCaption = 176;
constexpr int32_t MotionRunModuleActions = 256;
constexpr int32_t MotionRunProgramSteps = 384;
// The caption takes 176 to 239 and so stops right before the firmware area at 240; a longer one
// would run into it.
constexpr int MotionRunCaptionSize = 64;

// ---- Generation-20 memory image ----------------------------------------------------------------

constexpr int32_t PIR20Thresholds = 0;
constexpr int32_t PIR20Output0 = 4;
constexpr int32_t PIR20Output1 = 8;
// The outputs whose reaction time is written as 0 but read: their first byte.
constexpr int32_t PIR20Output2 = 12;
// A light-dependent output takes twelve bytes: two threshold words at 16, four zeros at 20 and its
// parameter array at 24. The block at 32 repeats this pattern.
constexpr int32_t PIR20Output3Threshold = 16;
constexpr int32_t PIR20Output3Zeros = 20;
constexpr int32_t PIR20Output3 = 24;
constexpr int32_t PIR20Output4 = 28;
constexpr int32_t PIR20Output5Threshold = 32;
constexpr int32_t PIR20Output5Zeros = 36;
constexpr int32_t PIR20Output5 = 40;
constexpr int32_t PIR20AbsenceTimeout = 44;
constexpr int32_t PIR20AbsenceMode = 45;
constexpr int32_t PIR20Zeros = 46;
constexpr int32_t PIR20ZerosLast = 50;

constexpr int32_t Q35_20SensorCaption = 116;
constexpr int32_t Q35_20Zone = 132;
constexpr int32_t Q35_20CalibrationOffset = 133;
constexpr int32_t Q35_20CalibrationGain = 134;
constexpr int32_t Q35_20FixedBytes = 135;
constexpr int32_t Q35_20LowAlarm = 160;
constexpr int32_t Q35_20HighAlarm = 163;
// Written only; the places of the two alarms are set apart.
constexpr uint8_t Q35_20Fixed[] = {1,  6,  0,  0,  60, 60, 0,  0,  0,  0,  10, 0, 60, 10, 30, 40, 44,
                                   0,  32, 0,  72, 72, 52, 46, 42, 0,  70, 80, 0, 0,  16, 17, 0xFF};

constexpr TPirArrayDefaults PIR20Dark{500, 60, 0, 0, PirCycleProtectFlag};
constexpr TPirArrayDefaults PIR20Light{384, 60, 0, 0, 0};
constexpr TPirArrayDefaults PIR20Motion{-1, 0, 255, 120, 0};

} // namespace

// With an alarms address of 50, the two alarms start at 50 and 54 and the calendar at 58. The rest
// goes to fixed addresses, so a caller must keep its own data out of them.
void WriteMotionModuleRun(TModule& module, int32_t alarms)
{
    TModuleMemory& memory = module.Memory();
    TProgramCollection& programs = GetProgramsFromInterface(&module).GetProgramCollection();
    WriteAlarmTimes(memory, programs.GetAlarm(0), alarms);
    WriteAlarmTimes(memory, programs.GetAlarm(1), alarms + 4);
    WriteSolarCalendar(memory, programs.SolarCalendar(), alarms + MotionRunCalendarOffset, false);
    memory.SetData(MotionRunTerminator, module.Terminator() ? 1 : 0);
    memory.WriteWord(MotionRunLayer, uint16_t(module.Layer()), false);
    memory.WriteString(module.Caption(), MotionRunCaption, MotionRunCaptionSize, 0);
    WriteProgramSteps(memory, programs.ProgramStepGroup(), MotionRunProgramSteps);
    WriteModuleActions(module, MotionRunModuleActions);
}

// Uses the same addresses as WriteMotionModuleRun, so a change of layout has to be made in both,
// and both must be given the same alarms address.
void ReadMotionModuleRun(TModule& module, int32_t alarms)
{
    const TModuleMemory& memory = module.Memory();
    TProgramCollection& programs = GetProgramsFromInterface(&module).GetProgramCollection();
    ReadAlarmTimes(memory, programs.GetAlarm(0), alarms);
    ReadAlarmTimes(memory, programs.GetAlarm(1), alarms + 4);
    ReadSolarCalendar(memory, programs.SolarCalendar(), alarms + MotionRunCalendarOffset, false);
    // Any value but 0 counts as on, though the write stores just 0 or 1.
    module.SetTerminatorStatus(memory.Data(MotionRunTerminator) != 0);
    module.SetLayer(memory.ReadWord(MotionRunLayer, false));
    module.SetCaption(memory.ReadString(MotionRunCaption, MotionRunCaptionSize, module.Caption()));
    ReadModuleActions(module, MotionRunModuleActions);
    ReadProgramSteps(memory, programs.ProgramStepGroup(), MotionRunProgramSteps);
}

// A negative threshold means that these defaults bring none, and the array keeps its present one.
// The other four values are set without condition.
void TPirArrayDefaults::ApplyTo(TPirParamArray& array) const
{
    if (Threshold >= 0)
        array.SetValue(uint32_t(Threshold));
    array.SetReactionTime(ReactionTime);
    array.SetMode(Mode);
    array.SetTimeout(Timeout);
    array.SetFlags(Flags);
}

// ---- TMotionSensor -----------------------------------------------------------------------------

TMotionSensor::TMotionSensor(TModuleType typeId, int programSteps)
    : TModule(typeId), TReportedAutoSendInterval(TAutoIntervalOption::aitPacketAA, 1, 0), FPrograms(programSteps)
{
    SetCaptionSize(NewerCaptionSize);
    SetDynamicAddress(true);
}

void TMotionSensor::AddPirChannels(int count, int arrays, int actionLimit, int internalIdBase)
{
    // Seven outputs end with the absence output; eight mean a temperature sensor, whose low and
    // high alarms take the places 6 and 7.
    const bool withSensor = count > PirLightAndMotionOutputs + 1;
    for (int i = 0; i < count; ++i) {
        // ChannelIdx starts at 1 because the hub has index 0. A negative base gives the outputs
        // the internal id -1; a base of 1 numbers eight outputs 1 to 8.
        TPirChannel* channel = AddChannel<TPirChannel>(
            *this,
            {.Id = ChannelBit(i), .InternalId = internalIdBase < 0 ? -1 : internalIdBase + i, .ChannelIdx = i + 1,
             .Options = {}, .LimitType = TActionLimitType::altModule, .Limit = actionLimit, .CaptionSize = 64},
            arrays);
        channel->InitCaption(PirOutputCaption(i, withSensor));
    }
}

// The view starts at list position 1, behind the hub, so sub-index 0 is the first output. The hub
// and the outputs must have been added before, in that order, and the view does not exist until
// this has run.
void TMotionSensor::SetPirChannelView(int count)
{
    FPirChannels = std::make_unique<TSubChannels<TPirChannel>>(Channels(), 1, count);
}

void TMotionSensor::SetLightValue(uint32_t value)
{
    // The links are notified on each call, even when the value is unchanged.
    FLightValue = value;
    ModuleLinks().NotifyLinksStatusChanged();
}

void TMotionSensor::HandleModuleStatus(const TPacket& packet)
{
    TModule::HandleModuleStatus(packet);
    // Byte 7 is the last one read below, hence a minimum of eight.
    CheckDataSize(packet, 8);
    // A model that lists no PIR test mode skips this bit.
    if (TTestMode* mode = FindTestMode(TestModes(), TTestModeType::tmPIR))
        mode->Enabled = (packet.Data(4) & 0x80) != 0;
    ReportAutoSendInterval(packet.Data(7));
    // High byte first: 0x01 and 0xF4 give 500. As this call notifies the links, it comes last, so
    // that they find the test mode and the interval already updated.
    SetLightValue(uint32_t(packet.Data(2) << 8 | packet.Data(3)));
}

// The interval travels as a single byte behind the command, so a value above 255 does not fit.
void TMotionSensor::Tx_LightSendInterval(int interval)
{
    Send(*BuildPacket(TPriority::yqLow, MainAddress(), {Cmd::LightValueRequest, GetByte0(interval)}));
}

void TMotionSensor::Tx_ActiveProgram()
{
    Tx_SelectActiveProgram(*this);
}

// ---- TKMPIR ------------------------------------------------------------------------------------

TKMPIR::TKMPIR(TModuleType typeId, const TFactoryValues& factoryValues)
    : TMotionSensor(typeId, ProgramSteps), FFactoryValues(factoryValues), FHasSensor(KMPIRHasSensor(typeId))
{
    // The hub has to be the first channel: GetHub takes list item 0 and the output view starts at
    // item 1.
    AddChannel<THub>(*this, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                             .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
    const int outputs = FHasSensor ? PirLightAndMotionOutputs + 2 : PirLightAndMotionOutputs + 1;
    // Each output gets two arrays, although the image holds a dark array just for the
    // light-dependent outputs at places 3 and 5.
    AddPirChannels(outputs, 2, ActionLimit, -1);
    SetPirChannelView(outputs);
    if (FHasSensor) {
        // The alarms take place 6, which is the absence output on other models, and place 7. They
        // are limited to the initiator side of actions.
        for (int i = PirLightAndMotionOutputs; i < outputs; ++i) {
            TPirChannel& alarm = *PirChannels().GetChannelBySubIdx(i);
            alarm.SetOptions({TChannelOption::coLocal});
            alarm.SetActionType({TActionType::atInitiator});
        }
        FSensor = AddChannel<TTemperatureSensor>(
            *this, {.Id = 1, .ChannelIdx = outputs + 1, .Options = {TChannelOption::coCanEditName, TChannelOption::coLocal}});
    } else {
        // FSensor is set in this branch too, though the object is not added to the module's
        // channels. Factory defaults, packet handling and reading the image use the pointer
        // without a check, so it must not be null; FUnlistedSensor owns the object.
        FUnlistedSensor = std::make_unique<TTemperatureSensor>(Channels(), 1);
        FSensor = FUnlistedSensor.get();
        FSensor->SetOptions({TChannelOption::coCanEditName, TChannelOption::coLocal});
    }
    FSensor->InitCaption(QStringLiteral("Outdoor temp."));
    GetProgramCollection().ProgramStepGroup().Add(TProgramStepTypeName::pstnSensor, TProgramStepActionType::psatUnlockLock,
                                                  PirChannels());
}

THub& TKMPIR::GetHub() const
{
    return static_cast<THub&>(*Channels().Item(0));
}

TPirParams& TKMPIR::GetPirSensor(TPirOutput output) const
{
    // Place 6 holds the low alarm on these models; without the exception a caller would get the
    // alarm's parameters as if they were those of the absence output.
    if (FHasSensor && output == TPirOutput::pirAbsence)
        throw Exception(Tr("Quorix.Core", "Can not get Abscence sensor for Q35"));
    return PirChannels().GetChannelBySubIdx(int(output))->PirParams();
}

void TKMPIR::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

void TKMPIR::DoTranslatePacket(const TPacket& packet)
{
    TMotionSensor::DoTranslatePacket(packet);
    if (packet.Command() != Cmd::SensorSettings1)
        return;
    // The interval is in byte 6, so seven bytes are needed. FSensor is set on models without a
    // sensor as well, and no further check is made here.
    CheckDataSize(packet, 7);
    FSensor->SetAutoSendInterval(packet.Data(6));
    ModuleLinks().NotifyLinksStatusChanged();
}

void TKMPIR::RequestSensorStatus()
{
    TMotionSensor::RequestSensorStatus();
    Send(*BuildLightValueRequestPacket(MainAddress()));
    // The unlisted sensor of the other models is not asked for its status.
    if (FHasSensor)
        FSensor->RequestStatus();
}

void TKMPIR::WriteProtect()
{
    TModuleMemory& memory = Memory();
    if (FHasSensor) {
        // On sensor models the calibration, alarm and zone bytes at 110 to 114 and the caption at
        // 128 to 143 stay outside the protected ranges, while the gaps around them are protected.
        // The absence bytes 46 and 47 are protected as well, and DoSerialize does not write them
        // on these models.
        memory.WriteProtect(KMPIRSensitivity, true);
        memory.WriteProtect(KMPIRAbsenceTimeout, KMPIRAbsenceMode, true);
        memory.WriteProtect(KMPIRSensorReserved, KMPIRSensorReservedLast, true);
        memory.WriteProtect(KMPIRSensorTail, KMPIRSensorAreaLast, true);
    } else {
        // One range from 110 to 170 is enough without a sensor; the terminator at 171 lies just
        // outside it.
        memory.WriteProtect(KMPIRSensorArea, KMPIRSensorAreaLast, true);
    }
    memory.WriteProtect(KMPIRReserved, true);
    memory.WriteProtect(KMPIRReserved2, true);
    memory.WriteProtect(KMPIRFirmwareArea, KMPIRFirmwareAreaLast, true);
}

std::vector<int32_t> TKMPIR::ProgramStatusAddresses() const
{
    return {KMPIRProgramStatus};
}

void TKMPIR::DoFactoryDefaults()
{
    // The base class runs first, so that the values below replace whatever it sets.
    TMotionSensor::DoFactoryDefaults();
    FSensitivity = TPirSensitivity::pirMedium;
    for (int i = 0; i < PirChannels().Count(); ++i) {
        TPirChannel& channel = *PirChannels().GetChannelBySubIdx(i);
        // The outputs were created with a caption size of 64; it becomes 128 here, before the
        // caption is set anew.
        channel.SetCaptionSize(KMPIRCaptionSizeAfterDefaults);
        channel.InitCaption(PirOutputCaption(i, FHasSensor));
    }
    // GetPirSensor throws for the absence output on sensor models, so the check has to come first.
    if (!FHasSensor)
        GetPirSensor(TPirOutput::pirAbsence).GetParameter().SetTimeout(PirAbsenceTimeout);
    FSensor->SetLowTemperatureAlarm(0.0);
    FSensor->SetHighTemperatureAlarm(60.0);
    FSensor->SetCalibrationOffset(-5.0);
    FSensor->InitCaption(QStringLiteral("Outdoor temp."));
    FSensor->SetCalibrationGain(128);
    const TFactoryValues& v = FFactoryValues;
    const auto array = [this](TPirOutput output, TPirParamsE which) -> TPirParamArray& {
        return GetPirSensor(output).GetArrayE(which);
    };
    v.Dark.ApplyTo(array(TPirOutput::pirDarkOutput, TPirParamsE::pirParamsLight));
    v.Light.ApplyTo(array(TPirOutput::pirLightOutput, TPirParamsE::pirParamsLight));
    for (TPirOutput output : {TPirOutput::pirMotionOutput1, TPirOutput::pirMotionOutput2})
        v.Motion.ApplyTo(array(output, TPirParamsE::pirParamsLight));
    // This relies on the two arrays per output made in the constructor: with a single array
    // GetArrayE would return the first one twice, and the dark values would replace the light
    // ones.
    for (TPirOutput output : {TPirOutput::pirLightMotionOutput1, TPirOutput::pirLightMotionOutput2}) {
        v.LightDependentLight.ApplyTo(array(output, TPirParamsE::pirParamsLight));
        v.LightDependentDark.ApplyTo(array(output, TPirParamsE::pirParamsDark));
    }
}

void TKMPIR::DoSerialize(int targetBuild)
{
    TMotionSensor::DoSerialize(targetBuild);
    TModuleMemory& memory = Memory();
    const auto params = [this](int output) -> TPirParams& { return GetPirSensor(TPirOutput(output)); };
    // The thresholds of the dark and light outputs are words of their own at 0 and 2, since the
    // four bytes of a parameter array have no room for them.
    memory.WriteWord(KMPIRDarkThreshold, uint16_t(params(0).GetParameter().Value()), false);
    memory.WriteWord(KMPIRLightThreshold, uint16_t(params(1).GetParameter().Value()), false);
    // Entry k lands at 4 + 4 * k, so entry 6, the dark array of output 3, lands at 28. The order
    // of the table is therefore the layout of the image, and DoDeserialize walks the same table.
    for (int k = 0; k < int(std::size(KMPIRArrayOrder)); ++k)
        WritePirArray(memory, KMPIRArrays + 4 * k, params(KMPIRArrayOrder[k].Output).GetArrayE(KMPIRArrayOrder[k].Array));
    memory.SetData(KMPIRSensitivity, uint8_t(FSensitivity));
    // The threshold comes from the dark array; the one in the light array does not go into the
    // image. With the KMQ40 defaults 384 is written at 38 and 376 at 40.
    WritePirThresholds(memory, KMPIRMotion1DarkThreshold, params(3).GetArrayE(TPirParamsE::pirParamsDark).Value());
    WritePirThresholds(memory, KMPIRMotion2DarkThreshold, params(5).GetArrayE(TPirParamsE::pirParamsDark).Value());
    // A model has either the absence output or the listed sensor, and just the bytes of the one it
    // has are written in this step.
    if (!FHasSensor) {
        const TPirParamArray& absence = GetPirSensor(TPirOutput::pirAbsence).GetParameter();
        memory.SetData(KMPIRAbsenceTimeout, GetByte0(absence.Timeout()));
        memory.SetData(KMPIRAbsenceMode, GetByte0(absence.Mode()));
    } else {
        memory.SetData(KMPIRCalibrationOffset, TemperatureToByte(FSensor->CalibrationOffset()));
        memory.SetData(KMPIRCalibrationGain, GetByte0(FSensor->CalibrationGain()));
        memory.SetData(KMPIRLowAlarm, TemperatureToByte(FSensor->LowTemperatureAlarm()));
        memory.SetData(KMPIRHighAlarm, TemperatureToByte(FSensor->HighTemperatureAlarm()));
    }
    memory.SetData(KMPIRProgramStatus, GetProgramStatusByte(this));
    memory.SetData(KMPIRZone, GetByte0(FSensor->Zone()));
    if (FHasSensor)
        memory.WriteString(FSensor->GetCaption(), KMPIRSensorCaption, KMPIRSensorCaptionSize, 0);
    // Clears 172 and 173, the gap between the terminator and the layer word.
    memory.Fill(KMPIRZeros, KMPIRZeros + 1, 0);
    WriteMotionModuleRun(*this, KMPIRAlarms);
}

void TKMPIR::DoDeserialize(int targetBuild)
{
    TMotionSensor::DoDeserialize(targetBuild);
    const TModuleMemory& memory = Memory();
    const auto params = [this](int output) -> TPirParams& { return GetPirSensor(TPirOutput(output)); };
    params(0).GetParameter().SetValue(memory.ReadWord(KMPIRDarkThreshold, false));
    params(1).GetParameter().SetValue(memory.ReadWord(KMPIRLightThreshold, false));
    // Also the first arrays' timer modes, which no page changes: a model that a scan made has not
    // the module's, and a write after the read would replace them.
    for (int k = 0; k < int(std::size(KMPIRArrayOrder)); ++k)
        ReadPirArray(memory, KMPIRArrays + 4 * k, params(KMPIRArrayOrder[k].Output).GetArrayE(KMPIRArrayOrder[k].Array));
    FSensitivity = TPirSensitivity(memory.Data(KMPIRSensitivity));
    // Just the first word of each pair is read; the 98 % word is worked out again on the next
    // write.
    params(3).GetArrayE(TPirParamsE::pirParamsDark).SetValue(memory.ReadWord(KMPIRMotion1DarkThreshold, false));
    params(5).GetArrayE(TPirParamsE::pirParamsDark).SetValue(memory.ReadWord(KMPIRMotion2DarkThreshold, false));
    // Asking a sensor model for the absence output would throw and end the read halfway.
    if (!FHasSensor) {
        TPirParamArray& absence = GetPirSensor(TPirOutput::pirAbsence).GetParameter();
        absence.SetTimeout(memory.Data(KMPIRAbsenceTimeout));
        absence.SetMode(memory.Data(KMPIRAbsenceMode));
    }
    FSensor->SetCalibrationOffset(ByteToTemperature(memory.Data(KMPIRCalibrationOffset)));
    FSensor->SetLowTemperatureAlarm(ByteToTemperature(memory.Data(KMPIRLowAlarm)));
    FSensor->SetHighTemperatureAlarm(ByteToTemperature(memory.Data(KMPIRHighAlarm)));
    FSensor->SetZone(memory.Data(KMPIRZone));
    if (FHasSensor)
        FSensor->SetCaption(memory.ReadString(KMPIRSensorCaption, KMPIRSensorCaptionSize, FSensor->GetCaption()));
    SetProgramStatusByte(this, memory.Data(KMPIRProgramStatus));
    ReadMotionModuleRun(*this, KMPIRAlarms);
}

TKMQ40::TKMQ40() : TKMPIR(TModuleType::KMQ40, KMQ40Defaults) {}

TKMQ41::TKMQ41(TModuleType typeId) : TKMPIR(typeId, KMQ41Defaults) {}

TKMQ35::TKMQ35(TModuleType typeId) : TKMPIR(typeId, KMQ35Defaults) {}

// ---- Generation 20 -----------------------------------------------------------------------------

TMotionSensor20::TMotionSensor20(TModuleType typeId, const TCommonRunLayout& run, int outputs, int stepOutputs)
    : TMotionSensor(typeId, run.ProgramSteps)
{
    // Adds the entry that TMotionSensor::HandleModuleStatus looks up; without it the reported test
    // mode bit would be dropped.
    TestModes().push_back({TTestModeType::tmPIR, false, 0});
    AddChannel<THub>(*this, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                             .LimitType = TActionLimitType::altModule, .Limit = run.ActionsLimit});
    // One array per output here, so there is no separate dark array as in the first generation.
    // The internal ids start at 1.
    AddPirChannels(outputs, 1, run.ActionsLimit, 1);
    SetPirChannelView(outputs);
    // The program steps get a view of their own, which can be shorter than the output list:
    // TKMQ35_20 passes 6 and so leaves its two alarms out.
    GetProgramCollection().ProgramStepGroup().Add(TProgramStepTypeName::pstnSensor, TProgramStepActionType::psatQ42_Sensor,
                                                  TSubChannels<TPirChannel>(Channels(), 1, stepOutputs));
    // CanSkipRead, DoSerialize and DoDeserialize use this object without a check, so it must exist
    // once construction ends.
    FCommonRun = std::make_unique<TCommonRun>(*this, run);
}

// The output is found by position alone. Place 6 is the absence output just on the seven-output
// model, so pirAbsence may be asked for there and not in code shared with TKMQ35_20, where the low
// alarm has that place.
TPirParamArray& TMotionSensor20::GetPirParameter(TPirOutput output) const
{
    return PirChannels().GetChannelBySubIdx(int(output))->PirParams().GetParameter();
}

// An address is skipped as soon as either the base class or the common run gives it up.
bool TMotionSensor20::CanSkipRead(int addr) const
{
    return TMotionSensor::CanSkipRead(addr) || FCommonRun->CanSkipRead(addr);
}

void TMotionSensor20::HandleModuleType(const TPacket& packet)
{
    const TModuleTypeFrame frame = ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlGeneration20);
    ApplyModuleTypeFrame(*this, frame);
    // The flags are optional in the decoded frame; when they are absent the terminator keeps its
    // state.
    if (frame.Flags)
        SetTerminator((*frame.Flags & TerminatorFlag) != 0);
}

void TMotionSensor20::DoTranslatePacket(const TPacket& packet)
{
    TMotionSensor::DoTranslatePacket(packet);
    if (packet.Command() != Cmd::SensorRawData)
        return;
    // A second source of the light value besides the status frame: here the word starts at byte 1,
    // high byte first, so three bytes are enough.
    CheckDataSize(packet, 3);
    SetLightValue(uint32_t(packet.Data(1) << 8 | packet.Data(2)));
}

void TMotionSensor20::DoFactoryDefaults()
{
    TMotionSensor::DoFactoryDefaults();
    PIR20Dark.ApplyTo(GetPirParameter(TPirOutput::pirDarkOutput));
    PIR20Light.ApplyTo(GetPirParameter(TPirOutput::pirLightOutput));
    for (TPirOutput output : {TPirOutput::pirMotionOutput1, TPirOutput::pirMotionOutput2})
        PIR20Motion.ApplyTo(GetPirParameter(output));
    // These outputs join the dark output's threshold of 500 with the timing of the motion outputs;
    // the flags come from LightDependentFactoryFlags() instead of a constant.
    const TPirArrayDefaults lightDependent{500, 0, 255, 120, LightDependentFactoryFlags()};
    for (TPirOutput output : {TPirOutput::pirLightMotionOutput1, TPirOutput::pirLightMotionOutput2})
        lightDependent.ApplyTo(GetPirParameter(output));
}

void TMotionSensor20::DoSerialize(int targetBuild)
{
    TMotionSensor::DoSerialize(targetBuild);
    TModuleMemory& memory = Memory();
    const auto array = [this](TPirOutput output) -> const TPirParamArray& { return GetPirParameter(output); };
    memory.WriteWord(PIR20Thresholds, uint16_t(array(TPirOutput::pirDarkOutput).Value()), false);
    memory.WriteWord(PIR20Thresholds + 2, uint16_t(array(TPirOutput::pirLightOutput).Value()), false);
    WritePirArray(memory, PIR20Output0, array(TPirOutput::pirDarkOutput));
    WritePirArray(memory, PIR20Output1, array(TPirOutput::pirLightOutput));
    const struct
    {
        TPirOutput Output;
        int32_t Address;
    } zeroReaction[] = {{TPirOutput::pirMotionOutput1, PIR20Output2},
                        {TPirOutput::pirLightMotionOutput1, PIR20Output3},
                        {TPirOutput::pirMotionOutput2, PIR20Output4},
                        {TPirOutput::pirLightMotionOutput2, PIR20Output5}};
    for (const auto& output : zeroReaction) {
        WritePirArray(memory, output.Address, array(output.Output));
        // WritePirArray puts the reaction time into this first byte, so the zero has to be written
        // after it. As DoDeserialize takes the byte as it stands, a reaction time set on these
        // outputs comes back as 0 after a write and a read.
        memory.SetData(output.Address, 0);
    }
    // With the factory threshold, 500 goes to 16 and 490 to 18.
    WritePirThresholds(memory, PIR20Output3Threshold, array(TPirOutput::pirLightMotionOutput1).Value());
    WritePirThresholds(memory, PIR20Output5Threshold, array(TPirOutput::pirLightMotionOutput2).Value());
    memory.Fill(PIR20Output3Zeros, PIR20Output3Zeros + 3, 0);
    memory.Fill(PIR20Output5Zeros, PIR20Output5Zeros + 3, 0);
    memory.Fill(PIR20Zeros, PIR20ZerosLast, 0);
    // Bytes 44 and 45, which the steps above leave out, are filled here by the model; TKMQ35_20
    // also adds the bytes of its temperature sensor.
    WriteModelBytes();
    FCommonRun->Write();
}

void TMotionSensor20::DoDeserialize(int targetBuild)
{
    TMotionSensor::DoDeserialize(targetBuild);
    const TModuleMemory& memory = Memory();
    GetPirParameter(TPirOutput::pirDarkOutput).SetValue(memory.ReadWord(PIR20Thresholds, false));
    GetPirParameter(TPirOutput::pirLightOutput).SetValue(memory.ReadWord(PIR20Thresholds + 2, false));
    ReadPirArray(memory, PIR20Output0, GetPirParameter(TPirOutput::pirDarkOutput));
    ReadPirArray(memory, PIR20Output1, GetPirParameter(TPirOutput::pirLightOutput));
    ReadPirArray(memory, PIR20Output2, GetPirParameter(TPirOutput::pirMotionOutput1));
    ReadPirArray(memory, PIR20Output3, GetPirParameter(TPirOutput::pirLightMotionOutput1));
    ReadPirArray(memory, PIR20Output4, GetPirParameter(TPirOutput::pirMotionOutput2));
    ReadPirArray(memory, PIR20Output5, GetPirParameter(TPirOutput::pirLightMotionOutput2));
    // ReadPirArray does not touch thresholds, so these words could be read before or after the
    // arrays. The 98 % words at 18 and 34 are passed over.
    GetPirParameter(TPirOutput::pirLightMotionOutput1).SetValue(memory.ReadWord(PIR20Output3Threshold, false));
    GetPirParameter(TPirOutput::pirLightMotionOutput2).SetValue(memory.ReadWord(PIR20Output5Threshold, false));
    ReadModelBytes();
    FCommonRun->Read();
}

// Seven outputs, and the second 7 opens them to sensor program steps, the absence output included.
TKMPIR_20::TKMPIR_20() : TMotionSensor20(TModuleType::KMPIR_20, CommonRuns::KMPIR_20, PirLightAndMotionOutputs + 1, 7)
{
}

void TKMPIR_20::DoFactoryDefaults()
{
    TMotionSensor20::DoFactoryDefaults();
    // TMotionSensor20 gives defaults to the first six outputs, so the seventh gets its own here.
    TPirParamArray& absence = GetPirParameter(TPirOutput::pirAbsence);
    absence.SetTimeout(PirAbsenceTimeout);
    absence.SetMode(0);
}

// The image has room for the timeout and the mode of the absence output; its reaction time, flags
// and threshold are not stored.
void TKMPIR_20::WriteModelBytes()
{
    const TPirParamArray& absence = GetPirParameter(TPirOutput::pirAbsence);
    Memory().SetData(PIR20AbsenceTimeout, GetByte0(absence.Timeout()));
    Memory().SetData(PIR20AbsenceMode, GetByte0(absence.Mode()));
}

void TKMPIR_20::ReadModelBytes()
{
    TPirParamArray& absence = GetPirParameter(TPirOutput::pirAbsence);
    absence.SetTimeout(Memory().Data(PIR20AbsenceTimeout));
    absence.SetMode(Memory().Data(PIR20AbsenceMode));
}

TKMQ35_20::TKMQ35_20() : TMotionSensor20(TModuleType::KMQ35_20, CommonRuns::KMQ35_20, PirLightAndMotionOutputs + 2, 6)
{
    // Places 6 and 7 are the two alarms. They were created with the common run's action limit,
    // which is replaced here by a limit of 0 with no actions.
    for (int i = PirLightAndMotionOutputs; i < PirChannels().Count(); ++i) {
        TPirChannel& alarm = *PirChannels().GetChannelBySubIdx(i);
        alarm.SetActionType({TActionType::atInitiator});
        SetActionLimit(alarm, TActionLimitType::altNoActions, 0);
    }
    // The eight outputs use the internal ids and indexes 1 to 8, so the sensor follows with 9.
    FSensor = AddChannel<TTemperatureSensor>(
        *this, {.Id = 0, .InternalId = 9, .ChannelIdx = 9, .Options = {TChannelOption::coCanEditName, TChannelOption::coLocal}});
    FSensor->InitCaption(QStringLiteral("Temp. sensor"));
}

void TKMQ35_20::RequestSensorStatus()
{
    TMotionSensor20::RequestSensorStatus();
    FSensor->RequestStatus();
}

void TKMQ35_20::DoFactoryDefaults()
{
    TMotionSensor20::DoFactoryDefaults();
    FSensor->SetLowTemperatureAlarm(0.0);
    FSensor->SetHighTemperatureAlarm(45.0);
    FSensor->SetCalibrationOffset(0.0);
    FSensor->SetCalibrationGain(128);
}

void TKMQ35_20::WriteModelBytes()
{
    TModuleMemory& memory = Memory();
    // This model has no absence output, yet the two bytes are filled with the values that
    // TKMPIR_20 writes after factory defaults, 152 and 0.
    memory.SetData(PIR20AbsenceTimeout, PirAbsenceTimeout);
    memory.SetData(PIR20AbsenceMode, 0);
    // The zone follows at 132, so the caption has to stay within 16 bytes. The size comes from the
    // sensor, and ReadModelBytes uses the same one.
    memory.WriteString(FSensor->GetCaption(), Q35_20SensorCaption, FSensor->CaptionSize(), 0);
    memory.SetData(Q35_20Zone, GetByte0(FSensor->Zone()));
    memory.SetData(Q35_20CalibrationOffset, TemperatureToByte(FSensor->CalibrationOffset()));
    memory.SetData(Q35_20CalibrationGain, GetByte0(FSensor->CalibrationGain()));
    // The block has 33 bytes and covers 135 to 167, which includes both alarm addresses, 160 and
    // 163. The alarms must be written after it, or its bytes would replace them.
    memory.WriteArray(Q35_20FixedBytes, Q35_20Fixed);
    memory.SetData(Q35_20LowAlarm, TemperatureToByte(FSensor->LowTemperatureAlarm()));
    memory.SetData(Q35_20HighAlarm, TemperatureToByte(FSensor->HighTemperatureAlarm()));
}

// The absence bytes and the fixed block are not read, since this model has no member for them; the
// next write puts them back from constants.
void TKMQ35_20::ReadModelBytes()
{
    const TModuleMemory& memory = Memory();
    FSensor->SetCaption(memory.ReadString(Q35_20SensorCaption, FSensor->CaptionSize(), FSensor->GetCaption()));
    FSensor->SetZone(memory.Data(Q35_20Zone));
    FSensor->SetCalibrationOffset(ByteToTemperature(memory.Data(Q35_20CalibrationOffset)));
    FSensor->SetCalibrationGain(memory.Data(Q35_20CalibrationGain));
    FSensor->SetLowTemperatureAlarm(ByteToTemperature(memory.Data(Q35_20LowAlarm)));
    FSensor->SetHighTemperatureAlarm(ByteToTemperature(memory.Data(Q35_20HighAlarm)));
}

} // namespace Quorix
