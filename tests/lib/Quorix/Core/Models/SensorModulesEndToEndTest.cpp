// The sensor families on a simulated bus, through the TCP bus and the loop bus: scan, full read, a
// change written back byte-exact, and the frames the sensors send updating their models.
#include "SimulatedModelsFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/DoorBellInterface.h"
#include "Quorix/Core/Models/MotionSensors.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Memory.h"
#include "support/ImageBuilder.h"
#include "support/PacketHelpers.h"
#include "support/SimulatedDoorBellInterface.h"
#include "support/SimulatedInstallation.h"
#include "support/SimulatedMotionSensors.h"
#include "support/SimulatedTemperatureSensors.h"
#include "support/SimulatedThermostatController.h"
#include "support/ModelEndToEnd.h"

#include <gtest/gtest.h>


using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

constexpr uint8_t SensorAt = 0x10;     // KMQ12, build 1205: 10 groups of 10 pairs
constexpr uint8_t ControllerAt = 0x12; // KMQ14, build 1002
constexpr uint8_t MotionAt = 0x13;     // KMQ41, build 0815
constexpr uint8_t Motion20At = 0x14;   // KMPIR-20, build 2501: the common run
constexpr uint8_t InterfaceAt = 0x15;  // KMQ47, build 1000
constexpr uint8_t Motion20Marker = 0x5A;

TBytes SensorImage()
{
    TImageBuilder image(TKMQ12::MemorySize);
    image.Put(0, {MotionAt, 0x04});       // comfort mode from "Motion 1" of the motion sensor
    image.Put(60, {InterfaceAt, 0x0C});   // safe mode from both bells of the interface
    image.Fill(204, 207, 0x00);                // the module's own bytes
    // Switching time, differential sensor, calibration -2.5, limits 16 and 30, zone 3, alarms 3 and
    // 30, program mode with the pump's unjam run, mode byte, target 21, heating 22/20/15/5, boost 3,
    // hysteresis 0.5, cooling 21/23/26/36, sleep time 60 and auto-send interval 4.
    image.Put(216, Bytes("02 12 FB 20 3C 03 06 3C 41 28 2A 2C 28 1E 0A 06 01 2A 2E 34 48 00 3C 04"));
    image.Text(240, "Living room", 16);
    return image.Bytes();
}

TBytes ControllerImage()
{
    TImageBuilder image(TKMQ14::MemorySize);
    image.Text(0, "Ground floor", 16);      // zone 1
    image.Text(96, "Guest room north", 16); // zone 7, the whole field
    image.Fill(112, 113, 0x00);
    // Day backlight 07:00 at 64, night 22:00 at 16, PIN 1997, wake-up 06:30, bed time 22:45, flags
    // master clock and Fahrenheit, language 1, contrast 64, the controller's address.
    image.Put(221, Bytes("07 00 40 16 00 10 01 09 09 07 06 1E 16 2D 0A 00 01 0A 12"));
    image.Fill(240, 255, 0x00);
    // All zones: comfort at 06:30 on working days. Zone 1: night 30 minutes before bed time.
    image.Put(256, Bytes("FF 12 FF FF 38 06 1E 00"));
    image.Put(384, Bytes("FF 12 FF FF 9A 00 00 FE"));
    // The temperature sensor of zone 3: safe at 22:00 on Thursdays.
    image.Put(1280, Bytes("10 0C 12 03 03 16 00 00"));
    return image.Bytes();
}

TBytes MotionImage()
{
    TImageBuilder image(512);
    // Dark 592, light 512; the arrays of outputs 0 to 5, then the dark arrays of 3 and 5.
    image.Put(0, Bytes("50 02 00 02  3C 00 00 00  3C 00 00 00  00 FF 78 00  00 FF 78 01  00 FF 78 00  00 FF 78 01"
                       "05 00 00 00  05 00 00 00"));
    // Sensitivity, own byte, dark thresholds 736 with 721, absence 152, own byte, program status
    // (alarms, sunrise, daylight saving), alarms 07:00-22:00 and 08:00-23:00.
    image.Put(36, Bytes("01 00 E0 02 D1 02 E0 02 D1 02 98 00 00 55 07 00 16 00 08 00 17 00"));
    image.Put(58, DefaultSunriseRun);
    image.Put(84, DefaultSunsetRun);
    image.Fill(110, 170, 0x00); // no temperature sensor: the module's own
    image.Put(171, Bytes("01 00 00 02 00"));
    image.Text(176, "Stairs", 64);
    image.Fill(240, 255, 0x00);
    // Program 1 from bell 2 of the interface; "Motion 1" locked by bell 1.
    image.Put(256, Bytes("15 08 0C FF FF  15 04 4B FF 04"));
    // "Motion 1" unlocked at 18:30 at weekends in program 2.
    image.Put(384, Bytes("20 80 52 9E 01 04"));
    return image.Bytes();
}

