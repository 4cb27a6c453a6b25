// The DALI gateway window against a simulated gateway on the loop bus: addressing, the test mode,
// the address-conflict wizard, the addresses given at close, and the start screen setting.
#include "forms/config/pages/DaliAddressConflictPage.h"
#include "forms/config/windows/DaliWindow.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "support/Catalogues.h"
#include "support/ModelImages.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/Screenshots.h"
#include "support/SimulatedDali.h"
#include "support/SimulatedInstallation.h"
#include "support/TestModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The simulated gateway and the fixture's model gateway share this address. Tests that need a
// further gateway in the model place it one or two above, where no simulated module was added.
constexpr uint8_t GatewayAddress = 0x40;

// Holds two views of one gateway: Dali is the model the window edits, Gateway the simulated device
// at the other end of the loop bus. A test prepares both, opens the window, works its widgets by
// object name, and then checks the model, the simulated device or the recorded frames.
class DaliWindow : public ::testing::Test
{
protected:
    // GoogleTest runs this once per suite. The derived DaliConflict suite inherits it, so both
    // calls must bear being repeated within one process.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    // The order matters: the simulated module is on the bus before the connection, and the model
    // gateway is in the installation before the detection looks for it. The checks are EXPECT
    // because the fatal ASSERT macros cannot be used in a constructor.
    DaliWindow()
    {
        // Add takes ownership and hands back a reference, so Gateway is a borrowed pointer. The
        // build 0x2526 and the serial 0x0140 are repeated on the model side below, so that both
        // sides describe the same module.
        Gateway = &Sim.Simulated.Add(std::make_unique<TSimulatedDaliModule>(TModuleType::KMDALI_20, GatewayAddress, 0x0140,
                                                                            0x2526, std::vector<uint8_t>(0x3000, 0xFF)));
        EXPECT_TRUE(Sim.Connect(0));
        Dali = AddGateway(Sim.Installation, 0x2526);
        Dali->SetSerial(0x0140);
        // Only a detected module hears its frames.
        EXPECT_TRUE(Sim.Detect(GatewayAddress, GatewayAddress, 1, 10000));
        // Lets pending events run before the record is cleared, so that frames of the detection do
        // not turn up in a test's first Received().
        RunEventLoop(20);
        Sim.Simulated.ClearRequests();
        // With the start screen off the window opens on tab 1, the device tab, which the tests
        // here work on.
        Settings.SetShowDaliStartScreen(false);
    }
    // The answerers are set through free functions and capture locals of a test or the fixture
    // itself. They are taken away here, so that no later test calls into objects that are gone.
    ~DaliWindow() override
    {
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

    // Builds a gateway with factory settings and gives it to the installation, which owns it from
    // then on; the returned pointer is borrowed. The address and the build are set before the
    // defaults are made and read into the model. The cast relies on the factory creating a TDali
    // for this module type.
    static TDali* AddGateway(TQuorix& installation, int build)
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMDALI_20);
        module->Addresses().SetMainAddress(GatewayAddress);
        module->SetBuild(build);
        module->FactoryDefaults();
        module->Deserialize();
        return static_cast<TDali*>(installation.Modules().Add(std::move(module)));
    }
    // Present in the model and on the gateway.
    void Present(int device, TDaliDeviceType type)
    {
        // The model counts devices from 0, the gateway from 1: device 4 here is key 5 in
        // DeviceTypes.
        Dali->Device(device).SetDeviceType(type);
        Gateway->DeviceTypes[uint8_t(device + 1)] = DaliDeviceTypeCode(type);
    }
    std::unique_ptr<TConfigFormDALI> Open(TDali* dali = nullptr)
    {
        // Without an argument the window gets the fixture's own gateway. The caller owns the
        // window, while the gateway and Settings are held by reference and must outlive it.
        auto window = std::make_unique<TConfigFormDALI>(nullptr, dali ? *dali : *Dali, Settings);
        EXPECT_TRUE(window->FormCreate());
        window->show();
        // The status the window asked for has come.
        WaitUntil([&] { return Sim.Simulated.RequestCount(0xFA) > 0; }, 5000);
        // Gives the window time to take in what arrived, so that a test starts from a settled
        // display.
        RunEventLoop(20);
        return window;
    }
    // Goes through the window's own button, because saving the page and giving out addresses are
    // part of what the tests expect from closing.
    static void Close(TConfigFormDALI& window) { window.CloseButton()->click(); }
    // The commands the gateway received since the last call (status requests left out), once
    // there are count of them.
    QStringList Received(int count = 0)
    {
        // Builds the list anew at each poll. Status requests, command FA, are left out so that a
        // comparison with an exact list does not depend on how often the status was asked for. The
        // text up to the first colon is cut off, which leaves the bytes, such as "B5 51".
        const auto commands = [&] {
            QStringList frames;
            for (const TPacket& p : Sim.Simulated.Requests())
                if (p.HasCommand() && p.Command() != 0xFA)
                    frames << TOnlineInstallation::Describe(p).section(QLatin1Char(':'), 1).trimmed();
            return frames;
        };
        // With a count of 0 the condition cannot become true, so the wait lasts its full 100 ms
        // and gives unwanted frames time to appear. With a count of 2 it ends as soon as two
        // frames are there, or after 5 seconds with whatever came; more frames than asked for are
        // returned too.
        WaitUntil([&] { return count > 0 && commands().size() >= count; }, count > 0 ? 5000 : 100);
        const QStringList frames = commands();
        // Each call starts the record afresh. Some tests call Received() just for this, to drop
        // the frames of their preparation.
        Sim.Simulated.ClearRequests();
        return frames;
    }
    template <typename T>
    static T* Find(QWidget& window, const char* name)
    {
        // The name must match the object name, and T must be the widget's class or a base of it.
        // Otherwise a failure with the name is recorded and null is returned, while the test goes
        // on.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QModelIndex DeviceNode(QTreeView& tree, int device)
    {
        // The devices are the children of the first top-level row. The row is the 0-based device
        // number even when rows before it are hidden, so device 4 is row 4 also when 2 and 3 are
        // absent.
        return tree.model()->index(device, 0, tree.model()->index(0, 0));
    }
    static void Select(QTreeView& tree, const QModelIndex& node)
    {
        // Moves the current item and the selection together and drops the earlier selection, as a
        // plain click on a row does.
        tree.selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
    }

    // Stands before Settings because members are built in the order of their declaration and the
    // paths below come from this folder. On destruction the settings go first and the folder after
    // them.
    QTemporaryDir Folder;
    TApplicationSettings Settings{{Folder.filePath("settings.ini"), Folder.filePath("language.ini"),
                                   Folder.filePath("credentials")}};
    TSimulatedInstallation Sim{TSimulatedTransport::stLoop};
    // Both pointers are borrowed: the simulated module belongs to Sim.Simulated, the model gateway
    // to Sim.Installation.
    TSimulatedDaliModule* Gateway = nullptr;
    TDali* Dali = nullptr;
};

