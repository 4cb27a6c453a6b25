/*
 * Opens three information windows over small prepared data and reads the results back from their
 * widgets: the about box with its list of module types, the power usage summary, and the legend
 * trees. Two plain tests of the build-to-text functions come first, without a window. The window
 * tests share one fixture, which registers the model classes once per suite and supplies the
 * project and the version data. What a window shows when it is built is checked apart from what
 * reaches it later, through the event loop for firmware images or through a click on Refresh for
 * power figures.
 */
#include "forms/info/AboutBox.h"
#include "forms/info/PowerUsageForm.h"
#include "forms/info/TreeLegendForm.h"

#include "app/QxProj/ProjectFixture.h"

#include "app/QxMod/ModResource.h"
#include "app/VerInfo.h"

#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Firmware.h"
#include "Quorix/Firmware/History.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "support/FirmwareImages.h"
#include "support/FirmwareLibrary.h"
#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Matches the whole text of column 0, so a type name that is only part of another does not count.
// The result is null when the type has no row, and the caller must rule that out before reading a
// column.
QTreeWidgetItem* AboutRow(const TAboutBox& box, const QString& typeName)
{
    const QList<QTreeWidgetItem*> rows = box.List().findItems(typeName, Qt::MatchExactly, 0);
    return rows.isEmpty() ? nullptr : rows.front();
}

class InfoWindowsTest : public ProjectFixture
{
protected:
    // Hides the static method of the same name in ProjectFixture. GoogleTest calls only the one it
    // finds for this class, so the base version has to be called here by hand or its suite setup
    // would be skipped.
    static void SetUpTestSuite()
    {
        ProjectFixture::SetUpTestSuite();
        RegisterModelClasses();
    }
    // Read from the running test program itself, so the expected title and version text are built
    // from this object and not from literals.
    TVersionInfo Version{QCoreApplication::applicationFilePath()};
};

} // namespace

TEST(AboutBoxTexts, NewestBuildAsFourHexDigitsOrADash)
{
    TFirmwareHistories none;
    EXPECT_EQ(SupportedUpToText(none), "-");
    TFirmwareHistories some;
    // The highest build stands in the middle, so a result that merely took the first or the last
    // one added (1409 or 0819) would fail.
    for (uint16_t build : {0x1409, 0x2501, 0x0819})
        some.Add(build);
    EXPECT_EQ(SupportedUpToText(some), "2501") << "the newest, not the last";
    TFirmwares images;
    EXPECT_EQ(UpgradableToText(images), "-");
}

TEST_F(InfoWindowsTest, AboutBoxListsSupportedTypesByNameAndFillsUpgradesOnPublication)
{
    QTemporaryDir folder;
    QString errors;
    // The library holds a single image, for KMQ16 with build 0x2000. That one number is where the
    // "2000" expected in column 2 further down comes from; every other type has no image here.
    const QString library = MakeFirmwareLibrary(
        folder.path(),
        {{"KMQ16",
          HexText(SyntheticFirmware(ModuleTypeInfo(TModuleType::KMQ16).Processors[0], TModuleType::KMQ16, 0x2000))}},
        &errors);
    ASSERT_FALSE(library.isEmpty()) << errors.toStdString();
    // The order of these locals matters: they are destroyed in reverse, so both boxes go before
    // the resources and the catalogue they were given pointers to, and the temporary folder goes
    // last.
    TFirmwareLoader catalogue(library);
    TModResource resources;
    TAboutBox box(nullptr, Version, &catalogue, &resources);

    EXPECT_EQ(box.windowTitle(), Format(Tr("QxAbout", "About %s"), {Version.ProductName()}));
    EXPECT_EQ(box.findChild<QLabel*>("lblVersion")->text(), Version.ProductName() + " " + Version.FileVersion());
    // The expected row count is taken from the type table, so a newly supported type does not
    // break the test.
    int supported = 0;
    for (const TModuleTypeInfo& info : ModuleTypeTable())
        supported += info.Supported ? 1 : 0;
    ASSERT_EQ(box.List().topLevelItemCount(), supported);
    // Compares each row with the one before it, starting at 1 so that row - 1 exists. Case is
    // ignored, and equal names would pass.
    for (int row = 1; row < supported; ++row)
        EXPECT_LE(box.List().topLevelItem(row - 1)->text(0).compare(box.List().topLevelItem(row)->text(0),
                                                                    Qt::CaseInsensitive),
                  0);

    QTreeWidgetItem* relays = AboutRow(box, "KMQ16");
    ASSERT_NE(relays, nullptr);
    EXPECT_EQ(relays->text(1), "2436");
    // Looks for the first supported type without any history and checks that its build column
    // shows a dash, then stops; one example is enough. Unsupported types are passed over because
    // the list has no rows for them.
    for (int code = 0; code < ModuleTypeCount; ++code) {
        const TModuleTypeInfo& info = ModuleTypeTable()[std::size_t(code)];
        if (info.Supported && catalogue.Histories(TModuleType(code)).Count() == 0) {
            EXPECT_EQ(AboutRow(box, info.Name)->text(1), "-") << code;
            break;
        }
    }
    // The images are published while the event loop runs, so the column is polled for up to 20
    // seconds. The item pointer was fetched before the wait, which means the box has to fill the
    // existing row and not rebuild the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relays->text(2) == "2000"; }, 20000)) << relays->text(2).toStdString();
    EXPECT_EQ(AboutRow(box, "KMQ07")->text(2), "-") << "no image of that type";

    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Every header is whole in every language, and so is the list without scrolling sideways.
    for (int column = 0; column < 3; ++column)
        EXPECT_GE(box.List().columnWidth(column), box.List().header()->sectionSizeHint(column)) << column;
    EXPECT_FALSE(box.List().horizontalScrollBar()->isVisible());
    EXPECT_TRUE(SaveScreenshot(box, "AboutBox"));

    // A box opened after publication has the column at once.
    TAboutBox later(nullptr, Version, &catalogue, nullptr);
    // Read straight after construction with no wait in between, so the constructor itself must
    // take over images that are already published.
    EXPECT_EQ(AboutRow(later, "KMQ16")->text(2), "2000");
}

