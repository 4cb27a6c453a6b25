#pragma once

#include <cstdint>

// What an analog input measures, and the measured quantity of one raw step of each kind.
namespace Quorix {

// A value above 3 is kept as the module reports it.
enum class TSensorType : uint8_t { stVoltage = 0, stCurrent = 1, stResistance = 2, stPeriod = 3 };

// The sensor type's measured value per raw step (mV, uA, Ohm or us), and its highest raw value.
struct TAnalogInSensorRange
{
    double Step;
    int32_t HighestRaw;
};

// A type above 3 has no step.
constexpr TAnalogInSensorRange AnalogInSensorRange(TSensorType type)
{
    switch (type) {
    case TSensorType::stVoltage: return {0.25, 40000};
    case TSensorType::stCurrent: return {5, 4000};
    case TSensorType::stResistance: return {0.25, 8000};
    case TSensorType::stPeriod: return {0.5, 0xFFFFFF};
    }
    return {0, 40000};
}

} // namespace Quorix
