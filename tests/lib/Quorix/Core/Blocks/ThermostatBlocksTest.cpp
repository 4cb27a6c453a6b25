/*
 * Checks how the thermostat settings of a sensor channel are laid out in module memory and read
 * back, for four forms of the block. The fixture fills one channel with mostly distinct values, so
 * a swapped or shifted field shows up in the expected bytes. Each layout test writes a block,
 * compares raw bytes and reads the block back into fresh or wiped objects, so that the values must
 * come from memory. Settings of the panel itself travel in a separate argument or come from the
 * module passed in.
 */
#include "Quorix/Core/Blocks/ThermostatBlocks.h"
#include "Quorix/Memory.h"
#include "support/PacketHelpers.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Hands out its settings by reference, so a block reader that goes through the interface changes
// the same object that the tests inspect.
class TThermostatChannel : public TTestChannel, public IThermostatSettings
{
public:
    explicit TThermostatChannel(TChannels& owner) : TTestChannel(owner, 1, TChannelType::chSensor) {}
    TThermostatSettings& GetThermostatSettings() override { return Settings; }
    TThermostatSettings Settings;
};

class TEdgeLitOledPanel : public TTestModel, public IEdgeLitOledThermostat
{
public:
    TEdgeLitOledPanel() : TTestModel(TModuleType::KMQ52, 256) {}
    TThermostat& GetThermostat() override { return Thermostat; }
    bool GetHideLocalControl() override { return HideLocalControl; }
    void SetHideLocalControl(bool value) override { HideLocalControl = value; }
    TThermostat Thermostat;
    bool HideLocalControl = false;
};

class ThermostatBlocks : public ::testing::Test
{
protected:
    ThermostatBlocks()
    {
        // The channel list owns the channel and Sensor just points at it, so the pointer is valid
        // as long as Panel lives. Panel is already there because its member initializer runs
        // before this body.
        Sensor = Panel->Channels().AddNew(std::make_unique<TThermostatChannel>(Panel->Channels()));
        Sensor->SetCaption("Living");
        TThermostatSettings& s = Sensor->Settings;
        s.Zone = 7;
        s.UnjamPump = true;
        s.DependentAlarms = true;
        s.CalibrationOffset = -1.5;
        // A gain of 100 does not come back: the expected blocks hold 0x80 in this place and the
        // first form reads 128.
        s.CalibrationGain = 100;
        s.Hysteresis = 0.5;
        s.BoostDifference = 2;
        s.PumpOnDelay = 3;
        s.PumpOffDelay = 4;
        s.ValveSwitchingTime = 5;
        s.SleepTime = 300;
        s.HeaterRange = {5, 30};
        s.CoolerRange = {18, 35};
        for (auto mode : {TSensorMode::smSafe, TSensorMode::smNight, TSensorMode::smDay, TSensorMode::smComfort}) {
            // The modes count from 0, so the heater gets 16 to 19 and the cooler 26 to 29, which
            // is 34 36 38 3A in half degrees.
            s.HeaterSet.SetTemperature(mode, 16 + int(mode));
            s.CoolerSet.SetTemperature(mode, 26 + int(mode));
        }
        // Replaces the 19 from the loop with a value that has a fraction. It is stored as 43 half
        // degrees, 0x2B.
        s.HeaterSet.SetTemperature(TSensorMode::smComfort, 21.5);
        // The first form stores these four, the second form and the sensor form store Alarms_V2.
        // The numbers differ, so the bytes show which set a block took.
        s.Alarms = {-3, 4, 35, 40};
        for (int i = 0; i < 4; ++i) {
            s.Alarms_V2[i].SetValue(10 + i);
            s.Alarms_V2[i].SetMode(TTemperatureAlarmMode(i + 1));
        }
        s.Alarms_V2[1].SetRelative(true);
        Panel->Memory().Clear();
    }

    std::vector<uint8_t> Read(int32_t address, int size) { return Panel->Memory().ReadArray(address, size); }

