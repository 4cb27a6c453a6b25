// The thermostat pages of the panels through their widgets in a small window that places them as
// the panel windows do: the temporary mode in days, hours and minutes, the alarms and their modes,
// the address and button rules, "Copy to" other panels, and set points that reach a simulated panel
// after a Quick Write.
#include "../ChannelWindowFixture.h"

#include "forms/config/pages/PanelThermostatPages.h"
#include "forms/config/pages/ThermostatAlarmPages.h"
#include "forms/config/pages/ThermostatLocalControlPages.h"

#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Models/PanelThermostat.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "support/LogCapture.h"
#include "support/ModelEndToEnd.h"
#include "support/ModalWindows.h"
#include "support/SimulatedGlassPanels.h"
#include "support/UiThread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QRegularExpression>
#include <QTreeView>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A panel type whose model has no thermostat channel; counts its serialisations.
class TPanelWithoutThermostat : public TModule
{
public:
    TPanelWithoutThermostat() : TModule(TModuleType::KMQ48) {}
    int GetMemorySize() const override { return 16; }
    // Public so that a test can set it back to 0 once the module is in the project, and then count
    // only what follows.
    int Serialised = 0;

protected:
    void DoSerialize(int targetBuild) override
    {
        // The base runs first, so the counter rises only for a serialisation that got through the
        // base class without an exception.
        TModule::DoSerialize(targetBuild);
        ++Serialised;
    }
};

// The seven pages on tabs, each given what a panel window gives it; pages the module cannot have
// are left out.
class TThermostatTestWindow : public TConfigForm
{
public:
    // Builds the tabs before the form is created. The pages get pointers into the module itself,
    // so the module must outlive the window, and what the pages save shows up in the module's own
    // fields.
    TThermostatTestWindow(QWidget* owner, TModule& module, const TApplicationSettings& settings)
        : TConfigForm(owner, module, settings)
    {
        auto* pages = new QTabWidget;
        // The tests reach the tab control by this object name to bring a page to the front.
        pages->setObjectName(QStringLiteral("pcMain"));
        SetHeadPageControl(pages);
        auto* layout = new QVBoxLayout(ClientArea());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pages);
        // Null for a module that is no glass panel. The older alarm page and the slim page then go
        // without their pointers, and the window can still be constructed for such a module.
        auto* panel = dynamic_cast<TGlassPanel*>(&module);
        auto* alarmsV1 = new TTemperatureAlarmV1Frame;
        auto* slim = new TTemperatureLocalControlSlimFrame;
        if (panel) {
            // The "too hot or too cold" choice of the older alarms is kept in the panel and not in
            // the thermostat's settings, so the page needs the addresses of both flags.
            alarmsV1->SetAlarms(&panel->PanelThermostat().HighAlarm1, &panel->PanelThermostat().HighAlarm2);
            slim->SetModeCycleEnabled(&panel->PanelThermostat().CycleButton);
        }
        // The order here is the order of the tabs. The local control page is appended last and
        // only for some panels, so the other pages keep the same index on every panel type.
        std::vector<std::pair<TConfigPart*, QString>> parts{{new TTemperatureGeneralFrame, "General"},
                                                             {new TTempSensorPresetFrame, "Preset"},
                                                             {new TTemperatureAlarmV2Frame, "Alarms"},
                                                             {alarmsV1, "Alarms V1"},
                                                             {new TTemperatureAdvancedFrame, "Advanced"},
                                                             {slim, "Slim"}};
        // The OLED thermostat is reached in two ways, by the panel's class or by an interface it
        // implements. If neither cast succeeds it stays null and the window has six tabs instead
        // of seven.
        TThermostat* oled = nullptr;
        if (auto* glass = dynamic_cast<TOledGlassPanel_V2*>(&module))
            oled = &glass->OledThermostat();
        if (auto* edgeLit = dynamic_cast<IEdgeLitOledThermostat*>(&module))
            oled = &edgeLit->GetThermostat();
        if (oled) {
            auto* local = new TTemperatureLocalControlFrame;
            local->SetThermostat(oled);
            parts.push_back({local, "Local control"});
        }
        // Each page is both placed on a tab and declared to the form as a part of it.
        for (const auto& [part, caption] : parts) {
            pages->addTab(part, caption);
            DeclarePart(part, part);
        }
    }
};

