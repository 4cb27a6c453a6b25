#pragma once

#include "Quorix/Core/Models/AnalogSensorType.h"

#include <QString>

#include <cstdint>

// How the analog input pages show measured values and readouts.
namespace Quorix {

class TAnalogInChannel;

constexpr int AnalogSensorTypeCount = 4;

// "Voltage (0...10V) sensor" and the others; empty for a type above 3.
QString SensorTypeText(TSensorType type);
// "mV", "µA", "Ohm", "µs"; empty for a type above 3.
QString MeasureUnit(TSensorType type);
// The decimals of a measured value: 2, 0, 2, 1.
int MeasureDecimals(TSensorType type);
// The step of the sensor type as a number, a blank and the unit: "0.25 mV".
QString MeasureStepText(TSensorType type);

// The number with that many decimals, in the user's locale.
QString FixedNumber(double value, int decimals);
// The measured value of the raw count with the type's decimals, a blank and the unit: "1234.25 mV".
QString MeasureText(const TAnalogInChannel& channel, int32_t raw);
// The readout with the input's decimals, directly followed by its unit character: "21.50°C".
QString ReadoutText(const TAnalogInChannel& channel, double readout);
// 10 to the power of the input's decimals.
double ReadoutScale(const TAnalogInChannel& channel);

} // namespace Quorix
