/*
 * Checks a weather alarm limit against its range and converts it to and from the 16-bit word. The
 * alarm type given at construction selects both range and scale, so the switches in ToWord and
 * WordToValue must stay inverse to each other.
 */
#include "Quorix/Core/Blocks/MeteoAlarmLimit.h"

#include "Quorix/Exception.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

namespace {

constexpr double MeteoTemperatureOffset = 55;

} // namespace

void TMeteoAlarmLimit::SetValue(double value)
{
    if (!ValueIsWithinRange(value))
        throw Exception(Tr("Quorix.Core", "Out of range"));
    FValue = value;
}

bool TMeteoAlarmLimit::ValueIsWithinRange(double value) const
{
    return GetLowLimit() <= value && value <= GetHighLimit();
}

double TMeteoAlarmLimit::GetLowLimit() const
{
    return FType == TMeteoAlarmType::matTemperature ? -MeteoTemperatureOffset : 0;
}

double TMeteoAlarmLimit::GetHighLimit() const
{
    switch (FType) {
    case TMeteoAlarmType::matTemperature: return 63.5;
    case TMeteoAlarmType::matRain: return 100;
    case TMeteoAlarmType::matLight: return 65535;
    case TMeteoAlarmType::matWind: return 120;
    }
    return 0;
}

uint16_t TMeteoAlarmLimit::ToWord() const
{
    // A value that is in range fits the word: 63.5 degrees gives (63.5 + 55) x 512 = 60672.
    switch (FType) {
    case TMeteoAlarmType::matTemperature: return uint16_t(Round((FValue + MeteoTemperatureOffset) * 512));
    case TMeteoAlarmType::matLight: return uint16_t(Round(FValue));
    default: return uint16_t(Round(FValue * 10));
    }
}

double TMeteoAlarmLimit::WordToValue(uint16_t word) const
{
    // The result is neither stored nor checked: word 65535 as a temperature gives about 73, which
    // SetValue refuses.
    switch (FType) {
    case TMeteoAlarmType::matTemperature: return word / 512.0 - MeteoTemperatureOffset;
    case TMeteoAlarmType::matLight: return word;
    default: return word * 0.1;
    }
}

} // namespace Quorix