    // Forgets the settings that the blocks hold, keeping the zone to see it cleared.
    void Forget()
    {
        const int zone = Sensor->Settings.Zone;
        Sensor->Settings = {};
        Sensor->Settings.Zone = zone;
        // Another caption than the stored one, so that a read which skips the caption is noticed.
        Sensor->SetCaption("X");
    }

    std::unique_ptr<TEdgeLitOledPanel> Panel = TModule::CreateNew<TEdgeLitOledPanel>();
    TThermostatChannel* Sensor = nullptr;
};

TEST_F(ThermostatBlocks, FirstFormLayoutAndRoundTrip)
{
    const TGlassPanelThermostat panel{.HighAlarm1 = true, .CycleButton = true};
    WriteThermostatBlock(Panel->Memory(), *Sensor, panel, 10);
    EXPECT_EQ(Read(10, 7), Bytes("4C 69 76 69 6E 67 FF"));
    // Temperatures are half degrees in two's complement: -1.5 is -3, or FD, and -3 is FA. The
    // sleep time takes two bytes, low byte first, so 300 = 0x012C becomes 2C 01.
    EXPECT_EQ(Read(10 + 16, 27), Bytes("07 A9 FD 80 01 04 03 04 05 2C 01 0A 3C 20 22 24 2B 24 46 34 36 38 3A FA 08 46 50"));
    // The caption takes 16 bytes and the settings 27, so offset 43 is the first byte behind the
    // block and must keep its cleared value.
    EXPECT_EQ(Panel->Memory().Data(10 + 43), 0xFF);

    Forget();
    TGlassPanelThermostat back;
    ReadThermostatBlock(Panel->Memory(), *Sensor, back, 10);
    const TThermostatSettings& s = Sensor->Settings;
    EXPECT_EQ(Sensor->GetCaption(), "Living");
    // The block holds zone 7, yet reading it gives 0. Because Forget leaves the 7 in place, this
    // proves that the reader resets the zone.
    EXPECT_EQ(s.Zone, 0);
    EXPECT_EQ(s.CalibrationGain, 128);
    EXPECT_EQ(s.CalibrationOffset, -1.5);
    EXPECT_EQ(s.SleepTime, 300);
    EXPECT_EQ(s.HeaterSet.GetTemperature(TSensorMode::smComfort), 21.5);
    EXPECT_EQ(s.CoolerRange.UpperBounds, 35);
    EXPECT_EQ(s.Alarms[0], -3);
    EXPECT_TRUE(s.UnjamPump && !s.UnjamValve && s.DependentAlarms && !s.RelativeAlarms);
    EXPECT_TRUE(back.HighAlarm1 && !back.HighAlarm2 && back.CycleButton && !back.ModeFeedback);
}

TEST_F(ThermostatBlocks, SecondFormKeepsAlarmModesAndTheKeyPress)
{
    Sensor->Settings.RelativeAlarms = true;
    Sensor->Settings.KeyPress = TKeyPress::keyShortPress;
    WriteThermostatBlockV2(Panel->Memory(), *Sensor, TGlassPanelThermostat{.ModeFeedback = true}, 0);
    EXPECT_EQ(Panel->Memory().Data(17), 0x71); // relative alarms and bit 3 are written 0
    // Four alarm values of 10 to 13 degrees, then two alarms per byte with the first in the low
    // nibble. A1 is mode 1, then mode 2 plus 8 for relative; 43 is modes 3 and 4.
    EXPECT_EQ(Read(39, 6), Bytes("14 16 18 1A A1 43"));

    Forget();
    TGlassPanelThermostat back;
    ReadThermostatBlockV2(Panel->Memory(), *Sensor, back, 0);
    EXPECT_EQ(Sensor->Settings.KeyPress, TKeyPress::keyShortPress);
    EXPECT_FALSE(Sensor->Settings.RelativeAlarms);
    EXPECT_TRUE(Sensor->Settings.Alarms_V2[1].Relative());
    EXPECT_EQ(Sensor->Settings.Alarms_V2[3].Mode(), TTemperatureAlarmMode::tmDay);
    EXPECT_EQ(Sensor->Settings.Alarms_V2[2].Value(), 12);
    EXPECT_TRUE(back.ModeFeedback);

    // The read above left a short press in the settings, so the long press expected below can come
    // only from the changed flag byte.
    Panel->Memory().SetData(17, 0x00);
    ReadThermostatBlockV2(Panel->Memory(), *Sensor, back, 0);
    EXPECT_EQ(Sensor->Settings.KeyPress, TKeyPress::keyLongPress);
}

