/*
 * Feeds raw bus frames to counter inputs and counter alarms and checks the state they leave
 * behind. A test adds a channel, passes bytes to Receive and reads the channel's power or alarm
 * state, so settings made before a frame decide how it is read. TStatusCounter counts the
 * notifications of a channel, which tells an ignored frame from one that carries equal values.
 * Other tests work without frames: they derive an input's type and caption from its pulses and
 * alarm, or restore the defaults.
 */
#include "ChannelFixture.h"

#include "Quorix/Core/Models/CounterChannels.h"
#include "support/StatusCounter.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class CounterChannels : public ChannelFixture
{
};

} // namespace

TEST_F(CounterChannels, CounterStatusGivesPowerAndEnergy)
{
    // Counter 2 (channel 2) with pulses field 10: 1000 pulses per unit at factor 1.00.
    TPushButtonWithCounter* counter = Add<TPushButtonWithCounter>(0x02, 2);
    TStatusCounter notified(*counter);
    TEnergyCounterSettings& settings = counter->GetEnergyCounterSettings();
    const TEnergyCounterPower& power = counter->GetEnergyCounterPower();
    // The second byte packs two numbers: 0x29 is 10 * 4 + 1, pulses field 10 and zero-based
    // counter 1. The count 0x05DC is 1500, or 1.5 units at 1000 pulses per unit. The last word is
    // the period: 0x0E10 is 3600 and gives a power of 1.0 in litres and 1000 times that in
    // kilowatt.
    const struct
    {
        TEnergyCounterUnit Unit;
        std::vector<uint8_t> Data;
        double Energy;
        double Power;
    } cases[] = {
        {TEnergyCounterUnit::cuLiter, Bytes("BE 29 00 00 05 DC 0E 10"), 1.5, 1.0},
        {TEnergyCounterUnit::cuKilowatt, Bytes("BE 29 00 00 05 DC 0E 10"), 1.5, 1000.0},
        {TEnergyCounterUnit::cuKilowatt, Bytes("BE 29 00 00 05 DC FF FF"), 1.5, 0.0}, // no pulse in the period
        {TEnergyCounterUnit::cuLiter, Bytes("BE 29 FF FF FF 38 00 01"), -0.2, 3600.0}, // a negative count
    };
    for (const auto& c : cases) {
        settings.SetUnitType(c.Unit);
        Receive(c.Data);
        EXPECT_DOUBLE_EQ(power.Energy(), c.Energy) << testing::PrintToString(c.Data);
        EXPECT_DOUBLE_EQ(power.Power(), c.Power) << testing::PrintToString(c.Data);
    }
    EXPECT_EQ(notified.Count, 4);
    // The factor of the channel's own settings weighs the pulses field.
    settings.SetFactor(TEnergyCounterFactor::ef2_50);
    Receive(Bytes("BE 29 00 00 09 C4 00 01")); // 2500 pulses per unit, count 2500
    EXPECT_DOUBLE_EQ(power.Energy(), 1.0);
    // Another counter's frame is not this one's.
    Receive(Bytes("BE 28 00 00 00 01 00 01"));
    EXPECT_DOUBLE_EQ(power.Energy(), 1.0);
    // Only the factor frame added to the count of 4; 0x28 names counter 1 in its low two bits and
    // is dropped without a notification.
    EXPECT_EQ(notified.Count, 5);
}

TEST_F(CounterChannels, ACounterStatusWithoutPulsesOrPeriodChangesNothing)
{
    TPushButtonWithCounter* counter = Add<TPushButtonWithCounter>(0x02, 2);
    Receive(Bytes("BE 29 00 00 05 DC 0E 10"));
    // Created after the good frame, so that only the two refused ones could raise the count.
    TStatusCounter notified(*counter);
    // 0x01 has a pulses field of 0, and the second frame has a period of 0. Neither can be divided
    // by, so EBusError is thrown and the energy and power keep the values of the frame before.
    for (const char* frame : {"BE 01 00 00 05 DC 0E 10", "BE 29 00 00 05 DC 00 00"}) {
        EXPECT_THROW(Receive(Bytes(frame)), EBusError) << frame;
        EXPECT_DOUBLE_EQ(counter->GetEnergyCounterPower().Energy(), 1.5);
        EXPECT_DOUBLE_EQ(counter->GetEnergyCounterPower().Power(), 1.0);
    }
    EXPECT_EQ(notified.Count, 0);
}

TEST_F(CounterChannels, ExtendedCounterStatus)
{
    TPushButtonWithExtendedCounter* counter = Add<TPushButtonWithExtendedCounter>(0x08, 4);
    TEnergyCounterSettings& settings = counter->GetEnergyCounterSettings();
    const TEnergyCounterPower& power = counter->GetEnergyCounterPower();
    settings.SetUnitType(TEnergyCounterUnit::cuWindSpeed);
    // The high nibble of the second byte is the zero-based counter, 3 for counter 4, and the low
    // nibble holds bits 16 to 19 of the power, giving 0xF1234. The last four bytes are a signed
    // count in thousandths: 0x3039 is 12345, or 12.345. Wind speed takes the power as it is,
    // kilowatt divides it by 1000.
    Receive(Bytes("A4 3F 12 34 00 00 30 39"));
    EXPECT_DOUBLE_EQ(power.Power(), 15 * 65536 + 0x12 * 256 + 0x34);
    EXPECT_DOUBLE_EQ(power.Energy(), 12.345);
    settings.SetUnitType(TEnergyCounterUnit::cuKilowatt);
    Receive(Bytes("A4 3F 12 34 FF FF FF FF"));
    EXPECT_DOUBLE_EQ(power.Power(), (15 * 65536 + 0x12 * 256 + 0x34) / 1000.0);
    EXPECT_DOUBLE_EQ(power.Energy(), -0.001);
    Receive(Bytes("A4 2F 00 00 00 00 00 00")); // counter 3
    EXPECT_DOUBLE_EQ(power.Energy(), -0.001);
}

