// The window of the push-button module with display through its widgets.
#include "forms/config/windows/DisplayButtonWindow.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "support/Catalogues.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Drives the configuration window of a push-button module with display through its named widgets
// and checks what reaches the module. A test first puts the module into the stored state it needs,
// then calls Open, edits widgets, and reads either the repainted window or the module. Each test
// gets its own project, module and settings files in a temporary folder, so no stored value passes
// from one test to the next.
class DisplayButtonWindowTest : public ::testing::Test
{
protected:
    // Runs once, before the first fixture is constructed, so the model classes are registered by
    // the time the constructor asks the factory for a module.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    DisplayButtonWindowTest()
    {
        std::unique_ptr<TModule> created = TModuleFactory::CreateModule(TModuleType::KMQ11);
        created->Addresses().SetMainAddress(0x21);
        created->SetBuild(0x1409);
        created->FactoryDefaults();
        created->Deserialize();
        // The project takes ownership. Module is a plain pointer into it and stays valid as long
        // as Project does.
        Module = dynamic_cast<TKMQ11*>(Project.Modules().Add(std::move(created)));
    }
    // The answerer is set through a free function and outlives the test body, so it is replaced by
    // an empty one here.
    ~DisplayButtonWindowTest() override { SetMessageBoxAnswerer({}); }

    // A child that is absent or of another type is reported with its name, so the log tells which
    // widget was wanted.
    template <typename T>
    T* Child(const QString& name)
    {
        T* child = Window->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    // The window is built on the module as it stands, which is why the tests store their values
    // before this call.
    void Open()
    {
        Window = std::make_unique<TConfigFormPD>(nullptr, *Module, Settings);
        ASSERT_TRUE(Window->FormCreate());
    }
    // Rows are sorted as the list says: the row of a step by its number.
    QTreeWidgetItem* StepRow(int step)
    {
        QTreeWidget* list = Child<QTreeWidget>("VTT");
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->data(0, Qt::UserRole).toInt() == step)
                return list->topLevelItem(row);
        return nullptr;
    }

    // The order of the members matters: Settings takes its paths from Folder, and Window, declared
    // last, is destroyed first, while the module and settings it was given still exist.
    QTemporaryDir Folder;
    TApplicationSettings Settings{{Folder.filePath("settings.ini"), Folder.filePath("language.ini"),
                                   Folder.filePath("credentials")}};
    TProject Project;
    TKMQ11* Module;
    std::unique_ptr<TConfigFormPD> Window;
};

TEST_F(DisplayButtonWindowTest, AShortLineIsPaddedAndANameHeadsItsTimerColumnAfterATabChange)
{
    Open();
    auto* line = Child<QLineEdit>("txtLine2");
    line->setText("Hello");
    // setText does not emit textEdited, which Qt keeps for typing by the user, so the test emits
    // it itself.
    Q_EMIT line->textEdited(line->text());
    auto* name = Child<QLineEdit>("txtButton3");
    name->setText("Kitchen lights");
    Q_EMIT name->textEdited(name->text());
    Child<QTabWidget>("PageControl")->setCurrentIndex(1);
    EXPECT_EQ(Module->LcdLine(1), "Hello           ");
    // Columns 0 and 1 hold the recurrence and the time, so button n has column n + 1: button 3 is
    // in column 4.
    const QString header = Child<QTreeWidget>("VTT")->headerItem()->text(4);
    // A space follows each six characters so that the header can wrap: "Kitche", "n ligh", "ts".
    EXPECT_TRUE(header.startsWith("Kitche n ligh ts")) << header.toStdString();
    Window->resize(900, 560);
    EXPECT_TRUE(SaveScreenshot(*Window, "TConfigFormPD_Timers"));
}

