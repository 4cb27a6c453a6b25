// The Operate window against the simulated bus: the frames send their commands, and the status
// frames that come back update the tiles.
#include "forms/operate/ChannelFrames.h"
#include "forms/operate/ChannelTile.h"
#include "forms/operate/ModuleFrames.h"
#include "forms/operate/OperateWindow.h"
#include "forms/operate/OperateRules.h"
#include "forms/operate/OperationFrame.h"
#include "forms/operate/OperationFrames.h"
#include "forms/operate/TemperatureFrames.h"

#include "app/QxApp/ChannelStatusTexts.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Detector.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/PanelThermostat.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/Alarm.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/SolarCalendar.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "support/Catalogues.h"
#include "support/ClippedTexts.h"
#include "support/Screenshots.h"
#include "support/SimulatedBlinds.h"
#include "support/SimulatedDimmers.h"
#include "support/SimulatedInputs.h"
#include "support/SimulatedInstallation.h"
#include "support/SimulatedRelays.h"
#include "support/SimulatedTemperatureSensors.h"
#include "support/TestLanguage.h"
#include "support/TestModel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include <tuple>


using namespace Quorix;
using namespace QuorixTest;

namespace {

using TOperateImage = std::vector<uint8_t>;

// The five addresses rise from 0x10 to 0x30, and the scan in SetUp runs from DimmerAddress to
// SensorAddress. A module added to SetUp outside that range would not be found, and the expected
// count of 5 would have to change with it.
constexpr uint8_t DimmerAddress = 0x10;  // KMQ36-20: channels by number
constexpr uint8_t MaskRelayAddress = 0x12;   // KMQ16: channels by bit mask
constexpr uint8_t Relay20Address = 0x13; // KMQ16-20: channels by number
constexpr uint8_t BlindAddress = 0x20;   // KMQ29: two blinds by bit mask
constexpr uint8_t SensorAddress = 0x30;  // KMQ12: the temperature sensor module

class OperateWindowTest : public ::testing::Test
{
protected:
    // GoogleTest runs this once, before the first test of this fixture. The plain TEST cases below
    // (OperateDimLevels, OperatePressFrame, OperateTemperatureDialog) belong to suites of their
    // own and do without it.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }

    OperateWindowTest()
    {
        // Answers each message box with OK and keeps its text, so that no box waits for a user and
        // a test can compare what was said. The lambda holds this, so the answerer must not
        // outlive the fixture.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return QMessageBox::Ok;
        });
    }
    ~OperateWindowTest() override
    {
        // The message box answerer refers to this object, and a test may have set a dialog
        // answerer of its own. Both are cleared here, so that neither reaches into the next test.
        SetMessageBoxAnswerer({});
        SetDialogAnswerer({});
    }

    void SetUp() override
    {
        Bus.Simulated.Add(std::make_unique<TSimulatedDimmerModule>(TModuleType::KMQ36_20, DimmerAddress, 0x0110, 0x2538,
                                                                   TOperateImage(2048, 0xFF)));
        Bus.Simulated.Add(std::make_unique<TSimulatedRelayModule>(TModuleType::KMQ16, MaskRelayAddress, 0x0112, 0x1409,
                                                                  TOperateImage(1280, 0xFF)));
        Bus.Simulated.Add(std::make_unique<TSimulatedRelayModule>(TModuleType::KMQ16_20, Relay20Address, 0x0113, 0x2501,
                                                                  TOperateImage(2048, 0xFF)));
        Bus.Simulated.Add(std::make_unique<TSimulatedBlindModule>(TModuleType::KMQ29, BlindAddress, 0x0120, 0x2205,
                                                                  TOperateImage(2048, 0xFF)));
        // Add gives back a reference to the stored module, and the sensor's is kept because a test
        // sets its target and outputs directly.
        Sensor = &Bus.Simulated.Add(std::make_unique<TSimulatedTemperatureSensor>(SensorAddress, 0x0130, 0x1205, TOperateImage(256, 0xFF)));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can count on
        // all five modules being there.
        ASSERT_TRUE(Bus.Connect(0));
        ASSERT_TRUE(Bus.Detect(DimmerAddress, SensorAddress, 5, 10000));
    }

    // The lookup result is dereferenced unchecked, so the address must be one that a scan has
    // already found.
    TModule& Module(uint8_t address) { return *Bus.Installation.Modules().GetByAddress(address); }
    // Searches by ChannelIdx, not by position in the list. An unknown index throws, which
    // GoogleTest reports as a failure of the running test.
    TChannel& ChannelAt(uint8_t address, int channelIdx)
    {
        for (TChannel* channel : Module(address).Channels())
            if (channel->ChannelIdx() == channelIdx)
                return *channel;
        throw std::runtime_error("no such channel");
    }

    // A window of the module, shown, with the channels checked as an opener would.
    std::unique_ptr<TNewControlDialog> Open(uint8_t address, const TChannelArray& preselected)
    {
        auto window = std::make_unique<TNewControlDialog>(nullptr, Module(address));
        window->SetSelectedChannels(preselected);
        window->show();
        // This is an EXPECT because the ASSERT macros return without a value and do not compile in
        // a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // Compares the whole caption, mnemonic ampersand included, in the language the frame was built
    // in: "&On" is found, "On" is not. The first match wins. Without a match the failure is
    // recorded and null comes back, since ADD_FAILURE does not end the test.
    static QPushButton* Button(QWidget* frame, const QString& caption)
    {
        for (QPushButton* button : frame->findChildren<QPushButton*>())
            if (button->text() == caption)
                return button;
        ADD_FAILURE() << "no button " << caption.toStdString();
        return nullptr;
    }

    // The frames sent after the scan with a command byte from the list, as "address: bytes".
    std::vector<std::string> Sent(std::initializer_list<uint8_t> commands) const
    {
        // Works on the requests recorded since the last ClearRequests and keeps their order, so a
        // comparison with a list also checks the order of sending.
        std::vector<std::string> sent;
        for (const TPacket& p : Bus.Simulated.Requests()) {
            // Packets without a command byte are passed over before Command() is asked for.
            if (!p.HasCommand() || std::find(commands.begin(), commands.end(), p.Command()) == commands.end())
                continue;
            // Two hexadecimal digits, padded with a zero. Address 0x12 with the data bytes 0x02
            // and 0x05 becomes "12: 02 05"; the first data byte is the command itself.
            QString text = QStringLiteral("%1:").arg(p.Address(), 2, 16, QLatin1Char('0'));
            for (int i = 0; i < p.DataSize(); ++i)
                text += QStringLiteral(" %1").arg(p.Data(i), 2, 16, QLatin1Char('0'));
            // Uppercase is applied to the finished text, so the expected strings must be written
            // as "FE", not "fe".
            sent.push_back(text.toUpper().toStdString());
        }
        return sent;
    }
    // Everything sent before has reached the bus: a marker frame sent last has come through.
    bool Flush()
    {
        // No simulated module in these tests has this address, so a request to it can only be the
        // marker.
        constexpr uint8_t nobody = 0x7E;
        // Low priority suits a marker that has to arrive after the commands. It is a ButtonStatus
        // frame, so Sent({Cmd::ButtonStatus}) would list it as well.
        Bus.Installation.BusWrapper().Send(*BuildPacket(TPriority::yqLow, nobody, {Cmd::ButtonStatus}));
        return QTest::qWaitFor(
            [&] {
                // A marker from an earlier Flush counts too. Call ClearRequests between two calls,
                // or the second one returns at once without having waited for anything.
                const auto& requests = Bus.Simulated.Requests();
                return std::any_of(requests.begin(), requests.end(), [](const TPacket& p) { return p.Address() == nobody; });
            },
            5000);
    }
    // Returns as soon as count packets are there, so it does not show that no more will follow. To
    // show that nothing, or nothing extra, was sent, use Flush and then compare Sent.
    bool WaitForSent(std::initializer_list<uint8_t> commands, std::size_t count) const
    {
        return QTest::qWaitFor([&] { return Sent(commands).size() >= count; }, 5000);
    }

    // The fixture outlives the test body. Windows are locals of the tests and so are destroyed
    // before the installation whose modules and channels they show.
    TSimulatedInstallation Bus{TSimulatedTransport::stLoop};
    // Owned by Bus.Simulated and set in SetUp; valid as long as Bus is.
    TSimulatedTemperatureSensor* Sensor = nullptr;
    // Texts of the message boxes in the order they appeared; they pile up over the whole test.
    QStringList Messages;
};

