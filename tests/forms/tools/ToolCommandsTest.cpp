// The main window's tool commands open their windows: the clock, factory defaults, heating
// management, the module time and the manuals.
#include "forms/main/ActionPanes.h"
#include "forms/main/MainFormFixture.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/tools/FactoryDefaultDialog.h"
#include "forms/tools/HeatingMgmtForm.h"
#include "forms/tools/ManualDialog.h"
#include "forms/tools/ModuleTimeForm.h"
#include "forms/tasks/MemoryTransferDialog.h"

#include "support/FirmwareImages.h"
#include "support/FirmwareLibrary.h"
#include "support/ModalWindows.h"
#include "support/PacketHelpers.h"
#include "support/SampleImages.h"
#include "support/SimulatedBootloader.h"
#include "support/SimulatedTcpBus.h"
#include "support/UiThread.h"

#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"

#include <QAction>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Address shared by the project's relay and its twin on the bus. Further relays take the addresses
// right after it, 0x12 and 0x13.
constexpr uint8_t ToolsRelay = 0x11;
// Given to the project's module, to the twin and to the twin's memory image alike, so that a scan
// finds the relay the project describes.
constexpr int ToolsRelayBuild = 0x1409;

// What cuts the write of factory defaults short: the second relay stops answering and is skipped,
// "&Cancel" while the first is written, or the bus goes while the first is written.
enum class TWriteCut { wcSkipped, wcCancelled, wcBusLost };

// Pairs a main window with simulated relays on a TCP bus. Connected sets up the first relay and
// AddDetectedRelay further ones. A test installs its dialog answerer before it triggers a command,
// because the answerer is what presses the buttons of the windows that open, and it then reads the
// outcome from the requests the bus recorded, from Messages and from the bootloaders.
class ToolCommandsTest : public TMainFormFixture
{
protected:
    // The answerers capture locals of the test body by reference, and those are gone by now. An
    // empty answerer takes their place so that nothing calls them later.
    ~ToolCommandsTest() override { SetDialogAnswerer({}); }

    // The window over a project of one relay, connected to the simulated bus with its twin, which
    // has a bootloader; the relay is selected and, when asked, detected.
    std::unique_ptr<TMainForm> Connected(bool detect, const TFirmwareLoader* firmware = nullptr)
    {
        // The order of these calls sets the index in Bootloaders: this relay is Item(0), the first
        // one added by AddDetectedRelay is Item(1).
        Bootloaders.Add(Bus.Add({TModuleType::KMQ16, ToolsRelay, uint16_t(0x1000 + ToolsRelay), ToolsRelayBuild, 0,
                                 SampleImage(TModuleType::KMQ16, ToolsRelayBuild, ToolsRelay, true)}));
        const QString file = Path("Tools.qzp");
        {
            // This project exists just to write the file. It is destroyed at the end of the block,
            // before the window opens the same file from its argument list.
            TProject project;
            project.Connection().NetworkHost = QStringLiteral("127.0.0.1");
            // The port is asked of the simulated bus and stored in the file, so the quick connect
            // below reaches that bus.
            project.Connection().NetworkPort = Bus.Port();
            project.SetFileName(file);
            // The fixture puts modules on one of three layers.
            for (const char* layer : {"Ground floor", "First floor", "Garden"})
                project.Layers().Add(QString::fromLatin1(layer));
            AddModule(project, TModuleType::KMQ16, ToolsRelayBuild, ToolsRelay);
            EXPECT_TRUE(project.Save(false));
        }
        // A null firmware means no loader at all. A loader passed in stays the caller's, who
        // creates it before the window so that it also goes after it.
        auto form = std::make_unique<TMainForm>(
            TMainFormContext{Settings, Version, firmware, nullptr, {"QuorixLink", file}, &Discovery});
        // Connecting finishes in the event loop, hence the wait. If it fails, the collected
        // message boxes are printed with the failure.
        form->Action(TCommandId::actQuickConnect)->trigger();
        EXPECT_TRUE(WaitUntil([&] { return form->Project().Online(); }, 10000)) << Messages.join("|").toStdString();
        // The bus object is fetched after the wait, once the connection stands.
        form->Project().BusWrapper().Bus()->SetSendDelay(0);
        // The window's own module, loaded from the file; the one added above died with its
        // project.
        TModule* relay = form->Project().Modules().GetByAddress(ToolsRelay);
        form->SelectModuleNode(relay);
        // Without detection the relay is known from the file alone, the state in which the factory
        // defaults command refuses to run.
        if (detect) {
            form->Project().Scan(ToolsRelay);
            EXPECT_TRUE(WaitUntil([&] { return relay->Detected(); }, 10000));
        }
        // Selection and detection have changed since the window opened, so the actions are brought
        // up to date before a test triggers one.
        form->UpdateActionStates();
        return form;
    }

