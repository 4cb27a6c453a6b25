/*
 * Builds the channels of the TKMQ46 module and converts its settings to and from the module's
 * memory image. The constructor adds the channels and lays three views over ranges of their
 * indexes; the other methods reach the channels through these views. DoSerialize and DoDeserialize
 * follow the same address map, with a pair of helpers for the input records, so a layout change
 * has to be made on both sides. Status packets update the program status and test mode, while
 * calibration and readout requests are passed on to each input.
 */
#include "Quorix/Core/Models/AnalogModule.h"

#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/Alarm.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/TestMode.h"
#include "Quorix/Memory.h"

#include <QCoreApplication>

#include <algorithm>

namespace Quorix {

namespace {

// Channel indexes run without gaps: hub 0, alarm outputs 1 to 8, inputs 9 to 12, analog outputs 13
// to 16. Changing a count means moving the first indexes behind it.
constexpr uint8_t Q46FirstInputId = 9;
constexpr uint8_t Q46FirstOutputId = 13;
constexpr int Q46Inputs = 4;
constexpr int Q46AlarmOutputs = 8;
constexpr int Q46AnalogOutputs = 4;

// The memory map.
constexpr int32_t Q46Terminator = 64;
constexpr int32_t Q46Layer = 67;
constexpr int32_t Q46ProgramStatus = 69;
constexpr int32_t Q46Alarm1 = 70;
constexpr int32_t Q46Alarm2 = 74;
constexpr int32_t Q46SolarCalendar = 78;
// Eight captions of 16 bytes end at 130 + 128 = 258, where the alarm conditions begin.
constexpr int32_t Q46AlarmCaptions = 130;
constexpr int32_t Q46AlarmConditions = 258;
// Four records of 306 bytes end at 638 + 1224 = 1862, where the captions of the analog outputs
// begin.
constexpr int32_t Q46InputRecords = 638;
constexpr int32_t Q46InputRecordSize = 306;
// Four captions of 16 bytes end at 1862 + 64 = 1926, where the module actions begin.
constexpr int32_t Q46OutputCaptions = 1862;
constexpr int32_t Q46ModuleActions = 1926;
constexpr int32_t Q46ProgramSteps = 2368;
constexpr int Q46CaptionSize = 16;

// An input's record, from its start.
constexpr int32_t Q46ModeNames = 16;
// The four mode names start at 16, 32, 48 and 64, so the last one ends right before this byte.
constexpr int32_t Q46SensorType = 80;
constexpr int32_t Q46SleepTimeInterval = 81;
constexpr int32_t Q46SleepTime = 82;
// Four thresholds of three bytes fill 84 to 95.
constexpr int32_t Q46Modes = 84;
constexpr int32_t Q46CalibrationOffset = 96;
constexpr int32_t Q46UnitCharacter = 98;
constexpr int32_t Q46DecimalPoints = 105;
// The segments take the rest of the record: 306 - 106 = 200 bytes, room for 20 segments of 10
// bytes.
constexpr int32_t Q46Segments = 106;
constexpr int32_t Q46SegmentSize = 10;

// The ten bytes are three for Limit, four for Start, two for Factor and one for Divisor. The casts
// to unsigned keep the bit pattern of negative numbers: a Factor of -2 is stored as 0xFFFE.
void Q46WriteSegment(TModuleMemory& memory, int32_t address, const TAnalogSensorConfigurationPoint& point)
{
    WriteThreeBytes(memory, address, uint32_t(point.Limit));
    memory.WriteLongWord(address + 3, uint32_t(point.Start), false);
    memory.WriteWord(address + 7, uint16_t(point.Factor), false);
    memory.SetData(address + 9, point.Divisor);
}

// Mirrors Q46WriteSegment. Start and Factor get their sign back through the casts, so 0xFFFE
// becomes -2 again, while the three bytes of Limit have no sign.
TAnalogSensorConfigurationPoint Q46ReadSegment(const TModuleMemory& memory, int32_t address)
{
    return {int32_t(ReadThreeBytes(memory, address)), int32_t(memory.ReadLongWord(address + 3, false)),
            int16_t(memory.ReadWord(address + 7, false)), memory.Data(address + 9)};
}

// b is the address where the input's record starts; all offsets are added to it.
void Q46WriteInput(TModuleMemory& memory, const TAnalogInChannel& input, int32_t b)
{
    memory.WriteString(input.GetCaption(), b, input.CaptionSize(), 0);
    for (int m = 0; m < TAnalogInChannel::ModeCount; ++m) {
        // m + 1 steps over the caption, which takes the first 16 bytes of the record.
        memory.WriteString(input.NameMode(m), b + Q46ModeNames * (m + 1), Q46CaptionSize, 0);
        WriteThreeBytes(memory, b + Q46Modes + 3 * m, input.Mode(m));
    }
    memory.SetData(b + Q46SensorType, uint8_t(input.SensorType()));
    memory.SetData(b + Q46SleepTimeInterval, input.AutoSendSleepTimeInterval());
    memory.WriteWord(b + Q46SleepTime, input.SleepTime(), false);
    const TAnalogData& data = input.AnalogData();
    memory.WriteWord(b + Q46CalibrationOffset, uint16_t(data.CalibrationOffset()), false);
    // The fill byte 0x00 marks the end of a short unit, and Q46ReadInput looks for it.
    memory.WriteStringWithFill(input.UnitCharacter(), b + Q46UnitCharacter, TAnalogInChannel::UnitCharacterSize, 0,
                               0x00);
    memory.SetData(b + Q46DecimalPoints, data.DecimalPoints());
    const TAnalogSensorConfigurationPoints& segments = data.ConfigurationPoints();
    // The bound keeps a longer list from running past the record into the next input.
    for (int k = 0; k < std::min(segments.Count(), TAnalogSensorConfigurationPoints::MaxPoints); ++k)
        Q46WriteSegment(memory, b + Q46Segments + Q46SegmentSize * k, segments.Item(k));
}

// Rebuilds the conversion from the segments at c. The list has no stored count: it ends with the
// segment whose Limit is HighestCurveRaw, or after MaxPoints segments.
void Q46ReadSegments(const TModuleMemory& memory, TAnalogData& data, int32_t c)
{
    data.Clear();
    for (int k = 0; k < TAnalogSensorConfigurationPoints::MaxPoints; ++k) {
        const TAnalogSensorConfigurationPoint point = Q46ReadSegment(memory, c + Q46SegmentSize * k);
        // A first segment that already reaches the top stands for no conversion, so the list stays
        // empty.
        if (k == 0 && point.Limit == TAnalogData::HighestCurveRaw)
            break;
        // Added before the end test, because the closing segment belongs to the curve too. With
        // limits 1000 and HighestCurveRaw, both segments are added and the loop stops.
        data.ConfigurationPoints().Add(point);
        if (point.Limit == TAnalogData::HighestCurveRaw)
            break;
    }
    // Works from the segment list, so it has to come after the loop; it also runs when the list is
    // empty.
    data.CalculateXYFromConfigurationPoints();
}

void Q46ReadInput(const TModuleMemory& memory, TAnalogInChannel& input, int32_t b)
{
    input.SetCaption(memory.ReadString(b, input.CaptionSize(), input.GetCaption()));
    for (int m = 0; m < TAnalogInChannel::ModeCount; ++m) {
        input.SetNameMode(m, memory.ReadString(b + Q46ModeNames * (m + 1), Q46CaptionSize, input.NameMode(m)));
        input.SetMode(m, ReadThreeBytes(memory, b + Q46Modes + 3 * m));
    }
    // A byte above 3 is kept as it is, and AnalogInSensorRange then gives it step 0.
    input.SetSensorType(TSensorType(memory.Data(b + Q46SensorType)));
    input.SetAutoSendSleepTimeInterval(memory.Data(b + Q46SleepTimeInterval));
    input.SetSleepTime(memory.ReadWord(b + Q46SleepTime, false));
    TAnalogData& data = input.AnalogData();
    // The cast restores the sign of an offset that was written as an unsigned word.
    data.SetCalibrationOffset(int16_t(memory.ReadWord(b + Q46CalibrationOffset, false)));
    // The unit's padding is 0x00: the text ends at the first 0x00 or 0xFF.
    const QString unit = memory.ReadString(b + Q46UnitCharacter, TAnalogInChannel::UnitCharacterSize, 0);
    // "mV" followed by zeros gives index 2 and is cut to "mV". When the unit fills all six bytes,
    // indexOf returns -1 and left(-1) keeps the whole text.
    input.SetUnitCharacter(unit.left(unit.indexOf(QChar(u'\0'))));
    data.SetDecimalPoints(memory.Data(b + Q46DecimalPoints));
    Q46ReadSegments(memory, data, b + Q46Segments);
}

} // namespace

// ---- TKMQ46 -------------------------------------------------------------------------------------

namespace {

// The constructor and DoFactoryDefaults share these caption formats, so a reset brings back the
// names the channels started with.
QString Q46AlarmCaptionFormat()
{
    return QStringLiteral("Alarm %d");
}

QString Q46SensorCaptionFormat()
{
    return QStringLiteral("Sensor %d");
}

QString Q46AnalogOutCaptionFormat()
{
    return QStringLiteral("Analog Out %d");
}

} // namespace

TKMQ46::TKMQ46() : TModule(TModuleType::KMQ46)
{
    SetCaptionSize(NewerCaptionSize);
    SetDynamicAddress(true);
    // The hub, the alarm outputs and the inputs copy this setup and so carry the action limit of
    // 88 for the module; the analog outputs are added without it.
    const TChannelSetup actions{.LimitType = TActionLimitType::altModule, .Limit = ActionLimit};
    TChannelSetup hub = actions;
    hub.ChannelIdx = 0;
    hub.Options = {TChannelOption::coVirtual};
    AddChannel<THub>(*this, hub);
    for (int i = 0; i < Q46AlarmOutputs; ++i) {
        TChannelSetup setup = actions;
        // An alarm output takes its Id from ChannelBit and has a separate InternalId of 1 to 8,
        // while the inputs and analog outputs use their channel index as Id.
        setup.Id = ChannelBit(i);
        setup.InternalId = i + 1;
        setup.ChannelIdx = i + 1;
        InitNumberedCaption(*AddChannel<TAnalogAlarmOutput>(*this, setup), Q46AlarmCaptionFormat(), i + 1);
    }
    for (int i = 0; i < Q46Inputs; ++i) {
        TChannelSetup setup = actions;
        // The first input has Id and index 9 but the caption "Sensor 1", as captions count within
        // their kind.
        setup.Id = uint8_t(Q46FirstInputId + i);
        setup.ChannelIdx = Q46FirstInputId + i;
        InitNumberedCaption(*AddChannel<TAnalogInChannel>(*this, setup), Q46SensorCaptionFormat(), i + 1);
    }
    for (int i = 0; i < Q46AnalogOutputs; ++i) {
        auto* output = AddChannel<TAnalogOutChannel>(*this, {.Id = uint8_t(Q46FirstOutputId + i), .ChannelIdx = Q46FirstOutputId + i});
        InitNumberedCaption(*output, Q46AnalogOutCaptionFormat(), i + 1);
    }
    // The last argument is the last index of the range, not a count: the inputs run from 9 to 9 +
    // 4 - 1 = 12.
    FAlarmOutputs = std::make_unique<TSubChannels<TAnalogAlarmOutput>>(Channels(), 1, Q46AlarmOutputs);
    FAnalogInputs = std::make_unique<TAnalogInChannels>(Channels(), Q46FirstInputId, Q46FirstInputId + Q46Inputs - 1);
    FAnalogOutputs = std::make_unique<TSubChannels<TAnalogOutChannel>>(Channels(), Q46FirstOutputId,
                                                                       Q46FirstOutputId + Q46AnalogOutputs - 1);
    // The views are dereferenced here, so they must have been created before this point.
    FPrograms.ProgramStepGroup().Add(TProgramStepTypeName::pstnAlarms, TProgramStepActionType::psatUnlockLock, *FAlarmOutputs);
    FPrograms.ProgramStepGroup().Add(TProgramStepTypeName::pstnSensor, TProgramStepActionType::psatAnalogSensor, *FAnalogInputs);
}

TAnalogAlarmCondition& TKMQ46::AddConditionToOutput(TAnalogAlarmOutput& output)
{
    // The Quorix:: prefix is needed: without it the name would find this method instead of the
    // free function.
    return Quorix::AddConditionToOutput(*FAlarmOutputs, output, AnalogAlarmConditionLimit);
}

// Sends 4 x 11 = 44 requests. HasReceivedCalibrationData tells when the answers are complete.
void TKMQ46::GetCalibrationData()
{
    for (int i = 0; i < FAnalogInputs->Count(); ++i)
        FAnalogInputs->GetChannelBySubIdx(i)->Rx_CalibrationData();
}

// The result of each input is ignored: one with incomplete values sends nothing, and the others
// still send theirs.
void TKMQ46::SendCalibrationData()
{
    for (int i = 0; i < FAnalogInputs->Count(); ++i)
        FAnalogInputs->GetChannelBySubIdx(i)->Tx_CalibrationData();
}

bool TKMQ46::HasReceivedCalibrationData() const
{
    for (int i = 0; i < FAnalogInputs->Count(); ++i)
        if (!FAnalogInputs->GetChannelBySubIdx(i)->ReceivedCalibrationData())
            return false;
    return true;
}

void TKMQ46::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

std::vector<int32_t> TKMQ46::ProgramStatusAddresses() const
{
    // The same byte that DoSerialize writes and DoDeserialize reads.
    return {Q46ProgramStatus};
}

void TKMQ46::HandleModuleStatus(const TPacket& packet)
{
    CheckDataSize(packet, 6);
    // GetProgramStatusPacketNum gives 4, so the status comes from Data(4), within the six bytes
    // asked for above.
    SetProgramStatusBitsWithAlarmGroups(*this, packet.Data(GetProgramStatusPacketNum()));
    // The test guards front(), which must not be called on an empty container. Bit 7 of byte 5 is
    // the test mode flag.
    if (!TestModes().empty())
        TestModes().front().Enabled = (packet.Data(5) & 0x80) != 0;
    // Comes last so that the links are told after the new status is in place.
    ModuleLinks().NotifyLinksStatusChanged();
}

void TKMQ46::RequestSensorStatus()
{
    for (int i = 0; i < FAnalogInputs->Count(); ++i)
        FAnalogInputs->GetChannelBySubIdx(i)->Tx_SensorReadout();
}

void TKMQ46::DoFactoryDefaults()
{
    // The base reset runs first, so the numbered captions set below are the ones that remain.
    TModule::DoFactoryDefaults();
    for (int k = 0; k < FAlarmOutputs->Count(); ++k)
        InitNumberedCaption(*FAlarmOutputs->GetChannelBySubIdx(k), Q46AlarmCaptionFormat(), k + 1);
    for (int i = 0; i < FAnalogInputs->Count(); ++i)
        InitNumberedCaption(*FAnalogInputs->GetChannelBySubIdx(i), Q46SensorCaptionFormat(), i + 1);
    for (int k = 0; k < FAnalogOutputs->Count(); ++k)
        InitNumberedCaption(*FAnalogOutputs->GetChannelBySubIdx(k), Q46AnalogOutCaptionFormat(), k + 1);
}

// The build number is left unnamed and unused: the layout is the same for each target build.
void TKMQ46::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    memory.WriteString(Caption(), 0, NewerCaptionSize, 0);
    memory.SetData(Q46Terminator, Terminator() ? 1 : 0);
    memory.WriteWord(Q46Layer, uint16_t(Layer()), false);
    memory.SetData(Q46ProgramStatus, GetProgramStatusByte(this));
    WriteAlarmTimes(memory, FPrograms.GetAlarm(0), Q46Alarm1);
    WriteAlarmTimes(memory, FPrograms.GetAlarm(1), Q46Alarm2);
    WriteSolarCalendar(memory, FPrograms.SolarCalendar(), Q46SolarCalendar, false);
    for (int k = 0; k < FAlarmOutputs->Count(); ++k)
        memory.WriteString(FAlarmOutputs->GetChannelBySubIdx(k)->GetCaption(), Q46AlarmCaptions + Q46CaptionSize * k,
                           Q46CaptionSize, 0);
    WriteAnalogAlarmConditions(memory, *FAlarmOutputs, *FAnalogInputs, Q46AlarmConditions, AnalogAlarmConditionLimit);
    // The record of the third input (i = 2) starts at 638 + 2 x 306 = 1250.
    for (int i = 0; i < FAnalogInputs->Count(); ++i)
        Q46WriteInput(memory, *FAnalogInputs->GetChannelBySubIdx(i), Q46InputRecords + Q46InputRecordSize * i);
    for (int k = 0; k < FAnalogOutputs->Count(); ++k)
        memory.WriteString(FAnalogOutputs->GetChannelBySubIdx(k)->GetCaption(), Q46OutputCaptions + Q46CaptionSize * k,
                           Q46CaptionSize, 0);
    WriteModuleActions(*this, Q46ModuleActions);
    WriteProgramSteps(memory, FPrograms.ProgramStepGroup(), Q46ProgramSteps);
}

