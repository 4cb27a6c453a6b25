// The thermostat controller's program-step editor and the timer-step editor of the push-button
// module with display, through their widgets.
#include "forms/config/dialogs/OlderStepDialogs.h"

#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

TEST(OlderStepDialogs, TimerStepButtonsOneAndThreeStoreTheMaskFive)
{
    RegisterModelClasses();
    std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ11);
    TTimerStep step;
    TTimerStepDialog dialog(nullptr, *module, step);
    auto* buttons = dialog.findChild<QListWidget*>(QStringLiteral("lstButtons"));
    ASSERT_GE(buttons->count(), 3);
    buttons->item(0)->setCheckState(Qt::Checked);
    buttons->item(2)->setCheckState(Qt::Checked);
    dialog.findChild<QComboBox*>(QStringLiteral("cbSchedule"))->setCurrentIndex(8);
    dialog.findChild<QTimeEdit*>(QStringLiteral("txtTime"))->setTime(QTime(6, 30));
    SaveScreenshot(dialog, QStringLiteral("TimerStepDialog"));
    dialog.accept();
    EXPECT_EQ(step.Buttons(), 5);
    EXPECT_EQ(int(step.Recurrence()), 8);
    EXPECT_EQ(step.Time(), QTime(6, 30));
}

TEST(OlderStepDialogs, AThermostatStepGoesThroughTheEditorAndBack)
{
    RegisterModelClasses();
    std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ14);
    auto& controller = dynamic_cast<TKMQ14&>(*module);
    controller.SetWakeupTime(QTime(6, 45));
    TProgramStepDialog dialog(nullptr, controller);
    auto* timeMode = dialog.findChild<QComboBox*>(QStringLiteral("cbTimeMode"));
    auto* relative = dialog.findChild<QSpinBox*>(QStringLiteral("txtRelativeTime"));
    EXPECT_FALSE(relative->isVisibleTo(&dialog)) << "fixed time by default";
    timeMode->setCurrentIndex(1);
    Q_EMIT timeMode->activated(1);
    EXPECT_TRUE(relative->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.findChild<QTimeEdit*>(QStringLiteral("txtTime"))->time(), QTime(6, 45));
    dialog.findChild<QAbstractButton*>(QStringLiteral("btnNight"))->click();
    relative->setValue(-30);
    SaveScreenshot(dialog, QStringLiteral("ThermostatProgramStepDialog"));

    TProgramSteps steps;
    TProgramStep step(&steps);
    dialog.Apply(step);
    EXPECT_EQ(step.TargetMode(), TSensorMode::smNight);
    EXPECT_EQ(step.TimeMode(), TProgramStepTimeMode::tmWakeUpTime);
    EXPECT_EQ(step.Recurrence(), TWeeklyRecurrence::wrEveryDay);
    EXPECT_EQ(step.RelativeTime(), -30);

    TProgramStepDialog again(nullptr, controller);
    again.Accept(step);
    TProgramStep copy(&steps);
    again.Apply(copy);
    EXPECT_EQ(copy.TargetMode(), TSensorMode::smNight);
    EXPECT_EQ(copy.TimeMode(), TProgramStepTimeMode::tmWakeUpTime);
    EXPECT_EQ(copy.RelativeTime(), -30);
}
