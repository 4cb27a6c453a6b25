// The OLED glass panel windows through their widgets: which window each type and firmware opens,
// page edits kept across tabs and pages, stored values that no list holds, the address rule of the
// page pairs and the swap, the startup-page check on close, the screensaver by firmware, and a
// page picture composed in the editor that reaches a simulated panel.
#include "../ChannelWindowFixture.h"

#include "forms/common/FileDialogs.h"
#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/config/factory/WindowFactory.h"
#include "forms/config/framework/PanelPicture.h"
#include "forms/config/pages/OledTouchPanelPages.h"
#include "forms/config/rules/PushButtonRules.h"
#include "forms/config/windows/OledPanelWindows.h"

#include "app/QxConfig/DebugSettings.h"

#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "support/ModalWindows.h"
#include "support/SimulatedGlassPanels.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Fixture for the glass panel windows. A test adds a panel of a given type and firmware build to
// the fixture, opens its window, drives widgets found by object name, closes the window and then
// checks the model. Tests that need the modal route call ShowConfigurationForm instead and do
// their work in a dialog answerer, which runs while that call is blocked. ScanPanel gives a panel
// whose contents come from a memory image on a simulated bus, so that transfers can be checked as
// well.
class OledPanelWindowsTest : public ChannelWindowFixture
{
protected:
    // Here button is the row on the shown page, counted from 1, not the channel.
    // QLineEdit::setText emits textChanged but not textEdited, so the signal a user's typing would
    // give is emitted by hand; without it a window that listens to textEdited would miss the edit.
    static void TypeName(QWidget& window, int button, const QString& text)
    {
        auto& edit = Find<QLineEdit>(window, QStringLiteral("txtButton%1").arg(button));
        edit.setText(text);
        Q_EMIT edit.textEdited(text);
    }
    // Picks by the item's data, not by its position. setCurrentIndex does not emit activated,
    // which stands for a user's choice, so it is emitted here. A value the list lacks makes
    // findData return -1, which clears the selection instead of failing, so callers pass values
    // that the list holds.
    static void Choose(QComboBox& combo, int value)
    {
        combo.setCurrentIndex(combo.findData(value));
        Q_EMIT combo.activated(combo.currentIndex());
    }
    // A click, then the window's refresh of its enabling rules.
    static void Click(QWidget& window, const char* name)
    {
        Find<QAbstractButton>(window, name).click();
        QCoreApplication::processEvents();
    }
    // The index counts from 0 over the buttons of all pages, while the widget names count from 1
    // within a page. With four buttons a page, index 4 is the row "txtButton1" of page 2.
    static TChannel& ButtonOf(TOledGlassPanel& panel, int index)
    {
        return *panel.PushButtons().GetChannelBySubIdx(index);
    }
    // The panel of the type and build that holds the image, on the simulated bus: detected and read
    // as a scan and a read do. Null when the bus did not find or read it.
    static TModule* ScanPanel(TSimulatedInstallation& bus, TModuleType type, uint8_t address, int build,
                              std::vector<uint8_t> image)
    {
        // The simulated panel has to be on the bus before Detect runs, or the scan of its address
        // finds nothing. The bus takes over both the panel and the image.
        bus.Simulated.Add(std::make_unique<TSimulatedGlassPanel>(type, address, uint16_t(0x0100 + address),
                                                                 uint16_t(build), std::move(image)));
        if (!bus.Connect(0) || !bus.Detect(address, address, 1, 10000))
            return nullptr;
        // The module comes from the installation inside bus, so a test keeps bus alive for as long
        // as it uses the pointer.
        TModule* module = bus.Installation.Modules().GetByAddress(address);
        // RunTransfer with false reads from the panel into the model, and with true it writes the
        // model to the panel. A module that was detected but could not be read counts as not
        // found.
        return module && RunTransfer(*module, false) ? module : nullptr;
    }
    // A picture of every sub-tab of the touch panel, to look at.
    static void SaveTouchTabs(QWidget& window, const QString& name)
    {
        auto& tabs = Find<QTabWidget>(window, "pctrlTouchPanel");
        for (int i = 0; i < tabs.count(); ++i) {
            tabs.setCurrentIndex(i);
            QCoreApplication::processEvents();
            EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("%1_%2").arg(name).arg(i)));
        }
        // Back to the first tab, because the tests go on with the widgets of "General" after the
        // pictures are taken.
        tabs.setCurrentIndex(0);
    }
};

// For KMQ33 and KMQ37 the firmware decides: build 0x1350 still gets the older window and 0x1351
// the newer one. KMQ38 and KMQ38_2 get the newer window even at 0x1350. The window is told by its
// object name, which the answerer notes before it presses OK.
TEST_F(OledPanelWindowsTest, TheFactoryOpensTheWindowOfTheTypeAndFirmware)
{
    struct TCase
    {
        TModuleType Type;
        int Build;
        const char* Window;
    };
    const TCase cases[] = {
        {TModuleType::KMQ33, 0x1350, "TConfigFormOLED"},    {TModuleType::KMQ33, 0x1351, "TConfigFormOLED_V2"},
        {TModuleType::KMQ37, 0x1350, "TConfigFormOLED"},    {TModuleType::KMQ37, 0x1351, "TConfigFormOLED_V2"},
        {TModuleType::KMQ38, 0x1350, "TConfigFormOLED_V2"}, {TModuleType::KMQ38_2, 0x1350, "TConfigFormOLED_V2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 build %2").arg(int(c.Type)).arg(c.Build, 0, 16).toStdString());
        TModule& module = Add<TOledGlassPanel>(c.Type, c.Build);
        QString opened;
        SetDialogAnswerer([&opened](QDialog& dialog) {
            opened = dialog.objectName();
            QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings), int(TModalResult::mrOk));
        EXPECT_EQ(opened, c.Window);
    }
}