class PanelThermostatPagesTest : public ChannelWindowFixture
{
protected:
    // A build that keeps a memory image (build 0 stands for a module never read).
    static constexpr int PanelBuild = 0x1415;

    // The pages are looked up by object name, which the tests expect to equal the name of the
    // page's class.
    static QWidget& Page(QWidget& window, const char* name) { return Find<QWidget>(window, QString::fromLatin1(name)); }
    // The user picks the item of the combo.
    static void Choose(QComboBox& combo, int index)
    {
        combo.setCurrentIndex(index);
        // Qt emits activated only when a user picks an item, and setCurrentIndex alone does not do
        // it. Pages that listen for the user's choice would miss the change without this line.
        Q_EMIT combo.activated(index);
    }
    // The window's coalesced refresh has run.
    static void Settle() { QCoreApplication::processEvents(); }
    // A panel whose thermostat has a bus address, as a scan leaves it.
    template <typename T>
    T& AddPanel(TModuleType type)
    {
        T& panel = Add<T>(type, PanelBuild);
        // The result is dereferenced unchecked, so the type passed in must be one that has a panel
        // thermostat.
        TTemperatureSensorWithOutputs& thermostat = *FindPanelThermostat(panel);
        // The thermostat gets the panel's main address plus 0x40, cut to a byte: a panel at 0x21
        // would have its thermostat at 0x61. Without an address the thermostat pages are disabled.
        panel.Addresses().SetAddress(thermostat.AddressIdx(), uint8_t(panel.MainAddress() + 0x40));
        return panel;
    }
};

TEST_F(PanelThermostatPagesTest, TheTemporaryModeShowsTheSleepTimeInDaysHoursAndMinutes)
{
    struct TCase
    {
        // In minutes: 1500 is 1 day (1440) and 1 hour (60), so it shows as 1, 1 and 0.
        int SleepTime;
        int Days, Hours, Minutes;
        int SetDays, SetHours, SetMinutes; // -1: left as shown
        int Saved;
    };
    // The first two cases touch nothing and check that opening and closing keeps the value. In the
    // third, 44 * 1440 + 23 * 60 + 59 = 64799, which still fits the 16 bits of SleepTime. In the
    // last only the hours change, from 1 to 5, and the day that was shown must stay in the sum.
    const TCase cases[] = {
        {0, 0, 0, 0, -1, -1, -1, 0},
        {1500, 1, 1, 0, -1, -1, -1, 1500},
        {0, 0, 0, 0, 44, 23, 59, 64799},
        {1500, 1, 1, 0, -1, 5, -1, 1440 + 300},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.SleepTime);
        // Each case adds a panel of its own, so nothing saved by an earlier case can show in a
        // later one.
        auto& panel = AddPanel<TKMQ32>(TModuleType::KMQ32);
        panel.Thermostat().Settings().SleepTime = uint16_t(c.SleepTime);
        auto window = Open<TThermostatTestWindow>(panel);
        QWidget& advanced = Page(*window, "TTemperatureAdvancedFrame");
        auto& days = Find<QSpinBox>(advanced, "txtSleepDays");
        auto& hours = Find<QSpinBox>(advanced, "txtSleepHours");
        auto& minutes = Find<QSpinBox>(advanced, "txtSleepMinutes");
        EXPECT_EQ(days.value(), c.Days);
        EXPECT_EQ(hours.value(), c.Hours);
        EXPECT_EQ(minutes.value(), c.Minutes);
        if (c.SetDays >= 0)
            days.setValue(c.SetDays);
        if (c.SetHours >= 0)
            hours.setValue(c.SetHours);
        if (c.SetMinutes >= 0)
            minutes.setValue(c.SetMinutes);
        // The model is compared after the window has closed, as closing is the step that has to
        // bring the edits into the module.
        ASSERT_TRUE(Close(*window));
        EXPECT_EQ(panel.Thermostat().Settings().SleepTime, c.Saved);
    }
}

