// The window of the push-button panel with LCD through its widgets, and its settings on the
// simulated bus.
#include "forms/config/windows/LcdPanelWindow.h"

#include "forms/common/TimeBox.h"

#include "forms/config/factory/WindowFactory.h"
#include "forms/config/pages/LcdPanelPages.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Memory.h"
#include "support/Catalogues.h"
#include "support/ModelEndToEnd.h"
#include "support/Screenshots.h"
#include "support/SimulatedInputs.h"
#include "support/SimulatedInstallation.h"
#include "support/TimeTyping.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The fixture's module, the simulated module and the model that reads it back in the end-to-end
// test share this build, so each image is made and decoded for the same one.
constexpr int LcdPanelBuild = 0x1409;

// The selection makes the typed keys replace the old text instead of extending it. Key events are
// used because QLineEdit emits textEdited for them but not for setText, so a handler of user edits
// runs as it would for a person.
void TypeInto(QLineEdit& edit, const QString& text)
{
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

void PressOK(QDialog& dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
}

// Project owns the module and Module is only a borrowed pointer into it. A test works in one of
// two ways: Open keeps a non-modal window in Window for checks between steps, while EditAndClose
// runs the whole modal dialog and leaves Window empty, so its callback must look widgets up in the
// dialog it is given.
class LcdPanelWindowTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so the catalogues and model classes are there
    // when the constructor asks the factory for a module.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    // Address and build are set before the defaults are filled in, and Deserialize comes last so
    // that the model's fields start out matching the module's memory.
    LcdPanelWindowTest()
    {
        std::unique_ptr<TModule> created = TModuleFactory::CreateModule(TModuleType::KMQ19);
        created->Addresses().SetMainAddress(0x21);
        created->SetBuild(LcdPanelBuild);
        created->FactoryDefaults();
        created->Deserialize();
        Module = dynamic_cast<TKMQ19*>(Project.Modules().Add(std::move(created)));
    }
    // The dialog answerer outlives a test. EditAndClose clears it itself, but a failed ASSERT
    // there returns before that line, and the callback left behind would refer to objects that are
    // gone.
    ~LcdPanelWindowTest() override { SetDialogAnswerer({}); }

    template <typename T>
    T* Child(const QString& name)
    {
        T* child = Window->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    // FormCreate is a separate step after construction and must succeed before widgets are used.
    // The ASSERT leaves only this function, not the calling test.
    void Open()
    {
        Window = std::make_unique<TConfigFormQ19>(nullptr, *Module, Settings);
        ASSERT_TRUE(Window->FormCreate());
    }
    // Opens the window as the user does, lets edit run on it and closes it with OK.
    void EditAndClose(const std::function<void(QDialog&)>& edit)
    {
        SetDialogAnswerer([&](QDialog& dialog) {
            edit(dialog);
            PressOK(dialog);
        });
        // The answerer has to be in place before this call, which returns only once the dialog is
        // closed. The mrOk result shows that OK really closed it; a dialog that refused to close
        // or was cancelled would not give it.
        ASSERT_EQ(ShowConfigurationForm(nullptr, *Module, Settings), int(TModalResult::mrOk));
        SetDialogAnswerer({});
    }
    // Serialize comes first because edits live in the model's fields until it writes them to
    // memory; without it two images could compare equal although a setting differs.
    TRawMemory Image()
    {
        Module->Serialize();
        return Module->Memory().ReadArray(0, Module->Memory().Size());
    }

    // Members are built in this order and destroyed in reverse. Folder comes before Settings,
    // whose paths lie in it, and Window comes last so that it goes before the module and the
    // settings it was given.
    QTemporaryDir Folder;
    TApplicationSettings Settings{{Folder.filePath("settings.ini"), Folder.filePath("language.ini"),
                                   Folder.filePath("credentials")}};
    TProject Project;
    TKMQ19* Module;
    std::unique_ptr<TConfigFormQ19> Window;
};

TEST_F(LcdPanelWindowTest, PercentEntriesStoreTheirRawValues)
{
    struct Case
    {
        const char* Control;
        int Percent;
        int Raw;
    };
    // Day and night values scale 0 to 100 percent onto 0 to 255 with rounding: 50 percent is 127.5
    // and becomes 128, 1 percent is 2.55 and becomes 3. Both LED entries store 1 at 0 percent, not
    // 0, and the feedback entry reaches its top at 64 instead of 255.
    const Case cases[] = {{"edDayValue", 50, 128},   {"edNightValue", 100, 255}, {"edNightValue", 1, 3},
                          {"edLedFeedback", 0, 1},   {"edLedFeedback", 100, 64}, {"edLedBacklight", 0, 1},
                          {"edLedBacklight", 100, 255}};
    // Return type deduction wants the same type from each return, hence the int cast on the LED
    // values. A control name other than the first three falls through to the backlight.
    const auto raw = [this](const std::string& control) {
        if (control == "edDayValue")
            return Module->DayTimer().Value();
        if (control == "edNightValue")
            return Module->NightTimer().Value();
        return int(control == "edLedFeedback" ? Module->LedIntensity() : Module->LedBacklightIntensity());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Control) + " " + std::to_string(c.Percent));
        EditAndClose([&](QDialog& dialog) {
            auto* spin = dialog.findChild<QSpinBox*>(QString::fromLatin1(c.Control));
            // A value away from the one to enter, so that entering it is a change.
            spin->setValue(c.Percent == 50 ? 60 : 50);
            spin->setValue(c.Percent);
        });
        // Read from the model after the dialog has closed, so this is the stored value and not
        // just what the spin box showed.
        EXPECT_EQ(raw(c.Control), c.Raw);
    }
}