// Opens four windows and collects their frames into one check at the end: two on the fixture's
// gateway, before and after the start screen is switched on, and two on model gateways that differ
// just in their build.
TEST_F(DaliWindow, OpensOnTheChosenTabFitsTheScreenAndLoadingSendsNothing)
{
    {
        auto window = Open();
        EXPECT_EQ(Find<QTabWidget>(*window, "pcMain")->currentIndex(), 1);
        EXPECT_TRUE(Find<QWidget>(*window, "pnlAddressing")->isVisible());
        EXPECT_LE(window->width(), 1366);
        // At most 728 pixels, measured with the window's frame; the width above is measured
        // without it.
        EXPECT_LE(window->frameGeometry().height(), 768 - 40);
        SaveScreenshot(*window, "DaliWindow_Devices");
        // The fixture set the option to false, so this one click has to turn it on. The setting is
        // read after the close.
        Find<QCheckBox>(*window, "chkDontShowStart")->click();
        Close(*window);
    }
    EXPECT_TRUE(Settings.ShowDaliStartScreen());
    auto window = Open();
    EXPECT_EQ(Find<QTabWidget>(*window, "pcMain")->currentIndex(), 0);
    Close(*window);

    // The substitute level is a command of builds from 2227 on; loading it sends nothing.
    for (const int build : {0x2226, 0x2227}) {
        TDali* gateway = AddGateway(Sim.Installation, build);
        // AddGateway gives the address of the fixture's gateway, so the new one is moved to 0x41,
        // where it does not share frames with it.
        gateway->Addresses().SetMainAddress(GatewayAddress + 1);
        auto older = Open(gateway);
        EXPECT_EQ(Find<QGroupBox>(*older, "gbSubstituteLastActiveLevel")->isEnabled(), build == 0x2227) << build;
        Close(*older);
    }
    // Nothing has cleared the record since the fixture was built, so a command from any of the
    // four windows would show here.
    EXPECT_EQ(Received(), QStringList{});
}

TEST_F(DaliWindow, SubstituteLevelChosenInTheWindowIsWhatTheGatewayReportsOnReopening)
{
    // The second round has to undo the first: the gateway goes to enabled and then to disabled. A
    // window that just showed its initial state would fail one of the two.
    for (const char* choice : {"radioSubstituteEnabled", "radioSubstituteDisabled"}) {
        auto window = Open();
        Find<QRadioButton>(*window, choice)->click();
        Close(*window);
        const bool enabled = QLatin1String(choice) == QLatin1String("radioSubstituteEnabled");
        EXPECT_TRUE(WaitUntil([&] { return Dali->SubstituteGoToLastActiveLevelEnabled() == enabled; }, 5000)) << choice;
        auto reopened = Open();
        EXPECT_TRUE(Find<QRadioButton>(*reopened, choice)->isChecked()) << choice;
        Close(*reopened);
    }
}