TEST_F(PanelThermostatPagesTest, AnAlarmInAModeHidesItsReferenceAndValueAndShowsTheStoredValueAgain)
{
    auto& panel = AddPanel<TKMQ32>(TModuleType::KMQ32);
    // Index 1 in the model is the alarm whose widgets end in 2. The reference points into the
    // panel, so the checks after closing read what the window saved.
    TTemperatureAlarm_V2& second = panel.Thermostat().Settings().Alarms_V2[1];
    second.SetMode(TTemperatureAlarmMode::tmHigh);
    second.SetRelative(true);
    second.SetValue(24.5);
    auto window = Open<TThermostatTestWindow>(panel);
    QWidget& alarms = Page(*window, "TTemperatureAlarmV2Frame");
    // isVisible is true only for widgets on the tab in front, so without this the checks for shown
    // fields would fail whatever the mode.
    Find<QTabWidget>(*window, "pcMain").setCurrentWidget(&alarms);
    auto& mode = Find<QComboBox>(alarms, "cbMode2");
    auto& reference = Find<QComboBox>(alarms, "cbReference2");
    auto& value = Find<QDoubleSpinBox>(alarms, "txtValue2");
    EXPECT_EQ(mode.currentText(), "Temperature above");
    EXPECT_EQ(reference.currentText(), "current target +/- offset");
    EXPECT_EQ(value.value(), 24.5);

    struct TCase
    {
        int Mode;
        bool Shown;
    };
    // Shown and hidden modes alternate on purpose: the value has to be 24.5 after each change, so
    // hiding the field may not clear it and showing it again may not reset it.
    const TCase cases[] = {{4, false}, {1, true}, {2, false}, {7, false}, {0, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mode);
        Choose(mode, c.Mode);
        Settle();
        EXPECT_EQ(reference.isVisible(), c.Shown);
        EXPECT_EQ(value.isVisible(), c.Shown);
        EXPECT_EQ(value.value(), 24.5);
    }
    // The window closes with the fields hidden. Entry 4 is saved as tmDay, and the relative flag
    // and the value must survive although the user can't see them at that moment.
    Choose(mode, 4);
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(second.Mode(), TTemperatureAlarmMode::tmDay);
    EXPECT_TRUE(second.Relative());
    EXPECT_EQ(second.Value(), 24.5);
}

TEST_F(PanelThermostatPagesTest, OlderAlarmsKeepTheirPairsFlagsInTheModule)
{
    auto& panel = AddPanel<TKMQ32>(TModuleType::KMQ32);
    // One flag serves two alarms: the first covers alarms 1 and 2, the second alarms 3 and 4. They
    // start out different, so a page that mixed up the pairs would fail at once.
    panel.PanelThermostat().HighAlarm1 = false;
    panel.PanelThermostat().HighAlarm2 = true;
    auto window = Open<TThermostatTestWindow>(panel);
    QWidget& alarms = Page(*window, "TTemperatureAlarmV1Frame");
    EXPECT_TRUE(Find<QRadioButton>(alarms, "rbTooCold12").isChecked());
    EXPECT_TRUE(Find<QRadioButton>(alarms, "rbTooHot34").isChecked());
    Find<QRadioButton>(alarms, "rbTooHot12").setChecked(true);
    Find<QRadioButton>(alarms, "rbTooCold34").setChecked(true);
    Find<QRadioButton>(alarms, "rbRelative").setChecked(true);
    // The third alarm field belongs to index 2 of the stored alarms, and the negative value checks
    // that the sign is kept.
    Find<QDoubleSpinBox>(alarms, "txtAlarm3").setValue(-55);
    ASSERT_TRUE(Close(*window));
    EXPECT_TRUE(panel.PanelThermostat().HighAlarm1);
    EXPECT_FALSE(panel.PanelThermostat().HighAlarm2);
    EXPECT_TRUE(panel.Thermostat().Settings().RelativeAlarms);
    EXPECT_EQ(panel.Thermostat().Settings().Alarms[2], -55);
}

