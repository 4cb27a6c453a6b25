#pragma once

#include "Quorix/Enums.h"

#include <QString>

#include <array>
#include <cstdint>

// The texts in which the pages and windows show model values. Numbers use the decimal separator
// of the user's locale.
namespace Quorix {

class IAutoSendInterval;
class TAlarmSettings;
class TMeteoAlarmLimit;
struct TPSUValue;

// "en", "nl" or "fr", case included; another text raises Exception "Can not parse language %s".
TProgramLanguage ParseLanguage(const QString& code);
// An unknown language gives an empty text.
QString LanguageToCode(TProgramLanguage language);

QString FormatTemperature(double value);
// value: km/h.
QString FormatWindSpeed(double value);
// value: mm/h.
QString FormatRain(double value);
// value: lux.
QString FormatLight(uint32_t value);
// The value of a weather alarm limit in the text of its kind: temperature, rain, light or wind.
QString FormatMeteoAlarmLimit(const TMeteoAlarmLimit& limit);

// Where value lies between min and max, in whole percent (halves to even); 0 for a range
// without width.
int ValueToPercent(double value, double min, double max);
// The value at percent of the range from min to max, rounded halves to even.
int PercentToValue(double percent, double min, double max);

// The fade times (seconds) and fade rates (steps per second) of the DALI fade codes 0 to 15.
constexpr std::array<double, 16> DaliFadeTimes{0,   0.7,  1.0,  1.4,  2.0,  2.8,  4.0,  5.7,
                                               8.0, 11.3, 16.0, 22.6, 32.0, 45.3, 64.0, 90.5};
constexpr std::array<double, 16> DaliFadeRates{0,    358,  253,  179,  127,  89.4, 63.3, 44.7,
                                               31.6, 22.4, 15.8, 11.2, 7.9,  5.6,  4.0,  2.8};
// "No fade" for 0, the table value otherwise; an empty text for a code outside the table.
QString FormatDaliFadeTime(int index);
QString FormatDaliFadeRate(int index);

// The auto-send setting of a sensor module or channel, as the module reported it.
QString FormatAutoSendInterval(IAutoSendInterval& intf);

// The unit of a power-supply alarm: "V", "A", "W" or "Years"; empty for an unknown unit.
QString FormatPsuUnit(const TAlarmSettings& settings);
// The reading in the alarm's unit, then the unit.
QString FormatPsuAlarmValue(const TPSUValue& value, const TAlarmSettings& settings);
// The alarm's activation level, then the unit.
QString FormatPsuValue(const TAlarmSettings& settings);

} // namespace Quorix
