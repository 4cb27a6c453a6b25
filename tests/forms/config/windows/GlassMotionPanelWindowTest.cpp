// The glass panel with motion sensor window through its widgets: the tabs of each panel type, the
// dark/light levels that follow the output mode and must not cross, the live light value, the
// light-value requests, and panel settings that reach a simulated panel after a Quick Write.
#include "../ChannelWindowFixture.h"

#include "forms/config/factory/WindowFactory.h"
#include "forms/config/windows/GlassMotionPanelWindow.h"

#include "app/QxConfig/DebugSettings.h"

#include "Quorix/Core/Models/MotionGlassPanels.h"
#include "Quorix/IO/Packet.h"
#include "support/ModalWindows.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/SimulatedGlassPanels.h"
#include "support/UiThread.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The constructor answers message boxes with OK and keeps their texts in Told, so a test can check
// what the user was told. DarkLight returns a reference into the model, so the tests use it both
// to prepare levels and to check them, while Level and LevelCaption reach the matching controls of
// the window.
class GlassMotionPanelWindowTest : public ChannelWindowFixture
{
protected:
    GlassMotionPanelWindowTest()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Told << box.text();
            return QMessageBox::Ok;
        });
    }
    // The arrays belong to the first PIR sensor. The reference points into the panel's model, so a
    // SetValue on it changes the model at once.
    static TPirParamArray& DarkLight(TKMQ42& panel, TPirParamsE which)
    {
        return panel.PirSensors().GetChannelBySubIdx(0)->PirParams().GetArrayE(which);
    }
    // The level is 1 or 2 and completes the object name, as in "txtDarkLightValue1". Which array a
    // field stands for depends on the output mode.
    static QSpinBox& Level(QWidget& window, int level)
    {
        return Find<QSpinBox>(window, QStringLiteral("txtDarkLightValue%1").arg(level));
    }
    static QString LevelCaption(QWidget& window, int level)
    {
        return Find<QLabel>(window, QStringLiteral("lblDarkLightValue%1").arg(level)).text();
    }
    // The module status frame with the light value in bits 4 and 5 of data 2 and in data 3.
    static void ReportLightValue(TKMQ42& panel, int value)
    {
        // 514 is 0x202, so data 2 becomes 0x20 and data 3 becomes 0x02. Values go from 0 to 1023;
        // a greater one would spill over bits 4 and 5 of data 2.
        panel.HandleModuleStatus(Frame(TPriority::yqLow, panel.MainAddress(),
                                       {0xED, 0, uint8_t((value >> 8) << 4), uint8_t(value), 0, 0, 0, 0}));
    }
    static int SwatchGrey(QWidget& window)
    {
        // The swatch has to be a pure grey, so one channel is enough as the result once all three
        // are found equal.
        const QColor colour = Find<QFrame>(window, "shpCurrentValue").palette().color(QPalette::Window);
        EXPECT_TRUE(colour.red() == colour.green() && colour.green() == colour.blue());
        return colour.red();
    }

    // Message texts in the order they appeared. A test that opens several windows has to clear the
    // list between them.
    QStringList Told;
};

// A firmware of the first two panel types.
constexpr int PanelBuild = 0x2221;
// Compared as whole texts, so a changed wording in the window has to be changed here too.
const char* const DarkModeError = "Please make sure the activation level is higher than the deactivation level";
const char* const LightModeError = "Please make sure the deactivation level is higher than the activation level";

