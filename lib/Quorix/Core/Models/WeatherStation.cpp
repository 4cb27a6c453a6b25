/*
 * Models a weather station: four sensor channels decode measurement frames, and the module holds
 * eight alarm outputs with their conditions, calibration, programs and captions. State arrives
 * live through TranslatePacket and HandleModuleStatus, or from the memory image through
 * DoDeserialize. It leaves through DoSerialize into the image, or as packets from the Tx_ methods
 * and GetApplyPackets. The position k of an output ties the parts together, as it selects the
 * factory alarm, the 16-byte caption field and the bit in the flag bytes, so the order of the
 * outputs must not change.
 */
#include "Quorix/Core/Models/WeatherStation.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/Core/Programs/SolarCalendar.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/TestMode.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <array>

namespace Quorix {

namespace {

constexpr int MeteoAlarmOutputs = 8;
constexpr int MeteoCaptionSize = 16;
constexpr uint8_t MeteoResetMinMax = 0x0C;
constexpr uint8_t MeteoRawDataRequest = 0x04;

// The memory map.
constexpr int32_t MeteoCalibrationOffset = 128;
constexpr int32_t MeteoCalibrationGain = 129;
constexpr int32_t MeteoTerminator = 130;
constexpr int32_t MeteoProgramStatus = 131;
constexpr int32_t MeteoAlarm1 = 132;
constexpr int32_t MeteoAlarm2 = 136;
constexpr int32_t MeteoSolarCalendar = 140;
constexpr int32_t MeteoRainCaption = 192;
constexpr int32_t MeteoIlluminanceCaption = 208;
constexpr int32_t MeteoWindCaption = 224;
constexpr int32_t MeteoAutoSendInterval = 244;
constexpr int32_t MeteoActiveProgram = 245;
constexpr int32_t MeteoProgramsDisabled = 246;
constexpr int32_t MeteoLocked = 247;
// The module's own bytes: read, never written.
constexpr int32_t MeteoModuleOwnedLast = 255;
// Module actions and program steps have 256 bytes each, 256 to 511 and 512 to 767.
constexpr int32_t MeteoModuleActions = 256;
constexpr int32_t MeteoProgramSteps = 512;
// The conditions have the 170 bytes from 768 to 937, as the layer word follows at 938. A higher
// condition limit has to fit in there.
constexpr int32_t MeteoAlarmConditions = 768;
constexpr int32_t MeteoLayer = 938;
constexpr int32_t MeteoTemperatureCaption = 944;
constexpr int32_t MeteoModuleCaption = 960;

QString MeteoTemperatureCaptionText()
{
    return QStringLiteral("Outdoor temp.");
}
QString MeteoRainCaptionText()
{
    return QStringLiteral("Rainfall");
}
QString MeteoIlluminanceCaptionText()
{
    return QStringLiteral("Illuminance");
}
QString MeteoWindCaptionText()
{
    return QStringLiteral("Wind speed");
}

// The factory alarm set: one condition per output.
struct TMeteoFactoryAlarm
{
    const char* Caption;
    TMeteoAlarmType Type;
    TAlarmComperator Comperator;
    double Activation;
    // Both time bytes go into the condition unchanged, so they are already in the form the
    // condition stores.
    uint8_t ActivationTime;
    double DeActivation;
    uint8_t DeActivationTime;
};

// The index is the output number. The two levels of a row differ, so that a value wavering around
// one of them does not switch the alarm on and off: frost starts below 0 and ends at 0.5, heat
// starts at 25 and ends at 24.5. The second level therefore lies above the first for mcLessThan
// and below it for mcGreaterOrEqual.
constexpr std::array<TMeteoFactoryAlarm, MeteoAlarmOutputs> MeteoFactoryAlarms{{
    {"Frost alarm", TMeteoAlarmType::matTemperature, TAlarmComperator::mcLessThan, 0, 0, 0.5, 120},
    {"Heat alarm", TMeteoAlarmType::matTemperature, TAlarmComperator::mcGreaterOrEqual, 25, 0, 24.5, 120},
    {"Rain alarm", TMeteoAlarmType::matRain, TAlarmComperator::mcGreaterOrEqual, 1, 0, 0.5, 152},
    {"Dawn alarm", TMeteoAlarmType::matLight, TAlarmComperator::mcGreaterOrEqual, 10, 120, 5, 120},
    {"Dusk alarm", TMeteoAlarmType::matLight, TAlarmComperator::mcLessThan, 5, 120, 10, 120},
    {"Sun alarm", TMeteoAlarmType::matLight, TAlarmComperator::mcGreaterOrEqual, 50000, 120, 40000, 132},
    {"Wind alarm", TMeteoAlarmType::matWind, TAlarmComperator::mcGreaterOrEqual, 30, 0, 25, 152},
    {"Storm alarm", TMeteoAlarmType::matWind, TAlarmComperator::mcGreaterOrEqual, 62, 0, 55, 152},
}};

// Bit k of the byte: the flag of output k.
template <typename Flag>
uint8_t MeteoOutputBits(const TSubChannels<TMeteoAlarmOutput>& outputs, Flag flag)
{
    // Flags on outputs 0 and 3 give 0x01 | 0x08 = 0x09. One byte has room for exactly the eight
    // outputs.
    uint8_t bits = 0;
    for (int k = 0; k < outputs.Count(); ++k)
        if (flag(*outputs.GetChannelBySubIdx(k)))
            bits |= ChannelBit(k);
    return bits;
}

void MeteoRequest(TChannel& channel, std::initializer_list<uint8_t> data)
{
    // Addressed to the module, as the frame has no field for the channel that asks.
    channel.Send(*BuildPacket(TPriority::yqLow, channel.Parent().MainAddress(), data));
}

} // namespace

// ---- Sensor channels ----------------------------------------------------------------------------

TMeteoSensorTemperature::TMeteoSensorTemperature(TChannels& owner, uint8_t id)
    : TChannel(owner, id, TChannelType::chMeteoSensorTemperature)
{
    InitCaption(MeteoTemperatureCaptionText());
}

void TMeteoSensorTemperature::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    if (!packet.HasCommand() || packet.Command() != Cmd::SensorTemperature)
        return;
    // Three words of two bytes at 1, 3 and 5 make byte 6 the last one read, hence 7. The check
    // stands before the first assignment, so the three temperatures are read from a frame whose
    // size has been looked at.
    TModule::CheckDataSize(packet, 7);
    // High byte first: 0x0A followed by 0x20 gives 0x0A20, which WordToTemperature then converts.
    const auto word = [&](int high) { return WordToTemperature(uint16_t(packet.Data(high) << 8 | packet.Data(high + 1))); };
    FTemperature = word(1);
    FMinTemperature = word(3);
    FMaxTemperature = word(5);
    NotifyStatusChanged();
}