// The expected lists are compared whole, so a missing, extra or misplaced tab fails. The two
// KMQ38_2 cases differ in the debug setting alone, and with it in the "Calibration" tab; the KMQ33
// cases show that the setting does not bring that tab to a KMQ33.
TEST_F(OledPanelWindowsTest, EachWindowAndFirmwareGetsItsOwnTabs)
{
    struct TCase
    {
        TModuleType Type;
        int Build;
        bool Calibration; // the debug setting
        QStringList Touch;
        QStringList Temperature;
        QStringList Head;
        const char* AlarmPage;
    };
    const QStringList temperature{"Sensors", "Presets", "Alarms", "Advanced"};
    const QStringList touch{"General", "Illumination", "Preferences", "Navigation"};
    const TCase cases[] = {
        {TModuleType::KMQ33, 0x1350, true, touch + QStringList{"Feedback mode"}, temperature,
         {"Touch Panel", "Temperature", "Energy counters", "Programs"}, "TTemperatureAlarmV1Frame"},
        {TModuleType::KMQ33, 0x163F, true, touch + QStringList{"Startup", "Feedback mode"},
         temperature + QStringList{"Local control"},
         {"Touch Panel", "Temperature", "Analog sensors", "Energy counters", "Programs"}, "TTemperatureAlarmV2Frame"},
        {TModuleType::KMQ38_2, 0x1650, true,
         touch + QStringList{"Startup", "Feedback mode", "Sensitivity", "Button mode"},
         temperature + QStringList{"Local control"},
         {"Touch Panel", "Temperature", "Analog sensors", "Energy counters", "Calibration", "Programs"},
         "TTemperatureAlarmV2Frame"},
        {TModuleType::KMQ38_2, 0x1650, false,
         touch + QStringList{"Startup", "Feedback mode", "Sensitivity", "Button mode"},
         temperature + QStringList{"Local control"},
         {"Touch Panel", "Temperature", "Analog sensors", "Energy counters", "Programs"}, "TTemperatureAlarmV2Frame"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 build %2").arg(int(c.Type)).arg(c.Build, 0, 16).toStdString());
        // Settings belongs to the fixture and outlasts a case, so every case sets the flag itself,
        // and does so before its window is opened.
        Settings.Debug().SetShowCalibrationSettings(c.Calibration);
        auto& panel = Add<TOledGlassPanel>(c.Type, c.Build);
        // The two arms of the conditional have different pointer types, neither of which converts
        // to the other. Converting one arm to the base pointer gives the expression a common type.
        std::unique_ptr<TConfigForm> window = c.Build > 0x1350 ? std::unique_ptr<TConfigForm>(Open<TConfigFormOLED_V2>(panel))
                                                               : Open<TConfigFormOLED>(panel);
        EXPECT_EQ(VisibleTabs(*window, "pctrlTouchPanel"), c.Touch);
        EXPECT_EQ(VisibleTabs(*window, "pctrlTemperature"), c.Temperature);
        EXPECT_EQ(VisibleTabs(*window, "pctrlConfiguration"), c.Head);
        EXPECT_NE(window->findChild<QWidget*>(QString::fromLatin1(c.AlarmPage)), nullptr);
        ASSERT_TRUE(Close(*window));
    }
}

// Follows edits made on "General" through two ways of losing them: a change of sub-tab and a
// change of page. Both fill the widgets again from the model, so an edit that had stayed in a
// widget alone would be gone.
TEST_F(OledPanelWindowsTest, PageEditsSurviveOtherTabsAndOtherPages)
{
    auto& panel = Add<TOledGlassPanel>(TModuleType::KMQ33, 0x1350);
    auto window = Open<TConfigFormOLED>(panel);
    SaveTouchTabs(*window, "TConfigFormOLED_touch");
    auto& tabs = Find<QTabWidget>(*window, "pctrlTouchPanel");
    TypeName(*window, 2, "Kitchen");
    Choose(Find<QComboBox>(*window, "cbResponseTime2"), int(TResponseTime::rt2s));
    Click(*window, "chkPageVisible");
    // The state after the click is remembered rather than assumed, so the test does not depend on
    // whether the factory page is visible.
    const bool visible = Find<QCheckBox>(*window, "chkPageVisible").isChecked();
    // Leaving "General" shows the page again from the model: the edits are there.
    tabs.setCurrentIndex(1);
    // The backlight row is labelled by button number, although the button has just been named
    // "Kitchen".
    EXPECT_EQ(Find<QCheckBox>(*window, "chkBacklight2").text(), "Button 2");
    Click(*window, "btnDisableAllBacklights");
    tabs.setCurrentIndex(0);
    EXPECT_EQ(Find<QLineEdit>(*window, "txtButton2").text(), "Kitchen");
    EXPECT_EQ(Find<QComboBox>(*window, "cbResponseTime2").currentData().toInt(), int(TResponseTime::rt2s));
    EXPECT_EQ(ButtonOf(panel, 1).GetCaption(), "Kitchen");

    Click(*window, "btnNextPage");
    EXPECT_EQ(Find<QLabel>(*window, "lblPageCounter").text(), "2/8");
    // Rows are numbered on through the pages: the first row of page 2 is button 4 * 1 + 1 = 5.
    EXPECT_EQ(Find<QLabel>(*window, "lblButton1").text(), "Button 5:");
    TypeName(*window, 1, "Hall");
    Click(*window, "btnPreviousPage");
    EXPECT_EQ(Find<QLineEdit>(*window, "txtButton2").text(), "Kitchen");
    EXPECT_EQ(Find<QCheckBox>(*window, "chkPageVisible").isChecked(), visible);
    ASSERT_TRUE(Close(*window));
    // "Hall" was typed in row 1 of page 2, which is index 4. It was typed just before the page was
    // changed, so this also shows that turning the page does not drop the last edit.
    EXPECT_EQ(ButtonOf(panel, 4).GetCaption(), "Hall");
    EXPECT_EQ(ResponseTimeCode(ButtonOf(panel, 1)), int(TResponseTime::rt2s));
    EXPECT_EQ(panel.Pages(0).Visible(), visible);
    // The button that switches the backlights off was pressed while page 1 was shown, so the four
    // buttons of that page are checked.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dynamic_cast<IButtonBacklight&>(ButtonOf(panel, i)).GetBacklight(), 0) << i;
}

// On every page of the older window the picture editor labels the touch buttons with the page's
// own button names, a name just typed included.
TEST_F(OledPanelWindowsTest, TheOlderWindowsEditorNamesThePagesOwnButtons)
{
    // At build 0x1350 both of these types open the older window.
    for (const TModuleType type : {TModuleType::KMQ33, TModuleType::KMQ37}) {
        SCOPED_TRACE(int(type));
        auto& panel = Add<TOledGlassPanel>(type, 0x1350);
        auto window = Open<TConfigFormOLED>(panel);
        QStringList labels;
        // Declared outside the loop because the answerer holds it by reference: one answerer, set
        // once, sees the current page each time the editor opens.
        int page = 0;
        SetDialogAnswerer([&labels, &page](QDialog& editor) {
            for (int i = 1; i <= TOledTouchPanelFrame::ButtonsPerPage; ++i)
                labels << Find<QLabel>(editor, QStringLiteral("lblButton%1").arg(i)).text();
            if (page == 1)
                SaveScreenshot(editor, QStringLiteral("TBitmapEditorDialog_OlderWindowPage2"));
        });
        for (; page < TOledGlassPanel::PageCount; ++page) {
            SCOPED_TRACE(page + 1);
            ASSERT_EQ(Find<QLabel>(*window, "lblPageCounter").text(), QStringLiteral("%1/8").arg(page + 1));
            QStringList names;
            // The factory names count on through the pages. On page 2, where page is 1, the rows
            // give "Push button 5" to "Push button 8".
            for (int i = 1; i <= TOledTouchPanelFrame::ButtonsPerPage; ++i)
                names << QStringLiteral("Push button %1").arg(4 * page + i);
            if (page == 1) {
                // The name holds a tag and an ampersand, which a QLabel may show as formatting and
                // as a shortcut mark. text() returns the string as it was set, so the comparison
                // proves that nothing was escaped or doubled, and the screenshot of this page
                // shows how the label is drawn.
                TypeName(*window, 3, "<b>Hall</b> & up");
                names[2] = "<b>Hall</b> & up";
            }
            labels.clear();
            Click(*window, "btnEditBitmap");
            EXPECT_EQ(labels, names);
            Click(*window, "btnNextPage");
        }
        // The answerer refers to labels and page, which end with this pass of the loop, so it is
        // removed before they go.
        SetDialogAnswerer({});
        ASSERT_TRUE(Close(*window));
    }
}

// Puts values into the model that the window has no entry for, then opens, pages and closes
// without an edit. The values must be visible where there is a place for them and must come out
// unchanged.
TEST_F(OledPanelWindowsTest, StoredValuesThatNoListHoldsAreShownAndKept)
{
    for (const int build : {0x1350, 0x1650}) {
        SCOPED_TRACE(build);
        const bool second = build > 0x1350;
        auto& panel = Add<TOledGlassPanel>(TModuleType::KMQ33, build);
        panel.SetLanguage(7);
        panel.SetStartupPage(TStartupPage(6));
        // The newer window leaves "Disabled" out for a button that another one's dual mode covers.
        auto& dual = dynamic_cast<IButtonMode&>(ButtonOf(panel, 0));
        dual.SetMode(TPushButtonMode::pbmDual);
        // Button 1 in dual mode takes button 2 as its partner, so row 2 is the covered one. Its
        // stored response time is "Disabled", the entry that the newer window's list would leave
        // out.
        dual.SetMultiModeTo(ButtonOf(panel, 1).ChannelIdx());
        SetResponseTimeCode(ButtonOf(panel, 1), int(TResponseTime::rtDisabled));
        std::unique_ptr<TConfigForm> window = second ? std::unique_ptr<TConfigForm>(Open<TConfigFormOLED_V2>(panel))
                                                     : Open<TConfigFormOLED>(panel);
        auto& covered = Find<QComboBox>(*window, "cbResponseTime2");
        EXPECT_EQ(covered.currentText(), "Disabled");
        // A language number without an entry of its own is shown as the bare number.
        EXPECT_EQ(Find<QComboBox>(*window, "cbLanguage").currentText(), "7");
        // Startup page 6 matches none of the four choices, so none may be checked; a default
        // picked here would be stored on close.
        for (const char* startup : {"rbLastPage", "rbFirstPage", "rbEnergyCounter", "rbTemperature"})
            EXPECT_FALSE(Find<QRadioButton>(*window, startup).isChecked()) << startup;
        // Going to page 2 and back stores and reloads the rows of page 1, the step at which a
        // value missing from the list could be replaced by another.
        Click(*window, "btnNextPage");
        Click(*window, "btnPreviousPage");
        ASSERT_TRUE(Close(*window));
        EXPECT_EQ(ResponseTimeCode(ButtonOf(panel, 1)), int(TResponseTime::rtDisabled));
        EXPECT_EQ(panel.Language(), 7);
        EXPECT_EQ(int(panel.StartupPage()), 6);
    }
}

// Each address serves two pages. Index 1 stands for pages 3 and 4, index 2 for pages 5 and 6, and
// index 3 for pages 7 and 8; the value 255 means unassigned. Here only pages 3 and 4 are without
// an address.
TEST_F(OledPanelWindowsTest, PagesOfAnUnassignedAddressCanNeitherBeShownNorSwappedTo)
{
    auto& panel = Add<TOledGlassPanel>(TModuleType::KMQ38, 0x1650);
    panel.Addresses().SetAddress(1, 255);
    panel.Addresses().SetAddress(2, 0x40);
    panel.Addresses().SetAddress(3, 0x41);
    auto window = Open<TConfigFormOLED_V2>(panel);
    SaveTouchTabs(*window, "TConfigFormOLED_V2_touch");
    auto& menu = Find<QMenu>(*window, "mnuSwapPage");
    QStringList enabled;
    for (QAction* item : menu.actions())
        if (item->isEnabled())
            enabled << item->text();
    // Page 1 is missing because it is the page shown, and pages 3 and 4 because their address is
    // unassigned.
    EXPECT_EQ(enabled, (QStringList{"Page 2", "Page 5", "Page 6", "Page 7", "Page 8"}));

    Click(*window, "btnNextPage");
    // Two steps from page 1 lead to page 3, the first of the unassigned pair. The two steps
    // further down lead on to page 5, which has an address again.
    Click(*window, "btnNextPage");
    QCoreApplication::processEvents();
    EXPECT_FALSE(Find<QCheckBox>(*window, "chkPageVisible").isEnabled());
    auto& unassigned = Find<QLabel>(*window, "lblPageUnassigned");
    // isHidden tells whether the label itself was hidden. isVisible would also be false when a
    // parent, such as a tab that is not in front, is not shown.
    EXPECT_FALSE(unassigned.isHidden());
    EXPECT_EQ(unassigned.text(), "The address of page 3-4 is unassigned, you cannot make changes until it is assigned");
    Click(*window, "btnNextPage");
    Click(*window, "btnNextPage");
    QCoreApplication::processEvents();
    EXPECT_TRUE(Find<QCheckBox>(*window, "chkPageVisible").isEnabled());
    EXPECT_TRUE(unassigned.isHidden());
    ASSERT_TRUE(Close(*window));
}

TEST_F(OledPanelWindowsTest, SwappingExchangesTheButtonsAndPicturesOfTwoPagesWhenTheUserAgrees)
{
    auto& panel = Add<TOledGlassPanel>(TModuleType::KMQ38, 0x1650);
    // A copy taken before the swap. QImage shares its data until one side changes, so this one
    // keeps the old picture of page 2 when the panel's pictures are exchanged.
    const QImage second = panel.PagePicture(1).Bitmap();
    auto window = Open<TConfigFormOLED_V2>(panel);
    TypeName(*window, 1, "Lamp");
    QStringList asked;
    TMessageBoxAnswerer answer = [&asked](QMessageBox& box) {
        asked << box.text();
        // The text is added before the size is looked at, so the first question is answered with
        // No and the second with Yes.
        return asked.size() == 1 ? QMessageBox::No : QMessageBox::Yes;
    };
    SetMessageBoxAnswerer(answer);
    QAction* page2 = Find<QMenu>(*window, "mnuSwapPage").findChild<QAction*>("actSwapPage2");
    ASSERT_NE(page2, nullptr);
    page2->trigger();
    // After No nothing has moved: the window stays on page 1 and button 5, the first of page 2,
    // has not taken the name.
    EXPECT_EQ(Find<QLabel>(*window, "lblPageCounter").text(), "1/8");
    EXPECT_NE(ButtonOf(panel, 4).GetCaption(), "Lamp");
    page2->trigger();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith("Swapping pages will swap the bitmaps"));
    // After Yes the window follows the contents to page 2. "Lamp" moved from button 1 to button 5,
    // so it still stands in row 1, and page 1 now has the picture that page 2 had.
    EXPECT_EQ(Find<QLabel>(*window, "lblPageCounter").text(), "2/8");
    EXPECT_EQ(Find<QLineEdit>(*window, "txtButton1").text(), "Lamp");
    EXPECT_EQ(ButtonOf(panel, 4).GetCaption(), "Lamp");
    EXPECT_EQ(panel.PagePicture(0).Bitmap(), second);
    // The menu now offers page 1, not page 2.
    EXPECT_NE(Find<QMenu>(*window, "mnuSwapPage").findChild<QAction*>("actSwapPage1"), nullptr);
    ASSERT_TRUE(Close(*window));
}

