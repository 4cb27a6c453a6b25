#pragma once

#include "Quorix/Enums.h"

#include <memory>

// The command packets that put module settings into effect: clock alarms, sunrise and sunset
// switching, auto-send intervals, programs, counter values and the sensor mode. All are low
// priority. The builders return a packet that the caller owns; the senders send through the
// module and keep nothing.
namespace Quorix {

class TAlarm;
class TChannel;
class TModule;
class TPacket;
class TPacketArray;

// Asks for the module's clock: to address 0 for module types 11 and 19, else to the module.
void Tx_ClockRequest(TModule& module);
// 0xAE, 0xFF, bit 0 sunrise and bit 1 sunset switching enabled. Raises Exception without a
// solar calendar.
std::unique_ptr<TPacket> Tx_SunriseSunsetEnable(TModule& module);
// 0xC3, number, wake-up hour and minute, bed-time hour and minute, enabled; to address 0 for a
// global alarm.
std::unique_ptr<TPacket> Tx_AlarmClock(TModule& module, const TAlarm& alarm, int number);
// The packets of alarm 1 and alarm 2. Raises Exception without alarms.
std::unique_ptr<TPacketArray> GetAlarmClockPackets(TModule& module);
// Raise Exception for a channel or module without IAutoSendInterval.
std::unique_ptr<TPacket> Tx_ChannelAutoSendInterval(TChannel& channel);
std::unique_ptr<TPacket> Tx_ModuleAutoSendInterval(TModule& module);
// 0xB3 with the active program; raises Exception without programs.
void Tx_SelectActiveProgram(TModule& module);
void Tx_SelectProgram(TModule& module, TProgram program);
// The counter-value command in the form the channel's module understands.
void Tx_SetCounterValue(TChannel& channel, double value);
// Through the channel's ISensorMode; raises Exception without it.
void SetSensorMode(TChannel& channel, TSensorMode mode);

} // namespace Quorix
