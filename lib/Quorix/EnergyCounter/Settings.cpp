/*
 * Converts counter settings between their stored codes, pulses per unit, power and period. Factors
 * are handled as whole hundredths, so the pulses per unit need no floating point.
 */
#include "Quorix/EnergyCounter/Settings.h"

#include "Quorix/Rounding.h"

namespace Quorix {

int FactorInHundredths(TEnergyCounterFactor factor)
{
    switch (factor) {
    case TEnergyCounterFactor::ef1_00: return 100;
    case TEnergyCounterFactor::ef2_50: return 250;
    case TEnergyCounterFactor::ef0_05: return 5;
    case TEnergyCounterFactor::ef0_01: return 1;
    }
    return 0;
}

TEnergyCounterUnit UnitFromStoredCode(uint8_t code)
{
    if (code < UnitToStoredCode(TEnergyCounterUnit::cuLiter) || code > UnitToStoredCode(TEnergyCounterUnit::cuWindSpeed))
        return TEnergyCounterUnit::cuKilowatt;
    // Codes 1 to 4 remain here; 3 becomes ordinal 2, cuKilowatt.
    return TEnergyCounterUnit(code - 1);
}

void TEnergyCounterSettings::FactoryDefaults()
{
    FPulses = 0;
    FFactor = FPulseType == TEnergyCounterPulseType::cptExtended ? TEnergyCounterFactor::ef0_01 : TEnergyCounterFactor::ef1_00;
    FUnitType = TEnergyCounterUnit::cuKilowatt;
}

int TEnergyCounterSettings::GetPulsesPerUnit() const
{
    // Factor 2.50 with 40 pulses gives 250 * 40 = 10000 hundredths, or 100 pulses per unit.
    return FactorInHundredths(FFactor) * FPulses;
}

uint32_t TEnergyCounterSettings::PeriodToPower(uint32_t value) const
{
    // Either zero would make the divisor below zero.
    if (value == 0 || FPulses == 0)
        return 0;
    // For kWh, factor 1.00, 100 pulses and a value of 1000, k is 7 and the result 153600000 /
    // 700000, rounded to 219.
    const double k = FactorInHundredths(FFactor) * 7 / 100.0;
    const double c = FUnitType == TEnergyCounterUnit::cuKilowatt ? 153600000.0 : 153600.0;
    // At most 153,600,000 / 0.07: always within 32 bits.
    return uint32_t(Round(c / (k * (double(FPulses) * value))));
}

uint16_t TEnergyCounterSettings::PowerToPeriod(uint32_t value) const
{
    const uint32_t period = PeriodToPower(value);
    return period == 0 || period > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(period);
}

uint32_t TEnergyCounterSettings::RoundPower(uint32_t value) const
{
    // Converting twice shows the loss of the whole-number period: in that example 1000 becomes 219
    // and returns as 1002.
    return PeriodToPower(PowerToPeriod(value));
}

} // namespace Quorix
