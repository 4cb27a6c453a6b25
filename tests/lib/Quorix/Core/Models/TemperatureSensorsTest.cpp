/*
 * Exercises the thermostat model TKMQ12 from three sides: bus frames that change its state, the
 * memory image it serializes to, and the packets it sends. The tests add a module with a chosen
 * build through the fixture, feed it frames with Receive, and compare model values, image bytes or
 * the written packets. The build matters throughout, as it decides the action table and the
 * address handling. Temperatures travel as signed bytes in half degrees, on the bus and in the
 * image alike. The last test also covers the plain temperature channel that the motion sensors
 * use.
 */
#include "SensorFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Exceptions.h"
#include "Quorix/IO/Packet.h"
#include "support/ExceptionMessage.h"
#include "support/PacketHelpers.h"
#include "support/StatusCounter.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class TemperatureSensors : public SensorFixture
{
};

} // namespace

TEST_F(TemperatureSensors, StatusFramesOfTheThermostat)
{
    TKMQ12* module = Add<TKMQ12>(0x20, 0x1205);
    TSensor& sensor = module->Sensor();
    TStatusCounter notified(sensor);
    // Starting from manual makes the first case below a real change back to run.
    Receive(*module, Bytes("EA 02 00 00 00 00")); // manual
    ASSERT_EQ(sensor.OperationMode(), TSensorOperationMode::soManual);
    // The cases spell out the mode byte: bit 0 is the lock, bits 1 and 2 the operation mode, bits
    // 4 to 6 night, day and comfort, bit 7 the cooler. Two of them are overlaps: 0x26 has both
    // operation bits set and reads as run, and 0x30 has both night and day set and reads as night.
    const struct
    {
        const char* Frame;
        bool Locked;
        TSensorOperationMode Operation;
        TSensorMode Mode;
        TSensorDisposition Disposition;
    } cases[] = {
        {"EA 21 00 00 00 00", true, TSensorOperationMode::soRun, TSensorMode::smDay, TSensorDisposition::sdHeater},
        {"EA 26 00 00 00 00", false, TSensorOperationMode::soRun, TSensorMode::smDay, TSensorDisposition::sdHeater},
        {"EA 14 00 00 00 00", false, TSensorOperationMode::soSleepTimer, TSensorMode::smNight, TSensorDisposition::sdHeater},
        {"EA 30 00 00 00 00", false, TSensorOperationMode::soRun, TSensorMode::smNight, TSensorDisposition::sdHeater},
        {"EA C0 00 00 00 00", false, TSensorOperationMode::soRun, TSensorMode::smComfort, TSensorDisposition::sdCooler},
        {"EA 00 00 00 00 00", false, TSensorOperationMode::soRun, TSensorMode::smSafe, TSensorDisposition::sdHeater},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Frame);
        Receive(*module, Bytes(c.Frame));
        EXPECT_EQ(sensor.ModeLocked(), c.Locked);
        EXPECT_EQ(sensor.OperationMode(), c.Operation);
        EXPECT_EQ(sensor.Mode(), c.Mode);
        EXPECT_EQ(sensor.Disposition(), c.Disposition);
    }

    // Outputs, program mode, temperature and target; the outputs' buttons follow.
    Receive(*module, Bytes("EA 00 7C 0B FB 2C"));
    EXPECT_TRUE(sensor.HeaterOn());
    EXPECT_TRUE(sensor.BoostOn());
    EXPECT_TRUE(sensor.CoolerOn());
    EXPECT_TRUE(sensor.IsActive());
    EXPECT_EQ(sensor.Settings().ProgramMode, 0x7C);
    EXPECT_DOUBLE_EQ(sensor.Temperature(), -2.5);
    EXPECT_DOUBLE_EQ(sensor.Target(), 22.0);
    EXPECT_EQ(module->LocalButtons().GetChannelBySubIdx(0)->Status(), TPushButtonStatus::bsPressed);
    EXPECT_EQ(module->LocalButtons().GetChannelBySubIdx(2)->Status(), TPushButtonStatus::bsReleased);

    Receive(*module, Bytes("E6 2D"));
    EXPECT_DOUBLE_EQ(sensor.GetTemperature(), 22.5);
    // The interval counts as unknown until an E9 frame brings it in its last byte.
    EXPECT_FALSE(sensor.HasAutoSendIntervalValue());
    Receive(*module, Bytes("E9 00 00 00 00 00 00 07"));
    EXPECT_TRUE(sensor.HasAutoSendIntervalValue());
    EXPECT_EQ(sensor.AutoSendInterval(), 7);
    // One notification per frame: the manual one, the six cases, the output frame, then E6 and E9.
    EXPECT_EQ(notified.Count, 1 + 6 + 1 + 2);

    // Frames that are too short are rejected with an exception instead of being read in part; this
    // one lacks the last of its six bytes.
    EXPECT_THROW(Receive(*module, Bytes("EA 00 00 00 00")), EBusError);
    EXPECT_THROW(Receive(*module, Bytes("E9 00 00")), EBusError);
}

