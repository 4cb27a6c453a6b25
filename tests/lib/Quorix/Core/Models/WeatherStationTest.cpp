/*
 * Checks a weather station module from its two sides: the bus frames it receives and sends, and
 * the memory image its settings are stored in. The fixture builds a new module for each test;
 * Receive feeds frames straight into it, and the frames it sends are compared as text. For the
 * image, the tests call FactoryDefaults before they look at or change bytes, so that the rest has
 * a known content. Deserialize then turns edited bytes into model values, Image shows what is
 * stored, and ReadBack builds a second module from the same data for comparison.
 */
#include "ModelFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Exceptions.h"
#include "Quorix/Interfaces/TestMode.h"
#include "support/ExceptionMessage.h"
#include "support/PacketHelpers.h"
#include "support/StatusCounter.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

constexpr uint8_t MeteoAddress = 0x20;
constexpr int MeteoBuild = 0x1626;
// Start of the table of alarm conditions: 24 records of 7 bytes, so it runs from 768 up to 935,
// just below the layer word at 938.
constexpr int Conditions = 768;

class WeatherStation : public ModelFixture
{
protected:
    // Bound while the fixture is constructed, so the module exists before a test body runs, and
    // Output and Receive can use it without a null check.
    TKMMETEO& Meteo = *Add<TKMMETEO>(MeteoAddress, MeteoBuild);

    // k counts from 0 and is neither the channel's id nor its index: output 5 has id 32 (1 << 5)
    // and channel index 6.
    TMeteoAlarmOutput& Output(int k) const { return *Meteo.AlarmOutputs().GetChannelBySubIdx(k); }
    // The frame carries the module's own address as sender and goes directly to TranslatePacket,
    // so an EBusError from a short frame reaches the calling test.
    void Receive(std::vector<uint8_t> data) { Meteo.TranslatePacket(Frame(TPriority::yqLow, MeteoAddress, std::move(data))); }
};

// The conditions of every output: output, type, sense, limits and delays.
QStringList DescribeConditions(const TKMMETEO& module)
{
    // Goes output by output, not in the order of the memory records, and names the output by its
    // position. A condition read into the wrong output therefore changes the text, and one
    // comparison covers the whole set.
    QStringList lines;
    for (int k = 0; k < module.AlarmOutputs().Count(); ++k)
        for (const auto& c : module.AlarmOutputs().GetChannelBySubIdx(k)->AlarmConditions())
            lines << QStringLiteral("condition %1 type=%2 %3%4 limits=%5/%6 times=%7/%8")
                         .arg(k)
                         .arg(int(c->AlarmType()))
                         .arg(int(c->LogicalOperator))
                         .arg(int(c->Comperator))
                         .arg(c->ActivationLevel().GetValue())
                         .arg(c->DeActivationLevel().GetValue())
                         .arg(c->ActivationTime)
                         .arg(c->DeActivationTime);
    return lines;
}

} // namespace

TEST_F(WeatherStation, ChannelsInListOrder)
{
    const TChannels& channels = Meteo.Channels();
    ASSERT_EQ(channels.Count(), 13);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(Output(k).Id(), 1 << k);
        EXPECT_EQ(Output(k).InternalId(), 1 << k);
        EXPECT_EQ(Output(k).ChannelIdx(), k + 1);
        EXPECT_EQ(Output(k).Actions().Limit(), 51);
    }
    EXPECT_EQ(Output(0).GetCaption(), "Frost alarm");
    EXPECT_EQ(Output(7).GetCaption(), "Storm alarm");
    const struct
    {
        TChannel* Channel;
        TChannelType Type;
        uint8_t Id;
        const char* Caption;
    } sensors[] = {
        {&Meteo.SensorTemperature(), TChannelType::chMeteoSensorTemperature, 1, "Outdoor temp."},
        {&Meteo.SensorRain(), TChannelType::chMeteoSensorRain, 2, "Rainfall"},
        {&Meteo.SensorIlluminance(), TChannelType::chMeteoSensorIlluminance, 4, "Illuminance"},
        {&Meteo.SensorWindSpeed(), TChannelType::chMeteoSensorWind, 8, "Wind speed"},
    };
    // The ids 1, 2, 4 and 8 are also those of the first four outputs, so an id identifies a
    // channel only together with its type. ChannelIdx is one more than the list position: the rain
    // sensor is item 10 and has index 11.
    for (int i = 0; i < 4; ++i) {
        const auto& s = sensors[i];
        EXPECT_EQ(channels.Item(9 + i), s.Channel);
        EXPECT_EQ(s.Channel->GetChannelType(), s.Type);
        EXPECT_EQ(s.Channel->Id(), s.Id);
        EXPECT_EQ(s.Channel->ChannelIdx(), 10 + i);
        EXPECT_EQ(s.Channel->Options(), (TChannelOptions{TChannelOption::coCanEditName, TChannelOption::coLocal}));
        EXPECT_EQ(s.Channel->Actions().LimitType(), TActionLimitType::altNoActions);
        EXPECT_EQ(s.Channel->GetCaption(), s.Caption);
    }
    EXPECT_EQ(Meteo.GetTemperatureSensor(), &Meteo.SensorTemperature());
    EXPECT_FALSE(Meteo.GetCanUseForRemoteControl());
}

