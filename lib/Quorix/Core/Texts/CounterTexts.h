#pragma once

#include "Quorix/EnergyCounter/Settings.h"

#include <QString>

// The texts of energy-counter amounts, rates and pulse settings. An amount or rate is shown in
// the largest unit in which it is at least 1.
namespace Quorix {

class TEnergyCounterPower;

// An amount in the unit type's units; "-" for an unknown unit type.
QString FormatCounterValue(TEnergyCounterUnit unitType, double value);
// A rate in the unit type's units; "-" for an unknown unit type.
QString FormatCounterRate(TEnergyCounterUnit unitType, double value);
// The reading's energy and power.
QString FormatCounterEnergy(const TEnergyCounterSettings& settings, const TEnergyCounterPower& power);
QString FormatCounterPower(const TEnergyCounterSettings& settings, const TEnergyCounterPower& power);

// "<amount>/pulse (= <pulses> puls(es)/<unit>)" for the settings' pulses per unit.
QString FormatPulsesPerUnit(const TEnergyCounterSettings& settings);
// pulsesPerUnit: the pulses per unit in hundredths, as the settings give them, for every unit
// type; the pulses show with one decimal for wind speed, else as many as they need. A count of
// 0 or below has no amount per pulse: "-".
QString FormatPulsesPerUnitValue(int pulsesPerUnit, TEnergyCounterUnit unitType);
// The amount one pulse stands for (pulsesPerUnit in hundredths); "-" for a count of 0 or below.
QString FormatPulseAmount(int pulsesPerUnit, TEnergyCounterUnit unitType);

} // namespace Quorix
