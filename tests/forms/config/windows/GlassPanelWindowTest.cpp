// The glass panel window through its widgets: which tabs each panel type and firmware gets, the
// mode-cycle button and sensor feedback acting at once, and panel settings that reach a simulated
// panel after a Quick Write.
#include "../ChannelWindowFixture.h"

#include "forms/config/factory/WindowFactory.h"
#include "forms/config/windows/GlassPanelWindow.h"

#include "app/QxConfig/DebugSettings.h"

#include "Quorix/Core/Models/GlassPanels.h"
#include "support/ModalWindows.h"
#include "support/SimulatedGlassPanels.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Every test follows one path: Add puts a module into the installation, Open builds its window,
// widgets are looked up by object name and operated, and Close ends the edit before the model is
// checked. Renaming a widget in the window therefore breaks these tests even if nothing the user
// sees has changed.
class GlassPanelWindowTest : public ChannelWindowFixture
{
protected:
    // A picture of every page the user can bring forward, to look at.
    static void SaveEveryTab(QWidget& window)
    {
        auto& head = Find<QTabWidget>(window, "pctrlConfiguration");
        for (int i = 0; i < head.count(); ++i) {
            head.setCurrentIndex(i);
            // A head page that is not itself a tab widget gives null here. The inner loop then
            // runs once and saves the page with 0 as its second number.
            auto* inner = qobject_cast<QTabWidget*>(head.currentWidget());
            for (int j = 0; j < (inner ? inner->count() : 1); ++j) {
                // Hidden tabs keep their index, so picture numbers can have gaps: with inner tab 1
                // hidden, the files end in _0_0 and _0_2.
                if (inner && !inner->isTabVisible(j))
                    continue;
                if (inner)
                    inner->setCurrentIndex(j);
                // Lets pending layout and paint events run, so the picture shows the page just
                // selected.
                QCoreApplication::processEvents();
                EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("TConfigFormGP_%1_%2").arg(i).arg(j)));
            }
        }
        head.setCurrentIndex(0);
    }
};