TEST_F(WeatherStation, SensorFrames)
{
    TStatusCounter temperature(Meteo.SensorTemperature());
    TStatusCounter wind(Meteo.SensorWindSpeed());
    // Current, minimum and maximum in 1/512 degree, signed, most significant byte first.
    const struct
    {
        const char* Frame;
        double Current;
        double Min;
        double Max;
    } temperatures[] = {
        {"E6 FF 00 F0 00 28 00", -0.5, -8.0, 20.0},
        {"E6 00 00 80 00 7F FF", 0.0, -64.0, 32767 / 512.0},
        {"E6 2B 40 00 01 D8 00", 21.625, 1 / 512.0, -20.0},
    };
    // First row: FF 00 is -256, and -256 / 512 gives -0.5; F0 00 is -4096, which gives -8. The
    // last row has a minimum above its maximum: the words are passed on as received, neither
    // sorted nor compared with each other.
    for (const auto& t : temperatures) {
        Receive(Bytes(t.Frame));
        EXPECT_EQ(Meteo.SensorTemperature().Temperature(), t.Current) << t.Frame;
        EXPECT_EQ(Meteo.SensorTemperature().GetTemperature(), t.Current) << t.Frame;
        EXPECT_EQ(Meteo.SensorTemperature().MinTemperature(), t.Min) << t.Frame;
        EXPECT_EQ(Meteo.SensorTemperature().MaxTemperature(), t.Max) << t.Frame;
    }
    // Rain and wind in tenths, illuminance in lux (unsigned words), each channel its own word.
    const struct
    {
        const char* Frame;
        double Rain;
        int Illuminance;
        double Wind;
    } raw[] = {
        {"A9 00 0C 01 F4 00 64", 1.2, 500, 10.0},
        {"A9 FF FF FF FF FF FF", 6553.5, 65535, 6553.5},
        {"A9 00 00 00 00 04 B0", 0.0, 0, 120.0},
    };
    // 04 B0 is 1200, hence a wind of 120.0. Tenths have no exact binary form, so rain and wind are
    // compared with DOUBLE_EQ, while the 1/512 steps of the temperatures are exact.
    for (const auto& r : raw) {
        Receive(Bytes(r.Frame));
        EXPECT_DOUBLE_EQ(Meteo.SensorRain().RainAmount(), r.Rain) << r.Frame;
        EXPECT_EQ(Meteo.SensorIlluminance().Illuminance(), r.Illuminance) << r.Frame;
        EXPECT_DOUBLE_EQ(Meteo.SensorWindSpeed().WindSpeed(), r.Wind) << r.Frame;
    }
    // Each counter saw three frames of its own kind: the A9 frames do not notify the temperature
    // channel, nor the E6 frames the wind channel.
    EXPECT_EQ(temperature.Count, 3);
    EXPECT_EQ(wind.Count, 3);
    // A frame too short for a channel's word is reported, not read beyond its end.
    EXPECT_THROW(Receive(Bytes("E6 00 10 00 00 00")), EBusError);
    // Rain and illuminance are complete here and just the low byte of the wind word is missing.
    // The wind channel must not notify its observers for it, so its count stays at 3.
    EXPECT_THROW(Receive(Bytes("A9 00 0C 01 F4 00")), EBusError);
    EXPECT_EQ(wind.Count, 3);
}

