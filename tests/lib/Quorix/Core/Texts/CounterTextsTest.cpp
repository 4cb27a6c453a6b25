/*
 * Checks how counter amounts, rates and pulse sizes are written with a fitting unit. Values come
 * in the base unit of the counter, such as kilowatt hours or litres, and the formatter picks a
 * smaller unit when the value is below one. Pulse texts invert the number of pulses per unit to
 * get the amount of one pulse, and then go through the same choice of unit.
 */
#include "Quorix/Core/Texts/CounterTexts.h"
#include "Quorix/EnergyCounter/Power.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Quorix;

namespace {

class CounterTexts : public ::testing::Test
{
protected:
    // The texts depend on the default locale, so it is fixed here and the one saved before is put
    // back afterwards.
    CounterTexts() { QLocale::setDefault(QLocale::c()); }
    ~CounterTexts() override { QLocale::setDefault(Saved); }

    const QLocale Saved;
};

using U = TEnergyCounterUnit;

TEST_F(CounterTexts, AmountsAndRatesTakeTheLargestUnitInWhichTheyReachOne)
{
    struct Case
    {
        bool rate;
        U unit;
        double value;
        const char* text;
    };
    // 0.0004 kWh is 0.4 Wh, still below one, so it becomes 400.00 mWh. Zero reaches one in no unit
    // and takes the smallest. Volumes show two significant digits, hence the exponent for 1500 l.
    // A unit outside the known ones gives "-".
    const Case cases[] = {
        {false, U::cuLiter, 0.005, "5 ml"},
        {false, U::cuLiter, 0.5, "5 dl"},
        {false, U::cuLiter, 1500, "1.5E+003 l"},
        {false, U::cuLiter, 0, "0 ml"},
        {false, U::cuCubicMeter, 0.25, "250 dm³"},
        {false, U::cuKilowatt, 2.5, "2.50 kWh"},
        {false, U::cuKilowatt, 0.0004, "400.00 mWh"},
        {false, U::cuWindSpeed, 3.24, "3.2 m/s"},
        {true, U::cuKilowatt, 0.004, "4.00 W"},
        {true, U::cuKilowatt, 0.0004, "400.00 mW"},
        {true, U::cuLiter, 0.3, "3 dl/h"},
        {true, U::cuCubicMeter, 12, "12 m³/h"},
        {true, U::cuWindSpeed, 7, "7.0 m/s"},
        {false, U(4), 1, "-"},
        {true, U(4), 1, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rate ? FormatCounterRate(c.unit, c.value) : FormatCounterValue(c.unit, c.value), c.text)
            << c.value;
}

TEST_F(CounterTexts, Readings)
{
    TEnergyCounterSettings settings(TEnergyCounterPulseType::cptRegular);
    settings.SetUnitType(U::cuKilowatt);
    TEnergyCounterPower power;
    power.SetEnergy(12.5);
    power.SetPower(0.75);
    // Both readings are held in the kilo unit: 12.5 stays in kWh, while 0.75 kW is below one and
    // becomes 750 W.
    EXPECT_EQ(FormatCounterEnergy(settings, power), "12.50 kWh");
    EXPECT_EQ(FormatCounterPower(settings, power), "750.00 W");
}

// The settings count pulses per unit in hundredths (pulses times the factor), whatever the unit.
TEST_F(CounterTexts, PulseTextsFromTheSettings)
{
    using F = TEnergyCounterFactor;
    struct Case
    {
        uint16_t pulses;
        F factor;
        U unit;
        const char* text;
    };
    // Three pulses with factor 0.05 are 0.15 pulses per litre, so one pulse is 1 / 0.15 = 6.67 l.
    // Four per litre make 0.25 l, shown as 2.5 dl.
    const Case cases[] = {
        {1000, F::ef1_00, U::cuKilowatt, "1.00 Wh/pulse (= 1000 puls(es)/kWh)"},
        {1, F::ef0_01, U::cuKilowatt, "100.00 kWh/pulse (= 0.01 puls(es)/kWh)"},
        {4, F::ef1_00, U::cuLiter, "2.5 dl/pulse (= 4 puls(es)/l)"},
        {3, F::ef0_05, U::cuLiter, "6.67 l/pulse (= 0.15 puls(es)/l)"},
        {1, F::ef2_50, U::cuCubicMeter, "400 dm³/pulse (= 2.5 puls(es)/m³)"},
        {1, F::ef2_50, U::cuWindSpeed, "0.4 m/s/pulse (= 2.5 puls(es)/m/s)"},
        {2, F::ef1_00, U::cuWindSpeed, "0.5 m/s/pulse (= 2.0 puls(es)/m/s)"},
        // A counter without pulses has no amount per pulse.
        {0, F::ef1_00, U::cuKilowatt, "-"},
    };
    for (const Case& c : cases) {
        TEnergyCounterSettings settings(TEnergyCounterPulseType::cptRegular);
        settings.SetPulses(c.pulses);
        settings.SetFactor(c.factor);
        settings.SetUnitType(c.unit);
        EXPECT_EQ(FormatPulsesPerUnit(settings).toStdString(), c.text) << c.pulses;
    }
    // The value is in hundredths: 100000 means 1000 pulses per kWh, the same as the first row
    // above.
    EXPECT_EQ(FormatPulsesPerUnitValue(100000, U::cuKilowatt), "1.00 Wh/pulse (= 1000 puls(es)/kWh)");
    EXPECT_EQ(FormatPulseAmount(400, U::cuLiter), "2.5 dl");
    // Zero has to be caught before the division that yields the amount per pulse.
    EXPECT_EQ(FormatPulseAmount(0, U::cuLiter), "-");
}

} // namespace