void TMeteoSensorTemperature::RequestStatus()
{
    MeteoRequest(*this, {Cmd::TemperatureRequest, 0x00});
}

TMeteoRawDataSensor::TMeteoRawDataSensor(TChannels& owner, uint8_t id, TChannelType type, int wordIndex)
    : TChannel(owner, id, type), FWordIndex(wordIndex)
{
}

void TMeteoRawDataSensor::TranslatePacket(const TPacket& packet)
{
    TChannel::TranslatePacket(packet);
    if (!packet.HasCommand() || packet.Command() != Cmd::SensorRawData)
        return;
    // Rain, illuminance and wind share one kind of frame, and the word index picks the part: index
    // 0 reads bytes 1 and 2, index 2 reads bytes 5 and 6. The size asked for grows with it, from 3
    // to 7.
    const int high = 1 + 2 * FWordIndex;
    TModule::CheckDataSize(packet, high + 2);
    SetWord(uint16_t(packet.Data(high) << 8 | packet.Data(high + 1)));
    NotifyStatusChanged();
}

void TMeteoRawDataSensor::RequestStatus()
{
    // The request does not depend on the word index, so the three raw data channels send the same
    // frame.
    MeteoRequest(*this, {Cmd::TemperatureRequest, MeteoRawDataRequest, 0x00});
}

