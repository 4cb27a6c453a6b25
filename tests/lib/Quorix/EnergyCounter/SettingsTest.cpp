/*
 * Checks the settings, alarm and power values of an energy counter. Most of it pins the conversion
 * between a power and the 16-bit period that represents it, which depends on pulses, factor and
 * unit. The other tests cover what a new object holds and what FactoryDefaults and Reset put back,
 * with fields changed beforehand so that a reset that did nothing would fail.
 */
#include "Quorix/EnergyCounter/Alarm.h"
#include "Quorix/EnergyCounter/Power.h"
#include "Quorix/EnergyCounter/Settings.h"

#include <gtest/gtest.h>

using namespace Quorix;

namespace {

TEnergyCounterSettings Settings(uint16_t pulses, TEnergyCounterFactor factor, TEnergyCounterUnit unit)
{
    TEnergyCounterSettings s(TEnergyCounterPulseType::cptRegular);
    s.SetPulses(pulses);
    s.SetFactor(factor);
    s.SetUnitType(unit);
    return s;
}

} // namespace

TEST(EnergyCounterSettings, CreatedEmptyAndFactoryDefaultsByPulseType)
{
    // A new object and one with factory defaults differ: creation gives factor 1.00 and litres,
    // the defaults give kilowatt and a factor that depends on the pulse type. The pulse type
    // itself survives.
    TEnergyCounterSettings extended(TEnergyCounterPulseType::cptExtended);
    EXPECT_EQ(extended.Pulses(), 0);
    EXPECT_EQ(extended.Factor(), TEnergyCounterFactor::ef1_00);
    EXPECT_EQ(extended.UnitType(), TEnergyCounterUnit::cuLiter);
    extended.SetPulses(9);
    extended.FactoryDefaults();
    EXPECT_EQ(extended.Pulses(), 0);
    EXPECT_EQ(extended.Factor(), TEnergyCounterFactor::ef0_01);
    EXPECT_EQ(extended.UnitType(), TEnergyCounterUnit::cuKilowatt);
    EXPECT_EQ(extended.PulseType(), TEnergyCounterPulseType::cptExtended);

    TEnergyCounterSettings regular(TEnergyCounterPulseType::cptRegular);
    // Creation already gives 1.00, so another factor has to be set for the next check to prove
    // anything.
    regular.SetFactor(TEnergyCounterFactor::ef2_50);
    regular.FactoryDefaults();
    EXPECT_EQ(regular.Factor(), TEnergyCounterFactor::ef1_00);
}

TEST(EnergyCounterSettings, PulsesPerUnitInHundredths)
{
    struct Case { TEnergyCounterFactor factor; int expected; };
    for (const Case& c : {Case{TEnergyCounterFactor::ef1_00, 100000}, Case{TEnergyCounterFactor::ef2_50, 250000},
                          Case{TEnergyCounterFactor::ef0_05, 5000}, Case{TEnergyCounterFactor::ef0_01, 1000}})
        EXPECT_EQ(Settings(1000, c.factor, TEnergyCounterUnit::cuKilowatt).GetPulsesPerUnit(), c.expected);
    // 65535 x 250, the largest pulse count with the largest factor used here; the product needs
    // more than 16 bits.
    EXPECT_EQ(Settings(65535, TEnergyCounterFactor::ef2_50, TEnergyCounterUnit::cuKilowatt).GetPulsesPerUnit(), 16383750);
}

TEST(EnergyCounterSettings, PowerAndPeriod)
{
    const auto kw = Settings(1000, TEnergyCounterFactor::ef1_00, TEnergyCounterUnit::cuKilowatt);
    // The divisor is 0.07 x pulses per unit in hundredths x period: 0.07 x 100,000 x 1000 =
    // 7,000,000. PowerToPeriod uses the same formula with the power in place of the period.
    EXPECT_EQ(kw.PeriodToPower(1000), 22u);  // 153,600,000 / 7,000,000 = 21.94
    EXPECT_EQ(kw.PowerToPeriod(22), 997);    // 153,600,000 / 154,000 = 997.4
    // RoundPower goes to the period and back, so it gives the power that the stored word really
    // stands for.
    EXPECT_EQ(kw.RoundPower(22), kw.PeriodToPower(997));
    // A period of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(kw.PeriodToPower(0), 0u);
    // A power so large that the period rounds to 0 gets the largest word; that word stands for the
    // smallest power it can.
    EXPECT_EQ(kw.PowerToPeriod(100000000), 0xFFFF);
    EXPECT_EQ(kw.PeriodToPower(0xFFFF), 0u);
    const auto one = Settings(1, TEnergyCounterFactor::ef1_00, TEnergyCounterUnit::cuKilowatt);
    EXPECT_EQ(one.PowerToPeriod(1), 0xFFFF); // 21,942,857 does not fit 16 bits
    // 153,600,000 / (7 x 65535) = 334.8. With one pulse this is the smallest power a word can
    // hold, so the 1 asked for above comes back as 335.
    EXPECT_EQ(one.PeriodToPower(0xFFFF), 335u);
    EXPECT_EQ(one.PowerToPeriod(335), 65501);

    // Other units use the constant 153,600; no pulses means no conversion.
    const auto litres = Settings(10, TEnergyCounterFactor::ef0_01, TEnergyCounterUnit::cuLiter);
    EXPECT_EQ(litres.PeriodToPower(100), 2194u); // 153,600 / (0.07 x 1000)
    // Zero pulses would make the divisor zero.
    EXPECT_EQ(Settings(0, TEnergyCounterFactor::ef1_00, TEnergyCounterUnit::cuKilowatt).PeriodToPower(5), 0u);
    // The smallest factor, pulses and value give the largest result, still within 32 bits.
    EXPECT_EQ(Settings(1, TEnergyCounterFactor::ef0_01, TEnergyCounterUnit::cuKilowatt).PeriodToPower(1), 2194285714u);
    // Pulses x value beyond 32 bits is not wrapped.
    EXPECT_EQ(Settings(65535, TEnergyCounterFactor::ef0_01, TEnergyCounterUnit::cuKilowatt).PeriodToPower(0xFFFFFFFF), 0u);
}

TEST(EnergyCounterSettings, AlarmAndPowerReset)
{
    // Reset clears the values but not the condition type, which was given at construction and is
    // checked last.
    TEnergyCounterAlarm alarm(TAlarmConditionType::actExtended);
    EXPECT_FALSE(alarm.Enabled());
    EXPECT_EQ(alarm.OnValue(), 0u);
    alarm.SetEnabled(true);
    alarm.SetOnValue(0xFFFFFFFF);
    alarm.SetOffValue(7);
    alarm.SetConditionFlag(3);
    alarm.SetActivationTime(212);
    alarm.SetDeactivationTime(1);
    alarm.Reset();
    EXPECT_FALSE(alarm.Enabled());
    EXPECT_EQ(alarm.OnValue(), 0u);
    EXPECT_EQ(alarm.OffValue(), 0u);
    EXPECT_EQ(alarm.ConditionFlag(), 0);
    EXPECT_EQ(alarm.ActivationTime(), 0);
    EXPECT_EQ(alarm.DeactivationTime(), 0);
    EXPECT_EQ(alarm.AlarmType(), TAlarmConditionType::actExtended);

    TEnergyCounterPower power;
    power.SetEnergy(12.5);
    power.SetPower(3);
    power.Reset();
    EXPECT_EQ(power.Energy(), 0);
    EXPECT_EQ(power.Power(), 0);
}
