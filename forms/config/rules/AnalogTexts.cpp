/*
 * Turns sensor types, raw counts and readouts into the texts of the analog input pages. The unit
 * and decimals of a measured value follow from the sensor type alone, while those of a readout
 * come from the channel. Both kinds of number pass through FixedNumber.
 */
#include "forms/config/rules/AnalogTexts.h"

#include "Quorix/Core/Models/AnalogInputs.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <cmath>

namespace Quorix {

namespace {

const char* const AnalogTextsContext = "ConfigFormAnalogSensor";

} // namespace

QString FixedNumber(double value, int decimals)
{
    // The format is put together at run time: 2 decimals give "%.2f", so 21.5 is shown with two
    // decimals.
    return Format(QStringLiteral("%.") + QString::number(decimals) + QStringLiteral("f"), {value});
}

QString SensorTypeText(TSensorType type)
{
    switch (type) {
    case TSensorType::stVoltage: return Tr(AnalogTextsContext, "Voltage (0...10V) sensor");
    case TSensorType::stCurrent: return Tr(AnalogTextsContext, "Current (4...20mA) sensor");
    case TSensorType::stResistance: return Tr(AnalogTextsContext, "Resistance (PT100/PT1000/Ni1000) sensor");
    case TSensorType::stPeriod: return Tr(AnalogTextsContext, "Period measurement sensor");
    }
    return QString();
}

QString MeasureUnit(TSensorType type)
{
    switch (type) {
    case TSensorType::stVoltage: return QStringLiteral("mV");
    case TSensorType::stCurrent: return QStringLiteral("µA");
    case TSensorType::stResistance: return QStringLiteral("Ohm");
    case TSensorType::stPeriod: return QStringLiteral("µs");
    }
    return QString();
}

int MeasureDecimals(TSensorType type)
{
    switch (type) {
    case TSensorType::stCurrent: return 0;
    case TSensorType::stPeriod: return 1;
    default: return 2;
    }
}

QString MeasureStepText(TSensorType type)
{
    // "%g" drops trailing zeros, so a step of 1 reads "1" even for a type whose values have two
    // decimals.
    return Format(QStringLiteral("%g"), {AnalogInSensorRange(type).Step}) + QLatin1Char(' ') + MeasureUnit(type);
}

QString MeasureText(const TAnalogInChannel& channel, int32_t raw)
{
    return FixedNumber(channel.RawToMeasure(raw), MeasureDecimals(channel.SensorType())) + QLatin1Char(' ') +
           MeasureUnit(channel.SensorType());
}

QString ReadoutText(const TAnalogInChannel& channel, double readout)
{
    return FixedNumber(readout, channel.AnalogData().DecimalPoints()) + channel.UnitCharacter();
}

double ReadoutScale(const TAnalogInChannel& channel)
{
    // With 2 decimals the scale is 100, which turns a readout of 21.50 into 2150.
    return std::pow(10.0, channel.AnalogData().DecimalPoints());
}

} // namespace Quorix
