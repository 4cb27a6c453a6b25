/*
 * Drives the model of an analog module with eight alarm outputs, four sensor inputs and four
 * analog outputs, and checks it from two sides. On the bus side, raw frames are fed straight into
 * TranslatePacket and the frames the model sends are compared as text. On the memory side, the
 * model is serialised into a 2880-byte image, whose bytes are compared at fixed offsets or read
 * back into a second module at another address. The tests share the fixture's one module, so a
 * test that counts sent frames has to empty the record between steps, which Sent does.
 */
#include "ModelFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Exceptions.h"
#include "Quorix/Interfaces/TestMode.h"
#include "support/ExceptionMessage.h"
#include "support/PacketHelpers.h"
#include "support/StatusCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

constexpr uint8_t AnalogAddress = 0x20;
// The build is written in hexadecimal digits that read as the number: 0x2120 is build 2120.
constexpr int AnalogBuild = 0x2120;
// The record of input i.
constexpr int InputRecord(int i) { return 638 + 306 * i; }

// Each test gets a new fixture, and with it a module in its constructed state. Tests that need
// known image contents therefore call FactoryDefaults, Serialize or WriteArray themselves.
class AnalogModule : public ModelFixture
{
protected:
    TKMQ46& Analog = *Add<TKMQ46>(AnalogAddress, AnalogBuild);

    // The index is zero-based, while frames address an input by its internal id, 9 + i: Input(1)
    // is 0x0A on the bus.
    TAnalogInChannel& Input(int i) const { return *Analog.AnalogInputs().GetChannelBySubIdx(i); }
    TAnalogAlarmOutput& Output(int k) const { return *Analog.AlarmOutputs().GetChannelBySubIdx(k); }
    // Hands the frame directly to the model without a bus in between, so its effect, or the
    // exception it raises, is there when the call returns.
    void Receive(std::vector<uint8_t> data) { Analog.TranslatePacket(Frame(TPriority::yqLow, AnalogAddress, std::move(data))); }
    // The frames sent since the last call, once count have gone out.
    QStringList Sent(int count)
    {
        // Copied before the clear, so the caller keeps the frames while the next call starts from
        // an empty record.
        const QStringList frames = Online.Written(count);
        Online.Bus->Written.clear();
        return frames;
    }
    // Every calibration value of every input as the module reports them.
    void ReceiveCalibration(int inputs)
    {
        // The low byte of a value is its index and the high byte is 0x10 + i, so a mix-up of
        // inputs or indexes shows. Input 2, index 5 arrives as BB 0B 05 05 12 and must read
        // 0x1205.
        for (int i = 0; i < inputs; ++i)
            for (int index = 0; index < TAnalogInChannel::CalibrationCount; ++index)
                Receive({0xBB, uint8_t(9 + i), uint8_t(index), uint8_t(index), uint8_t(0x10 + i)});
    }
};

// What the module keeps of its inputs and conditions beyond the shared description.
QStringList DescribeAnalog(const TKMQ46& module)
{
    // Two models are compared through these lines, so a property missing here goes unnoticed when
    // it is lost. Calibration values are left out: they travel in frames of their own and are
    // checked separately.
    QStringList lines;
    for (int i = 0; i < module.AnalogInputs().Count(); ++i) {
        const TAnalogInChannel& input = *module.AnalogInputs().GetChannelBySubIdx(i);
        const TAnalogData& data = input.AnalogData();
        QString line = QStringLiteral("input %1 type=%2 sleep=%3/%4 unit=%5 offset=%6 decimals=%7 modes=")
                           .arg(i)
                           .arg(int(input.SensorType()))
                           .arg(input.AutoSendSleepTimeInterval())
                           .arg(input.SleepTime())
                           .arg(input.UnitCharacter())
                           .arg(data.CalibrationOffset())
                           .arg(data.DecimalPoints());
        for (int m = 0; m < TAnalogInChannel::ModeCount; ++m)
            line += QStringLiteral("%1:%2,").arg(input.NameMode(m)).arg(input.Mode(m));
        // Prints the segments derived from the curve rather than the points entered, so two models
        // match only if their conversion tables match.
        for (int k = 0; k < data.ConfigurationPoints().Count(); ++k) {
            const TAnalogSensorConfigurationPoint& p = data.ConfigurationPoints().Item(k);
            line += QStringLiteral(" [%1 %2 %3 %4]").arg(p.Limit).arg(p.Start).arg(p.Factor).arg(p.Divisor);
        }
        lines << line;
    }
    // A condition without a sensor prints -1 instead of following a null pointer. The sensor is
    // named by internal id, since the two models compared hold different channel objects.
    for (int k = 0; k < module.AlarmOutputs().Count(); ++k)
        for (const auto& c : module.AlarmOutputs().GetChannelBySubIdx(k)->AlarmConditions())
            lines << QStringLiteral("condition %1 sensor=%2 %3%4 modes=%5/%6 levels=%7/%8 times=%9/%10")
                         .arg(k)
                         .arg(c->Sensor ? c->Sensor->InternalId() : -1)
                         .arg(int(c->LogicalOperator))
                         .arg(int(c->Comperator))
                         .arg(c->ActivationMode)
                         .arg(c->DeActivationMode)
                         .arg(c->ActivationLevel)
                         .arg(c->DeActivationLevel)
                         .arg(c->ActivationTime)
                         .arg(c->DeActivationTime);
    return lines;
}

} // namespace