TEST_F(PanelThermostatPagesTest, PagesAreDisabledWithAWarningWhileTheThermostatCannotBeSetHere)
{
    struct TCase
    {
        const char* Page;
        bool Address;      // the thermostat has a bus address
        bool CycleButton;  // the panel's mode-cycle button is on
        bool LocalSensor;  // the panel shows its local sensor
        // Null means that the page is usable: no warning is visible, its text is empty and the
        // panel with the settings is enabled.
        const char* Warning;
    };
    const char* const noAddress = "For additional temperature settings you need to assign an address to the thermostat";
    // The rows vary one condition at a time. The slim page needs both an address and the cycle
    // button, so it has a row for each of the two missing and one with both present. The local
    // control page is tried with the local sensor hidden and shown.
    const TCase cases[] = {
        {"TTempSensorPresetFrame", false, true, true, noAddress},
        {"TTempSensorPresetFrame", true, true, true, nullptr},
        {"TTemperatureAlarmV2Frame", false, true, true, noAddress},
        {"TTemperatureAdvancedFrame", false, true, true, noAddress},
        {"TTemperatureLocalControlSlimFrame", true, false, true,
         "Enable thermostat mode cycle button (under Touch panel > Control) to adjust these settings"},
        {"TTemperatureLocalControlSlimFrame", false, true, true, noAddress},
        {"TTemperatureLocalControlSlimFrame", true, true, true, nullptr},
        {"TTemperatureLocalControlFrame", true, true, false,
         "Show the local thermostat (under Sensors) to adjust these settings"},
        {"TTemperatureLocalControlFrame", true, true, true, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Page) + " " + std::to_string(c.Address) + std::to_string(c.CycleButton) +
                     std::to_string(c.LocalSensor));
        // Added without the AddPanel helper, because the case itself decides whether the
        // thermostat gets an address. This type also has the local control page, so one type
        // serves all the rows.
        auto& panel = Add<TKMQ38>(TModuleType::KMQ38);
        // 255 stands for "no address" here, and 0x40 is an address in use.
        panel.Addresses().SetAddress(panel.Thermostat().AddressIdx(), c.Address ? 0x40 : 255);
        panel.PanelThermostat().CycleButton = c.CycleButton;
        panel.SetLocalSensorVisibility(c.LocalSensor);
        auto window = Open<TThermostatTestWindow>(panel);
        QWidget& page = Page(*window, c.Page);
        // The page must be in front and the refresh must have run before isVisible says anything
        // about the warning.
        Find<QTabWidget>(*window, "pcMain").setCurrentWidget(&page);
        Settle();
        auto& warning = Find<QLabel>(page, "lblWarning");
        // The container that is enabled or disabled has a different name on different pages.
        // Exactly one of the four names must match, so that front() is the right widget and not
        // one of several.
        const QList<QWidget*> found = page.findChildren<QWidget*>(QRegularExpression("^pnl(Preset|Alarms|Settings|Control)$"));
        ASSERT_EQ(found.size(), 1);
        const QWidget* panelWidget = found.front();
        EXPECT_EQ(warning.isVisible(), c.Warning != nullptr);
        EXPECT_EQ(panelWidget->isEnabled(), c.Warning == nullptr);
        EXPECT_EQ(warning.text(), c.Warning ? c.Warning : "");
        ASSERT_TRUE(Close(*window));
    }
}

TEST_F(PanelThermostatPagesTest, ButtonBehaviourMapsToTheKeyPressAndTheOledThermostat)
{
    auto& panel = AddPanel<TKMQ38>(TModuleType::KMQ38);
    panel.PanelThermostat().CycleButton = true;
    panel.Thermostat().Settings().KeyPress = TKeyPress::keyLongPress;
    // The values are, in order, Locked, KeyPress and SleepTimer, as the checks below show. The key
    // press differs from the one in the thermostat's settings, so a page that used the wrong one
    // would show it.
    panel.OledThermostat() = {true, TKeyPress::keyShortPress, false};
    auto window = Open<TThermostatTestWindow>(panel);
    // Both pages have radio buttons named rbTemporary and rbAutomatic, so they have to be searched
    // for within their page and not in the whole window.
    QWidget& slim = Page(*window, "TTemperatureLocalControlSlimFrame");
    QWidget& local = Page(*window, "TTemperatureLocalControlFrame");
    EXPECT_TRUE(Find<QRadioButton>(slim, "rbTemporary").isChecked());
    EXPECT_TRUE(Find<QCheckBox>(local, "chkLocked").isChecked());
    EXPECT_TRUE(Find<QRadioButton>(local, "rbShortPress").isChecked());
    EXPECT_TRUE(Find<QRadioButton>(local, "rbAutomatic").isChecked());
    Find<QRadioButton>(slim, "rbAutomatic").setChecked(true);
    Find<QCheckBox>(local, "chkLocked").setChecked(false);
    Find<QRadioButton>(local, "rbLongPress").setChecked(true);
    Find<QRadioButton>(local, "rbTemporary").setChecked(true);
    ASSERT_TRUE(Close(*window));
    // On the slim page the choice is stored as a kind of key press: "temporary" was read from a
    // long press, and "automatic" is saved as a short one. The OLED thermostat keeps a key press
    // of its own and a separate SleepTimer flag for the same choice.
    EXPECT_EQ(panel.Thermostat().Settings().KeyPress, TKeyPress::keyShortPress);
    EXPECT_FALSE(panel.OledThermostat().Locked);
    EXPECT_EQ(panel.OledThermostat().KeyPress, TKeyPress::keyLongPress);
    EXPECT_TRUE(panel.OledThermostat().SleepTimer);
}

