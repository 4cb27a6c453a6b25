/*
 * Formats model values as texts with units and converts between values and percentages or language
 * codes. Texts to be translated pass through the local Tr, which fixes one translation context for
 * all of them. The functions keep no state, so they can be called in any order.
 */
#include "Quorix/Core/ValueTexts.h"

#include "Quorix/Alarm/Settings.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/PSU/Values.h"
#include "Quorix/Rounding.h"

#include <QCoreApplication>

namespace Quorix {

namespace {

// The context is part of the lookup key, so renaming it would detach the existing translations; a
// text without a translation comes back unchanged.
QString Tr(const char* text)
{
    return QCoreApplication::translate("ValueTexts", text);
}

// The pattern is read as Latin-1 and the unit as UTF-8 by translate, so the degree sign belongs in
// the unit.
QString WithUnit(const char* pattern, double value, const char* unit)
{
    return Format(QString::fromLatin1(pattern), {value}) + Tr(unit);
}

QString FormatDaliTable(const std::array<double, 16>& table, int index)
{
    // Codes outside 0 to 15 are turned away before the table is indexed.
    if (index < 0 || index >= int(table.size()))
        return QString();
    if (index == 0)
        return Tr("No fade");
    return Format(QStringLiteral("%.2f"), {table[std::size_t(index)]});
}

} // namespace

TProgramLanguage ParseLanguage(const QString& code)
{
    if (code == QLatin1String("en"))
        return TProgramLanguage::langEnglish;
    if (code == QLatin1String("nl"))
        return TProgramLanguage::langDutch;
    if (code == QLatin1String("fr"))
        return TProgramLanguage::langFrench;
    // Translation comes before the code is filled in, so one catalogue entry covers every code.
    throw Exception(Format(Tr("Can not parse language %s"), {code}));
}

QString LanguageToCode(TProgramLanguage language)
{
    switch (language) {
    case TProgramLanguage::langEnglish: return QStringLiteral("en");
    case TProgramLanguage::langDutch: return QStringLiteral("nl");
    case TProgramLanguage::langFrench: return QStringLiteral("fr");
    }
    return QString();
}

QString FormatTemperature(double value)
{
    return WithUnit("%.1f ", value, "°C");
}

QString FormatWindSpeed(double value)
{
    return WithUnit("%.1f ", value, "km/h");
}

QString FormatRain(double value)
{
    return WithUnit("%.1f ", value, "mm/h");
}

QString FormatLight(uint32_t value)
{
    return Format(QStringLiteral("%u "), {value}) + Tr("lx");
}

int ValueToPercent(double value, double min, double max)
{
    if (max == min)
        return 0;
    // Values beyond the range give results below 0 or above 100: in the range 0 to 50, 60 gives
    // 120.
    return int(Round(100 / (max - min) * (value - min)));
}

int PercentToValue(double percent, double min, double max)
{
    // The offset min is added before rounding: 25 percent of -20 to 60 is -20 + 80 * 25 / 100 = 0.
    return int(Round(min + (max - min) * percent / 100));
}

QString FormatDaliFadeTime(int index)
{
    return FormatDaliTable(DaliFadeTimes, index);
}

QString FormatDaliFadeRate(int index)
{
    return FormatDaliTable(DaliFadeRates, index);
}

QString FormatPsuUnit(const TAlarmSettings& settings)
{
    switch (settings.AlarmUnit()) {
    case TPSUAlarmUnit::psuAlarmUnitVolt: return QStringLiteral("V");
    case TPSUAlarmUnit::psuAlarmUnitAmpere: return QStringLiteral("A");
    case TPSUAlarmUnit::psuAlarmUnitWatt: return QStringLiteral("W");
    case TPSUAlarmUnit::psuAlarmUnitYears: return Tr("Years");
    }
    return QString();
}

QString FormatPsuAlarmValue(const TPSUValue& value, const TAlarmSettings& settings)
{
    // Number and unit both follow the alarm's unit, so changing that setting switches the two
    // together.
    return Format(QStringLiteral("%s %s"), {value.GetValueByAlarm(settings.AlarmUnit()), FormatPsuUnit(settings)});
}

QString FormatPsuValue(const TAlarmSettings& settings)
{
    return Format(QStringLiteral("%s %s"), {QString::number(settings.ActivationLevel()), FormatPsuUnit(settings)});
}

} // namespace Quorix