TEST_F(AnalogModule, ChannelsInIndexOrder)
{
    const TChannels& channels = Analog.Channels();
    // One hub, eight alarm outputs, four inputs and four analog outputs: 1 + 8 + 4 + 4 = 17. Their
    // channel indexes follow that order: 0, 1 to 8, 9 to 12 and 13 to 16.
    ASSERT_EQ(channels.Count(), 17);
    EXPECT_EQ(channels.Item(0)->GetChannelType(), TChannelType::chHub);
    for (int k = 0; k < 8; ++k) {
        // An alarm output has two numbers: Id is a bit mask, as in the status frame, and
        // InternalId counts from 1. Output(2) has Id 4 and InternalId 3. For an input both are the
        // same number.
        EXPECT_EQ(Output(k).Id(), 1 << k);
        EXPECT_EQ(Output(k).InternalId(), k + 1);
        EXPECT_EQ(Output(k).ChannelIdx(), k + 1);
        EXPECT_EQ(Output(k).GetCaption(), QStringLiteral("Alarm %1").arg(k + 1));
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Input(i).Id(), 9 + i);
        EXPECT_EQ(Input(i).InternalId(), 9 + i);
        EXPECT_EQ(Input(i).ChannelIdx(), 9 + i);
        EXPECT_EQ(Input(i).GetChannelType(), TChannelType::chAnalogIn);
        EXPECT_EQ(Input(i).GetCaption(), QStringLiteral("Sensor %1").arg(i + 1));
        EXPECT_EQ(Input(i).NameMode(3), "Mode 4");
        EXPECT_EQ(Input(i).UnitCharacter(), "Unit");
    }
    for (int k = 0; k < 4; ++k) {
        TAnalogOutChannel& output = *Analog.AnalogOutputs().GetChannelBySubIdx(k);
        EXPECT_EQ(output.ChannelIdx(), 13 + k);
        EXPECT_EQ(output.GetCaption(), QStringLiteral("Analog Out %1").arg(k + 1));
        EXPECT_TRUE(output.GetDisabled());
        EXPECT_EQ(output.Actions().LimitType(), TActionLimitType::altNoActions);
    }
    // Hub, alarm outputs and inputs report the limit of 88 as one of the whole module; the analog
    // outputs, from index 13 on, take no actions at all.
    for (int idx = 0; idx <= 12; ++idx) {
        EXPECT_EQ(channels.Item(idx)->Actions().LimitType(), TActionLimitType::altModule) << idx;
        EXPECT_EQ(channels.Item(idx)->Actions().Limit(), 88) << idx;
    }
}

TEST_F(AnalogModule, FramesOfTheInputs)
{
    // Counts the status notifications of input 2 alone, so the test can also prove that a frame
    // for another input or with a bad index raises none.
    TStatusCounter second(Input(1));
    // Sensor raw data of input 2 (internal id 10): type and raw value, most significant byte first.
    Receive(Bytes("A9 0A 00 01 86 A0"));
    EXPECT_EQ(Input(1).SensorType(), TSensorType::stVoltage);
    // The three value bytes 01 86 A0 are 0x0186A0 = 100000.
    EXPECT_EQ(Input(1).CurrentValue(), 100000);
    EXPECT_EQ(Input(0).CurrentValue(), 0);
    // Sensor status: period sensor, mode 3, locked, program steps off, interval 7.
    Receive(Bytes("EA 0A E3 00 00 07"));
    EXPECT_EQ(Input(1).SensorType(), TSensorType::stPeriod);
    // Modes are counted from 0 in the model, so the third mode is 2.
    EXPECT_EQ(Input(1).SensorMode(), 2);
    EXPECT_EQ(Input(1).GetSensorMode(), TSensorMode::smDay);
    EXPECT_TRUE(Input(1).GetLockStatus());
    EXPECT_FALSE(Input(1).GetProgramStepsStatus());
    EXPECT_EQ(Input(1).GetAutoSendInterval(), 7);
    EXPECT_TRUE(Input(1).HasAutoSendIntervalValue());
    EXPECT_EQ(second.Count, 2);
    // Frames of another input, and calibration indexes beyond the 11 values, leave it as it is.
    Receive(Bytes("A9 0B 01 00 00 05"));
    // Index 0x0B is 11, one past the last valid index 10. The frame is dropped without an
    // exception and without a notification.
    Receive(Bytes("BB 0A 0B 34 12"));
    EXPECT_EQ(Input(1).CurrentValue(), 100000);
    EXPECT_EQ(Input(2).CurrentValue(), 5);
    EXPECT_EQ(second.Count, 2);
    // A frame too short for its content is reported, not read beyond its end.
    EXPECT_THROW(Receive(Bytes("A9 0A 00 01")), EBusError);
}