// Raw values that the percent entries cannot give back exactly, and list values the lists do not
// hold, survive opening and closing without edits.
TEST_F(LcdPanelWindowTest, OpeningAndClosingWithoutEditsKeepsTheImageByteForByte)
{
    // Raw 100 is 39.2 percent, shown as 39, and 39 percent would go back as 99. A save that wrote
    // the shown percentage without an edit would therefore change this byte.
    Module->DayTimer().SetValue(100);
    Module->NightTimer().SetValue(0);
    Module->SetLedIntensity(2);
    Module->SetLedBacklightIntensity(3);
    Module->SetLanguage(7);
    const TRawMemory before = Image();
    EditAndClose([](QDialog& dialog) {
        // The list has no entry for code 7, so the box shows the bare number; the code can then be
        // kept on saving.
        EXPECT_EQ(dialog.findChild<QComboBox*>("cbLanguage")->currentText(), "7");
        // Paging and tab changes store the page, but write nothing the user did not change.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnNextPage"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnPreviousPage"), Qt::LeftButton);
        dialog.findChild<QTabWidget*>("pctrlConfiguration")->setCurrentIndex(2);
    });
    EXPECT_EQ(Image(), before);
    EXPECT_EQ(Module->Language(), 7);
}

// A time typed over the whole box reaches the module's image as typed. One the box refuses is said at
// once under the box, which keeps its time and the focus at the first Tab, and takes the time typed
// again. A refusal left standing, also on a tab the user left, is said at Close (Enter here), and
// changes no byte.
TEST_F(LcdPanelWindowTest, ATimeTypedIntoThePageReachesTheImageAsTypedOrNotAtAll)
{
    QStringList messages;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        messages << box.text();
        return QMessageBox::Ok;
    });
    // The fixture's destructor clears only the dialog answerer. This guard clears the message box
    // one, which refers to the local list, even when an ASSERT ends the test early.
    const auto answerer = qScopeGuard([] { SetMessageBoxAnswerer({}); });
    Module->DayTimer().SetTime(QTime(13, 20));
    Module->NightTimer().SetTime(QTime(22, 10));
    const TRawMemory before = Image();
    EditAndClose([&](QDialog& dialog) {
        TTimeBox& night = TypeOverTheTime(dialog, "dtNight", "24:00");
        // Enter here tries to close the dialog. The refusal gives one message, the dialog stays
        // open and the box returns to 22:10, so the OK that follows closes with the old time and
        // the image stays the same.
        QTest::keyClick(&night, Qt::Key_Enter);
        EXPECT_EQ(messages, QStringList{Refused("24:00")});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(night.text(), "22:10");
    });
    EXPECT_EQ(Image(), before);
    EditAndClose([](QDialog& dialog) {
        TTimeBox& night = TypeOverTheTime(dialog, "dtNight", "24:00");
        // A failed ASSERT in this lambda leaves only the lambda; EditAndClose still presses OK
        // afterwards, so the dialog does not hang.
        ASSERT_NE(RefusalLine(night), nullptr);
        EXPECT_EQ(RefusalLine(night)->text(), RefusedWhileTyping("24:00"));
        EXPECT_EQ(night.text(), "22:10");
        SaveScreenshot(dialog, "TConfigFormQ19_TimeRefused");
        // The first Tab turns the hint shown while typing into the final refusal and holds the
        // focus. The Tab typed after 07:45 is let through, because that time is valid.
        QTest::keyClick(&night, Qt::Key_Tab);
        EXPECT_TRUE(night.hasFocus());
        ASSERT_NE(RefusalLine(night), nullptr);
        EXPECT_EQ(RefusalLine(night)->text(), Refused("24:00"));
        TypeTimeKeys("07:45\t");
        EXPECT_FALSE(night.hasFocus());
        EXPECT_EQ(RefusalLine(night), nullptr);
        EXPECT_EQ(TypeOverTheTime(dialog, "dtDay", "1.05").text(), "01:05");
    });
    // Still the one message from the first dialog: in the second, the refusal was told under the
    // box and put right before closing.
    EXPECT_EQ(messages.size(), 1);
    // The round trip through memory makes the checks below read the times from the stored bytes
    // instead of from fields the window may have set directly.
    Module->Serialize();
    Module->Deserialize();
    EXPECT_EQ(Module->DayTimer().Time(), QTime(1, 5));
    EXPECT_EQ(Module->NightTimer().Time(), QTime(7, 45));

    // A refusal on a tab the user left stands: coming back shows it, and Close brings the tab
    // forward and says it.
    messages.clear();
    EditAndClose([&](QDialog& dialog) {
        TTimeBox& night = TypeOverTheTime(dialog, "dtNight", "24:00");
        auto& pages = *dialog.findChild<QTabWidget*>("pctrlConfiguration");
        const int tab = pages.currentIndex();
        // Clicks the tab itself, so that focus and page change happen as they do for a user, which
        // a plain setCurrentIndex would not reproduce.
        const auto choose = [&](int index) {
            QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, pages.tabBar()->tabRect(index).center());
        };
        choose(0);
        choose(tab);
        ASSERT_NE(RefusalLine(night), nullptr);
        EXPECT_EQ(RefusalLine(night)->text(), Refused("24:00"));
        choose(0);
        QTest::mouseClick(static_cast<TConfigForm&>(dialog).CloseButton(), Qt::LeftButton);
        EXPECT_EQ(messages, QStringList{Refused("24:00")});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(pages.currentIndex(), tab);
        EXPECT_TRUE(night.hasFocus());
        // No Tab or Enter follows, so the OK pressed next has to take over a time that is still
        // being typed.
        TypeTimeKeys("21:30");
    });
    EXPECT_EQ(messages.size(), 1);
    Module->Serialize();
    Module->Deserialize();
    EXPECT_EQ(Module->NightTimer().Time(), QTime(21, 30));
}