TEST_F(ThermostatBlocks, OledFormCarriesThePanelsThermostat)
{
    const TThermostat thermostat{.Locked = true, .KeyPress = TKeyPress::keyLongPress, .SleepTimer = true};
    WriteOledThermostatBlock(Panel->Memory(), *Sensor, thermostat, 0);
    EXPECT_EQ(Read(16, 2), Bytes("00 F1"));
    TThermostat back;
    // The lock, key press and sleep timer land in the thermostat argument, not in the channel
    // settings.
    ReadOledThermostatBlock(Panel->Memory(), *Sensor, back, 0);
    EXPECT_TRUE(back.Locked && back.SleepTimer);
    EXPECT_EQ(back.KeyPress, TKeyPress::keyLongPress);
}

TEST_F(ThermostatBlocks, SensorFormLayoutWithAndWithoutTheOledPanel)
{
    Panel->Thermostat = {.Locked = true, .KeyPress = TKeyPress::keyLongPress, .SleepTimer = true};
    Panel->HideLocalControl = true;
    // Build 0x1928 has to come last: the read after the loop works on the memory and the build
    // that the last pass leaves behind.
    for (int build : {0x1927, 0x1928}) {
        Panel->SetBuild(build);
        Panel->Memory().Clear();
        WriteSensorWithOutputsBlock(Panel->Memory(), *Sensor, *Panel, 0);
        // The flag byte at offset 48 (16 + 32) is the one part that depends on the build: 7D and
        // 3D differ in bit 0x40.
        const std::string expected = std::string("00 FD 80 01 04 03 04 05 2C 01 00 00 00 0A 00 3C 20 22 24 2B 00 24 00 "
                                                 "46 34 36 38 3A 14 16 18 1A ")
                                     + (build == 0x1928 ? "7D" : "3D") + " A1 43";
        EXPECT_EQ(Read(16, 35), Bytes(expected.c_str()))
            << build;
    }
    Forget();
    Panel->Thermostat = {};
    Panel->HideLocalControl = false;
    ReadSensorWithOutputsBlock(Panel->Memory(), *Sensor, *Panel, 0);
    EXPECT_TRUE(Panel->Thermostat.Locked && Panel->Thermostat.SleepTimer && Panel->HideLocalControl);
    EXPECT_EQ(Sensor->Settings.HeaterRange.UpperBounds, 30);
    EXPECT_EQ(Sensor->Settings.Alarms_V2[0].Value(), 10);

    // An edge-lit panel without OLED neither writes nor reads those bits.
    TTestModel plain(TModuleType::KMQ48, 256);
    // The module argument decides whether the panel bits take part, not the module that owns the
    // memory. The same settings now give 05 instead of 7D.
    WriteSensorWithOutputsBlock(Panel->Memory(), *Sensor, plain, 0);
    EXPECT_EQ(Panel->Memory().Data(48), 0x05);
    // With all bits set, a reader that looked at the panel bits would lock the thermostat, while
    // the channel flags in the same byte must still arrive.
    Panel->Memory().SetData(48, 0xFF);
    Panel->Thermostat = {};
    ReadSensorWithOutputsBlock(Panel->Memory(), *Sensor, plain, 0);
    EXPECT_FALSE(Panel->Thermostat.Locked);
    EXPECT_TRUE(Sensor->Settings.UnjamValve && Sensor->Settings.DependentAlarms);
}

TEST_F(ThermostatBlocks, ChannelsWithoutThermostatSettingsAreRefused)
{
    TTestModel module;
    // The type is chSensor, like the fixture's channel, so the write is refused for the missing
    // settings interface and not for the channel type.
    module.AddChannels(1, TChannelType::chSensor);
    EXPECT_THROW(WriteThermostatBlock(Panel->Memory(), *module.Channels().Item(0), {}, 0), Exception);
}

} // namespace
