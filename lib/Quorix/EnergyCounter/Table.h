#pragma once

#include "Quorix/EnergyCounter/Settings.h"

#include <array>
#include <cstdint>

namespace Quorix {

// One pulse choice of a counter input: a factor and a pulse count.
struct TEnergyCounterTableValue
{
    TEnergyCounterFactor Factor;
    uint16_t Pulses;
};

constexpr int EnergyCounterTableSize = 208;

// The pulse choices in ascending order of pulses per unit, as the counter settings list them.
const std::array<TEnergyCounterTableValue, EnergyCounterTableSize>& EnergyCounterTable();

// The index of the choice with both values, or -1.
int FindPowerSettingIndex(TEnergyCounterFactor factor, int pulses);

} // namespace Quorix
