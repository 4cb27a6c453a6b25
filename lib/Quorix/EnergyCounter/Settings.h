#pragma once

#include <cstdint>

namespace Quorix {

enum class TEnergyCounterFactor : uint8_t { ef1_00 = 0, ef2_50 = 1, ef0_05 = 2, ef0_01 = 3 };
enum class TEnergyCounterUnit : uint8_t { cuLiter = 0, cuCubicMeter = 1, cuKilowatt = 2, cuWindSpeed = 3 };
enum class TEnergyCounterPulseType : uint8_t { cptRegular = 0, cptExtended = 1 };

// The multiplier of a factor in hundredths: 100, 250, 5 and 1.
int FactorInHundredths(TEnergyCounterFactor factor);

// The unit as counter modules store it: its ordinal + 1. A code that names no unit (0, or 0xFF of
// an unprogrammed module) reads as kWh, the factory unit.
constexpr uint8_t UnitToStoredCode(TEnergyCounterUnit unit)
{
    return uint8_t(uint8_t(unit) + 1);
}
TEnergyCounterUnit UnitFromStoredCode(uint8_t code);

// The settings of one counter input: pulses per unit, factor, unit and pulse type, with the
// conversion between a power value and the 16-bit period word that the module stores.
class TEnergyCounterSettings
{
public:
    // Every field but the pulse type starts at 0.
    explicit TEnergyCounterSettings(TEnergyCounterPulseType pulseType) : FPulseType(pulseType) {}

    uint16_t Pulses() const { return FPulses; }
    void SetPulses(uint16_t value) { FPulses = value; }
    TEnergyCounterFactor Factor() const { return FFactor; }
    void SetFactor(TEnergyCounterFactor value) { FFactor = value; }
    TEnergyCounterUnit UnitType() const { return FUnitType; }
    void SetUnitType(TEnergyCounterUnit value) { FUnitType = value; }
    TEnergyCounterPulseType PulseType() const { return FPulseType; }

    void FactoryDefaults();

    // Factor times pulses: the pulses counted per unit, in hundredths.
    int GetPulsesPerUnit() const;

    // Power to period and back (the two are inversely proportional, so one formula serves both);
    // 0 when the value or the pulses are 0.
    uint32_t PeriodToPower(uint32_t value) const;
    // The period word of a power; 0xFFFF when the power converts to 0 or to more than 16 bits.
    uint16_t PowerToPeriod(uint32_t value) const;
    // The power that the stored period word of the value stands for.
    uint32_t RoundPower(uint32_t value) const;

private:
    uint16_t FPulses = 0;
    TEnergyCounterFactor FFactor = TEnergyCounterFactor::ef1_00;
    TEnergyCounterUnit FUnitType = TEnergyCounterUnit::cuLiter;
    TEnergyCounterPulseType FPulseType;
};

// Offered by counter channels: their counter settings and pulse type.
class IEnergyCounterSettings
{
public:
    virtual ~IEnergyCounterSettings() = default;
    virtual TEnergyCounterSettings& GetEnergyCounterSettings() = 0;
    virtual TEnergyCounterPulseType GetPulseType() = 0;
};

} // namespace Quorix