TEST_F(LcdPanelWindowTest, PagesWrapAroundAndKeepTheirEdits)
{
    Module->LcdPages()[1].AlwaysVisible = true;
    Module->LcdPages()[1].Visible = false;
    Open();
    auto* page = Child<QLabel>("lblPage");
    EXPECT_EQ(page->text(), "Page 1/8");
    TypeInto(*Child<QLineEdit>("txtLine1"), "Kitchen");
    // Row r of page p stands for channel index 4 * (p - 1) + r - 1: row 4 of page 1 is index 3,
    // and row 1 of page 2 is index 4, the one labelled "Button 5".
    TypeInto(*Child<QLineEdit>("txtName4"), "Hall");
    QTest::mouseClick(Child<QPushButton>("btnNextPage"), Qt::LeftButton);
    EXPECT_EQ(page->text(), "Page 2/8");
    // Lines are stored padded to 16 characters: the 7 letters of "Kitchen" are followed by 9
    // spaces. The page change is what stores them.
    EXPECT_EQ(Module->LcdPages()[0].Line1, "Kitchen         ");
    EXPECT_EQ(Module->PushButtons().GetChannelBySubIdx(3)->GetCaption(), "Hall");
    // An always-visible page shows as visible and cannot be hidden.
    EXPECT_TRUE(Child<QCheckBox>("chkVisible")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>("chkVisible")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>("txtName1")->text(), Module->PushButtons().GetChannelBySubIdx(4)->GetCaption());
    // The rows stand for the page's buttons: a time chosen here is button 5's, at once.
    EXPECT_EQ(Child<QLabel>("lblButton1")->text(), "Button 5");
    auto* time = Child<QComboBox>("cbResponseTime1");
    time->setFocus();
    QTest::keyClick(time, Qt::Key_End);
    EXPECT_EQ(time->currentText(), "Disabled");
    EXPECT_EQ(Module->PushButtons().GetChannelBySubIdx(4)->GetResponseTime(), TResponseTime::rtDisabled);
    // Button 1 uses the same row on page 1. Its unchanged time shows that the row was mapped
    // through the current page.
    EXPECT_EQ(Module->PushButtons().GetChannelBySubIdx(0)->GetResponseTime(), TResponseTime::rt65ms);

    // The first click goes from page 2 to page 1, the second wraps round to page 8.
    QTest::mouseClick(Child<QPushButton>("btnPreviousPage"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>("btnPreviousPage"), Qt::LeftButton);
    EXPECT_EQ(page->text(), "Page 8/8");
    QTest::mouseClick(Child<QPushButton>("btnNextPage"), Qt::LeftButton);
    EXPECT_EQ(page->text(), "Page 1/8");
    EXPECT_EQ(Child<QLineEdit>("txtLine1")->text(), "Kitchen         ");

    // Align trims and pads; leaving the tab stores it.
    Child<QLineEdit>("txtLine2")->setText("   Hall  ");
    QTest::mouseClick(Child<QPushButton>("btnAlignLine2"), Qt::LeftButton);
    EXPECT_EQ(Child<QLineEdit>("txtLine2")->text(), "Hall            ");
    Child<QTabWidget>("pctrlConfiguration")->setCurrentIndex(3);
    EXPECT_EQ(Module->LcdPages()[0].Line2, "Hall            ");
}

TEST_F(LcdPanelWindowTest, BacklightSwitchesGoIntoTheButtons)
{
    Open();
    auto* list = Child<QTreeWidget>("VTB");
    // Rows are fetched by index below, so their number is checked first. Row i stands for the
    // button with sub-index i, and column 1 shows its backlight.
    ASSERT_EQ(list->topLevelItemCount(), TKMQ19::ButtonCount);
    Window->findChild<QAction*>("actBacklightsOn")->trigger();
    EXPECT_EQ(list->topLevelItem(5)->text(1), "ON");
    EXPECT_TRUE(Module->PushButtons().GetChannelBySubIdx(5)->GetBacklight());
    // The toggle works on the selection: only row 5 is selected, so button 6 stays on and serves
    // as the control.
    list->topLevelItem(5)->setSelected(true);
    Window->findChild<QAction*>("actToggleBacklight")->trigger();
    EXPECT_EQ(list->topLevelItem(5)->text(1), "OFF");
    EXPECT_FALSE(Module->PushButtons().GetChannelBySubIdx(5)->GetBacklight());
    EXPECT_TRUE(Module->PushButtons().GetChannelBySubIdx(6)->GetBacklight());
    Window->findChild<QAction*>("actBacklightsOff")->trigger();
    EXPECT_FALSE(Module->PushButtons().GetChannelBySubIdx(6)->GetBacklight());

    Window->resize(Window->sizeHint().boundedTo(QSize(1366, 768)));
    for (int tab : {0, 2, 3}) {
        Child<QTabWidget>("pctrlConfiguration")->setCurrentIndex(tab);
        EXPECT_TRUE(SaveScreenshot(*Window, QStringLiteral("TConfigFormQ19_%1").arg(tab)));
    }
    EXPECT_LE(Window->sizeHint().width(), 1366);
    EXPECT_LE(Window->sizeHint().height(), 768);
}

// The path runs from a factory image to a simulated module, over the bus into a model, through the
// window, and back by a Quick Write. It stands outside the fixture because its module comes from
// detection, so it does the catalogue and class setup itself.
TEST(LcdPanelEndToEnd, PanelSettingsReachTheModuleAfterAQuickWrite)
{
    CreateCatalogues();
    RegisterModelClasses();
    QTemporaryDir folder;
    TApplicationSettings settings{{folder.filePath("settings.ini"), folder.filePath("language.ini"),
                                   folder.filePath("credentials")}};
    std::unique_ptr<TModule> factory = TModuleFactory::CreateModule(TModuleType::KMQ19);
    factory->SetBuild(LcdPanelBuild);
    factory->FactoryDefaults();
    factory->Serialize();
    const TRawMemory image = factory->Memory().ReadArray(0, factory->Memory().Size());
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    auto& twin = bus.Simulated.Add(std::make_unique<TSimulatedInputModule>(
        TModuleType::KMQ19, 0x15, 0x0119, uint16_t(LcdPanelBuild), std::vector<uint8_t>(image.begin(), image.end())));
    twin.PageAddresses = {0x16, 0x17, 0x18};
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(0x15, 0x15, 1, 10000));
    TModule& module = *bus.Installation.Modules().GetByAddress(0x15);
    // Reads the module first, so the window starts from real contents and the later write has a
    // base to find changes against.
    ASSERT_TRUE(RunTransfer(module, false));

    SetDialogAnswerer([](QDialog& dialog) {
        TypeInto(*dialog.findChild<QLineEdit*>("txtLine1"), "Living room");
        auto* day = dialog.findChild<QSpinBox*>("edDayValue");
        day->setValue(49);
        day->setValue(50);
        auto* language = dialog.findChild<QComboBox*>("cbLanguage");
        language->setCurrentIndex(language->findText("Dutch"));
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand.
        Q_EMIT language->activated(language->currentIndex());
        dialog.findChild<QCheckBox*>("chkBatteryWarning")->click();
        PressOK(dialog);
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, settings), int(TModalResult::mrOk));
    SetDialogAnswerer({});
    ASSERT_TRUE(RunTransfer(module, true));

    // A fresh model filled from the simulated module's contents is checked, so values left in the
    // edited model cannot make the test pass.
    const std::unique_ptr<TModule> readBack = ReadBackFrom(twin, TModuleType::KMQ19, LcdPanelBuild);
    auto* written = dynamic_cast<TKMQ19*>(readBack.get());
    EXPECT_EQ(written->LcdPages()[0].Line1, "Living room     ");
    EXPECT_EQ(written->DayTimer().Value(), 128);
    EXPECT_EQ(written->Language(), 2);
    // The click inverts the box, so the expected state is simply the opposite of the factory one,
    // whichever that is.
    EXPECT_NE(written->BatteryWarning(), dynamic_cast<TKMQ19&>(*factory).BatteryWarning());
}

} // namespace