TEST_F(OperateWindowTest, RelayFrameSendsOnePacketPerMaskOrPerNumberAndTheTilesFollow)
{
    // Relays 1 and 3 of each module: a bit mask in one packet, or one packet per channel number.
    auto masked = Open(MaskRelayAddress, {&ChannelAt(MaskRelayAddress, 1), &ChannelAt(MaskRelayAddress, 3)});
    auto* frame = masked->Frame(QStringLiteral("ISimulatableRelay"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->Expanded());
    // Opening a window can cause traffic of its own. Clearing here leaves only what the click
    // sends.
    Bus.Simulated.ClearRequests();
    QTest::mouseClick(Button(frame, QStringLiteral("&On")), Qt::LeftButton);
    ASSERT_TRUE(WaitForSent({Cmd::SwitchRelayOn}, 1));
    // Channel 1 is bit 0 (1) and channel 3 is bit 2 (4), together 05, behind command 02.
    EXPECT_EQ(Sent({Cmd::SwitchRelayOn}), (std::vector<std::string>{"12: 02 05"}));
    // The tiles change only when the module's status frame has come back and been handled, so each
    // text is waited for instead of read right after the click.
    for (int idx : {1, 3})
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return masked->Tile(ChannelAt(MaskRelayAddress, idx))->StatusText() == QStringLiteral("On"); }, 5000))
            << idx;
    // A window opened with checked channels starts with "Show only selected channels" ticked,
    // which hides the tile of relay 2.
    EXPECT_FALSE(masked->Tile(ChannelAt(MaskRelayAddress, 2))->isVisible()) << "shown only the checked channels' tiles";

    auto numbered = Open(Relay20Address, {&ChannelAt(Relay20Address, 1), &ChannelAt(Relay20Address, 3)});
    Bus.Simulated.ClearRequests();
    QTest::mouseClick(Button(numbered->Frame(QStringLiteral("ISimulatableRelay")), QStringLiteral("&On")), Qt::LeftButton);
    // This module takes a channel number instead of a mask, so two checked relays mean two
    // packets. The next line then checks that there are not more than two.
    ASSERT_TRUE(WaitForSent({Cmd::SwitchRelayOn}, 2));
    EXPECT_EQ(Sent({Cmd::SwitchRelayOn}).size(), 2u);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return numbered->Tile(ChannelAt(Relay20Address, 3))->StatusText() == QStringLiteral("On"); }, 5000));

    SaveScreenshot(*masked, QStringLiteral("OperateWindowRelays"));
}

