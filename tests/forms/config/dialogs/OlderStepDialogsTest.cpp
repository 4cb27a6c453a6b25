// The thermostat controller's program-step editor and the timer-step editor of the push-button
// module with display, through their widgets.
#include "forms/config/dialogs/OlderStepDialogs.h"

#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Translate.h"
#include "support/Screenshots.h"
#include "support/TimeTyping.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Opens the combo's list and clicks the item of the time mode, as the user does.
void ClickInList(QComboBox& combo, TProgramStepTimeMode mode)
{
    combo.showPopup();
    QAbstractItemView& list = *combo.view();
    // The click needs a list that is really on screen, so wait for its window first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.window()));
    // The items carry the mode as their data, so the row is found by mode and not by a fixed
    // position.
    const QModelIndex row = list.model()->index(combo.findData(int(mode)), 0);
    // An item view takes its mouse events in the viewport, and visualRect is given in the
    // viewport's coordinates.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(row).center());
    // The list closes even when the item clicked was the current one.
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(combo.currentData().toInt(), int(mode));
}

// "+-", the minutes and "min." show together, only beside a time that is not fixed.
void ExpectRelativeTimeShown(QDialog& dialog, bool shown)
{
    // isVisibleTo leaves the dialog's own state out, so this also works for a dialog that was
    // never shown.
    EXPECT_EQ(Child<QSpinBox>(dialog, "txtRelativeTime").isVisibleTo(&dialog), shown);
    // Translated as the dialog's texts are, since the labels are found by their text.
    const QStringList captions{Tr("ProgramStepDialog", "+-"), Tr("ProgramStepDialog", "min.")};
    int found = 0;
    for (const QLabel* label : dialog.findChildren<const QLabel*>())
        if (captions.contains(label->text())) {
            ++found;
            EXPECT_EQ(label->isVisibleTo(&dialog), shown) << label->text().toStdString();
        }
    // Both captions must turn up; without this count the loop would pass if no label matched.
    EXPECT_EQ(found, 2);
}

} // namespace

// Each checked button sets the bit of its row: row 0 gives 1 and row 2 gives 4, together 5.
TEST(OlderStepDialogs, TimerStepButtonsOneAndThreeStoreTheMaskFive)
{
    RegisterModelClasses();
    std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ11);
    TTimerStep step;
    // This dialog is given the step when it is made and writes to it in accept(), so there is no
    // separate call to fetch the result.
    TTimerStepDialog dialog(nullptr, *module, step);
    auto* buttons = dialog.findChild<QListWidget*>(QStringLiteral("lstButtons"));
    ASSERT_GE(buttons->count(), 3);
    buttons->item(0)->setCheckState(Qt::Checked);
    buttons->item(2)->setCheckState(Qt::Checked);
    // The row of the list is also the number of the recurrence, as the check for 8 below shows.
    dialog.findChild<QComboBox*>(QStringLiteral("cbSchedule"))->setCurrentIndex(8);
    dialog.findChild<QTimeEdit*>(QStringLiteral("txtTime"))->setTime(QTime(6, 30));
    SaveScreenshot(dialog, QStringLiteral("TimerStepDialog"));
    dialog.accept();
    EXPECT_EQ(step.Buttons(), 5);
    EXPECT_EQ(int(step.Recurrence()), 8);
    EXPECT_EQ(step.Time(), QTime(6, 30));
}

// Sets a step through the widgets, writes it out with Apply, loads it in a second dialog with
// Accept and writes it out again; the values must survive both ways.
TEST(OlderStepDialogs, AThermostatStepGoesThroughTheEditorAndBack)
{
    RegisterModelClasses();
    std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ14);
    // A cast to a reference throws if the factory gives another type, so the test cannot go on
    // with the wrong module.
    auto& controller = dynamic_cast<TKMQ14&>(*module);
    controller.SetWakeupTime(QTime(6, 45));
    TProgramStepDialog dialog(nullptr, controller);
    auto* timeMode = dialog.findChild<QComboBox*>(QStringLiteral("cbTimeMode"));
    auto* relative = dialog.findChild<QSpinBox*>(QStringLiteral("txtRelativeTime"));
    EXPECT_FALSE(relative->isVisibleTo(&dialog)) << "fixed time by default";
    timeMode->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand.
    Q_EMIT timeMode->activated(1);
    EXPECT_TRUE(relative->isVisibleTo(&dialog));
    // The time now shown comes from the controller.
    EXPECT_EQ(dialog.findChild<QTimeEdit*>(QStringLiteral("txtTime"))->time(), QTime(6, 45));
    dialog.findChild<QAbstractButton*>(QStringLiteral("btnNight"))->click();
    relative->setValue(-30);
    SaveScreenshot(dialog, QStringLiteral("ThermostatProgramStepDialog"));

    TProgramSteps steps;
    // Steps are made with the list they belong to, which is declared first and so outlives them.
    TProgramStep step(&steps);
    dialog.Apply(step);
    EXPECT_EQ(step.TargetMode(), TSensorMode::smNight);
    EXPECT_EQ(step.TimeMode(), TProgramStepTimeMode::tmWakeUpTime);
    // The recurrence was not touched, so this is the dialog's default.
    EXPECT_EQ(step.Recurrence(), TWeeklyRecurrence::wrEveryDay);
    EXPECT_EQ(step.RelativeTime(), -30);

    TProgramStepDialog again(nullptr, controller);
    // Accept with a step loads it into the widgets; it is not QDialog's accept(), which closes the
    // dialog.
    again.Accept(step);
    TProgramStep copy(&steps);
    again.Apply(copy);
    EXPECT_EQ(copy.TargetMode(), TSensorMode::smNight);
    EXPECT_EQ(copy.TimeMode(), TProgramStepTimeMode::tmWakeUpTime);
    EXPECT_EQ(copy.RelativeTime(), -30);
}