    // A further relay of the project, with its twin (and bootloader) on the bus, detected.
    TModule* AddDetectedRelay(TMainForm& form, uint8_t address)
    {
        // The twin must be on the bus before the scan below, or nothing would answer it.
        Bootloaders.Add(Bus.Add({TModuleType::KMQ16, address, uint16_t(0x1000 + address), ToolsRelayBuild, 0,
                                 SampleImage(TModuleType::KMQ16, ToolsRelayBuild, address, true)}));
        TModule* module = AddModule(form.Project(), TModuleType::KMQ16, ToolsRelayBuild, address);
        // Gives the new module its node in the tree, which SelectModules looks up later.
        form.RebuildTree();
        form.Project().Scan(address);
        EXPECT_TRUE(WaitUntil([&] { return module->Detected(); }, 10000));
        // The module belongs to the form's project; callers keep the plain pointer while the form
        // lives.
        return module;
    }

    // Cuts the write that the transfer dialog runs short once its first block went out (a skipped
    // module times out by itself), and runs the dialog to its close.
    void CutShort(QDialog& transfer, TWriteCut cut)
    {
        if (cut != TWriteCut::wcSkipped) {
            // Counts from the last ClearRequests, so the caller has to clear the requests before
            // the command starts. A block left from earlier would end the wait at once and the cut
            // would come too soon.
            ASSERT_TRUE(WaitUntil([&] { return Bus.RequestCount(Cmd::WriteMemoryBlock) > 0; }, 10000));
            if (cut == TWriteCut::wcCancelled)
                transfer.findChild<QPushButton*>("btnCancel")->click();
            else
                Bus.DropClient();
        }
        // The long limit leaves room for the time-outs of a relay that does not answer.
        EXPECT_TRUE(RunUntilClosed(transfer, 60000));
    }

    // Selects the modules' nodes in the tree, as a user does.
    static void SelectModules(TMainForm& form, const std::vector<TModule*>& modules)
    {
        QItemSelectionModel& selection = *form.Tree().selectionModel();
        // Connected left the first relay selected. After clearing, each Select adds to the
        // selection, so it ends up as exactly the modules given.
        selection.clearSelection();
        // The view shows the proxy, so the model's index is mapped before it is selected.
        for (const TModule* module : modules)
            selection.select(form.TreeProxy().mapFromSource(form.TreeModel().IndexOfModule(module)),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Read from the form rather than from the view, since this is the selection the window
        // itself works with.
        EXPECT_EQ(form.Selection().Modules.size(), modules.size());
    }

    // Declared before Bootloaders, which holds on to it: members are built in this order and
    // destroyed in reverse.
    TSimulatedTcpBus Bus;
    TSimulatedBootloaders Bootloaders{Bus};
};

} // namespace

TEST_F(ToolCommandsTest, SyncClockBroadcastsTheTimeAndSaysSo)
{
    // No detection is needed here: the clock goes out as a broadcast, not to the relay.
    auto form = Connected(false);
    SetDialogAnswerer([](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), "DateTimeDialog");
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actSetClock));
    // The daylight saving frame is awaited because it is the last of the three. Once it has
    // arrived, the other two can be counted without waiting.
    ASSERT_TRUE(WaitUntil([&] { return Bus.RequestCount(Cmd::DaylightSavingsStatus) == 1; }, 10000));
    EXPECT_EQ(Bus.RequestCount(Cmd::RealtimeClockStatus), 1);
    EXPECT_EQ(Bus.RequestCount(Cmd::Date), 1);
    // Exactly one box appears, and just its opening sentence is compared.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("The time has been sent to the modules."));
}

