#pragma once

#include <cstdint>

// The limits of the weather station's alarm conditions: a value in the unit and range of the
// sensor the condition watches, and the 16-bit word in which the module keeps it.
namespace Quorix {

enum class TMeteoAlarmType : uint8_t { matTemperature = 0, matRain = 1, matLight = 2, matWind = 3 };

// A limit of a weather condition: its value in the unit and range of its alarm type.
//   temperature: -55 to 63.5 degrees, word round((value + 55) x 512)
//   rain: 0 to 100 mm/h, word round(value x 10)
//   light: 0 to 65535 lux, word value
//   wind: 0 to 120 km/h, word round(value x 10)
class TMeteoAlarmLimit
{
public:
    explicit TMeteoAlarmLimit(TMeteoAlarmType type) : FType(type) {}

    TMeteoAlarmType AlarmType() const { return FType; }
    double GetValue() const { return FValue; }
    // Raises Exception "Out of range" outside the limits and keeps the value then.
    void SetValue(double value);
    bool ValueIsWithinRange(double value) const;
    double GetLowLimit() const;
    double GetHighLimit() const;

    uint16_t ToWord() const;
    double WordToValue(uint16_t word) const;

private:
    TMeteoAlarmType FType;
    double FValue = 0;
};

} // namespace Quorix