TEST_F(AnalogModule, CalibrationValuesReceivedSentAndKept)
{
    // Before any calibration frame the model already holds generic values, so a value being
    // present does not show that the module reported it. The Received flag does.
    EXPECT_EQ(Input(0).CalibrationData()[0].Value, 4062);
    EXPECT_EQ(Input(0).CalibrationData()[10].Value, 3912);
    Analog.GetCalibrationData();
    // Four inputs times 11 values make 44 requests, from input id 09 index 00 to id 0C index 0A.
    const QStringList requests = Sent(44);
    ASSERT_EQ(requests.size(), 44);
    EXPECT_EQ(requests.front(), "FB 20: BA 09 00");
    EXPECT_EQ(requests.back(), "FB 20: BA 0C 0A");

    // The generic values of the constructor never go to a module.
    Analog.SendCalibrationData();
    // Serves as a marker: a missing frame can't be waited for, so a known one is sent after
    // SendCalibrationData. If that call had sent anything, its frame would come before this one.
    Input(0).Tx_SensorReadout();
    EXPECT_EQ(Sent(1), QStringList{"FB 20: E5 09 00"});

    // Inputs 0 to 2 are now complete. The next frame gives input 3 just one of its 11 values,
    // which must not count as complete for the input or for the module.
    ReceiveCalibration(3);
    Receive(Bytes("BB 0C 00 01 00"));
    EXPECT_FALSE(Analog.HasReceivedCalibrationData());
    EXPECT_TRUE(Input(2).ReceivedCalibrationData());
    EXPECT_FALSE(Input(3).ReceivedCalibrationData());
    EXPECT_EQ(Input(2).CalibrationData()[5].Value, 0x1205);
    ReceiveCalibration(4);
    EXPECT_TRUE(Analog.HasReceivedCalibrationData());

    // What the project file keeps goes into another module's model and back to its module, as
    // after a firmware update.
    TKMQ46& other = *Add<TKMQ46>(0x21, AnalogBuild);
    for (int i = 0; i < 4; ++i)
        for (int index = 0; index < TAnalogInChannel::CalibrationCount; ++index)
            other.AnalogInputs().GetChannelBySubIdx(i)->SetCalibrationValue(index, Input(i).CalibrationData()[std::size_t(index)].Value);
    // Values set through SetCalibrationValue count as received, though this model never saw a
    // calibration frame. Without that, SendCalibrationData would hold them back.
    EXPECT_TRUE(other.HasReceivedCalibrationData());
    EXPECT_THROW(other.AnalogInputs().GetChannelBySubIdx(0)->SetCalibrationValue(11, 1), ERangeError);
    other.SendCalibrationData();
    const QStringList values = Sent(44);
    ASSERT_EQ(values.size(), 44);
    // The value goes out low byte first: input 0, index 0 holds 0x1000 and is sent as 00 10. The
    // last one, input 3, index 10, holds 0x130A and is sent as 0A 13.
    EXPECT_EQ(values[0], "FB 21: E4 09 00 00 10");
    EXPECT_EQ(values[43], "FB 21: E4 0C 0A 0A 13");
}