TEST_F(OperateWindowTest, DimmerFrameSendsTheLevelOfTheModuleTypeAndTheTileFollows)
{
    TChannel& dimmer = ChannelAt(DimmerAddress, 1);
    auto window = Open(DimmerAddress, {&dimmer});
    auto* frame = window->Frame(QStringLiteral("IDimable"));
    ASSERT_NE(frame, nullptr);
    Bus.Simulated.ClearRequests();
    // Found by object name, which, unlike the caption, is the same in every interface language.
    QTest::mouseClick(frame->findChild<QPushButton*>(QStringLiteral("btnPreset100")), Qt::LeftButton);
    ASSERT_TRUE(WaitForSent({Cmd::SetDimValue}, 1));
    // Channel number 1, level 254 (100 % on 0..254), fade time 1.
    EXPECT_EQ(Sent({Cmd::SetDimValue}), (std::vector<std::string>{"10: 07 01 FE 00 01"}));
    // The channel is waited for before the tile: while the channel is still off, the tile and
    // GetChannelStatusText could already agree on the old state, and the next check would prove
    // nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dimmer.IsActive(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Tile(dimmer)->StatusText() == GetChannelStatusText(dimmer); }, 5000));
}

// The percentages that the dimmer frame and the tile show are written as the interface language
// writes them, as its translated buttons are: French puts a no-break space before "%".
TEST_F(OperateWindowTest, DimmerPercentagesAreWrittenAsTheInterfaceLanguageWritesThem)
{
    // Must come before the window is opened, because the captions checked below are those the
    // frame gets while French is active.
    const TInterfaceLanguage french(QStringLiteral("fr"));
    ASSERT_EQ(french.Error(), QString());
    TChannel& dimmer = ChannelAt(DimmerAddress, 1);
    auto window = Open(DimmerAddress, {&dimmer});
    auto* frame = window->Frame(QStringLiteral("IDimable"));
    ASSERT_NE(frame, nullptr);
    // The narrow literals are read back with QString::fromUtf8, so the accented letters and the
    // no-break space have to be stored as UTF-8.
    const std::pair<const char*, const char*> presets[] = {{"btnPreset0", "&ARRÊT (0\u00a0%)"},
                                                           {"btnPreset25", "25\u00a0%"},
                                                           {"btnPreset50", "50\u00a0%"},
                                                           {"btnPreset100", "&MARCHE (100\u00a0%)"}};
    for (const auto& [name, text] : presets)
        EXPECT_EQ(frame->findChild<QPushButton*>(QLatin1String(name))->text(), QString::fromUtf8(text)) << name;
    QTest::mouseClick(frame->findChild<QPushButton*>(QStringLiteral("btnPreset50")), Qt::LeftButton);
    // Level 127 of 254 comes back in the module's status: "50,0 %" (the number in the user's format).
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Only the start and the end are compared, which leaves the decimal separator of the
            // user's format out of the test.
            const QString status = window->Tile(dimmer)->StatusText();
            return status.startsWith(QStringLiteral("50")) && status.endsWith(QStringLiteral("\u00a0%"));
        },
        5000))
        << window->Tile(dimmer)->StatusText().toStdString();
}

// The inhibit frame's title and its first button share the English "Inhibit"; French names the
// frame by a noun and the button by a verb.
TEST_F(OperateWindowTest, TheInhibitFrameAndItsButtonAreTranslatedApart)
{
    const TInterfaceLanguage french(QStringLiteral("fr"));
    ASSERT_EQ(french.Error(), QString());
    auto window = Open(MaskRelayAddress, {&ChannelAt(MaskRelayAddress, 1)});
    auto* frame = window->Frame(QStringLiteral("IInhibitable"));
    ASSERT_NE(frame, nullptr);
    // The title must be the noun; if both texts shared one translation, either this check or the
    // one on the button would fail.
    EXPECT_EQ(frame->Title(), QStringLiteral("Inhibition"));
    QStringList buttons;
    for (const QPushButton* button : frame->findChildren<QPushButton*>())
        buttons << button->text();
    // QStringList::contains compares whole captions, so a longer caption that merely has the word
    // in it does not count. On failure all captions are printed, separated by bars.
    EXPECT_TRUE(buttons.contains(QStringLiteral("Inhiber"))) << buttons.join(u'|').toStdString();
}