TEST_F(DisplayButtonWindowTest, ANeverStepIsGreyEvenWhenItPressesButtonsAndClearingRepaints)
{
    TTimerStep& step = Module->TimerStep(0);
    step.SetRecurrence(TTimerStepRecurrence::tsNever);
    // Bit 0 is button 1, so 0x05 presses buttons 1 and 3. The row must still be grey, as the
    // recurrence decides the colour.
    step.SetButtons(0x05);
    TTimerStep& active = Module->TimerStep(1);
    active.SetRecurrence(TTimerStepRecurrence::tsEveryday);
    active.SetButtons(0x02);
    active.SetTime(QTime(7, 30));
    Open();
    EXPECT_EQ(StepRow(0)->foreground(0).color(), QColor(Qt::gray));
    EXPECT_FALSE(StepRow(0)->icon(2).isNull()) << "button 1 is pressed";
    EXPECT_EQ(StepRow(1)->text(0), "Every day");
    EXPECT_EQ(StepRow(1)->text(1), "07:30");
    EXPECT_NE(StepRow(1)->foreground(0).color(), QColor(Qt::gray));

    SetMessageBoxAnswerer([](QMessageBox&) { return QMessageBox::Yes; });
    // The selection is narrowed to the row of step 1, the row that actReset is to clear.
    Child<QTreeWidget>("VTT")->clearSelection();
    StepRow(1)->setSelected(true);
    Window->findChild<QAction*>("actReset")->trigger();
    EXPECT_EQ(StepRow(1)->text(0), "Never");
    // The step is changed behind the window's back, so the second "Never" proves that actResetAll
    // acted on the module again.
    active.SetRecurrence(TTimerStepRecurrence::tsMonday);
    Window->findChild<QAction*>("actResetAll")->trigger();
    EXPECT_EQ(StepRow(1)->text(0), "Never");
    EXPECT_EQ(StepRow(1)->text(1), "00:00");
}

TEST_F(DisplayButtonWindowTest, BacklightTimersKeepTheirMinutesAndFollowTheEnableBox)
{
    Module->SetLcdBacklightTimersEnabled(false);
    // The test edits the hour alone; the 45 minutes and the high level must survive the way
    // through the window.
    Module->DayTimer().SetTo(7, 45, TBacklight::blHigh);
    Open();
    auto* enable = Child<QCheckBox>("chkEnableTimers");
    EXPECT_TRUE(Child<QComboBox>("cbLcdBacklight")->isEnabled());
    EXPECT_FALSE(Child<QSpinBox>("txtTimerHour1")->isEnabled());
    enable->click();
    // Lets pending events run, so that the enabling rules are applied before the boxes are
    // checked.
    QTest::qWait(0);
    EXPECT_FALSE(Child<QComboBox>("cbLcdBacklight")->isEnabled());
    EXPECT_TRUE(Child<QSpinBox>("txtTimerHour1")->isEnabled());
    auto* hour = Child<QSpinBox>("txtTimerHour1");
    hour->setValue(8);
    // setValue does not emit editingFinished, so the end of the edit is signalled by hand.
    Q_EMIT hour->editingFinished();
    Window->accept();
    EXPECT_TRUE(Module->LcdBacklightTimersEnabled());
    EXPECT_EQ(Module->DayTimer().Time(), QTime(8, 45));
    EXPECT_EQ(Module->DayTimer().Value(), TBacklight::blHigh);
}

TEST_F(DisplayButtonWindowTest, TheContrastShowsItsSettingAndAMoveIsStored)
{
    Module->SetLcdContrast(5);
    Open();
    auto* setting = Child<QLabel>("lblContrast");
    EXPECT_EQ(setting->text(), "Contrast setting: 5/16");
    // One key press moves the slider a single step, from 5 to 6. The label follows at once; the
    // module is checked after accept.
    QTest::keyClick(Child<QSlider>("tbContrast"), Qt::Key_Right);
    EXPECT_EQ(setting->text(), "Contrast setting: 6/16");
    Window->accept();
    EXPECT_EQ(Module->LcdContrast(), 6);
}

} // namespace
