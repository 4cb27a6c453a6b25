// The thermostat controller and temperature sensor windows through their widgets: the temporary
// mode in days, hours and minutes, the status timer, the LCD percentages, the masked PIN, the sensor
// and zone lists with their steps; set points that reach a simulated sensor after a Quick Write.
#include "../ChannelWindowFixture.h"

#include "forms/config/factory/WindowFactory.h"
#include "forms/config/pages/ThermostatProgramPages.h"
#include "forms/config/windows/TemperatureSensorWindow.h"
#include "forms/config/windows/ThermostatControllerWindow.h"

#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Utils/Address.h"
#include "support/SimulatedTemperatureSensors.h"
#include "support/SimulatedThermostatController.h"
#include "support/UiThread.h"

#include <QAbstractButton>
#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSlider>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <stdexcept>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A build that keeps a memory image (build 0 stands for a module never read).
constexpr int ModuleBuild = 0x1409;

// Runs both windows on modules added to the fixture, with no bus connected. Widgets are fetched by
// object name, list rows are picked with Select, and message boxes are answered by a handler that
// stores their text in Told. The end-to-end tests further down do not use this class: they set up
// their own settings folder and a simulated bus.
class ThermostatWindowsTest : public ChannelWindowFixture
{
protected:
    // Throws with the widget's name when nothing matches, so a renamed widget fails the one test
    // and says which name was missing. The search starts at parent, which lets a test limit it to
    // one page. Timers and actions are found in the same way as widgets, since findChild covers
    // any QObject.
    template <typename T>
    static T& Find(QWidget& parent, const char* name)
    {
        T* widget = parent.findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            throw std::runtime_error(name);
        return *widget;
    }
    // Current item and selection are separate states in a tree widget, so both are set for code
    // that looks at either. The row must exist, because topLevelItem returns null outside the
    // list.
    static void Select(QTreeWidget& list, int row)
    {
        list.setCurrentItem(list.topLevelItem(row));
        list.topLevelItem(row)->setSelected(true);
    }
    // Answers every message box with the button and keeps its text.
    void AnswerBoxes(QMessageBox::StandardButton answer)
    {
        // A later call changes the answer, which the hiding test uses to go from No to Yes. The
        // handler writes to Told through this, so it may only run while the test object lives.
        SetMessageBoxAnswerer([this, answer](QMessageBox& box) {
            Told << box.text();
            return answer;
        });
    }
    // Each step is built with the list it will belong to, and the list then takes ownership. The
    // steps keep the values they are constructed with.
    static void AddSteps(TProgramSteps& steps, int count)
    {
        for (int i = 0; i < count; ++i)
            steps.Add(std::make_unique<TProgramStep>(&steps));
    }
    // Texts in the order the boxes appeared. Comparing the whole list also catches a box too many.
    QStringList Told;
};

TEST_F(ThermostatWindowsTest, TheTemporaryModeShowsTheSleepTimeInDaysHoursAndMinutesAndKeepsTheUneditedParts)
{
    struct TCase
    {
        int SleepTime;
        int Days, Hours, Minutes;
        const char* Edit; // the spin the user sets, or none
        int EditValue;
        int Saved;
    };
    // The sleep time is in minutes: 1500 is 1 * 1440 + 1 * 60 + 0, shown as 1 day, 1 hour and 0
    // minutes. Changing one spin replaces its part only, so 5 hours gives 1440 + 300 = 1740, 0
    // days leaves 60, and 59 minutes gives 1559. The third row, 44 days, 23 hours and 59 minutes,
    // is 64799 and must survive without loss.
    const TCase cases[] = {
        {1500, 1, 1, 0, nullptr, 0, 1500},
        {0, 0, 0, 0, nullptr, 0, 0},
        {44 * 1440 + 23 * 60 + 59, 44, 23, 59, nullptr, 0, 44 * 1440 + 23 * 60 + 59},
        {1500, 1, 1, 0, "txtSleepHours", 5, 1440 + 300},
        {1500, 1, 1, 0, "txtSleepDays", 0, 60},
        {1500, 1, 1, 0, "txtSleepMinutes", 59, 1559},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.SleepTime);
        auto& module = Add<TKMQ12>(TModuleType::KMQ12);
        module.Sensor().Settings().SleepTime = c.SleepTime;
        auto window = Open<TConfigFormTS>(module);
        EXPECT_EQ(Find<QSpinBox>(*window, "txtSleepDays").value(), c.Days);
        EXPECT_EQ(Find<QSpinBox>(*window, "txtSleepHours").value(), c.Hours);
        EXPECT_EQ(Find<QSpinBox>(*window, "txtSleepMinutes").value(), c.Minutes);
        // Cases without an edit go straight to Close, which checks that splitting the time and
        // adding it up again changes nothing.
        if (c.Edit)
            Find<QSpinBox>(*window, c.Edit).setValue(c.EditValue);
        ASSERT_TRUE(Close(*window));
        EXPECT_EQ(module.Sensor().Settings().SleepTime, c.Saved);
    }
}

