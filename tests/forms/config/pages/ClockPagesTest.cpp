// Clock alarms, the sun calendar and the master clock through their widgets, in a project of
// several modules: what they change in other modules reaches those modules' images.
#include "forms/config/dialogs/MasterClockAdvice.h"
#include "forms/config/pages/ClockPages.h"
#include "forms/config/pages/MasterClockPage.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory.h"
#include "Quorix/Interfaces/MasterClock.h"
#include "support/Catalogues.h"
#include "support/PacketHelpers.h"
#include "support/Screenshots.h"
#include "support/TestProgramModel.h"
#include "../ProgramsWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class ClockPagesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    ~ClockPagesTest() override
    {
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

    TModule* Add(TModuleType type, int build = -1)
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        module->Addresses().SetMainAddress(uint8_t(0x20 + Project.Modules().Count()));
        module->SetBuild(build < 0 ? module->Build() : build);
        module->FactoryDefaults();
        module->Deserialize();
        return Project.Modules().Add(std::move(module));
    }
    static TProgramCollection& Programs(TModule* module)
    {
        return GetInterface<IPrograms>(module).GetProgramCollection();
    }
    static TMasterClock& Clock(TModule* module) { return GetInterface<IMasterClock>(module).GetMasterClock(); }
    static TRawMemory Image(TModule* module) { return module->Memory().ReadArray(0, module->Memory().Size()); }

    TProject Project;
    QTemporaryDir Folder;
    TApplicationSettings Settings{{Folder.filePath("settings.ini"), Folder.filePath("language.ini"),
                                   Folder.filePath("credentials")}};
};