TEST_F(GlassMotionPanelWindowTest, TheActivationLevelMustLieBeyondTheDeactivationLevel)
{
    struct TCase
    {
        // True clicks "on when dark", false "on when light".
        bool Dark;
        int Value1;
        int Value2;
        const char* Error; // nullptr: the window closes
        // What the model's two arrays hold after the close, not what fields 1 and 2 show. In light
        // mode field 1 goes to the light array, so 400 / 600 is stored as dark 600 and light 400.
        // The zeros of the refused cases are not compared.
        uint32_t DarkValue;
        uint32_t LightValue;
    };
    // Field 1 is the activation level. In dark mode it must not be lower than field 2, in light
    // mode not higher. Equal levels, 500 / 500, are accepted in both modes.
    const TCase cases[] = {
        {true, 600, 400, nullptr, 600, 400},
        {true, 400, 600, DarkModeError, 0, 0},
        {true, 500, 500, nullptr, 500, 500},
        {false, 500, 500, nullptr, 500, 500},
        {false, 400, 600, nullptr, 600, 400},
        {false, 600, 400, LightModeError, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 mode, %2 / %3").arg(c.Dark ? "dark" : "light").arg(c.Value1).arg(c.Value2).toStdString());
        // Drops the message of the case before, so that the list checked below belongs to this
        // window alone.
        Told.clear();
        auto& panel = Add<TKMQ42>(TModuleType::KMQ42, PanelBuild);
        auto window = Open<TConfigFormQ42>(panel);
        Find<QRadioButton>(*window, c.Dark ? "radioOnWhenDark" : "radioOnWhenLight").click();
        Level(*window, 1).setValue(c.Value1);
        Level(*window, 2).setValue(c.Value2);
        if (!c.Error) {
            ASSERT_TRUE(Close(*window));
            EXPECT_TRUE(Told.isEmpty());
            EXPECT_EQ(panel.PirMode(), c.Dark ? TPirMode::pirDark : TPirMode::pirLight);
            EXPECT_EQ(DarkLight(panel, TPirParamsE::pirParamsDark).Value(), c.DarkValue);
            EXPECT_EQ(DarkLight(panel, TPirParamsE::pirParamsLight).Value(), c.LightValue);
            continue;
        }
        // The head page control on "Touch Panel", its PIR pages on another sheet: both are brought forward.
        Find<QTabWidget>(*window, "pctrlPIR").setCurrentIndex(2);
        // Page 2 of the PIR control is not the dark/light page, so the refused close itself has to
        // bring that page forward.
        EXPECT_FALSE(Close(*window));
        // Compares the whole list: exactly one message, with the text for the chosen mode.
        EXPECT_EQ(Told, QStringList{c.Error});
        EXPECT_EQ(Find<QTabWidget>(*window, "pctrlConfiguration").currentWidget()->objectName(), "pctrlPIR");
        EXPECT_EQ(Find<QTabWidget>(*window, "pctrlPIR").currentWidget()->objectName(), "tsDarkLight");
        // Asked of the window and not of the application, so the answer does not depend on the
        // window being the active one.
        EXPECT_EQ(window->focusWidget(), &Level(*window, 2));
        // Levels put right, the window closes.
        Level(*window, 2).setValue(c.Value1);
        ASSERT_TRUE(Close(*window));
    }
}

TEST_F(GlassMotionPanelWindowTest, EachPanelTypeGetsItsTabsAndFitsALaptopScreen)
{
    struct TCase
    {
        TModuleType Type;
        QStringList Touch;
        QStringList Temperature;
        QStringList Head;
        // Whether the panel offers the mode cycle button; without it the three widgets checked
        // below must be hidden.
        bool ModeCycle;
        const char* SensitivityPage; // nullptr: none
    };
    const QStringList temperature{"General", "Presets", "Alarms", "Advanced"};
    const QStringList head{"Touch Panel", "Temperature Sensor", "PIR", "Programs"};
    const TCase cases[] = {
        {TModuleType::KMQ42,
         {"General", "Control", "Illumination", "Feedback mode", "Button mode", "Preferences", "Backlight"},
         temperature + QStringList{"Local control"}, head, true, nullptr},
        {TModuleType::KMQ42_2,
         {"General", "Control", "Illumination", "Feedback mode", "Button mode", "Preferences", "Sensitivity",
          "Backlight"},
         temperature + QStringList{"Local control"},
         {"Touch Panel", "Temperature Sensor", "PIR", "Calibration", "Programs"}, true, "TCap1188SensFrame"},
        {TModuleType::KMQ42_20, {"General", "Control", "Feedback mode", "Button mode", "Preferences", "Sensitivity"},
         temperature, head, false, "TCap1188AdvSensFrame"},
    };
    // On for all three types, yet just KMQ42_2 is expected to show "Calibration": the setting
    // alone does not bring the tab.
    Settings.Debug().SetShowCalibrationSettings(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Type));
        auto& panel = Add<TKMQ42>(c.Type, c.Type == TModuleType::KMQ42_20 ? 0x1601 : PanelBuild);
        // Made through the factory, so the test also covers which window class belongs to the type
        // and build. FormCreate and show are therefore called here by hand, and the unique_ptr
        // owns the window.
        std::unique_ptr<TConfigForm> window(ConfigWindowClassOf(c.Type, panel.Build())->Make(nullptr, panel, Settings));
        ASSERT_TRUE(window->FormCreate());
        window->show();
        EXPECT_EQ(VisibleTabs(*window, "pctrlTouchPanel"), c.Touch);
        EXPECT_EQ(VisibleTabs(*window, "pctrlTemperature"), c.Temperature);
        EXPECT_EQ(VisibleTabs(*window, "pctrlConfiguration"), c.Head);
        EXPECT_EQ(VisibleTabs(*window, "pctrlPIR"), (QStringList{"Dark / light", "Motion", "Light dependent motion",
                                                                 "Absence", "Sensitivity", "Advanced"}));
        // The pattern matches the page with and without "Adv" in its name, so a second or a wrong
        // sensitivity page would be noticed as well.
        const QList<QWidget*> sensitivity =
            window->findChildren<QWidget*>(QRegularExpression("^TCap1188(Adv)?SensFrame$"));
        // Stops on a wrong count, because front() below needs a list that is not empty.
        ASSERT_EQ(sensitivity.size(), c.SensitivityPage ? 1 : 0);
        if (c.SensitivityPage) {
            EXPECT_EQ(sensitivity.front()->objectName(), c.SensitivityPage);
        }
        // isHidden tells whether the widget itself was hidden. isVisible would also be false for a
        // widget that merely lies on a tab that is not in front.
        for (const char* name : {"radioSensorControl", "lblModeCycleButton", "imgModeCycle"})
            EXPECT_EQ(Find<QWidget>(*window, name).isHidden(), !c.ModeCycle) << name;
        EXPECT_FALSE(Find<QWidget>(*window, "radioOneButtonMode").isHidden());
        EXPECT_NE(window->findChild<QPushButton*>("btnOverview"), nullptr);

        auto& head = Find<QTabWidget>(*window, "pctrlConfiguration");
        for (int i = 0; i < head.count(); ++i) {
            head.setCurrentIndex(i);
            auto* inner = qobject_cast<QTabWidget*>(head.currentWidget());
            for (int j = 0; j < (inner ? inner->count() : 1); ++j) {
                // Hidden tabs still count in count(), so they have to be skipped here.
                if (inner && !inner->isTabVisible(j))
                    continue;
                if (inner)
                    inner->setCurrentIndex(j);
                // Lets the new page be laid out, so that the picture and the size below belong to
                // it.
                QCoreApplication::processEvents();
                EXPECT_TRUE(SaveScreenshot(*window, QStringLiteral("TConfigFormQ42_%1_%2_%3").arg(int(c.Type)).arg(i).arg(j)));
                // Measured on each page, since a page with more content could make the window grow
                // beyond 1366 x 768.
                EXPECT_LE(window->width(), 1366);
                EXPECT_LE(window->height(), 768);
            }
        }
        ASSERT_TRUE(Close(*window));
    }
}