TEST_F(WeatherStation, ModuleStatusAndButtonStatus)
{
    // Output 1 on, output 2 locked, output 3 without program steps; program 1; interval 5; test mode.
    Receive(Bytes("ED 01 02 04 01 05 80"));
    // The first three bytes after ED are bit masks with bit k for output k, counted from 0: 01 is
    // Output(0), 02 is Output(1) and 04 is Output(2). A set bit in the third mask switches the
    // program steps off.
    EXPECT_EQ(Output(0).Status(), 1);
    EXPECT_TRUE(Output(1).Locked());
    EXPECT_FALSE(Output(2).ProgramsEnabled());
    EXPECT_EQ(Meteo.GetProgramCollection().ActiveProgram(), TProgram::prgSummer);
    EXPECT_EQ(Meteo.GetAutoSendInterval(), 5);
    EXPECT_TRUE(Meteo.HasAutoSendIntervalValue());
    EXPECT_TRUE(Meteo.TestModes().front().Enabled);
    EXPECT_THROW(Receive(Bytes("ED 01 02 04 01 05")), EBusError);

    // A button status is a status change of the module, whether an output changes or not; the
    // last notification shows the output's new state.
    QList<int> seen;
    TModuleLink link;
    // Records the status at the moment of each notification, which shows the order: 0x20 is the
    // bit of Output(5), and its first frame notifies once before the output changes (0) and once
    // after (2). The repeated frame changes nothing and notifies once.
    link.OnStatusChanged = [&](TModule*) { seen << Output(5).Status(); };
    Meteo.ModuleLinks().Add(&link);
    Receive(Bytes("00 00 00 20"));
    EXPECT_EQ(Output(5).Status(), 2);
    EXPECT_EQ(seen, (QList<int>{0, 2}));
    Receive(Bytes("00 00 00 20"));
    EXPECT_EQ(seen, (QList<int>{0, 2, 2}));
    // The link and the list it writes to are locals, while the module outlives the test body. Left
    // registered, the link would be a dangling pointer in the module.
    Meteo.ModuleLinks().Remove(&link);
}

TEST_F(WeatherStation, RequestsCommandsAndApplyPackets)
{
    Meteo.RequestSensorStatus();
    Meteo.SetAutoSendInterval(12);
    Meteo.Tx_SetAutoIntervalTime();
    Meteo.Tx_ResetMinMaxTemp();
    EXPECT_EQ(Online.Written(5), (QStringList{"FB 20: E5 00", "FB 20: E5 04 00", "FB 20: E5 0C", "FB 20: E4 0C 01",
                                              "FB 20: E4 0C 02"}));

    Meteo.FactoryDefaults();
    Meteo.SetCalibrationOffset(-1.5);
    Meteo.SetCalibrationGain(140);
    const auto packets = Meteo.GetApplyPackets();
    QStringList frames;
    for (int i = 0; i < packets->Count(); ++i)
        frames << TOnlineInstallation::Describe(*packets->Packet(i));
    // The interval is 1 again, not 12, because FactoryDefaults resets it. The offset travels as a
    // signed byte in half degrees: -1.5 is -3, or FD. The gain is sent as it is: 140 is 8C.
    EXPECT_EQ(frames, (QStringList{"FB 20: C3 01 07 00 16 00 01", "FB 20: C3 02 08 00 17 00 01", "FB 20: AE FF 03",
                                   "FB 20: E5 01", "FB 20: E4 11 FD", "FB 20: E4 28 8C"}));

    using enum TAutoIntervalOption;
    EXPECT_EQ(Meteo.GetAutoIntervalOptions(), (TAutoIntervalOptions{aitPacketE5, aitSleepTime, aitMultipleChangeSteps, aitReportType}));
    EXPECT_EQ(Meteo.GetAutoSendIntervalOptionValue(aitSleepTime), 60);
    EXPECT_EQ(Meteo.GetAutoSendIntervalOptionValue(aitReportType), 3);
    // This option is not in the set returned above, and asking for its value throws instead of
    // returning a default.
    EXPECT_EQ(MessageOf([&] { Meteo.GetAutoSendIntervalOptionValue(aitAdjustableSleepTime); }),
              "Unknown AutoIntervalIOption for implementation");
}