TEST_F(TemperatureSensors, ActionTableAndLimitFollowTheBuild)
{
    // The builds sit on both sides of each change. An action pair takes two bytes, so 13 pairs put
    // the second group at 26 and 10 pairs put it at 20. Build 0x0948 is the odd one: it allows 10
    // actions but still spaces its groups for 13.
    const struct
    {
        int Build;
        int Limit;
        int32_t SecondGroup;
        bool DynamicAddress;
    } cases[] = {
        {0x0947, 13, 26, false}, {0x0948, 10, 26, false}, {0x0949, 10, 20, false}, {0x1204, 10, 20, false},
        {0x1205, 10, 20, true},
    };
    uint8_t address = 0x20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Build);
        TKMQ12* module = Add<TKMQ12>(address++, c.Build);
        TSensor& sensor = module->Sensor();
        EXPECT_EQ(sensor.Actions().LimitType(), TActionLimitType::altAction);
        EXPECT_EQ(sensor.Actions().Limit(), c.Limit);
        EXPECT_EQ(module->DynamicAddress(), c.DynamicAddress);
        // Two buttons of the same module with the same number share one pair: the address and a
        // bit mask, here 0x02 | 0x08 = 0x0A. The 0xFF after it marks the next pair as free, and
        // the unused first group starts with 0xFF too.
        sensor.Actions().Add(Initiator(1), 1);
        sensor.Actions().Add(Initiator(3), 1);
        module->Serialize();
        EXPECT_EQ(Image(*module, c.SecondGroup, 3), (std::vector<uint8_t>{InitiatorAddress, 0x0A, 0xFF}));
        EXPECT_EQ(Image(*module, 0, 1), std::vector<uint8_t>{0xFF});
    }
    // A model the factory made without a module-type frame has the old table and 13 actions.
    EXPECT_EQ(TModuleFactory::CreateModule(TModuleType::KMQ12)->Channels().Item(0)->Actions().Limit(), 13);
}

