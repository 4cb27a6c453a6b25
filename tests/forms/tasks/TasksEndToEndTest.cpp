// The main window's scan and memory commands against the simulated bus over loopback TCP.
#include "forms/main/MainFormFixture.h"
#include "forms/packetlog/MemoryDebugDialog.h"

#include "support/ModalWindows.h"
#include "support/SampleImages.h"
#include "support/Screenshots.h"
#include "support/SimulatedTcpBus.h"
#include "support/TestHome.h"

#include "app/QxConfig/DebugSettings.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/Memory.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

using namespace Quorix;
using namespace QuorixTest;

namespace {

struct TTasksModule
{
    TModuleType Type;
    int Build;
    uint8_t Address;
};
// Odd addresses: the project fixture write-protects modules at even ones.
const TTasksModule TasksRelay{TModuleType::KMQ16, 0x1409, 0x11};
const TTasksModule TasksSecondRelay{TModuleType::KMQ16, 0x1409, 0x13};
const TTasksModule TasksNewRelay{TModuleType::KMQ16, 0x1409, 0x41};

class TasksEndToEndTest : public TMainFormFixture
{
protected:
    // The module's factory image with a few writable bytes of its own, on the simulated bus, with
    // the serial number that the project fixture gives it.
    void AddSimulated(const TTasksModule& m)
    {
        Bus.Add({m.Type, m.Address, uint16_t(0x1000 + m.Address), uint16_t(m.Build), 0,
                 SampleImage(m.Type, m.Build, m.Address, true)});
    }

    // The window over a project of the relay and the blind, connected, with the bus unpaced.
    std::unique_ptr<TMainForm> Connected(const TFirmwareLoader* firmware = nullptr)
    {
        const QString file = Path("Tasks.qzp");
        {
            TProject project;
            project.Connection().NetworkHost = QStringLiteral("127.0.0.1");
            project.Connection().NetworkPort = Bus.Port();
            project.SetFileName(file);
            // The fixture's modules sit on one of three layers.
            for (const char* layer : {"Ground floor", "First floor", "Garden"})
                project.Layers().Add(QString::fromLatin1(layer));
            for (const TTasksModule& m : {TasksRelay, TasksSecondRelay})
                AddModule(project, m.Type, m.Build, m.Address);
            EXPECT_TRUE(project.Save(false));
        }
        auto form = std::make_unique<TMainForm>(TMainFormContext{Settings, Version, firmware, nullptr, {"QuorixLink", file}});
        EXPECT_TRUE(form->Project().Active()) << Messages.join("|").toStdString();
        form->Action(TCommandId::actQuickConnect)->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->Project().Online(); }, 10000));
        if (TCustomBus* bus = form->Project().BusWrapper().Bus())
            bus->SetSendDelay(0);
        return form;
    }

    // Selects the module, has it answer a scan of its address ("Scan this module") and lifts its
    // write protection.
    TModule* SelectDetected(TMainForm& form, uint8_t address)
    {
        TModule* module = form.Project().Modules().GetByAddress(address);
        if (!module)
            return nullptr;
        form.SelectModuleNode(module);
        EXPECT_TRUE(Trigger(form, TCommandId::actScanModule));
        EXPECT_TRUE(QTest::qWaitFor([&] { return module->Detected(); }, 10000));
        module->SetWriteProtected(false);
        return module;
    }

    TSimulatedTcpBus Bus;
};

} // namespace

TEST_F(TasksEndToEndTest, ScanFindsTheSimulatedModulesAndFillsTheTree)
{
    for (const TTasksModule& m : {TasksRelay, TasksSecondRelay, TasksNewRelay})
        AddSimulated(m);
    auto form = Connected();
    ASSERT_EQ(ModuleRows(*form), 2);
    ASSERT_TRUE(Trigger(*form, TCommandId::actScan));
    // The scan ends when its last request is written: the last answers may still be on their way.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ModuleRows(*form) == 3; }, 10000));
    for (const TTasksModule& m : {TasksRelay, TasksSecondRelay, TasksNewRelay}) {
        const TModule* module = form->Project().Modules().GetByAddress(m.Address);
        ASSERT_NE(module, nullptr) << int(m.Address);
        EXPECT_TRUE(QTest::qWaitFor([&] { return module->Detected(); }, 10000)) << int(m.Address);
    }
}