TEST(OperateDimLevels, FollowTheModuleType)
{
    // Some types take a level on 0..254, others the percentage itself: 37 % on KMQ18 stays 37. The
    // 25 % and 75 % rows pin down the rounding: 63.5 becomes 64 and 190.5 becomes 190, so a half
    // goes to the even neighbour. Rounding halves up would give 191 and fail.
    const struct
    {
        TModuleType Type;
        int Percentage;
        int Level;
    } cases[] = {
        {TModuleType::KMQ36_20, 100, 254}, {TModuleType::KMQ36_20, 25, 64}, {TModuleType::KMQ58_20, 75, 190},
        {TModuleType::KMQ36_20, 0, 0},     {TModuleType::KMQ18, 100, 100}, {TModuleType::KMQ18, 37, 37},
        {TModuleType::KMQ06_20, 100, 254}, {TModuleType::KMDALI, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DimLevelFor(c.Type, c.Percentage), c.Level) << int(c.Type) << " at " << c.Percentage << " %";
}

TEST_F(OperateWindowTest, BlindFramesMoveTheBlindAndTheTileFollows)
{
    TChannel& blind = ChannelAt(BlindAddress, 1);
    auto window = Open(BlindAddress, {&blind});
    auto* frame = window->Frame(QStringLiteral("IBlindOperation"));
    ASSERT_NE(frame, nullptr);
    Bus.Simulated.ClearRequests();
    QTest::mouseClick(Button(frame, QStringLiteral("Roll up")), Qt::LeftButton);
    ASSERT_TRUE(WaitForSent({Cmd::BlindUp}, 1));
    // Blind 1 is bit 0 of the mask, hence the 01 behind command 05.
    EXPECT_EQ(Sent({Cmd::BlindUp}), (std::vector<std::string>{"20: 05 01 00 00 00"}));
    // Only the start is compared, so the status may carry more text after "Up".
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Tile(blind)->StatusText().startsWith(QStringLiteral("Up")); }, 5000))
        << window->Tile(blind)->StatusText().toStdString();
}

TEST_F(OperateWindowTest, BlindFrameButtonsSendTheirCommandsToBothBlinds)
{
    // With both blinds checked the mask is 1 + 2 = 03, which is the second byte in the rows that
    // expect a single packet.
    auto window = Open(BlindAddress, {&ChannelAt(BlindAddress, 1), &ChannelAt(BlindAddress, 2)});
    // Each row is a frame, a button in it and the exact packets expected. "Mode 2" ends in 02, the
    // number of the mode. The position frame addresses blinds by number, so it sends 01 and 02 in
    // separate packets, each with 0x32, which is 50: the position the frame holds when the test
    // enters none.
    const struct
    {
        const char* Key;
        const char* Button;
        std::vector<std::string> Sent;
    } cases[] = {
        {"IInhibitableBlind", "&Cancel inhibit", {"20: 17 03"}},
        {"IInhibitableBlind", "Inhibit up", {"20: 18 03 FF FF FF"}},
        {"IInhibitableBlind", "Inhibit down", {"20: 19 03 FF FF FF"}},
        {"IForceableBlind", "Force down", {"20: 14 03 FF FF FF"}},
        {"IForceableBlind", "&Cancel force up", {"20: 13 03"}},
        {"IBlindMode", "Mode 2", {"20: B3 03 02"}},
        {"IBlindOperation", "Halt", {"20: 04 03"}},
        // One packet per blind, each with its own position.
        {"IBlindPosition", "Set", {"20: 1C 01 32", "20: 1C 02 32"}},
    };
    for (const auto& c : cases) {
        TBaseOperationDialog* frame = window->Frame(QLatin1String(c.Key));
        ASSERT_NE(frame, nullptr) << c.Key;
        // A collapsed frame hides its buttons, and a simulated mouse click needs a visible one.
        frame->DoExpand(true);
        // Also removes the marker of the previous round; otherwise the Flush below would succeed
        // before this round's commands had gone out.
        Bus.Simulated.ClearRequests();
        QTest::mouseClick(Button(frame, QLatin1String(c.Button)), Qt::LeftButton);
        // Flush instead of WaitForSent, so that a surplus packet would be on record too when the
        // lists are compared.
        ASSERT_TRUE(Flush());
        // The list holds the commands of all rows, not just the one expected, so a button that
        // also sent another row's command would fail.
        EXPECT_EQ(Sent({Cmd::SwitchBlindOff, Cmd::CancelForcedOff, Cmd::ForcedOn, Cmd::CancelInhibit, Cmd::InhibitBlindUp,
                        Cmd::InhibitBlindDown, Cmd::SetBlindPosition, Cmd::SelectProgram}),
                  c.Sent) << c.Key << " " << c.Button;
    }
}

