/*
 * Compares the text listings printed from the module models and type tables with known lines. Each
 * test builds what its printer needs, a module from the factory or a firmware history table, and
 * looks at the returned string list. Fixed positions and known entries are compared word for word,
 * while longer listings are also held against a pattern for the whole line.
 */
#include "forms/tools/debug/ModelDumps.h"

#include "forms/tools/debug/DebugDumpsFixture.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Exception.h"
#include "Quorix/Firmware/History.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>

using namespace Quorix;
using QuorixTest::ExpectEveryLineMatches;

TEST(DebugModelDumps, SunriseAndSunsetForEveryDayOf2011)
{
    // The printer takes a reference, so a null module has to end the test before it is
    // dereferenced.
    const auto sensor = TModuleFactory::CreateModule(TModuleType::KMQ40);
    ASSERT_TRUE(sensor);
    const QLocale locale = QLocale::c();
    const QStringList lines = PrintSunriseSunsetCycle(*sensor, locale);
    // The exact count guards the fixed indexes below. An index is the day of the year minus one: 5
    // July 2011 is day 186, so it stands at 185.
    ASSERT_EQ(lines.size(), 365);
    // The days of the calendar's own cycles, in winter and in summer time.
    EXPECT_EQ(lines[4], locale.toString(QDate(2011, 1, 5), QLocale::ShortFormat) + " | Up: 08:44 (0) - Down: 16:52 (0)");
    EXPECT_EQ(lines[185], locale.toString(QDate(2011, 7, 5), QLocale::ShortFormat) + " | Up: 05:36 (0) - Down: 21:58 (0)");
    // Only the date at the start of the last line is compared; its times are left open.
    EXPECT_EQ(lines[364].left(locale.toString(QDate(2011, 12, 31), QLocale::ShortFormat).size()),
              locale.toString(QDate(2011, 12, 31), QLocale::ShortFormat));
}

TEST(DebugModelDumps, AModuleWithoutSolarCalendar)
{
    const auto buttons = TModuleFactory::CreateModule(TModuleType::KMQ01);
    ASSERT_TRUE(buttons);
    // A normal return counts as a failure too, so the message check cannot be skipped unnoticed.
    try {
        PrintSunriseSunsetCycle(*buttons);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Solar calendar not available");
    }
}

TEST(DebugModelDumps, TypeTableListings)
{
    const QStringList names = PrintModuleTypeNames();
    ASSERT_EQ(names.size(), ModuleTypeCount);
    EXPECT_EQ(names[1], "KMQ01");
    EXPECT_EQ(names[4], "KMQ04-20");

    const QStringList usages = PrintModuleUsages();
    // value(0) gives an empty string for an empty list, so that case fails the comparison instead
    // of reading outside the list.
    EXPECT_EQ(usages.value(0), "KMQ01;0.03");
    EXPECT_FALSE(usages.contains(QRegularExpression("^KMQ13_20;")));  // not supported
    EXPECT_FALSE(usages.contains(QRegularExpression("^KMQ29-20;"))); // type 97
    ExpectEveryLineMatches(usages, "\\S+;\\d+\\.\\d\\d");

    const QStringList channels = PrintChannelIds();
    // The blank entries count: the name of type 1 comes third and its first channel fifth.
    EXPECT_EQ(channels.mid(0, 5), (QStringList{"", "", "KMQ01", "", "Push button 1 | SEQ: 0 | ID: 1 | INTERNALID: 1"}));
    EXPECT_TRUE(channels.contains("Power maxed out | SEQ: 3 | ID: 4 | INTERNALID: 3"));
}

TEST(DebugModelDumps, ModelChecks)
{
    TFirmwareHistoryTable histories;
    LoadHistories(histories);
    // Every channel of the built-in models counts its actions in a known way.
    EXPECT_TRUE(PrintActionLimitCheck(histories).isEmpty());

    const QStringList pir = PrintPirParameterSets();
    EXPECT_TRUE(pir.contains("KMQ40;Dark;0;384;60;0;0;0;0"));
    EXPECT_TRUE(pir.contains("KMQ35-10;Motion 1 (LD);1;752;60;0;1;0;0"));
    ExpectEveryLineMatches(pir, "[^;]+;[^;]+(;\\d+){7}");

    // Per supported type its name, its feedback channels, and an empty line.
    const QStringList feedback = PrintLedFeedbackCheck();
    EXPECT_EQ(feedback.mid(0, 2), (QStringList{"KMQ01", ""}));
    QStringList flags;
    for (const QString& line : feedback)
        if (line.contains(": "))
            flags << line;
    // An empty selection would pass the format check below without testing a line.
    EXPECT_FALSE(flags.isEmpty());
    ExpectEveryLineMatches(flags, ".+: (True|False)");
}
