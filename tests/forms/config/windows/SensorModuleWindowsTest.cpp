// The weather station, analog module and virtual-button module windows through their widgets: the
// weather station's live status against a simulated station, its calibration gain, the analog
// module's tabs, and the virtual buttons' reaction.
#include "../ChannelWindowFixture.h"

#include "forms/config/windows/AnalogModuleWindow.h"
#include "forms/config/windows/VirtualButtonWindow.h"
#include "forms/config/windows/WeatherStationWindow.h"

#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/DoorBellInterface.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "support/SimulatedWeatherStation.h"
#include "support/UiThread.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The first test gives the same address, serial number and build to the simulated station and to
// the module in the project, so that the two describe one device when the bus is scanned.
constexpr uint8_t WeatherAddress = 0x41;
constexpr uint16_t WeatherSerial = 0x0141;
constexpr int WeatherBuild = 0x1626;

// Adds nothing to the fixture and only groups the tests by name. Most of them prepare a model,
// open its window, work the widgets by object name and compare the model after Close. The first
// test differs: it builds its window by hand and keeps it open while a simulated bus comes online.
class SensorModuleWindowsTest : public ChannelWindowFixture
{
};

TEST_F(SensorModuleWindowsTest, TheWeatherStationShowsItsStatusOnceDetectedWithoutReopeningAndResetsMinMax)
{
    std::unique_ptr<TModule> factory = TModuleFactory::CreateModule(TModuleType::kmMETEO);
    factory->SetBuild(WeatherBuild);
    factory->FactoryDefaults();
    factory->Serialize();
    // The image is taken before the gain is changed further down, so the station starts with plain
    // factory contents while the project's module differs from it.
    const TRawMemory image = factory->Memory().ReadArray(0, factory->Memory().Size());
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    auto& station = bus.Simulated.Add(std::make_unique<TSimulatedWeatherStation>(
        WeatherAddress, WeatherSerial, uint16_t(WeatherBuild), std::vector<uint8_t>(image.begin(), image.end())));
    // Raw temperatures count 512 steps per degree: 21 * 512 + 256 is 21.5 °C and -4 * 512 is -4.0
    // °C. Wind and rain are held in tenths, so 153 shows as 15.3 km/h and 25 as 2.5 mm/h. The
    // illuminance is in whole lux.
    station.Temperature = 21 * 512 + 256;
    station.MaxTemperature = 30 * 512;
    station.MinTemperature = -4 * 512;
    station.Illuminance = 1200;
    station.Wind = 153;
    station.Rain = 25;

    // The project's module, before the bus is connected.
    factory->SetMainAddress(WeatherAddress);
    factory->SetSerial(WeatherSerial);
    // A value other than 128, so that the check after Close can tell a gain written by the window
    // from one that was simply left alone.
    dynamic_cast<TKMMETEO&>(*factory).SetCalibrationGain(5);
    // The installation owns the module from here on and factory is empty, so the rest of the test
    // goes through meteo.
    auto& meteo = dynamic_cast<TKMMETEO&>(*bus.Installation.Modules().Add(std::move(factory)));
    auto window = std::make_unique<TConfigFormMETEO>(nullptr, meteo, Settings);
    ASSERT_TRUE(window->FormCreate());
    window->show();
    auto& instruction = Find<QWidget>(*window, "pnlInstruction");
    auto& status = Find<QWidget>(*window, "pnlStatus");
    // Lets pending show and layout events run before visibility is checked. Nothing is connected
    // yet, so the instruction stands in place of the status.
    QCoreApplication::processEvents();
    EXPECT_TRUE(instruction.isVisible());
    EXPECT_FALSE(status.isVisible());

    // A short interval makes the status refresh soon after detection. The same window stays open
    // through Connect and Detect, so it has to notice the module by itself.
    Find<QTimer>(*window, "tmrStatus").setInterval(10);
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(WeatherAddress, WeatherAddress, 1, 10000));
    auto& temperature = Find<QLabel>(*window, "lblTemperature");
    // Both conditions sit in one wait because the panel can become visible before the first
    // temperature has arrived.
    EXPECT_TRUE(WaitUntil([&] { return status.isVisible() && temperature.text() == "21.5 °C"; }, 10000))
        << temperature.text().toStdString();
    EXPECT_FALSE(instruction.isVisible());
    EXPECT_EQ(Find<QLabel>(*window, "lblMaxTemperature").text(), "30.0 °C");
    EXPECT_EQ(Find<QLabel>(*window, "lblMinTemperature").text(), "-4.0 °C");
    // The rainfall gets a wait of its own, as it may arrive after the temperature. The illuminance
    // and wind are then read without waiting, so they must have been shown by the time the
    // rainfall is.
    EXPECT_TRUE(WaitUntil([&] { return Find<QLabel>(*window, "lblRainfall").text() == "2.5 mm/h"; }, 10000));
    EXPECT_EQ(Find<QLabel>(*window, "lblIlluminance").text(), "1200 lx");
    EXPECT_EQ(Find<QLabel>(*window, "lblWindSpeed").text(), "15.3 km/h");
    EXPECT_TRUE(SaveScreenshot(*window, "TConfigFormMETEO_online"));

    // Drops the requests made so far, so that a match below can only have been sent after this
    // point. Status polling may still add others, which is why the test searches the requests
    // instead of counting them.
    bus.Simulated.ClearRequests();
    Find<QPushButton>(*window, "btnResetMinMax").click();
    const auto sent = [&](uint8_t which) {
        for (const TPacket& request : bus.Simulated.Requests())
            if (request.Address() == WeatherAddress && request.HasCommand() && request.Command() == 0xE4 &&
                request.DataSize() == 3 && request.Data(1) == 0x0C && request.Data(2) == which)
                return true;
        return false;
    };
    // One click has to produce two requests, one with selector 1 and one with selector 2. Their
    // order is not checked.
    EXPECT_TRUE(WaitUntil([&] { return sent(1) && sent(2); }, 10000));

    // Nothing edited: the gain is still saved as 128.
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(meteo.CalibrationGain(), 128);
    // Byte 129 of the memory image holds the gain, so this shows that the image was brought up to
    // date along with the model.
    EXPECT_EQ(meteo.Memory().Data(129), 128);
}