// Closing is refused while the chosen startup page cannot be shown and the user declines the
// reset. When the user agrees, the startup page becomes the first page and the window closes.
TEST_F(OledPanelWindowsTest, AStartupPageThatCannotBeShownIsResetOnlyWhenTheUserAgrees)
{
    struct TCase
    {
        int Build;
        const char* Startup;
        bool HideLocalSensor;
    };
    for (const TCase& c : {TCase{0x1350, "rbEnergyCounter", false}, TCase{0x1650, "rbEnergyCounter", false},
                           TCase{0x1650, "rbTemperature", true}}) {
        SCOPED_TRACE(c.Startup);
        auto& panel = Add<TOledGlassPanel>(TModuleType::KMQ33, c.Build);
        panel.SetLocalSensorVisibility(!c.HideLocalSensor);
        // The temperature page can be chosen only while it is shown; the model may hold it anyway.
        if (c.HideLocalSensor)
            panel.SetStartupPage(TStartupPage::spSensor);
        std::unique_ptr<TConfigForm> window = c.Build < 0x1351 ? std::unique_ptr<TConfigForm>(Open<TConfigFormOLED>(panel))
                                                               : Open<TConfigFormOLED_V2>(panel);
        QCoreApplication::processEvents();
        auto& startup = Find<QRadioButton>(*window, c.Startup);
        // The temperature choice is disabled while the local sensor is hidden, so that case gets
        // its startup page through the model above. The energy counter choice stays enabled and is
        // clicked like a user would.
        EXPECT_EQ(startup.isEnabled(), !c.HideLocalSensor);
        if (!c.HideLocalSensor)
            startup.click();
        QStringList asked;
        // The answerer reads this variable by reference, so the second close gets another answer
        // without a new answerer. The same window is closed twice, which works because the first
        // close is refused.
        QMessageBox::StandardButton answer = QMessageBox::No;
        SetMessageBoxAnswerer([&](QMessageBox& box) {
            asked << box.text();
            return answer;
        });
        EXPECT_FALSE(Close(*window));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].startsWith("The module's startup page is set to")) << asked[0].toStdString();
        answer = QMessageBox::Yes;
        EXPECT_TRUE(Close(*window));
        EXPECT_EQ(panel.StartupPage(), TStartupPage::spFirstPage);
        SetMessageBoxAnswerer({});
    }
}

