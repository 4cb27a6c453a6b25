// The analog module and the weather station on a simulated bus, through the TCP bus and the loop
// bus: scan, full read of images written by hand, a change written back byte-exact, and their
// sensor frames reaching the readouts.
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Memory.h"
#include "support/ImageBuilder.h"
#include "support/ModelEndToEnd.h"
#include "support/PacketHelpers.h"
#include "support/SimulatedAnalogModule.h"
#include "support/SimulatedInstallation.h"
#include "support/SimulatedWeatherStation.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

constexpr uint8_t MeteoAnalogAddress = 0x40;  // KMQ46, build 2120
constexpr uint8_t WeatherAddress = 0x41; // KMMETEO, build 1626
constexpr uint8_t MeteoAbsentAddress = 0x77;  // no module there
constexpr uint8_t AnalogMarker = 0x3C;
constexpr int MeteoInputRecord(int i) { return 638 + 306 * i; }

TBytes AnalogImage()
{
    TImageBuilder image(2880);
    image.Text(0, "Pump station", 64);
    image.Put(64, {0x01});       // terminator
    image.Put(67, {0x02, 0x00}); // layer
    image.Put(69, {0x75});       // alarms 1 and 2, sunrise and sunset enabled, daylight saving
    image.Put(70, {6, 30, 22, 15, 8, 0, 23, 0});
    image.Put(78, DefaultSunriseRun);
    image.Put(104, DefaultSunsetRun);
    for (int k = 0; k < 8; ++k)
        image.Text(130 + 16 * k, QStringLiteral("Level alarm %1").arg(k), 16);
    // Output 2: input 2 below mode 1's threshold - 500, and-combined, until above 1000 again.
    image.Put(258, {0x2D, 0xF1, 0x0C, 0xFE, 0xFF, 0xE8, 0x03, 0x00, 5, 130});
    for (int i = 0; i < 4; ++i) {
        const int b = MeteoInputRecord(i);
        image.Text(b, QStringLiteral("Tank %1").arg(i + 1), 16);
        for (int m = 0; m < 4; ++m) {
            image.Text(b + 16 * (m + 1), QStringLiteral("Fill %1").arg(m + 1), 16);
            image.Put(b + 84 + 3 * m, {uint8_t(0x10 * (m + 1)), 0x27, uint8_t(i)});
        }
        image.Put(b + 80, {uint8_t(i), 60, 0x01, 0x00}); // sensor type, sleep-time option, sleep time
        image.Put(b + 96, {0x00, 0x00, 'm', 'm', 0, 0, 0, 0});
        image.Put(b + 105, {uint8_t(i == 0 ? 1 : 0)});
    }
    // Input 1: 0.0 at raw 0 to 100.0 at raw 40000, flat above.
    image.Put(MeteoInputRecord(0) + 106, Bytes("40 9C 00 9A 99 FF FF 66 66 14 FF FF FF 00 00 00 7D 00 00 15"));
    for (int k = 0; k < 4; ++k)
        image.Text(1862 + 16 * k, QStringLiteral("Valve %1").arg(k + 1), 16);
    // Program 1 from alarm output 1 of the weather station; output 3 locked from its output 2; a
    // link from a module the installation lacks.
    image.Put(1926, {WeatherAddress, 0x01, 12, 0xFF, 0xFF, WeatherAddress, 0x02, 86, 0x01, 0x03,
                     MeteoAbsentAddress, 0x01, 12, 0xFF, 0xFF});
    // Input 2 to mode 2 at 07:15 every day in program 1.
    image.Put(2368, {0x20, 0xB0, 0x27, 0x8F, 0x01, 0x0A});
    image.Put(2879, {AnalogMarker});
    return image.Bytes();
}