// The bus goes while the window is open: its OK can send nothing, and the window does not say it did.
TEST_F(ToolCommandsTest, SyncClockWithTheBusGoneWhileItsWindowIsOpenSaysNothingWasSent)
{
    auto form = Connected(false);
    SetDialogAnswerer([&](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), "DateTimeDialog");
        Bus.DropClient();
        // Both conditions must hold before OK is pressed: the project is offline, and the bus's
        // own message has been shown. That fixes the order of the two messages compared below.
        ASSERT_TRUE(WaitUntil([&] { return !form->Project().Online() && !Messages.isEmpty(); }, 10000));
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actSetClock));
    EXPECT_EQ(Messages, QStringList({"The server closed the connection.",
                                     "The time could not be sent to the modules: there is no connection to the bus."}));
}

TEST_F(ToolCommandsTest, FactoryDefaultsNeedADetectedModuleAndWriteItWhenAsked)
{
    // Left undetected on purpose, for the refusal in the first half of the test.
    auto form = Connected(false);
    int shown = 0;
    // Answers nothing and merely counts: the refusal has to come before a window opens, so the
    // count stays 0.
    SetDialogAnswerer([&](QDialog&) { ++shown; });
    ASSERT_TRUE(Trigger(*form, TCommandId::actFactoryDefaults));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Messages, QStringList{"Please fix any project warnings before synchronizing."});

    // The second half detects the same relay and triggers the same command again.
    form->Project().Scan(ToolsRelay);
    TModule* relay = form->Project().Modules().GetByAddress(ToolsRelay);
    ASSERT_TRUE(WaitUntil([&] { return relay->Detected(); }, 10000));
    relay->SetWriteProtected(false);
    // A caption of the user's own, to show at the end that the defaults leave it alone.
    relay->SetCaption("Kitchen relays");
    SetDialogAnswerer([&](QDialog& dialog) {
        // The transfer window reaches this answerer too. It is run to its end and not counted, so
        // shown stands for the factory defaults window alone.
        if (dynamic_cast<TMemoryTransferDialog*>(&dialog)) {
            EXPECT_TRUE(RunUntilClosed(dialog));
            return;
        }
        ++shown;
        auto* defaults = dynamic_cast<TFactoryDefaultDialog*>(&dialog);
        ASSERT_NE(defaults, nullptr);
        // Checked without a click: the window proposes to synchronise when the project is online.
        EXPECT_TRUE(defaults->GetSynchronize());
        // With a restart, a further window could open, and the cast above would fail on it.
        dialog.findChild<QCheckBox*>("chkRestart")->setChecked(false);
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    // Drops the requests of the scan, so that the writes counted below come from the command.
    Bus.ClearRequests();
    ASSERT_TRUE(Trigger(*form, TCommandId::actFactoryDefaults));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(relay->SynchronizationState(), TSynchronizationState::ssComplete);
    // The sum accepts either way of writing, single or in blocks, so the test does not depend on
    // which one the transfer picks.
    EXPECT_GT(Bus.RequestCount(Cmd::WriteMemory) + Bus.RequestCount(Cmd::WriteMemoryBlock), 0);
    EXPECT_EQ(relay->Caption(), "Kitchen relays");
}

// Runs the same test once for each way of cutting the write. The firmware library is built and
// loaded once for the suite and shared by the runs.
class FactoryDefaultsCutShort : public ToolCommandsTest, public ::testing::WithParamInterface<TWriteCut>
{
protected:
    // Relays have the bootloader that restarts them.
    static void SetUpTestSuite()
    {
        // This static function hides the base's one, so the base's set-up runs only because it is
        // called here; the tear-down does the same.
        ToolCommandsTest::SetUpTestSuite();
        Folder = new QTemporaryDir;
        QString errors;
        const QString library = MakeFirmwareLibrary(
            Folder->path(),
            {{"KMQ16",
              HexText(SyntheticFirmware(ModuleTypeInfo(TModuleType::KMQ16).Processors[0], TModuleType::KMQ16, 0x2000))}},
            &errors);
        ASSERT_FALSE(library.isEmpty()) << errors.toStdString();
        Firmware = new TFirmwareLoader(library);
        // The loader reads the library in the background. The tests expect the restart to be
        // possible, which takes a loaded image.
        ASSERT_TRUE(WaitUntil([] { return Firmware->IsFirmwareAvailable(); }, 20000));
    }
    static void TearDownTestSuite()
    {
        // The loader goes before the folder that holds its library file.
        delete Firmware;
        delete Folder;
        ToolCommandsTest::TearDownTestSuite();
    }

    static QTemporaryDir* Folder;
    static TFirmwareLoader* Firmware;
};

// Null until SetUpTestSuite fills them, so deleting them is harmless even if the set-up stopped
// half-way.
QTemporaryDir* FactoryDefaultsCutShort::Folder = nullptr;
TFirmwareLoader* FactoryDefaultsCutShort::Firmware = nullptr;

// Factory defaults with "synchronise" and "restart" over two relays: only a relay whose write ran to
// its end is told to apply, unlocked, given its program steps and restarted; the others are named.
// A lost bus is told in one box.
TEST_P(FactoryDefaultsCutShort, OnlyWrittenModulesAreToldToTakeThemUp)
{
    // 0x11 + 1 = 0x12, the address whose requests are dropped in the skipped case.
    constexpr uint8_t Second = ToolsRelay + 1;
    auto form = Connected(true, Firmware);
    TModule* first = form->Project().Modules().GetByAddress(ToolsRelay);
    TModule* second = AddDetectedRelay(*form, Second);
    SelectModules(*form, {first, second});
    for (TModule* module : {first, second})
        module->SetWriteProtected(false);

    const TWriteCut cut = GetParam();
    // Cancelling counts as written too: the write under way runs to its end, and the second relay
    // is not begun. Only a lost bus cuts the first one off.
    const bool firstWritten = cut != TWriteCut::wcBusLost;
    if (cut == TWriteCut::wcSkipped) {
        // Both are set after the relay was detected, since a scan needs its answers. The 50 ms
        // make the time-out come quickly.
        second->TimeoutTimer().setInterval(50);
        Bus.Faults().DropIf = [](const TPacket& request) { return request.Address() == Second; };
    }
    // Slows the answers, so that the write is still going on when CutShort steps in.
    Bus.SetAnswerDelay(2);
    // A box that offers "No" is the question about the silent relay; other boxes get OK. The texts
    // are kept in either case, for the checks on names below.
    SetMessageBoxAnswerer([this](QMessageBox& box) {
        Messages << box.text();
        // "Skip" at the time-out
        return box.standardButtons() & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok;
    });
    int restarts = 0;
    // Up to three windows come here in turn: the defaults, the transfer and, for a relay that was
    // written, the restart. Another window fails the test.
    SetDialogAnswerer([&](QDialog& dialog) {
        if (dialog.objectName() == "FactoryDefaultDialog") {
            ASSERT_TRUE(dialog.findChild<QCheckBox*>("chkRestart")->isChecked());
            dialog.findChild<QPushButton*>("btnOk")->click();
            return;
        }
        if (dialog.objectName() == "RestartingModuleDialog") {
            ++restarts;
            EXPECT_TRUE(RunUntilClosed(dialog));
            return;
        }
        ASSERT_EQ(dialog.objectName(), "MemoryTransferDialog");
        CutShort(dialog, cut);
    });
    // CutShort waits for the first block from here on, and the counts below must not include the
    // detection.
    Bus.ClearRequests();
    Messages.clear();
    ASSERT_TRUE(Trigger(*form, TCommandId::actFactoryDefaults));
    // Runs what is still queued, so that a box shown late is in Messages before the checks.
    QCoreApplication::processEvents();
    // Counts the recorded frames of one command to one address. A frame may carry no command, so
    // HasCommand is asked before Command.
    const auto sentTo = [&](uint8_t address, uint8_t command) {
        return int(std::count_if(Bus.Requests().begin(), Bus.Requests().end(), [&](const TPacket& p) {
            return p.Address() == address && p.HasCommand() && p.Command() == command;
        }));
    };
    // A frame sent after the command's own arrives after them.
    if (firstWritten) {
        // After a lost bus there is no connection to send such a frame on, so this is left out
        // then.
        form->Project().BusWrapper().Send(Frame(TPriority::yqLow, 0x7E, {Cmd::StatusRequest, 0x00}));
        ASSERT_TRUE(WaitUntil([&] { return sentTo(0x7E, Cmd::StatusRequest) > 0; }, 10000));
    }
    // Empty if no box lists unwritten modules, and the check for the second relay, which must be
    // named, then fails.
    const QString named = Messages.filter("The factory defaults were not (fully) written to:").join('|');
    // The second relay is written in none of the three cases: it is silent, cancelled before its
    // turn, or cut off with the bus.
    for (const auto& [module, written] : {std::pair{first, firstWritten}, std::pair{second, false}}) {
        const uint8_t address = module->MainAddress();
        // Unlocked, and once more at the end of its restart.
        EXPECT_EQ(sentTo(address, Cmd::CancelForcedOff), written ? 2 : 0) << int(address);
        EXPECT_EQ(sentTo(address, Cmd::EnableProgram), written ? 1 : 0) << int(address);
        EXPECT_EQ(named.contains(module->FullCaption()), !written) << named.toStdString();
        EXPECT_TRUE(module->Memory().HasChanges() || written) << int(address);
    }
    // One restart window for the first relay, or none; the bootloaders confirm below which relay
    // it was for.
    EXPECT_EQ(restarts, firstWritten ? 1 : 0);
    EXPECT_EQ(Bootloaders.Item(0).Entries(), firstWritten ? 1 : 0);
    EXPECT_EQ(Bootloaders.Item(1).Entries(), 0);
    // The lost bus, the modules it left unwritten and what was not restarted: one box.
    if (cut == TWriteCut::wcBusLost) {
        // Two modules: the first was cut in the middle of its write, the second was never reached.
        ASSERT_EQ(Messages.size(), 1) << Messages.join("|").toStdString();
        EXPECT_TRUE(Messages[0].startsWith("The server closed the connection.\n\nThe connection was lost; 2 modules "
                                           "were not (fully) written."))
            << Messages[0].toStdString();
    }
}

// Each value makes its own run with a new bus, window and pair of relays; just the firmware loader
// is shared.
INSTANTIATE_TEST_SUITE_P(Cuts, FactoryDefaultsCutShort,
                         ::testing::Values(TWriteCut::wcSkipped, TWriteCut::wcCancelled, TWriteCut::wcBusLost));

// The bus lost while the first of three relays takes its defaults: the two it never reached
// already held theirs and have nothing left to write. The one box counts and names the same
// modules: those with bytes still to write.
TEST_F(ToolCommandsTest, FactoryDefaultsCutByALostBusNameOnlyTheModulesLeftToWrite)
{
    auto form = Connected(true);
    TModule* first = form->Project().Modules().GetByAddress(ToolsRelay);
    // A braced list is evaluated from left to right, so the relays join the project and the bus at
    // 0x11, 0x12 and 0x13 in that order.
    const std::vector<TModule*> modules{first, AddDetectedRelay(*form, uint8_t(ToolsRelay + 1)),
                                        AddDetectedRelay(*form, uint8_t(ToolsRelay + 2))};
    SelectModules(*form, modules);
    for (TModule* module : modules)
        module->SetWriteProtected(false);
    // The two behind the first were reset to their defaults and read since.
    for (TModule* module : {modules[1], modules[2]}) {
        // The command keeps a module's caption, so it is carried over this reset as well.
        // Otherwise the bytes made here would differ from those the command makes, and the relay
        // would have something to write.
        const QString caption = module->Caption();
        module->FactoryDefaults();
        module->SetCaption(caption);
        // Brings the memory in line with the reset module before it is copied.
        module->Serialize();
        TModuleMemory& memory = module->Memory();
        // The snapshot stands for what was read from the module. With each byte equal to the data,
        // HasChanges turns false.
        for (int addr = 0; addr < memory.Size(); ++addr)
            memory.SetSnapshotData(addr, memory.Data(addr));
    }
    Bus.SetAnswerDelay(2);
    AnswerQuestionsYes();
    SetDialogAnswerer([&](QDialog& dialog) {
        if (dialog.objectName() == "FactoryDefaultDialog") {
            // No restart, so that the transfer is the one other window to expect.
            dialog.findChild<QCheckBox*>("chkRestart")->setChecked(false);
            dialog.findChild<QPushButton*>("btnOk")->click();
            return;
        }
        ASSERT_EQ(dialog.objectName(), "MemoryTransferDialog");
        CutShort(dialog, TWriteCut::wcBusLost);
    });
    Bus.ClearRequests();
    Messages.clear();
    ASSERT_TRUE(Trigger(*form, TCommandId::actFactoryDefaults));
    QCoreApplication::processEvents();
    // Of three selected relays just this one still has bytes to write, which is why the message
    // says "1 module".
    EXPECT_TRUE(first->Memory().HasChanges());
    EXPECT_FALSE(modules[1]->Memory().HasChanges());
    EXPECT_FALSE(modules[2]->Memory().HasChanges());
    ASSERT_EQ(Messages.size(), 1) << Messages.join("|").toStdString();
    // Compared as a whole, because the count in the first part and the names in the second have to
    // agree.
    EXPECT_EQ(Messages[0], "The server closed the connection.\n\nThe connection was lost; 1 module was not (fully) "
                           "written. It stays marked as changed: write it with Synchronize once connected.\n\nThe "
                           "factory defaults were not (fully) written to: "
                               + first->FullCaption()
                               + ". These modules stay marked as changed: write them with Synchronize.");
}

// Factory defaults take the module's links: the action panes stop listing them at once.
TEST_F(ToolCommandsTest, FactoryDefaultsRefillTheActionPanes)
{
    auto form = Connected(true);
    TModule* relay = form->Project().Modules().GetByAddress(ToolsRelay);
    TChannel* output = relay->Channels().Item(1);
    const auto actions = GetChannelActions(ActionsLoader, *output);
    // Adds the first action that fits the relay's build, linking the output to another channel of
    // the same relay; once the count is 1, the condition skips the rest.
    for (const TQuorixAction* action : *actions)
        if (output->Actions().Count() == 0 && action->AppliesToBuild(relay->Build()))
            output->Actions().Add(relay->Channels().Item(2), action->Number());
    // Makes sure a fitting action was found; without a link the checks at the end would pass for
    // nothing.
    ASSERT_EQ(output->Actions().Count(), 1);
    // Selecting the relay again fills the panes with the link just added.
    form->SelectModuleNode(relay);
    ASSERT_TRUE(form->ActionPanes().HasNodes());
    SetDialogAnswerer([](QDialog& dialog) {
        // With both options off nothing is written and no other window opens, so the panes must
        // follow the change in the project alone.
        dialog.findChild<QCheckBox*>("chkSynchronize")->setChecked(false);
        dialog.findChild<QCheckBox*>("chkRestart")->setChecked(false);
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actFactoryDefaults));
    EXPECT_EQ(output->Actions().Count(), 0);
    EXPECT_FALSE(form->ActionPanes().HasNodes());
}

TEST_F(ToolCommandsTest, RestartModuleRestartsTheSelectedModuleBehindTheWait)
{
    auto form = Connected(true);
    // Records each window in turn, so the comparison below also shows that no other one opened.
    QStringList shown;
    SetDialogAnswerer([&](QDialog& dialog) {
        shown << dialog.objectName();
        EXPECT_TRUE(RunUntilClosed(dialog));
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actRestartModule));
    EXPECT_EQ(shown, QStringList{"RestartingModuleDialog"});
    // Entered once and left again: the relay is back in its application when the window closes.
    EXPECT_EQ(Bootloaders.Item(0).Entries(), 1);
    EXPECT_FALSE(Bootloaders.Item(0).InBootloader());
}

// The bus goes while the restart waits for a module that does not answer: one box tells the bus's
// error and that the restart was not confirmed because the connection was lost.
TEST_F(ToolCommandsTest, ALostBusDuringTheRestartIsToldAsSuchInOneBox)
{
    auto form = Connected(true);
    // The bootloader gives no answer, so the restart is still waiting when the bus is dropped.
    Bootloaders.Item(0).Silent = true;
    SetDialogAnswerer([&](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), "RestartingModuleDialog");
        Bus.DropClient();
        EXPECT_TRUE(RunUntilClosed(dialog));
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actRestartModule));
    ASSERT_FALSE(form->Project().Online());
    // Lets a second box appear if one is queued; the comparison with a list of one text would then
    // fail.
    QCoreApplication::processEvents();
    const TModule* relay = form->Project().Modules().GetByAddress(ToolsRelay);
    EXPECT_EQ(Messages, QStringList{"The server closed the connection.\n\nThe restart of " + relay->FullCaption() +
                                    " was not confirmed: the connection was lost."});
}

