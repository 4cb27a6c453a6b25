#include "Quorix/Core/Texts/CounterTexts.h"
#include "Quorix/EnergyCounter/Power.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Quorix;

namespace {

class CounterTexts : public ::testing::Test
{
protected:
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

TEST_F(CounterTexts, ReadingsAndPulseSettings)
{
    TEnergyCounterSettings settings(TEnergyCounterPulseType::cptRegular);
    settings.SetUnitType(U::cuKilowatt);
    settings.SetPulses(10); // 10 x 100 hundredths: 1000 pulses per kWh
    TEnergyCounterPower power;
    power.SetEnergy(12.5);
    power.SetPower(0.75);
    EXPECT_EQ(FormatCounterEnergy(settings, power), "12.50 kWh");
    EXPECT_EQ(FormatCounterPower(settings, power), "750.00 W");
    EXPECT_EQ(FormatPulsesPerUnit(settings), "1.00 Wh/pulse (= 1000 puls(es)/kWh)");
    EXPECT_EQ(FormatPulsesPerUnitValue(250, U::cuWindSpeed), "0.4 m/s/pulse (= 2.5 puls(es)/m/s)");
    EXPECT_EQ(FormatPulsesPerUnitValue(4, U::cuLiter), "2.5 dl/pulse (= 4 puls(es)/l)");
    // A counter without pulses has no amount per pulse.
    settings.SetPulses(0);
    EXPECT_EQ(FormatPulsesPerUnit(settings), "-");
    EXPECT_EQ(FormatPulseAmount(0, U::cuLiter), "-");
}

} // namespace