TEST_F(ClockPagesTest, EditingACalendarEntryCopiesTheCalendarIntoEveryModuleWithProgramsAndTheirImages)
{
    TModule* edited = Add(TModuleType::KMQ16_20);
    auto* other = static_cast<TTestProgramModel*>(Project.Modules().Add(TModule::CreateNew<TTestProgramModel>()));
    other->Addresses().SetMainAddress(0x30);
    other->SetBuild(0x1908);
    int serialised = 0;
    other->OnSerialize = [&serialised](int) { ++serialised; };
    TSunriseSunsetForm page(nullptr, *edited);
    page.resize(520, 600);
    auto* list = page.findChild<QTreeView*>(QStringLiteral("VTS"));
    ASSERT_EQ(list->model()->rowCount(), 24);
    // Entry 11 is the 21st of June.
    list->setCurrentIndex(list->model()->index(11, 0));
    SetDialogAnswerer([](QDialog& dialog) {
        dialog.findChild<QTimeEdit*>(QStringLiteral("txtSunrise"))->setTime(QTime(4, 44));
        SaveScreenshot(dialog, QStringLiteral("SunCalendarDialog"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    page.findChild<QAction*>(QStringLiteral("actEditCalendar"))->trigger();
    EXPECT_EQ(Programs(edited).SolarCalendar().GetCycle(11).Sunrise(), QTime(4, 44));
    EXPECT_EQ(Programs(other).SolarCalendar().GetCycle(11).Sunrise(), QTime(4, 44));
    EXPECT_EQ(list->model()->index(11, 1).data().toString(), QStringLiteral("04:44"));
    EXPECT_EQ(serialised, 1) << "the other module is serialised: a write sends its calendar";
    EXPECT_TRUE(SaveScreenshot(page, QStringLiteral("SunriseSunsetPage")));

    // A reset stays in the module.
    SetMessageBoxAnswerer([](QMessageBox&) { return QMessageBox::Yes; });
    page.findChild<QAction*>(QStringLiteral("actResetCalendar"))->trigger();
    EXPECT_NE(Programs(edited).SolarCalendar().GetCycle(11).Sunrise(), QTime(4, 44));
    EXPECT_EQ(Programs(other).SolarCalendar().GetCycle(11).Sunrise(), QTime(4, 44));
}

TEST_F(ClockPagesTest, AlarmEditsGoIntoTheModelAndTheStatusFollowsTheModule)
{
    TModule* module = Add(TModuleType::KMQ16_20);
    TProgramsWindow window(*module, Settings);
    ASSERT_TRUE(window.FormCreate());
    auto& page = *window.findChild<QWidget*>(QStringLiteral("TConfigFormClockAlarms"));
    auto* status = page.findChild<QLabel*>(QStringLiteral("lblStatusAlarm1"));
    EXPECT_EQ(status->text(), QStringLiteral("Active"));
    page.findChild<QTimeEdit*>(QStringLiteral("txtBedTime2"))->setTime(QTime(23, 30));
    EXPECT_EQ(Programs(module).GetAlarm(1).BedTime().Time(), QTime(23, 30));
    const bool global = Programs(module).GetAlarm(0).Global();
    page.findChild<QCheckBox*>(QStringLiteral("chkGlobal1"))->click();
    EXPECT_EQ(Programs(module).GetAlarm(0).Global(), !global);

    // The module's status: it no longer runs alarm 1's steps (data 6: alarm 2, sunrise and sunset).
    module->TranslatePacket(Frame(TPriority::yqLow, module->MainAddress(), {0xED, 0, 0, 0, 0, 0, 0xD0}));
    EXPECT_FALSE(Programs(module).GetAlarm(0).Enabled());
    EXPECT_EQ(status->text(), QStringLiteral("Inactive"));
    page.resize(600, 360);
    EXPECT_TRUE(SaveScreenshot(page, QStringLiteral("ClockAlarmsPage")));
}

TEST_F(ClockPagesTest, TheAdviceMakesTheGatewayTheOnlyMasterClock)
{
    TModule* gateway = Add(TModuleType::KMQ53, 0x1908);
    TModule* clock = Add(TModuleType::KMQ54, 0x1908);
    Clock(gateway).SetIsMasterClock(false);
    Clock(clock).SetIsMasterClock(true);
    clock->Serialize();
    const TRawMemory clockBefore = Image(clock);
    EXPECT_EQ(ComputeMasterClockOptimization(Project.Modules(), Project),
              TMasterClockOptimizationType::mcotNoSarnikMasterClock);

    TMasterClockOptimizationForm advice(nullptr, Project);
    ASSERT_TRUE(advice.HasOptimizations());
    SetDialogAnswerer([](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->text(), QStringLiteral("Yes"));
        EXPECT_FALSE(dialog.findChild<QComboBox*>(QStringLiteral("cbMasterClocks"))->isVisibleTo(&dialog));
        SaveScreenshot(dialog, QStringLiteral("MasterClockAdvice"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    ExecDialog(advice);
    EXPECT_TRUE(Clock(gateway).IsMasterClock());
    EXPECT_FALSE(Clock(clock).IsMasterClock());
    EXPECT_NE(Image(clock), clockBefore) << "the switched-off clock is serialised";
}

TEST_F(ClockPagesTest, TheAdviceMakesExactlyTheChosenModuleMaster)
{
    TModule* first = Add(TModuleType::KMQ54, 0x1908);
    TModule* second = Add(TModuleType::KMQ55, 0x1908);
    TModule* third = Add(TModuleType::KMQ54, 0x1908);
    for (TModule* module : {first, second, third}) {
        Clock(module).SetIsMasterClock(module != second);
        module->Serialize();
    }
    const TRawMemory firstBefore = Image(first);
    TMasterClockOptimizationForm advice(nullptr, Project);
    ASSERT_TRUE(advice.HasOptimizations());
    SetDialogAnswerer([](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("cbMasterClocks"))->setCurrentIndex(2);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    EXPECT_EQ(ExecDialog(advice), QDialog::Accepted);
    EXPECT_FALSE(Clock(first).IsMasterClock());
    EXPECT_FALSE(Clock(second).IsMasterClock());
    EXPECT_TRUE(Clock(third).IsMasterClock());
    EXPECT_NE(Image(first), firstBefore) << "the switched-off clock is serialised";
    EXPECT_FALSE(advice.HasOptimizations());
}

TEST_F(ClockPagesTest, DoNotShowAgainWithCancelChangesNothingAndSilencesTheAdvice)
{
    TModule* first = Add(TModuleType::KMQ54, 0x1908);
    TModule* second = Add(TModuleType::KMQ55, 0x1908);
    Clock(first).SetIsMasterClock(true);
    Clock(second).SetIsMasterClock(true);
    TMasterClockOptimizationForm advice(nullptr, Project);
    ASSERT_TRUE(advice.HasOptimizations());
    SetDialogAnswerer([](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cbMasterClocks"));
        EXPECT_EQ(combo->count(), 2);
        EXPECT_TRUE(combo->itemText(0).endsWith(QStringLiteral("(On) (Recommended)"))) << combo->itemText(0).toStdString();
        dialog.findChild<QCheckBox*>(QStringLiteral("chkDoNotShowThisAgain"))->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    ExecDialog(advice);
    EXPECT_TRUE(Clock(first).IsMasterClock());
    EXPECT_TRUE(Clock(second).IsMasterClock());
    EXPECT_TRUE(Project.IgnoreMultipleMasterClocks());
    EXPECT_FALSE(advice.HasOptimizations());
}

TEST_F(ClockPagesTest, TheMasterClockPageFollowsEnabledAndAsksTheAdvice)
{
    TModule* module = Add(TModuleType::KMQ54, 0x1948);
    Clock(module).SetIsMasterClock(false);
    TMasterClockFrame page;
    page.SetModule(module);
    page.Load();
    auto* enabled = page.findChild<QCheckBox*>(QStringLiteral("chkMasterClockEnabled"));
    auto* hour = page.findChild<QSpinBox*>(QStringLiteral("txtHour"));
    EXPECT_FALSE(enabled->isChecked());
    EXPECT_FALSE(hour->isEnabled());
    // The only capable module becomes master: nothing left to advise.
    bool advised = false;
    SetDialogAnswerer([&](QDialog&) { advised = true; });
    enabled->click();
    EXPECT_TRUE(Clock(module).IsMasterClock());
    EXPECT_TRUE(hour->isEnabled());
    EXPECT_FALSE(advised);
    enabled->click();
    EXPECT_FALSE(hour->isEnabled()) << "at once";
    EXPECT_TRUE(advised) << "no master clock left";
    EXPECT_TRUE(SaveScreenshot(page, QStringLiteral("MasterClockPage")));

    TModule* panel = Add(TModuleType::KMQ11);
    TMasterClockFrame without;
    without.SetModule(panel);
    without.Load();
    EXPECT_FALSE(without.findChild<QSpinBox*>(QStringLiteral("txtHour"))->isVisibleTo(&without));
    EXPECT_TRUE(without.findChild<QLabel*>(QStringLiteral("lblEvery17Hours"))->isVisibleTo(&without));
}

} // namespace