TEST_F(ThermostatWindowsTest, TheSensorWindowWritesTheSetsPerModeAndItsStatusTimerStopsAtTheFirstOfflineTick)
{
    auto& module = Add<TKMQ12>(TModuleType::KMQ12);
    auto window = Open<TConfigFormTS>(module);
    EXPECT_EQ(TabTexts(Find<QTabWidget>(*window, "pcMain")), QStringList({"General", "Communication", "Advanced"}));
    // One value goes into the heating set and one into the cooling set, each for a different mode,
    // so a mix-up of sets or modes would show after Close.
    Find<QDoubleSpinBox>(*window, "txtHeatComfort").setValue(22.5);
    Find<QDoubleSpinBox>(*window, "txtCoolSafe").setValue(-55);
    Find<QLineEdit>(*window, "txtSensorName").setText("Living");
    // setText does not send textEdited, so the signal that typing would cause is sent by hand.
    Q_EMIT Find<QLineEdit>(*window, "txtSensorName").textEdited("Living");

    auto& timer = Find<QTimer>(*window, "tmrStatus");
    EXPECT_TRUE(timer.isActive());
    // Brings the next tick almost at once instead of after the normal interval. No bus is
    // connected in this test, so the module is offline when the timer fires.
    timer.setInterval(1);
    EXPECT_TRUE(WaitUntil([&] { return !timer.isActive(); }, 10000));

    ASSERT_TRUE(Close(*window));
    const TSensorSettings& settings = module.Sensor().Settings();
    EXPECT_EQ(settings.HeatingSet.GetTemperature(TSensorMode::smComfort), 22.5);
    EXPECT_EQ(settings.CoolingSet.GetTemperature(TSensorMode::smSafe), -55);
    EXPECT_EQ(module.Sensor().GetCaption(), "Living");
}

TEST_F(ThermostatWindowsTest, TheDifferentialSensorsAddressIsShownAndKeptAsRead)
{
    auto& module = Add<TKMQ12>(TModuleType::KMQ12);
    // 0xFF stands for no sensor and is shown as empty text, while 0x2A is shown as a formatted
    // address. The same module serves both passes, so the value is set anew before each window
    // opens. Closing must give back the stored byte, also when the edit is empty.
    for (const uint8_t stored : {uint8_t(0x2A), uint8_t(0xFF)}) {
        module.Sensor().Settings().DifferentialSensor = stored;
        auto window = Open<TConfigFormTS>(module);
        auto& address = Find<QLineEdit>(*window, "txtDifferentialAddress");
        EXPECT_EQ(address.text(), stored == 0xFF ? QString() : FormatAddress(stored));
        EXPECT_TRUE(address.isReadOnly());
        ASSERT_TRUE(Close(*window));
        EXPECT_EQ(module.Sensor().Settings().DifferentialSensor, stored);
    }
}