TBytes Motion20Image()
{
    TImageBuilder image(1024);
    image.Put(0, Bytes("F4 01 80 01  3C 00 00 01  3C 00 00 00  00 FF 78 00  F4 01 EA 01  00 00 00 00  00 FF 78 00"
                       "00 FF 78 00  F4 01 EA 01  00 00 00 00  00 FF 78 00  98 00  00 00 00 00 00"));
    image.Put(51, Bytes("51 06 2D 17 00 08 00 17 00"));
    image.Put(60, DefaultSunriseRun);
    image.Put(88, DefaultSunsetRun);
    // "Motion 1" locked by bell 1 of the interface; unlocked at 18:30 at weekends in program 2.
    image.Long(116, 1);
    image.Put(120, Bytes("15 04 01 FF 03"));
    image.Long(540, 1);
    image.Put(544, Bytes("20 80 52 9E FA 03"));
    image.Word(952, 0);
    image.Word(954, 3);
    image.Text(956, "Hall", 64);
    image.Put(1023, {Motion20Marker});
    return image.Bytes();
}

TBytes InterfaceImage()
{
    TImageBuilder image(512);
    image.Text(0, "Front gate", 16);
    image.Text(16, "Garage", 16);
    // Reaction times of the virtual buttons (the second off), the two motion channels.
    image.Put(32, Bytes("00 FF 05 FF 3C 01 06 FF 78 02 00"));
    image.Put(44, Bytes("07 00 16 00 08 00 17 00"));
    image.Put(52, DefaultSunriseRun);
    image.Put(78, DefaultSunsetRun);
    image.Put(171, Bytes("01 FF FF 01 00"));
    image.Text(176, "Front door", 64);
    image.Fill(245, 255, 0x00);
    // Program 2 from "Motion 1" of the motion sensor; bell 1 unlocked at 18:30 at weekends.
    image.Put(256, Bytes("13 04 0D FF FF"));
    image.Put(384, Bytes("20 80 52 9E 01 04"));
    return image.Bytes();
}

class SensorModulesEndToEnd : public SimulatedModelsFixture
{
protected:
    void SetUp() override
    {
        Sensor = &Add(std::make_unique<TSimulatedTemperatureSensor>(SensorAt, 0x0110, 0x1205, SensorImage()));
        Sensor->Zone = 3;
        Controller =
            &Add(std::make_unique<TSimulatedThermostatController>(ControllerAt, 0x0112, 0x1002, ControllerImage()));
        Motion = &Add(std::make_unique<TSimulatedMotionSensor>(TModuleType::KMQ41, MotionAt, 0x0113, 0x0815,
                                                               MotionImage()));
        Motion20 = &Add(std::make_unique<TSimulatedMotionSensor>(TModuleType::KMPIR_20, Motion20At, 0x0114, 0x2501,
                                                                 Motion20Image(), 0x01));
        Interface = &Add(std::make_unique<TSimulatedDoorBellInterface>(InterfaceAt, 0x0115, 0x1000, InterfaceImage()));
        ASSERT_TRUE(Bus.Connect(0));
        ASSERT_TRUE(Bus.Detect(SensorAt, InterfaceAt, 5, 10000));
        ASSERT_EQ(Installation().Modules().Count(), 5);
    }

    template <typename T>
    T& Add(std::unique_ptr<T> module)
    {
        Images[module->Address] = module->Memory;
        return Bus.Simulated.Add(std::move(module));
    }

    // Reads the module; read and normalised, its image is the module's apart from the bytes the
    // model never writes, and there is nothing to write.
    void Read(TModule& module)
    {
        ASSERT_TRUE(Transfer(module, false)) << module.FullCaption().toStdString();
        EXPECT_FALSE(module.Memory().HasChanges()) << module.FullCaption().toStdString();
        EXPECT_EQ(WritableBytes(module, module.Memory().ReadArray(0, module.Memory().Size())),
                  WritableBytes(module, Images[module.MainAddress()]))
            << module.FullCaption().toStdString();
        EXPECT_TRUE(Installation().Log().isEmpty()) << Installation().Log().join('\n').toStdString();
    }