TEST_F(WeatherStation, TheFactoryAlarmSet)
{
    Meteo.SetCalibrationGain(7);
    Meteo.FactoryDefaults();
    const TBytes records[] = {
        Bytes("04 00 6F 00 6E 00 78"), Bytes("10 00 A0 00 9F 00 78"), Bytes("21 0A 00 05 00 00 98"),
        Bytes("32 0A 00 05 00 78 78"), Bytes("46 0A 00 05 00 78 78"), Bytes("52 50 C3 40 9C 78 84"),
        Bytes("63 2C 01 FA 00 00 98"), Bytes("73 6C 02 26 02 00 98"),
    };
    // The high nibble of a record's first byte is the output, so the records begin with 0 to 7 in
    // turn. Limits are words with the low byte first: 2C 01 is 300, a wind of 30.0.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(Image(Meteo, Conditions + 7 * k, 7), records[k]) << k;
    for (int k = 8; k < 24; ++k)
        EXPECT_EQ(Image(Meteo, Conditions + 7 * k, 7), Bytes("80 FF FF FF FF 00 00")) << k;
    // The gain of 7 set beforehand has left no trace in these bytes, so the defaults replace a
    // changed calibration too.
    EXPECT_EQ(Image(Meteo, 128, 3), Bytes("00 80 00"));
    EXPECT_EQ(Image(Meteo, 0, 12), TBytes({'F', 'r', 'o', 's', 't', ' ', 'a', 'l', 'a', 'r', 'm', 0xFF}));
    EXPECT_EQ(Image(Meteo, 944, 14), TBytes({'O', 'u', 't', 'd', 'o', 'o', 'r', ' ', 't', 'e', 'm', 'p', '.', 0xFF}));
    EXPECT_EQ(Meteo.AlarmConditionsCount(), 8);
    EXPECT_EQ(Meteo.GetAutoSendInterval(), 1);
    // The 16 added conditions and the 8 of the factory set fill all 24 records, so the next one
    // must fail. Spreading them over the outputs shows that the limit belongs to the module, not
    // to one output.
    for (int k = 8; k < 24; ++k)
        Meteo.AddConditionToOutput(Output(k % 8));
    EXPECT_EQ(MessageOf([&] { Meteo.AddConditionToOutput(Output(0)); }), "Maximum amount of alarm conditions exceeded");
}

TEST_F(WeatherStation, TheModulesOwnBytesAreReadNotWritten)
{
    Meteo.FactoryDefaults();
    TModuleMemory& memory = Meteo.Memory();
    memory.SetData(244, 6);
    memory.SetData(245, 3);
    memory.SetData(246, 0x01);
    memory.SetData(247, 0x02);
    memory.SetData(128, 0xFD);
    // The edited bytes reach the model only through this call. Byte 246 disables the program steps
    // of the outputs whose bits are set, byte 247 locks them, and FD at 128 is -3 half degrees.
    Meteo.Deserialize();
    EXPECT_EQ(Meteo.GetAutoSendInterval(), 6);
    EXPECT_EQ(Meteo.GetProgramCollection().ActiveProgram(), TProgram::prgHoliday);
    EXPECT_FALSE(Output(0).ProgramsEnabled());
    EXPECT_TRUE(Output(1).Locked());
    EXPECT_EQ(Meteo.CalibrationOffset(), -1.5);
    // The image gets the same bytes back; a write sends none of them.
    EXPECT_EQ(Image(Meteo, 245, 3), Bytes("03 01 02"));
    for (int a = 244; a <= 255; ++a)
        EXPECT_TRUE(memory.WriteProtected(a)) << a;
    // The neighbours on both sides pin the protected range to exactly 244 to 255; a range one byte
    // too wide would keep a setting from being written.
    EXPECT_FALSE(memory.WriteProtected(243));
    EXPECT_FALSE(memory.WriteProtected(256));
    EXPECT_EQ(Image(Meteo, 128, 1), Bytes("FD"));
}

TEST_F(WeatherStation, ALimitOutOfRangeLosesNeitherLayerNorCaption)
{
    Meteo.FactoryDefaults();
    TModuleMemory& memory = Meteo.Memory();
    // A rain condition above 100 mm/h, then a light condition that must still be read.
    memory.WriteArray(Conditions, Bytes("01 D0 07 0A 00 05 06"));
    memory.WriteArray(Conditions + 7, Bytes("72 10 27 00 00 00 00"));
    // A first byte of 80 ends the list: the factory records in the slots behind this one add no
    // condition to the result below.
    memory.WriteArray(Conditions + 14, Bytes("80 FF FF FF FF 00 00"));
    memory.WriteWord(938, 0x0304, false);
    memory.WriteString("Roof", 960, 64, 0);
    Meteo.Deserialize();
    EXPECT_EQ(Meteo.Layer(), 0x0304);
    EXPECT_EQ(Meteo.Caption(), "Roof");
    // D0 07 is 2000 tenths, or 200 mm/h, and is cut to 100; the other limit, 0A 00, stays 1. The
    // light condition's 10 27 is 10000 and within range, hence the single log entry.
    EXPECT_EQ(DescribeConditions(Meteo), (QStringList{"condition 0 type=1 00 limits=100/1 times=5/6",
                                                      "condition 7 type=2 00 limits=10000/0 times=0/0"}));
    ASSERT_EQ(Installation().Log().size(), 1);
    EXPECT_TRUE(Installation().Log()[0].contains("holds a limit out of range")) << Installation().Log()[0].toStdString();
}