// The screensaver page and delay begin with build 0x1640. For 0x163F the point is that the model's
// values, 60 and the clock, survive a window that does not show them; from 0x1640 on, the user's
// 90 and "Current page" must be stored.
TEST_F(OledPanelWindowsTest, TheScreensaverPageAndDelayFollowTheFirmware)
{
    struct TCase
    {
        int Build;
        bool Shown;
        bool Kept; // loaded and stored
    };
    for (const TCase& c : {TCase{0x163F, false, false}, TCase{0x1640, true, true}, TCase{0x1650, true, true}}) {
        // The trace prints the build as a decimal number: 0x163F appears as 5695 and 0x1640 as
        // 5696.
        SCOPED_TRACE(c.Build);
        auto& panel = Add<TOledGlassPanel_V2>(TModuleType::KMQ33, c.Build);
        panel.SetScreensaverTime(60);
        panel.SetScreensaverPage(TScreenPage::spClock);
        QStringList told;
        SetMessageBoxAnswerer([&told](QMessageBox& box) {
            told << box.text();
            return QMessageBox::Ok;
        });
        auto window = Open<TConfigFormOLED_V2>(panel);
        auto& delay = Find<QSpinBox>(*window, "edScreensaverDelay");
        auto& page = Find<QComboBox>(*window, "cbScreensaverPage");
        EXPECT_EQ(!Find<QWidget>(*window, "pnlScreensaver").isHidden(), c.Shown);
        EXPECT_EQ(VisibleTabs(*window, "pctrlTouchPanel").contains("Button mode"), c.Shown);
        if (c.Shown) {
            EXPECT_EQ(delay.value(), 60);
        }
        // On the older firmware the list has no current entry, which gives index -1, even though
        // the model holds the clock.
        EXPECT_EQ(page.currentIndex() >= 0, c.Kept);
        // Without the screensaver page the wake-up choice matters only while the screen turns off.
        auto& wakeUp = Find<QCheckBox>(*window, "chkActionOnWake");
        Click(*window, "rbDimScreen");
        EXPECT_EQ(wakeUp.isEnabled(), c.Shown);
        Click(*window, "rbTurnScreenOff");
        EXPECT_TRUE(wakeUp.isEnabled());
        EXPECT_EQ(wakeUp.text().contains("dimmed"), c.Shown);
        if (c.Shown) {
            delay.setValue(90);
            Choose(page, int(TScreenPage::spCurrentPage));
        }
        ASSERT_TRUE(Close(*window));
        EXPECT_EQ(panel.ScreensaverTime(), c.Kept ? 90 : 60);
        EXPECT_EQ(panel.ScreensaverPage(), c.Kept ? TScreenPage::spCurrentPage : TScreenPage::spClock);
        // Neither loading, editing nor closing may bring up a message, such as the one about a
        // screensaver page that is no longer available.
        EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    }
}