TEST_F(AnalogModule, CommandsAndApplyPackets)
{
    Input(1).Tx_SensorMode(2);
    Input(1).SetSensorMode(TSensorMode::smComfort);
    Input(0).Tx_SensorMode(0);
    Analog.RequestSensorStatus();
    // Three mode commands, whose command byte differs by mode, then one E5 request for each of the
    // four inputs, in call order.
    EXPECT_EQ(Sent(7), (QStringList{"FB 20: DC 0A 00 00", "FB 20: DB 0A 00 00", "FB 20: DE 09 00 00", "FB 20: E5 09 00",
                                    "FB 20: E5 0A 00", "FB 20: E5 0B 00", "FB 20: E5 0C 00"}));

    Analog.FactoryDefaults();
    Input(2).SetSensorType(TSensorType::stResistance);
    // Two different bytes, so that the byte order shows: the sleep time goes out high byte first,
    // as 01 02, unlike a calibration value.
    Input(2).SetSleepTime(0x0102);
    Input(2).SetAutoSendInterval(9);
    Analog.GetProgramCollection().GetAlarm(0).SetGlobal(true);
    // The packets are only built here, not sent, so they are described directly instead of being
    // collected through Sent.
    const auto packets = Analog.GetApplyPackets();
    QStringList frames;
    for (int i = 0; i < packets->Count(); ++i)
        frames << TOnlineInstallation::Describe(*packets->Packet(i));
    // Per input its sensor type, sleep time and auto-send interval, then the alarm clocks and the
    // sunrise and sunset switches.
    ASSERT_EQ(frames.size(), 15);
    // Three packets per input put those of Input(2) at 6 to 8. E4 is also the calibration command:
    // 0x11 stands where an index from 0 to 10 would, and the sensor type follows.
    EXPECT_EQ(frames.mid(6, 3), (QStringList{"FB 20: E4 0B 11 02", "FB 20: E3 0B 01 02", "FB 20: E5 0B 09"}));
    // The first alarm was made global, so its clock goes to address 00 and not to the module's own
    // 20 as the second one does. The times are 7:00 and 22:00 (0x16), then 8:00 and 23:00 (0x17).
    EXPECT_EQ(frames.mid(12), (QStringList{"FB 00: C3 01 07 00 16 00 01", "FB 20: C3 02 08 00 17 00 01", "FB 20: AE FF 03"}));
}

TEST_F(AnalogModule, AutoSendOptionsOfAnInput)
{
    using enum TAutoIntervalOption;
    EXPECT_EQ(Input(0).GetAutoIntervalOptions(),
              (TAutoIntervalOptions{aitPacketE5, aitAdjustableSleepTime, aitMultipleChangeSteps, aitWithChannelParameter, aitReportType}));
    EXPECT_EQ(Input(0).GetAutoSendInterval(), 4);
    EXPECT_EQ(Input(0).GetAutoSendIntervalOptionValue(aitAdjustableSleepTime), 60);
    EXPECT_EQ(Input(0).GetAutoSendIntervalOptionValue(aitReportType), 4);
    Input(0).SetAutoSendIntervalOptionValue(aitAdjustableSleepTime, 30);
    // The report type can't be changed: setting 9 is accepted without an exception, and the value
    // read afterwards is still 4.
    Input(0).SetAutoSendIntervalOptionValue(aitReportType, 9);
    EXPECT_EQ(Input(0).AutoSendSleepTimeInterval(), 30);
    EXPECT_EQ(Input(0).GetAutoSendIntervalOptionValue(aitReportType), 4);
    // aitSleepTime is not among the options listed above, and asking for its value throws instead
    // of returning a default.
    EXPECT_EQ(MessageOf([&] { Input(0).GetAutoSendIntervalOptionValue(aitSleepTime); }),
              "Unknown AutoIntervalIOption for implementation");
}

TEST_F(AnalogModule, MeasuredValuesBySensorType)
{
    // One raw step is worth 0.25 for voltage and resistance, 5 for current and 0.5 for period:
    // 4000 raw of current measure 20000. Type 4 lies beyond the four sensor types; it converts to
    // 0 both ways and keeps 40000 as its highest raw value.
    const struct
    {
        TSensorType Type;
        int32_t Raw;
        double Measure;
        int32_t HighestRaw;
    } cases[] = {
        {TSensorType::stVoltage, 40000, 10000, 40000},        {TSensorType::stCurrent, 4000, 20000, 4000},
        {TSensorType::stResistance, 8000, 2000, 8000},        {TSensorType::stPeriod, 0xFFFFFF, 8388607.5, 0xFFFFFF},
        {TSensorType(4), 1000, 0, 40000},
    };
    for (const auto& c : cases) {
        Input(0).SetSensorType(c.Type);
        EXPECT_EQ(Input(0).RawToMeasure(c.Raw), c.Measure) << int(c.Type);
        // Type 4 needs its own expectation, as its raw value 1000 can't be regained from a measure
        // of 0.
        EXPECT_EQ(Input(0).MeasureToRaw(c.Measure), c.Type == TSensorType(4) ? 0 : c.Raw) << int(c.Type);
        EXPECT_EQ(Input(0).HighestRaw(), c.HighestRaw) << int(c.Type);
        EXPECT_EQ(Input(0).LowestRaw(), 0);
    }
    // Measured values between raw steps round halves to even.
    Input(0).SetSensorType(TSensorType::stCurrent);
    // With 5 per raw step, 12.5 is 2.5 steps and gives 2, while 17.5 is 3.5 steps and gives 4.
    // Rounding halves up would give 3 for the first.
    EXPECT_EQ(Input(0).MeasureToRaw(12.5), 2);
    EXPECT_EQ(Input(0).MeasureToRaw(17.5), 4);
}