TEST_F(TemperatureSensors, SettingsInTheImage)
{
    TKMQ12* module = Add<TKMQ12>(0x20, 0x1205);
    TSensor& sensor = module->Sensor();
    TSensorSettings& s = sensor.Settings();
    s.SleepTime = 1500;
    // Serializing merges the two unjam flags into the low bits of the program mode, in the model
    // as well as in the image, so 0xF0 becomes 0xF3.
    s.UnjamPump = s.UnjamHeaterValve = true;
    s.ProgramMode = 0xF0;
    s.CalibrationFactor = -2.5;
    // Quarter degrees fall between two steps and go to the even one: 22.25 is 44.5 and becomes 44
    // (0x2C), 22.75 is 45.5 and becomes 46 (0x2E).
    s.CoolMin = 22.25;
    s.HeatMax = 22.75;
    // The two alarms sit at the ends of the signed byte: -128 (0x80) and 127 (0x7F) half degrees.
    s.LowTemperatureAlarm = -64;
    s.HighTemperatureAlarm = 63.5;
    // 300 is 0x012C, which leaves 0x2C in the image.
    s.Zone = 300; // the low byte
    s.HeatingSet.SetTemperature(TSensorMode::smComfort, 21.5);
    s.CoolingSet.SetTemperature(TSensorMode::smSafe, 35);
    sensor.SetCaption("Bathroom");
    sensor.SetAutoSendInterval(0);
    module->Serialize();
    EXPECT_EQ(s.ProgramMode, 0xF3);
    EXPECT_EQ(Image(*module, 216, 24), Bytes("01 FF FB 2C 2E 2C 80 7F F3 00 0A 2B 28 1E 0A 06 01 2A 2E 34 46 05 DC 00"));
    // The caption field is 16 bytes long, and the part after the eight letters is filled with
    // 0xFF.
    EXPECT_EQ(Image(*module, 240, 16), JoinBytes({Bytes("42 61 74 68 72 6F 6F 6D"), std::vector<uint8_t>(8, 0xFF)}));
    // The mode byte and the target go into the image but never to the module.
    for (int32_t a : {204, 207, 225, 226})
        EXPECT_TRUE(module->Memory().WriteProtected(a)) << a;
    EXPECT_FALSE(module->Memory().WriteProtected(224));

    // The mode byte: lock, operation mode, auto-send, mode and disposition.
    sensor.SetAutoSendInterval(4);
    // The frame brings 0xA5, and the non-zero interval adds bit 3 (0x08), which gives 0xAD.
    Receive(*module, Bytes("EA A5 00 00 00 00"));
    module->Serialize();
    EXPECT_EQ(Image(*module, 225, 1), std::vector<uint8_t>{0xAD});

    // A minimum switching time of 0xFF reads as 1; the mode byte is not read.
    module->Memory().SetData(216, 0xFF);
    module->Memory().SetData(225, 0x00);
    module->Deserialize();
    EXPECT_EQ(s.MinSwitchingTime, 1);
    // Zero in the mode byte would mean safe, so day can only be left from the frame received
    // earlier.
    EXPECT_EQ(sensor.Mode(), TSensorMode::smDay);
    EXPECT_EQ(s.SleepTime, 1500);
    // The flag holds although that frame carried a program mode of 00.
    EXPECT_TRUE(s.UnjamHeaterValve);
}

TEST_F(TemperatureSensors, PacketsThatPutTheSettingsIntoEffect)
{
    TKMQ12* module = Add<TKMQ12>(0x20, 0x1205);
    TSensor& sensor = module->Sensor();
    module->FactoryDefaults();
    // The packet carries one byte, so 0x105 goes out as 05 at the end of the sets.
    sensor.Settings().MinSwitchingTime = 0x105;
    sensor.Settings().Zone = 4;
    sensor.SetModeLocked(true);
    sensor.SetDisposition(TSensorDisposition::sdCooler);
    // Target, heating comfort to safe, boost, hysteresis, cooling comfort to safe, calibration,
    // alarms, limits and the minimum switching time.
    const QStringList sets{"FB 20: E4 00 0A", "FB 20: E4 01 2C", "FB 20: E4 02 28", "FB 20: E4 03 1E",
                           "FB 20: E4 04 0A", "FB 20: E4 05 06", "FB 20: E4 06 01", "FB 20: E4 07 2A",
                           "FB 20: E4 08 2E", "FB 20: E4 09 34", "FB 20: E4 0A 48", "FB 20: E4 0B FB",
                           "FB 20: E4 0F 06", "FB 20: E4 10 3C", "FB 20: E4 11 20", "FB 20: E4 12 3C",
                           "FB 20: E4 15 05"};
    EXPECT_EQ(DescribedPackets(*sensor.Tx_TemperatureSets()), sets);
    // Then cooling, the lock, the zone and the interval; the module adds the interval once more.
    const QStringList rest{"FB 20: DF FF", "FB 20: E1 FF", "FB 20: C5 04", "FB 20: E5 04", "FB 20: E5 04"};
    EXPECT_EQ(DescribedPackets(*module->GetApplyPackets()), sets + rest);

    // The status, the settings and, once the module has reported it, the interval.
    module->RequestSensorStatus();
    Receive(*module, Bytes("E9 00 00 00 00 00 00 06"));
    module->RequestSensorStatus();
    sensor.Tx_Mode(TSensorMode::smNight);
    // The first request writes two packets. After the E9 frame the second writes three, with the
    // reported interval 06 between status and settings, and the mode change adds the sixth.
    EXPECT_EQ(Online.Written(6), (QStringList{"FB 20: FA 01", "FB 20: E7 00", "FB 20: FA 01", "FB 20: E5 06",
                                              "FB 20: E7 00", "FB 20: DD 00 00"}));
}