TMeteoSensorRain::TMeteoSensorRain(TChannels& owner, uint8_t id)
    : TMeteoRawDataSensor(owner, id, TChannelType::chMeteoSensorRain, 0)
{
    InitCaption(MeteoRainCaptionText());
}

TMeteoSensorIlluminance::TMeteoSensorIlluminance(TChannels& owner, uint8_t id)
    : TMeteoRawDataSensor(owner, id, TChannelType::chMeteoSensorIlluminance, 1)
{
    InitCaption(MeteoIlluminanceCaptionText());
}

TMeteoSensorWind::TMeteoSensorWind(TChannels& owner, uint8_t id)
    : TMeteoRawDataSensor(owner, id, TChannelType::chMeteoSensorWind, 2)
{
    InitCaption(MeteoWindCaptionText());
}

// ---- TKMMETEO -----------------------------------------------------------------------------------

TKMMETEO::TKMMETEO() : TModule(TModuleType::kmMETEO)
{
    SetCaptionSize(NewerCaptionSize);
    SetDynamicAddress(true);
    AddChannel<THub>(*this, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                             .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
    for (int k = 0; k < MeteoAlarmOutputs; ++k) {
        // The ids are single bits, 1 to 128, while ChannelIdx counts from 1 because the hub has 0.
        auto* output = AddChannel<TMeteoAlarmOutput>(*this, {.Id = ChannelBit(k), .ChannelIdx = k + 1,
                                                             .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
        output->InitCaption(QString::fromUtf8(MeteoFactoryAlarms[std::size_t(k)].Caption));
    }
    const TChannelOptions sensorOptions{TChannelOption::coCanEditName, TChannelOption::coLocal};
    // The sensor ids 1, 2, 4 and 8 are also the ids of the first four outputs, so an id alone does
    // not tell which channel is meant.
    FSensorTemperature = AddChannel<TMeteoSensorTemperature>(*this, {.Id = 1, .Options = sensorOptions});
    FSensorRain = AddChannel<TMeteoSensorRain>(*this, {.Id = 2, .Options = sensorOptions});
    FSensorIlluminance = AddChannel<TMeteoSensorIlluminance>(*this, {.Id = 4, .Options = sensorOptions});
    FSensorWindSpeed = AddChannel<TMeteoSensorWind>(*this, {.Id = 8, .Options = sensorOptions});
    // Starts at 1 to leave out the hub, so that sub-index k is output k. The outputs must exist
    // before this line, and the program step group below needs the result.
    FAlarmOutputs = std::make_unique<TSubChannels<TMeteoAlarmOutput>>(Channels(), 1, MeteoAlarmOutputs);
    FPrograms.ProgramStepGroup().Add(TProgramStepTypeName::pstnAlarms, TProgramStepActionType::psatUnlockLock, *FAlarmOutputs);
}

TMeteoAlarmCondition& TKMMETEO::AddConditionToOutput(TMeteoAlarmOutput& output)
{
    // The qualification is needed: inside the class the plain name finds this method and hides the
    // free function. The whole set of outputs goes along with the limit, not just the one that
    // gets the condition.
    return Quorix::AddConditionToOutput(*FAlarmOutputs, output, MeteoAlarmConditionLimit);
}

void TKMMETEO::Tx_SetAutoIntervalTime()
{
    // Only the low byte of the interval is sent. An interval of 0 gives the same frame as
    // TMeteoSensorTemperature::RequestStatus, since both use this command.
    Send(*BuildPacket(TPriority::yqLow, MainAddress(), {Cmd::TemperatureRequest, uint8_t(FAutoSendInterval)}));
}

void TKMMETEO::Tx_ResetMinMaxTemp()
{
    // Takes two frames, which differ in the last byte only; the stored minimum and maximum here
    // change when the next temperature frame arrives.
    Send(*BuildPacket(TPriority::yqLow, MainAddress(), {Cmd::SetTemp, MeteoResetMinMax, 0x01}));
    Send(*BuildPacket(TPriority::yqLow, MainAddress(), {Cmd::SetTemp, MeteoResetMinMax, 0x02}));
}

TAutoIntervalOptions TKMMETEO::GetAutoIntervalOptions()
{
    using enum TAutoIntervalOption;
    return {aitPacketE5, aitSleepTime, aitMultipleChangeSteps, aitReportType};
}

int TKMMETEO::GetAutoSendIntervalOptionValue(TAutoIntervalOption option)
{
    // Only aitSleepTime and aitReportType have a number. For the other options, including
    // aitPacketE5 and aitMultipleChangeSteps from the list above, this raises, so a caller must
    // pick the option first.
    switch (option) {
    case TAutoIntervalOption::aitSleepTime: return 60;
    case TAutoIntervalOption::aitReportType: return 3;
    default: throw Exception(Tr("Quorix.Core", "Unknown AutoIntervalIOption for implementation"));
    }
}

void TKMMETEO::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

void TKMMETEO::HandleModuleStatus(const TPacket& packet)
{
    CheckDataSize(packet, 7);
    // The flag tells that the interval was reported by the module itself; DoDeserialize sets the
    // interval without setting the flag.
    FAutoSendInterval = packet.Data(5);
    FHasAutoSendIntervalValue = true;
    // Bit 7 of byte 6 is the state of the first test mode: 0x80 enables it, 0x7F does not. A
    // module without test modes ignores the bit.
    if (!TestModes().empty())
        TestModes().front().Enabled = (packet.Data(6) & 0x80) != 0;
    ModuleLinks().NotifyLinksStatusChanged();
}

void TKMMETEO::DoTranslatePacket(const TPacket& packet)
{
    TModule::DoTranslatePacket(packet);
    // The module base hands the frame to the outputs next; an output that changes tells the
    // module's observers again.
    if (packet.Command() == Cmd::ButtonStatus)
        ModuleLinks().NotifyLinksStatusChanged();
}

void TKMMETEO::RequestSensorStatus()
{
    // Two requests are enough for four sensors: the raw data request sent through the illuminance
    // channel is the one that rain and wind would send too.
    FSensorTemperature->RequestStatus();
    FSensorIlluminance->RequestStatus();
}

std::unique_ptr<TPacketArray> TKMMETEO::GetApplyPackets()
{
    // The calibration follows the packets of the base. The offset is converted as in DoSerialize,
    // so the packet and the memory image carry the same byte. Nothing is sent here; the caller
    // gets the array.
    std::unique_ptr<TPacketArray> packets = TModule::GetApplyPackets();
    packets->Add(BuildSetCalibrationOffsetPacket(MainAddress(), TemperatureToByte(FCalibrationOffset)));
    packets->Add(BuildSetCalibrationGainPacket(MainAddress(), FCalibrationGain));
    return packets;
}

void TKMMETEO::WriteProtect()
{
    TModule::WriteProtect();
    // The order matters: this opens 0 to 767, and the next line closes 244 to 255 inside that
    // range again. The other way round those bytes would end up open.
    Memory().WriteProtect(0, MeteoAlarmConditions - 1, false);
    Memory().WriteProtect(MeteoAutoSendInterval, MeteoModuleOwnedLast, true);
}

std::vector<int32_t> TKMMETEO::ProgramStatusAddresses() const
{
    return {MeteoProgramStatus};
}

void TKMMETEO::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    // Every output is emptied before the first condition is added, because AddConditionToOutput
    // works on the whole set and its limit and should not meet old conditions of later outputs.
    for (int k = 0; k < FAlarmOutputs->Count(); ++k)
        FAlarmOutputs->GetChannelBySubIdx(k)->AlarmConditions().clear();
    for (int k = 0; k < FAlarmOutputs->Count(); ++k) {
        const TMeteoFactoryAlarm& alarm = MeteoFactoryAlarms[std::size_t(k)];
        TMeteoAlarmOutput& output = *FAlarmOutputs->GetChannelBySubIdx(k);
        output.InitCaption(QString::fromUtf8(alarm.Caption));
        TMeteoAlarmCondition& condition = AddConditionToOutput(output);
        condition.SetAlarmType(alarm.Type);
        condition.Comperator = alarm.Comperator;
        condition.ActivationLevel().SetValue(alarm.Activation);
        condition.ActivationTime = alarm.ActivationTime;
        condition.DeActivationLevel().SetValue(alarm.DeActivation);
        condition.DeActivationTime = alarm.DeActivationTime;
    }
    FCalibrationOffset = 0;
    FCalibrationGain = 128;
    FAutoSendInterval = 1;
    FSensorRain->InitCaption(MeteoRainCaptionText());
    FSensorIlluminance->InitCaption(MeteoIlluminanceCaptionText());
    FSensorTemperature->InitCaption(MeteoTemperatureCaptionText());
    FSensorWindSpeed->InitCaption(MeteoWindCaptionText());
    FOwnBytes.Forget();
}

void TKMMETEO::DoSerialize(int)
{
    // The base method is not called, so the terminator, the layer and the module caption are
    // written here as well. The build is not used: the layout is the same for every build.
    TModuleMemory& memory = Memory();
    WriteMeteoAlarmConditions(memory, *FAlarmOutputs, MeteoAlarmConditions, MeteoAlarmConditionLimit);
    // Output 7 has its caption at 112 to 127, right before the calibration offset at 128.
    for (int k = 0; k < FAlarmOutputs->Count(); ++k)
        memory.WriteString(FAlarmOutputs->GetChannelBySubIdx(k)->GetCaption(), MeteoCaptionSize * k, MeteoCaptionSize, 0);
    memory.SetData(MeteoCalibrationOffset, TemperatureToByte(FCalibrationOffset));
    memory.SetData(MeteoCalibrationGain, FCalibrationGain);
    memory.SetData(MeteoTerminator, Terminator() ? 1 : 0);
    memory.SetData(MeteoProgramStatus, GetProgramStatusByte(this));
    WriteAlarmTimes(memory, FPrograms.GetAlarm(0), MeteoAlarm1);
    WriteAlarmTimes(memory, FPrograms.GetAlarm(1), MeteoAlarm2);
    WriteSolarCalendar(memory, FPrograms.SolarCalendar(), MeteoSolarCalendar, false);
    memory.WriteString(FSensorRain->GetCaption(), MeteoRainCaption, MeteoCaptionSize, 0);
    memory.WriteString(FSensorIlluminance->GetCaption(), MeteoIlluminanceCaption, MeteoCaptionSize, 0);
    memory.WriteString(FSensorWindSpeed->GetCaption(), MeteoWindCaption, MeteoCaptionSize, 0);
    memory.WriteString(FSensorTemperature->GetCaption(), MeteoTemperatureCaption, MeteoCaptionSize, 0);
    // This byte and the next two lie in the protected range and are still filled in from the
    // object. The auto-send interval at 244 is not: it reaches the module through
    // Tx_SetAutoIntervalTime.
    memory.SetData(MeteoActiveProgram, uint8_t(FPrograms.ActiveProgram()));
    // Stored the other way round from the property: a set bit means that the programs of the
    // output are off.
    memory.SetData(MeteoProgramsDisabled, MeteoOutputBits(*FAlarmOutputs, [](const TMeteoAlarmOutput& o) { return !o.ProgramsEnabled(); }));
    memory.SetData(MeteoLocked, MeteoOutputBits(*FAlarmOutputs, [](const TMeteoAlarmOutput& o) { return o.Locked(); }));
    WriteModuleActions(*this, MeteoModuleActions);
    WriteProgramSteps(memory, FPrograms.ProgramStepGroup(), MeteoProgramSteps);
    memory.WriteWord(MeteoLayer, uint16_t(Layer()), false);
    memory.WriteString(Caption(), MeteoModuleCaption, NewerCaptionSize, 0);
    // Comes after the fields above, as it works on the same memory image.
    FOwnBytes.Write(memory);
}

void TKMMETEO::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    for (int k = 0; k < FAlarmOutputs->Count(); ++k) {
        TMeteoAlarmOutput& output = *FAlarmOutputs->GetChannelBySubIdx(k);
        // The present caption goes in as the fallback, so it is read before SetCaption replaces
        // it.
        output.SetCaption(memory.ReadString(MeteoCaptionSize * k, MeteoCaptionSize, output.GetCaption()));
        // A byte of 0x05 switches the programs of outputs 0 and 2 off and those of the other six
        // on. The lock byte is read without this inversion.
        output.SetProgramsEnabled((memory.Data(MeteoProgramsDisabled) & ChannelBit(k)) == 0);
        output.SetLocked((memory.Data(MeteoLocked) & ChannelBit(k)) != 0);
    }
    FCalibrationOffset = ByteToTemperature(memory.Data(MeteoCalibrationOffset));
    FCalibrationGain = memory.Data(MeteoCalibrationGain);
    SetTerminatorStatus(memory.Data(MeteoTerminator) != 0);
    SetProgramStatusByte(this, memory.Data(MeteoProgramStatus));
    ReadAlarmTimes(memory, FPrograms.GetAlarm(0), MeteoAlarm1);
    ReadAlarmTimes(memory, FPrograms.GetAlarm(1), MeteoAlarm2);
    ReadSolarCalendar(memory, FPrograms.SolarCalendar(), MeteoSolarCalendar, false);
    FSensorRain->SetCaption(memory.ReadString(MeteoRainCaption, MeteoCaptionSize, FSensorRain->GetCaption()));
    FSensorIlluminance->SetCaption(memory.ReadString(MeteoIlluminanceCaption, MeteoCaptionSize, FSensorIlluminance->GetCaption()));
    FSensorWindSpeed->SetCaption(memory.ReadString(MeteoWindCaption, MeteoCaptionSize, FSensorWindSpeed->GetCaption()));
    FSensorTemperature->SetCaption(memory.ReadString(MeteoTemperatureCaption, MeteoCaptionSize, FSensorTemperature->GetCaption()));
    FAutoSendInterval = memory.Data(MeteoAutoSendInterval);
    // The program is one of four; another byte leaves the active one.
    if (const uint8_t program = memory.Data(MeteoActiveProgram); program <= uint8_t(TProgram::prgHoliday))
        FPrograms.SetActiveProgram(TProgram(program));
    // Actions, steps and conditions are read into the channels and groups that the constructor set
    // up, at the offsets DoSerialize used.
    ReadModuleActions(*this, MeteoModuleActions);
    ReadProgramSteps(memory, FPrograms.ProgramStepGroup(), MeteoProgramSteps);
    ReadMeteoAlarmConditions(*this, *FAlarmOutputs, MeteoAlarmConditions, MeteoAlarmConditionLimit);
    SetLayer(memory.ReadWord(MeteoLayer, false));
    SetCaption(memory.ReadString(MeteoModuleCaption, NewerCaptionSize, Caption()));
    // The three addresses listed are the ones in the protected range that DoSerialize fills in
    // from the object.
    FOwnBytes.Read(memory, {MeteoActiveProgram, MeteoProgramsDisabled, MeteoLocked});
}

} // namespace Quorix