// The status tab shows only what the gateway told; the power-supply note that a connection is
// needed shows only while there is none.
TEST_F(DaliWindow, TheWindowSaysOnlyWhatIsKnownAboutTheGatewayAndTheConnection)
{
    // A gateway that has not answered yet: no module at its address.
    TDali* silent = AddGateway(Sim.Installation, 0x2526);
    // No simulated module sits at 0x42, so the status stays unknown until the test hands in the
    // frames itself.
    silent->Addresses().SetMainAddress(GatewayAddress + 2);
    auto window = Open(silent);
    auto* busPower = Find<QLabel>(*window, "lblBusPower");
    auto* configuring = Find<QLabel>(*window, "lblConfigurationMode");
    EXPECT_EQ(busPower->text(), "-");
    EXPECT_EQ(configuring->text(), "-");
    // Goes straight into the model, past the bus. The two frames differ in their last byte alone:
    // 00 reads as a bus short, 02 as voltage present.
    silent->TranslatePacket(Frame(TPriority::yqLow, GatewayAddress + 2, {Cmd::DimmerStatus, 1, 0, 0, 0, 0, 0, 0x00}));
    EXPECT_EQ(busPower->text(), "Bus short");
    EXPECT_EQ(configuring->text(), "Inactive");
    silent->TranslatePacket(Frame(TPriority::yqLow, GatewayAddress + 2, {Cmd::DimmerStatus, 1, 0, 0, 0, 0, 0, 0x02}));
    EXPECT_EQ(busPower->text(), "Voltage OK");

    auto* offlineNote = Find<QLabel>(*window, "lblPowerSupplyOffline");
    ASSERT_NE(offlineNote, nullptr);
    EXPECT_EQ(offlineNote->text(), "Requires an active bus connection to set.");
    // A widget on a tab that is not in front reports isVisible() as false in either case.
    // isHidden() looks at the label's own state, which is what the connection changes.
    EXPECT_TRUE(offlineNote->isHidden());
    // The connection goes while the window stays open, so the note has to appear without
    // reopening.
    Sim.Installation.BusWrapper().Close();
    EXPECT_TRUE(WaitUntil([&] { return !offlineNote->isHidden(); }, 5000));
    // Brings the tab to the front and lets it be laid out before the picture is taken.
    Find<QTabWidget>(*window, "pcMain")->setCurrentIndex(2);
    RunEventLoop(20);
    SaveScreenshot(*window, "DaliWindow_SettingsOffline");
    Close(*window);
}

// AddressingFinds maps a gateway device number to its type code. The model counts from 0, so {5,
// 8} has to turn up as device 4 with the type colour control.
TEST_F(DaliWindow, AddressingFindsTheDevicesOfTheGateway)
{
    // Devices 1, 2 and 5 answer; 3 and 4 are absent among them.
    Gateway->AddressingFinds = {{1, 6}, {2, 7}, {5, 8}};
    auto window = Open();
    auto* tree = Find<QTreeView>(*window, "VST");
    // No device has a type yet, so even the first row is hidden before the run.
    EXPECT_TRUE(tree->isRowHidden(0, tree->model()->index(0, 0)));
    Find<QRadioButton>(*window, "chkExistingInstallation")->click();
    Find<QPushButton>(*window, "btnStartAddressing")->click();
    // This panel marks the end of the run. The device types below mean something only after it,
    // hence the fatal check.
    ASSERT_TRUE(WaitUntil([&] { return Find<QWidget>(*window, "pnlInfoAfterAddressing")->isVisible(); }, 5000));
    EXPECT_EQ(Dali->Device(0).DeviceType(), TDaliDeviceType::dtLedModule);
    EXPECT_EQ(Dali->Device(1).DeviceType(), TDaliDeviceType::dtRelay);
    EXPECT_EQ(Dali->Device(4).DeviceType(), TDaliDeviceType::dtColorControl);
    // Found devices are rows 0, 1 and 4. Row 5 is looked at too, one past the last device found.
    for (int device = 0; device < 6; ++device)
        EXPECT_EQ(tree->isRowHidden(device, tree->model()->index(0, 0)), device == 2 || device == 3 || device == 5)
            << device;
    EXPECT_TRUE(Find<QPushButton>(*window, "btnAddressing")->isEnabled());
    // The last byte tells the kinds of run apart: 01 for an existing installation, 00 for a new
    // one, as the next test expects.
    EXPECT_EQ(Received(1), QStringList{"E4 51 18 01"});

    // Selecting a colour device shows its page.
    Select(*tree, DeviceNode(*tree, 4));
    auto* scenes = Find<QWidget>(*window, "TDaliSceneRGBWFrame");
    EXPECT_TRUE(scenes->isVisible());
    SaveScreenshot(*window, "DaliWindow_ColorDevice");
    SaveScreenshot(*scenes, "DaliWindow_ColorScenes");
    Close(*window);
}