    // Serialises the changed model and writes the changes; the module's image afterwards.
    const TBytes& WriteChanges(TModule& module)
    {
        module.Serialize();
        module.SetOnlyWriteChanges(true);
        EXPECT_TRUE(Transfer(module, true)) << module.FullCaption().toStdString();
        return Simulated(module.MainAddress());
    }

    TSimulatedTemperatureSensor* Sensor = nullptr;
    TSimulatedThermostatController* Controller = nullptr;
    TSimulatedMotionSensor* Motion = nullptr;
    TSimulatedMotionSensor* Motion20 = nullptr;
    TSimulatedDoorBellInterface* Interface = nullptr;
};

} // namespace

TEST_P(SensorModulesEndToEnd, TemperatureSensor)
{
    TKMQ12& module = Model<TKMQ12>(SensorAt);
    EXPECT_EQ(module.Serial(), 0x0110);
    EXPECT_EQ(module.Sensor().Settings().Zone, 3);
    Read(module);
    TSensor& sensor = module.Sensor();
    EXPECT_EQ(sensor.GetCaption(), "Living room");
    EXPECT_EQ(sensor.Settings().MinSwitchingTime, 2);
    EXPECT_DOUBLE_EQ(sensor.Settings().CalibrationFactor, -2.5);
    EXPECT_TRUE(sensor.Settings().UnjamPump);
    EXPECT_DOUBLE_EQ(sensor.Target(), 21.0);
    EXPECT_EQ(OwnLinks(sensor), (QStringList{"13.4:0", "15.4:3", "15.8:3"}));

    // A changed hysteresis and caption go back byte-exact.
    sensor.Settings().Hysteresis = 1.0;
    sensor.SetCaption("Lounge");
    TBytes expected = Images[SensorAt];
    expected[232] = 0x02;
    std::copy_n(Bytes("4C 6F 75 6E 67 65 FF FF FF FF FF").begin(), 11, expected.begin() + 240);
    EXPECT_EQ(WriteChanges(module), expected);

    // The status poll: thermostat status, temperature and settings.
    Sensor->Status = 0x21;
    Sensor->Outputs = 0x01;
    Sensor->AutoSendInterval = 6;
    module.RequestStatus();
    module.RequestSensorStatus();
    EXPECT_TRUE(WaitUntil([&] { return sensor.HasAutoSendIntervalValue(); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return sensor.Mode() == TSensorMode::smDay; }, 5000));
    EXPECT_TRUE(sensor.ModeLocked());
    EXPECT_TRUE(sensor.HeaterOn());
    EXPECT_TRUE(module.LocalButtons().GetChannelBySubIdx(0)->IsActive());
    EXPECT_EQ(sensor.AutoSendInterval(), 6);
    // The sensor sends its temperature; the mode button puts it into comfort mode.
    Sensor->Temperature = 0x2D;
    Bus.Simulated.Send({Sensor->TemperatureFrame()});
    EXPECT_TRUE(WaitUntil([&] { return sensor.Temperature() == 22.5; }, 5000));
    sensor.Tx_Mode(TSensorMode::smComfort);
    EXPECT_TRUE(WaitUntil([&] { return sensor.Mode() == TSensorMode::smComfort; }, 5000));
}