void TKMQ46::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    SetCaption(memory.ReadString(0, NewerCaptionSize, Caption()));
    // Any value but 0 counts as on, though DoSerialize writes just 0 or 1.
    SetTerminatorStatus(memory.Data(Q46Terminator) != 0);
    SetLayer(memory.ReadWord(Q46Layer, false));
    SetProgramStatusByte(this, memory.Data(Q46ProgramStatus));
    ReadAlarmTimes(memory, FPrograms.GetAlarm(0), Q46Alarm1);
    ReadAlarmTimes(memory, FPrograms.GetAlarm(1), Q46Alarm2);
    ReadSolarCalendar(memory, FPrograms.SolarCalendar(), Q46SolarCalendar, false);
    for (int k = 0; k < FAlarmOutputs->Count(); ++k) {
        TAnalogAlarmOutput& output = *FAlarmOutputs->GetChannelBySubIdx(k);
        output.SetCaption(memory.ReadString(Q46AlarmCaptions + Q46CaptionSize * k, Q46CaptionSize, output.GetCaption()));
    }
    // Needs the same start address and limit as the write in DoSerialize, or the conditions would
    // be read from other places than they were stored.
    ReadAnalogAlarmConditions(*this, *FAlarmOutputs, *FAnalogInputs, Q46AlarmConditions, AnalogAlarmConditionLimit);
    for (int i = 0; i < FAnalogInputs->Count(); ++i)
        Q46ReadInput(memory, *FAnalogInputs->GetChannelBySubIdx(i), Q46InputRecords + Q46InputRecordSize * i);
    for (int k = 0; k < FAnalogOutputs->Count(); ++k) {
        TAnalogOutChannel& output = *FAnalogOutputs->GetChannelBySubIdx(k);
        output.SetCaption(memory.ReadString(Q46OutputCaptions + Q46CaptionSize * k, Q46CaptionSize, output.GetCaption()));
    }
    ReadModuleActions(*this, Q46ModuleActions);
    ReadProgramSteps(memory, FPrograms.ProgramStepGroup(), Q46ProgramSteps);
}

} // namespace Quorix