// No radio button is clicked here, so the run is of the kind the window offers on opening, the new
// installation.
TEST_F(DaliWindow, ANewInstallationAsksBeforeItResetsConfiguredDevices)
{
    Present(0, TDaliDeviceType::dtDimmer);
    auto window = Open();
    int asked = 0;
    // No comes first. Had it started a run, the list of commands below would hold two entries; the
    // second question also shows that a refusal leaves the window ready for another try.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        SetMessageBoxAnswerer([&](QMessageBox&) {
            ++asked;
            return answer;
        });
        Find<QPushButton>(*window, "btnStartAddressing")->click();
    }
    EXPECT_EQ(asked, 2);
    // This test leaves AddressingFinds empty, so after the reset the simulated gateway has no
    // devices at all.
    ASSERT_TRUE(WaitUntil([&] { return Gateway->DeviceTypes.empty(); }, 5000));
    EXPECT_EQ(Received(1), QStringList{"E4 51 18 00"});
    Close(*window);
}

// In the test mode frames the byte after B5 is 51 when the button turns the mode on, 00 when it
// goes off, and a device number counted from 1 when one device is to blink. Device 1 of the model
// is therefore B5 02.
TEST_F(DaliWindow, WithTestModeOnSelectingADeviceMakesOnlyItBlink)
{
    Present(0, TDaliDeviceType::dtDimmer);
    Present(1, TDaliDeviceType::dtRelay);
    auto window = Open();
    auto* testMode = Find<QPushButton>(*window, "btnTestMode");
    EXPECT_EQ(testMode->text(), "Enable DALI test mode");
    testMode->click();
    ASSERT_TRUE(WaitUntil([&] { return testMode->text() == "Disable DALI test mode"; }, 5000));
    EXPECT_EQ(Find<QLabel>(*window, "lblTestModeStatus")->text(), "Test mode enabled");
    EXPECT_EQ(Received(1), QStringList{"B5 51"});
    auto* tree = Find<QTreeView>(*window, "VST");
    int changes = 0;
    // Added after the mode has come on, so it counts just the two changes that the selection
    // causes.
    auto* listener = Dali->OnTestModeChanged().Add([&](TDali*) { ++changes; });
    Select(*tree, DeviceNode(*tree, 1));
    EXPECT_EQ(Received(2), (QStringList{"B5 00", "B5 02"}));
    // The gateway reported test mode off and on again.
    ASSERT_TRUE(WaitUntil([&] { return changes == 2; }, 5000));
    // The listener captures a local counter, while Dali lives longer than the test body and the
    // close below changes the mode once more.
    Dali->OnTestModeChanged().Remove(listener);
    EXPECT_TRUE(Find<QWidget>(*window, "TDaliRelaySceneFrame")->isVisible());
    // A click on a category takes no selection.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->model()->index(1, 0)).center());
    EXPECT_EQ(tree->selectionModel()->selectedIndexes().value(0), DeviceNode(*tree, 1));
    // Closing ends the test mode.
    Close(*window);
    EXPECT_EQ(Received(1), QStringList{"B5 00"});
}

// SubAddresses is indexed by slot minus one, and 0xFF marks a slot without an address. The
// addresses run against the order of the slots: slot 8 gets 1, slot 3 gets 2, slot 2 gets 3 and
// slot 1 gets 4.
TEST_F(DaliWindow, ClosingOnlineGivesTheDevicesAndUsedGroupsWithoutAnAddressFreeAddresses)
{
    // Devices 9, 17 and 25 sit in address slots 1 to 3, group 0 in slot 8; devices 1 to 8 share
    // the main address.
    for (const int device : {8, 16, 24})
        Present(device, TDaliDeviceType::dtDimmer);
    // Makes group 0 a used group. Its slot is the one the wait below looks at.
    Dali->Device(8).JoinGroup(0);
    auto window = Open();
    Close(*window);
    ASSERT_TRUE(WaitUntil([&] { return Gateway->SubAddresses[7] != 0xFF; }, 5000));
    EXPECT_EQ(Gateway->SubAddresses[7], 1) << "the group, last in the list, gets the lowest address";
    EXPECT_EQ(Gateway->SubAddresses[2], 2);
    EXPECT_EQ(Gateway->SubAddresses[1], 3);
    EXPECT_EQ(Gateway->SubAddresses[0], 4);

    // Offline nothing is assigned.
    TQuorix offline;
    // The same preparation as above with one device, in an installation that was never connected,
    // so the missing bus is what makes the difference.
    TDali* alone = AddGateway(offline, 0x2526);
    alone->Device(8).SetDeviceType(TDaliDeviceType::dtDimmer);
    {
        // Built directly and not through Open, which would show the window and wait for a status
        // request on the simulated bus.
        TConfigFormDALI lonely(nullptr, *alone, Settings);
        ASSERT_TRUE(lonely.FormCreate());
        Close(lonely);
    }
    // Device 9 sits in slot 1, the slot that got address 4 in the online part.
    EXPECT_EQ(alone->Addresses().Address(1), EmptyAddress);
}