TEST_F(CounterChannels, WhatAnInputIsFollowsItsPulsesAndAlarm)
{
    TPushButtonWithCounter* regular = Add<TPushButtonWithCounter>(0x01);
    TPushButtonWithExtendedCounter* extended = Add<TPushButtonWithExtendedCounter>(0x02);
    extended->SetCaption("Meter");
    extended->SetAlarmCaption("Too much");
    // With the alarm on but no pulses, the regular input stays a push button while the extended
    // one becomes an alarm output.
    const struct
    {
        uint16_t Pulses;
        bool Alarm;
        TChannelType Regular;
        TChannelType Extended;
    } cases[] = {
        {0, false, TChannelType::chPushButton, TChannelType::chPushButton},
        {100, false, TChannelType::chPulseCounter, TChannelType::chPulseCounter},
        {0, true, TChannelType::chPushButton, TChannelType::chAlarmOutput},
        {100, true, TChannelType::chPulseCounterAlarmOutput, TChannelType::chPulseCounterAlarmOutput},
    };
    for (const auto& c : cases) {
        for (TCounterInput* input : std::initializer_list<TCounterInput*>{regular, extended}) {
            input->GetEnergyCounterSettings().SetPulses(c.Pulses);
            input->GetEnergyCounterAlarm().SetEnabled(c.Alarm);
        }
        EXPECT_EQ(regular->GetChannelType(), c.Regular);
        EXPECT_EQ(extended->GetChannelType(), c.Extended);
    }
    // An alarm alone takes no actions and shows the alarm's caption.
    extended->GetEnergyCounterSettings().SetPulses(0);
    // The alarm is still enabled from the last case, so clearing the pulses was enough to get
    // here.
    EXPECT_EQ(extended->GetActionType(), TActionTypes{});
    EXPECT_EQ(extended->GetCaption(), "Too much");
    EXPECT_EQ(extended->GetCounterCaption(), "Meter");
    extended->GetEnergyCounterAlarm().SetEnabled(false);
    EXPECT_EQ(extended->GetCaption(), "Meter");
}

// Defaults bring back the names given by InitCaption and SetDefaultAlarmName, and they differ by
// class: factor 0.01 and backlight 0 for the extended counter, 1.00 and 1 for the regular one.
TEST_F(CounterChannels, FactoryDefaultsOfTheCounters)
{
    TPushButtonWithExtendedCounter* extended = Add<TPushButtonWithExtendedCounter>(0x02);
    extended->InitCaption("Input 2");
    extended->SetDefaultAlarmName("Cntr alarm ch 2");
    extended->GetEnergyCounterSettings().SetPulses(100);
    extended->GetEnergyCounterAlarm().SetEnabled(true);
    extended->SetCaption("Alarm");
    extended->GetEnergyCounterPower().SetEnergy(5);
    extended->FactoryDefaults();
    EXPECT_EQ(extended->GetEnergyCounterSettings().Pulses(), 0);
    EXPECT_EQ(extended->GetEnergyCounterSettings().Factor(), TEnergyCounterFactor::ef0_01);
    EXPECT_EQ(extended->GetEnergyCounterSettings().UnitType(), TEnergyCounterUnit::cuKilowatt);
    EXPECT_FALSE(extended->GetEnergyCounterAlarm().Enabled());
    EXPECT_EQ(extended->GetEnergyCounterPower().Energy(), 0);
    EXPECT_EQ(extended->GetBacklight(), 0);
    EXPECT_EQ(extended->GetAlarmCaption(), "Cntr alarm ch 2");
    EXPECT_EQ(extended->GetCaption(), "Input 2");

    TPushButtonWithCounter* regular = Add<TPushButtonWithCounter>(0x04);
    regular->FactoryDefaults();
    EXPECT_EQ(regular->GetEnergyCounterSettings().Factor(), TEnergyCounterFactor::ef1_00);
    EXPECT_EQ(regular->GetBacklight(), 1);
}

TEST_F(CounterChannels, CounterAlarmsReadTheirBitsOneByteLaterFromTheMainAddress)
{
    TCounterAlarm* onMain = Add<TCounterAlarm>(0x01);
    TCounterAlarm* onSecond = Add<TCounterAlarm>(0x01);
    onSecond->SetAddressIdx(1);
    // For the main address byte 4 holds the lock bits and byte 5 the program bits; at the second
    // address they are bytes 3 and 4. A set program bit means that programs are disabled, hence
    // the inverted expectation.
    Receive(Bytes("ED 01 00 00 01 00"));
    EXPECT_EQ(onMain->Status(), 1);
    EXPECT_TRUE(onMain->Locked());
    EXPECT_TRUE(onMain->ProgramsEnabled());
    Receive(Bytes("ED 01 00 00 00 01"));
    EXPECT_FALSE(onMain->Locked());
    EXPECT_FALSE(onMain->ProgramsEnabled());
    Receive(Bytes("ED 00 00 01 01 00"), SecondAddress);
    EXPECT_EQ(onSecond->Status(), 0);
    EXPECT_TRUE(onSecond->Locked());
    EXPECT_FALSE(onSecond->ProgramsEnabled());

    // Defaults drop the coupling and undo the lock and the disabled programs left by the last
    // frame.
    onSecond->SetCoupledChannel(onMain);
    onSecond->FactoryDefaults();
    EXPECT_EQ(onSecond->GetCoupledChannel(), nullptr);
    EXPECT_FALSE(onSecond->Locked());
    EXPECT_TRUE(onSecond->ProgramsEnabled());
}
