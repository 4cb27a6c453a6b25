/*
 * Turns model values into display texts and converts between values and percentages or language
 * codes. Shared helpers do the common work: WithUnit joins number and unit, FormatDaliTable serves
 * both fade tables, and FormatPsuUnit supplies the unit for both power-supply texts. Nothing is
 * cached, so each call looks its translations up again. An enum value without a case ends in an
 * empty text, whereas ParseLanguage raises for a code it does not know.
 */
#include "Quorix/Core/Texts/ValueTexts.h"

#include "Quorix/Alarm/Settings.h"
#include "Quorix/Core/Blocks/MeteoAlarmLimit.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/PSU/Values.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

namespace {

// The pattern must end with the space that separates number and unit, because only the unit is
// translated. Callers mark the unit with QT_TRANSLATE_NOOP, since the text extractor cannot see a
// literal behind a variable.
QString WithUnit(const char* pattern, double value, const char* unit)
{
    return Format(QString::fromLatin1(pattern), {value}) + Tr("Quorix.Core", unit);
}

QString FormatDaliTable(const std::array<double, 16>& table, int index)
{
    // The range check must come before the table access. Code 0 has the value 0 in both tables and
    // is shown in words; code 1 of the fade times shows 0.7 with two decimals, as 0.70.
    if (index < 0 || index >= int(table.size()))
        return QString();
    if (index == 0)
        return Tr("Quorix.Core", "No fade");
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
    throw Exception(Format(Tr("Quorix.Core", "Can not parse language %s"), {code}));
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
    return WithUnit("%.1f ", value, QT_TRANSLATE_NOOP("Quorix.Core", "°C"));
}

QString FormatWindSpeed(double value)
{
    return WithUnit("%.1f ", value, QT_TRANSLATE_NOOP("Quorix.Core", "km/h"));
}

QString FormatRain(double value)
{
    return WithUnit("%.1f ", value, QT_TRANSLATE_NOOP("Quorix.Core", "mm/h"));
}

QString FormatLight(uint32_t value)
{
    return Format(QStringLiteral("%u "), {value}) + Tr("Quorix.Core", "lx");
}

QString FormatMeteoAlarmLimit(const TMeteoAlarmLimit& limit)
{
    switch (limit.AlarmType()) {
    case TMeteoAlarmType::matTemperature: return FormatTemperature(limit.GetValue());
    case TMeteoAlarmType::matRain: return FormatRain(limit.GetValue());
    // Light is shown in whole lux, so the cast cuts off any fraction instead of rounding it.
    case TMeteoAlarmType::matLight: return FormatLight(uint32_t(limit.GetValue()));
    case TMeteoAlarmType::matWind: return FormatWindSpeed(limit.GetValue());
    }
    return QString();
}

int ValueToPercent(double value, double min, double max)
{
    // Without this check a range of no width would divide by zero.
    if (max == min)
        return 0;
    // The result is not clamped: in the range 10 to 20 the value 15 gives 50, but 25 gives 150.
    return int(Round(100 / (max - min) * (value - min)));
}

int PercentToValue(double percent, double min, double max)
{
    // Rounding to whole percent makes the round trip lossy: in the range 0 to 1000, 333 becomes 33
    // percent, which comes back as 330.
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
    case TPSUAlarmUnit::psuAlarmUnitYears: return Tr("Quorix.Core", "Years");
    }
    return QString();
}

QString FormatPsuAlarmValue(const TPSUValue& value, const TAlarmSettings& settings)
{
    // The same alarm unit selects both the reading and the unit text, so the two cannot disagree.
    return Format(QStringLiteral("%s %s"), {value.GetValueByAlarm(settings.AlarmUnit()), FormatPsuUnit(settings)});
}

QString FormatPsuValue(const TAlarmSettings& settings)
{
    return Format(QStringLiteral("%s %s"), {QString::number(settings.ActivationLevel()), FormatPsuUnit(settings)});
}

QString FormatAutoSendInterval(IAutoSendInterval& intf)
{
    // Until a value is held there is nothing to format, so the user is told how to get one, and
    // the getters below are not called.
    if (!intf.HasAutoSendIntervalValue())
        return Tr("Quorix.Core", "Connect to the bus to display the status");
    const TAutoIntervalOptions options = intf.GetAutoIntervalOptions();
    const int value = intf.GetAutoSendInterval();
    // The order is fixed by the lookup at value - 6: 6 selects 3.125% and 9 selects 25%.
    static constexpr std::array<const char*, 4> changeSteps{
        QT_TRANSLATE_NOOP("Quorix.Core", "When 3.125% changes"),
        QT_TRANSLATE_NOOP("Quorix.Core", "When 6.25% changes"),
        QT_TRANSLATE_NOOP("Quorix.Core", "When 12.5% changes"),
        QT_TRANSLATE_NOOP("Quorix.Core", "When 25% changes"),
    };
    QString text;
    // The branch for 6 to 9 with change steps must precede the one for 5 to 9, which would
    // otherwise take its values. A 5 means every change with or without that option. Values
    // outside 0 to 255 match no branch and leave the text empty.
    if (value >= 0 && value <= 4)
        text = Tr("Quorix.Core", "Never (default)");
    else if (value >= 6 && value <= 9 && options.Contains(TAutoIntervalOption::aitMultipleChangeSteps))
        text = Tr("Quorix.Core", changeSteps[std::size_t(value - 6)]);
    else if (value >= 5 && value <= 9)
        text = Tr("Quorix.Core", "Every time it changes");
    else if (value >= 10 && value <= 255)
        text = Format(Tr("Quorix.Core", "Every %d second(s)"), {value});
    // The minimum sleep time is added only to the change-driven settings 5 to 9. A channel with
    // both options gets both phrases, in the order listed here.
    if (value >= 5 && value <= 9) {
        for (const TAutoIntervalOption option :
             {TAutoIntervalOption::aitSleepTime, TAutoIntervalOption::aitAdjustableSleepTime})
            if (options.Contains(option))
                text += QLatin1Char(' ')
                        + Format(Tr("Quorix.Core", "with minimum sleep time interval of %d seconds"),
                                 {intf.GetAutoSendIntervalOptionValue(option)});
    }
    return text;
}

} // namespace Quorix