TEST_F(DaliWindow, ASceneLevelSetInTheWindowReachesTheGatewayWithTheApplyPackets)
{
    Present(0, TDaliDeviceType::dtDimmer);
    // Writes the model into the memory image. The loop then makes the snapshot equal to it, so
    // that the level set in the window is a difference from a clean start.
    Dali->Serialize();
    TModuleMemory& memory = Dali->Memory();
    for (int32_t a = 0; a < memory.Size(); ++a)
        memory.SetSnapshotData(a, memory.Data(a));
    auto window = Open();
    auto* tree = Find<QTreeView>(*window, "VST");
    Select(*tree, DeviceNode(*tree, 0));
    auto* scenes = Find<QWidget>(*window, "TDaliSceneLightLevelFrame");
    Find<QCheckBox>(*scenes, "chkScene2")->click();
    Find<QSlider>(*scenes, "sliderScene2")->setValue(100);
    Close(*window);
    EXPECT_EQ(Dali->Device(0).Scenes().Item(2).Level, 100);

    // The write over the whole image is started and announced to the links, but not carried out
    // here. The packets that apply the settings are then fetched and sent by hand, and they alone
    // bring the level to the gateway.
    Dali->Transfer().StartWrite(0, memory.Size() - 1, false);
    Dali->ModuleLinks().NotifyTransferStart(Dali->Transfer());
    const auto packets = Dali->GetApplyPackets();
    for (int i = 0; i < packets->Count(); ++i)
        Dali->Send(*packets->Packet(i));
    EXPECT_TRUE(WaitUntil([&] { return Gateway->Settings.size() >= 22; }, 5000));
    // The key is the device number counted from 1 and the scene number as in the widget names:
    // device 0 with sliderScene2 is {1, 2}.
    const std::pair<uint8_t, uint8_t> scene2{1, 2};
    EXPECT_EQ(Gateway->Settings[scene2], 100);
}

// The device page shows a colour device; meanwhile the gateway reads the device back or runs an
// addressing. The close keeps what the gateway brought: the page saves only what the user edited,
// and it lets go of its device when the window turns to addressing.
TEST_F(DaliWindow, TheDevicePageNeverSavesOverWhatTheGatewayBroughtMeanwhile)
{
    // One way in which the gateway or the user changes device 1 while its page is open, with the
    // state the model must hold after the close.
    struct TCase
    {
        const char* Name;
        // What happens while the page shows device 1.
        std::function<void(TConfigFormDALI&)> Meanwhile;
        // The power-on level expected after the close, as red, green, blue and white.
        const char* Colour;
        // False when the run resets the device, which takes its caption back to the default.
        bool NameKept;
    };
    // Runs an addressing of the given kind from the panel to its end, answering the reset question
    // with Yes. A failed ASSERT leaves just this lambda, not the test.
    const auto runAddressing = [&](TConfigFormDALI& window, const char* kind) {
        Find<QPushButton>(window, "btnAddressing")->click();
        Find<QRadioButton>(window, kind)->click();
        SetMessageBoxAnswerer([](QMessageBox&) { return QMessageBox::Yes; });
        Find<QPushButton>(window, "btnStartAddressing")->click();
        ASSERT_TRUE(WaitUntil([&] { return Find<QWidget>(window, "pnlInfoAfterAddressing")->isVisible(); }, 5000));
    };
    const std::vector<TCase> cases{
        {"Read brings the device's colours back",
         [&](TConfigFormDALI& window) {
             Find<QPushButton>(window, "btnReadDevices")->click();
             // Plays the gateway's answer by hand: the frame names device 1, and its last four
             // bytes become the new power-on level.
             Sim.Simulated.Send({Frame(TPriority::yqLow, GatewayAddress, {0xE8, 1, 16, 200, 9, 9, 9, 9})});
             ASSERT_TRUE(WaitUntil([&] { return Dali->Device(0).PowerOnLevel().Red == 9; }, 5000));
         },
         "9,9,9,9", true},
        {"an existing installation's addressing no longer finds the device",
         [&](TConfigFormDALI& window) {
             // Device 1 of the gateway is device 0 of the model. The run then finds nothing, which
             // puts the colours back to 255 but leaves the name.
             Gateway->DeviceTypes.erase(1);
             runAddressing(window, "chkExistingInstallation");
         },
         "255,255,255,255", true},
        {"a new installation's addressing resets the device",
         [&](TConfigFormDALI& window) { runAddressing(window, "radioNewInstallation"); }, "255,255,255,255", false},
        {"an edit goes in when the window turns to addressing, which then resets it",
         [&](TConfigFormDALI& window) {
             // Typed as key strokes because QLineEdit emits textEdited for user input and not for
             // text set by code.
             auto* colour = Find<QLineEdit>(window, "txtPowerOnLevelRGBW");
             colour->clear();
             QTest::keyClicks(colour, "5,6,7,8");
             // Turning to the addressing panel saves the edit at once: green is 6, the second of
             // the typed values. The reset that follows must win over it.
             Find<QPushButton>(window, "btnAddressing")->click();
             EXPECT_EQ(Dali->Device(0).PowerOnLevel().Green, 6);
             runAddressing(window, "radioNewInstallation");
         },
         "255,255,255,255", false},
    };
    // The cases share one device, so its name, type and colours are set again before each window
    // opens.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDaliChannel& device = Dali->Device(0);
        device.SetCaption("Kitchen");
        Present(0, TDaliDeviceType::dtColorControl);
        TDaliColorLevel& powerOn = device.PowerOnLevel();
        powerOn.Red = 1;
        powerOn.Green = 2;
        powerOn.Blue = 3;
        powerOn.White = 4;
        auto window = Open();
        auto* tree = Find<QTreeView>(*window, "VST");
        Select(*tree, DeviceNode(*tree, 0));
        // Makes sure that the page really holds the old values. Otherwise it would have nothing to
        // write back and the case would prove nothing.
        ASSERT_EQ(Find<QLineEdit>(*window, "txtPowerOnLevelRGBW")->text(), "1,2,3,4");
        c.Meanwhile(*window);
        Close(*window);
        EXPECT_EQ(
            QStringLiteral("%1,%2,%3,%4").arg(powerOn.Red).arg(powerOn.Green).arg(powerOn.Blue).arg(powerOn.White),
            c.Colour);
        EXPECT_EQ(device.GetCaption(), c.NameKept ? "Kitchen" : device.DefaultCaption());
        SetMessageBoxAnswerer({});
    }
}

