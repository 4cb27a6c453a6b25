/*
 * Checks a panel's thermostat channel and its eight outputs, from frames heard on the bus to
 * packets sent and settings kept in module memory. The fixture adds one thermostat to the test
 * module, so each test starts from a fresh one. Frames received at the second address must show up
 * in its mode, temperatures and output states. In the other direction, settings and commands are
 * compared as exact packets, and a settings block is written and read back. The status test
 * depends on its order, because later frames build on the state left by earlier ones.
 */
#include "ChannelFixture.h"
#include "SensorFixture.h"

#include "Quorix/Core/Blocks/ThermostatBlocks.h"
#include "Quorix/Core/Models/PanelThermostat.h"
#include "Quorix/Exceptions.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "support/ExceptionMessage.h"
#include "support/StatusCounter.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The thermostat of a panel on the test module's second address, as a panel model makes it.
class PanelThermostat : public ChannelFixture
{
protected:
    PanelThermostat()
    {
        // Address index 1 selects the second address. Channel index 9 is also the base for the
        // outputs, which take 10 to 17.
        Thermostat = AddPanelThermostat(*Module, {.Id = 1, .InternalId = 9, .ChannelIdx = 9, .AddressIdx = 1});
    }

    // One digit per output in list order, so heater (first) and cooler (fourth) on give
    // "10010000".
    QString OutputStates() const
    {
        QString states;
        for (int i = 0; i < Thermostat->Outputs().Count(); ++i)
            states += QString::number(Thermostat->Outputs().GetChannelBySubIdx(i)->Status());
        return states;
    }

    TTemperatureSensorWithOutputs* Thermostat = nullptr;
};

} // namespace

TEST_F(PanelThermostat, TheThermostatAndItsOutputs)
{
    EXPECT_EQ(Thermostat->CaptionSize(), 15);
    EXPECT_EQ(Thermostat->Address(), SecondAddress);
    EXPECT_EQ(Thermostat->GetThermostatSettings().KeyPress, TKeyPress::keyLongPress);
    const QStringList captions{"Heater", "Boost", "Pump", "Cooler", "Alarm 1", "Alarm 2", "Alarm 3", "Alarm 4"};
    // The thermostat plus eight outputs. A wrong count ends the test here, before the loop
    // dereferences an output that may not exist.
    ASSERT_EQ(Module->Channels().Count(), 9);
    for (int i = 0; i < 8; ++i) {
        TTemperatureOutput& output = *Thermostat->Outputs().GetChannelBySubIdx(i);
        EXPECT_EQ(output.GetCaption(), captions[i]);
        // Ids are single bits: heater 1, cooler 8, the last alarm 128. The output bytes of the
        // status frames use the same bits.
        EXPECT_EQ(output.Id(), 1 << i);
        // The outputs follow the thermostat's index, not their list position.
        EXPECT_EQ(output.ChannelIdx(), 10 + i);
        EXPECT_EQ(output.Address(), SecondAddress);
        EXPECT_EQ(output.Options().Bits(), 2u);
        EXPECT_TRUE(output.IsType(TActionType::atInitiator));
        EXPECT_FALSE(output.IsType(TActionType::atSubject));
        EXPECT_EQ(output.Actions().LimitType(), TActionLimitType::altNoActions);
    }
    // Without a main address the panel's thermostat is off.
    EXPECT_FALSE(Thermostat->GetDisabled());
    // 0xFF stands for no address. The thermostat sits on the second address, yet the main one
    // decides whether it is disabled.
    Module->Addresses().SetMainAddress(0xFF);
    EXPECT_TRUE(Thermostat->GetDisabled());
}

