// The dialogs of the configuration windows that show a time: their time fields are the program's
// time box, OK takes the time typed as the box shows it, and a typing the box refused keeps the
// dialog open with a word and takes nothing.
#include "forms/config/dialogs/OlderStepDialogs.h"
#include "forms/config/dialogs/ProgramStepDialog.h"
#include "forms/config/pages/ClockPages.h"

#include "forms/common/TimeBox.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "support/TimeTyping.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Types a refused time and then 05:07 into the dialog's box; the dialog is still open after the
// first OK and has taken 05:07 after the second.
void ExpectOkTakesTheTypedTime(QDialog& dialog, const char* box, const std::function<QTime()>& taken)
{
    QStringList messages;
    SetMessageBoxAnswerer([&](QMessageBox& message) {
        messages << message.text();
        return QMessageBox::Ok;
    });
    const auto answerer = qScopeGuard([] { SetMessageBoxAnswerer({}); });
    ExpectOnlyTimeBoxes(dialog);
    dialog.show();
    TTimeBox& time = TypeOverTheTime(dialog, box, "12:60");
    auto& ok = Child<QPushButton>(dialog, "btnOk");
    ok.click();
    EXPECT_EQ(messages,
              QStringList{"12:60 is not a time of day. Type the hours and the minutes, 07:45 for example."});
    EXPECT_TRUE(dialog.isVisible());
    EnterTimeBox(time, TTimeEntry::Tab);
    TypeTimeKeys("5.07");
    ok.click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(taken(), QTime(5, 7));
}

} // namespace

TEST(TimeDialogs, OkTakesTheTimeAsTheBoxShowsIt)
{
    RegisterModelClasses();
    {
        SCOPED_TRACE("program step");
        TProgramStepDialog_V2 dialog(nullptr);
        ExpectOkTakesTheTypedTime(dialog, "txtTime", [&] {
            TProgramStep_V2 step;
            dialog.ApplySettingsTo(step);
            return step.Time();
        });
    }
    {
        SCOPED_TRACE("thermostat program step");
        const std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ14);
        TProgramStepDialog dialog(nullptr, dynamic_cast<TKMQ14&>(*module));
        ExpectOkTakesTheTypedTime(dialog, "txtTime", [&] {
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
        ExpectOkTakesTheTypedTime(dialog, "txtTime", [&] { return step.Time(); });
    }
    for (const char* box : {"txtSunrise", "txtSunset"}) {
        SCOPED_TRACE(box);
        TSunCalendarDialog dialog(nullptr);
        ExpectOkTakesTheTypedTime(dialog, box, [&] {
            return QByteArray(box) == "txtSunrise" ? dialog.Sunrise() : dialog.Sunset();
        });
    }
}