// Adds an address conflict to the gateway fixture: device 2 of the model is marked as conflicting
// and named Kitchen, so that a move of its name can be seen. A second module supplies channels for
// actions, and the texts of message boxes are collected in Told.
class DaliConflict : public DaliWindow
{
protected:
    DaliConflict()
    {
        // Devices 1 to 5; two devices answer on 3.
        for (int device = 0; device < 5; ++device)
            Present(device, device == 2 ? TDaliDeviceType::dtAddressConflict : TDaliDeviceType::dtDimmer);
        Dali->Device(2).SetCaption("Kitchen");
        // A test model with two push-button channels that can start actions. The installation
        // takes ownership, and Initiators keeps a borrowed pointer.
        auto buttons = TModule::CreateNew<TTestModel>(TModuleType::KMQ22, 64);
        buttons->AddChannels(2, TChannelType::chPushButton, {TActionType::atInitiator});
        buttons->Addresses().SetMainAddress(0x30);
        Initiators = Sim.Installation.Modules().Add(std::move(buttons));
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Told << box.text();
            return QMessageBox::Ok;
        });
    }
    // The waiting times are static, so a value shortened by one test would carry over to the next.
    // They go back to one minute and ten minutes.
    ~DaliConflict() override
    {
        TDaliAddressConflictFrame::ResetWaitMs = 60000;
        TDaliAddressConflictFrame::AddressingWaitMs = 600000;
    }
    TDaliAddressConflictFrame& Wizard(QWidget& window) { return *Find<TDaliAddressConflictFrame>(window, "TDaliAddressConflictFrame"); }

    TModule* Initiators = nullptr;
    // The texts of the message boxes, each answered with OK.
    QStringList Told;
};