TEST_F(GlassPanelWindowTest, EachPanelTypeAndFirmwareGetsItsOwnTabs)
{
    struct TCase
    {
        TModuleType Type;
        int Build;
        bool Calibration; // the debug setting
        // The three lists are compared as whole QStringLists, so the order of the tabs counts as
        // well as their names.
        QStringList Touch;
        QStringList Temperature;
        QStringList Head;
        // Object name of the alarm frame the build should get: V1 in the rows with 0x1408, V2 in
        // those with 0x1409.
        const char* AlarmPage;
    };
    const QStringList withoutPanes{"General", "Preferences", "Feedback mode", "Button mode", "Backlight"};
    const QStringList temperature{"General", "Presets", "Alarms", "Advanced"};
    // Three rows switch the calibration setting on, but only KMQ32_2 then expects a Calibration
    // tab, so the setting alone must not bring it up. Likewise "Local control" is expected for
    // KMQ32 at 0x1409 but not for KMQ32_2 at 0x1408.
    const TCase cases[] = {
        {TModuleType::KMQ31, 0x1408, true, withoutPanes, temperature,
         {"Touch Panel", "Temperature Sensor", "Programs"}, "TTemperatureAlarmV1Frame"},
        {TModuleType::KMQ31, 0x1409, false, withoutPanes, temperature,
         {"Touch Panel", "Temperature Sensor", "Programs"}, "TTemperatureAlarmV2Frame"},
        {TModuleType::KMQ32, 0x1409, true,
         {"General", "Control", "Illumination", "Preferences", "Feedback mode", "Button mode", "Backlight"},
         temperature + QStringList{"Local control"},
         {"Touch Panel", "Temperature Sensor", "Programs"}, "TTemperatureAlarmV2Frame"},
        {TModuleType::KMQ32_2, 0x1408, true,
         {"General", "Control", "Illumination", "Preferences", "Feedback mode", "Button mode", "Sensitivity",
          "Backlight"},
         temperature, {"Touch Panel", "Temperature Sensor", "Calibration", "Programs"}, "TTemperatureAlarmV1Frame"},
        {TModuleType::KMQ30_2, 0x1409, false,
         {"General", "Preferences", "Feedback mode", "Button mode", "Sensitivity", "Backlight"}, temperature,
         {"Touch Panel", "Temperature Sensor", "Programs"}, "TTemperatureAlarmV2Frame"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 build %2").arg(int(c.Type)).arg(c.Build, 0, 16).toStdString());
        // The settings object is shared by all rows, so each row sets the flag itself, false
        // included, and does so before its window is built.
        Settings.Debug().SetShowCalibrationSettings(c.Calibration);
        auto& panel = Add<TGlassPanel>(c.Type, c.Build);
        auto window = Open<TConfigFormGP>(panel);
        window->ShowAdvanced()->setChecked(true);
        EXPECT_EQ(VisibleTabs(*window, "pctrlTouchPanel"), c.Touch);
        EXPECT_EQ(VisibleTabs(*window, "pctrlTemperature"), c.Temperature);
        EXPECT_EQ(VisibleTabs(*window, "pctrlConfiguration"), c.Head);
        EXPECT_NE(window->findChild<QWidget*>(QString::fromLatin1(c.AlarmPage)), nullptr);
        // The dot matches either version digit. A count of 1 proves that the frame of the other
        // version was not created as well.
        EXPECT_EQ(window->findChildren<QWidget*>(QRegularExpression("TTemperatureAlarmV.Frame")).size(), 1);
        if (c.Type == TModuleType::KMQ32_2)
            SaveEveryTab(*window);
        // The control tab is an advanced feature.
        window->ShowAdvanced()->setChecked(false);
        // Rows without a Control tab pass this anyway; the KMQ32 and KMQ32_2 rows are the ones
        // that prove the tab goes away.
        EXPECT_FALSE(VisibleTabs(*window, "pctrlTouchPanel").contains("Control"));
        ASSERT_TRUE(Close(*window));
    }
}

TEST_F(GlassPanelWindowTest, TheModeCycleButtonAndSensorFeedbackActAtOnce)
{
    auto& panel = Add<TKMQ32>(TModuleType::KMQ32, 0x1409);
    panel.Addresses().SetAddress(panel.Thermostat().AddressIdx(), 0x50);
    // Set before the window opens, because the check box is expected to start ticked.
    panel.PanelThermostat().ModeFeedback = true;
    auto window = Open<TConfigFormGP>(panel);
    auto& feedback = Find<QWidget>(*window, "TLedFeedbackFrame");
    auto& modeFeedback = Find<QCheckBox>(*window, "chkModeFeedback");
    EXPECT_TRUE(modeFeedback.isChecked());
    EXPECT_FALSE(feedback.isEnabled());
    // Mode feedback and the LED feedback frame exclude each other: ticked disables the frame,
    // unticked enables it. Two clicks bring the box back to ticked, which is why the flag is still
    // expected to be true after closing.
    modeFeedback.click();
    EXPECT_TRUE(feedback.isEnabled());
    modeFeedback.click();
    EXPECT_FALSE(feedback.isEnabled());

    auto& local = Find<QWidget>(*window, "TTemperatureLocalControlSlimFrame");
    auto& warning = Find<QLabel>(local, "lblWarning");
    // The label is read only after the event loop has run, so a warning that is updated by a
    // posted event is seen too.
    QCoreApplication::processEvents();
    const QString blocked = warning.text();
    EXPECT_TRUE(blocked.contains("mode cycle button"));
    Find<QRadioButton>(*window, "radioSensorControl").click();
    // Checked while the window is still open: the radio button writes to the model on the click
    // and does not wait for Close.
    EXPECT_TRUE(panel.PanelThermostat().CycleButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(warning.text().isEmpty());
    Find<QRadioButton>(*window, "radioNormalOperation").click();
    EXPECT_FALSE(panel.PanelThermostat().CycleButton);
    ASSERT_TRUE(Close(*window));
    EXPECT_TRUE(panel.PanelThermostat().ModeFeedback);
}

// The model changes behind an open window, as when a memory read finishes late. KeyBeep was true
// at opening and is false by the time of closing, so a window that wrote back all its check boxes
// would turn it on again.
TEST_F(GlassPanelWindowTest, ClosingSavesOnlyTheFlagsTheUserEdited)
{
    auto& panel = Add<TKMQ32>(TModuleType::KMQ32, 0x1409);
    panel.SetKeyBeep(true);
    auto window = Open<TConfigFormGP>(panel);
    // The module's memory is read while the window is open.
    panel.SetKeyBeep(false);
    panel.PanelThermostat().ModeFeedback = true;
    panel.PanelThermostat().CycleButton = true;
    ASSERT_TRUE(Close(*window));
    EXPECT_FALSE(panel.KeyBeep());
    EXPECT_TRUE(panel.PanelThermostat().ModeFeedback);
    EXPECT_TRUE(panel.PanelThermostat().CycleButton);

    // The new window is built from the changed model, so KeyBeep starts unticked and one click
    // ticks it. Only that flag was edited; ModeFeedback has to come through untouched.
    window = Open<TConfigFormGP>(panel);
    Find<QCheckBox>(*window, "chkKeyBeep").click();
    ASSERT_TRUE(Close(*window));
    EXPECT_TRUE(panel.KeyBeep());
    EXPECT_TRUE(panel.PanelThermostat().ModeFeedback);
}

TEST_F(GlassPanelWindowTest, OverviewOpensTheProgramStepOverviewOfTheInstallation)
{
    auto& panel = Add<TKMQ32>(TModuleType::KMQ32, 0x1409);
    auto window = Open<TConfigFormGP>(panel);
    QString opened;
    // Installed before the click, because the answerer is what gets to see the dialog the button
    // opens.
    SetDialogAnswerer([&opened](QDialog& dialog) { opened = dialog.objectName(); });
    Find<QPushButton>(*window, "btnOverview").click();
    EXPECT_EQ(opened, "TProgramStepOverviewForm");
    ASSERT_TRUE(Close(*window));
}

// The full round trip: a simulated panel with a factory image is detected and read into the model,
// the dialog edits the model, a second transfer writes it, and a fresh model reads the panel
// again.
TEST_F(GlassPanelWindowTest, PanelSettingsReachTheModuleAfterAQuickWrite)
{
    constexpr uint8_t address = 0x15;
    const std::vector<uint8_t> image = FactoryImage(TModuleType::KMQ32, 0x1409);
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    auto& twin = bus.Simulated.Add(
        std::make_unique<TSimulatedGlassPanel>(TModuleType::KMQ32, address, 0x0115, uint16_t(0x1409), image));
    ASSERT_TRUE(bus.Connect(0));
    // First and last address are the same, so the scan covers just the simulated panel.
    ASSERT_TRUE(bus.Detect(address, address, 1, 10000));
    TModule& module = *bus.Installation.Modules().GetByAddress(address);
    ASSERT_TRUE(RunTransfer(module, false));
    // A cast to a reference throws std::bad_cast if detection created another kind of module, so
    // no null check is needed.
    auto& panel = dynamic_cast<TGlassPanel&>(module);
    // The dialog toggles its boxes by clicking, so the result depends on the starting values. Key
    // beep has to start on for one click to turn it off.
    ASSERT_TRUE(panel.KeyBeep());
    ASSERT_FALSE(panel.PanelThermostat().CycleButton);

    // The configuration form is modal and its call returns only once it is closed, so all the
    // clicks, OK included, are handed over beforehand.
    SetDialogAnswerer([](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("chkShowAdvanced")->setChecked(true);
        dialog.findChild<QRadioButton*>("radioSensorControl")->click();
        dialog.findChild<QCheckBox*>("chkModeFeedback")->click();
        dialog.findChild<QCheckBox*>("chkKeyBeep")->click();
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings), int(TModalResult::mrOk));
    // Clears the answerer, so these clicks are not applied to a dialog that comes up during the
    // transfer.
    SetDialogAnswerer({});
    ASSERT_TRUE(RunTransfer(module, true));

    // What the module now holds, read by a fresh model.
    std::unique_ptr<TModule> written = ReadBackFrom(twin, TModuleType::KMQ32, module.Build());
    auto& readBack = dynamic_cast<TGlassPanel&>(*written);
    EXPECT_FALSE(readBack.KeyBeep());
    EXPECT_TRUE(readBack.PanelThermostat().CycleButton);
    EXPECT_TRUE(readBack.PanelThermostat().ModeFeedback);
}

} // namespace
