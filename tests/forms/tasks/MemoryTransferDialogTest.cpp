/*
 * Runs the memory transfer window against a simulated bus. Each module exists twice: as a model in
 * the installation, which the window works on, and as a simulated twin with its own memory, which
 * answers the requests. Showing the window starts the work, so modules, mode and limits are set
 * before show(), and the event loop must then run until the window closes. Tests judge the outcome
 * by the window's result, the memory on both sides and the requests the simulated bus recorded.
 * Message boxes are answered by the fixture, which keeps their texts.
 */
#include "forms/tasks/MemoryTransferDialog.h"

#include "support/Screenshots.h"
#include "support/SimulatedInstallation.h"
#include "support/TestModel.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr int TransferImageSize = 48;

// Byte i is seed + 3 * i, cut to eight bits: seed 0x90 gives 0x90, 0x93, 0x96, and seed 0xD0 wraps
// to 0x00 at i = 16. Within 48 bytes no value repeats, so a byte stored at the wrong place shows
// up, and images of two different seeds differ at every position.
std::vector<uint8_t> TransferPattern(uint8_t seed, int size = TransferImageSize)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < size; ++i)
        bytes.push_back(uint8_t(seed + i * 3));
    return bytes;
}

// A module whose configuration takes a number of apply packets ("Status request" frames here).
class TApplyingTestModel : public TTestModel
{
public:
    TApplyingTestModel(int applyPackets) : TTestModel(TModuleType::KMQ08, TransferImageSize), ApplyPackets(applyPackets)
    {
        KeepImage();
    }
    std::unique_ptr<TPacketArray> GetApplyPackets() override
    {
        auto packets = std::make_unique<TPacketArray>(true);
        // Each frame carries the module's own address, which lets ApplyPacketsTo count them per
        // module. The address must be set before the packets are asked for.
        for (int i = 0; i < ApplyPackets; ++i)
            packets->Add(std::make_unique<TPacket>(Frame(TPriority::yqLow, MainAddress(), {Cmd::StatusRequest, 0x00})));
        return packets;
    }
    int ApplyPackets;
};

