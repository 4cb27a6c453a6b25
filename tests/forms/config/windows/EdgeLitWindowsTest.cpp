// The edge-lit panel windows through their widgets: the tabs of each panel type, the colour timer,
// the colour pages that follow a palette change, the light-value requests of the panel with a
// motion sensor, and panel settings that reach a simulated panel after a Quick Write.
#include "../ChannelWindowFixture.h"

#include "forms/config/windows/EdgeLitWindows.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/EdgeLitPir.h"
#include "Quorix/IO/Packet.h"
#include "support/ModalWindows.h"
#include "support/OnlineInstallation.h"
#include "support/SimulatedEdgeLit.h"
#include "support/UiThread.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <array>
#include <optional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A firmware build of the panels (the models refuse an image without one).
constexpr int EdgeLitBuild = 0x2310;

// The static helpers keep no state: modules come from the fixture through Add and windows through
// OpenWindowOf. Controls are reached by object name, so a renamed widget in a form has to be
// renamed here as well.
class EdgeLitWindowsTest : public ChannelWindowFixture
{
protected:
    // Hours, minutes, seconds, in the same order as the Shown and Edit arrays of the timer cases,
    // so that the arrays compare directly.
    static std::array<int, 3> ColorTimerFields(QWidget& window)
    {
        return {Find<QSpinBox>(window, "seHours").value(), Find<QSpinBox>(window, "seMinutes").value(),
                Find<QSpinBox>(window, "seSeconds").value()};
    }
    // The texts of the palette list of a colour page.
    static QStringList Entries(QWidget& page, const char* list)
    {
        // Searched inside the page and not in the whole window, because the ambient page and the
        // dark ambient page each have a list named cbTopEdge.
        auto& combo = Find<QComboBox>(page, QString::fromLatin1(list));
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    }
    // A picture of every tab, to look at.
    static void SaveEveryTab(QWidget& window, const QString& name)
    {
        auto& head = Find<QTabWidget>(window, "pctrlConfiguration");
        for (int i = 0; i < head.count(); ++i) {
            head.setCurrentIndex(i);
            // A head tab is either a tab control of its own or a plain page. For a plain page the
            // cast gives null, and the loop below then runs once, with j = 0.
            auto* inner = qobject_cast<QTabWidget*>(head.currentWidget());
            for (int j = 0; j < (inner ? inner->count() : 1); ++j) {
                if (inner)
                    inner->setCurrentIndex(j);
                // Lets the tab change be laid out and painted first; otherwise the picture could
                // still show the previous page.
                QCoreApplication::processEvents();
                // The name carries both tab positions: "name_1_2" is the third inner page of the
                // second head tab. A picture that fails is reported, and the remaining ones are
                // still taken.
                EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("%1_%2_%3").arg(name).arg(i).arg(j)));
            }
        }
        // Just the head control goes back to its first tab; the inner controls stay on their last
        // page.
        head.setCurrentIndex(0);
    }
};