TBytes WeatherImage()
{
    TImageBuilder image(1024);
    for (int k = 0; k < 8; ++k)
        image.Text(16 * k, QStringLiteral("Roof alarm %1").arg(k), 16);
    image.Put(128, {0xFD, 0x85, 0x00, 0x75}); // offset -1.5, gain, no terminator, program status
    image.Put(132, {6, 30, 22, 15, 8, 0, 23, 0});
    image.Put(140, DefaultSunriseRun);
    image.Put(166, DefaultSunsetRun);
    image.Text(192, "Rain gauge", 16);
    image.Text(208, "Light", 16);
    image.Text(224, "Anemometer", 16);
    image.Put(244, {0x05, 0x01, 0x01, 0x02}); // the module's own: interval, program, program steps, locks
    // Program 2 from input 1 of the analog module; output 1 locked from its alarm output 1.
    image.Put(256, {MeteoAnalogAddress, 0x09, 13, 0xFF, 0xFF, MeteoAnalogAddress, 0x01, 86, 0x01, 0x01});
    // Output 3 unlocked at 21:00 on weekends in program 2.
    image.Put(512, {0x20, 0x80, 0x55, 0x80, 0x00, 0x04});
    // Output 2: wind from 45 km/h, until below 40 km/h for 15 minutes.
    image.Put(768, {0x13, 0xC2, 0x01, 0x90, 0x01, 0x00, 0x98});
    for (int k = 1; k < 24; ++k)
        image.Put(768 + 7 * k, {0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
    image.Put(938, {0x03, 0x00});
    image.Text(944, "Roof temp.", 16);
    image.Text(960, "Weather mast", 64);
    return image.Bytes();
}

// "address: got/expected" for each byte that differs; empty for equal images.
std::string Differences(const TBytes& got, const TBytes& expected)
{
    QStringList differences;
    if (got.size() != expected.size())
        differences << QStringLiteral("size: %1/%2").arg(got.size()).arg(expected.size());
    for (std::size_t a = 0; a < std::min(got.size(), expected.size()); ++a)
        if (got[a] != expected[a])
            differences << QStringLiteral("%1: %2/%3").arg(a).arg(got[a], 2, 16, QLatin1Char('0')).arg(expected[a], 2, 16, QLatin1Char('0'));
    return differences.join(QStringLiteral(", ")).toStdString();
}

class AnalogWeatherEndToEnd : public ::testing::TestWithParam<TSimulatedTransport>
{
protected:
    static void SetUpTestSuite() { CreateCatalogues(); }

    void SetUp() override
    {
        Analog = &Bus.Simulated.Add(std::make_unique<TSimulatedAnalogModule>(MeteoAnalogAddress, 0x0140, 0x2120, AnalogImage()));
        for (int i = 0; i < 4; ++i)
            Analog->Inputs[std::size_t(i)].SensorType = uint8_t(i); // as the image has them
        // Program 1; alarms, sunrise and sunset enabled: as the images have them.
        Analog->ProgramBits = 0xD5;
        Weather = &Bus.Simulated.Add(std::make_unique<TSimulatedWeatherStation>(WeatherAddress, 0x0141, 0x1626, WeatherImage()));
        Weather->ProgramBits = 0xD5;
        ASSERT_TRUE(Bus.Connect(0));
        ASSERT_TRUE(Bus.Detect(MeteoAnalogAddress, WeatherAddress, 2, 10000));
        for (TModule* module : Bus.Installation.Modules())
            ASSERT_TRUE(RunTransfer(*module, false)) << module->FullCaption().toStdString();
        EXPECT_TRUE(Bus.Installation.Log().filter("Failed").isEmpty()) << Bus.Installation.Log().join('\n').toStdString();
    }

    template <typename T>
    T& Model(uint8_t address)
    {
        return dynamic_cast<T&>(*Bus.Installation.Modules().GetByAddress(address));
    }
    // Read and normalised, the image is the module's, apart from the bytes the model never
    // writes: nothing to write.
    void ExpectReadWhole(const TModule& module, const TBytes& image)
    {
        EXPECT_FALSE(module.Memory().HasChanges());
        EXPECT_EQ(Differences(WritableBytes(module, module.Memory().ReadArray(0, module.Memory().Size())), WritableBytes(module, image)),
                  "");
    }
    bool WriteChanges(TModule& module)
    {
        module.Serialize();
        module.SetOnlyWriteChanges(true);
        return RunTransfer(module, true);
    }

    TSimulatedInstallation Bus{GetParam()};
    TSimulatedAnalogModule* Analog = nullptr;
    TSimulatedWeatherStation* Weather = nullptr;
};

} // namespace

TEST_P(AnalogWeatherEndToEnd, AnalogModule)
{
    TKMQ46& model = Model<TKMQ46>(MeteoAnalogAddress);
    EXPECT_EQ(model.Serial(), 0x0140);
    EXPECT_EQ(model.Build(), 0x2120);
    ExpectReadWhole(model, AnalogImage());

    EXPECT_EQ(model.Caption(), "Pump station");
    EXPECT_EQ(model.Layer(), 2);
    EXPECT_TRUE(model.Terminator());
    TAnalogInChannel& first = *model.AnalogInputs().GetChannelBySubIdx(0);
    TAnalogInChannel& second = *model.AnalogInputs().GetChannelBySubIdx(1);
    EXPECT_EQ(second.GetCaption(), "Tank 2");
    EXPECT_EQ(second.NameMode(3), "Fill 4");
    EXPECT_EQ(second.Mode(1), 0x012720u);
    EXPECT_EQ(second.SensorType(), TSensorType::stCurrent);
    EXPECT_EQ(first.UnitCharacter(), "mm");
    EXPECT_TRUE(first.IsConfigured());
    EXPECT_FALSE(second.IsConfigured());
    ASSERT_EQ(model.AlarmConditionsCount(), 1);
    const TAnalogAlarmCondition& condition = *model.AlarmOutputs().GetChannelBySubIdx(2)->AlarmConditions()[0];
    EXPECT_EQ(condition.Sensor, &second);
    EXPECT_EQ(condition.Comperator, TAlarmComperator::mcLessThan);
    EXPECT_EQ(condition.ActivationLevel, -500);
    EXPECT_EQ(condition.DeActivationMode, 15);
    EXPECT_EQ(OwnLinks(*model.Channels().Item(0)), QStringList{"41.1:12"});
    EXPECT_EQ(OwnLinks(*model.AlarmOutputs().GetChannelBySubIdx(2)), QStringList{"41.2:86"});
    EXPECT_EQ(model.Channels().Item(0)->Actions().Unresolved().size(), 1u); // from 0x77
    ASSERT_EQ(model.GetProgramCollection().ProgramSteps().Count(), 1);
    EXPECT_EQ(model.GetProgramCollection().ProgramSteps().Item(0)->Channel(), &second);

    // The sensor frames: asked for, and sent by the module on its own.
    Analog->Inputs[0].Raw = 20000;
    Analog->Inputs[3] = {3, 0x123456, 0, {}};
    model.RequestSensorStatus();
    EXPECT_TRUE(WaitUntil([&] { return model.AnalogInputs().GetChannelBySubIdx(3)->CurrentValue() == 0x123456; }, 5000));
    EXPECT_EQ(first.CurrentValue(), 20000);
    EXPECT_EQ(first.AnalogData().RawToReadout(first.CurrentValue(), 0), 50.0);
    EXPECT_EQ(model.AnalogInputs().GetChannelBySubIdx(3)->SensorType(), TSensorType::stPeriod);
    Analog->Inputs[0].Raw = 30000;
    Bus.Simulated.Send({Analog->SensorRawData(0)});
    EXPECT_TRUE(WaitUntil([&] { return first.AnalogData().RawToReadout(first.CurrentValue(), 0) == 75.0; }, 5000));
    second.Tx_SensorMode(3);
    EXPECT_TRUE(WaitUntil([&] { return second.SensorMode() == 3; }, 5000));
    Analog->OutputsOn = 0x04;
    model.RequestStatus();
    EXPECT_TRUE(WaitUntil([&] { return model.AlarmOutputs().GetChannelBySubIdx(2)->IsActive(); }, 5000));

    // The factory calibration comes in, and goes back (as after a firmware update) once the
    // module has lost it.
    for (int i = 0; i < 4; ++i)
        for (int index = 0; index < 11; ++index)
            Analog->Inputs[std::size_t(i)].Calibration[std::size_t(index)] = uint16_t(1000 + 100 * i + index);
    const auto calibration = Analog->Inputs;
    model.GetCalibrationData();
    EXPECT_TRUE(WaitUntil([&] { return model.HasReceivedCalibrationData(); }, 10000));
    EXPECT_EQ(model.AnalogInputs().GetChannelBySubIdx(2)->CalibrationData()[7].Value, 1207);
    for (auto& input : Analog->Inputs)
        input.Calibration.fill(0);
    model.SendCalibrationData();
    EXPECT_TRUE(WaitUntil([&] { return Analog->Inputs[3].Calibration == calibration[3].Calibration; }, 10000));
    EXPECT_EQ(Analog->Inputs[0].Calibration, calibration[0].Calibration);

    // A changed unit and threshold go back byte-exact, with the change marker.
    second.SetUnitCharacter("bar");
    second.SetMode(1, 0x123456);
    ASSERT_TRUE(WriteChanges(model));
    TBytes expected = AnalogImage();
    std::copy_n(TBytes{'b', 'a', 'r', 0, 0, 0}.begin(), 6, expected.begin() + MeteoInputRecord(1) + 98);
    std::copy_n(TBytes{0x56, 0x34, 0x12}.begin(), 3, expected.begin() + MeteoInputRecord(1) + 87);
    expected[2879] = uint8_t(~AnalogMarker);
    EXPECT_EQ(Differences(Analog->Memory, expected), "");
}

TEST_P(AnalogWeatherEndToEnd, WeatherStation)
{
    TKMMETEO& model = Model<TKMMETEO>(WeatherAddress);
    EXPECT_EQ(model.Serial(), 0x0141);
    ExpectReadWhole(model, WeatherImage());

    EXPECT_EQ(model.Caption(), "Weather mast");
    EXPECT_EQ(model.Layer(), 3);
    EXPECT_EQ(model.CalibrationOffset(), -1.5);
    EXPECT_EQ(model.CalibrationGain(), 0x85);
    EXPECT_EQ(model.GetAutoSendInterval(), 5);
    EXPECT_EQ(model.SensorWindSpeed().GetCaption(), "Anemometer");
    EXPECT_EQ(model.SensorTemperature().GetCaption(), "Roof temp.");
    EXPECT_FALSE(model.AlarmOutputs().GetChannelBySubIdx(0)->ProgramsEnabled());
    EXPECT_TRUE(model.AlarmOutputs().GetChannelBySubIdx(1)->Locked());
    ASSERT_EQ(model.AlarmConditionsCount(), 1);
    const TMeteoAlarmCondition& condition = *model.AlarmOutputs().GetChannelBySubIdx(1)->AlarmConditions()[0];
    EXPECT_EQ(condition.AlarmType(), TMeteoAlarmType::matWind);
    EXPECT_DOUBLE_EQ(condition.ActivationLevel().GetValue(), 45.0);
    EXPECT_DOUBLE_EQ(condition.DeActivationLevel().GetValue(), 40.0);
    EXPECT_EQ(condition.DeActivationTime, 152);
    EXPECT_EQ(OwnLinks(*model.AlarmOutputs().GetChannelBySubIdx(0)), QStringList{"40.1:86"});
    EXPECT_EQ(OwnLinks(*model.Channels().Item(0)), QStringList{"40.9:13"});
    ASSERT_EQ(model.GetProgramCollection().ProgramSteps().Count(), 1);
    EXPECT_EQ(model.GetProgramCollection().ProgramSteps().Item(0)->Channel(), model.AlarmOutputs().GetChannelBySubIdx(2));

    // The sensor frames: asked for, and sent by the module on its own.
    Weather->Temperature = int16_t(-8 * 512);
    Weather->MaxTemperature = 20 * 512;
    Weather->Rain = 12;
    Weather->Illuminance = 500;
    Weather->Wind = 100;
    model.RequestSensorStatus();
    EXPECT_TRUE(WaitUntil([&] { return model.SensorIlluminance().Illuminance() == 500; }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return model.SensorTemperature().Temperature() == -8.0; }, 5000));
    EXPECT_EQ(model.SensorTemperature().MaxTemperature(), 20.0);
    EXPECT_DOUBLE_EQ(model.SensorRain().RainAmount(), 1.2);
    EXPECT_DOUBLE_EQ(model.SensorWindSpeed().WindSpeed(), 10.0);
    Weather->Temperature = int16_t(-256);
    Bus.Simulated.Send({Weather->SensorTemperature()});
    EXPECT_TRUE(WaitUntil([&] { return model.SensorTemperature().GetTemperature() == -0.5; }, 5000));

    // The module's commands; the interval comes back with its status.
    model.Tx_ResetMinMaxTemp();
    model.SetAutoSendInterval(9);
    model.Tx_SetAutoIntervalTime();
    Weather->OutputsOn = 0x80;
    model.RequestStatus();
    EXPECT_TRUE(WaitUntil([&] { return model.AlarmOutputs().GetChannelBySubIdx(7)->IsActive(); }, 5000));
    EXPECT_EQ(Weather->MinTemperature, -256);
    EXPECT_EQ(Weather->MaxTemperature, -256);
    EXPECT_EQ(model.GetAutoSendInterval(), 9);

    // A changed condition and caption go back byte-exact; the module's own bytes stay its own.
    model.AlarmOutputs().GetChannelBySubIdx(1)->AlarmConditions()[0]->ActivationLevel().SetValue(50);
    model.SensorRain().SetCaption("Rain");
    ASSERT_TRUE(WriteChanges(model));
    TBytes expected = WeatherImage();
    std::copy_n(TBytes{'R', 'a', 'i', 'n', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}.begin(), 10, expected.begin() + 192);
    std::copy_n(TBytes{0xF4, 0x01}.begin(), 2, expected.begin() + 769);
    EXPECT_EQ(Differences(Weather->Memory, expected), "");
}

INSTANTIATE_TEST_SUITE_P(Transports, AnalogWeatherEndToEnd,
                         ::testing::Values(TSimulatedTransport::stTcp, TSimulatedTransport::stLoop),
                         [](const auto& info) { return info.param == TSimulatedTransport::stTcp ? "Tcp" : "Loop"; });