TEST_F(PanelThermostatPagesTest, ThePicturePlacesTheButtonsByPanelType)
{
    struct TCase
    {
        TModuleType Type;
        const char* Text;
        QRect Area;
    };
    // The rectangles are x, y, width and height. On KMQ38 the buttons form a two by two grid with
    // a gap of one: 107 wide, so the second column starts at 108. On KMQ51 "TEMP. UP" is a strip
    // of full height at the right, 162 + 88 = 250, and on KMQ51_20 "TEMP. DOWN" is a strip of full
    // width along the bottom.
    const TCase cases[] = {
        {TModuleType::KMQ38, "TEMP. UP", {108, 0, 107, 107}},
        {TModuleType::KMQ38_2, "MODE CYCLE", {0, 108, 107, 107}},
        {TModuleType::KMQ51, "TEMP. UP", {162, 0, 88, 250}},
        {TModuleType::KMQ51_20, "TEMP. DOWN", {0, 162, 250, 88}},
        {TModuleType::KMQ33, "TEMP. DOWN", {0, 125, 125, 125}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::vector<TThermostatButtonArea> areas = ThermostatButtonAreas(c.Type);
        ASSERT_EQ(areas.size(), 4u);
        // The area is found by its text, so the order of the four areas is left open.
        const auto found = std::find_if(areas.begin(), areas.end(),
                                        [&](const TThermostatButtonArea& a) { return a.Text == c.Text; });
        // Must stop the test here, because the next line dereferences the iterator.
        ASSERT_NE(found, areas.end());
        EXPECT_EQ(found->Area, c.Area);
    }
}

TEST_F(PanelThermostatPagesTest, AModuleWithoutAThermostatOpensNoWindow)
{
    auto& analog = Add<TModule>(TModuleType::KMQ46);
    // Created directly, without the Open helper, because here FormCreate is expected to refuse.
    TThermostatTestWindow window(nullptr, analog, Settings);
    // The capture has to exist before FormCreate runs, as the message is logged in there.
    TLogCapture log;
    EXPECT_FALSE(window.FormCreate());
    EXPECT_FALSE(log.LinesWith("Could not find temperature channel").isEmpty()) << log.Lines().join('\n').toStdString();
}

TEST_F(PanelThermostatPagesTest, CopyToWritesRangesAndSetsIntoTheChosenPanelsAndSerialisesEach)
{
    auto& own = AddPanel<TKMQ32>(TModuleType::KMQ32);
    auto& other = AddPanel<TKMQ30>(TModuleType::KMQ30);
    auto& notChosen = AddPanel<TKMQ31>(TModuleType::KMQ31);
    auto bare = std::make_unique<TPanelWithoutThermostat>();
    bare->Addresses().SetMainAddress(0x40);
    bare->SetBuild(PanelBuild);
    bare->FactoryDefaults();
    bare->SetCaption("Bare");
    // The project takes over the module. The reference is cast back to the test's own class to
    // reach the counter.
    auto& noThermostat = static_cast<TPanelWithoutThermostat&>(*Project.Modules().Add(std::move(bare)));
    // Model edits not yet in the images: only a serialised module shows them there.
    other.Thermostat().SetCaption("Copied");
    notChosen.Thermostat().SetCaption("Untouched");
    // Building the module and adding it may have serialised it already, so the count starts here.
    noThermostat.Serialised = 0;
    // A copy and not a reference, because the copy command changes the settings it is compared
    // with.
    const TThermostatSettings otherBefore = other.Thermostat().Settings();
    // Taken after the caption was changed in the model only. If the copy serialised this panel
    // too, "Untouched" would get into the image and the comparison at the end would fail.
    const TRawMemory notChosenImage = notChosen.Memory().ReadArray(0, notChosen.Memory().Size());

    auto window = Open<TThermostatTestWindow>(own);
    QWidget& preset = Page(*window, "TTempSensorPresetFrame");
    // These edits exist only in the widgets when "Copy to" is clicked, since the window is closed
    // at the very end. The copy therefore has to take what the page shows.
    Find<QDoubleSpinBox>(preset, "txtHeaterRangeMax").setValue(31);
    Find<QDoubleSpinBox>(preset, "txtHeaterDay").setValue(21.5);
    Find<QDoubleSpinBox>(preset, "txtCoolerSafe").setValue(-32);
    Find<QDoubleSpinBox>(preset, "txtCoolerRangeMin").setValue(12);
    QStringList offered;
    // The picker is modal: the click further down returns only when it has closed, so the answer
    // has to be in place beforehand.
    SetDialogAnswerer([&](QDialog& picker) {
        auto& list = *picker.findChild<QTreeView*>();
        QAbstractItemModel& model = *list.model();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString text = model.index(row, 0).data().toString();
            offered << text;
            // Ticks two of the entries, one with a thermostat and one without. The remaining one
            // is listed in "offered" but left unticked.
            if (text.contains(other.Caption()) || text.contains(noThermostat.Caption()))
                model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole);
        }
        picker.accept();
    });
    Find<QPushButton>(preset, "btnCopyTo").click();
    // The answerer refers to local variables of this test, so it is removed as soon as it has done
    // its work.
    SetDialogAnswerer({});
    // Three entries leave room for the three other panels but not for the panel being copied from.
    EXPECT_EQ(offered.size(), 3) << offered.join(", ").toStdString();

    const TThermostatSettings& copied = other.Thermostat().Settings();
    EXPECT_EQ(copied.HeaterRange.UpperBounds, 31);
    EXPECT_EQ(copied.HeaterSet.GetTemperature(TSensorMode::smDay), 21.5);
    EXPECT_EQ(copied.CoolerSet.GetTemperature(TSensorMode::smSafe), -32);
    EXPECT_EQ(copied.CoolerRange.LowerBounds, 12);
    // The hysteresis is edited on another page, so a copy from the preset page has to leave the
    // target's own value alone.
    EXPECT_EQ(copied.Hysteresis, otherBefore.Hysteresis);
    // Read back from the images the copy left.
    other.Thermostat().Settings() = TThermostatSettings();
    other.Deserialize();
    EXPECT_EQ(other.Thermostat().Settings().HeaterSet.GetTemperature(TSensorMode::smDay), 21.5);
    EXPECT_EQ(other.Thermostat().GetCaption(), "Copied");
    // Serialised once although it has no thermostat to write to: choosing a panel is enough.
    EXPECT_EQ(noThermostat.Serialised, 1);
    EXPECT_EQ(noThermostat.Caption(), "Bare");
    EXPECT_EQ(notChosen.Memory().ReadArray(0, notChosen.Memory().Size()), notChosenImage);
    ASSERT_TRUE(Close(*window));
}