// true: the firmware catalogue has an image of the relay's type; false: it has none.
class FactoryDefaultsRestart : public ToolCommandsTest, public ::testing::WithParamInterface<bool>
{
};

// The window proposes the restart in both runs; the choice falls after its OK. With an image one
// restart window opens and the bootloader is entered once, without one both counts stay 0.
TEST_P(FactoryDefaultsRestart, OnlyAModuleThatTheFirmwareCanUpgradeIsRestarted)
{
    QTemporaryDir folder;
    // No file of this name is created, so the loader finds no image. It still reports itself
    // available, which the wait below relies on in both runs.
    QString library = folder.filePath("missing.rcc");
    if (GetParam()) {
        QString errors;
        library = MakeFirmwareLibrary(
            folder.path(),
            {{"KMQ16",
              HexText(SyntheticFirmware(ModuleTypeInfo(TModuleType::KMQ16).Processors[0], TModuleType::KMQ16, 0x2000))}},
            &errors);
        ASSERT_FALSE(library.isEmpty()) << errors.toStdString();
    }
    // Declared before the form, which is given its address, and so destroyed after it.
    const TFirmwareLoader firmware(library);
    ASSERT_TRUE(WaitUntil([&] { return firmware.IsFirmwareAvailable(); }, 20000));
    auto form = Connected(true, &firmware);
    form->Project().Modules().GetByAddress(ToolsRelay)->SetWriteProtected(false);
    QStringList shown;
    SetDialogAnswerer([&](QDialog& dialog) {
        shown << dialog.objectName();
        // The other windows, the transfer and perhaps the restart, close by themselves and are
        // just run to their end.
        if (auto* defaults = dynamic_cast<TFactoryDefaultDialog*>(&dialog)) {
            EXPECT_TRUE(defaults->GetRestart());
            dialog.findChild<QPushButton*>("btnOk")->click();
        } else {
            EXPECT_TRUE(RunUntilClosed(dialog));
        }
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actFactoryDefaults));
    const int restarts = GetParam() ? 1 : 0;
    EXPECT_EQ(shown.count("RestartingModuleDialog"), restarts);
    EXPECT_EQ(Bootloaders.Item(0).Entries(), restarts);
}