class MemoryTransferDialogTest : public ::testing::Test
{
protected:
    explicit MemoryTransferDialogTest(TSimulatedTransport transport = TSimulatedTransport::stLoop) : Bus(transport)
    {
        // Installed before connecting, so a box that opens during the connection is answered too.
        // Without an Answer of the test's own, every box gets OK.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return Answer ? Answer(box) : QMessageBox::Ok;
        });
        EXPECT_TRUE(Bus.Connect(0));
    }
    // The answerer holds this fixture, so it is taken away before the members it uses are
    // destroyed.
    ~MemoryTransferDialogTest() override { SetMessageBoxAnswerer({}); }

    // A module in the installation and its simulated twin with another image; bulk transfers.
    TModule* AddModule(uint8_t address, int applyPackets = 0)
    {
        auto model = TModule::CreateNew<TApplyingTestModel>(applyPackets);
        model->Addresses().SetMainAddress(address);
        model->SetBuild(0x0736);
        // The installation takes over the model; the pointer returned is for use only and must not
        // be deleted by the test.
        TModule* module = Bus.Installation.Modules().Add(std::move(model));
        // The twin's image is seeded with the address, so after a read the model's memory tells
        // which module it came from.
        Bus.Simulated.Add({TModuleType::KMQ08, address, 0x0100, 0x0736, 0, TransferPattern(address)});
        return Detected(module);
    }

    // The installation takes memory replies from detected modules only.
    TModule* Detected(TModule* module)
    {
        // Detection needs the twin to answer on the bus, so the twin has to be added before this
        // call, and no fault may silence it yet.
        Bus.Installation.Scan(module->MainAddress());
        EXPECT_TRUE(WaitUntil([&] { return module->Detected(); }, 10000));
        return module;
    }
    // A DALI gateway whose simulated twin holds the model's own image; the serial follows the address.
    TDali* AddDaliGateway(uint8_t address)
    {
        std::unique_ptr<TModule> model = TModuleFactory::CreateModule(TModuleType::KMDALI_20);
        model->Addresses().SetMainAddress(address);
        model->SetBuild(0x2603);
        model->SetSerial(uint16_t(0x0100 + address));
        // The defaults must be in place before the image is copied below, or the twin would start
        // with other contents than the model.
        model->FactoryDefaults();
        TModule* module = Bus.Installation.Modules().Add(std::move(model));
        const TRawMemory image = module->Memory().ReadArray(0, module->Memory().Size());
        Bus.Simulated.Add({TModuleType::KMDALI_20, address, uint16_t(0x0100 + address), 0x2603, 0,
                           std::vector<uint8_t>(image.begin(), image.end())});
        return dynamic_cast<TDali*>(Detected(module));
    }
    // The gateway's status report with or without its configuring bit.
    static void SetConfiguring(TDali& gateway, bool configuring)
    {
        // Hands the report straight to the model without using the bus, so the state changes at
        // once and no request is recorded. Bit 0x04 of the last byte is the one that says the
        // gateway is configuring.
        gateway.TranslatePacket(Frame(TPriority::yqLow, gateway.MainAddress(),
                                      {Cmd::DimmerStatus, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, uint8_t(configuring ? 0x04 : 0x00)}));
        ASSERT_EQ(gateway.InConfiguration(), configuring);
    }
    int ReadRequests() const
    {
        // Memory can be read with three commands; adding them up keeps the tests independent of
        // the one the module uses.
        return Bus.Simulated.RequestCount(Cmd::MemoryDump) + Bus.Simulated.RequestCount(Cmd::ReadMemoryBlock) +
               Bus.Simulated.RequestCount(Cmd::ReadMemory);
    }
    // The requests to the address with one of the commands.
    int RequestsTo(uint8_t address, std::initializer_list<uint8_t> commands) const
    {
        const auto& sent = Bus.Simulated.Requests();
        return int(std::count_if(sent.begin(), sent.end(), [&](const TPacket& p) {
            // Frames without a command are passed over before the command is asked for.
            return p.Address() == address && p.HasCommand() &&
                   std::find(commands.begin(), commands.end(), p.Command()) != commands.end();
        }));
    }
    int ReadRequestsTo(uint8_t address) const
    {
        return RequestsTo(address, {Cmd::MemoryDump, Cmd::ReadMemoryBlock, Cmd::ReadMemory});
    }
    int WriteRequestsTo(uint8_t address) const { return RequestsTo(address, {Cmd::WriteMemoryBlock, Cmd::WriteMemory}); }

    // A frame to an address no module holds goes out only while the bus is not held for a transfer.
    bool BusFree()
    {
        // A bus still held keeps this frame back, the wait runs out after 5 seconds and the result
        // is false. It relies on no status request to 0x30 being on record already, since an
        // earlier one would count as this one.
        Bus.Installation.BusWrapper().Send(Frame(TPriority::yqLow, 0x30, {Cmd::StatusRequest, 0x00}));
        return QTest::qWaitFor([&] { return ApplyPacketsTo(0x30) > 0; }, 5000);
    }

    int ApplyPacketsTo(uint8_t address) const
    {
        int count = 0;
        for (const TPacket& p : Bus.Simulated.Requests())
            count += p.Address() == address && p.HasCommand() && p.Command() == Cmd::StatusRequest ? 1 : 0;
        return count;
    }

    // Shows the dialog (its work starts when shown) and waits until it has closed.
    static int Run(TMemoryTransferDialog& dialog)
    {
        dialog.show();
        // The wait runs the event loop, which the transfer needs to move on. If the window is
        // still open after 30 seconds, the test is marked as failed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 30000));
        return dialog.result();
    }

    TSimulatedInstallation Bus;
    QStringList Messages;
    // The tests' functions capture their own locals, so one is only good while those locals exist.
    std::function<QMessageBox::StandardButton(QMessageBox&)> Answer;
};

// Over the TCP bus, whose peer can go away.
class MemoryTransferLostPeerTest : public MemoryTransferDialogTest
{
protected:
    // Only the TCP bus can drop its client, and the test below casts to it on the strength of this
    // choice.
    MemoryTransferLostPeerTest() : MemoryTransferDialogTest(TSimulatedTransport::stTcp) {}
};

} // namespace