TEST_F(EdgeLitWindowsTest, EachPanelTypeGetsItsOwnTabs)
{
    const QStringList edgeLighting{"Color palette", "Ambient colors", "Feedback colors", "Preferences", "?"};
    const QStringList temperature{"General", "Presets", "Alarms", "Advanced"};
    // The two types without edge lighting have a "Backlight" page under "Touch Panel" instead.
    // KMQ52 has its "Feedback mode" page under "Edge lighting", not under "Touch Panel".
    const struct
    {
        TModuleType Type;
        const char* Window;
        QStringList Head;
        QStringList Touch;
        QStringList EdgeLighting; // none: no edge lighting
    } cases[] = {
        {TModuleType::KMQ48, "TConfigFormEL", {"Touch Panel", "Edge lighting", "Temperature", "Programs"},
         {"General", "Button mode", "Settings", "Sensitivity", "Feedback mode"}, edgeLighting},
        {TModuleType::KMQ50_20, "TConfigFormEL", {"Touch Panel", "Edge lighting", "Temperature", "Programs"},
         {"General", "Button mode", "Settings", "Sensitivity", "Feedback mode"}, edgeLighting},
        {TModuleType::KMQ30_20, "TConfigFormEL", {"Touch Panel", "Temperature", "Programs"},
         {"General", "Button mode", "Settings", "Sensitivity", "Feedback mode", "Backlight"}, {}},
        {TModuleType::KMQ32_20, "TConfigFormEL", {"Touch Panel", "Temperature", "Programs"},
         {"General", "Button mode", "Settings", "Sensitivity", "Feedback mode", "Backlight"}, {}},
        {TModuleType::KMQ52, "TConfigFormQ52", {"Touch Panel", "Edge lighting", "PIR", "Temperature", "Programs"},
         {"General", "Button mode", "Settings", "Sensitivity"},
         {"Color palette", "Ambient colors", "Ambient colors (Dark)", "Feedback colors", "Feedback mode", "Preferences",
          "?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        TModule& module = Add<TModule>(c.Type, EdgeLitBuild);
        // Stops here if the model refused its image, since the tabs of such a module would prove
        // nothing.
        ASSERT_FALSE(module.ImageRefused());
        std::unique_ptr<TConfigForm> window = OpenWindowOf(module);
        EXPECT_EQ(window->objectName(), QLatin1String(c.Window));
        EXPECT_EQ(VisibleTabs(*window, "pctrlConfiguration"), c.Head);
        EXPECT_EQ(VisibleTabs(*window, "pctrlTouchPanel"), c.Touch);
        // An empty list demands that the tab control does not exist at all. A hidden one would
        // fail too, because findChild also returns hidden children.
        if (c.EdgeLighting.isEmpty())
            EXPECT_EQ(window->findChild<QTabWidget*>("pctrlEdgeLighting"), nullptr);
        else
            EXPECT_EQ(VisibleTabs(*window, "pctrlEdgeLighting"), c.EdgeLighting);
        EXPECT_EQ(VisibleTabs(*window, "pctrlTemperature"), temperature);
        if (c.Type == TModuleType::KMQ52) {
            EXPECT_EQ(VisibleTabs(*window, "pctrlPIR"),
                      (QStringList{"Dark / light", "Motion", "Motion (light dependent)", "Absence", "Advanced"}));
            EXPECT_EQ(VisibleTabs(*window, "pctrlLightDependentMotion"), (QStringList{"Motion 1 (LD)", "Motion 2 (LD)"}));
        }
        // KMQ50_20 and KMQ32_20 expect the same tabs as KMQ48 and KMQ30_20, so they get no
        // pictures. The type number in the name keeps KMQ48 and KMQ30_20 apart, which share one
        // window class.
        if (c.Type == TModuleType::KMQ48 || c.Type == TModuleType::KMQ52 || c.Type == TModuleType::KMQ30_20)
            SaveEveryTab(*window, window->objectName() + QString::number(int(c.Type)));
        EXPECT_TRUE(Close(*window));
    }
}

// Stored seconds, what the fields show, the edit (h, min., sec.; none: none) and what is stored after.
TEST_F(EdgeLitWindowsTest, TheColourTimerIsShownInHoursMinutesAndSeconds)
{
    // The seconds split as 5400 = 1 * 3600 + 30 * 60 and are put together the same way: 2 h, 0
    // min., 5 s gives 7205. 86399 is 23:59:59, the most the three fields can hold.
    const struct
    {
        TModuleType Type;
        uint32_t Stored;
        std::array<int, 3> Shown;
        // Without an edit the window is closed untouched, and the stored seconds must come back
        // unchanged.
        std::optional<std::array<int, 3>> Edit;
        uint32_t Saved;
    } cases[] = {
        {TModuleType::KMQ48, 5400, {1, 30, 0}, std::nullopt, 5400},
        {TModuleType::KMQ48, 86399, {23, 59, 59}, std::nullopt, 86399},
        {TModuleType::KMQ50, 61, {0, 1, 1}, std::array{2, 0, 5}, 7205},
        {TModuleType::KMQ52, 3599, {0, 59, 59}, std::array{0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        auto& panel = Add<TEdgeLit>(c.Type, EdgeLitBuild);
        // Set before the window is opened, since the fields are compared right after opening.
        panel.SetColorTime(c.Stored);
        std::unique_ptr<TConfigForm> window = OpenWindowOf(panel);
        EXPECT_EQ(ColorTimerFields(*window), c.Shown);
        EXPECT_EQ(Find<QSpinBox>(*window, "seHours").maximum(), 23);
        if (c.Edit) {
            Find<QSpinBox>(*window, "seHours").setValue((*c.Edit)[0]);
            Find<QSpinBox>(*window, "seMinutes").setValue((*c.Edit)[1]);
            Find<QSpinBox>(*window, "seSeconds").setValue((*c.Edit)[2]);
        }
        // The model is read after the close, so a window that refuses to close ends the test here.
        ASSERT_TRUE(Close(*window));
        EXPECT_EQ(panel.ColorTime(), c.Saved);
    }
}

TEST_F(EdgeLitWindowsTest, APaletteChangeRefreshesTheColourPages)
{
    // One type without and one with the page for the dark ambient colors.
    for (const TModuleType type : {TModuleType::KMQ49, TModuleType::KMQ61_20}) {
        SCOPED_TRACE(int(type));
        auto& panel = Add<TEdgeLit>(type, EdgeLitBuild);
        std::unique_ptr<TConfigForm> window = OpenWindowOf(panel);
        // Runs parallel to the lists below: entry i is the page that holds list i. A type without
        // the dark page has a null entry, which the check at the end skips.
        const std::vector<QWidget*> pages{
            &Find<QWidget>(*window, "TLedAmbientColorFrame"), &Find<QWidget>(*window, "TLedFeedbackColorFrame"),
            type == TModuleType::KMQ61_20 ? &Find<QWidget>(*window, "TLedDarkAmbientColorFrame") : nullptr};
        const char* const lists[] = {"cbTopEdge", "cbContinuousTop", "cbTopEdge"};

        auto& palette = Find<QTreeWidget>(*window, "lvPalette");
        // Row 1 is the second color. The model counts from 0 and the lists number from 1, hence
        // Item(1) and "2. Sea" below.
        palette.setCurrentItem(palette.topLevelItem(1));
        // Has to be in place before the action is triggered, because the dialog is answered while
        // trigger() is still running.
        SetDialogAnswerer([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("edtColorName")->setText(QStringLiteral("Sea"));
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        Find<QAction>(*window, "actEditColor").trigger();
        SetDialogAnswerer({});
        // The new name must be in the model first; without it, the lists below would say nothing
        // about a refresh.
        ASSERT_EQ(panel.GetColorPalettes().Item(1).Name(), "Sea");
        // Checked while the window is still open: the pages have to follow the change without
        // being opened again.
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (pages[i]) {
                EXPECT_TRUE(Entries(*pages[i], lists[i]).contains(QStringLiteral("2. Sea"))) << i;
            }
        }
        EXPECT_TRUE(Close(*window));
    }
}

TEST_F(EdgeLitWindowsTest, TheLightValueIsAskedEveryIntervalWhileTheWindowIsOpen)
{
    // The timer is found by its object name, and the interval comes from the window's own
    // constant, so a changed interval needs no change here.
    ExpectLightValueRequestsWhileOpen<TConfigFormQ52>(TModuleType::KMQ52, EdgeLitBuild, "tmrUpdateLight",
                                                      TConfigFormQ52::LightValueInterval);
}

TEST_F(EdgeLitWindowsTest, PanelSettingsReachTheModuleAfterAQuickWrite)
{
    constexpr uint8_t address = 0x26;
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    // The installation takes ownership of the simulated panel; the reference stays for reading its
    // memory back at the end.
    auto& twin = bus.Simulated.Add(std::make_unique<TSimulatedEdgeLitPanel>(
        TModuleType::KMQ48, address, 0x0126, uint16_t(EdgeLitBuild), FactoryImage(TModuleType::KMQ48, EdgeLitBuild), 0x66));
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(address, address, 1, 10000));
    TModule& module = *bus.Installation.Modules().GetByAddress(address);
    // Fills the model from the panel. The same call with true, after the dialog, writes the model
    // to the panel.
    ASSERT_TRUE(RunTransfer(module, false));
    auto& panel = dynamic_cast<TEdgeLit&>(module);
    // Each starting value must differ from what the dialog sets. If one were equal already, the
    // read-back would pass without anything having been written.
    ASSERT_TRUE(panel.KeyBeep());
    ASSERT_NE(panel.ColorTime(), 5400u);
    ASSERT_NE(panel.GetAmbientLightingParams().TopEdgePaletteIndex, 5);

    // No message is expected, so one counts as a failure. It is still answered with OK, so that
    // the run can go on.
    SetMessageBoxAnswerer([](QMessageBox& box) {
        ADD_FAILURE() << box.text().toStdString();
        return QMessageBox::Ok;
    });
    SetDialogAnswerer([](QDialog& dialog) {
        // A click toggles the box, so it switches the beep off only because the beep was on
        // before.
        dialog.findChild<QCheckBox*>("chkKeyBeep")->click();
        dialog.findChild<QSpinBox*>("seHours")->setValue(1);
        dialog.findChild<QSpinBox*>("seMinutes")->setValue(30);
        dialog.findChild<QSpinBox*>("seSeconds")->setValue(0);
        auto* top = dialog.findChild<QWidget*>("TLedAmbientColorFrame")->findChild<QComboBox*>("cbTopEdge");
        // Looks the entry up by the palette index stored as its data, not by its row in the list.
        top->setCurrentIndex(top->findData(5));
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand for the handlers that wait for it.
        Q_EMIT top->activated(top->currentIndex());
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    // Returns once the answerer has clicked btnOK. The edits are then in the model, and the panel
    // gets them with the transfer below.
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings), int(TModalResult::mrOk));
    SetDialogAnswerer({});
    ASSERT_TRUE(RunTransfer(module, true));

    // What the module now holds, read by a fresh model.
    std::unique_ptr<TModule> written = ReadBackFrom(twin, TModuleType::KMQ48, module.Build());
    auto& readBack = dynamic_cast<TEdgeLit&>(*written);
    EXPECT_FALSE(readBack.KeyBeep());
    EXPECT_EQ(readBack.ColorTime(), 5400u);
    EXPECT_EQ(readBack.GetAmbientLightingParams().TopEdgePaletteIndex, 5);
}

} // namespace