INSTANTIATE_TEST_SUITE_P(WithOrWithoutImage, FactoryDefaultsRestart, ::testing::Bool());

TEST_F(ToolCommandsTest, HeatingModuleTimeAndManualsOpenTheirWindows)
{
    auto form = Connected(true);
    QString heating;
    // Closes the window at once; its name is all that is checked here.
    SetDialogAnswerer([&](QDialog& dialog) {
        heating = dialog.objectName();
        dialog.accept();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actHeatingMgmt));
    EXPECT_EQ(heating, "HeatingMgmtForm");

    // A relay keeps no clock: its module-time command stays hidden.
    form->UpdateActionStates();
    EXPECT_FALSE(form->Action(TCommandId::actRequestTime)->isVisible());

    // One manuals window for the run.
    const auto manualWindows = [&form] {
        // Hidden windows are found as well, so a second instance would show up in the count even
        // while it is not visible.
        std::vector<TManualDialog*> windows;
        for (QDialog* dialog : form->findChildren<QDialog*>())
            if (auto* manuals = dynamic_cast<TManualDialog*>(dialog))
                windows.push_back(manuals);
        return windows;
    };
    ASSERT_TRUE(Trigger(*form, TCommandId::actManuals));
    ASSERT_EQ(manualWindows().size(), 1u);
    TManualDialog* manuals = manualWindows().front();
    EXPECT_TRUE(manuals->isVisible());
    // Hidden rather than destroyed, so that the next trigger has a window to bring back.
    manuals->hide();
    ASSERT_TRUE(Trigger(*form, TCommandId::actManuals));
    // Compares pointers: the same window is shown again, and no other was made beside it.
    EXPECT_EQ(manualWindows(), std::vector<TManualDialog*>{manuals});
    EXPECT_TRUE(manuals->isVisible());
}

TEST_F(ToolCommandsTest, FirmwareUpdatesWithoutLoadedImagesSaySoInsteadOfWaiting)
{
    // Connected gets no loader here, so the window has no firmware images at all.
    auto form = Connected(false);
    int shown = 0;
    SetDialogAnswerer([&](QDialog&) { ++shown; });
    ASSERT_TRUE(Trigger(*form, TCommandId::actFirmwareUpdates));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Messages, QStringList{"The firmware library is not loaded yet. Please try again in a moment."});
}