// Links the conflicting device in three ways: as the subject of an action, as the initiator of one
// on the same gateway, and as the initiator on another module. After the wizard all three must
// name device 5, the chosen one.
TEST_F(DaliConflict, TheWizardReaddressesAndMovesNameAndActionsToTheChosenDevice)
{
    TDaliChannel& conflicting = Dali->Device(2);
    TChannelAction* asSubject = conflicting.Actions().Add(Initiators->Channels().Item(1), 1);
    ASSERT_NE(asSubject, nullptr);
    TChannelAction* asInitiator = Dali->Device(0).Actions().Add(&conflicting, 1);
    ASSERT_NE(asInitiator, nullptr);
    // A relay of another module follows the device too: its image names the device's slot.
    std::unique_ptr<TModule> relays = TModuleFactory::CreateModule(TModuleType::KMQ16);
    relays->Addresses().SetMainAddress(0x31);
    relays->SetBuild(0x1409);
    relays->FactoryDefaults();
    TModule& relaysAdded = *Sim.Installation.Modules().Add(std::move(relays));
    ASSERT_NE(relaysAdded.Channels().Item(1)->Actions().Add(&conflicting, 1), nullptr);
    // Puts the action into the relay module's image while it still names the old slot. The image
    // check at the end then shows whether the move was written there as well.
    relaysAdded.Serialize();
    // Gateway numbers 6 and 7 are devices 5 and 6 of the model. Together with the conflicting
    // device itself they make the three entries of the choice.
    Gateway->AddressingFinds = {{6, 4}, {7, 4}};
    auto window = Open();
    auto* tree = Find<QTreeView>(*window, "VST");
    Select(*tree, DeviceNode(*tree, 2));
    EXPECT_FALSE(Find<QWidget>(*window, "pnlDeviceInfo")->isVisible());
    EXPECT_TRUE(Wizard(*window).isVisible());
    SaveScreenshot(*window, "DaliWindow_Conflict");
    // Drops the frames of opening and selecting, so that the next list begins with the wizard's
    // own.
    Received();

    Find<QPushButton>(*window, "btnNext")->click();
    auto* candidates = Find<QComboBox>(*window, "cbNewChannel");
    ASSERT_EQ(candidates->count(), 3);
    EXPECT_EQ(candidates->itemText(0), conflicting.GetFullCaption());
    EXPECT_EQ(candidates->itemText(1), Dali->Device(5).GetFullCaption());
    candidates->setCurrentIndex(1);
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so the
    // signal is sent by hand.
    Q_EMIT candidates->activated(1);
    // First a command to device 3, then the run for an existing installation. Device 3 blinks when
    // the choice appears, and device 6 after it is chosen.
    EXPECT_EQ(Received(4), (QStringList{"E4 03 1D", "E4 51 18 01", "B5 03", "B5 06"}));
    // The window kept the wizard in view through the gateway's configuration events.
    EXPECT_TRUE(Wizard(*window).isVisible());

    Find<QPushButton>(*window, "btnNext")->click();
    // Test mode off; the window then selects the chosen device, and while the gateway still reports
    // test mode on, only that device blinks.
    EXPECT_EQ(Received(3), (QStringList{"B5 00", "B5 00", "B5 06"}));
    TDaliChannel& chosen = Dali->Device(5);
    EXPECT_EQ(chosen.GetCaption(), "Kitchen");
    EXPECT_EQ(conflicting.GetCaption(), conflicting.DefaultCaption());
    EXPECT_EQ(conflicting.Actions().Count(), 0);
    // These are the action objects taken before the wizard ran, so the actions themselves were
    // moved to the chosen device.
    EXPECT_EQ(&asSubject->Subject(), &chosen);
    EXPECT_EQ(asInitiator->Initiator(), &chosen);
    EXPECT_EQ(Find<QLineEdit>(*window, "txtChannelName")->text(), "Kitchen");
    EXPECT_EQ(tree->selectionModel()->selectedIndexes().value(0), DeviceNode(*tree, 5));
    EXPECT_EQ(Wizard(*window).State(), TAddressConflictState::acsDone);
    EXPECT_EQ(relaysAdded.Channels().Item(1)->Actions().GetAction(0)->Initiator(), &chosen);

    // A later ordinary addressing run leaves the finished wizard alone.
    Find<QPushButton>(*window, "btnAddressing")->click();
    Find<QRadioButton>(*window, "chkExistingInstallation")->click();
    Find<QPushButton>(*window, "btnStartAddressing")->click();
    ASSERT_TRUE(WaitUntil([&] { return Find<QWidget>(*window, "pnlInfoAfterAddressing")->isVisible(); }, 5000));
    // One command and no test mode frames: the run did not set the wizard going again.
    EXPECT_EQ(Received(1), QStringList{"E4 51 18 01"});
    Close(*window);
    ExpectImagesHoldTheirModels(Sim.Installation);
}

TEST_F(DaliConflict, ASilentGatewayEndsTheWaitWithAMessageOnTheStartPage)
{
    // Shortens the wait before Next starts it; the fixture's destructor restores it.
    TDaliAddressConflictFrame::ResetWaitMs = 200;
    Gateway->Silent = true;
    auto window = Open();
    auto* tree = Find<QTreeView>(*window, "VST");
    Select(*tree, DeviceNode(*tree, 2));
    QString told;
    // Takes the place of the fixture's answerer, so the text arrives in told and not in Told.
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        told = box.text();
        return QMessageBox::Ok;
    });
    // The click returns after the wait has ended, which is why the message can be checked without
    // waiting.
    Find<QPushButton>(*window, "btnNext")->click();
    EXPECT_TRUE(told.contains("not resolved")) << told.toStdString();
    EXPECT_FALSE(Wizard(*window).ResolvingConflict());
    EXPECT_TRUE(Find<QPushButton>(*window, "btnNext")->isVisible());
    EXPECT_EQ(Find<QWidget>(*window, "Wizard")->property("currentIndex").toInt(), 0);

    // The shown name is never written into the conflicting device, at close neither.
    Close(*window);
    EXPECT_EQ(Dali->Device(2).GetCaption(), "Kitchen");
}