TEST_F(ThermostatWindowsTest, LcdLevelsShowTheirTrackBarAsAPercentageOf74)
{
    auto& module = Add<TKMQ14>(TModuleType::KMQ14);
    // The levels run from 0 to 74, so 37 shows as 50%, 74 as 100% and 0 as 0%.
    module.SetContrast(37);
    module.DayTimer().SetValue(74);
    module.NightTimer().SetValue(0);
    auto window = Open<TConfigFormTC>(module);
    EXPECT_EQ(Find<QLabel>(*window, "lblContrast").text(), "50%");
    EXPECT_EQ(Find<QLabel>(*window, "lblDayLevel").text(), "100%");
    EXPECT_EQ(Find<QLabel>(*window, "lblNightLevel").text(), "0%");
    Find<QSlider>(*window, "tbNightLevel").setValue(1);
    // 1 of 74 is about 1.35%, shown without decimals as 1%. The label follows the slider before
    // anything is saved.
    EXPECT_EQ(Find<QLabel>(*window, "lblNightLevel").text(), "1%");
    ASSERT_TRUE(Close(*window));
    // The model receives the slider's position and not the percentage. The contrast stays 37 even
    // though its label reads 50%.
    EXPECT_EQ(module.NightTimer().Value(), 1);
    EXPECT_EQ(module.Contrast(), 37);
}

TEST_F(ThermostatWindowsTest, ThePinIsMaskedUntilRevealedAndStaysInTheImage)
{
    // The build is passed because the test reads the code back from the memory image, which needs
    // a module that keeps one.
    auto& module = Add<TKMQ14>(TModuleType::KMQ14, ModuleBuild);
    module.SetPinCode("1234");
    auto window = Open<TConfigFormTC>(module);
    auto& pin = Find<QLineEdit>(*window, "txtPinCode");
    EXPECT_EQ(pin.echoMode(), QLineEdit::Password);
    // The masked mode changes only what is drawn; text() still returns the real code.
    EXPECT_EQ(pin.text(), "1234");
    auto& reveal = Find<QAction>(*window, "actShowPin");
    reveal.trigger();
    EXPECT_EQ(pin.echoMode(), QLineEdit::Normal);
    // The same action works as a switch, so a second trigger masks the code again.
    reveal.trigger();
    EXPECT_EQ(pin.echoMode(), QLineEdit::Password);
    // Only digits can be typed.
    pin.clear();
    // Key events pass through the edit's input checks, which setText would not do for a validator.
    // The letter is dropped and typing goes on, so "9a8" leaves "98".
    QTest::keyClicks(&pin, "9a8");
    EXPECT_EQ(pin.text(), "98");
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(module.PinCode(), "98");

    // Read back from the image the window left.
    module.SetPinCode("0000");
    // The model was just given another code, so finding "98" after this call proves that it came
    // from the image.
    module.Deserialize();
    EXPECT_EQ(module.PinCode(), "98");

    // A code of bytes that no digit gives stays as the module holds it while the edit is untouched.
    const std::vector<uint8_t> held{0xD0, 0x00, 0xFE, 0x0A};
    // The four bytes of the code start at 227. They are written into the image directly because
    // they do not come from digits, and Deserialize then brings them into the model.
    module.Memory().WriteArray(227, held);
    module.Deserialize();
    auto again = Open<TConfigFormTC>(module);
    ASSERT_TRUE(Close(*again));
    // Compares the raw bytes, since the code as text might not show that one of them had changed.
    EXPECT_EQ(module.Memory().ReadArray(227, 4), held);
}

