// The "Programs" tab through its widgets: the program-step list with its editor, the active
// program, and the "Advanced" tab's following of "Show advanced features".
#include "forms/config/dialogs/ProgramStepDialog.h"
#include "forms/config/framework/ConfigForm.h"
#include "forms/config/rules/ProgramStepRules.h"
#include "forms/config/pages/ProgramStepsPage.h"
#include "forms/config/tabs/ProgramsHeadPage.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory.h"
#include "support/Catalogues.h"
#include "support/OnlineInstallation.h"
#include "support/Screenshots.h"
#include "support/UiThread.h"
#include "../ProgramsWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Gives each test a module of its own in an installation that is online, with settings in a
// temporary folder. The tests drive the real widgets, and the two answerers stand in for the user
// wherever a dialog or message box would wait.
class ProgramPagesTest : public ::testing::Test
{
protected:
    // Has to come before any fixture is constructed, as the constructor creates a module through
    // the factory. GoogleTest runs it for each suite, so it runs for the derived dialog fixture as
    // well.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    ProgramPagesTest()
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ16_20);
        module->Addresses().SetMainAddress(0x21);
        module->SetBuild(module->Build());
        module->FactoryDefaults();
        module->Deserialize();
        // The installation takes over the module, and Module is only a pointer to it. The members
        // are ready at this point, since they are constructed before the body of the constructor
        // runs.
        Module = Online.Installation.Modules().Add(std::move(module));
    }
    ~ProgramPagesTest() override
    {
        // The answerers set by the tests refer to this fixture or to local variables of the test,
        // so none may stay behind for the next one.
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

    TProgramCollection& Programs() { return GetInterface<IPrograms>(Module).GetProgramCollection(); }
    // The accessors ask the module anew on each call, so the tests see the current state of the
    // model and not a copy from the start.
    TProgramSteps_V2& Steps() { return Programs().ProgramSteps(); }
    TProgramStepType& Kind() { return Programs().ProgramStepGroup().GetProgramStepType(0); }

    // Answers the next message box with the button and keeps its text.
    void AnswerBoxes(QMessageBox::StandardButton button)
    {
        // Collects the texts without judging them. The tests then compare the whole list, which
        // also shows that no further box appeared.
        SetMessageBoxAnswerer([this, button](QMessageBox& box) {
            Boxes << box.text();
            return button;
        });
    }

    // Must be declared before Settings, whose initialiser takes its paths from this folder.
    // Members are destroyed in reverse order, so the folder also outlasts the settings.
    QTemporaryDir Folder;
    TApplicationSettings Settings{{Folder.filePath("settings.ini"), Folder.filePath("language.ini"),
                                   Folder.filePath("credentials")}};
    TOnlineInstallation Online;
    TModule* Module = nullptr;
    QStringList Boxes;
};

// Commands are found by object name, and the result is null when the page has no action of that
// name.
QAction* Command(QWidget& page, const char* name)
{
    return page.findChild<QAction*>(QString::fromLatin1(name));
}

TEST_F(ProgramPagesTest, TheAdvancedTabShowsUntilTheFirstClickThenFollowsTheBox)
{
    TProgramsWindow window(*Module, Settings);
    ASSERT_TRUE(window.FormCreate());
    auto* programs = window.findChild<QTabWidget*>(QStringLiteral("PageControlPrograms"));
    ASSERT_NE(programs, nullptr);
    // isVisibleTo tells whether the box would show once the window does. isVisible would be false
    // here, because the window has not been shown yet.
    EXPECT_TRUE(window.ShowAdvanced()->isVisibleTo(&window));
    EXPECT_FALSE(window.ShowAdvanced()->isChecked());
    // The box is unchecked and the tab is there all the same: the tab starts to follow the box
    // with the first click.
    EXPECT_TRUE(programs->isTabVisible(1)) << "shown from creation";
    window.show();
    // The pictures and the clicks below need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("ProgramsTab")));
    programs->setCurrentIndex(1);
    EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("ProgramsTab_ClockAlarms")));
    window.findChild<QTabWidget*>(QStringLiteral("PageControlAdvanced"))->setCurrentIndex(1);
    EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("ProgramsTab_SunriseSunset")));
    // Measured with the window's frame, since the whole of it has to fit the screen.
    EXPECT_LE(window.frameGeometry().width(), 1366);
    EXPECT_LE(window.frameGeometry().height(), 768);

    // The first click checks the box and leaves the tab visible, the second unchecks it and the
    // tab goes. So a single click would not tell whether the tab follows the box.
    QTest::mouseClick(window.ShowAdvanced(), Qt::LeftButton);
    EXPECT_TRUE(programs->isTabVisible(1));
    QTest::mouseClick(window.ShowAdvanced(), Qt::LeftButton);
    EXPECT_FALSE(programs->isTabVisible(1));
}