TEST_F(OperateWindowTest, FramesFollowTheUnionOfTheCheckedChannels)
{
    // Opened without checked channels, the window shows the hint panel instead of frames and does
    // not offer the "show only" box.
    auto window = Open(BlindAddress, {});
    EXPECT_TRUE(window->OperationsVisible().isEmpty());
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("pnlNoChannel"))->isVisible());
    EXPECT_FALSE(window->findChild<QCheckBox*>(QStringLiteral("chkShowOnlySelected"))->isVisible());

    // Both blinds offer the same interfaces: one frame each, whatever is checked.
    QTest::mouseClick(window->Tile(ChannelAt(BlindAddress, 1)), Qt::LeftButton);
    // Kept as the reference: the list must be the same, order included, when the second blind is
    // checked as well.
    const QStringList one = window->OperationsVisible();
    ASSERT_FALSE(one.isEmpty());
    EXPECT_EQ(window->CounterText(), QStringLiteral("1 channel selected"));
    QTest::mouseClick(window->Tile(ChannelAt(BlindAddress, 2)), Qt::LeftButton);
    EXPECT_EQ(window->OperationsVisible(), one);
    EXPECT_EQ(window->CounterText(), QStringLiteral("2 channels selected"));
    // A copy, because removeDuplicates changes the list it works on. It returns how many entries
    // it took out, so 0 means that each key was there once.
    QStringList keys = window->OperationsVisible();
    EXPECT_EQ(keys.removeDuplicates(), 0);

    // Unchecking the first keeps the frames (and what was typed into them) in place.
    TBaseOperationDialog* first = window->Frame(one.front());
    QTest::mouseClick(window->Tile(ChannelAt(BlindAddress, 1)), Qt::LeftButton);
    // Compares pointers: the frame must be the same object, not a new one for the same key, or
    // what the user had typed would be lost.
    EXPECT_EQ(window->Frame(one.front()), first);
    QTest::mouseClick(window->Tile(ChannelAt(BlindAddress, 2)), Qt::LeftButton);
    EXPECT_TRUE(window->OperationsVisible().isEmpty());
    EXPECT_EQ(window->CounterText(), QStringLiteral("no channels selected"));

    // Every operable channel, the module's own (hub) channel with its clock frames too.
    window->findChild<QPushButton*>(QStringLiteral("btnSelectAll"))->click();
    // The whole selection must still offer the frames the single blind had; the hub channel only
    // adds to them.
    for (const QString& key : one)
        EXPECT_TRUE(window->OperationsVisible().contains(key)) << key.toStdString();
    EXPECT_TRUE(window->OperationsVisible().contains(QStringLiteral("IClockAlarms")));
    SaveScreenshot(*window, QStringLiteral("OperateWindowBlinds"));
    window->findChild<QPushButton*>(QStringLiteral("btnDeselectAll"))->click();
    EXPECT_TRUE(window->OperationsVisible().isEmpty());
    EXPECT_TRUE(window->SelectedChannels().empty());
}

TEST_F(OperateWindowTest, ShowOnlySelectedChannelsHidesTheOthersUntilTheLastIsUnchecked)
{
    TChannel& first = ChannelAt(MaskRelayAddress, 1);
    TChannel& second = ChannelAt(MaskRelayAddress, 2);
    auto window = Open(MaskRelayAddress, {&first});
    auto* only = window->findChild<QCheckBox*>(QStringLiteral("chkShowOnlySelected"));
    // The box is ticked by the opening selection itself; the test does not click it.
    EXPECT_TRUE(only->isVisible() && only->isChecked());
    EXPECT_TRUE(window->Tile(first)->isVisible());
    EXPECT_FALSE(window->Tile(second)->isVisible());

    // Unchecking the last channel must also lift the filter. With nothing selected and the filter
    // still on, no tile would be visible and none could be clicked to select a channel again.
    QTest::mouseClick(window->Tile(first), Qt::LeftButton);
    EXPECT_FALSE(only->isVisible());
    EXPECT_FALSE(only->isChecked());
    EXPECT_TRUE(window->Tile(second)->isVisible());
}

// A name that fills its tile gives way to the channel number, which stays whole; a short name
// stands whole.
TEST_F(OperateWindowTest, ALongNameGivesWayToTheChannelNumberOnItsTile)
{
    TChannel& channel = ChannelAt(MaskRelayAddress, 1);
    // The first name is as long as the channel allows and made of the wide letter W, so it cannot
    // fit; "Hall" fits easily.
    for (const QString& name : {QString(channel.CaptionSize(), u'W'), QStringLiteral("Hall")}) {
        SCOPED_TRACE(name.toStdString());
        // The caption is set before the window is opened, and each pass opens a new window, so the
        // tile is built with the name under test.
        channel.SetCaption(name);
        auto window = Open(MaskRelayAddress, {});
        const QLabel& line = *window->Tile(channel)->findChild<QLabel*>(QStringLiteral("lblName"));
        // Even a shortened name keeps at least its first two letters.
        EXPECT_TRUE(line.text().startsWith(name.left(2))) << line.text().toStdString();
        EXPECT_TRUE(line.text().endsWith(QStringLiteral(" (CH1)"))) << line.text().toStdString();
        // The length tells the two passes apart: "Hall" has 4 letters and must equal the full
        // caption, the long name must differ from it. This relies on CaptionSize being 8 or more.
        EXPECT_EQ(line.text() == channel.GetFullCaption(), name.size() < 8) << line.text().toStdString();
        const QStringList clipped = ClippedTexts(*window);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
    }
}

// Ticking a channel brings the frames and "Show only selected channels" below the tiles: the window
// grows for both, in each language and at the font sizes of common desktops, and shows every text
// whole, the collapsed frames' borders too.
TEST_F(OperateWindowTest, TickingAChannelLeavesEveryTextWholeInEachLanguageAndFontSize)
{
    // Three languages at two sizes give six windows; the trace names the combination in a failure
    // message.
    for (const char* language : {"en", "nl", "fr"})
        for (const int points : {9, 10}) {
            SCOPED_TRACE(std::string(language) + " at " + std::to_string(points) + " pt");
            const TInterfaceLanguage texts{QLatin1String(language)};
            ASSERT_TRUE(texts.Error().isEmpty()) << texts.Error().toStdString();
            // Opened without a selection on purpose: the window has to grow from its small state
            // when the tile is clicked.
            TNewControlDialog window(nullptr, Module(MaskRelayAddress));
            QFont font = window.font();
            // The size is set on a copy of the window's font and given back before show, so the
            // first layout already uses it.
            font.setPointSize(points);
            window.setFont(font);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QTest::mouseClick(window.Tile(ChannelAt(MaskRelayAddress, 1)), Qt::LeftButton);
            ASSERT_TRUE(window.findChild<QCheckBox*>(QStringLiteral("chkShowOnlySelected"))->isVisible());
            // A layout request handled in a child can post another for its parent. Eight rounds
            // let the change climb through the nested layouts before the texts are measured,
            // without delivering other kinds of events.
            for (int level = 0; level < 8; ++level)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QStringList clipped = ClippedTexts(window);
            EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
        }
}