TEST_F(AnalogModule, ModuleStatusFrame)
{
    // Output 3 on, output 2 locked, output 8 without program steps; program 2, alarm 1 enabled
    // and global, alarm 2 global, sunset; test mode. The image holds the model, as after a scan.
    Analog.Serialize();
    // After ED come outputs on (04), locked (02) and without program steps (80). In AE, binary
    // 1010 1110, the low two bits give program 2; the bits above are, upwards, alarm 1 enabled and
    // global, alarm 2 enabled and global, sunrise, sunset. The top bit of the last byte is the
    // test mode.
    Receive(Bytes("ED 04 02 80 AE 80"));
    EXPECT_EQ(Output(2).Status(), 1);
    EXPECT_TRUE(Output(1).Locked());
    EXPECT_FALSE(Output(7).ProgramsEnabled());
    TProgramCollection& programs = Analog.GetProgramCollection();
    EXPECT_EQ(programs.ActiveProgram(), TProgram::prgWinter);
    EXPECT_TRUE(programs.GetAlarm(0).Enabled());
    EXPECT_FALSE(programs.GetAlarm(1).Enabled());
    EXPECT_FALSE(programs.SolarCalendar().Sunrise());
    EXPECT_TRUE(programs.SolarCalendar().Sunset());
    EXPECT_TRUE(programs.GetAlarm(0).Global());
    EXPECT_TRUE(programs.GetAlarm(1).Global());
    EXPECT_TRUE(Analog.TestModes().front().Enabled);
    Receive(Bytes("ED 00 00 00 00 00"));
    EXPECT_FALSE(Analog.TestModes().front().Enabled);
    // One byte shorter than the frame before: the test mode byte is missing, so the whole frame is
    // refused.
    EXPECT_THROW(Receive(Bytes("ED 00 00 00 00")), EBusError);
}

TEST_F(AnalogModule, AFreshImageHasNoConditionsAndNoCurves)
{
    // Fills the whole image with 0xFF, the value of bytes that were never written.
    Analog.Memory().WriteArray(0, TBytes(2880, 0xFF));
    // A first segment record that starts 0xFF 0xFF 0xFF ends the curve, whatever follows.
    Analog.Memory().WriteArray(InputRecord(1) + 116, Bytes("10 27 00 00 00 00 00 01 00 01"));
    Analog.Deserialize();
    EXPECT_EQ(Analog.AlarmConditionsCount(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Input(i).IsConfigured()) << i;
        EXPECT_EQ(Input(i).AnalogData().ConfigurationPoints().Count(), 0) << i;
    }
    EXPECT_FALSE(Analog.AnalogInputs().HasConfiguredSensors());
    // An unwritten image is a normal state: reading it must not leave messages in the log.
    EXPECT_TRUE(Installation().Log().isEmpty()) << Installation().Log().join('\n').toStdString();
}