TEST_P(SensorModulesEndToEnd, ThermostatController)
{
    TKMQ14& module = Model<TKMQ14>(ControllerAt);
    EXPECT_EQ(module.Build(), 0x1002);
    EXPECT_EQ(module.Serial(), 0x0112);
    EXPECT_TRUE(module.DynamicAddress());
    Read(module);
    EXPECT_EQ(module.PinCode(), "1997");
    EXPECT_EQ(module.TemperatureUnit(), TTemperatureUnit::tuFahrenheit);
    EXPECT_TRUE(module.SyncClock());
    EXPECT_EQ(module.Contrast(), 64);
    EXPECT_EQ(module.BedTime(), QTime(22, 45));
    EXPECT_EQ(module.ZonePrograms().GetProgram(1).Caption(), "Ground floor");
    EXPECT_EQ(module.ZonePrograms().GetProgram(7).Caption(), "Guest room north");
    TProgramSteps& zone1 = module.ZonePrograms().GetProgram(1).ProgramSteps();
    ASSERT_EQ(zone1.Count(), 1);
    EXPECT_EQ(zone1.Item(0)->TimeMode(), TProgramStepTimeMode::tmBedTime);
    EXPECT_EQ(zone1.Item(0)->RelativeTime(), -30);
    ASSERT_EQ(module.SensorPrograms().Count(), 1);
    EXPECT_EQ(module.SensorPrograms().Item(0)->Sensor(), &Model<TKMQ12>(SensorAt));

    // Zone 1's step moves to 45 minutes before bed time.
    zone1.Item(0)->SetRelativeTime(-45);
    TBytes expected = Images[ControllerAt];
    expected[384 + 7] = 0xFD;
    EXPECT_EQ(WriteChanges(module), expected);

    // The controller sounds its wake-up alarm and reports its clock.
    Bus.Simulated.Send({Controller->Sound(TSimulatedThermostatController::WakeUpAlarm, true),
                        Controller->ClockFrame(2, 14, 5)});
    EXPECT_TRUE(WaitUntil([&] { return module.AlarmButtons().GetChannelBySubIdx(0)->IsActive(); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return module.GetTimeCollection().DateTime().time() == QTime(14, 5); }, 5000));
    EXPECT_EQ(module.GetTimeCollection().DayOfWeek(), TWeekday::wdWednesday);
    Controller->Sound(TSimulatedThermostatController::WakeUpAlarm, false);
    module.RequestStatus();
    EXPECT_TRUE(WaitUntil([&] { return !module.AlarmButtons().GetChannelBySubIdx(0)->IsActive(); }, 5000));
}

TEST_P(SensorModulesEndToEnd, MotionSensors)
{
    TKMQ41& first = Model<TKMQ41>(MotionAt);
    TKMPIR_20& twenty = Model<TKMPIR_20>(Motion20At);
    EXPECT_TRUE(twenty.Terminator());
    EXPECT_EQ(twenty.Serial(), 0x0114);
    Read(first);
    Read(twenty);
    EXPECT_EQ(first.Caption(), "Stairs");
    EXPECT_EQ(first.Layer(), 2);
    EXPECT_TRUE(first.Terminator());
    EXPECT_EQ(first.GetPirSensor(TPirOutput::pirDarkOutput).GetParameter().Value(), 592u);
    EXPECT_EQ(first.GetPirSensor(TPirOutput::pirMotionOutput1).GetParameter().Mode(), TPirParamArray::RestartableTimer);
    EXPECT_EQ(OwnLinks(first.GetHub()), QStringList{"15.8:12"});
    EXPECT_EQ(OwnLinks(*first.PirChannels().GetChannelBySubIdx(2)), QStringList{"15.4:75"});
    EXPECT_EQ(first.GetProgramCollection().ProgramSteps().Count(), 1);
    EXPECT_EQ(twenty.Caption(), "Hall");
    EXPECT_EQ(twenty.GetPirParameter(TPirOutput::pirLightMotionOutput1).Value(), 500u);
    EXPECT_EQ(OwnLinks(*twenty.PirChannels().GetChannelBySubIdx(2)), QStringList{"15.4:1"});
    ASSERT_EQ(twenty.GetProgramCollection().ProgramSteps().Count(), 1);
    EXPECT_EQ(twenty.GetProgramCollection().ProgramSteps().Item(0)->Channel(), twenty.PirChannels().GetChannelBySubIdx(2));

    // New dark thresholds go back byte-exact, generation 20 with its change marker.
    first.GetPirSensor(TPirOutput::pirLightMotionOutput1).GetArrayE(TPirParamsE::pirParamsDark).SetValue(1000);
    TBytes expected = Images[MotionAt];
    std::copy_n(Bytes("E8 03 D4 03").begin(), 4, expected.begin() + 38);
    EXPECT_EQ(WriteChanges(first), expected);
    twenty.GetPirParameter(TPirOutput::pirDarkOutput).SetValue(25);
    expected = Images[Motion20At];
    std::copy_n(Bytes("19 00").begin(), 2, expected.begin());
    expected[1023] = uint8_t(~Motion20Marker);
    EXPECT_EQ(WriteChanges(twenty), expected);

    // The status poll gives light value, test mode, program state and send interval.
    Motion->Light = 700;
    Motion->ProgramBits = 0x42;
    Motion->LightSendInterval = 5;
    Motion20->TestMode = true;
    first.RequestSensorStatus(); // asks for the light value
    twenty.RequestStatus();
    EXPECT_TRUE(WaitUntil([&] { return first.LightValue() == 700; }, 5000));
    EXPECT_EQ(first.GetProgramCollection().ActiveProgram(), TProgram::prgWinter);
    EXPECT_EQ(first.AutoSendInterval(), 5);
    EXPECT_TRUE(WaitUntil([&] { return FindTestMode(twenty.TestModes(), TTestModeType::tmPIR)->Enabled; }, 5000));

    // Motion and light as the sensors report them.
    Motion20->Light = 321;
    Bus.Simulated.Send({Motion->Switch(2, true), Motion20->Switch(3, true), Motion20->LightFrame()});
    EXPECT_TRUE(WaitUntil([&] { return first.PirChannels().GetChannelBySubIdx(2)->IsActive(); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return twenty.LightValue() == 321; }, 5000));
    EXPECT_TRUE(twenty.PirChannels().GetChannelBySubIdx(3)->IsActive());
    Bus.Simulated.Send({Motion->Switch(2, false)});
    EXPECT_TRUE(WaitUntil([&] { return !first.PirChannels().GetChannelBySubIdx(2)->IsActive(); }, 5000));
}