// The factory image of a panel as a simulated one holds it.
std::vector<uint8_t> PanelImage(TModuleType type, int build)
{
    std::unique_ptr<TModule> factory = TModuleFactory::CreateModule(type);
    factory->SetBuild(build);
    factory->FactoryDefaults();
    factory->Serialize();
    const TRawMemory image = factory->Memory().ReadArray(0, factory->Memory().Size());
    return {image.begin(), image.end()};
}

TEST_F(PanelThermostatPagesTest, SetPointsAndTheirCopyReachThePanelsAfterAQuickWrite)
{
    constexpr int build = 0x1415;
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    std::vector<TSimulatedGlassPanel*> twins;
    for (const auto& [type, address] : {std::pair{TModuleType::KMQ32, uint8_t(0x21)}, {TModuleType::KMQ30, uint8_t(0x31)}}) {
        // The installation owns the simulated panels, and the list only keeps pointers to them,
        // which stay usable as long as "bus" does.
        twins.push_back(&bus.Simulated.Add(std::make_unique<TSimulatedGlassPanel>(
            type, address, uint16_t(0x0200 + address), uint16_t(build), PanelImage(type, build))));
        // The address next to the panel's own, 0x22 for 0x21 and 0x32 for 0x31. The thermostat is
        // expected to take it on further down.
        twins.back()->PageAddresses = {uint8_t(address + 1)};
    }
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(0x21, 0x31, 2, 10000));
    std::vector<TGlassPanel*> panels;
    for (TSimulatedGlassPanel* twin : twins) {
        // A cast to a reference throws when the scan has produced some other class, so a wrong
        // type ends the test here.
        auto& panel = dynamic_cast<TGlassPanel&>(*bus.Installation.Modules().GetByAddress(twin->Address));
        bus.Simulated.Send({twin->SubtypeFrame()});
        // The frame is handled in its own time, so the test waits until the thermostat has its
        // address. Without one the pages opened below would be disabled.
        ASSERT_TRUE(WaitUntil([&] { return panel.Thermostat().Address() == twin->Address + 1; }, 5000));
        // With false the transfer reads the panel. It comes before the edits, so that the module
        // starts from what its twin really holds.
        ASSERT_TRUE(RunTransfer(panel, false));
        panels.push_back(&panel);
    }

    auto window = Open<TThermostatTestWindow>(*panels[0]);
    QWidget& preset = Page(*window, "TTempSensorPresetFrame");
    Find<QDoubleSpinBox>(preset, "txtHeaterComfort").setValue(23.5);
    Find<QDoubleSpinBox>(preset, "txtCoolerRangeMax").setValue(35);
    Find<QDoubleSpinBox>(Page(*window, "TTemperatureAdvancedFrame"), "txtHysteresis").setValue(1.5);
    SetDialogAnswerer([](QDialog& picker) {
        QAbstractItemModel& model = *picker.findChild<QTreeView*>()->model();
        // Only two panels were detected and one of them is the source, so the first row is the
        // other panel.
        model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole);
        picker.accept();
    });
    Find<QPushButton>(preset, "btnCopyTo").click();
    SetDialogAnswerer({});
    ASSERT_TRUE(Close(*window));

    for (std::size_t i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(i);
        TGlassPanel& panel = *panels[i];
        // Limits the write to changes, which makes the byte comparison below meaningful: a changed
        // byte left out would differ between the twin and the module.
        panel.SetOnlyWriteChanges(true);
        ASSERT_TRUE(RunTransfer(panel, true));
        // Goes only as far as the truncated size, and stops at the first difference with its
        // address in the message.
        for (int addr = 0; addr < panel.GetTruncatedMemorySize(); ++addr)
            ASSERT_EQ(twins[i]->Byte(addr), panel.Memory().Data(addr)) << addr;
        panel.Thermostat().Settings() = TThermostatSettings();
        panel.Deserialize();
        const TThermostatSettings& written = panel.Thermostat().Settings();
        EXPECT_EQ(written.HeaterSet.GetTemperature(TSensorMode::smComfort), 23.5);
        EXPECT_EQ(written.CoolerRange.UpperBounds, 35);
        // The hysteresis was changed on the first panel only and is not part of the copy, so the
        // second one must not have 1.5.
        EXPECT_EQ(written.Hysteresis == 1.5, i == 0);
    }
}

TEST_F(PanelThermostatPagesTest, PagesLookRight)
{
    for (const TModuleType type : {TModuleType::KMQ38, TModuleType::KMQ51}) {
        // The plain base class is enough here, because the type decides which model is created and
        // the pages are reached through the window.
        TModule& panel = AddPanel<TModule>(type);
        auto window = Open<TThermostatTestWindow>(panel);
        auto& pages = Find<QTabWidget>(*window, "pcMain");
        for (int tab = 0; tab < pages.count(); ++tab) {
            pages.setCurrentIndex(tab);
            Settle();
            // The name is made of the type's number and the tab's index, so no picture overwrites
            // another.
            EXPECT_TRUE(SaveScreenshot(*window, QStringLiteral("PanelThermostat_%1_%2").arg(int(type)).arg(tab)));
            // Checked on each tab, since a page may make the window grow: it has to fit a screen
            // of 1366 by 768.
            EXPECT_LE(window->width(), 1366);
            EXPECT_LE(window->height(), 768);
        }
        ASSERT_TRUE(Close(*window));
    }
}

} // namespace