TEST_F(AnalogModule, TheUnitTextInItsRecord)
{
    Analog.FactoryDefaults();
    Input(1).SetUnitCharacter("mV");
    // The record holds six characters.
    Input(2).SetUnitCharacter("Pascals!");
    // Cut when it is set and not only when it is written, so the model never shows more than the
    // image can return.
    EXPECT_EQ(Input(2).UnitCharacter(), "Pascal");
    Analog.Serialize();
    // Padded with 0x00 to six bytes; the byte after them is not written and so is 0xFF.
    EXPECT_EQ(Image(Analog, InputRecord(1) + 98, 7), Bytes("6D 56 00 00 00 00 FF"));
    EXPECT_EQ(Image(Analog, InputRecord(2) + 98, 7), Bytes("50 61 73 63 61 6C FF"));
    // The padding is no part of the text: it ends at the first 0x00 or 0xFF.
    Analog.Memory().WriteArray(InputRecord(3) + 98, Bytes("41 42 00 43 FF 44"));
    // A seventh character that an earlier build wrote after the field goes at the next serialise,
    // like every byte the model does not write.
    Analog.Memory().SetData(InputRecord(2) + 104, 0x73);
    Analog.Deserialize();
    EXPECT_EQ(Input(1).UnitCharacter(), "mV");
    EXPECT_EQ(Input(2).UnitCharacter(), "Pascal");
    // The text stops at the 0x00 after 41 42; the 43 that follows is not picked up.
    EXPECT_EQ(Input(3).UnitCharacter(), "AB");
    Analog.Serialize();
    EXPECT_EQ(Image(Analog, InputRecord(2) + 98, 7), Bytes("50 61 73 63 61 6C FF"));
    Analog.Memory().SetData(InputRecord(2) + 104, 0x73);
    Analog.FactoryDefaults();
    // No Serialize call comes between, so FactoryDefaults has to renew the image itself.
    EXPECT_EQ(Image(Analog, InputRecord(2) + 104, 1), Bytes("FF"));
}

TEST_F(AnalogModule, TheCurveInItsRecord)
{
    Analog.FactoryDefaults();
    TAnalogData& data = Input(0).AnalogData();
    data.SetDecimalPoints(1);
    data.SetCalibrationOffset(-2);
    data.AddXYPoint(0, 0.0);
    data.AddXYPoint(40000, 100.0);
    EXPECT_TRUE(Input(0).IsConfigured());
    EXPECT_TRUE(Analog.AnalogInputs().HasConfiguredSensors());
    Analog.Serialize();
    const int b = InputRecord(0);
    // The offset is a signed 16-bit number, low byte first: -2 is FE FF.
    EXPECT_EQ(Image(Analog, b + 96, 2), Bytes("FE FF"));
    EXPECT_EQ(Image(Analog, b + 105, 1), Bytes("01"));
    // Two segment records of 10 bytes. The first starts with its limit, 40 9C 00 = 40000, low byte
    // first; the second, with limit FF FF FF, covers the raw values above the last point.
    EXPECT_EQ(Image(Analog, b + 106, 20), Bytes("40 9C 00 9A 99 FF FF 66 66 14 FF FF FF 00 00 00 7D 00 00 15"));
    EXPECT_EQ(Image(Analog, b + 126, 10), TBytes(10, 0xFF)); // nothing after the last
    // The byte between the unit text and the decimals belongs to no property and stays 0xFF.
    EXPECT_EQ(Image(Analog, b + 104, 1), Bytes("FF"));
    TKMQ46& copy = *ReadBack(Analog, 0x21);
    const TAnalogData& back = copy.AnalogInputs().GetChannelBySubIdx(0)->AnalogData();
    // The image holds segments, not points, so the points and their readouts have to be worked
    // back from limits and factors.
    ASSERT_EQ(back.XYPoints().size(), 2u);
    EXPECT_EQ(back.XYPoints()[1].Measure, 40000);
    EXPECT_EQ(back.XYPoints()[1].Readout, 100.0);
    EXPECT_EQ(back.RawToReadout(20000, 0), 50.0);
    EXPECT_EQ(back.CalibrationOffset(), -2);
}