TEST_P(SensorModulesEndToEnd, DoorBellInterface)
{
    TKMQ47& module = Model<TKMQ47>(InterfaceAt);
    EXPECT_EQ(module.Serial(), 0x0115);
    Read(module);
    EXPECT_EQ(module.Caption(), "Front door");
    EXPECT_TRUE(module.Terminator());
    EXPECT_EQ(module.VirtualChannels().GetChannelBySubIdx(0)->GetCaption(), "Front gate");
    EXPECT_TRUE(module.VirtualChannels().GetChannelBySubIdx(1)->GetDisabled());
    EXPECT_EQ(module.PirChannels().GetChannelBySubIdx(1)->PirParams().GetParameter().Timeout(), 0x78);
    EXPECT_EQ(OwnLinks(*module.Channels().Item(0)), QStringList{"13.4:13"});
    ASSERT_EQ(module.GetProgramCollection().ProgramSteps().Count(), 1);
    EXPECT_EQ(module.GetProgramCollection().ProgramSteps().Item(0)->Channel(), module.BellChannels().GetChannelBySubIdx(0));

    // A renamed virtual button goes back byte-exact.
    module.VirtualChannels().GetChannelBySubIdx(0)->SetCaption("Side gate");
    TBytes expected = Images[InterfaceAt];
    std::copy_n(Bytes("53 69 64 65 20 67 61 74 65 FF").begin(), 10, expected.begin());
    EXPECT_EQ(WriteChanges(module), expected);

    // A bell held long, and the module status with its program switches: alarm 1's steps, not
    // alarm 2's, both alarms in the group.
    Bus.Simulated.Send({Interface->Press(0x04, TSimulatedDoorBellInterface::TPress::prLongPressed)});
    TQ47GenericChannel& bell = *module.BellChannels().GetChannelBySubIdx(0);
    EXPECT_TRUE(WaitUntil([&] { return bell.ButtonStatus() == TPushButtonStatus::bsLongPressed; }, 5000));
    Interface->Locks = 0x10;
    Interface->ProgramBits = 0x2C;
    module.RequestStatus();
    EXPECT_TRUE(WaitUntil([&] { return module.DoorChannels().GetChannelBySubIdx(0)->GetLockStatus(); }, 5000));
    EXPECT_TRUE(module.GetProgramCollection().GetAlarm(0).Enabled());
    EXPECT_FALSE(module.GetProgramCollection().GetAlarm(1).Enabled());
    EXPECT_TRUE(module.GetProgramCollection().GetAlarm(0).Global());
    EXPECT_TRUE(module.GetProgramCollection().GetAlarm(1).Global());
    EXPECT_EQ(bell.ButtonStatus(), TPushButtonStatus::bsPressed);
}

INSTANTIATE_TEST_SUITE_P(Transports, SensorModulesEndToEnd,
                         ::testing::Values(TSimulatedTransport::stTcp, TSimulatedTransport::stLoop),
                         [](const auto& info) { return info.param == TSimulatedTransport::stTcp ? "Tcp" : "Loop"; });