// The scan that the lost bus cuts off says so in the one box of that loss; the project's address
// warnings, which end a scan that ran to its end, do not follow it.
TEST_F(TasksEndToEndTest, AScanCutByALostBusSaysItDidNotFinishInTheBoxOfTheLoss)
{
    AddSimulated(TasksRelay);
    auto form = Connected();
    AddModule(form->Project(), TasksNewRelay.Type, TasksNewRelay.Build, 0xFF);
    form->Project().BusWrapper().Bus()->SetSendDelay(10);
    SetDialogAnswerer([&](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), "ScanProgressDialog");
        auto* bar = dialog.findChild<QProgressBar*>("pbScan");
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 8; }, 10000));
        Bus.DropClient();
        EXPECT_TRUE(RunUntilClosed(dialog));
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actScan));
    ASSERT_FALSE(form->Project().Online());
    QCoreApplication::processEvents();
    EXPECT_EQ(Messages, QStringList{"The server closed the connection.\n\nThe connection was lost; the scan did not "
                                    "finish. The modules it did not reach are shown as not detected: scan again once "
                                    "connected."});
}

TEST_F(TasksEndToEndTest, QuickReadAndQuickWriteMoveMemoryThroughTheTransferDialog)
{
    AddSimulated(TasksRelay);
    auto form = Connected();
    TModule* module = SelectDetected(*form, TasksRelay.Address);
    ASSERT_TRUE(module && module->Detected());

    const TSimulatedModule& twin = *Bus.Modules().Module(TasksRelay.Address);
    const std::vector<int> bytes = SampleBytes(*module, true);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickRead));
    EXPECT_EQ(module->SynchronizationState(), TSynchronizationState::ssComplete);
    for (int addr : bytes)
        EXPECT_EQ(module->Memory().Data(addr), twin.Byte(addr)) << addr;

    for (const bool onlyChanges : {true, false}) {
        for (int addr : bytes)
            module->Memory().SetData(addr, uint8_t(0xA0 + addr + (onlyChanges ? 1 : 2)));
        ASSERT_TRUE(Trigger(*form, onlyChanges ? TCommandId::actQuickWriteChanges : TCommandId::actQuickWrite));
        EXPECT_EQ(module->SynchronizationState(), TSynchronizationState::ssComplete);
        for (int addr : bytes)
            EXPECT_EQ(twin.Byte(addr), uint8_t(0xA0 + addr + (onlyChanges ? 1 : 2))) << addr << " " << onlyChanges;
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();

    // A second module with the same main address: nothing is read, the address error is shown.
    AddModule(form->Project(), TasksRelay.Type, TasksRelay.Build, TasksRelay.Address);
    Bus.ClearRequests();
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickRead));
    EXPECT_EQ(Messages, QStringList{"A module can not be synchronized if it has address FF(hex) or 255(dec), or if the "
                                    "address is not unique."});
    EXPECT_EQ(Bus.RequestCount(Cmd::MemoryDump) + Bus.RequestCount(Cmd::ReadMemoryBlock), 0);
}