TEST(MemoryTransferRules, ModulePortModulesGoLastAndSpeedShowsOncePerSecond)
{
    auto plain = TModule::CreateNew<TTestModel>();
    auto other = TModule::CreateNew<TTestModel>();
    auto clock = TModule::CreateNew<TKMQ54>();
    // This frame makes the clock count as connected through a module port. The other module of the
    // same type gets no such frame and stays among the ordinary ones, so the order depends on the
    // connection and not on the type.
    clock->HandleModuleType(Frame(TPriority::yqLow, 0x20, {0xFF, uint8_t(TModuleType::KMQ54), 0x01, 0x02, 0x00, 0x19, 0x48, 0x10}));
    ASSERT_TRUE(clock->IsConnectedThroughModulePort());
    auto direct = TModule::CreateNew<TKMQ54>();
    std::vector<TModule*> order{clock.get(), plain.get(), direct.get(), other.get()};
    SortTransferOrder(order);
    // The sort must be stable: the modules that are not behind a module port keep the order they
    // were given in.
    EXPECT_EQ(order, (std::vector<TModule*>{plain.get(), direct.get(), other.get(), clock.get()}));

    // The speed is events * 1000 / elapsed milliseconds, without a fraction: 5 events in 2000 ms
    // are 2.5 and show as 2. Below 1000 ms there is no text at all, while no events in 1500 ms do
    // give a text with 0.
    const struct
    {
        int64_t Elapsed;
        int Events;
        const char* Text;
    } speeds[] = {{999, 500, ""}, {1000, 250, "250 bytes/sec."}, {2000, 5, "2 bytes/sec."}, {1500, 0, "0 bytes/sec."}};
    for (const auto& s : speeds)
        EXPECT_EQ(TransferSpeedText(s.Elapsed, s.Events), QString::fromLatin1(s.Text)) << s.Elapsed;
}

TEST_F(MemoryTransferDialogTest, ReadsEveryModuleInTurn)
{
    TModule* first = AddModule(0x21);
    TModule* second = AddModule(0x22);
    TMemoryTransferDialog dialog(nullptr);
    dialog.SetModules({first, second});
    EXPECT_EQ(Run(dialog), QDialog::Accepted);
    for (TModule* module : {first, second}) {
        // The expected bytes are the twin's, so this shows that the image crossed the bus into the
        // model.
        EXPECT_EQ(module->Memory().ReadArray(0, TransferImageSize), TRawMemory(TransferPattern(module->MainAddress())));
        EXPECT_EQ(module->SynchronizationState(), TSynchronizationState::ssComplete);
    }
    // The labels keep the last module's texts after the window has closed, so they can be read
    // here.
    EXPECT_EQ(dialog.findChild<QLabel*>("lblMessage")->text(), "Performing task 2/2");
    EXPECT_EQ(dialog.findChild<QLabel*>("lblMemorySize")->text(), "48 bytes");
    EXPECT_EQ(dialog.findChild<QLabel*>("lblBuild")->text(), "0736");
    EXPECT_EQ(dialog.ErrorCount() + dialog.FailCount(), 0);
    EXPECT_EQ(ApplyPacketsTo(0x21), 0) << "a read applies nothing";
}

TEST_F(MemoryTransferDialogTest, ATimeOutAsksToRetrySkipOrCancel)
{
    // Errors counts modules given up and FailCount failed attempts. A retry that succeeds
    // therefore leaves one failed attempt and no error, and skipping the last module still ends as
    // accepted.
    const struct
    {
        const char* Name;
        QMessageBox::StandardButton Button;
        int Result;
        TSynchronizationState State;
        int Errors;
    } cases[] = {
        {"retry", QMessageBox::Yes, QDialog::Accepted, TSynchronizationState::ssComplete, 0},
        {"skip the last module", QMessageBox::No, QDialog::Accepted, TSynchronizationState::ssFailed, 1},
        {"cancel", QMessageBox::Cancel, QDialog::Rejected, TSynchronizationState::ssFailed, 1},
    };
    // Each case takes a new address, because the modules of the earlier cases stay in the
    // installation.
    uint8_t address = 0x30;
    for (const auto& c : cases) {
        TModule* module = AddModule(address++);
        // A short interval lets the time-outs run out quickly, so the box appears soon.
        module->TimeoutTimer().setInterval(20);
        bool silent = true;
        // Set after AddModule, since the module has to answer the scan to be detected.
        Bus.Simulated.Faults().DropIf = [&](const TPacket& request) { return silent && request.Address() == module->MainAddress(); };
        TMemoryTransferDialog dialog(nullptr);
        QString caption;
        Answer = [&](QMessageBox& box) {
            caption = box.windowTitle();
            if (c.Button == QMessageBox::Yes)
                SaveScreenshot(dialog, "MemoryTransferDialog");
            // The module answers again from the moment the box is up, so a retry finds it and
            // completes.
            silent = false;
            return c.Button;
        };
        dialog.SetModules({module});
        Messages.clear();
        EXPECT_EQ(Run(dialog), c.Result) << c.Name;
        EXPECT_EQ(module->SynchronizationState(), c.State) << c.Name;
        EXPECT_EQ(dialog.FailCount(), 1) << c.Name;
        EXPECT_EQ(dialog.ErrorCount(), c.Errors) << c.Name;
        EXPECT_EQ(caption, "Synchronization failed");
        ASSERT_EQ(Messages.size(), 1) << c.Name;
        EXPECT_TRUE(Messages[0].startsWith("Synchronization failed for module")) << Messages[0].toStdString();
        EXPECT_TRUE(Messages[0].endsWith("The module did not respond in a timely manner."));
        // The function refers to locals of this round, so it must go before they do.
        Bus.Simulated.Faults().DropIf = nullptr;
    }
}