TEST_F(ThermostatWindowsTest, TheSensorListShowsZonesStepsAndHidingRemovesTheSteps)
{
    auto& controller = Add<TKMQ14>(TModuleType::KMQ14);
    controller.ZonePrograms().GetProgram(3).SetCaption("Kitchen");
    struct TCase
    {
        int Zone;
        bool Shown;
        const char* ZoneText;
    };
    // Only a sensor that is shown on the controller and assigned to a named zone gets that zone's
    // name. Zone 0 and ZoneCount, one past the last index, both read "None", and so does the last
    // sensor, which is in zone 3 but hidden.
    const TCase cases[] = {
        {3, true, "Kitchen"}, {0, true, "None"}, {TZonePrograms::ZoneCount, true, "None"}, {3, false, "None"}};
    std::vector<TKMQ12*> sensors;
    for (const TCase& c : cases) {
        auto& sensor = Add<TKMQ12>(TModuleType::KMQ12);
        sensor.Sensor().Settings().Zone = c.Zone;
        // GetBySensor makes an entry for a sensor that has none, and that entry is what makes the
        // sensor visible. The hidden case must therefore skip the call altogether.
        if (c.Shown)
            AddSteps(controller.SensorPrograms().GetBySensor(sensor).ProgramSteps(), 2);
        sensors.push_back(&sensor);
    }
    auto window = Open<TConfigFormTC>(controller);
    auto& list = Find<QTreeWidget>(*window, "VTS");
    // Stops the test if the row count is wrong, before rows are read by index. The rows are
    // expected in the order in which the sensors were added.
    ASSERT_EQ(list.topLevelItemCount(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.topLevelItem(i)->text(0), sensors[std::size_t(i)]->FullCaption());
        EXPECT_EQ(list.topLevelItem(i)->text(1), cases[i].ZoneText);
        EXPECT_EQ(list.topLevelItem(i)->text(2), cases[i].Shown ? "2" : "0");
    }

    // Row 0 is the shown sensor in zone 3, so it can be hidden but not shown again.
    Select(list, 0);
    auto& show = Find<QAction>(*window, "actShow");
    auto& hide = Find<QAction>(*window, "actHide");
    EXPECT_FALSE(show.isEnabled());
    EXPECT_TRUE(hide.isEnabled());
    EXPECT_FALSE(Find<QAction>(*window, "actChangeZone").isEnabled()); // offline
    // The zone page has a step list with the same name, so the search starts at the sensor page.
    auto& steps = Find<QTreeWidget>(Find<QWidget>(*window, "TSensorProgramsPage"), "VTP");
    EXPECT_EQ(steps.topLevelItemCount(), 2);

    // Hiding asks first. With No the entry and its two steps must remain; with Yes the entry goes,
    // after which FindBySensor returns null.
    AnswerBoxes(QMessageBox::No);
    hide.trigger();
    EXPECT_EQ(list.topLevelItem(0)->text(2), "2");
    AnswerBoxes(QMessageBox::Yes);
    hide.trigger();
    EXPECT_EQ(controller.SensorPrograms().FindBySensor(*sensors[0]), nullptr);
    EXPECT_EQ(list.topLevelItem(0)->text(1), "None");
    EXPECT_TRUE(show.isEnabled());
    // Showing the sensor again makes a new entry. The zone name returns because the sensor itself
    // still holds zone 3, but the two steps were lost with the old entry, so the count is 0.
    show.trigger();
    ASSERT_NE(controller.SensorPrograms().FindBySensor(*sensors[0]), nullptr);
    EXPECT_EQ(list.topLevelItem(0)->text(1), "Kitchen");
    EXPECT_EQ(list.topLevelItem(0)->text(2), "0");
    EXPECT_EQ(steps.topLevelItemCount(), 0);
    ASSERT_TRUE(Close(*window));
}