// Calibration points take their place by raw value: the same points added in any order write the
// same curve, and a second model reads it back with each point's readout.
TEST_F(AnalogModule, PointsAddedInAnyOrderWriteOneCurve)
{
    Analog.FactoryDefaults();
    TAnalogData& data = Input(0).AnalogData();
    // 0 mV reads 0, 1234.25 mV 123 and 9999.75 mV 1000.
    std::vector<TAnalogXYPoint> points{{0, 0.0}, {4937, 123.0}, {39999, 1000.0}};
    // Holds the curve written for the first order, which the later orders are compared with.
    std::optional<TBytes> first;
    // Each pass reads into a new module, which needs an address of its own: six orders take 0x21
    // to 0x26.
    uint8_t address = 0x21;
    // The points start sorted by raw value, the order the comparison at the end uses, so
    // next_permutation runs through all 3! = 6 orders before it returns false.
    do {
        data.Clear();
        for (const TAnalogXYPoint& p : points)
            data.AddXYPoint(p.Measure, p.Readout);
        // ReadBack is relied on to serialise Analog: nothing else here does, and the image
        // compared further down must hold the points just added.
        const TAnalogData& back = ReadBack(Analog, address++)->AnalogInputs().GetChannelBySubIdx(0)->AnalogData();
        const QString order = QStringLiteral("%1 %2 %3").arg(points[0].Measure).arg(points[1].Measure).arg(points[2].Measure);
        EXPECT_EQ(back.RawToReadout(4937, 0), 123.0) << order.toStdString();
        // On the line from (4937, 123) to (39999, 1000), raw 20000 gives about 499.77, expected
        // here as 500. Above the last point, at 50000, the readout stays at 1000.
        EXPECT_EQ(back.RawToReadout(20000, 0), 500.0) << order.toStdString();
        EXPECT_EQ(back.RawToReadout(39999, 0), 1000.0) << order.toStdString();
        EXPECT_EQ(back.RawToReadout(50000, 0), 1000.0) << order.toStdString();
        EXPECT_EQ(data.XYPoints().front().Measure, 0) << order.toStdString();
        EXPECT_EQ(data.XYPoints().back().Measure, 39999) << order.toStdString();
        // The segment area is 20 records of 10 bytes and ends the input record: 106 + 200 = 306.
        const TBytes curve = Image(Analog, InputRecord(0) + 106, 200);
        if (!first)
            first = curve;
        EXPECT_EQ(curve, *first) << order.toStdString();
    } while (std::next_permutation(points.begin(), points.end(),
                                   [](const TAnalogXYPoint& a, const TAnalogXYPoint& b) { return a.Measure < b.Measure; }));
}

TEST_F(AnalogModule, TheWholeModelComesBack)
{
    Analog.FactoryDefaults();
    Analog.SetCaption("Boiler room analog module");
    Analog.SetLayer(0x0203);
    Analog.SetTerminatorStatus(true);
    TProgramCollection& programs = Analog.GetProgramCollection();
    programs.GetAlarm(0).WakeUpTime().SetTo(6, 10);
    programs.GetAlarm(1).SetEnabled(false);
    programs.SolarCalendar().SetSunrise(false);
    programs.SolarCalendar().GetCycle(4).SetSunset(QTime(18, 40));
    for (int i = 0; i < 4; ++i) {
        TAnalogInChannel& input = Input(i);
        input.SetCaption(QStringLiteral("Tank %1").arg(i + 1));
        input.SetSensorType(TSensorType(i));
        input.SetAutoSendSleepTimeInterval(uint8_t(10 + i));
        input.SetSleepTime(uint16_t(0x0100 + i));
        input.SetUnitCharacter(QStringLiteral("u%1").arg(i));
        for (int m = 0; m < 4; ++m) {
            // Gives each mode of each input a different value that uses all three bytes a mode has
            // in the image; the largest, 0x048D17, still fits.
            input.SetMode(m, uint32_t(0x012345 * (m + 1) + i));
            input.SetNameMode(m, QStringLiteral("Level %1.%2").arg(i).arg(m));
        }
        input.AnalogData().SetCalibrationOffset(int16_t(-100 * i));
        input.AnalogData().SetDecimalPoints(uint8_t(i % 3));
    }
    // The largest curve that fits, a curve above raw 0 and a falling one.
    for (int k = 0; k < 20; ++k)
        Input(0).AnalogData().AddXYPoint(1000 * k, k * k);
    Input(1).AnalogData().AddXYPoint(500, 3.5);
    Input(1).AnalogData().AddXYPoint(7000, 21.25);
    Input(2).AnalogData().AddXYPoint(0, 80.0);
    Input(2).AnalogData().AddXYPoint(8000, -20.0);
    for (int k = 0; k < 8; ++k)
        Output(k).SetCaption(QStringLiteral("Level alarm %1").arg(k));
    for (int k = 0; k < 3; ++k) {
        // Outputs 0, 3 and 6 get one condition each, so a condition that comes back at the wrong
        // output shows.
        TAnalogAlarmCondition& condition = Analog.AddConditionToOutput(Output(k * 3));
        condition.Sensor = &Input(k);
        condition.LogicalOperator = TLogicalOperator(k % 2);
        condition.Comperator = TAlarmComperator(k % 2);
        condition.ActivationMode = uint8_t(k);
        // Outside the four modes 0 to 3, so the field must keep more than a mode index.
        condition.DeActivationMode = 15;
        condition.ActivationLevel = -1000 * k;
        // The largest positive value of a signed 24-bit level. With the negative activation levels
        // it tests that the sign survives.
        condition.DeActivationLevel = 0x7FFFFF;
        condition.ActivationTime = uint8_t(120 + k);
        condition.DeActivationTime = 212;
    }
    Analog.AnalogOutputs().GetChannelBySubIdx(3)->SetCaption("Valve");
    // Module-level actions: program 1; lock output 2; input 1 to mode 2.
    Analog.Channels().Item(0)->Actions().Add(Initiator(0), 12)->SetParameters({0xFF, 0xFF});
    Output(1).Actions().Add(Initiator(1), 86)->SetParameters({0x01, 0xFF});
    Input(0).Actions().Add(Initiator(2), 95)->SetParameters({0xFF, 0xFF});
    for (int k = 0; k < 2; ++k) {
        auto step = std::make_unique<TProgramStep_V2>();
        // The two channel types differ, so one pointer is cast to the common base to give the
        // conditional expression a single type.
        step->SetChannel(k == 0 ? static_cast<TChannel*>(&Output(5)) : &Input(3));
        step->SetActionIndex(k == 0 ? 1 : 4);
        step->SetTime(QTime(7 + k, 30));
        step->SetWeeklyRecurrence(TWeeklyRecurrence::wrWeekend);
        programs.ProgramSteps().Add(std::move(step));
    }

    TKMQ46& copy = *ReadBack(Analog, 0x21);
    EXPECT_EQ(DescribeModelText(copy), DescribeModelText(Analog));
    EXPECT_EQ(DescribeAnalog(copy).join('\n').toStdString(), DescribeAnalog(Analog).join('\n').toStdString());
    // Compares every byte, which also catches differences the two descriptions don't print.
    EXPECT_EQ(Image(copy, 0, 2880), Image(Analog, 0, 2880));
    EXPECT_TRUE(Installation().Log().isEmpty()) << Installation().Log().join('\n').toStdString();
    // Equal descriptions would also result if both models had lost the conditions or the steps, so
    // their numbers are checked on their own.
    EXPECT_EQ(DescribeAnalog(copy).filter("condition").size(), 3);
    EXPECT_EQ(copy.GetProgramCollection().ProgramSteps().Count(), 2);
}