TEST_F(MemoryTransferDialogTest, AWriteAppliesOnlyWhatWasWrittenAndWaitsForThePackets)
{
    // The three modules have different numbers of apply packets, 3, 0 and 2, so a count shows
    // whose configuration was applied.
    TModule* first = AddModule(0x41, 3);
    TModule* second = AddModule(0x42, 0);
    TModule* third = AddModule(0x43, 2);
    for (TModule* module : {first, second, third})
        module->Memory().WriteArray(0, TransferPattern(0x90));
    {
        TMemoryTransferDialog dialog(nullptr);
        dialog.SetModules({first, second});
        dialog.SetMode(TTransferMode::tmWrite);
        EXPECT_EQ(Run(dialog), QDialog::Accepted);
        // Checked right after the window has closed: it may close only once all three packets have
        // gone out.
        EXPECT_EQ(ApplyPacketsTo(0x41), 3);
        EXPECT_EQ(Bus.Simulated.Modules().Module(0x42)->Memory, TransferPattern(0x90));
    }
    // Cancel while the first of three is written: the other two are neither written nor told to
    // apply a configuration they never received.
    Bus.Simulated.ClearRequests();
    // Without the clearing above, the three packets of the first run would still count for module
    // 0x41 and hide whether this run sent any.
    TMemoryTransferDialog dialog(nullptr);
    dialog.SetModules({third, first, second});
    dialog.SetMode(TTransferMode::tmWrite);
    // Slower answers keep the first write going long enough for the click on Cancel to fall within
    // it.
    Bus.Simulated.SetAnswerDelay(5);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Running(); }, 5000));
    dialog.findChild<QPushButton*>("btnCancel")->click();
    EXPECT_EQ(dialog.findChild<QLabel*>("lblMessage")->text(), "Stopping...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 30000));
    // Cancel lets the running write finish and its packets go out. The module is then complete and
    // the window ends as accepted, not rejected.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(third->SynchronizationState(), TSynchronizationState::ssComplete);
    EXPECT_EQ(ApplyPacketsTo(0x43), 2);
    EXPECT_EQ(ApplyPacketsTo(0x41), 0);
    EXPECT_EQ(Bus.Simulated.Modules().Module(0x43)->Memory, TransferPattern(0x90));
}

TEST_F(MemoryTransferDialogTest, AStopAskedForKeepsItsMessageUntilTheEnd)
{
    TMemoryTransferDialog dialog(nullptr);
    dialog.SetModules({AddModule(0x44), AddModule(0x45), AddModule(0x46)});
    // A read outlasts a refresh of the window's texts.
    Bus.Simulated.SetAnswerDelay(5);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Running(); }, 5000));
    dialog.findChild<QPushButton*>("btnCancel")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 30000));
    // The text is read after the end, so any refresh during the rest of the read that put the
    // progress back would show here.
    EXPECT_EQ(dialog.findChild<QLabel*>("lblMessage")->text(), "Stopping...");
}