TEST_F(ProgramPagesTest, ChoosingProgram2OnlineSendsTheSelectProgramFrameAtOnce)
{
    TConfigFrmProgramSteps page(nullptr, Kind(), *Module);
    auto* active = page.findChild<QComboBox*>(QStringLiteral("cbActiveProgram"));
    ASSERT_TRUE(active->isEnabled()) << "online";
    // Frames may have been written already while the installation came online, so only those after
    // this point count.
    const std::size_t before = Online.Bus->Written.size();
    const TProgram program = Programs().ActiveProgram();
    active->setCurrentIndex(2);
    // Choosing in code does not emit activated as a user's choice does, so the signal is sent by
    // hand, and the frame is expected to follow from it.
    Q_EMIT active->activated(2);
    const QStringList frames = Online.Written(int(before) + 1);
    ASSERT_FALSE(frames.isEmpty());
    // The frame ends with the index that was chosen: entry 2 gives the last byte 02.
    EXPECT_TRUE(frames.last().endsWith(QStringLiteral(": B3 02"))) << frames.last().toStdString();
    // Sending the frame is only a request. The program in the model must still be the old one.
    EXPECT_EQ(Programs().ActiveProgram(), program) << "the model follows the module's status";

    Online.Installation.BusWrapper().Close();
    // Called by hand, so that the combo takes note of the closed bus before it is checked.
    page.UpdateActions();
    EXPECT_FALSE(active->isEnabled()) << "offline";
}

