#pragma once

#include "Quorix/Enums.h"

#include <QString>

#include <cstdint>

// Conversions between the codes that modules store or send and the model's values. Stateless.
namespace Quorix {

class TChannel;

// Fits in 3 bits.
enum class TTemperatureAlarmMode : uint8_t {
    tmLow = 0,
    tmHigh = 1,
    tmAntiFrost = 2,
    tmNight = 3,
    tmDay = 4,
    tmComfort = 5,
    tmNightDayComfort = 6,
    tmDayComfort = 7,
};
enum class TOledIntensity : uint8_t { olLevel1 = 0, olLevel2 = 1, olLevel3 = 2, olLevel4 = 3, olLevel5 = 4 };

// Temperatures in degrees Celsius.
// Half degrees in a signed byte: -64.0 to 63.5.
double ByteToTemperature(uint8_t value);
// Twice the temperature, rounded half to even, as a signed byte; a temperature beyond -64.0 ..
// 63.5 gives the nearest end.
uint8_t TemperatureToByte(double temperature);
// 1/512 degree in a signed word.
double WordToTemperature(uint16_t value);
// 1/512 degree from -55 degrees on.
double WordToOffsetTemperature(uint16_t value);
uint16_t OffsetTemperatureToWord(double temperature);

constexpr int ByteToShortInt(uint8_t value) { return value < 128 ? value : value - 256; }
// The low 8 bits of the two's complement.
constexpr uint8_t ShortIntToByte(int value) { return uint8_t(value & 0xFF); }

// The response-time code of the channel's module type. Both raise Exception for a channel without
// IResponseTime and for a module type without response-time codes; bytes without a meaning parse
// as rt65ms.
TResponseTime ParseResponseTime(TChannel& channel, uint8_t value);
uint8_t FormatResponseTime(TChannel& channel);

// Long-press settings of push-button modules, by the module's own type.
uint8_t FormatDualModeLongPressedTime(TModuleType typeId, TLongPressedTime value);
TLongPressedTime ParseDualModeLongPressedTime(TModuleType typeId, uint8_t value);
uint8_t FormatLongPressedDelay(TModuleType typeId, TLongPressedDelay value);
TLongPressedDelay ParseLongPressedDelay(TModuleType typeId, uint8_t value);

// Two temperature alarms share one byte: bits 0 to 2 the first alarm's mode, bit 3 its relative
// flag, bits 4 to 6 and bit 7 the same of the second alarm. A is any alarm class with Mode() /
// SetMode() and Relative() / SetRelative().
constexpr uint8_t TemperatureAlarmModeNibble(TTemperatureAlarmMode mode, bool relative)
{
    return uint8_t((uint8_t(mode) & 0x07) | (relative ? 0x08 : 0));
}
template <typename A>
uint8_t TemperatureAlarmModesToByte(const A& first, const A& second)
{
    return uint8_t(TemperatureAlarmModeNibble(first.Mode(), first.Relative())
                   | TemperatureAlarmModeNibble(second.Mode(), second.Relative()) << 4);
}
template <typename A>
void ByteToTemperatureAlarmModes(A& first, A& second, uint8_t value)
{
    first.SetMode(TTemperatureAlarmMode(value & 0x07));
    first.SetRelative((value & 0x08) != 0);
    second.SetMode(TTemperatureAlarmMode((value >> 4) & 0x07));
    second.SetRelative((value & 0x80) != 0);
}

// Display intensities: two code tables. Every byte other than the four outer codes reads as
// olLevel3.
uint8_t IndexToLevelCode(TOledIntensity value);
TOledIntensity LevelCodeToIndex(uint8_t value);
uint8_t IndexToLevelCode2(TOledIntensity value);
TOledIntensity LevelCodeToIndex2(uint8_t value);

// Level classes 0 to 3 of the 0-10 V dimmer delays.
int LevelToClass(uint8_t value);
uint8_t ClassToLevel(int value);

// "1 min. 30s", "45s", "2 min.".
QString FormatSecondsMinutes(int seconds);

} // namespace Quorix