TEST_F(PanelThermostat, StatusFrames)
{
    // Both counters must exist before the first frame, or the totals checked further down come out
    // short.
    TStatusCounter notified(*Thermostat);
    TStatusCounter heater(*Thermostat->Outputs().GetChannelBySubIdx(0));
    // Temperatures travel in half degrees: 0x2D is 45, so 22.5, and 0x28 is 40, so 20.0.
    Receive(Bytes("EA 83 00 00 2D 28"), SecondAddress);
    EXPECT_TRUE(Thermostat->ModeLocked());
    EXPECT_EQ(Thermostat->OperationMode(), TSensorOperationMode::soLocked);
    EXPECT_TRUE(Thermostat->GetLockStatus());
    EXPECT_EQ(Thermostat->GetSensorMode(), TSensorMode::smSafe);
    EXPECT_EQ(Thermostat->Disposition(), TSensorDisposition::sdCooler);
    EXPECT_DOUBLE_EQ(Thermostat->GetTemperature(), 22.5);
    EXPECT_DOUBLE_EQ(Thermostat->Target(), 20.0);
    // More than one mode bit leaves the mode.
    Receive(Bytes("EA 21 00 00 2D 28"), SecondAddress);
    EXPECT_EQ(Thermostat->GetSensorMode(), TSensorMode::smDay);
    EXPECT_EQ(Thermostat->OperationMode(), TSensorOperationMode::soManual);
    // 0x60 sets bits 5 and 6 together, so the day mode chosen by 0x21 in the frame before stays.
    Receive(Bytes("EA 60 00 00 2D 28"), SecondAddress);
    EXPECT_EQ(Thermostat->GetSensorMode(), TSensorMode::smDay);

    // Button status: heater and cooler on, the others as they were; then only the heater off.
    Receive(Bytes("00 09 00"), SecondAddress);
    EXPECT_EQ(OutputStates(), "10010000");
    EXPECT_TRUE(Thermostat->GetHeaterOn());
    EXPECT_TRUE(Thermostat->GetCoolerOn());
    // The second byte switches outputs on and the third switches them off; an output named in
    // neither keeps its state.
    Receive(Bytes("00 00 01"), SecondAddress);
    EXPECT_EQ(OutputStates(), "00010000");
    // Unlike a button status, this frame gives the state of all eight outputs: 0xF0 turns the four
    // alarms on and the cooler, whose bit is clear, off.
    Receive(Bytes("EA 00 00 F0 2D 28"), SecondAddress);
    EXPECT_EQ(OutputStates(), "00001111");
    Receive(Bytes("EA 00 00 00 2D 28"), SecondAddress);
    EXPECT_EQ(OutputStates(), "00000000");
    // A change is notified once, though both the thermostat and the routing hand the frame on.
    EXPECT_EQ(heater.Count, 2);
    // Seven frames have arrived so far, one notification each. The heater changed in just two of
    // them, on with 09 and off with 01.
    EXPECT_EQ(notified.Count, 7);

    // The byte is signed: 0xFB is -5 half degrees, so -2.5.
    Receive(Bytes("E6 FB"), SecondAddress);
    EXPECT_DOUBLE_EQ(Thermostat->Temperature(), -2.5);
    Receive(Bytes("E9 00 00 00 00 00 00 05"), SecondAddress);
    EXPECT_EQ(Thermostat->AutoSendInterval(), 5);
    EXPECT_TRUE(Thermostat->HasAutoSendIntervalValue());
    // Read as a temperature this would be 8.0, but the thermostat listens on its own address and
    // keeps -2.5.
    Receive(Bytes("E6 10")); // the panel's main address
    EXPECT_DOUBLE_EQ(Thermostat->Temperature(), -2.5);
    // One byte short of the full six, so the frame is refused with an exception.
    EXPECT_THROW(Receive(Bytes("EA 00 00 00 2D"), SecondAddress), EBusError);
    EXPECT_EQ(MessageOf([&] { Thermostat->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitPacketAA); }),
              "Unknown AutoIntervalIOption for implementation");
}