// Leaving the device choice for another device or the addressing panel ends the wizard: the
// candidate stops blinking, nothing moves, the user is told, and the window follows addressing again.
TEST_F(DaliConflict, WalkingAwayFromTheDeviceChoiceEndsTheWizardAndSaysSo)
{
    Gateway->AddressingFinds = {{6, 4}, {7, 4}};
    auto window = Open();
    auto* tree = Find<QTreeView>(*window, "VST");
    auto* addressing = Find<QWidget>(*window, "pnlAddressing");
    const struct
    {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"another device", [&] { Select(*tree, DeviceNode(*tree, 0)); }},
        {"addressing", [&] { Find<QPushButton>(*window, "btnAddressing")->click(); }},
    };
    // Both cases use one window, so the second also shows that the wizard can be started again
    // after it was left.
    for (const auto& c : cases) {
        Select(*tree, DeviceNode(*tree, 2));
        Received();
        Find<QPushButton>(*window, "btnNext")->click();
        // The third frame makes the conflicting device blink, which means the device choice is
        // reached. value() gives an empty string if fewer frames came, so the check then fails
        // without reading past the end.
        ASSERT_EQ(Received(3).value(2), "B5 03") << c.name;
        auto* testMode = Find<QLabel>(*window, "lblTestModeStatus");
        // The mode has to be reported on first. Otherwise the wait for "disabled" below could be
        // met by an old text.
        ASSERT_TRUE(WaitUntil([&] { return testMode->text() == "Test mode enabled"; }, 5000)) << c.name;
        Told.clear();
        c.leave();
        EXPECT_EQ(Told, QStringList{"The address conflict is not resolved: no existing device was chosen, so the name "
                                    "and actions stay on the old address."})
            << c.name;
        // Only the test mode off: no other device blinks meanwhile.
        EXPECT_TRUE(WaitUntil([&] { return testMode->text() == "Test mode disabled"; }, 5000)) << c.name;
        EXPECT_EQ(Received(1), QStringList{"B5 00"}) << c.name;
        EXPECT_FALSE(Wizard(*window).ResolvingConflict()) << c.name;
        EXPECT_EQ(Dali->Device(2).GetCaption(), "Kitchen") << c.name;

        // The addressing case has already opened this panel by leaving the wizard; the other case
        // still has to.
        if (!addressing->isVisible())
            Find<QPushButton>(*window, "btnAddressing")->click();
        Find<QRadioButton>(*window, "chkExistingInstallation")->click();
        Find<QPushButton>(*window, "btnStartAddressing")->click();
        EXPECT_TRUE(WaitUntil([&] { return Find<QWidget>(*window, "pnlInfoAfterAddressing")->isVisible(); }, 5000))
            << c.name;
        // A plain run that reaches its usual end, with no frame of the wizard in between.
        EXPECT_EQ(Received(1), QStringList{"E4 51 18 01"}) << c.name;
    }
    Close(*window);
}

// The wait for the gateway is left by Cancel and ends at once when the bus goes, back on the
// start page; only the lost bus is told.
TEST_F(DaliConflict, TheUserLeavesTheWaitAndALostBusEndsIt)
{
    Gateway->Silent = true;
    auto window = Open();
    auto* tree = Find<QTreeView>(*window, "VST");
    Select(*tree, DeviceNode(*tree, 2));
    // The lost bus comes last because the connection is not restored for a further case.
    const struct
    {
        const char* name;
        std::function<void(QDialog&)> leave;
        // Empty for Cancel, which ends the wait without a message.
        QStringList expected;
    } cases[] = {
        {"cancel", [](QDialog& wait) { wait.findChild<QPushButton*>("ModalWaitCancel")->click(); }, {}},
        {"bus lost", [this](QDialog&) { Sim.LoseConnection(); },
         {"The address conflict is not resolved: the connection was lost."}},
    };
    for (const auto& c : cases) {
        Told.clear();
        bool ended = false;
        // Runs inside the click on Next, while the wait dialog is open. If the dialog does not
        // appear, ended stays false and the case fails.
        SetDialogAnswerer([&](QDialog& wait) {
            ASSERT_EQ(wait.objectName(), "ConflictWait");
            SaveScreenshot(wait, "DaliWindow_ConflictWait");
            c.leave(wait);
            // Two seconds are far below the one-minute reset wait, so a timeout cannot be what
            // closed the dialog.
            ended = WaitUntil([&] { return !wait.isVisible(); }, 2000);
        });
        Find<QPushButton>(*window, "btnNext")->click();
        EXPECT_TRUE(ended) << c.name;
        EXPECT_EQ(Told, c.expected) << c.name;
        EXPECT_FALSE(Wizard(*window).ResolvingConflict()) << c.name;
        EXPECT_EQ(Find<QWidget>(*window, "Wizard")->property("currentIndex").toInt(), 0) << c.name;
        EXPECT_TRUE(Find<QPushButton>(*window, "btnNext")->isVisible()) << c.name;
    }
    // The answerer refers to locals of the loop that no longer exist.
    SetDialogAnswerer({});
    Close(*window);
}

} // namespace
