#pragma once

#include <QString>

// The texts of alarm times and the sentences that explain an energy-counter or wind alarm.
namespace Quorix {

class TChannel;
class TEnergyCounterAlarm;

// The activation and deactivation time codes of an alarm: 0 to 212.
constexpr int AlarmTimeCount = 213;
// "45 sec.", "5 min. 30 sec.", "1 hour"; an empty text for a code outside 0 to 212.
QString AlarmTimeText(int code);

// The sentence that says when the alarm of the counter channel switches, or a warning when its
// levels are in the wrong order; empty for a condition the alarm type does not know. Raises
// EIntfCastError for a channel without counter settings.
QString DescribeEnergyCounterAlarm(TChannel& channel, const TEnergyCounterAlarm& alarm);

} // namespace Quorix