TEST_F(WeatherStation, TheWholeModelComesBack)
{
    Meteo.FactoryDefaults();
    Meteo.SetCaption("Weather station on the roof of the east wing");
    Meteo.SetLayer(9);
    Meteo.SetTerminatorStatus(true);
    Meteo.SetCalibrationOffset(2.5);
    Meteo.SetCalibrationGain(131);
    TProgramCollection& programs = Meteo.GetProgramCollection();
    programs.SetActiveProgram(TProgram::prgWinter);
    programs.GetAlarm(1).SetGlobal(true);
    programs.GetAlarm(1).BedTime().SetTo(22, 45);
    programs.SolarCalendar().SetSunset(false);
    Meteo.SensorRain().SetCaption("Rain on roof");
    Meteo.SensorTemperature().SetCaption("Roof temp.");
    // The two patterns differ, so that the outputs cover all four combinations: 0 has both flags,
    // 1 has neither, 2 has programs only and 3 is locked only. Swapped or merged flags would show.
    for (int k = 0; k < 8; ++k) {
        Output(k).SetLocked(k % 3 == 0);
        Output(k).SetProgramsEnabled(k % 2 == 0);
    }
    TMeteoAlarmCondition& extra = Meteo.AddConditionToOutput(Output(3));
    extra.SetAlarmType(TMeteoAlarmType::matWind);
    extra.Comperator = TAlarmComperator::mcLessThan;
    extra.LogicalOperator = TLogicalOperator::mloAnd;
    extra.ActivationLevel().SetValue(120);
    extra.DeActivationLevel().SetValue(0.1);
    extra.ActivationTime = 212;
    // 100 is the highest rain limit that is kept, as the test above shows, so it must come back
    // uncut and without a log entry.
    Output(2).AlarmConditions().front()->ActivationLevel().SetValue(100);
    Output(0).AlarmConditions().front()->DeActivationLevel().SetValue(-55);
    Meteo.Channels().Item(0)->Actions().Add(Initiator(0), 12)->SetParameters({0xFF, 0xFF});
    Output(4).Actions().Add(Initiator(1), 88)->SetParameters({0xFF, 0xFF});
    auto step = std::make_unique<TProgramStep_V2>();
    step->SetChannel(&Output(6));
    step->SetActionIndex(0);
    step->SetTime(QTime(21, 15));
    step->SetTimeBase(TTimeBase::tbSunset);
    step->SetRelativeTime(-2);
    // The collection takes over the step and leaves the local pointer null, so everything has to
    // be set before this line.
    programs.ProgramSteps().Add(std::move(step));

    TKMMETEO& copy = *ReadBack(Meteo, 0x21);
    EXPECT_EQ(DescribeModelText(copy), DescribeModelText(Meteo));
    EXPECT_EQ(DescribeConditions(copy), DescribeConditions(Meteo));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(copy.AlarmOutputs().GetChannelBySubIdx(k)->Locked(), Output(k).Locked()) << k;
        EXPECT_EQ(copy.AlarmOutputs().GetChannelBySubIdx(k)->ProgramsEnabled(), Output(k).ProgramsEnabled()) << k;
    }
    EXPECT_EQ(copy.CalibrationOffset(), 2.5);
    EXPECT_EQ(copy.CalibrationGain(), 131);
    EXPECT_EQ(copy.GetProgramCollection().ActiveProgram(), TProgram::prgWinter);
    // Compares the stored bytes as well, which also catches differences that the descriptions
    // above do not print.
    EXPECT_EQ(Image(copy, 0, 1024), Image(Meteo, 0, 1024));
    EXPECT_TRUE(Installation().Log().isEmpty()) << Installation().Log().join('\n').toStdString();
}