TEST_F(GlassMotionPanelWindowTest, TheLevelsFollowTheOutputModeAndTheLightValueIsLive)
{
    auto& panel = Add<TKMQ42>(TModuleType::KMQ42_2, PanelBuild);
    // Light mode with two clearly different levels, so that a mix-up of the arrays would show in
    // the fields.
    panel.SetPirMode(TPirMode::pirLight);
    DarkLight(panel, TPirParamsE::pirParamsDark).SetValue(700);
    DarkLight(panel, TPirParamsE::pirParamsLight).SetValue(200);
    // Reaction time and timeout are stored as codes, not as seconds: 125 reads "3min15s" and 213
    // reads "1h15min" in the lists. Both are set in the dark array, and the window shows them
    // although light mode is on.
    DarkLight(panel, TPirParamsE::pirParamsDark).SetReactionTime(125);
    DarkLight(panel, TPirParamsE::pirParamsDark).SetTimeout(213);
    auto window = Open<TConfigFormQ42>(panel);

    // Light mode: value 1 is the light level.
    EXPECT_TRUE(Find<QRadioButton>(*window, "radioOnWhenLight").isChecked());
    EXPECT_EQ(Level(*window, 1).value(), 200);
    EXPECT_EQ(Level(*window, 2).value(), 700);
    EXPECT_EQ(LevelCaption(*window, 1), "value is lower than");
    EXPECT_EQ(LevelCaption(*window, 2), "value is higher than");
    EXPECT_EQ(Find<QComboBox>(*window, "cbDarkLightReactionTime").currentText(), "3min15s");
    EXPECT_EQ(Find<QComboBox>(*window, "cbDarkLightTimeout").currentText(), "1h15min");
    // The two captions change places, since field 1 is now the level for dark.
    Find<QRadioButton>(*window, "radioOnWhenDark").click();
    EXPECT_EQ(LevelCaption(*window, 1), "value is higher than");
    EXPECT_EQ(LevelCaption(*window, 2), "value is lower than");

    // The swatch runs against the number: the highest value, 1023, gives black and 0 gives white.
    ReportLightValue(panel, 1023);
    EXPECT_EQ(Find<QLabel>(*window, "lblCurrentValue").text(), "1023");
    EXPECT_EQ(SwatchGrey(*window), 0);
    // The button copies the reported light value into its field, so the report has to come first.
    Find<QPushButton>(*window, "btnDarkLightCurrentValue1").click();
    EXPECT_EQ(Level(*window, 1).value(), 1023);
    ReportLightValue(panel, 0);
    EXPECT_EQ(Find<QLabel>(*window, "lblCurrentValue").text(), "0");
    EXPECT_EQ(SwatchGrey(*window), 255);
    Find<QPushButton>(*window, "btnDarkLightCurrentValue2").click();
    EXPECT_EQ(Level(*window, 2).value(), 0);
    ReportLightValue(panel, 514); // 128.5 rounds to even
    // 514 / 4 = 128.5 becomes 128, and 255 - 128 = 127. Rounding up to 129 would give 126.
    EXPECT_EQ(SwatchGrey(*window), 127);

    // Now dark mode: value 1 goes into the dark array.
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(panel.PirMode(), TPirMode::pirDark);
    EXPECT_EQ(DarkLight(panel, TPirParamsE::pirParamsDark).Value(), 1023u);
    EXPECT_EQ(DarkLight(panel, TPirParamsE::pirParamsLight).Value(), 0u);
    // Both times stay in the dark array as they were; the change of mode does not move them.
    EXPECT_EQ(DarkLight(panel, TPirParamsE::pirParamsDark).ReactionTime(), 125);
    EXPECT_EQ(DarkLight(panel, TPirParamsE::pirParamsDark).Timeout(), 213);
}

