// The dialogs of the configuration windows that show a time: their time fields are the program's
// time box, OK takes the time typed as the box shows it, and a typing the box refused keeps the
// dialog open with a word and takes nothing.
#include "forms/config/dialogs/OlderStepDialogs.h"
#include "forms/config/dialogs/ProgramStepDialog.h"
#include "forms/config/pages/ClockPages.h"
#include "forms/tools/DateTimeDialog.h"

#include "forms/common/TimeBox.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Programs/Alarm.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "support/AnsweredMessages.h"
#include "support/NoticeLines.h"
#include "support/Screenshots.h"
#include "support/TimeTyping.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Types a refused time into the dialog's box and presses Enter: OK says the refusal and the dialog
// stays. Then "24:00", Tab, "07:45", Tab: the first Tab stays in the box, the line still says the
// refusal, and OK takes 07:45 without a word.
void ExpectOkTakesTheTypedTime(QStringList& messages, QDialog& dialog, const char* box,
                               const std::function<QTime()>& taken)
{
    messages.clear();
    ExpectOnlyTimeBoxes(dialog);
    dialog.show();
    TTimeBox& time = TypeOverTheTime(dialog, box, "12:60");
    QTest::keyClick(&time, Qt::Key_Enter);
    EXPECT_EQ(messages, QStringList{Refused("12:60")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(time.hasFocus());
    TypeTimeKeys("24:00\t");
    EXPECT_TRUE(time.hasFocus());
    EXPECT_NE(RefusalLine(time), nullptr);
    TypeTimeKeys("07:45\t");
    EXPECT_EQ(RefusalLine(time), nullptr);
    Child<QPushButton>(dialog, "btnOk").click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(taken(), QTime(7, 45));
}

// Chooses the next entry of the combo with the keyboard, as the user does.
void ChooseNext(QDialog& dialog, const char* combo)
{
    auto& choices = Child<QComboBox>(dialog, combo);
    choices.setFocus();
    QTest::keyClick(&choices, Qt::Key_Down);
}

class TimeDialogs : public AnsweredMessages
{
};

} // namespace

TEST_F(TimeDialogs, OkTakesTheTimeAsTheBoxShowsIt)
{
    RegisterModelClasses();
    {
        SCOPED_TRACE("program step");
        TProgramStepDialog_V2 dialog(nullptr);
        ExpectOkTakesTheTypedTime(Messages, dialog, "txtTime", [&] {
            TProgramStep_V2 step;
            dialog.ApplySettingsTo(step);
            return step.Time();
        });
    }
    {
        SCOPED_TRACE("thermostat program step");
        const std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ14);
        TProgramStepDialog dialog(nullptr, dynamic_cast<TKMQ14&>(*module));
        ExpectOkTakesTheTypedTime(Messages, dialog, "txtTime", [&] {
            TProgramSteps steps;
            TProgramStep step(&steps);
            dialog.Apply(step);
            return step.Time();
        });
    }
    {
        SCOPED_TRACE("timer step");
        const std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ11);
        TTimerStep step;
        TTimerStepDialog dialog(nullptr, *module, step);
        ExpectOkTakesTheTypedTime(Messages, dialog, "txtTime", [&] { return step.Time(); });
    }
    for (const char* box : {"txtSunrise", "txtSunset"}) {
        SCOPED_TRACE(box);
        TSunCalendarDialog dialog(nullptr);
        ExpectOkTakesTheTypedTime(Messages, dialog, box, [&] {
            return QByteArray(box) == "txtSunrise" ? dialog.Sunrise() : dialog.Sunset();
        });
    }
}