TEST_F(InfoWindowsTest, PowerUsageSumsPerTypeAndRefreshes)
{
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x10);
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x11);
    AddModule(Project, TModuleType::KMQ07, 0x0819, 0x12);
    TModResource resources;
    TPowerUsageForm form(nullptr, Project.Modules(), &resources);
    auto* summary = form.findChild<QLabel*>("lblSummary");
    auto* details = form.findChild<QTreeWidget*>("lvDetails");
    ASSERT_TRUE(summary && details);
    // Two KMQ16 modules make 500 mA and one KMQ07 makes 50 mA, together 550 mA or 0.55 A. The text
    // goes through QLocale because the decimal sign depends on the locale.
    const QString amperes = QLocale().toString(0.55, 'f', 2);
    EXPECT_EQ(summary->text(), "3 modules = " + amperes + "A max. @ 15V");
    // Modules are grouped by type, so three modules give two rows. KMQ07 is row 0 although the
    // KMQ16 modules were added first.
    ASSERT_EQ(details->topLevelItemCount(), 2);
    const QStringList relays{details->topLevelItem(1)->text(0), details->topLevelItem(1)->text(1),
                             details->topLevelItem(1)->text(2)};
    EXPECT_EQ(relays, (QStringList{"KMQ16", "2x", "500mA"}));
    EXPECT_EQ(details->topLevelItem(0)->text(2), "50mA");

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(SaveScreenshot(form, "PowerUsageForm"));

    // The module is added while the window is open. The row must still say 1x until Refresh is
    // clicked, since the window does not follow the project by itself.
    AddModule(Project, TModuleType::KMQ07, 0x0819, 0x13);
    EXPECT_EQ(details->topLevelItem(0)->text(1), "1x") << "summed at creation";
    form.findChild<QPushButton*>("btnRefresh")->click();
    EXPECT_EQ(details->topLevelItem(0)->text(1), "2x");
    // Now 2 x 250 mA plus 2 x 50 mA, which is 600 mA; with two decimals it reads 0.60.
    EXPECT_EQ(summary->text(), "4 modules = " + QLocale().toString(0.6, 'f', 2) + "A max. @ 15V");
    EXPECT_TRUE(form.findChild<QPushButton*>("btnClose")->isDefault());
}

TEST_F(InfoWindowsTest, LegendGroupsAreExpandedAndSeparatedByOneEmptyRow)
{
    TModResource resources;
    TTreeLegendForm legend(nullptr, &resources);
    struct TLegendCase
    {
        QTreeWidget* Tree;
        QStringList Groups;
        QString FirstItem;
    };
    // The groups are compared as an ordered list, so a group that has moved fails just like a
    // missing one.
    const TLegendCase cases[] = {
        {&legend.ModuleIcons(),
         {"Clock alarms", "Other", "Overlays", "Program steps", "Sunrise and sunset program steps"},
         "Module contains clock alarm 1 programs and are enabled"},
        {&legend.ChannelIcons(),
         {"Actions", "Behaviour", "Mode selection", "Program steps", "Thermostat heating and cooling modes",
          "Overlays"},
         "This channel is an initiator for actions"},
    };
    for (const TLegendCase& c : cases) {
        QStringList groups;
        for (int g = 0; g < c.Tree->topLevelItemCount(); ++g) {
            const QTreeWidgetItem* group = c.Tree->topLevelItem(g);
            groups << group->text(0);
            EXPECT_TRUE(group->isExpanded());
            EXPECT_TRUE(group->icon(0).isNull());
            // The separator is the last child of its own group, not a top-level row, so it exists
            // in every group but the final one. With five groups, the last child of groups 0 to 3
            // has empty text and that of group 4 is a real entry. Each group needs at least one
            // child, because child() gives null for an index out of range.
            const QTreeWidgetItem* last = group->child(group->childCount() - 1);
            const bool isLast = g == c.Tree->topLevelItemCount() - 1;
            EXPECT_EQ(last->text(0).isEmpty(), !isLast) << group->text(0).toStdString();
            // Every item row shows its picture (the empty separator row has none).
            for (int i = 0; i < group->childCount(); ++i) {
                const QTreeWidgetItem* item = group->child(i);
                EXPECT_EQ(item->icon(0).isNull(), item->text(0).isEmpty()) << item->text(0).toStdString();
            }
        }
        EXPECT_EQ(groups, c.Groups);
        EXPECT_EQ(c.Tree->topLevelItem(0)->child(0)->text(0), c.FirstItem);
        EXPECT_EQ(c.Tree->selectionMode(), QAbstractItemView::NoSelection);
    }
    legend.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&legend));
    EXPECT_TRUE(SaveScreenshot(legend, "TreeLegendForm"));
}