// A click on "Simulate this button" sends the press, then the release; the simulated modules answer
// with the same frames, as a pressed button would, so a user without hardware sees the detector find
// the channel.
TEST_F(OperateWindowTest, SimulateThisButtonComesBackSoTheDetectorFindsTheChannel)
{
    // Outside the range scanned in SetUp, so the module needs a scan of its own.
    constexpr uint8_t InputsAddress = 0x40;
    Bus.Simulated.Add(std::make_unique<TSimulatedInputModule>(TModuleType::KMQ22, InputsAddress, 0x0140, 0x1409,
                                                              TOperateImage(1024, 0xFF)));
    // Six is the five modules of SetUp plus this one.
    ASSERT_TRUE(Bus.Detect(InputsAddress, InputsAddress, 6, 10000));
    TChannel* button = nullptr;
    // Takes the first channel that can be simulated; once button is set, the rest are passed over.
    for (TChannel* channel : Module(InputsAddress).Channels())
        if (!button && dynamic_cast<ISimulatableInput*>(channel))
            button = channel;
    ASSERT_NE(button, nullptr);
    TDetector detector(Bus.Installation.Modules());
    detector.SetBusWrapper(&Bus.Installation.BusWrapper());
    // Active before the click, so that the detector is already listening when the frames come
    // back.
    detector.SetActive(true);
    std::vector<TChannel*> detected;
    detector.OnChannelDetected = [&](TModule*, TChannel* channel) { detected.push_back(channel); };

    auto window = Open(InputsAddress, {button});
    auto* frame = window->Frame(QStringLiteral("ISimulatableInput"));
    ASSERT_NE(frame, nullptr);
    QTest::mouseClick(frame->findChild<QPushButton*>(QStringLiteral("btnSimulate")), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::find(detected.begin(), detected.end(), button) != detected.end(); }, 5000));
    // Waits for both the press and the release. Flush would not do here, as its marker is a
    // ButtonStatus frame too and would end up in the list compared below.
    ASSERT_TRUE(WaitForSent({Cmd::ButtonStatus}, 2));
    // The channel's Id goes into the frames as it is, in the second byte for the press and in the
    // third for the release. An Id of 1 gives "40: 00 01 00 00" and then "40: 00 00 01 00".
    const std::string mask = QStringLiteral("%1").arg(button->Id(), 2, 16, QLatin1Char('0')).toUpper().toStdString();
    EXPECT_EQ(Sent({Cmd::ButtonStatus}), (std::vector<std::string>{"40: 00 " + mask + " 00 00", "40: 00 00 " + mask + " 00"}));
}

TEST(OperatePressFrame, AClickPressesAndReleasesAndAHoldAddsALongPress)
{
    TPressOperationDialog frame(nullptr);
    // Short, so that the hold below is soon over, yet longer than the simulated click, which must
    // end before a long press is reported.
    frame.SetLongPressDelay(30);
    std::vector<int> states;
    // State is read inside the callback, because it holds the value of the current step only: 1
    // for pressed, 2 for a long press, 0 for released.
    frame.OnOperate = [&](TBaseOperationDialog*) { states.push_back(frame.State()); };
    auto* button = frame.findChild<QPushButton*>(QStringLiteral("btnSimulate"));
    frame.show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(states, (std::vector<int>{1, 0}));

    states.clear();
    QTest::mousePress(button, Qt::LeftButton);
    // Waiting runs the event loop, which the frame needs to notice that the button is still held.
    // The second state must come before the release.
    ASSERT_TRUE(QTest::qWaitFor([&] { return states.size() == 2; }, 5000));
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(states, (std::vector<int>{1, 2, 0}));
}

TEST_F(OperateWindowTest, ClockAlarmChangedTwiceSendsOnceAndAGlobalAlarmGoesToAddressZero)
{
    TModule& module = Module(Relay20Address);
    TAlarm& alarm = GetAlarm1FromInterface(&module);
    // Disabled first, so that the click is a real change, and global, so that the packet has to go
    // to address 00. Both are set before the frame is built from the alarm.
    alarm.SetEnabled(false);
    alarm.SetGlobal(true);
    TClockAlarmOperationDialog frame(nullptr, module);
    frame.show();
    // Looked up inside gbAlarm1, so that the button is sure to be the one of the first alarm.
    auto* enabled = frame.findChild<QWidget*>(QStringLiteral("gbAlarm1"))->findChild<QRadioButton*>(QStringLiteral("rbEnabled"));
    Bus.Simulated.ClearRequests();
    enabled->click();
    // The second click follows without the event loop having run in between, and the two must end
    // up in one packet.
    enabled->click();
    // The alarm object changes with the click itself, before anything has gone over the bus.
    EXPECT_TRUE(alarm.Enabled());
    ASSERT_TRUE(Flush());
    const std::vector<std::string> sent = Sent({Cmd::SetAlarmClock});
    ASSERT_EQ(sent.size(), 1u);
    // Nine characters: address 00, command C3 and alarm number 01. The bytes behind them are left
    // out of the comparison.
    EXPECT_EQ(sent.front().substr(0, 9), "00: C3 01");
    // Checked again after the traffic, so that nothing handled in the meantime has switched the
    // alarm back.
    EXPECT_TRUE(alarm.Enabled());

    // A module without alarms gets no frame, with the reason.
    EXPECT_THROW(TClockAlarmOperationDialog(nullptr, Module(SensorAddress)), Exception);
}