TEST_F(GlassMotionPanelWindowTest, ALevelTheFieldCannotShowIsKeptUnlessEditedOrMoved)
{
    auto& panel = Add<TKMQ42>(TModuleType::KMQ42, PanelBuild);
    // In dark mode field 1 stands for the dark array, which gets the value that is out of range.
    ASSERT_EQ(panel.PirMode(), TPirMode::pirDark);
    // A panel never written holds 0xFFFF.
    DarkLight(panel, TPirParamsE::pirParamsDark).SetValue(0xFFFF);
    auto window = Open<TConfigFormQ42>(panel);
    // The field ends at 1023 and shows 0xFFFF as that. Closing without an edit must not write the
    // 1023 back.
    EXPECT_EQ(Level(*window, 1).value(), 1023);
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(DarkLight(panel, TPirParamsE::pirParamsDark).Value(), 0xFFFFu);
    EXPECT_EQ(DarkLight(panel, TPirParamsE::pirParamsLight).Value(), 128u);

    // Light mode moves it into the light array as far as the field shows it.
    window = Open<TConfigFormQ42>(panel);
    Find<QRadioButton>(*window, "radioOnWhenLight").click();
    // Field 1 holds 1023 after the change of mode. Light mode refuses a second level below the
    // first, so field 2 has to go up to 1023 too before the window can close.
    Level(*window, 2).setValue(1023);
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(DarkLight(panel, TPirParamsE::pirParamsLight).Value(), 1023u);
    // The 0xFFFF is gone now, because field 2 was edited and its value goes to the dark array in
    // light mode.
    EXPECT_EQ(DarkLight(panel, TPirParamsE::pirParamsDark).Value(), 1023u);
}

TEST_F(GlassMotionPanelWindowTest, ClosingKeepsWhatTheModuleReportedWhileOpen)
{
    auto& panel = Add<TKMQ42>(TModuleType::KMQ42, PanelBuild);
    auto window = Open<TConfigFormQ42>(panel);
    // The module's memory is read while the window is open.
    TPirParamArray& dark = DarkLight(panel, TPirParamsE::pirParamsDark);
    // These go straight into the model and not through the controls, so the window may still show
    // the old settings. The close must not write those over the new ones.
    panel.SetOneButtonMode(true);
    panel.SetPirMode(TPirMode::pirLight);
    panel.SetSensitivity(TPirSensitivity::pirLow);
    // One more than the present value, so the timeout differs from what the window was opened
    // with, whatever that was.
    dark.SetTimeout(dark.Timeout() + 1);
    const int timeout = dark.Timeout();
    ASSERT_TRUE(Close(*window));
    EXPECT_TRUE(panel.OneButtonMode());
    EXPECT_EQ(panel.PirMode(), TPirMode::pirLight);
    EXPECT_EQ(panel.Sensitivity(), TPirSensitivity::pirLow);
    EXPECT_EQ(dark.Timeout(), timeout);
}

