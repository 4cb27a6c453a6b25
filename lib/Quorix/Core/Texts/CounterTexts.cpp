/*
 * Formats counter amounts, rates and pulse settings with a unit that suits their size. The public
 * functions reduce to FormatCounter, which takes a unit table from StepsOf and moves to smaller
 * units until the number reaches 1. Pulse settings are held in hundredths of a pulse per unit and
 * are converted before they are shown.
 */
#include "Quorix/Core/Texts/CounterTexts.h"

#include "Quorix/EnergyCounter/Power.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <initializer_list>

namespace Quorix {

namespace {

// The units of an amount or rate, largest first, and the factor from one to the next.
struct TUnitSteps
{
    // The lists stay valid because the tables are static aggregates initialised directly from
    // braces; a constructor taking the list would leave it pointing at a dead array.
    std::initializer_list<const char*> Units;
    double Step;
    const char* Pattern;
};

// Litres and cubic metres show a rate as the amount per hour; kilowatt counters have units of
// their own for power.
const TUnitSteps* StepsOf(TEnergyCounterUnit unitType, bool rate)
{
    static const TUnitSteps litre{{"l", "dl", "cl", "ml"}, 10, "%.3g %s"};
    static const TUnitSteps cubicMetre{{"m³", "dm³", "cm³"}, 1000, "%.3g %s"};
    static const TUnitSteps energy{{"kWh", "Wh", "mWh"}, 1000, "%.2f %s"};
    static const TUnitSteps power{{"kW", "W", "mW"}, 1000, "%.2f %s"};
    switch (unitType) {
    case TEnergyCounterUnit::cuLiter: return &litre;
    case TEnergyCounterUnit::cuCubicMeter: return &cubicMetre;
    case TEnergyCounterUnit::cuKilowatt: return rate ? &power : &energy;
    case TEnergyCounterUnit::cuWindSpeed: break;
    }
    // Null means there are no smaller units to step through, and FormatCounter then handles the
    // value itself.
    return nullptr;
}

QString FormatCounter(TEnergyCounterUnit unitType, bool rate, double value)
{
    const TUnitSteps* steps = StepsOf(unitType, rate);
    if (!steps) {
        if (unitType == TEnergyCounterUnit::cuWindSpeed)
            return Format(QStringLiteral("%.1f m/s"), {value});
        return QStringLiteral("-");
    }
    auto unit = steps->Units.begin();
    // Steps down only, and stops at the last unit, so zero ends there as 0.00 mWh. An energy of
    // 0.0025 kWh becomes 2.5 and reads 2.50 Wh.
    while (value < 1 && unit + 1 != steps->Units.end()) {
        value *= steps->Step;
        ++unit;
    }
    // The cubic units contain a non-ASCII character, so they need UTF-8 decoding; the patterns are
    // plain ASCII.
    QString unitText = QString::fromUtf8(*unit);
    if (rate && unitType != TEnergyCounterUnit::cuKilowatt)
        unitText += QLatin1String("/h");
    return Format(QString::fromLatin1(steps->Pattern), {value, unitText});
}

QString PulseUnit(TEnergyCounterUnit unitType)
{
    switch (unitType) {
    case TEnergyCounterUnit::cuLiter: return QStringLiteral("l");
    case TEnergyCounterUnit::cuCubicMeter: return QStringLiteral("m³");
    case TEnergyCounterUnit::cuKilowatt: return QStringLiteral("kWh");
    case TEnergyCounterUnit::cuWindSpeed: return QStringLiteral("m/s");
    }
    return QString();
}

} // namespace

QString FormatCounterValue(TEnergyCounterUnit unitType, double value)
{
    return FormatCounter(unitType, false, value);
}

QString FormatCounterRate(TEnergyCounterUnit unitType, double value)
{
    return FormatCounter(unitType, true, value);
}

QString FormatCounterEnergy(const TEnergyCounterSettings& settings, const TEnergyCounterPower& power)
{
    return FormatCounterValue(settings.UnitType(), power.Energy());
}

QString FormatCounterPower(const TEnergyCounterSettings& settings, const TEnergyCounterPower& power)
{
    return FormatCounterRate(settings.UnitType(), power.Power());
}

QString FormatPulsesPerUnit(const TEnergyCounterSettings& settings)
{
    return FormatPulsesPerUnitValue(settings.GetPulsesPerUnit(), settings.UnitType());
}

QString FormatPulsesPerUnitValue(int pulsesPerUnit, TEnergyCounterUnit unitType)
{
    // Checked here as well as in FormatPulseAmount, so that an unset value gives a lone dash and
    // not a dash inside the sentence.
    if (pulsesPerUnit <= 0)
        return QStringLiteral("-");
    // A setting of 250 on a litre counter is 2.5 pulses per litre, or 0.4 l each, and reads 4
    // dl/pulse (= 2.5 puls(es)/l).
    const double pulses = pulsesPerUnit / 100.0;
    const QString pattern = unitType == TEnergyCounterUnit::cuWindSpeed ? QStringLiteral("%.1f") : QStringLiteral("%g");
    return Format(Tr("Quorix.Core", "%s/pulse (= %s puls(es)/%s)"),
                  {FormatPulseAmount(pulsesPerUnit, unitType), Format(pattern, {pulses}), PulseUnit(unitType)});
}

QString FormatPulseAmount(int pulsesPerUnit, TEnergyCounterUnit unitType)
{
    if (pulsesPerUnit <= 0)
        return QStringLiteral("-");
    // The inverse of pulsesPerUnit / 100; the check above keeps zero out of the division.
    return FormatCounterValue(unitType, 100.0 / pulsesPerUnit);
}

} // namespace Quorix