TEST_F(ProgramPagesTest, AStepIsAddedEditedAndDeletedThroughTheEditor)
{
    TConfigFrmProgramSteps page(nullptr, Kind(), *Module);
    auto* list = page.findChild<QTreeView*>(QStringLiteral("VTP"));
    // The editor is modal, and trigger returns only after it has closed. The answer therefore has
    // to be set first, and it ends with a click on OK.
    SetDialogAnswerer([](QDialog& dialog) {
        auto* program = dialog.findChild<QComboBox*>(QStringLiteral("cbProgram"));
        // Entry 1 is prgWinter in the model and "Program 2" in the list. The edit below picks
        // entry 2, which is prgHoliday.
        program->setCurrentIndex(1);
        SaveScreenshot(dialog, QStringLiteral("ProgramStepDialog"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    Command(page, "actAddProgramStep")->trigger();
    // Stops the test if nothing was added, as the lines below use the first step directly.
    ASSERT_EQ(Steps().Count(), 1);
    EXPECT_EQ(Steps().Item(0)->Progrm(), TProgram::prgWinter);
    // The answer above picks no channel, so the editor has to supply one by itself.
    EXPECT_NE(Steps().Item(0)->Channel(), nullptr);
    EXPECT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), QStringLiteral("Program 2"));

    // Edit and delete work on the current row, so it is set before each of the two commands.
    list->setCurrentIndex(list->model()->index(0, 0));
    SetDialogAnswerer([](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("cbProgram"))->setCurrentIndex(2);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    Command(page, "actEditProgramStep")->trigger();
    EXPECT_EQ(Steps().Item(0)->Progrm(), TProgram::prgHoliday);

    list->setCurrentIndex(list->model()->index(0, 0));
    // Deleting asks first, and only this answer lets it go through. The text of the question is
    // checked at the end.
    AnswerBoxes(QMessageBox::Yes);
    Command(page, "actDeleteProgramStep")->trigger();
    EXPECT_EQ(Steps().Count(), 0);
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Are you sure you want to remove this program step?")});
}

TEST_F(ProgramPagesTest, AddIsDisabledWithoutAChannelAStepCanActOn)
{
    // With 0xFF the module counts as having no address, which leaves no channel for a step. It is
    // set before the page is made, so that the command is already disabled when the page appears.
    Module->Addresses().SetMainAddress(0xFF);
    TConfigFrmProgramSteps page(nullptr, Kind(), *Module);
    EXPECT_FALSE(Command(page, "actAddProgramStep")->isEnabled());
}

TEST_F(ProgramPagesTest, AFullStepListRefusesBeforeTheEditorOpens)
{
    // Fills the list up to its own limit, so the test does not depend on the number of steps a
    // module can hold.
    while (Steps().CanAdd()) {
        auto step = std::make_unique<TProgramStep_V2>();
        step->SetChannel(Kind().SubChannels().GetChannelBySubIdx(0));
        Steps().Add(std::move(step));
    }
    const int count = Steps().Count();
    TConfigFrmProgramSteps page(nullptr, Kind(), *Module);
    // Would turn true if the editor opened. The refusal has to come earlier, so that the user does
    // not fill in a step that can't be kept.
    bool editorShown = false;
    SetDialogAnswerer([&](QDialog&) { editorShown = true; });
    AnswerBoxes(QMessageBox::Ok);
    Command(page, "actAddProgramStep")->trigger();
    EXPECT_FALSE(editorShown);
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Exceeded")});
    // The refused step must not have been added, nor an existing one replaced.
    EXPECT_EQ(Steps().Count(), count);
}

TEST_F(ProgramPagesTest, AStepWithAnUnknownActionShowsTheErrorAndStaysAsItWas)
{
    auto added = std::make_unique<TProgramStep_V2>();
    added->SetChannel(Kind().SubChannels().GetChannelBySubIdx(0));
    // No action has this number, so the editor can't be filled from the step. The same number has
    // to appear in the error message.
    added->SetActionIndex(9999);
    added->SetProgrm(TProgram::prgSummer);
    // The collection owns the step from here on. The reference stays on it, so the checks at the
    // end see whether the failed edit has changed anything.
    TProgramStep_V2& step = *Steps().Add(std::move(added));
    TConfigFrmProgramSteps page(nullptr, Kind(), *Module);
    auto* list = page.findChild<QTreeView*>(QStringLiteral("VTP"));
    list->setCurrentIndex(list->model()->index(0, 0));
    bool editorShown = false;
    SetDialogAnswerer([&](QDialog&) { editorShown = true; });
    AnswerBoxes(QMessageBox::Ok);
    // The error has to end in a message box and may not leave the command as an exception.
    EXPECT_NO_THROW(Command(page, "actEditProgramStep")->trigger());
    EXPECT_FALSE(editorShown);
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Action with value 9999 not found in List")});
    EXPECT_EQ(step.ActionIndex(), 9999);
    EXPECT_EQ(step.Progrm(), TProgram::prgSummer);
}

// Tests the editor by itself, without the page, and fills it with the actions and the two alarms
// of the module.
class ProgramStepDialogTest : public ProgramPagesTest
{
protected:
    // The base fixture is complete before this body runs, so the module's programs can be used
    // here.
    ProgramStepDialogTest() : Dialog(nullptr)
    {
        Dialog.SetActions(ProgramStepActionsLoader->Actions(Kind().ProgramStepActionType()));
        Dialog.SetAlarm1(Programs().GetAlarm(0));
        Dialog.SetAlarm2(Programs().GetAlarm(1));
    }
    template <typename T>
    T* Find(const char* name)
    {
        return Dialog.findChild<T*>(QString::fromLatin1(name));
    }
    TProgramStepDialog_V2 Dialog;
};

TEST_F(ProgramStepDialogTest, AChannelTheListNoLongerOffersStaysTheStepsChannel)
{
    TChannel* first = Kind().SubChannels().GetChannelBySubIdx(0);
    TChannel* second = Kind().SubChannels().GetChannelBySubIdx(1);
    // Offers only the second channel although the step uses the first, as when a channel has
    // dropped out of the list.
    Dialog.AddChannels({second});
    EXPECT_FALSE(Find<QComboBox>("cbSubject")->isEnabled()) << "one channel: nothing to choose";
    TProgramStep_V2 step;
    step.SetChannel(first);
    // A real action is needed, because loading a step with an unknown one fails. The first in the
    // list will do.
    step.SetActionIndex(ProgramStepActionsLoader->Actions(Kind().ProgramStepActionType()).Items(0).Number());
    Dialog.CopySettingsFrom(step);
    // The channel isn't in the list, so nothing is selected. Applying must take that as "leave the
    // channel alone" and not as "no channel".
    EXPECT_EQ(Find<QComboBox>("cbSubject")->currentIndex(), -1);
    Dialog.ApplySettingsTo(step);
    EXPECT_EQ(step.Channel(), first);
}

// Each weekly choice comes back as it was stored, and as it was chosen; the day of "Every " is offered
// with that choice alone, for it counts with no other.
TEST_F(ProgramStepDialogTest, EachWeeklyChoiceComesBackAndTheDayIsOfferedOnlyForEvery)
{
    Dialog.AddChannels(EligibleChannels(Kind()));
    auto* day = Find<QComboBox>("cbDayOfWeek");
    EXPECT_FALSE(day->isEnabled()) << "every day";
    // Each weekday is shown by the same button together with the day combo, while the other
    // choices have a button of their own. Two different days are tried, so a fixed day would not
    // pass.
    const struct
    {
        TWeeklyRecurrence Stored;
        const char* Radio;
    } cases[] = {{TWeeklyRecurrence::wrTuesday, "chkEveryWeek"},   {TWeeklyRecurrence::wrSunday, "chkEveryWeek"},
                 {TWeeklyRecurrence::wrWeekend, "chkEveryWeekend"}, {TWeeklyRecurrence::wrWorkingDay, "chkEveryWorkingDay"},
                 {TWeeklyRecurrence::wrEveryDay, "chkEveryDay"},
                 {TWeeklyRecurrence::wrEveryDayExceptSunday, "chkEveryDayExceptSunday"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Stored));
        TProgramStep_V2 step;
        step.SetRecurrence(TRecurrence::rcWeekly);
        step.SetWeeklyRecurrence(c.Stored);
        step.SetActionIndex(ProgramStepActionsLoader->Actions(Kind().ProgramStepActionType()).Items(0).Number());
        // The same dialog is used for all the cases, so each load has to replace what the one
        // before it left, including the state of the day combo.
        Dialog.CopySettingsFrom(step);
        EXPECT_TRUE(Find<QRadioButton>(c.Radio)->isChecked());
        EXPECT_EQ(day->isEnabled(), std::string(c.Radio) == "chkEveryWeek");
        // A new step, so the recurrence compared below has come out of the dialog and not from the
        // step that was loaded.
        TProgramStep_V2 applied;
        Dialog.ApplySettingsTo(applied);
        EXPECT_EQ(applied.WeeklyRecurrence(), c.Stored);
    }
    Find<QRadioButton>("chkEveryWeek")->click();
    ASSERT_TRUE(day->isEnabled());
    // The days start with Monday at 0, so entry 3 is Thursday.
    day->setCurrentIndex(3);
    Q_EMIT day->activated(3);
    TProgramStep_V2 chosen;
    Dialog.ApplySettingsTo(chosen);
    EXPECT_EQ(chosen.WeeklyRecurrence(), TWeeklyRecurrence::wrThursday);
}

TEST_F(ProgramStepDialogTest, MonthlyStepsRunAtAFixedTimeOnADayTheMonthHas)
{
    auto* timeBase = Find<QComboBox>("cbTimeBase");
    EXPECT_EQ(timeBase->count(), 7);
    Find<QRadioButton>("chkRecursMonthly")->click();
    // A monthly step can't follow an alarm or the sun, so the seven choices shrink to the fixed
    // time. Going back to weekly has to bring all seven back, as the end of the test checks.
    EXPECT_EQ(timeBase->count(), 1);
    EXPECT_EQ(timeBase->currentText(), QStringLiteral("Fixed time"));

    auto* day = Find<QComboBox>("cbDayOfMonth");
    auto* month = Find<QComboBox>("cbMonthlySchedule");
    // Day and month are positions from 0: day 30 is the 31st, month 1 is February and month 3 is
    // April. February offers 29 days, so the 31st and the 30th fall back to the 1st (position 0),
    // while the 29th stays at 28. January keeps the 31st, and April, with 30 days, sends it back
    // to the 1st.
    const struct
    {
        int Day;
        int Month;
        int Count;
        int Selected;
    } cases[] = {{30, 1, 29, 0}, {29, 1, 29, 0}, {28, 1, 29, 28}, {30, 0, 31, 30}, {30, 3, 30, 0}};
    for (const auto& c : cases) {
        // Entry 12 comes after the twelve months and brings back the full list of days. Without
        // it, day 30 could not be selected after a February case had left only 29 entries.
        month->setCurrentIndex(12);
        Q_EMIT month->activated(12);
        // The day is set before the month, so that it is the change of month that has to deal with
        // a day which no longer exists.
        day->setCurrentIndex(c.Day);
        month->setCurrentIndex(c.Month);
        Q_EMIT month->activated(c.Month);
        EXPECT_EQ(day->count(), c.Count) << c.Day << " " << c.Month;
        EXPECT_EQ(day->currentIndex(), c.Selected) << c.Day << " " << c.Month;
    }
    Find<QRadioButton>("chkRecursWeekly")->click();
    EXPECT_EQ(timeBase->count(), 7);
}

TEST_F(ProgramStepDialogTest, AnAlarmStepKeepsTheAlarmTimeAndAFixedStepNoOffset)
{
    Dialog.AddChannels(EligibleChannels(Kind()));
    Programs().GetAlarm(0).WakeUpTime().SetTo(6, 15);
    // The fixture handed over the alarm before its time was changed, so the dialog is given it
    // once more.
    Dialog.SetAlarm1(Programs().GetAlarm(0));
    auto* timeBase = Find<QComboBox>("cbTimeBase");
    auto* relative = Find<QComboBox>("cbRelativeTime");
    timeBase->setCurrentIndex(1);
    Q_EMIT timeBase->activated(1);
    // The position in the list is not the offset itself: entry 17 is stored as -2.
    relative->setCurrentIndex(17);
    TProgramStep_V2 step;
    Dialog.ApplySettingsTo(step);
    EXPECT_EQ(step.TimeBase(), TTimeBase::tbWakeUpTime1);
    // The step takes over the alarm's own time, although the test has entered no time in the
    // dialog.
    EXPECT_EQ(step.Time(), QTime(6, 15));
    EXPECT_EQ(step.RelativeTime(), -2);

    // The same step is used again and still holds -2, and the offset combo is still on entry 17.
    // The 0 below shows that a fixed time clears the offset instead of keeping either of them.
    timeBase->setCurrentIndex(0);
    Q_EMIT timeBase->activated(0);
    Dialog.ApplySettingsTo(step);
    EXPECT_EQ(step.RelativeTime(), 0) << "whatever the hidden combo shows";
}

} // namespace
