#pragma once

namespace Quorix {

// The last energy and power readings of a counter.
class TEnergyCounterPower
{
public:
    double Energy() const { return FEnergy; }
    void SetEnergy(double value) { FEnergy = value; }
    double Power() const { return FPower; }
    void SetPower(double value) { FPower = value; }

    void Reset()
    {
        FEnergy = 0;
        FPower = 0;
    }

private:
    double FEnergy = 0;
    double FPower = 0;
};

// Offered by counter channels: their last readings.
class IEnergyCounterPower
{
public:
    virtual ~IEnergyCounterPower() = default;
    virtual TEnergyCounterPower& GetEnergyCounterPower() = 0;
};

} // namespace Quorix