// The panel of the simulated installation runs firmware 1640. Scanned and read, its window shows
// the screensaver page and delay the panel keeps, and the page the user chooses reaches the panel.
TEST_F(OledPanelWindowsTest, AfterAScanTheScreensaverShowsWhatThePanelKeepsAndAChoiceReachesIt)
{
    constexpr uint8_t address = 0x19;
    const TModuleType type = TModuleType::KMQ38;
    constexpr int build = 0x1640;
    std::unique_ptr<TModule> image = TModuleFactory::CreateModule(type);
    image->SetBuild(build);
    image->FactoryDefaults();
    dynamic_cast<TOledGlassPanel_V2&>(*image).SetScreensaverPage(TScreenPage::spClock);
    dynamic_cast<TOledGlassPanel_V2&>(*image).SetScreensaverTime(40);
    // Writes the values set above into the module's memory. The image handed to the simulated
    // panel is copied from that memory, so without this step it would lack the clock and the 40.
    image->Serialize();
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    TModule* scanned = ScanPanel(bus, type, address, build, image->Memory().ReadArray(0, image->Memory().Size()));
    ASSERT_NE(scanned, nullptr);
    TModule& module = *scanned;
    auto& panel = dynamic_cast<TOledGlassPanel_V2&>(module);

    QStringList listed;
    QString shown;
    int delay = 0;
    // ShowConfigurationForm returns only after the window has closed, so what the window shows is
    // copied out here and compared afterwards.
    SetDialogAnswerer([&](QDialog& dialog) {
        auto& page = Find<QComboBox>(dialog, "cbScreensaverPage");
        for (int i = 0; i < page.count(); ++i)
            listed << page.itemText(i);
        shown = page.currentText();
        delay = Find<QSpinBox>(dialog, "edScreensaverDelay").value();
        Find<QTabWidget>(dialog, "pctrlTouchPanel").setCurrentWidget(&Find<QWidget>(dialog, "tsStartup"));
        EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("TConfigFormOLED_V2_Screensaver_1640")));
        Choose(page, int(TScreenPage::spCurrentPage));
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings), int(TModalResult::mrOk));
    EXPECT_EQ(listed, (QStringList{"Local temperature sensor", "Clock", "Current page"}));
    EXPECT_EQ(shown, "Clock");
    EXPECT_EQ(delay, 40);

    ASSERT_TRUE(RunTransfer(module, true));
    // The model is set back to the clock between the write and the read. The "Current page" found
    // afterwards can therefore only have come from the panel, not from what the model still held.
    panel.SetScreensaverPage(TScreenPage::spClock);
    ASSERT_TRUE(RunTransfer(module, false));
    EXPECT_EQ(panel.ScreensaverPage(), TScreenPage::spCurrentPage);
    EXPECT_EQ(panel.ScreensaverTime(), 40);
}

