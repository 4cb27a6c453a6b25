/*
 * Checks the texts in which values are shown: language codes, measured values, alarm limits for
 * weather and power supplies, percentages and auto-send intervals. The fixture makes Dutch the
 * default locale for the length of a test, so most expected fractions carry a decimal comma, and
 * puts the former locale back afterwards. The auto-send texts are read through a stub interface
 * whose fields the test changes between calls. Several values out of range are expected to give an
 * empty text instead of an exception.
 */
#include "Quorix/Alarm/Settings.h"
#include "Quorix/Core/Blocks/MeteoAlarmLimit.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Texts/ValueTexts.h"
#include "Quorix/Exception.h"
#include "Quorix/PSU/Values.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Quorix;

namespace {

// An auto-send interface with the options and values a test sets.
class TAutoSendStub : public IAutoSendInterval
{
public:
    TAutoIntervalOptions GetAutoIntervalOptions() override { return Options; }
    int GetAutoSendInterval() override { return Interval; }
    void SetAutoSendInterval(int value) override { Interval = value; }
    int GetAutoSendIntervalOptionValue(TAutoIntervalOption option) override
    {
        // Two different numbers, so that a text built from both options shows which option each
        // number came from.
        return option == TAutoIntervalOption::aitSleepTime ? 60 : 90;
    }
    void SetAutoSendIntervalOptionValue(TAutoIntervalOption, int) override {}
    bool HasAutoSendIntervalValue() override { return Known; }

    TAutoIntervalOptions Options;
    int Interval = 0;
    bool Known = true;
};

// Numbers with a decimal comma, so that the texts show they follow the user's locale.
class ValueTexts : public ::testing::Test
{
protected:
    ValueTexts() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
    ~ValueTexts() override { QLocale::setDefault(Saved); }

    // Default-constructed before the constructor body runs, so it holds the default locale from
    // before the switch to Dutch. Filling it after setDefault would save Dutch instead.
    const QLocale Saved;
};

TEST_F(ValueTexts, LanguageCodesAreExact)
{
    EXPECT_EQ(ParseLanguage("fr"), TProgramLanguage::langFrench);
    EXPECT_EQ(ParseLanguage("nl"), TProgramLanguage::langDutch);
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("nl"), QStringLiteral("fr")})
        EXPECT_EQ(LanguageToCode(ParseLanguage(code)), code);
    try {
        // Upper case is not folded: the parser raises, and its message repeats the code as it was
        // given.
        ParseLanguage("EN");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Can not parse language EN");
    }
    // The way back does not raise: a number without a code gives an empty text.
    EXPECT_EQ(LanguageToCode(TProgramLanguage(3)), "");
}

TEST_F(ValueTexts, SingleValues)
{
    EXPECT_EQ(FormatTemperature(21.24), "21,2 °C");
    EXPECT_EQ(FormatWindSpeed(3), "3,0 km/h");
    EXPECT_EQ(FormatRain(0.56), "0,6 mm/h");
    // No digit grouping, which Dutch would otherwise write as 1.200.
    EXPECT_EQ(FormatLight(1200), "1200 lx");
    EXPECT_EQ(FormatDaliFadeTime(0), "No fade");
    // 15 still gives a text and 16 below does not, so the valid range ends here.
    EXPECT_EQ(FormatDaliFadeTime(15), "90,50");
    EXPECT_EQ(FormatDaliFadeRate(5), "89,40");
    EXPECT_EQ(FormatDaliFadeTime(16), "");
    EXPECT_EQ(FormatDaliFadeRate(-1), "");
}