TEST_F(SensorModuleWindowsTest, TheWeatherStationWindowSavesNamesAndCalibration)
{
    auto& meteo = Add<TKMMETEO>(TModuleType::kmMETEO);
    auto window = Open<TConfigFormMETEO>(meteo);
    // Compares the first three tabs only, so tabs that follow them do not matter here.
    EXPECT_EQ(TabTexts(Find<QTabWidget>(*window, "pcMain")).mid(0, 3), QStringList({"Status", "Alarms", "Settings"}));
    EXPECT_EQ(Find<QTabWidget>(*window, "pcAlarms").count(), meteo.AlarmOutputs().Count());
    auto& wind = Find<QLineEdit>(*window, "txtWindName");
    EXPECT_EQ(wind.text(), meteo.SensorWindSpeed().GetCaption());
    wind.setText("Gusts");
    // QLineEdit sends textEdited for typing but not for setText, so the signal is sent by hand to
    // reach a handler that waits for the user's edit.
    Q_EMIT wind.textEdited("Gusts");
    Find<QDoubleSpinBox>(*window, "txtCalibration").setValue(-1.5);
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(meteo.SensorWindSpeed().GetCaption(), "Gusts");
    // -1.5 has an exact binary form, so comparing the doubles for equality is sound.
    EXPECT_EQ(meteo.CalibrationOffset(), -1.5);
}

TEST_F(SensorModuleWindowsTest, TheAnalogModuleShowsItsInputsAndTheExplanationAfterTheAlarms)
{
    auto& analog = Add<TKMQ46>(TModuleType::KMQ46);
    auto window = Open<TConfigFormQ46>(analog);
    EXPECT_EQ(TabTexts(Find<QTabWidget>(*window, "pcMain")).mid(0, 2), QStringList({"Sensors", "Alarms"}));
    auto& sensors = Find<QTabWidget>(*window, "pcSensors");
    ASSERT_EQ(sensors.count(), 4);
    EXPECT_EQ(sensors.tabText(0), analog.AnalogInputs().GetChannelBySubIdx(0)->GetCaption());
    auto& alarms = Find<QTabWidget>(*window, "pcAlarms");
    // The explanation is one tab more than there are alarm outputs. The fixed index 8 below is
    // that last tab because the module has eight alarm outputs, at 0 to 7.
    ASSERT_EQ(alarms.count(), analog.AlarmOutputs().Count() + 1);
    EXPECT_EQ(alarms.tabText(0), analog.AlarmOutputs().GetChannelBySubIdx(0)->GetCaption());
    EXPECT_EQ(alarms.tabText(8), "?");
    EXPECT_EQ(alarms.widget(8)->objectName(), "tsExplanation");
    ASSERT_TRUE(Close(*window));
}