// After a scan and a read, the page preview shows each page as the panel holds it: the factory
// page with its four button labels, and a page the user drew with labels of its own.
TEST_F(OledPanelWindowsTest, AfterAScanThePreviewShowsThePagesWithTheirLabels)
{
    constexpr uint8_t address = 0x19;
    const TModuleType type = TModuleType::KMQ38;
    std::unique_ptr<TModule> image = TModuleFactory::CreateModule(type);
    image->SetBuild(0x1640);
    image->FactoryDefaults();
    auto& made = dynamic_cast<TOledGlassPanel&>(*image);
    // Page 2 gets two labels of its own, and its picture is drawn from them with the function that
    // also makes the expected picture.
    TOledPicture& hall = made.PagePicture(1);
    hall.SetText(TTextPosition::tpTopLeft, QStringLiteral("Hall"));
    hall.SetText(TTextPosition::tpBottomRight, QStringLiteral("Door"));
    hall.Bitmap() = DrawOledPicture(hall);
    made.Pages(1).SetVisible(true);
    image->Serialize();
    TOledPicture labels;
    // The factory labels run clockwise from the top left, so number 3 is at the bottom right and
    // number 4 at the bottom left.
    for (const auto& [place, number] : {std::pair{TTextPosition::tpTopLeft, 1}, {TTextPosition::tpTopRight, 2},
                                        {TTextPosition::tpBottomRight, 3}, {TTextPosition::tpBottomLeft, 4}})
        labels.SetText(place, QStringLiteral("Chan. %1").arg(number));
    labels.SetBold(true);
    const QImage expected[] = {DrawOledPicture(labels), DrawOledPicture(hall)};
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    TModule* scanned = ScanPanel(bus, type, address, 0x1640, image->Memory().ReadArray(0, image->Memory().Size()));
    ASSERT_NE(scanned, nullptr);

    std::vector<QImage> shown;
    SetDialogAnswerer([&](QDialog& dialog) {
        const auto& preview = Find<TPanelPictureView>(dialog, "imgPreview");
        // QImage compares unequal when the formats differ, even if the pixels look the same. Both
        // sides are therefore brought to RGB32 before they are compared.
        shown.push_back(preview.Picture().convertToFormat(QImage::Format_RGB32));
        EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("TConfigFormOLED_V2_PreviewAfterScan")));
        Click(dialog, "btnNextPage");
        shown.push_back(preview.Picture().convertToFormat(QImage::Format_RGB32));
        // The window is left without saving, so the result of ShowConfigurationForm does not
        // matter here.
        dialog.reject();
    });
    ShowConfigurationForm(nullptr, *scanned, Settings);
    // Stops the test when the answerer did not run to its end, before the loop reads the two
    // entries.
    ASSERT_EQ(shown.size(), 2u);
    for (std::size_t page = 0; page < 2; ++page)
        EXPECT_EQ(shown[page], expected[page].convertToFormat(QImage::Format_RGB32)) << page;
}

TEST_F(OledPanelWindowsTest, AScreensaverPageThatGoesAwayFallsBackToTheCurrentPageWithAWord)
{
    auto& panel = Add<TOledGlassPanel_V2>(TModuleType::KMQ38, 0x1650);
    // The local sensor has to be visible first, so that its page is in the list and can be the
    // stored choice.
    panel.SetLocalSensorVisibility(true);
    panel.SetScreensaverPage(TScreenPage::spLocalTemp);
    auto window = Open<TConfigFormOLED_V2>(panel);
    auto& page = Find<QComboBox>(*window, "cbScreensaverPage");
    EXPECT_EQ(page.currentData().toInt(), int(TScreenPage::spLocalTemp));
    QStringList told;
    SetMessageBoxAnswerer([&told](QMessageBox& box) {
        told << box.text();
        return QMessageBox::Ok;
    });
    // The sensors page hides the panel's own sensor.
    auto& sensors = Find<QWidget>(*window, "TRemoteSensorFrame");
    auto& tree = Find<QTreeWidget>(sensors, "VST");
    // Selects the row whose second column reads "Local" and clears the others, so that the action
    // hides this sensor alone.
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        tree.topLevelItem(i)->setSelected(tree.topLevelItem(i)->text(1) == "Local");
    // Lets the sensors page react to the new selection. A disabled QAction ignores trigger, so its
    // enabling has to be up to date first.
    QCoreApplication::processEvents();
    Find<QAction>(sensors, "actHideSensor").trigger();
    ASSERT_FALSE(panel.GetLocalSensorIsVisible());
    // The whole list is compared, so the user must be told exactly once.
    EXPECT_EQ(told, QStringList{"Your screensaver page \"Local temperature sensor\" has been reset to default (Current "
                                "page) since it is no longer available"});
    EXPECT_EQ(page.currentData().toInt(), int(TScreenPage::spCurrentPage));
    // findData returns -1 for a missing value: the entry itself is gone, not merely unselected.
    EXPECT_LT(page.findData(int(TScreenPage::spLocalTemp)), 0);
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(panel.ScreensaverPage(), TScreenPage::spCurrentPage);
}

