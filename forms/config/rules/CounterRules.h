#pragma once

#include "Quorix/EnergyCounter/Settings.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace Quorix {

class TChannel;
class TModule;

// "l", "m³", "kWh", "m/s": the unit list of the counter settings, in unit order.
QString CounterUnitText(TEnergyCounterUnit unit);
// The unit of a regular alarm's levels: "l/h", "m³/h", "Wh", "m/s".
QString RegularAlarmUnitText(TEnergyCounterUnit unit);
// The unit of an extended alarm's levels: "ml", "dm³", "Wh", "m/s"; "-" for another code.
QString ExtendedAlarmUnitText(TEnergyCounterUnit unit);

// The deactivation level that "Auto" gives for the activation level: 2 % (at least 2) under it
// for an alarm that is active at or above its level, 2 % (at least 2) over it for one that is
// active below its level or, on the 8-input module, between the levels; kept within [minimum,
// maximum]. The regular "between" keeps its deactivation level (nothing). extended: the condition
// flags of the 8-input module's alarms, whose flags 0 and 1 watch the total and need no
// deactivation level (0).
std::optional<uint32_t> AutoDeactivation(bool extended, uint8_t flag, uint32_t activation, uint32_t minimum,
                                         uint32_t maximum);
// The condition list's text of a flag; a flag the list does not know reads "Condition %d".
QString CounterConditionText(bool extended, uint8_t flag);
// How many conditions the list offers: 3 for a regular alarm; 4 for an extended one, 5 from the
// module build that knows "between".
int CounterConditionCount(bool extended, int build);

// Whether "&Ok" may store the levels under the condition.
bool AlarmLevelsValid(bool extended, uint8_t flag, uint32_t activation, uint32_t deactivation);

// The largest wind speed a counter can take: its pulses are kept in hundredths in 16 bits.
constexpr double MaxWindSpeedPulses = 655.35;
// A typed wind speed as the pulses of a counter that is switched on: in hundredths, "2,5" and
// "2.5" both give 250; or, with no pulses, why the counter cannot take it (a negative value, a
// text that is no number, a value above 655.35, and an empty text or a value that gives 0 pulses,
// which would switch the counter off).
struct TWindSpeedPulses
{
    uint16_t Pulses = 0;
    QString Error;
};
TWindSpeedPulses WindSpeedPulses(const QString& text);
// The pulses at factor 1 of a wind-speed preset as the wind-speed edit shows them: "2.50" (with the
// locale's decimal separator).
QString WindSpeedPulsesText(uint32_t pulses);

// The wind-speed unit and preset need this build of the 8-input counter module.
constexpr int FirstWindSpeedBuild = 0x2603;

// The counter of a counter alarm channel: the alarm's own input on the 7-input module, the input it
// watches on the 8-input module, or nullptr.
TChannel* CounterOfAlarm(TChannel& alarmChannel);
// A channel of the module offers a counter alarm that watches no counter.
bool HasFreeAlarmChannel(const TModule& module);

} // namespace Quorix
