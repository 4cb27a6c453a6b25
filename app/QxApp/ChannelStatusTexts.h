#pragma once

#include "Quorix/Core/Models/AnalogInputs.h"

#include <QString>

#include <cstdint>

// The short text beside every channel with its current state ("On", "Forced off", "Up (40%)",
// "3,040%", "Mixed", a temperature, a counter reading against its alarm limit), and the sensor and
// counter value texts that the configuration pages share. Reads the model, changes nothing.
namespace Quorix {

class TChannel;
class TEnergyCounterAlarm;
class TEnergyCounterPower;
class TEnergyCounterSettings;

// Empty for a disabled channel and when nothing applies.
QString GetChannelStatusText(TChannel& channel);

// The step of a sensor type's raw value: 0.25 mV, 5 uA, 0.25 Ohm, 0.5 us; 0 for another value.
double GetSensorTypeStep(TSensorType sensorType);
// 2, 0, 2, 1; 2 for another value.
int GetSensorTypeDecimals(TSensorType sensorType);
// The value in steps, rounded halves to even; 0 for a type without step.
int ValueToSensorSteps(TSensorType sensorType, double value);
// The raw value with the decimal places of the input's conversion.
double AnalogRawToValue(const TAnalogInChannel& channel, int32_t raw);
// AnalogRawToValue with those decimals, then the unit characters.
QString FormatAnalogValue(const TAnalogInChannel& channel, int32_t raw);
// The readout through the calibration curve with the offset, then the unit characters.
QString FormatSensorReadout(const TAnalogInChannel& channel, int32_t raw, int32_t calibrationOffset);

// The counter part of the status text: the coupled counter against an enabled alarm, or the
// counter's own reading when it counts pulses; empty otherwise.
QString GetCounterStatusText(TChannel& channel);
// The rate alone for wind speed, else "<rate> | <energy>".
QString GetEnergyCounterText(const TEnergyCounterSettings& settings, const TEnergyCounterPower& power);
// The current rate against the alarm's limits by its type and condition; empty for a condition
// that has no text.
QString GetEnergyAlarmText(const TEnergyCounterSettings& settings, const TEnergyCounterPower& power,
                           const TEnergyCounterAlarm& alarm);
// The reading of the power-supply alarm's supply against its limit; empty when the alarm is off or
// its type has no text.
QString GetPsuAlarmText(TChannel& channel);

} // namespace Quorix