TEST_F(GlassMotionPanelWindowTest, TheLightValueIsAskedEveryIntervalWhileTheWindowIsOpen)
{
    // The shared check gets the object name of this window's timer and the interval constant of
    // its class, so it follows a changed interval.
    ExpectLightValueRequestsWhileOpen<TConfigFormQ42>(TModuleType::KMQ42_20, -1, "tmrUpdate",
                                                      TConfigFormQ42::LightValueInterval);
}

TEST_F(GlassMotionPanelWindowTest, PanelSettingsReachTheModuleAfterAQuickWrite)
{
    constexpr uint8_t address = 0x24;
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    auto& twin = bus.Simulated.Add(std::make_unique<TSimulatedGlassPanel>(
        TModuleType::KMQ42, address, 0x0124, uint16_t(PanelBuild), FactoryImage(TModuleType::KMQ42, PanelBuild)));
    // Its status: light value 0x2BC = 700.
    twin.Status = {{0xED, 0, 0x20, 0xBC, 0, 0, 0, 0}};
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(address, address, 1, 10000));
    TModule& module = *bus.Installation.Modules().GetByAddress(address);
    ASSERT_TRUE(RunTransfer(module, false));
    auto& panel = dynamic_cast<TKMQ42&>(module);
    // The dialog changes all three settings, so each must start out different; otherwise the
    // read-back could pass without a write.
    ASSERT_EQ(panel.PirMode(), TPirMode::pirDark);
    ASSERT_EQ(panel.Sensitivity(), TPirSensitivity::pirMedium);
    ASSERT_FALSE(panel.OneButtonMode());

    // The answerer runs while ShowConfigurationForm is open. It captures the panel to watch the
    // light value arrive in the model.
    SetDialogAnswerer([&panel](QDialog& dialog) {
        dialog.findChild<QRadioButton*>("radioOnWhenLight")->click();
        dialog.findChild<QSpinBox*>("txtDarkLightValue1")->setValue(150);
        // The panel's light value, from its status answer.
        EXPECT_TRUE(WaitUntil([&panel] { return panel.LightValue() == 700; }, 10000));
        // Comes after the wait, because the button takes over the light value known at that
        // moment. It puts 700 in field 2, above the 150 in field 1, as light mode requires.
        dialog.findChild<QPushButton*>("btnDarkLightCurrentValue2")->click();
        auto* timeout = dialog.findChild<QComboBox*>("cbDarkLightTimeout");
        timeout->setCurrentIndex(timeout->findText("5min"));
        // setCurrentIndex alone does not send activated, which Qt keeps for a choice by the user.
        Q_EMIT timeout->activated(timeout->currentIndex());
        dialog.findChild<QRadioButton*>("rbSensitivity2")->click();
        dialog.findChild<QRadioButton*>("radioOneButtonMode")->click();
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings), int(TModalResult::mrOk));
    SetDialogAnswerer({});
    // Until this transfer the edits are in the model alone; it carries them to the simulated
    // panel.
    ASSERT_TRUE(RunTransfer(module, true));

    // What the module now holds, read by a fresh model.
    std::unique_ptr<TModule> written = ReadBackFrom(twin, TModuleType::KMQ42, module.Build());
    auto& readBack = dynamic_cast<TKMQ42&>(*written);
    const auto darkLight = [&readBack](TPirParamsE which) -> TPirParamArray& {
        return readBack.PirSensors().GetChannelBySubIdx(0)->PirParams().GetArrayE(which);
    };
    EXPECT_EQ(readBack.PirMode(), TPirMode::pirLight);
    // In light mode field 1 with 150 is the light level, and field 2 with the reported 700 the
    // dark one.
    EXPECT_EQ(darkLight(TPirParamsE::pirParamsLight).Value(), 150u);
    EXPECT_EQ(darkLight(TPirParamsE::pirParamsDark).Value(), 700u);
    // 132 is the stored code of the entry "5min".
    EXPECT_EQ(darkLight(TPirParamsE::pirParamsDark).Timeout(), 132);
    EXPECT_EQ(readBack.Sensitivity(), TPirSensitivity::pirHigh);
    EXPECT_TRUE(readBack.OneButtonMode());
    // Belongs to the choice of one-button mode: the cycle button has to be off in the panel
    // together with it.
    EXPECT_FALSE(readBack.PanelThermostat().CycleButton);
}

} // namespace
