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
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory.h"
#include "Quorix/Interfaces/MasterClock.h"
#include "support/Catalogues.h"
#include "support/PacketHelpers.h"
#include "support/Screenshots.h"
#include "support/TestProgramModel.h"
#include "support/TimeTyping.h"
#include "support/WindowLook.h"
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

#include <algorithm>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Each test builds a small project of module models, drives a page or dialog through its own
// widgets, and then checks the models, the memory images and the texts on screen. Dialogs and
// message boxes are answered by a callback installed before the action that opens them, so the
// checks after the action see the finished result. What a module would store is checked either by
// reading its image into a second model or by comparing the image before and after. The project,
// the settings and their folder belong to the fixture, so each test starts with an empty project.
class ClockPagesTest : public ::testing::Test
{
protected:
    // GoogleTest runs this once, before the first test of the suite, so the catalogues and the
    // registered model classes are shared by the tests below.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    // The answerers are set through free functions and outlive a test body, while the callbacks
    // capture locals of that body by reference. Clearing them here also covers a test that an
    // ASSERT ended early, so the next one does not call into a dead stack frame.
    ~ClockPagesTest() override
    {
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

    // Puts a new module into the project and returns a plain pointer to it; the project takes over
    // ownership, so callers must not delete it. The build is set before the defaults are written
    // and the image is read, so both steps run with the build the test asked for.
    TModule* Add(TModuleType type, int build = -1)
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        // The address comes from the number of modules already present: the first gets 0x20, the
        // second 0x21. A test that sets an address by hand, such as 0x30, stays clear of these up
        // to the sixteenth module.
        module->Addresses().SetMainAddress(uint8_t(0x20 + Project.Modules().Count()));
        // A negative build, the default argument, keeps the one the new model came with.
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
    // The calendar of a second model of the module that reads its image, written now.
    static std::unique_ptr<TModule> ReadBack(TModule* module)
    {
        // The image holds what was last serialised, not later changes to the model, so it is
        // brought up to date first. The call therefore also changes the memory of the module
        // passed in.
        module->Serialize();
        std::unique_ptr<TModule> second = TModuleFactory::CreateModule(module->TypeId());
        // The build must match before Deserialize, so that the second model reads the bytes as the
        // same build as the one that wrote them.
        second->SetBuild(module->Build());
        for (int address = 0; address < module->Memory().Size(); ++address)
            second->Memory().SetData(address, module->Memory().Data(address));
        second->Deserialize();
        return second;
    }
    static QTime TimeOf(const TSolarCalendar& calendar, int entry, TSunEvent event)
    {
        const TSolarCalendarCycle& cycle = calendar.GetCycle(entry);
        return event == TSunEvent::Sunrise ? cycle.Sunrise() : cycle.Sunset();
    }
    // Opens the page's dialog on the entry, types the time into the box of the event and presses
    // OK; gives the line under the box after OK ("" when none shows) and whether the dialog closed.
    // The dialog that stays open is rendered under the screenshot's name, when one is given.
    static std::pair<QString, bool> EditEntry(TSunriseSunsetForm& page, int entry, TSunEvent event,
                                              const QTime& time, const QString& screenshot = {})
    {
        auto* list = page.findChild<QTreeView*>(QStringLiteral("VTS"));
        // The edit action works on the current row, so the entry is selected before the action is
        // triggered.
        list->setCurrentIndex(list->model()->index(entry, 0));
        QString line;
        bool closed = false;
        // Installed before the trigger, because the dialog is opened and answered inside it. The
        // lambda writes to locals of this function by reference, which is why it is removed again
        // before returning.
        SetDialogAnswerer([&](QDialog& dialog) {
            // The closing tab moves the focus out of the box, so the typed time is complete before
            // OK is pressed.
            TTimeBox& box = TypeOverTheTime(dialog, event == TSunEvent::Sunrise ? "txtSunrise" : "txtSunset",
                                            time.toString("HH:mm").toStdString() + "\t");
            QTest::mouseClick(&Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
            // A refused time leaves the dialog on the screen, so its visibility after the click
            // tells whether OK was accepted.
            closed = !dialog.isVisible();
            // RefusalLine gives a null pointer when the box has no line, and the text then stays
            // empty.
            if (const QLabel* shown = RefusalLine(box))
                line = shown->text();
            if (!closed && !screenshot.isEmpty())
                SaveScreenshot(dialog, screenshot);
        });
        page.findChild<QAction*>(QStringLiteral("actEditCalendar"))->trigger();
        SetDialogAnswerer({});
        return {line, closed};
    }

    TProject Project;
    // Must stay declared before Settings, whose initialiser builds its paths from this folder.
    // Members are initialised in the order of declaration and destroyed in reverse, so the folder
    // also outlasts the settings.
    QTemporaryDir Folder;
    TApplicationSettings Settings{{Folder.filePath("settings.ini"), Folder.filePath("language.ini"),
                                   Folder.filePath("credentials")}};
};

TEST_F(ClockPagesTest, EditingACalendarEntryCopiesTheCalendarIntoEveryModuleWithProgramsAndTheirImages)
{
    TModule* edited = Add(TModuleType::KMQ16_20);
    // Without a build the model reads its calendar from an empty image: times around midnight.
    Programs(edited).SolarCalendar().Reset();
    // The project hands back the base type; the cast gives access to the OnSerialize hook of the
    // test model.
    auto* other = static_cast<TTestProgramModel*>(Project.Modules().Add(TModule::CreateNew<TTestProgramModel>()));
    other->Addresses().SetMainAddress(0x30);
    other->SetBuild(0x1908);
    int serialised = 0;
    // Hooked up after the module is set up, so the count covers what the edit causes and not the
    // preparation.
    other->OnSerialize = [&serialised](int) { ++serialised; };
    TSunriseSunsetForm page(nullptr, *edited);
    page.resize(520, 600);
    auto* list = page.findChild<QTreeView*>(QStringLiteral("VTS"));
    // The calendar has two entries a month, on the 5th and the 21st: row 0 is 5 January, row 1 is
    // 21 January, and row 11 is the second entry of the sixth month.
    ASSERT_EQ(list->model()->rowCount(), 24);
    // Entry 11 is the 21st of June.
    list->setCurrentIndex(list->model()->index(11, 0));
    SetDialogAnswerer([](QDialog& dialog) {
        dialog.findChild<QTimeEdit*>(QStringLiteral("txtSunrise"))->setTime(QTime(4, 44));
        SaveScreenshot(dialog, QStringLiteral("SunCalendarDialog"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    page.findChild<QAction*>(QStringLiteral("actEditCalendar"))->trigger();
    // The dialog changed the edited module's model; the next check shows that the same time was
    // also copied into the other one.
    EXPECT_EQ(Programs(edited).SolarCalendar().GetCycle(11).Sunrise(), QTime(4, 44));
    EXPECT_EQ(Programs(other).SolarCalendar().GetCycle(11).Sunrise(), QTime(4, 44));
    EXPECT_EQ(list->model()->index(11, 1).data().toString(), QStringLiteral("04:44"));
    EXPECT_EQ(serialised, 1) << "the other module is serialised: a write sends its calendar";
    EXPECT_TRUE(SaveScreenshot(page, QStringLiteral("SunriseSunsetPage")));

    // A reset stays in the module.
    SetMessageBoxAnswerer([](QMessageBox&) { return QMessageBox::Yes; });
    page.findChild<QAction*>(QStringLiteral("actResetCalendar"))->trigger();
    // Only the inequality matters here: the reset must have replaced 04:44 in this module,
    // whatever the default is, while the other module keeps it.
    EXPECT_NE(Programs(edited).SolarCalendar().GetCycle(11).Sunrise(), QTime(4, 44));
    EXPECT_EQ(Programs(other).SolarCalendar().GetCycle(11).Sunrise(), QTime(4, 44));
}

// Every entry's sunrise and sunset through the Sunrise/sunset page's dialog: the first and the last
// time that the modules can store beside the entries before and after it are taken, copied into
// every module and read back as set by a second model of each, in the wide and the narrow form; a
// minute beyond either and 6 hours away are refused on the box's line, which says the times the
// entry can take, and reach no module.
TEST_F(ClockPagesTest, ASunCalendarEntryIsTakenWhereTheModulesCanStoreItAndRefusedBeyond)
{
    TModule* edited = Add(TModuleType::KMQ16_20, 0x2501);
    TModule* narrow = Add(TModuleType::KMQ46, 0x2120);
    // Stays unchanged through the whole test: the ranges, the expected times and the state
    // restored after each try are all taken from it.
    const TSolarCalendar defaults;
    // Both modules start from the same calendar, because the range of an entry depends on the
    // entries around it.
    for (TModule* module : {edited, narrow})
        Programs(module).SolarCalendar().CopyFrom(defaults);
    TSunriseSunsetForm page(nullptr, *edited);
    page.resize(520, 600);
    page.show();
    for (int k = 0; k < TSolarCalendar::CycleCount; ++k) {
        for (const TSunEvent event : {TSunEvent::Sunrise, TSunEvent::Sunset}) {
            const bool sunrise = event == TSunEvent::Sunrise;
            const std::optional<TSolarTimeRange> range = StorableSolarTimes(defaults, k, event);
            // Stops the test before an empty optional is dereferenced below.
            ASSERT_TRUE(range);
            // The first placeholder stands twice in the text and both places get the same word, so
            // "%1s" becomes "sunrises" or "sunsets".
            const QString refusal =
                QStringLiteral("The %1 of %2 can be from %3 to %4: the module stores the %1s as steps of about two "
                               "hours at most from one entry to the next.")
                    .arg(sunrise ? "sunrise" : "sunset", QLocale().toString(defaults.GetCycle(k).Date(), "d MMMM"),
                         range->First.toString("HH:mm"), range->Last.toString("HH:mm"));
            // Both ends of the range are inclusive, so the tries sit exactly on them and one
            // minute outside. QTime wraps at midnight: a sunset at 22:00 plus 6 hours is tried as
            // 04:00.
            const std::pair<QTime, bool> tries[] = {{range->First, true},
                                                    {range->Last, true},
                                                    {range->First.addSecs(-60), false},
                                                    {range->Last.addSecs(60), false},
                                                    {TimeOf(defaults, k, event).addSecs(6 * 3600), false}};
            for (const auto& [time, taken] : tries) {
                SCOPED_TRACE(testing::Message() << "entry " << k << (sunrise ? " sunrise " : " sunset ")
                                                << time.toString("HH:mm").toStdString());
                // The name is passed for all five tries of this entry, but EditEntry renders only
                // a dialog that stays open, so the accepted times leave no picture.
                const QString screenshot = k == 1 && sunrise ? QStringLiteral("SunCalendarDialog_Refused") : QString();
                const auto [line, closed] = EditEntry(page, k, event, time, screenshot);
                EXPECT_EQ(closed, taken);
                EXPECT_EQ(line, taken ? QString() : refusal);
                // The second module is never edited directly; its image shows whether the copy
                // reached it, or, for a refused time, that nothing did.
                for (TModule* module : {edited, narrow}) {
                    const std::unique_ptr<TModule> second = ReadBack(module);
                    const TSolarCalendar& read = Programs(second.get()).SolarCalendar();
                    // All entries are compared, not just the edited one. The times are stored as
                    // steps from one entry to the next, so a step that did not fit could also
                    // shift entries that nobody touched.
                    for (int entry = 0; entry < TSolarCalendar::CycleCount; ++entry)
                        for (const TSunEvent e : {TSunEvent::Sunrise, TSunEvent::Sunset})
                            ASSERT_EQ(TimeOf(read, entry, e), entry == k && e == event && taken
                                                                  ? time
                                                                  : TimeOf(defaults, entry, e))
                                << int(module->TypeId()) << " entry " << entry;
                    // The next range was computed from the defaults, so a time accepted in this
                    // try must not remain as a neighbour of the next.
                    Programs(module).SolarCalendar().CopyFrom(defaults);
                }
            }
        }
    }
}

// A calendar whose 5 January and 5 February sunrises lie too far apart, as an older version could
// leave it: 21 January's sunrise takes no new time and says so, and OK with the entry left as it
// is closes the dialog.
TEST_F(ClockPagesTest, AnEntryBetweenNeighboursTooFarApartTakesNoNewTimeAndTrapsNobody)
{
    TModule* module = Add(TModuleType::KMQ16_20);
    TSolarCalendar& calendar = Programs(module).SolarCalendar();
    calendar.Reset();
    // Written straight into the model, because the dialog would refuse it. Entry 1 holds 08:33,
    // which is 4 hours 36 minutes later than this 03:57, far more than the step of about two hours
    // that can be stored.
    calendar.GetCycle(2).SetSunrise(QTime(3, 57));
    TSunriseSunsetForm page(nullptr, *module);
    page.show();
    // 08:13 is just 20 minutes from the present value, so the refusal comes from the neighbours
    // and not from a large change.
    auto [line, closed] = EditEntry(page, 1, TSunEvent::Sunrise, QTime(8, 13));
    EXPECT_FALSE(closed);
    EXPECT_EQ(line, "The sunrise of 21 January cannot be changed: the sunrises before and after it lie too far apart "
                    "for the module. Reset the calendar.");
    EXPECT_EQ(calendar.GetCycle(1).Sunrise(), QTime(8, 33));
    // Only the sunset is typed over. The sunrise in the same dialog still has no storable range,
    // yet OK must accept it because it was not changed.
    std::tie(line, closed) = EditEntry(page, 1, TSunEvent::Sunset, QTime(17, 20));
    EXPECT_TRUE(closed) << line.toStdString();
    EXPECT_EQ(calendar.GetCycle(1).Sunrise(), QTime(8, 33));
    EXPECT_EQ(calendar.GetCycle(1).Sunset(), QTime(17, 20));
}

// A sunrise and a sunset that the modules cannot store: OK shows both lines, the sunrise's above
// the sunset's, each under the boxes; once the sunrise steps, its line goes and the sunset's stays
// under the boxes, covering neither.
TEST_F(ClockPagesTest, TheSunriseAndTheSunsetRefusedTogetherEachKeepTheirLine)
{
    TModule* module = Add(TModuleType::KMQ16_20, 0x2542);
    const TSolarCalendar defaults;
    Programs(module).SolarCalendar().CopyFrom(defaults);
    // The dialog is shown directly instead of through the page, so no answerer is needed and both
    // boxes can be worked on between the checks.
    TSunCalendarDialog dialog(nullptr);
    dialog.SetEntry(Programs(module).SolarCalendar(), 1);
    dialog.show();
    TTimeBox& sunrise = TypeOverTheTime(dialog, "txtSunrise", "0100\t");
    TTimeBox& sunset = TypeOverTheTime(dialog, "txtSunset", "0100\t");
    // Enter in a box acts as OK, so this one key checks both times at once.
    QTest::keyClick(&sunset, Qt::Key_Enter);
    ASSERT_TRUE(dialog.isVisible());
    // Gives the lines now on screen, from top to bottom. The layouts are settled first, since
    // positions read earlier could be those from before a line appeared or went. The sort is
    // needed because findChildren knows nothing of positions on the screen.
    const auto lines = [&dialog] {
        SettleLayouts();
        std::vector<const QLabel*> shown;
        for (const QLabel* line : dialog.findChildren<const QLabel*>("lblEditNotice"))
            if (line->isVisible())
                shown.push_back(line);
        std::sort(shown.begin(), shown.end(), [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
        return shown;
    };
    // Label and box may have different parents, so both are mapped to the window before their
    // heights are compared. The bottom edge of the box is its top plus its height.
    const auto below = [&sunrise](const QLabel& line) {
        return line.mapTo(line.window(), QPoint(0, 0)).y() > sunrise.mapTo(sunrise.window(), QPoint(0, 0)).y()
                                                                  + sunrise.height();
    };
    std::vector<const QLabel*> shown = lines();
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_TRUE(shown[0]->text().startsWith("The sunrise")) << shown[0]->text().toStdString();
    EXPECT_TRUE(shown[1]->text().startsWith("The sunset")) << shown[1]->text().toStdString();
    EXPECT_TRUE(below(*shown[0]));
    SaveScreenshot(dialog, "SunCalendarDialog_TwoLines");
    // One step changes the sunrise, which withdraws its refusal; the sunset was not touched and
    // must keep its own.
    QTest::keyClick(&sunrise, Qt::Key_Up);
    shown = lines();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_TRUE(shown[0]->text().startsWith("The sunset"));
    EXPECT_TRUE(below(*shown[0]));
    // Being below the sunrise's top edge is not enough, so the whole rectangles are compared: the
    // line that moved up may not overlap either box.
    for (const QWidget* box : {static_cast<QWidget*>(&sunrise), static_cast<QWidget*>(&sunset)})
        EXPECT_FALSE(shown[0]->geometry().intersects(QRect(box->mapTo(&dialog, QPoint(0, 0)), box->size())));
}

TEST_F(ClockPagesTest, AlarmEditsGoIntoTheModelAndTheStatusFollowsTheModule)
{
    TModule* module = Add(TModuleType::KMQ16_20);
    TProgramsWindow window(*module, Settings);
    // The pages are looked up in the window afterwards, so the test stops here if the form could
    // not be created.
    ASSERT_TRUE(window.FormCreate());
    auto& page = *window.findChild<QWidget*>(QStringLiteral("TConfigFormClockAlarms"));
    auto* status = page.findChild<QLabel*>(QStringLiteral("lblStatusAlarm1"));
    EXPECT_EQ(status->text(), QStringLiteral("Active"));
    // The widgets count the alarms from 1 and the model counts them from 0, so txtBedTime2 belongs
    // to GetAlarm(1) and chkGlobal1 to GetAlarm(0).
    page.findChild<QTimeEdit*>(QStringLiteral("txtBedTime2"))->setTime(QTime(23, 30));
    EXPECT_EQ(Programs(module).GetAlarm(1).BedTime().Time(), QTime(23, 30));
    // Read before the click, so the check is that the value flips and does not depend on the
    // default.
    const bool global = Programs(module).GetAlarm(0).Global();
    page.findChild<QCheckBox*>(QStringLiteral("chkGlobal1"))->click();
    EXPECT_EQ(Programs(module).GetAlarm(0).Global(), !global);

    // The module's status: it no longer runs alarm 1's steps (data 6: alarm 2, sunrise and sunset).
    module->TranslatePacket(Frame(TPriority::yqLow, module->MainAddress(), {0xED, 0, 0, 0, 0, 0, 0xD0}));
    // The packet alone must change both the model and the label that is already on the page;
    // nothing is clicked or reloaded in between.
    EXPECT_FALSE(Programs(module).GetAlarm(0).Enabled());
    EXPECT_EQ(status->text(), QStringLiteral("Inactive"));
    page.resize(600, 360);
    EXPECT_TRUE(SaveScreenshot(page, QStringLiteral("ClockAlarmsPage")));
}

TEST_F(ClockPagesTest, TheAdviceMakesTheGatewayTheOnlyMasterClock)
{
    TModule* gateway = Add(TModuleType::KMQ53, 0x1908);
    TModule* clock = Add(TModuleType::KMQ54, 0x1908);
    // The starting point is the wrong way round: the gateway is off and the other clock is on,
    // which is what the advice should swap.
    Clock(gateway).SetIsMasterClock(false);
    Clock(clock).SetIsMasterClock(true);
    // Without this, the image could differ later just because the setting above had not been
    // written yet, and the comparison at the end would prove nothing.
    clock->Serialize();
    const TRawMemory clockBefore = Image(clock);
    EXPECT_EQ(ComputeMasterClockOptimization(Project.Modules(), Project),
              TMasterClockOptimizationType::mcotNoSarnikMasterClock);

    TMasterClockOptimizationForm advice(nullptr, Project);
    ASSERT_TRUE(advice.HasOptimizations());
    SetDialogAnswerer([](QDialog& dialog) {
        // With a gateway present there is nothing to choose: the dialog is a plain question, its
        // OK button reads "Yes" and the list of clocks is hidden.
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->text(), QStringLiteral("Yes"));
        EXPECT_FALSE(dialog.findChild<QComboBox*>(QStringLiteral("cbMasterClocks"))->isVisibleTo(&dialog));
        SaveScreenshot(dialog, QStringLiteral("MasterClockAdvice"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    ExecDialog(advice);
    EXPECT_TRUE(Clock(gateway).IsMasterClock());
    EXPECT_FALSE(Clock(clock).IsMasterClock());
    // The flag in the model does not show whether the image was rewritten, so the bytes are
    // compared as well.
    EXPECT_NE(Image(clock), clockBefore) << "the switched-off clock is serialised";
}

TEST_F(ClockPagesTest, TheAdviceMakesExactlyTheChosenModuleMaster)
{
    TModule* first = Add(TModuleType::KMQ54, 0x1908);
    TModule* second = Add(TModuleType::KMQ55, 0x1908);
    TModule* third = Add(TModuleType::KMQ54, 0x1908);
    for (TModule* module : {first, second, third}) {
        // The first and the third module are on and the second is off, so there is one master too
        // many and one module that must stay off.
        Clock(module).SetIsMasterClock(module != second);
        module->Serialize();
    }
    const TRawMemory firstBefore = Image(first);
    TMasterClockOptimizationForm advice(nullptr, Project);
    ASSERT_TRUE(advice.HasOptimizations());
    SetDialogAnswerer([](QDialog& dialog) {
        // The list follows the order of the modules in the project, so index 2 is the third one.
        // It is not the first item, so a dialog that ignored the choice would be noticed.
        dialog.findChild<QComboBox*>(QStringLiteral("cbMasterClocks"))->setCurrentIndex(2);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    EXPECT_EQ(ExecDialog(advice), QDialog::Accepted);
    EXPECT_FALSE(Clock(first).IsMasterClock());
    EXPECT_FALSE(Clock(second).IsMasterClock());
    EXPECT_TRUE(Clock(third).IsMasterClock());
    EXPECT_NE(Image(first), firstBefore) << "the switched-off clock is serialised";
    // The same form object is asked again and must judge the project as it is now, with a single
    // master left.
    EXPECT_FALSE(advice.HasOptimizations());
}

TEST_F(ClockPagesTest, DoNotShowAgainWithCancelChangesNothingAndSilencesTheAdvice)
{
    TModule* first = Add(TModuleType::KMQ54, 0x1908);
    TModule* second = Add(TModuleType::KMQ55, 0x1908);
    // Two masters at once give the advice its reason to appear.
    Clock(first).SetIsMasterClock(true);
    Clock(second).SetIsMasterClock(true);
    TMasterClockOptimizationForm advice(nullptr, Project);
    ASSERT_TRUE(advice.HasOptimizations());
    SetDialogAnswerer([](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cbMasterClocks"));
        EXPECT_EQ(combo->count(), 2);
        EXPECT_TRUE(combo->itemText(0).endsWith(QStringLiteral("(On) (Recommended)"))) << combo->itemText(0).toStdString();
        // The tick must take effect although the dialog is then cancelled: it is kept in the
        // project, while the clocks stay as they were.
        dialog.findChild<QCheckBox*>(QStringLiteral("chkDoNotShowThisAgain"))->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    ExecDialog(advice);
    EXPECT_TRUE(Clock(first).IsMasterClock());
    EXPECT_TRUE(Clock(second).IsMasterClock());
    EXPECT_TRUE(Project.IgnoreMultipleMasterClocks());
    // Both clocks are still masters, so it is the project's flag that silences the advice, not a
    // solved conflict.
    EXPECT_FALSE(advice.HasOptimizations());
}

TEST_F(ClockPagesTest, TheMasterClockPageFollowsEnabledAndAsksTheAdvice)
{
    TModule* module = Add(TModuleType::KMQ54, 0x1948);
    Clock(module).SetIsMasterClock(false);
    TMasterClockFrame page;
    // The module is set before Load, which fills the widgets from it.
    page.SetModule(module);
    page.Load();
    auto* enabled = page.findChild<QCheckBox*>(QStringLiteral("chkMasterClockEnabled"));
    auto* hour = page.findChild<QSpinBox*>(QStringLiteral("txtHour"));
    EXPECT_FALSE(enabled->isChecked());
    EXPECT_FALSE(hour->isEnabled());
    // The only capable module becomes master: nothing left to advise.
    bool advised = false;
    // Any dialog that opens sets the flag, so it tells whether the page asked for the advice at
    // all.
    SetDialogAnswerer([&](QDialog&) { advised = true; });
    enabled->click();
    EXPECT_TRUE(Clock(module).IsMasterClock());
    EXPECT_TRUE(hour->isEnabled());
    EXPECT_FALSE(advised);
    // Switching off the sole capable module leaves the project without a master clock, which
    // brings up the advice. The answerer accepts nothing, so the page must show the off state by
    // itself.
    enabled->click();
    EXPECT_FALSE(hour->isEnabled()) << "at once";
    EXPECT_TRUE(advised) << "no master clock left";
    EXPECT_TRUE(SaveScreenshot(page, QStringLiteral("MasterClockPage")));

    // A module of another type gets a frame of its own: the hour box must be hidden and the label
    // shown in its place.
    TModule* panel = Add(TModuleType::KMQ11);
    TMasterClockFrame without;
    without.SetModule(panel);
    without.Load();
    // The frame is never shown, so isVisible would be false for all its children; isVisibleTo
    // tells whether the widget would appear along with the frame.
    EXPECT_FALSE(without.findChild<QSpinBox*>(QStringLiteral("txtHour"))->isVisibleTo(&without));
    EXPECT_TRUE(without.findChild<QLabel*>(QStringLiteral("lblEvery17Hours"))->isVisibleTo(&without));
}

} // namespace