TEST_F(ThermostatWindowsTest, ShowingASensorBeyond32IsRefused)
{
    auto& controller = Add<TKMQ14>(TModuleType::KMQ14);
    // Fills the controller to its limit by asking for an entry per sensor.
    for (int i = 0; i < TSensorPrograms::Limit; ++i)
        controller.SensorPrograms().GetBySensor(Add<TKMQ12>(TModuleType::KMQ12));
    auto& extra = Add<TKMQ12>(TModuleType::KMQ12);
    auto window = Open<TConfigFormTC>(controller);
    auto& list = Find<QTreeWidget>(*window, "VTS");
    // The extra sensor was added last. Rows count from 0, so with 32 sensors before it, it stands
    // on row 32.
    Select(list, TSensorPrograms::Limit);
    AnswerBoxes(QMessageBox::Ok);
    Find<QAction>(*window, "actShow").trigger();
    // The refusal must come as exactly one message, and the checks that follow show that no entry
    // was made for the extra sensor.
    EXPECT_EQ(Told, QStringList("You have reached the maximum number of visible sensors (32) on this module"));
    EXPECT_EQ(controller.SensorPrograms().FindBySensor(extra), nullptr);
    EXPECT_EQ(controller.SensorPrograms().Count(), TSensorPrograms::Limit);
    ASSERT_TRUE(Close(*window));
}

TEST_F(ThermostatWindowsTest, ZonesButTheFirstCanBeRenamedAndAnEditedStepIsShownAtOnce)
{
    auto& controller = Add<TKMQ14>(TModuleType::KMQ14);
    AddSteps(controller.ZonePrograms().GetProgram(1).ProgramSteps(), 1);
    auto window = Open<TConfigFormTC>(controller);
    auto& zones = Find<QTreeWidget>(*window, "VTZ");
    ASSERT_EQ(zones.topLevelItemCount(), TZonePrograms::ZoneCount);
    auto& rename = Find<QAction>(*window, "actRename");
    // The first row is zone 0, which the sensor list shows as "None", so its name is fixed and the
    // action stays disabled.
    Select(zones, 0);
    EXPECT_FALSE(rename.isEnabled());
    Select(zones, 1);
    EXPECT_TRUE(rename.isEnabled());
    // Changing the item's text sends itemChanged, as finishing an edit in the list does. The
    // window must pass the name on to the model without waiting for Close.
    zones.topLevelItem(1)->setText(0, "Bedrooms");
    EXPECT_EQ(controller.ZonePrograms().GetProgram(1).Caption(), "Bedrooms");
    // The second column counts the steps, and renaming must leave it as it was.
    EXPECT_EQ(zones.topLevelItem(1)->text(1), "1");

    QWidget& page = Find<QWidget>(*window, "TZoneProgramsPage");
    auto& steps = Find<QTreeWidget>(page, "VTP");
    Select(steps, 0);
    // Has to be in place before the action is triggered, because the step dialog is answered while
    // trigger is still running.
    SetDialogAnswerer([](QDialog& dialog) {
        dialog.findChild<QAbstractButton*>(QStringLiteral("btnNight"))->click();
        dialog.accept();
    });
    Find<QAction>(page, "actEdit").trigger();
    // Both the model and the row are checked while the window is open, so neither may depend on
    // closing it.
    EXPECT_EQ(controller.ZonePrograms().GetProgram(1).ProgramSteps()[0]->TargetMode(), TSensorMode::smNight);
    EXPECT_EQ(steps.topLevelItem(0)->text(0), "Night/I");
    ASSERT_TRUE(Close(*window));
}

TEST_F(ThermostatWindowsTest, WindowsLookRight)
{
    auto& controller = Add<TKMQ14>(TModuleType::KMQ14);
    auto& sensor = Add<TKMQ12>(TModuleType::KMQ12);
    AddSteps(controller.SensorPrograms().GetBySensor(sensor).ProgramSteps(), 3);
    auto tc = Open<TConfigFormTC>(controller);
    auto& pages = Find<QTabWidget>(*tc, "pcMain");
    for (int tab = 0; tab < pages.count(); ++tab) {
        pages.setCurrentIndex(tab);
        // Selects the sensor on each pass, so that its three steps are there to be drawn when
        // their page is in front.
        Select(Find<QTreeWidget>(*tc, "VTS"), 0);
        EXPECT_TRUE(SaveScreenshot(*tc, QStringLiteral("TConfigFormTC_%1").arg(tab)));
        EXPECT_LE(tc->width(), 1366);
        EXPECT_LE(tc->height(), 768);
    }
    ASSERT_TRUE(Close(*tc));
    auto ts = Open<TConfigFormTS>(sensor);
    auto& tsPages = Find<QTabWidget>(*ts, "pcMain");
    for (int tab = 0; tab < tsPages.count(); ++tab) {
        tsPages.setCurrentIndex(tab);
        EXPECT_TRUE(SaveScreenshot(*ts, QStringLiteral("TConfigFormTS_%1").arg(tab)));
    }
    ASSERT_TRUE(Close(*ts));
}