TEST_F(TemperatureSensors, ModuleTypeFramesOfTwoLengths)
{
    TKMQ12* module = Add<TKMQ12>(0x20, 0);
    // The short form holds type, zone and build; the long form below puts the serial number and
    // one more byte before the build. The limit follows the received build at once.
    Receive(*module, Bytes("FF 0C 05 09 49"));
    EXPECT_EQ(module->Sensor().Settings().Zone, 5);
    EXPECT_EQ(module->Build(), 0x0949);
    EXPECT_EQ(module->Sensor().Actions().Limit(), 10);
    Receive(*module, Bytes("FF 0C 06 01 02 00 12 05"));
    EXPECT_EQ(module->Sensor().Settings().Zone, 6);
    EXPECT_EQ(module->Serial(), 0x0102);
    EXPECT_EQ(module->Build(), 0x1205);
    EXPECT_TRUE(module->DynamicAddress());
    // Any other length changes nothing.
    Receive(*module, Bytes("FF 0C 07 01 03 00 13"));
    EXPECT_EQ(module->Sensor().Settings().Zone, 6);
    EXPECT_EQ(module->Serial(), 0x0102);
    EXPECT_EQ(module->Build(), 0x1205);
    EXPECT_TRUE(module->Detected());
}

TEST_F(TemperatureSensors, ChannelsAndAutoSendOptions)
{
    TKMQ12* module = Add<TKMQ12>(0x20, 0x1205);
    // The outputs' names are fixed and whole, also the one longer than a caption's usual 16.
    const QStringList captions{"Temp. sensor 1", "Heater", "Boost heater", "Central heating (day mode)", "Cooler",
                               "Pump", "Alarm low", "Alarm high"};
    for (int i = 0; i < module->Channels().Count(); ++i) {
        TChannel* channel = module->Channels().Item(i);
        EXPECT_EQ(channel->GetCaption(), captions[i]);
        // The sensor and the heater share index 1 and id 1, so neither value tells them apart.
        // From there the id doubles per output, up to 64 for the eighth channel.
        EXPECT_EQ(channel->ChannelIdx(), i == 0 ? 1 : i);
        EXPECT_EQ(channel->Id(), i == 0 ? 1 : 1 << (i - 1));
        if (i > 0) {
            EXPECT_EQ(channel->Options().Bits(), 2u);
            EXPECT_EQ(channel->Actions().LimitType(), TActionLimitType::altNoActions);
        }
    }
    EXPECT_EQ(module->GetTemperatureSensor(), &module->Sensor());
    EXPECT_TRUE(module->GetCanUseForRemoteControl());
    EXPECT_TRUE(module->Sensor().IsType(TActionType::atSubject));
    EXPECT_FALSE(module->Sensor().IsType(TActionType::atInitiator));

    // The plain temperature channel of the motion sensors answers the same way.
    TTemperatureSensor plain(module->Channels(), 1);
    for (IAutoSendInterval* intf : std::initializer_list<IAutoSendInterval*>{&module->Sensor(), &plain}) {
        EXPECT_EQ(intf->GetAutoIntervalOptions(),
                  (TAutoIntervalOptions{TAutoIntervalOption::aitPacketE5, TAutoIntervalOption::aitReportType}));
        EXPECT_EQ(intf->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitReportType), 0);
        EXPECT_EQ(MessageOf([&] { intf->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitSleepTime); }),
                  "Unknown AutoIntervalIOption for implementation");
    }
    plain.TranslatePacket(Frame(TPriority::yqLow, 0x20, Bytes("E6 FB")));
    plain.TranslatePacket(Frame(TPriority::yqLow, 0x20, Bytes("E9 00 00 00 00 00 00 03")));
    plain.TranslatePacket(Frame(TPriority::yqLow, 0x21, Bytes("E6 10"))); // another address
    EXPECT_DOUBLE_EQ(plain.GetTemperature(), -2.5);
    EXPECT_EQ(plain.AutoSendInterval(), 3);
    EXPECT_TRUE(plain.HasAutoSendIntervalValue());
    plain.RequestStatus();
    // The plain channel sends E5 00 even though it knows an interval of 3, whereas the
    // thermostat's sensor sends the reported value.
    EXPECT_EQ(Online.Written(3), (QStringList{"FB 20: FA 01", "FB 20: E5 00", "FB 20: E7 00"}));
}