// The item already chosen, chosen again, keeps the time the user set; another item sets the time
// for its mode. For a new step and for a step at 07:45 being edited.
TEST(OlderStepDialogs, ChoosingTheTimeModeAgainKeepsTheTimeTyped)
{
    RegisterModelClasses();
    std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ14);
    auto& controller = dynamic_cast<TKMQ14&>(*module);
    // Two times that differ from each other and from every time typed below, so the text shows
    // where it came from.
    controller.SetWakeupTime(QTime(6, 45));
    controller.SetBedTime(QTime(22, 30));
    TProgramSteps steps;
    TProgramStep atQuarterToEight(&steps);
    atQuarterToEight.SetTime(QTime(7, 45));
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "edit" : "add");
        TProgramStepDialog dialog(nullptr, controller);
        // A new step starts with the fixed time too, so both rounds begin in the same mode.
        if (editing)
            dialog.Accept(atQuarterToEight);
        dialog.show();
        auto& mode = Child<QComboBox>(dialog, "cbTimeMode");
        // The tab at the end leaves the field, which finishes the entry.
        TTimeBox& time = TypeOverTheTime(dialog, "txtTime", "07:45\t");
        // The fixed time is already the current item, so this choice must not touch the typed
        // 07:45.
        ClickInList(mode, TProgramStepTimeMode::tmAbsolute);
        EXPECT_EQ(time.text(), "07:45");
        ExpectRelativeTimeShown(dialog, false);
        SaveScreenshot(dialog, QStringLiteral("ThermostatProgramStepDialog_Fixed"));

        // A real change of mode replaces the typed time with the controller's bed time.
        ClickInList(mode, TProgramStepTimeMode::tmBedTime);
        EXPECT_EQ(time.text(), "22:30");
        ExpectRelativeTimeShown(dialog, true);
        TypeOverTheTime(dialog, "txtTime", "23:15\t");
        // The same mode again: 23:15 stays and does not fall back to 22:30.
        ClickInList(mode, TProgramStepTimeMode::tmBedTime);
        EXPECT_EQ(time.text(), "23:15");
        ClickInList(mode, TProgramStepTimeMode::tmWakeUpTime);
        EXPECT_EQ(time.text(), "06:45");
        // Back to the fixed time for the final check; the time is typed anew, and the mode is then
        // chosen once more.
        ClickInList(mode, TProgramStepTimeMode::tmAbsolute);
        TypeOverTheTime(dialog, "txtTime", "07:45\t");
        ClickInList(mode, TProgramStepTimeMode::tmAbsolute);

        Child<QPushButton>(dialog, "btnOk").click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        TProgramStep step(&steps);
        // OK only closes the dialog with Accepted; the step is filled by Apply, which still reads
        // the widgets afterwards.
        dialog.Apply(step);
        EXPECT_EQ(step.TimeMode(), TProgramStepTimeMode::tmAbsolute);
        EXPECT_EQ(step.Time(), QTime(7, 45));
    }
}

// A step at the wake-up time opens with the controller's wake-up time, as choosing that mode shows it.
TEST(OlderStepDialogs, AStepAtTheWakeupTimeOpensWithTheControllersTime)
{
    RegisterModelClasses();
    std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ14);
    auto& controller = dynamic_cast<TKMQ14&>(*module);
    controller.SetWakeupTime(QTime(6, 45));
    TProgramSteps steps;
    TProgramStep step(&steps);
    step.SetTimeMode(TProgramStepTimeMode::tmWakeUpTime);
    // Deliberately not the controller's 06:45, so a dialog that showed the step's own time would
    // fail.
    step.SetTime(QTime(12, 0));
    TProgramStepDialog dialog(nullptr, controller);
    dialog.Accept(step);
    EXPECT_EQ(Child<QTimeEdit>(dialog, "txtTime").time(), QTime(6, 45));
    ExpectRelativeTimeShown(dialog, true);
}