// Button 1 is in dual mode with button 2 as partner, and button 3 is free. The first has its
// response time locked, the partner may change it but not to "Disabled", and the free one has the
// full choice; the icon's tooltip gives the reason in the first two cases.
TEST_F(OledPanelWindowsTest, ButtonModesLockTheResponseTimes)
{
    auto& panel = Add<TOledGlassPanel>(TModuleType::KMQ38, 0x1650);
    auto& dual = dynamic_cast<IButtonMode&>(ButtonOf(panel, 0));
    dual.SetMode(TPushButtonMode::pbmDual);
    dual.SetMultiModeTo(ButtonOf(panel, 1).ChannelIdx());
    // Buttons 2 and 3 get an ordinary response time, because a stored "Disabled" would be shown
    // for the partner although its list leaves it out.
    for (int i = 1; i < 3; ++i)
        SetResponseTimeCode(ButtonOf(panel, i), int(TResponseTime::rt65ms));
    auto window = Open<TConfigFormOLED_V2>(panel);
    auto& first = Find<QComboBox>(*window, "cbResponseTime1");
    auto& partner = Find<QComboBox>(*window, "cbResponseTime2");
    auto& free = Find<QComboBox>(*window, "cbResponseTime3");
    EXPECT_FALSE(first.isEnabled());
    EXPECT_TRUE(Find<QLabel>(*window, "imgResponseTime1").toolTip().contains("dual mode"));
    EXPECT_TRUE(partner.isEnabled());
    EXPECT_LT(partner.findData(int(TResponseTime::rtDisabled)), 0);
    EXPECT_TRUE(Find<QLabel>(*window, "imgResponseTime2").toolTip().contains("of another channel"));
    EXPECT_GE(free.findData(int(TResponseTime::rtDisabled)), 0);
    EXPECT_TRUE(Find<QLabel>(*window, "imgResponseTime3").toolTip().isEmpty());
    ASSERT_TRUE(Close(*window));
}

TEST_F(OledPanelWindowsTest, TheButtonRowsFollowThePageShownAndEditsReachItsButtonsAtOnce)
{
    auto& panel = Add<TOledGlassPanel>(TModuleType::KMQ38, 0x1650);
    // The pair is buttons 5 and 6, the first two rows of page 2. Page 1 has no such pair, so the
    // same widgets must change their rules when the page changes.
    auto& dual = dynamic_cast<IButtonMode&>(ButtonOf(panel, 4));
    dual.SetMode(TPushButtonMode::pbmDual);
    dual.SetMultiModeTo(ButtonOf(panel, 5).ChannelIdx());
    SetResponseTimeCode(ButtonOf(panel, 4), int(TResponseTime::rt65ms));
    ButtonOf(panel, 4).SetCaption("Blind");
    const bool memo = panel.Pages(0).ShowMemo();
    auto window = Open<TConfigFormOLED_V2>(panel);
    auto& first = Find<QComboBox>(*window, "cbResponseTime1");
    EXPECT_TRUE(first.isEnabled());
    TypeName(*window, 1, "Door");
    EXPECT_EQ(ButtonOf(panel, 0).GetCaption(), "Door") << "an edit reaches the model at once";

    Click(*window, "btnNextPage");
    EXPECT_EQ(Find<QLineEdit>(*window, "txtButton1").text(), "Blind");
    EXPECT_FALSE(first.isEnabled()) << "button 5 is in dual mode";
    EXPECT_LT(Find<QComboBox>(*window, "cbResponseTime2").findData(int(TResponseTime::rtDisabled)), 0);
    Choose(Find<QComboBox>(*window, "cbResponseTime3"), int(TResponseTime::rt2s));
    Click(*window, "chkShowMemo");
    // Row 3 of page 2 is index 4 + 2 = 6. Index 2 is the same row on page 1 and must not have
    // taken the value.
    EXPECT_EQ(ResponseTimeCode(ButtonOf(panel, 6)), int(TResponseTime::rt2s));
    EXPECT_NE(ResponseTimeCode(ButtonOf(panel, 2)), int(TResponseTime::rt2s));
    EXPECT_EQ(panel.Pages(1).ShowMemo(), !memo);
    EXPECT_EQ(panel.Pages(0).ShowMemo(), memo);

    Click(*window, "btnPreviousPage");
    EXPECT_TRUE(first.isEnabled());
    EXPECT_EQ(Find<QCheckBox>(*window, "chkShowMemo").isChecked(), memo);
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(ButtonOf(panel, 0).GetCaption(), "Door");
    EXPECT_EQ(ButtonOf(panel, 4).GetCaption(), "Blind");
}

// The file is a readable bitmap of 10 by 10 pixels, so it is refused for its contents and not
// because it cannot be opened. Both windows must leave the picture and its text alone.
TEST_F(OledPanelWindowsTest, ABitmapFileThatCannotBeUsedLeavesThePicture)
{
    const QString path = Folder.filePath("wrong.bmp");
    ASSERT_TRUE(QImage(10, 10, QImage::Format_RGB32).save(path, "BMP"));
    SetFileDialogAnswerer([path](const TFileDialogRequest& request) {
        EXPECT_EQ(request.Title, "Open bitmap");
        return path;
    });
    for (const int build : {0x1350, 0x1650}) {
        SCOPED_TRACE(build);
        auto& panel = Add<TOledGlassPanel>(TModuleType::KMQ33, build);
        panel.PagePicture(0).SetText(TTextPosition::tpCenter, "Kept");
        const QImage before = panel.PagePicture(0).Bitmap();
        std::unique_ptr<TConfigForm> window = build < 0x1351 ? std::unique_ptr<TConfigForm>(Open<TConfigFormOLED>(panel))
                                                             : Open<TConfigFormOLED_V2>(panel);
        QStringList told;
        SetMessageBoxAnswerer([&told](QMessageBox& box) {
            told << box.text();
            return QMessageBox::Ok;
        });
        Click(*window, "btnBrowseBitmap");
        // The older window tells why; the newer one says nothing.
        EXPECT_EQ(told.size(), build < 0x1351 ? 1 : 0);
        EXPECT_EQ(panel.PagePicture(0).Bitmap(), before);
        EXPECT_EQ(panel.PagePicture(0).GetText(TTextPosition::tpCenter), "Kept");
        SetMessageBoxAnswerer({});
        ASSERT_TRUE(Close(*window));
    }
    SetFileDialogAnswerer({});
}