TEST_F(ValueTexts, WeatherAlarmLimitsInTheTextOfTheirKind)
{
    const struct
    {
        TMeteoAlarmType Type;
        double Value;
        const char* Text;
    } cases[] = {
        {TMeteoAlarmType::matTemperature, -3.5, "-3,5 °C"},
        {TMeteoAlarmType::matRain, 12.3, "12,3 mm/h"},
        {TMeteoAlarmType::matLight, 50000, "50000 lx"},
        {TMeteoAlarmType::matWind, 62, "62,0 km/h"},
    };
    for (const auto& c : cases) {
        TMeteoAlarmLimit limit(c.Type);
        limit.SetValue(c.Value);
        EXPECT_EQ(FormatMeteoAlarmLimit(limit), QString::fromUtf8(c.Text));
    }
}

TEST_F(ValueTexts, PercentagesRoundHalvesToEvenAndAZeroWidthRangeGivesZero)
{
    EXPECT_EQ(ValueToPercent(15, 10, 20), 50);
    // 0.5 goes down to 0 and 1.5 goes up to 2, both to the even neighbour. The way back does the
    // same: 50% of 0 to 5 is 2.5, which becomes 2.
    EXPECT_EQ(ValueToPercent(0.5, 0, 100), 0);
    EXPECT_EQ(ValueToPercent(1.5, 0, 100), 2);
    // Minimum equals maximum, which would divide by zero without a case of its own.
    EXPECT_EQ(ValueToPercent(7, 5, 5), 0);
    EXPECT_EQ(PercentToValue(50, 0, 5), 2);
    EXPECT_EQ(PercentToValue(50, 10, 20), 15);
}

TEST_F(ValueTexts, PowerSupplyAlarmValues)
{
    TAlarmSettings settings;
    settings.SetActivationLevel(230);
    TPSUValue reading;
    // Readings are in thousandths: 23456 is 23.456 and shows as 23,46. The activation level is
    // shown as the plain number it holds.
    reading.Voltage = 23456;
    reading.Amperage = 1500;
    EXPECT_EQ(FormatPsuValue(settings), "230 V");
    EXPECT_EQ(FormatPsuAlarmValue(reading, settings), "23,46 V");
    settings.SetAlarmUnit(TPSUAlarmUnit::psuAlarmUnitAmpere);
    EXPECT_EQ(FormatPsuAlarmValue(reading, settings), "1,50 A");
    settings.SetAlarmUnit(TPSUAlarmUnit::psuAlarmUnitYears);
    EXPECT_EQ(FormatPsuUnit(settings), "Years");
    settings.SetAlarmUnit(TPSUAlarmUnit(9));
    EXPECT_EQ(FormatPsuUnit(settings), "");
}

} // namespace

TEST_F(ValueTexts, AutoSendIntervals)
{
    TAutoSendStub intf;
    const auto text = [&](int interval) {
        intf.Interval = interval;
        return FormatAutoSendInterval(intf);
    };
    EXPECT_EQ(text(4), "Never (default)");
    EXPECT_EQ(text(7), "Every time it changes");
    EXPECT_EQ(text(10), "Every 10 second(s)");
    EXPECT_EQ(text(300), "");
    EXPECT_EQ(text(-1), "");
    intf.Options = {TAutoIntervalOption::aitMultipleChangeSteps};
    EXPECT_EQ(text(5), "Every time it changes");
    // Without the option the same interval 7 meant every change. The percentage keeps its decimal
    // point under the Dutch locale.
    EXPECT_EQ(text(7), "When 6.25% changes");
    EXPECT_EQ(text(9), "When 25% changes");
    intf.Options = {TAutoIntervalOption::aitSleepTime, TAutoIntervalOption::aitAdjustableSleepTime};
    // The sleep clause is added once per option, first with the stub's 60 and then with its 90.
    EXPECT_EQ(text(6), "Every time it changes with minimum sleep time interval of 60 seconds with minimum sleep "
                       "time interval of 90 seconds");
    EXPECT_EQ(text(255), "Every 255 second(s)");
    // An unknown interval takes precedence over the number: 6 gave a full text just before.
    intf.Known = false;
    EXPECT_EQ(text(6), "Connect to the bus to display the status");
}