TEST(ThermostatWindowsEndToEnd, SetPointsWrittenFromTheSensorWindowReachTheModuleAfterAQuickWrite)
{
    // There is no fixture here, so the catalogues, the model classes and the settings files are
    // set up by the test. The folder is declared before the settings, so it is removed only after
    // they are destroyed.
    CreateCatalogues();
    RegisterModelClasses();
    QTemporaryDir folder;
    TApplicationSettings settings{{folder.filePath("settings.ini"), folder.filePath("language.ini"),
                                   folder.filePath("credentials")}};
    std::unique_ptr<TModule> factory = TModuleFactory::CreateModule(TModuleType::KMQ12);
    factory->SetBuild(ModuleBuild);
    factory->FactoryDefaults();
    factory->Serialize();
    const TRawMemory image = factory->Memory().ReadArray(0, factory->Memory().Size());
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    // The simulated sensor starts with a copy of the factory image, and the factory module stays
    // available for the comparison at the end.
    auto& twin = bus.Simulated.Add(std::make_unique<TSimulatedTemperatureSensor>(
        0x21, 0x0121, uint16_t(factory->Build()), std::vector<uint8_t>(image.begin(), image.end())));
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(0x21, 0x21, 1, 10000));
    TModule& module = *bus.Installation.Modules().GetByAddress(0x21);
    // With false the transfer reads the module, so the window starts from what the sensor really
    // holds. The call with true further down writes the edited image back.
    ASSERT_TRUE(RunTransfer(module, false));

    // Installed before the window is shown, because ShowConfigurationForm returns only when the
    // window has been closed. It edits five values and leaves the others as read.
    SetDialogAnswerer([](QDialog& dialog) {
        dialog.findChild<QDoubleSpinBox*>("txtHeatDay")->setValue(21.5);
        dialog.findChild<QDoubleSpinBox*>("txtCoolComfort")->setValue(-3);
        dialog.findChild<QDoubleSpinBox*>("txtHysteresis")->setValue(1.5);
        dialog.findChild<QSpinBox*>("txtSleepDays")->setValue(2);
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, settings), int(TModalResult::mrOk));
    // Removed as soon as the window is closed, so that this handler, which expects these
    // particular spins, is not applied to another dialog.
    SetDialogAnswerer({});
    ASSERT_TRUE(RunTransfer(module, true));

    // The module holds the image the window left, read back into the model.
    for (int addr = 0; addr < module.Memory().Size(); ++addr)
        ASSERT_EQ(twin.Byte(addr), module.Memory().Data(addr)) << addr;
    // Clears the settings in the model first, so the values checked below can only come from the
    // image.
    dynamic_cast<TKMQ12&>(module).Sensor().Settings() = TSensorSettings();
    module.Deserialize();
    const TSensorSettings& saved = dynamic_cast<TKMQ12&>(module).Sensor().Settings();
    EXPECT_EQ(saved.HeatingSet.GetTemperature(TSensorMode::smDay), 21.5);
    EXPECT_EQ(saved.CoolingSet.GetTemperature(TSensorMode::smComfort), -3);
    EXPECT_EQ(saved.Hysteresis, 1.5);
    // Only the days were edited. They give 2 * 1440 = 2880 minutes, and the remainder by 1440 is
    // the hours and minutes of the factory value, which must be kept.
    EXPECT_EQ(saved.SleepTime, 2 * 1440 + dynamic_cast<TKMQ12&>(*factory).Sensor().Settings().SleepTime % 1440);
}