namespace {
// A channel that offers the sunrise/sunset frame on a module that keeps no solar calendar: the
// frame cannot be built.
class TSunChannel : public TTestChannel, public ISolarCalendar
{
public:
    TSunChannel(TChannels& owner, uint8_t id) : TTestChannel(owner, id, TChannelType::chRelay) {}
    TSolarCalendar& GetSolarCalendar() override { return Calendar; }
    // The channel brings its own calendar, so GetSolarCalendar has something to return although
    // the module keeps none.
    TSolarCalendar Calendar;
};
} // namespace

// A frame that cannot be built says why once: later changes of the checked channels that still
// need it say nothing more. A selection that needs it anew tries again.
TEST_F(OperateWindowTest, AFrameThatCannotBeBuiltSaysSoOncePerSelection)
{
    // A module without a bus is enough here, because building the frame already fails. It is
    // declared before the window and so outlives it.
    TTestModel module;
    module.Addresses().SetMainAddress(0x40);
    TChannels& channels = module.Channels();
    TChannel* first = channels.AddNew(std::make_unique<TSunChannel>(channels, 1));
    TChannel* second = channels.AddNew(std::make_unique<TSunChannel>(channels, 2));
    TNewControlDialog window(nullptr, module);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString error = QStringLiteral("Module does not support Sunrise / sunset");
    struct Step
    {
        const char* Name;
        std::function<void()> Act;
        // The total number of messages since the start of the test, not those of this step;
        // Messages is not cleared in between.
        int Errors;
    };
    // The steps build on each other and must run in this order. The first check reports the error
    // (1); checking the second and unchecking the first still leave a channel that needs the frame
    // (1 and 1); deselecting everything ends that need, so the next check tries again and reports
    // anew (2).
    const Step steps[] = {
        {"check the first", [&] { QTest::mouseClick(window.Tile(*first), Qt::LeftButton); }, 1},
        {"check the second", [&] { QTest::mouseClick(window.Tile(*second), Qt::LeftButton); }, 1},
        {"uncheck the first", [&] { QTest::mouseClick(window.Tile(*first), Qt::LeftButton); }, 1},
        {"deselect all, then check the first",
         [&] {
             window.findChild<QPushButton*>(QStringLiteral("btnDeselectAll"))->click();
             QTest::mouseClick(window.Tile(*first), Qt::LeftButton);
         },
         2},
    };
    for (const Step& step : steps) {
        step.Act();
        // Compares with a list of step.Errors copies of the text, which checks the number and the
        // wording of the messages together.
        EXPECT_EQ(Messages, QStringList(step.Errors, error)) << step.Name;
        EXPECT_FALSE(window.OperationsVisible().contains(QStringLiteral("ISunriseSunset"))) << step.Name;
    }
}

TEST_F(OperateWindowTest, TargetConfirmedUnchangedKeepsItsHalfDegree)
{
    // The target counts in half degrees, 43 / 2 = 21.5. Set before the window opens, so that it
    // shows in the status the frame displays.
    Sensor->Target = 43; // 21.5 degrees
    Sensor->Outputs = 0x01; // the heater is on
    TChannel& sensor = ChannelAt(SensorAddress, 1);
    const TModResource resources;
    auto window = Open(SensorAddress, {&sensor});
    auto* frame = window->Frame(QStringLiteral("TSensor"));
    ASSERT_NE(frame, nullptr);
    // The heater and the cooler show their thermometers, named by their hints.
    const std::tuple<const char*, int, const char*> outputs[] = {
        {"imgHeater", SharedPicture::ThermometerHeat, "Heater on"},
        {"imgCooler", SharedPicture::ThermometerCool, "Cooler on"}};
    for (const auto& [name, picture, hint] : outputs) {
        const auto* label = frame->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        // Compared as images, since QPixmap has no comparison of its contents.
        EXPECT_EQ(label->pixmap().toImage(), resources.imgThermometers.Icon(picture).pixmap(QSize(17, 33)).toImage());
        EXPECT_EQ(label->toolTip(), hint);
    }
    // Visibility depends on the status from the bus, so it is waited for. Once the heater shows,
    // that status has been handled and the cooler can be checked without waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->findChild<QLabel*>("imgHeater")->isVisible(); }, 5000));
    EXPECT_FALSE(frame->findChild<QLabel*>("imgCooler")->isVisible());
    auto* target = frame->findChild<QLabel*>(QStringLiteral("lblTarget"));
    // Only the whole degrees are compared, because the decimal separator follows the user's
    // format.
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->text().startsWith(QStringLiteral("21")); }, 5000));

    // Accepts the dialog without touching it, so what is sent is what the dialog made of the
    // current target.
    SetDialogAnswerer([](QDialog& dialog) { dialog.accept(); });
    Bus.Simulated.ClearRequests();
    frame->findChild<QPushButton*>(QStringLiteral("btnTarget"))->click();
    ASSERT_TRUE(WaitForSent({Cmd::SetTemp}, 1));
    // 2B is 43, the same half degrees as set above. Had the dialog dropped the half, 2A (21.0
    // degrees) would be sent.
    EXPECT_EQ(Sent({Cmd::SetTemp}), (std::vector<std::string>{"30: E4 00 2B"}));

    // Cancelled: nothing is sent.
    SetDialogAnswerer([](QDialog& dialog) { dialog.reject(); });
    Bus.Simulated.ClearRequests();
    frame->findChild<QPushButton*>(QStringLiteral("btnTarget"))->click();
    // That nothing was sent can only be seen once the marker has come through; the list would also
    // be empty right after the click.
    ASSERT_TRUE(Flush());
    EXPECT_TRUE(Sent({Cmd::SetTemp}).empty());
    SaveScreenshot(*window, QStringLiteral("OperateWindowTemperature"));
}