TEST_F(OledPanelWindowsTest, SavingThePagePictureWritesTheBitmapOrSaysWhy)
{
    auto& panel = Add<TOledGlassPanel>(TModuleType::KMQ38, 0x1650);
    auto window = Open<TConfigFormOLED_V2>(panel);
    // The answerer returns this variable by reference, so the second save goes to whatever path is
    // set by then.
    QString target = Folder.filePath("page.bmp");
    SetFileDialogAnswerer([&target](const TFileDialogRequest& request) {
        EXPECT_TRUE(request.Save);
        EXPECT_EQ(request.Title, "Save Bitmap");
        return target;
    });
    QStringList told;
    SetMessageBoxAnswerer([&told](QMessageBox& box) {
        told << box.text();
        return QMessageBox::Ok;
    });
    Click(*window, "btnSaveBitmap");
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(ReadPagePictureFile(target).Image, panel.PagePicture(0).Bitmap().convertToFormat(QImage::Format_RGB32));

    // The folder "missing" does not exist, so the file cannot be created. The user gets one
    // message that names the path.
    target = Folder.filePath("missing/page.bmp");
    Click(*window, "btnSaveBitmap");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("missing/page.bmp"));
    EXPECT_FALSE(QFile::exists(target));
    SetFileDialogAnswerer({});
    ASSERT_TRUE(Close(*window));
}

// Takes a picture the whole way round: drawn in the editor, written to the panel, compared byte by
// byte, read back and opened in the editor again.
TEST_F(OledPanelWindowsTest, APictureComposedInTheEditorReachesThePanelAndOpensAgainWithoutTheQuestion)
{
    constexpr uint8_t address = 0x16;
    const TModuleType type = TModuleType::KMQ38;
    constexpr int build = 0x1650;
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    TModule* scanned = ScanPanel(bus, type, address, build, FactoryImage(type, build));
    ASSERT_NE(scanned, nullptr);
    TModule& module = *scanned;
    // The simulated panel's own memory, apart from the model. Comparing with it shows what was
    // really transferred.
    const TSimulatedModule& twin = *bus.Simulated.Modules().Module(address);
    auto& panel = dynamic_cast<TOledGlassPanel&>(module);

    QStringList questions;
    SetMessageBoxAnswerer([&questions](QMessageBox& box) {
        questions << box.text();
        return QMessageBox::Ok;
    });
    QStringList editorButtons;
    // One answerer serves both dialogs. The click on "btnEditBitmap" opens the editor inside the
    // window's own turn, so the answerer is entered a second time for the editor and returns
    // before the window's OK is pressed.
    SetDialogAnswerer([&editorButtons](QDialog& dialog) {
        if (dialog.objectName() == "TBitmapEditorDialog") {
            // The label is read in the editor to show that it already carries the name typed a
            // moment before, though the window has not been saved.
            editorButtons << dialog.findChild<QLabel*>("lblButton1")->text();
            dialog.findChild<QLineEdit*>("txtCenter")->setText("Lights");
            dialog.findChild<QLineEdit*>("txtTopLeft")->setText("Hall");
            dialog.accept();
            return;
        }
        auto* name = dialog.findChild<QLineEdit*>("txtButton1");
        name->setText("Ceiling");
        Q_EMIT name->textEdited(name->text());
        // Only the pictures of visible pages are written.
        dialog.findChild<QCheckBox*>("chkPageVisible")->setChecked(true);
        dialog.findChild<QAbstractButton*>("btnEditBitmap")->click();
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings), int(TModalResult::mrOk));
    EXPECT_EQ(editorButtons, QStringList{"Ceiling"});
    // The factory page that the panel held is drawn from its button labels, as the editor draws
    // it: nothing to ask.
    EXPECT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
    ASSERT_TRUE(RunTransfer(module, true));

    // The page holds what the editor drew from its texts, and the panel holds that picture.
    const TOledPicture& made = panel.PagePicture(0);
    EXPECT_EQ(made.GetText(TTextPosition::tpCenter), "Lights");
    EXPECT_EQ(made.GetText(TTextPosition::tpTopLeft), "Hall");
    EXPECT_TRUE(CanRedrawOledPicture(made));
    const std::array<uint8_t, OledPageBytes> bytes = PackOledPicture(made);
    // Guards the comparison that follows, which an empty picture on both sides would pass as well.
    EXPECT_NE(bytes, PackOledPicture(TOledPicture{})) << "the picture is not blank";
    // Page 1 is the first picture, so its bytes start right at PagePictures. ASSERT ends the test
    // at the first wrong byte instead of reporting every one after it.
    for (int i = 0; i < OledPageBytes; ++i)
        ASSERT_EQ(twin.Byte(TOledGlassPanel::PagePictures + i), bytes[std::size_t(i)]) << "page byte " << i;

    // Read back from the panel, the picture opens in the editor as the editor drew it.
    ASSERT_TRUE(RunTransfer(module, false));
    // Confirms that the picture now comes from the panel, so the editor opened below does not
    // simply get the one composed earlier.
    ASSERT_TRUE(panel.PagePicture(0).ModuleRead());
    bool reopened = false;
    SetDialogAnswerer([&reopened](QDialog& dialog) {
        if (dialog.objectName() == "TBitmapEditorDialog") {
            reopened = dialog.findChild<QLineEdit*>("txtCenter")->text() == "Lights";
            return;
        }
        dialog.findChild<QAbstractButton*>("btnEditBitmap")->click();
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings), int(TModalResult::mrOk));
    EXPECT_TRUE(reopened);
    // The list has collected the texts since the first window was opened, so this covers both
    // visits to the editor.
    EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
}

} // namespace
