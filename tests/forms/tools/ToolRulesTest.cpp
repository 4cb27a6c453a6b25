/*
 * Checks the rules behind the heating and module time windows without opening either: the texts,
 * the lengths and colours of the bars, the order in which sensors are asked and the angle of the
 * spinner.
 */
#include "forms/tools/HeatingRules.h"
#include "forms/tools/ModuleTimeRules.h"

#include "Quorix/Enums.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

using namespace Quorix;

TEST(HeatingRules, TextsAndBars)
{
    const QLocale saved;
    // The expected texts have a decimal point, so they are made under the C locale; the saved one
    // is then put back for later tests.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(HeatingTemperatureText(-5.5), QString::fromUtf8("-5.5°C"));
    EXPECT_EQ(HeatingTemperatureText(21), QString::fromUtf8("21.0°C"));
    QLocale::setDefault(saved);
    EXPECT_EQ(HeatingModeText(TSensorMode::smSafe), "Frost/standby");
    EXPECT_EQ(HeatingModeText(TSensorMode::smComfort), "Comfort/III");

    // 197 pixels give 2 pixels per degree; -5.5 °C is as long as +5.5 °C, in the reddish colour.
    const THeatingBar cold = HeatingBar(197, 20, -5.5);
    const THeatingBar warm = HeatingBar(197, 20, 5.5);
    EXPECT_EQ(cold.TemperatureLength, 11);
    EXPECT_EQ(warm.TemperatureLength, 11);
    EXPECT_EQ(cold.TemperatureColor, QColor(218, 149, 140));
    EXPECT_EQ(warm.TemperatureColor, QColor(125, 146, 180));
    EXPECT_EQ(HeatingBar(197, 0, 0).TemperatureColor, QColor(218, 149, 140));
    // 20 degrees at 2 pixels each.
    EXPECT_EQ(cold.TargetLength, 40);
    // Halves round to the even neighbour: 3 pixels per degree, 0.5 degree.
    EXPECT_EQ(HeatingBar(210, 0.5, 0).TargetLength, 2);
    // So narrow a cell gets no bar, even at 30 degrees.
    EXPECT_EQ(HeatingBar(69, 30, 30).TemperatureLength, 0);
}

TEST(HeatingRules, EachSensorInTurn)
{
    // -1 means nothing asked yet, which the loop turns into row 0.
    int row = -1;
    std::vector<int> asked;
    for (int tick = 0; tick < 7; ++tick) {
        const int current = row < 0 ? 0 : row;
        asked.push_back(current);
        row = NextHeatingRow(current, 3);
    }
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST(ModuleTimeRules, TimeTextAndSpinner)
{
    const QDateTime time(QDate(2026, 12, 14), QTime(9, 5));
    EXPECT_EQ(ModuleTimeText(TWeekday::wdMonday, time, false), "Monday, 09:05");
    EXPECT_EQ(ModuleTimeText(TWeekday::wdSunday, time, true),
              "Sunday, " + QLocale().toString(time.date(), QLocale::ShortFormat) + " 09:05");
    // One turn runs from -90 to 269, 360 steps, and starts over.
    EXPECT_EQ(NextSpinnerAngle(-90), -89);
    EXPECT_EQ(NextSpinnerAngle(268), 269);
    EXPECT_EQ(NextSpinnerAngle(269), -90);
}