TEST_F(SensorModuleWindowsTest, AVirtualButtonReactsAtOnceOrNotAtAll)
{
    struct TCase
    {
        uint8_t Stored;
        const char* Shown;
        int Choose; // the item the user picks, or -1
        uint8_t Saved;
    };
    // The window knows two reactions: item 0 saves 0 and item 1 saves 255. A stored 7 is neither,
    // is shown as disabled and becomes 255 on closing, although nobody touched the list.
    const TCase cases[] = {
        {0, "Immediately", -1, 0},
        {7, "Disabled", -1, 255},
        {255, "Disabled", 0, 0},
        {0, "Immediately", 1, 255},
    };
    for (const TCase& c : cases) {
        // The cast makes the trace print a number, since a uint8_t would be printed as a
        // character.
        SCOPED_TRACE(int(c.Stored));
        // Each case gets a module of its own, so no value is carried over from the case before.
        // The build is given because the memory image is read at the end.
        auto& module = Add<TKMQ47>(TModuleType::KMQ47, 0x1409);
        TQ47GenericChannel& second = *module.VirtualChannels().GetChannelBySubIdx(1);
        second.SetReactionTime(c.Stored);
        auto window = Open<TConfigFormQ47>(module);
        auto& reaction = Find<QComboBox>(*window, "cbReaction2");
        EXPECT_EQ(reaction.currentText(), c.Shown);
        if (c.Choose >= 0)
            reaction.setCurrentIndex(c.Choose);
        auto& name = Find<QLineEdit>(*window, "txtButton2");
        EXPECT_EQ(name.text(), second.GetCaption());
        const QString shown = name.text();
        name.setText(QString(17, QLatin1Char('x')));
        EXPECT_EQ(name.text().size(), 16) << "a name is cut to the caption's size";
        // The shown name is put back, so that the cut text is not what the window holds when it
        // closes.
        name.setText(shown);
        ASSERT_TRUE(Close(*window));
        EXPECT_EQ(second.ReactionTime(), c.Saved);
        // Byte 33 of the image belongs to the second virtual channel, the one edited through
        // cbReaction2.
        EXPECT_EQ(module.Memory().Data(33), c.Saved);
    }
}

TEST_F(SensorModuleWindowsTest, EachMotionTabOfTheVirtualButtonModuleEditsItsOwnMotionInput)
{
    auto& module = Add<TKMQ47>(TModuleType::KMQ47, 0x1409);
    auto window = Open<TConfigFormQ47>(module);
    auto& pages = Find<QTabWidget>(*window, "pcMain");
    ASSERT_GE(pages.count(), 3);
    EXPECT_EQ(pages.tabText(1), QStringLiteral("Motion 1"));
    EXPECT_EQ(pages.tabText(2), QStringLiteral("Motion 2"));
    // The search for the list starts at the second motion frame, so that a list of the same name
    // on the first motion tab cannot be picked up instead.
    auto& frame = Find<QWidget>(*window, "frmMotion2");
    auto& timeout = *frame.findChild<QComboBox*>(QStringLiteral("cbTimeout"));
    // Finds the item by the value it carries and not by its text. findData gives -1 when there is
    // no such item, which the assertion stops before the index is used.
    const int oneMinute = timeout.findData(60);
    ASSERT_GE(oneMinute, 0);
    timeout.setCurrentIndex(oneMinute);
    Q_EMIT timeout.activated(oneMinute); // what a user's choice sends
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(module.PirChannels().GetChannelBySubIdx(1)->PirParams().GetParameter().Timeout(), 60);
    // The first input keeps its 0, which shows that the edit reached the second input alone.
    EXPECT_EQ(module.PirChannels().GetChannelBySubIdx(0)->PirParams().GetParameter().Timeout(), 0);
}

TEST_F(SensorModuleWindowsTest, WindowsLookRight)
{
    auto& meteo = Add<TKMMETEO>(TModuleType::kmMETEO);
    auto& analog = Add<TKMQ46>(TModuleType::KMQ46);
    auto& buttons = Add<TKMQ47>(TModuleType::KMQ47);
    // Shows each main tab in turn, saves a numbered picture of it and checks that the window still
    // fits a 1366 x 768 screen. Events are processed after each change so that the page is laid
    // out before it is measured.
    const auto render = [](TConfigForm& window, const QString& name) {
        auto& pages = *window.findChild<QTabWidget*>(QStringLiteral("pcMain"));
        for (int tab = 0; tab < pages.count(); ++tab) {
            pages.setCurrentIndex(tab);
            QCoreApplication::processEvents();
            EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("%1_%2").arg(name).arg(tab)));
            EXPECT_LE(window.width(), 1366);
            EXPECT_LE(window.height(), 768);
        }
    };
    auto meteoWindow = Open<TConfigFormMETEO>(meteo);
    render(*meteoWindow, "TConfigFormMETEO");
    ASSERT_TRUE(Close(*meteoWindow));
    auto analogWindow = Open<TConfigFormQ46>(analog);
    render(*analogWindow, "TConfigFormQ46");
    // render leaves the last main tab open, so the alarms tab is chosen again before its
    // explanation page, at index 8, is brought to the front.
    Find<QTabWidget>(*analogWindow, "pcMain").setCurrentIndex(1);
    Find<QTabWidget>(*analogWindow, "pcAlarms").setCurrentIndex(8);
    EXPECT_TRUE(SaveScreenshot(*analogWindow, "TConfigFormQ46_explanation"));
    ASSERT_TRUE(Close(*analogWindow));
    auto buttonWindow = Open<TConfigFormQ47>(buttons);
    render(*buttonWindow, "TConfigFormQ47");
    ASSERT_TRUE(Close(*buttonWindow));
}

} // namespace