TEST_F(AnalogModule, FactoryDefaultsOfTheModel)
{
    // Changes properties by setters, by frames and by an added condition, so the reset is tested
    // against each way a value gets into the model.
    Input(0).SetUnitCharacter("bar");
    Input(0).SetNameMode(1, "High");
    Input(0).AnalogData().AddXYPoint(0, 1.0);
    Input(0).AnalogData().AddXYPoint(10, 2.0);
    Receive(Bytes("EA 09 43 00 00 02"));
    Receive(Bytes("BB 09 03 01 00"));
    Analog.AddConditionToOutput(Output(0)).Sensor = &Input(0);
    Output(0).SetCaption("Pressure");
    Analog.FactoryDefaults();
    EXPECT_EQ(Input(0).UnitCharacter(), "Unit");
    EXPECT_EQ(Input(0).NameMode(1), "Mode 2");
    EXPECT_EQ(Input(0).SensorType(), TSensorType::stVoltage);
    EXPECT_FALSE(Input(0).Locked());
    EXPECT_FALSE(Input(0).HasAutoSendIntervalValue());
    EXPECT_EQ(Input(0).AnalogData().XYPoints().size(), 0u);
    EXPECT_EQ(Output(0).GetCaption(), "Alarm 1");
    EXPECT_EQ(Analog.AlarmConditionsCount(), 0);
    // The factory calibration stays.
    EXPECT_TRUE(Input(0).CalibrationData()[3].Received);
    // Every segment area is empty; the unit "Unit" leaves its seventh byte unused.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Image(Analog, InputRecord(i) + 104, 3), Bytes("FF 00 FF")) << i;
    // Offset 258 is where the alarm conditions start; 0xFF there means the first place is free.
    EXPECT_EQ(Image(Analog, 258, 1), Bytes("FF"));
}

TEST_F(AnalogModule, TheModulesConditionsCountTogether)
{
    // The 38 conditions of 10 bytes fill the image from 258 up to the first input record: 258 +
    // 380 = 638. They are spread over all outputs to show that the limit belongs to the module:
    // output 0 holds only five when the next one is refused.
    for (int i = 0; i < 38; ++i)
        Analog.AddConditionToOutput(Output(i % 8)).Sensor = &Input(i % 4);
    EXPECT_EQ(MessageOf([&] { Analog.AddConditionToOutput(Output(0)); }), "Maximum amount of alarm conditions exceeded");
    Analog.Serialize();
    TKMQ46& copy = *ReadBack(Analog, 0x21);
    EXPECT_EQ(copy.AlarmConditionsCount(), 38);
    EXPECT_EQ(DescribeAnalog(copy), DescribeAnalog(Analog));
}