// A Quick Write of every byte that the lost bus cuts off is told in one box with the bus's error.
// What the cut changed in the project (bytes the module did not confirm) is an unsaved change
// like any other: a save clears the title's mark, and closing asks nothing more.
TEST_F(TasksEndToEndTest, AWriteCutByALostBusIsToldOnceAndASaveClearsTheUnsavedMark)
{
    AddSimulated(TasksRelay);
    auto form = Connected();
    TModule* module = SelectDetected(*form, TasksRelay.Address);
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickRead));
    ASSERT_TRUE(Trigger(*form, TCommandId::actSaveProject));
    form->UpdateActionStates();
    ASSERT_FALSE(form->windowTitle().endsWith('*')) << form->windowTitle().toStdString();

    // The module confirms two writes, then no more until the connection is gone.
    int writes = 0;
    Bus.Faults().DropIf = [&writes](const TPacket& request) {
        const bool write = request.HasCommand() &&
                           (request.Command() == Cmd::WriteMemoryBlock || request.Command() == Cmd::WriteMemory);
        return write && ++writes > 2;
    };
    SetMessageBoxAnswerer([this](QMessageBox& box) {
        Messages << box.text();
        box.adjustSize();
        SaveScreenshot(box, "LostBusBox");
        return QMessageBox::Ok;
    });
    SetDialogAnswerer([&](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), "MemoryTransferDialog");
        ASSERT_TRUE(QTest::qWaitFor([&] { return writes > 2; }, 10000));
        Bus.DropClient();
        EXPECT_TRUE(RunUntilClosed(dialog));
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickWrite));
    SetDialogAnswerer({});
    ASSERT_FALSE(form->Project().Online());
    QCoreApplication::processEvents();
    EXPECT_EQ(Messages, QStringList{"The server closed the connection.\n\nThe connection was lost; 1 module was not "
                                    "(fully) written. It stays marked as changed: write it with Synchronize once "
                                    "connected."});
    EXPECT_TRUE(module->Memory().HasChanges());
    form->UpdateActionStates();
    EXPECT_TRUE(form->windowTitle().endsWith('*')) << form->windowTitle().toStdString();

    ASSERT_TRUE(Trigger(*form, TCommandId::actSaveProject));
    form->UpdateActionStates();
    EXPECT_FALSE(form->windowTitle().endsWith('*')) << form->windowTitle().toStdString();
    EXPECT_TRUE(module->Memory().HasChanges()) << "still to be written";
    Messages.clear();
    ASSERT_TRUE(Trigger(*form, TCommandId::actCloseProject));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
    EXPECT_FALSE(form->Project().Active());
}

// On a laptop screen the window opens within the screen's free area and never resizes itself: not
// online with the traffic meter counting, not through a Quick Read.
TEST_F(TasksEndToEndTest, TheWindowStaysWithinALaptopScreenThroughConnectAndQuickRead)
{
    AddSimulated(TasksRelay);
    auto form = Connected();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QSize screen = form->screen()->availableGeometry().size();
    ASSERT_EQ(screen, QSize(LaptopScreenWidth, LaptopScreenHeight));
    const auto fits = [&] {
        return form->frameGeometry().width() <= screen.width() && form->frameGeometry().height() <= screen.height()
            && form->minimumSizeHint().width() <= screen.width();
    };
    EXPECT_TRUE(fits()) << form->frameGeometry().width() << "x" << form->frameGeometry().height();
    const QSize opened = form->size();

    ASSERT_NE(SelectDetected(*form, TasksRelay.Address), nullptr);
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickRead));
    auto* traffic = form->findChild<QLabel*>("lblTraffic");
    ASSERT_NE(traffic, nullptr);
    EXPECT_TRUE(traffic->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return traffic->text() != "0 bytes/sec"; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), opened);
    EXPECT_TRUE(fits()) << form->frameGeometry().width() << " wide, at least " << form->minimumSizeHint().width();
    EXPECT_TRUE(SaveScreenshot(*form, "MainFormLaptopScreen"));
}

TEST_F(TasksEndToEndTest, TheMemoryViewersFullWriteSendsTheEditedBytes)
{
    AddSimulated(TasksRelay);
    auto form = Connected();
    TModule* module = SelectDetected(*form, TasksRelay.Address);
    ASSERT_TRUE(module && module->Detected());
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickRead));
    const int addr = SampleBytes(*module, true).front();
    module->Memory().SetData(addr, 0x5A);

    TMemoryDebugDialog viewer(*module, form.get());
    auto* fullWrite = viewer.findChild<QAction*>("actFullWrite");
    ASSERT_TRUE(fullWrite && fullWrite->isEnabled());
    fullWrite->trigger();
    EXPECT_EQ(module->SynchronizationState(), TSynchronizationState::ssComplete);
    EXPECT_EQ(Bus.Modules().Module(TasksRelay.Address)->Byte(addr), 0x5A);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
}