TEST_F(MemoryTransferDialogTest, AnEmptyListWaitsForTheUser)
{
    TMemoryTransferDialog dialog(nullptr);
    dialog.show();
    // Two rounds of events, so that work put off to the event loop by show() would have had its
    // turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Running());
    // Nothing runs, so Cancel closes the window at once, and the test needs no wait.
    dialog.findChild<QPushButton*>("btnCancel")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(MemoryTransferDialogTest, ADaliGatewayIsWaitedForWithinABoundAndReadBackWhenDone)
{
    TDali* gateway = AddDaliGateway(0x50);
    // With a limit of 300 the wait ends by itself, without a read-back and with one message. With
    // 600000 it ends through the gateway's report or through Cancel, and no message comes.
    const struct
    {
        const char* Name;
        int Limit;
        bool Cancel;
        bool FinishConfiguring;
        int Result;
        bool ReadBack;
    } cases[] = {
        {"configuring ends", 600000, false, true, QDialog::Accepted, true},
        {"configuring never ends", 300, false, false, QDialog::Accepted, false},
        {"cancel while waiting", 600000, true, false, QDialog::Rejected, false},
    };
    for (const auto& c : cases) {
        SetConfiguring(*gateway, true);
        Bus.Simulated.ClearRequests();
        Messages.clear();
        TMemoryTransferDialog dialog(nullptr);
        dialog.SetModules({gateway});
        dialog.SetMode(TTransferMode::tmWrite);
        dialog.SetOnlyWriteChanges(true);
        dialog.SetDaliWaitLimit(c.Limit);
        dialog.show();
        auto* message = dialog.findChild<QLabel*>("lblMessage");
        // Also ends when the window closes, so a window that skips the waiting fails soon instead
        // of using up the full minute.
        ASSERT_TRUE(QTest::qWaitFor([&] { return message->text() == "Applying configuration" || !dialog.isVisible(); }, 60000));
        if (c.Cancel)
            dialog.findChild<QPushButton*>("btnCancel")->click();
        if (c.FinishConfiguring)
            SetConfiguring(*gateway, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 60000)) << c.Name;
        EXPECT_EQ(dialog.result(), c.Result) << c.Name;
        EXPECT_EQ(ReadRequests() > 0, c.ReadBack) << c.Name;
        // The read-back runs in the same window, which switches its mode from write to read for
        // it.
        EXPECT_EQ(dialog.Mode() == TTransferMode::tmRead, c.ReadBack) << c.Name;
        if (c.Limit < 1000)
            EXPECT_TRUE(QTest::qWaitFor([&] { return Messages.size() == 1; }, 5000)) << "the gateway is still busy";
        else
            EXPECT_TRUE(Messages.isEmpty()) << c.Name;
    }
}

// "&Cancel" while DALI gateways are written: the gateways not yet started are neither written
// nor read; every gateway whose write ran to its end is read back.
TEST_F(MemoryTransferDialogTest, AfterCancelEveryWrittenGatewayIsReadBack)
{
    TDali* first = AddDaliGateway(0x51);
    TDali* second = AddDaliGateway(0x52);
    // Read once, then 64 writable bytes changed: the write is short, the read-back whole.
    for (TDali* gateway : {first, second}) {
        TModuleMemory& memory = gateway->Memory();
        // Equal data and snapshot mean an unchanged module, so afterwards only the bytes altered
        // below count as changes.
        for (int addr = 0; addr < memory.Size(); ++addr)
            memory.SetSnapshotData(addr, memory.Data(addr));
        for (int addr = 0, changed = 0; addr < memory.Size() && changed < 64; ++addr) {
            if (memory.WriteProtected(addr))
                continue;
            // Flipping one bit always gives another value, so each of the 64 bytes really differs
            // from its snapshot. Protected bytes are passed over and not counted.
            memory.SetData(addr, uint8_t(memory.Data(addr) ^ 0x01));
            ++changed;
        }
    }
    const struct
    {
        const char* Name;
        uint8_t CancelDuring;
        bool SecondWritten;
    } cases[] = {
        {"cancel while the first is written", 0x51, false},
        {"cancel while the second is written", 0x52, true},
    };
    Bus.Simulated.SetAnswerDelay(5);
    for (const auto& c : cases) {
        Bus.Simulated.ClearRequests();
        TMemoryTransferDialog dialog(nullptr);
        dialog.SetModules({first, second});
        dialog.SetMode(TTransferMode::tmWrite);
        dialog.SetOnlyWriteChanges(true);
        dialog.show();
        // The first write request to the gateway marks its write as begun. In the second case this
        // means that the first gateway has already had its turn.
        ASSERT_TRUE(QTest::qWaitFor([&] { return WriteRequestsTo(c.CancelDuring) > 0; }, 30000)) << c.Name;
        dialog.findChild<QPushButton*>("btnCancel")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 60000)) << c.Name;
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.Name;
        EXPECT_TRUE(dialog.Written(*first)) << c.Name;
        EXPECT_EQ(dialog.Written(*second), c.SecondWritten) << c.Name;
        EXPECT_EQ(WriteRequestsTo(0x52) > 0, c.SecondWritten) << c.Name;
        // The read-back follows even though Cancel was pressed, because what was written has to be
        // read again; only a gateway never started is left out.
        EXPECT_GT(ReadRequestsTo(0x51), 0) << c.Name;
        EXPECT_EQ(ReadRequestsTo(0x52) > 0, c.SecondWritten) << c.Name;
    }
}

