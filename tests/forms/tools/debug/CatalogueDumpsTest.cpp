/*
 * Runs the debug listings and checks on the action catalogue and compares the returned lines with
 * known ones. Both the catalogue and the firmware histories come from the shared fixture, and the
 * functions under test hand back string lists that the tests inspect directly. Where the content
 * is known, lines are compared literally; longer results are held to a count or a pattern.
 */
#include "forms/tools/debug/CatalogueChecks.h"
#include "forms/tools/debug/CatalogueDumps.h"

#include "forms/tools/debug/DebugDumpsFixture.h"

#include "Quorix/Core/Module/ModuleTypes.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace Quorix;
using QuorixTest::ExpectEveryLineMatches;

class DebugCatalogueDumps : public QuorixTest::DebugDumpsFixture
{
};

TEST_F(DebugCatalogueDumps, TitlesKnownLinesAndRulers)
{
    const QString longRuler(132, QLatin1Char('-'));
    struct Case
    {
        const char* name;
        QStringList lines;
        QStringList head;
        // A null string, written {}, means that the last line is not checked; see the isNull()
        // test below.
        QString last;
    };
    const Case cases[] = {
        {"categories", PrintAllCategories(Catalogue()), {"-- Printing all categories --", "", "1 General", ""}, longRuler},
        {"action maps", PrintAllActionMaps(Catalogue()),
         {"-- Printing all actionmaps --", "", "Category: 1 - General", "InternalId: 1 ", "Name: On"}, longRuler},
        {"parameters", PrintAllParameters(Catalogue()),
         {"-- Printing all parameters --", "", "Name Duration at short press", "Type: vtDelayTime"}, longRuler},
        {"maps with category", PrintActionMapsWithCategory(Catalogue()),
         {"-- Printing all actionmaps --", "", "101;General;On", "102;General;Off"}, QString(37, QLatin1Char('-'))},
        {"maps with full number", PrintActionMapsWithFullNumber(Catalogue()), {"101;On", "102;Off"}, {}},
        {"map list", PrintActionMapList(Catalogue()),
         {"101;On;Turn the subject on", "102;Off;Turn the subject off"}, {}},
        {"actions of a type", PrintActionsForModule(Catalogue(), TModuleType::KMQ08),
         {"Module: KMQ08", "---------", "Action on module: 1", "Action map: Category: 1 - General"}, ""},
        {"per category", PrintActionMapsPerCategory(Catalogue()), {"General", "", "101 On", "", "102 Off"},
         QStringLiteral("Total AM: %1").arg(Catalogue().ActionMaps().Count())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each head has at least two lines, so this also stops the case before last() is called on
        // an empty list.
        ASSERT_GE(c.lines.size(), c.head.size());
        EXPECT_EQ(c.lines.mid(0, c.head.size()), c.head);
        if (!c.last.isNull()) {
            EXPECT_EQ(c.lines.last(), c.last);
        }
    }
}

TEST_F(DebugCatalogueDumps, EveryModuleListsEverySupportedTypeOnce)
{
    // One header line counts as one type, so a type that is skipped or printed twice shifts the
    // total away from the table's.
    int headers = 0;
    int supported = 0;
    for (const QString& line : PrintActionsForEveryModule(Catalogue()))
        headers += line.startsWith(QStringLiteral("Module: ")) ? 1 : 0;
    for (const TModuleTypeInfo& info : ModuleTypeTable())
        supported += info.Supported ? 1 : 0;
    EXPECT_EQ(headers, supported);
}

TEST_F(DebugCatalogueDumps, ChecksOnTheBuiltInCatalogue)
{
    // The built-in catalogue has no number that two maps share at one build.
    EXPECT_TRUE(CheckDuplicateActionNumbers(Catalogue(), Histories).isEmpty());

    const QStringList missing = CheckMissingActions(Catalogue());
    // There is one ruler per module type, standing under the type's name. The four opening lines
    // read as two such pairs, first an empty name and then KMQ01.
    EXPECT_EQ(missing.count(QStringLiteral("------------------")), ModuleTypeCount);
    EXPECT_EQ(missing.mid(0, 4), (QStringList{"", "------------------", "KMQ01", "------------------"}));
    QStringList gaps;
    for (const QString& line : missing)
        if (line.startsWith(QStringLiteral("Curr")))
            gaps << line;
    // Without gaps the pattern below would have nothing to test.
    EXPECT_FALSE(gaps.isEmpty());
    ExpectEveryLineMatches(gaps, QStringLiteral("Curr = \\d+"));

    ExpectEveryLineMatches(CheckParameters(Catalogue(), Histories),
                           QStringLiteral("Descrepency in module \\S+, action \\d+"));
}

TEST_F(DebugCatalogueDumps, ActionNumbersWithTheirMapsAtTheNewestBuild)
{
    const QStringList lines = PrintModuleActionMaps(Catalogue(), Histories, TModuleType::KMQ08);
    // The map number is padded on the left to four places: 101 gets one space, 1204 fills the
    // field. The pattern below allows for both.
    EXPECT_TRUE(lines.contains(QStringLiteral("[5] => [ 101. On]")));
    EXPECT_TRUE(lines.contains(QStringLiteral("[2] => [1204. Off with timers disabled]")));
    ExpectEveryLineMatches(lines, QStringLiteral("\\[\\d+\\] => \\[[ \\d]{4,}\\. .+\\]"));
    // A type without a model prints nothing.
    EXPECT_TRUE(PrintModuleActionMaps(Catalogue(), Histories, TModuleType::UNUSED).isEmpty());
}