TEST_F(PanelThermostat, PacketsAndFactoryDefaults)
{
    Thermostat->FactoryDefaults();
    EXPECT_EQ(Thermostat->GetCaption(), "Temp. sensor");
    EXPECT_TRUE(Thermostat->GetProgramStepsStatus());
    EXPECT_FALSE(Thermostat->HasChannelProgramSteps());
    // A reference to the live settings, so the edits made through Settings() below are visible in
    // it.
    const TThermostatSettings& s = Thermostat->GetThermostatSettings();
    EXPECT_EQ(s.KeyPress, TKeyPress::keyShortPress);
    EXPECT_EQ(s.CalibrationGain, 128);
    EXPECT_EQ(s.Alarms_V2[3].Mode(), TTemperatureAlarmMode::tmHigh);
    EXPECT_DOUBLE_EQ(s.Alarms[2], 40.0);
    // Two alarms share a byte: high and absolute, day or comfort and relative.
    Thermostat->Settings().Alarms_V2[1].SetMode(TTemperatureAlarmMode::tmDayComfort);
    Thermostat->Settings().Alarms_V2[1].SetRelative(true);
    EXPECT_EQ(TemperatureAlarmModesToByte(s.Alarms_V2[0], s.Alarms_V2[1]), 0xF1);

    // The changed value comes out in the packet E4 16 03, which shows that the packets are built
    // from the current settings.
    Thermostat->Settings().PumpOnDelay = 3;
    // 18 set temperatures in pointer order, then the interval.
    EXPECT_EQ(DescribedPackets(*Thermostat->GetApplyPackets()), (QStringList{"FB 20: E4 01 2C", "FB 20: E4 02 28", "FB 20: E4 03 1E", "FB 20: E4 04 0A",
                                   "FB 20: E4 05 06", "FB 20: E4 06 01", "FB 20: E4 07 2A", "FB 20: E4 08 2E",
                                   "FB 20: E4 09 34", "FB 20: E4 0A 48", "FB 20: E4 0B 00", "FB 20: E4 11 20",
                                   "FB 20: E4 12 3C", "FB 20: E4 16 03", "FB 20: E4 17 00", "FB 20: E4 1A 0A",
                                   "FB 20: E4 1B 48", "FB 20: E4 1C 80", "FB 20: E5 04"}));

    // Five calls give seven frames: the status request sends the first three, and the mode calls
    // after it send one each, in call order.
    Thermostat->RequestStatus();
    Thermostat->Tx_SensorMode(TSensorMode::smComfort);
    Thermostat->SetSensorMode(TSensorMode::smSafe);
    Thermostat->Tx_CoolingMode();
    Thermostat->Tx_HeatingMode();
    EXPECT_EQ(Online.Written(7), (QStringList{"FB 20: FA 01", "FB 20: E7 00", "FB 20: E5 00", "FB 20: DB 00 00",
                                              "FB 20: DE 00 00", "FB 20: DF FF", "FB 20: E0 FF"}));
}

TEST_F(PanelThermostat, ThePanelsBlocksKeepItsSettings)
{
    Thermostat->FactoryDefaults();
    // The reference is used across the second FactoryDefaults() too, so the settings must be reset
    // in place and not replaced by a new object.
    TThermostatSettings& s = Thermostat->Settings();
    Thermostat->SetCaption("Kitchen");
    s.UnjamValve = true;
    s.DependentAlarms = true;
    s.CalibrationOffset = -1.5;
    // 480 is more than one byte can hold unscaled, so a block that cut it to eight bits would give
    // back 224.
    s.SleepTime = 480;
    s.HeaterSet.SetTemperature(TSensorMode::smComfort, 21.5);
    s.Alarms_V2[2].SetMode(TTemperatureAlarmMode::tmAntiFrost);
    s.Alarms_V2[2].SetValue(4.5);
    TModuleMemory& memory = Module->Memory();
    // Writing and reading must use the same start address, here 100. The reset in between makes
    // sure that the values checked come from memory and not from the model.
    WriteSensorWithOutputsBlock(memory, *Thermostat, *Module, 100);

    // Back to the factory values, then the block read back.
    Thermostat->FactoryDefaults();
    ReadSensorWithOutputsBlock(memory, *Thermostat, *Module, 100);
    EXPECT_EQ(Thermostat->GetCaption(), "Kitchen");
    EXPECT_TRUE(s.UnjamValve);
    EXPECT_TRUE(s.DependentAlarms);
    EXPECT_DOUBLE_EQ(s.CalibrationOffset, -1.5);
    EXPECT_EQ(s.SleepTime, 480);
    EXPECT_DOUBLE_EQ(s.HeaterSet.GetTemperature(TSensorMode::smComfort), 21.5);
    EXPECT_EQ(s.Alarms_V2[2].Mode(), TTemperatureAlarmMode::tmAntiFrost);
    EXPECT_DOUBLE_EQ(s.Alarms_V2[2].Value(), 4.5);
}