// A window that goes while it writes (its owner closed under it) takes the write with it: the
// module's time-outs send nothing more and the bus is no longer held for it.
TEST_F(MemoryTransferDialogTest, AWindowThatGoesWhileWritingStopsTheWrite)
{
    TModule* module = AddModule(0x66);
    module->Memory().WriteArray(0, TransferPattern(0xD0));
    Bus.Simulated.SetAnswerDelay(5);
    {
        // The block destroys the window in the middle of the write, without Cancel and without a
        // close by the window itself.
        TMemoryTransferDialog dialog(nullptr);
        dialog.SetModules({module});
        dialog.SetMode(TTransferMode::tmWrite);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Bus.Simulated.RequestCount(Cmd::WriteMemoryBlock) > 0; }, 5000));
    }
    // Looked at before any further events run, so the write must end with the window and not some
    // time later.
    EXPECT_FALSE(module->TransferRunning());
    EXPECT_NE(module->SynchronizationState(), TSynchronizationState::ssComplete);
    EXPECT_TRUE(BusFree());
}

// Synchronize writes five modules and the peer goes while the third is written: the window says
// how many were not written, they stay changed, and once connected again the cut-off write does
// not carry on by itself.
TEST_F(MemoryTransferLostPeerTest, ALostPeerEndsTheWriteWithWhatWasNotWrittenAndNothingCarriesOn)
{
    std::vector<TModule*> modules;
    for (uint8_t address = 0x61; address <= 0x65; ++address) {
        TModule* module = AddModule(address);
        module->Memory().WriteArray(0, TransferPattern(0xC0));
        // Brings the count of changes up to date after the new image, since the window is told to
        // write changes only and HasChanges is checked at the end.
        module->Memory().CalculateNumChanged();
        modules.push_back(module);
    }
    TModule* third = modules[2];
    TMemoryTransferDialog dialog(nullptr);
    dialog.SetModules(modules);
    dialog.SetMode(TTransferMode::tmWrite);
    dialog.SetOnlyWriteChanges(true);
    Bus.Simulated.SetAnswerDelay(5);
    // Drops the scan's requests from the record; otherwise the wait for a request to the third
    // module would be over before its write began.
    Bus.Simulated.ClearRequests();
    Answer = [&](QMessageBox& box) {
        box.adjustSize();
        SaveScreenshot(box, "TransferLostConnection");
        return QMessageBox::Ok;
    };
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto& sent = Bus.Simulated.Requests();
            return std::any_of(sent.begin(), sent.end(),
                               [&](const TPacket& p) { return p.Address() == third->MainAddress(); });
        },
        30000));
    static_cast<TSimulatedTcpBus&>(Bus.Simulated).DropClient();
    // Left running, it would resend soon after the new connection, well before its time-outs end it.
    third->TimeoutTimer().setInterval(500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 10000));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Three are left: the third, cut off halfway, and the fourth and fifth, which were never
    // started.
    EXPECT_EQ(Messages, QStringList{"The connection was lost; 3 modules were not (fully) written. They stay marked as "
                                    "changed: write them with Synchronize once connected."});
    // Modules 0 and 1 were written in full and have no changes left; those from 2 on keep theirs,
    // so a later Synchronize picks them up.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(modules[std::size_t(i)]->Memory().HasChanges(), i >= 2) << i;
    EXPECT_EQ(third->SynchronizationState(), TSynchronizationState::ssFailed);

    ASSERT_TRUE(Bus.Connect(0));
    Bus.Simulated.ClearRequests();
    // Also gives the event loop time on the new connection, and shows that the lost transfer no
    // longer holds the bus.
    EXPECT_TRUE(BusFree());
    // The record was cleared after connecting and no step since then starts a write, so any write
    // request here would be the old one carrying on.
    EXPECT_EQ(Bus.Simulated.RequestCount(Cmd::WriteMemoryBlock) + Bus.Simulated.RequestCount(Cmd::WriteMemory), 0);
}