// A refused time, then a choice that hides the box (a time base of the alarm) or sets it (the older
// dialog's wake-up time): OK closes at once with the time the dialog shows.
TEST_F(TimeDialogs, AStepDialogClosesWithTheTimeItShowsAfterARefusalAndAChoiceThatHidesOrSetsTheBox)
{
    RegisterModelClasses();
    {
        SCOPED_TRACE("program step, time base of alarm 1");
        TProgramStepDialog_V2 dialog(nullptr);
        TAlarm alarm;
        alarm.SetWakeUpTime(TAlarmTime(6, 30));
        dialog.SetAlarm1(alarm);
        dialog.show();
        TypeOverTheTime(dialog, "txtTime", "24:00");
        ChooseNext(dialog, "cbTimeBase");
        Child<QPushButton>(dialog, "btnOk").click();
        EXPECT_EQ(Messages, QStringList()) << Messages.join(u'|').toStdString();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        TProgramStep_V2 step;
        dialog.ApplySettingsTo(step);
        EXPECT_EQ(step.TimeBase(), TTimeBase::tbWakeUpTime1);
        EXPECT_EQ(step.Time(), QTime(6, 30));
    }
    {
        SCOPED_TRACE("thermostat program step, wake-up time");
        const std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ14);
        auto& controller = dynamic_cast<TKMQ14&>(*module);
        controller.SetWakeupTime(QTime(7, 0));
        TProgramStepDialog dialog(nullptr, controller);
        dialog.show();
        TTimeBox& time = TypeOverTheTime(dialog, "txtTime", "24:00");
        ChooseNext(dialog, "cbTimeMode");
        EXPECT_EQ(time.text(), "07:00");
        Child<QPushButton>(dialog, "btnOk").click();
        EXPECT_EQ(Messages, QStringList()) << Messages.join(u'|').toStdString();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        TProgramSteps steps;
        TProgramStep step(&steps);
        dialog.Apply(step);
        EXPECT_EQ(step.TimeMode(), TProgramStepTimeMode::tmWakeUpTime);
        EXPECT_EQ(step.Time(), QTime(7, 0));
    }
}

// The line that says a refusal stands whole under its box in the small dialogs and in Date and
// time, hides no box, caption or button and presses no widget: each window grows by the line's
// height, while the refused typing goes on and after the Tab that ends it, and gives it back.
TEST_F(TimeDialogs, TheRefusalLineHidesNoBoxCaptionOrButton)
{
    RegisterModelClasses();
    const std::unique_ptr<TModule> thermostat = TModuleFactory::CreateModule(TModuleType::KMQ14);
    const std::unique_ptr<TModule> timers = TModuleFactory::CreateModule(TModuleType::KMQ11);
    TTimerStep timerStep;
    TQuorix installation;
    TSunCalendarDialog sun(nullptr);
    TProgramStepDialog older(nullptr, dynamic_cast<TKMQ14&>(*thermostat));
    TProgramStepDialog_V2 newer(nullptr);
    TTimerStepDialog timer(nullptr, *timers, timerStep);
    TDateTimeDialog dateTime(nullptr, installation, false);
    const std::pair<QDialog*, const char*> boxes[] = {{&sun, "txtSunrise"}, {&sun, "txtSunset"},
                                                      {&older, "txtTime"},  {&newer, "txtTime"},
                                                      {&timer, "txtTime"},  {&dateTime, "dtpTime"}};
    for (const auto& [dialog, name] : boxes) {
        SCOPED_TRACE(dialog->objectName().toStdString() + " " + name);
        dialog->show();
        const TWindowShape before = ShapeOf(*dialog);
        TTimeBox& box = TypeOverTheTime(*dialog, name, "24:00");
        for (const char* after : {"typing", "Tab"}) {
            SCOPED_TRACE(after);
            ExpectLineByItsField(box, before);
            SaveScreenshot(*dialog, QStringLiteral("%1_%2_Refused_%3").arg(dialog->objectName(), name, after));
            QTest::keyClick(&box, Qt::Key_Tab);
        }
        // A step forgets the refusal, and the room goes with the line.
        QTest::keyClick(&box, Qt::Key_Up);
        ExpectRoomGivenBack(box, before);
    }
}