// At the window's smallest size every frame fits the list beside the tiles or the list scrolls
// sideways, so that nothing is cut off on the right: the frames of the simulated modules in their
// windows, then every other frame put into such a window on its own.
TEST_F(OperateWindowTest, EveryFrameFitsOrScrollsAtTheWindowsSmallestSize)
{
    const auto fitsOrScrolls = [](QScrollArea& list, const TBaseOperationDialog& frame) {
        // The list keeps a margin of 2 pixels on either side.
        return frame.minimumSizeHint().width() <= list.viewport()->width() - 4
            || list.horizontalScrollBar()->isVisible();
    };
    // Handles the pending events after the resize, so that the layout and the scroll bar have
    // settled before the caller measures them.
    const auto smallest = [](TNewControlDialog& window) {
        window.resize(window.minimumSize());
        QCoreApplication::processEvents();
        return window.findChild<QScrollArea*>(QStringLiteral("lstOperations"));
    };
    for (uint8_t address : {DimmerAddress, MaskRelayAddress, Relay20Address, BlindAddress, SensorAddress}) {
        auto window = Open(address, {});
        window->findChild<QPushButton*>(QStringLiteral("btnSelectAll"))->click();
        // The frames are unfolded before the window is made small, as their contents are what has
        // to fit.
        for (const QString& key : window->OperationsVisible())
            window->Frame(key)->DoExpand(true);
        QScrollArea* list = smallest(*window);
        for (const QString& key : window->OperationsVisible())
            EXPECT_TRUE(fitsOrScrolls(*list, *window->Frame(key))) << key.toStdString();
        if (address == DimmerAddress) {
            // The dimmer's frame fits whole: "Set" and "ON (100%)" are seen without scrolling.
            EXPECT_LE(window->Frame(QStringLiteral("IDimable"))->minimumSizeHint().width(), list->viewport()->width() - 4);
            SaveScreenshot(*window, QStringLiteral("OperateWindowSmallest"));
        }
    }

    // Made by the factory and not on the simulated bus; it only lends its temperature sensor
    // channels to the frames that need them.
    const std::unique_ptr<TModule> glassPanel = TModuleFactory::CreateModule(TModuleType::KMQ30);
    ASSERT_NE(glassPanel, nullptr);
    TChannelArray sensors{&ChannelAt(SensorAddress, 1)};
    for (TChannel* channel : glassPanel->Channels())
        if (dynamic_cast<TTemperatureSensorWithOutputs*>(channel))
            sensors.push_back(channel);
    // These keys are listed by hand, next to those that OperationKeysOf gives for the interfaces.
    QStringList keys{"TGlassSensor", "TSensor", "TAnalogSensor", "TRGBDimmer", "TRGBWDimmer"};
    // Runs up to oiBlindPosition, so an interface placed after it in the enumeration would not be
    // covered until this bound is changed.
    for (int i = 0; i <= int(TOperationInterface::oiBlindPosition); ++i)
        keys << OperationKeysOf(TOperationInterface(i));
    auto window = Open(Relay20Address, {&ChannelAt(Relay20Address, 1)});
    QScrollArea* list = smallest(*window);
    for (const QString& key : keys) {
        // The frame has the list as its parent but is owned by the unique_ptr. Deleting it at the
        // end of each pass takes it out of the parent and the layout, so the next frame does not
        // share the space with it.
        const std::unique_ptr<TBaseOperationDialog> frame(
            CreateOperationFrame(key, list->widget(), Module(Relay20Address), sensors));
        ASSERT_NE(frame, nullptr) << key.toStdString();
        static_cast<QVBoxLayout*>(list->widget()->layout())->insertWidget(0, frame.get());
        frame->DoExpand(true);
        frame->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(fitsOrScrolls(*list, *frame)) << key.toStdString();
        if (key == QLatin1String("TRGBWDimmer"))
            SaveScreenshot(*window, QStringLiteral("OperateWindowSmallestColour"));
    }
}

TEST(OperateTemperatureDialog, ShowsTheNearestHalfDegree)
{
    TTemperatureDialog dialog;
    // The dialog works in steps of 0.5: 21.3 is 42.6 steps, rounded to 43, so 21.5; 21.2 is 42.4
    // steps, rounded to 42, so 21.0. The values 0 and 60 must come through unchanged.
    for (const auto& [given, shown] : {std::pair{21.5, 21.5}, {21.3, 21.5}, {21.2, 21.0}, {0.0, 0.0}, {60.0, 60.0}}) {
        dialog.SetTemperature(given);
        EXPECT_DOUBLE_EQ(dialog.Temperature(), shown) << given;
    }
}

} // namespace