TEST_F(TasksEndToEndTest, ATimeOutWithRetryCompletesTheRead)
{
    AddSimulated(TasksSecondRelay);
    auto form = Connected();
    TModule* module = SelectDetected(*form, TasksSecondRelay.Address);
    ASSERT_TRUE(module && module->Detected());
    module->TimeoutTimer().setInterval(30);
    bool silent = true;
    Bus.Faults().DropIf = [&](const TPacket& request) { return silent && request.Address() == TasksSecondRelay.Address; };
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        Messages << box.text();
        silent = false;
        return QMessageBox::Yes; // "&Retry"
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickRead));
    EXPECT_EQ(module->SynchronizationState(), TSynchronizationState::ssComplete);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("Synchronization failed for module Module 19."));
    for (int addr : SampleBytes(*module, true))
        EXPECT_EQ(module->Memory().Data(addr), Bus.Modules().Module(TasksSecondRelay.Address)->Byte(addr)) << addr;
}

TEST_F(TasksEndToEndTest, MemoryDumpsRoundTripAndAFileOfAnotherSizeIsRefused)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    Settings.Debug().SetFastAdvancedMode(true);
    form->Action(TCommandId::actAdvancedMode)->trigger();
    Messages.clear();
    TModule* module = form->Project().Modules().Item(0);
    form->SelectModuleNode(module);

    FileAnswer = Path("relay.mod");
    ASSERT_TRUE(Trigger(*form, TCommandId::actExportMemory));
    EXPECT_EQ(Requests.last(), "Dump memory file");
    EXPECT_EQ(QFileInfo(FileAnswer).size(), module->Memory().Size());
    const TRawMemory before = module->Memory().ReadArray(0, module->Memory().Size());

    bool confirm = true;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        Messages << box.text();
        return confirm ? QMessageBox::Yes : QMessageBox::No;
    });
    QFile file(FileAnswer);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray saved = file.readAll();
    for (const qint64 size : {qint64(saved.size()) - 1, qint64(saved.size()) + 1}) {
        ASSERT_TRUE(file.resize(size));
        file.flush();
        Messages.clear();
        ASSERT_TRUE(Trigger(*form, TCommandId::actImportMemory));
        ASSERT_EQ(Messages.size(), 1) << size;
        EXPECT_TRUE(Messages[0].startsWith("The memory file holds")) << Messages[0].toStdString();
        EXPECT_EQ(module->Memory().ReadArray(0, module->Memory().Size()), before) << size;
    }
    // The right size: the bytes come in once the compatibility warning is confirmed.
    QByteArray changed = saved;
    changed[0] = char(changed[0] ^ 0x01);
    ASSERT_TRUE(file.resize(0));
    file.seek(0);
    file.write(changed);
    file.close();
    for (const bool yes : {false, true}) {
        confirm = yes;
        Messages.clear();
        ASSERT_TRUE(Trigger(*form, TCommandId::actImportMemory));
        EXPECT_EQ(Messages.size(), 1);
        EXPECT_EQ(module->Memory().Data(0), uint8_t(yes ? changed[0] : saved[0])) << yes;
    }
    EXPECT_EQ(Requests.last(), "Import memory file");
}

TEST_F(TasksEndToEndTest, AModuleNewerThanKnownGetsTheNoticeWhileTheImagesMayStillLoad)
{
    // The known builds come with the catalogue at once; the images of this library never exist.
    const TFirmwareLoader firmware(Path("missing.rcc"));
    AddSimulated(TasksRelay);
    auto form = Connected(&firmware);
    TModule* module = SelectDetected(*form, TasksRelay.Address);
    ASSERT_TRUE(module && module->Detected());
    module->SetBuild(0xFF00);
    Bus.ClearRequests();
    // The notice links the download page of the settings.
    Settings.SetDownloadPage("https://127.0.0.1/downloads/");
    QString notice;
    bool linked = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            notice = modal->windowTitle();
            linked = modal->findChild<QLabel*>("lblDownload") != nullptr;
            modal->close();
        }
    });
    closer.start(10);
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickRead));
    EXPECT_EQ(notice, "QuorixLink is out of date");
    EXPECT_TRUE(linked);
    EXPECT_EQ(Bus.RequestCount(Cmd::MemoryDump) + Bus.RequestCount(Cmd::ReadMemoryBlock), 0);
}