// The factory image of the type, as a simulated module holds it.
std::vector<uint8_t> ImageOf(TModuleType type, uint16_t* build)
{
    std::unique_ptr<TModule> factory = TModuleFactory::CreateModule(type);
    factory->SetBuild(ModuleBuild);
    factory->FactoryDefaults();
    // The defaults are set in the model, and this step puts them into the memory image. It must
    // come after them and before the image is read.
    factory->Serialize();
    *build = uint16_t(factory->Build());
    const TRawMemory image = factory->Memory().ReadArray(0, factory->Memory().Size());
    // Builds the vector from the range of bytes, so the caller gets a copy that does not depend on
    // the factory module, which is destroyed here.
    return {image.begin(), image.end()};
}

TEST(ThermostatWindowsEndToEnd, ChangeZoneSendsTheChosenZoneToTheSensorAndKeepsItInItsImage)
{
    CreateCatalogues();
    RegisterModelClasses();
    QTemporaryDir folder;
    TApplicationSettings settings{{folder.filePath("settings.ini"), folder.filePath("language.ini"),
                                   folder.filePath("credentials")}};
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    uint16_t build = 0;
    std::vector<uint8_t> image = ImageOf(TModuleType::KMQ14, &build);
    bus.Simulated.Add(std::make_unique<TSimulatedThermostatController>(0x20, 0x0120, build, std::move(image)));
    // The first image was moved into the controller, so the variable is filled anew, and build is
    // overwritten with it.
    image = ImageOf(TModuleType::KMQ12, &build);
    bus.Simulated.Add(std::make_unique<TSimulatedTemperatureSensor>(0x21, 0x0121, build, std::move(image)));
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(0x20, 0x21, 2, 10000));
    auto& controller = dynamic_cast<TKMQ14&>(*bus.Installation.Modules().GetByAddress(0x20));
    auto& sensor = dynamic_cast<TKMQ12&>(*bus.Installation.Modules().GetByAddress(0x21));
    // Gives the sensor an entry on the controller before the window opens, so that row 0 is a
    // shown sensor.
    controller.SensorPrograms().GetBySensor(sensor);
    // Forgets the traffic of connecting and detecting, so that the zone request found later was
    // sent from the window.
    bus.Simulated.ClearRequests();

    // One handler answers two dialogs. Triggering actChangeZone from the controller's window opens
    // the zone dialog, which calls the handler again while the first call is still running. The
    // object name tells them apart, and the early return keeps the inner call from looking for the
    // sensor list.
    SetDialogAnswerer([](QDialog& dialog) {
        if (dialog.objectName() == "ZoneSelectionDialog") {
            dialog.findChild<QComboBox*>("cbZone")->setCurrentIndex(2);
            dialog.accept();
            return;
        }
        auto* list = dialog.findChild<QTreeWidget*>("VTS");
        list->setCurrentItem(list->topLevelItem(0));
        dialog.findChild<QAction*>("actChangeZone")->trigger();
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, controller, settings), int(TModalResult::mrOk));
    SetDialogAnswerer({});

    // Built only to learn the command to look for. The zone is compared with the literal 2, which
    // is also the index chosen in the dialog.
    const std::unique_ptr<TPacket> expected = BuildSetSensorZonePacket(0x21, 2);
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (const TPacket& request : bus.Simulated.Requests())
                if (request.Address() == 0x21 && request.HasCommand() && request.Command() == expected->Command() &&
                    request.Data(1) == 2)
                    return true;
            return false;
        },
        10000));
    EXPECT_EQ(sensor.Sensor().Settings().Zone, 2);
    // Resets the zone in the model, so that reading 2 again shows that the change was stored in
    // the sensor's image too.
    sensor.Sensor().Settings().Zone = 0;
    sensor.Deserialize();
    EXPECT_EQ(sensor.Sensor().Settings().Zone, 2);
}

} // namespace
