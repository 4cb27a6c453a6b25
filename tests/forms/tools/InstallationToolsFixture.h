#pragma once

// A main window over a saved project of modules that also live on the simulated bus, connected
// over loopback TCP; the installation tools are run through its commands.
#include "forms/main/MainFormFixture.h"

#include "support/ModalWindows.h"
#include "support/SampleImages.h"
#include "support/SimulatedTcpBus.h"
#include "support/UiThread.h"

#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/Memory.h"

#include <QAction>
#include <QDialog>

#include <functional>
#include <vector>

namespace QuorixTest {

struct TToolModule
{
    Quorix::TModuleType Type;
    int Build;
    uint8_t Address;
};

class TInstallationToolsFixture : public TMainFormFixture
{
protected:
    ~TInstallationToolsFixture() override { Quorix::SetDialogAnswerer({}); }

    // Answers the tool's windows with answer; the memory transfers they start run to their end.
    static void AnswerLettingTransfersRun(std::function<void(QDialog&)> answer)
    {
        Quorix::SetDialogAnswerer([answer = std::move(answer)](QDialog& dialog) {
            if (dialog.objectName() == QLatin1String("MemoryTransferDialog"))
                EXPECT_TRUE(RunUntilClosed(dialog));
            else
                answer(dialog);
        });
    }

    // The module on the simulated bus, with the serial number the project fixture gives it (or
    // the one given).
    void AddSimulated(const TToolModule& m, int serial = -1)
    {
        Bus.Add({m.Type, m.Address, uint16_t(serial < 0 ? 0x1000 + m.Address : serial), uint16_t(m.Build), 0,
                 SampleImage(m.Type, m.Build, m.Address, true)});
    }

    // The window over a project of the modules, connected, with the bus unpaced; it shows the
    // pictures of `resources` when given.
    std::unique_ptr<Quorix::TMainForm> Connected(const std::vector<TToolModule>& modules,
                                                 const Quorix::TModResource* resources = nullptr)
    {
        const QString file = Path("Tools.qzp");
        {
            Quorix::TProject project;
            project.Connection().NetworkHost = QStringLiteral("127.0.0.1");
            project.Connection().NetworkPort = Bus.Port();
            project.SetFileName(file);
            for (const char* layer : {"Ground floor", "First floor", "Garden"})
                project.Layers().Add(QString::fromLatin1(layer));
            for (const TToolModule& m : modules)
                AddModule(project, m.Type, m.Build, m.Address);
            EXPECT_TRUE(project.Save(false));
        }
        auto form = std::make_unique<Quorix::TMainForm>(
            Quorix::TMainFormContext{Settings, Version, Firmware, resources, {"QuorixLink", file}, &Discovery});
        form->Action(Quorix::TCommandId::actQuickConnect)->trigger();
        EXPECT_TRUE(WaitUntil([&] { return form->Project().Online(); }, 10000)) << Messages.join("|").toStdString();
        form->Project().BusWrapper().Bus()->SetSendDelay(0);
        return form;
    }

    // Scans the module's address, waits for its answer and lifts its write protection.
    static Quorix::TModule* Detect(Quorix::TMainForm& form, uint8_t address)
    {
        Quorix::TModule* module = form.Project().Modules().GetByAddress(address);
        if (!module)
            return nullptr;
        form.Project().Scan(address);
        EXPECT_TRUE(WaitUntil([&] { return module->Detected(); }, 10000)) << int(address);
        module->SetWriteProtected(false);
        return module;
    }

    // The image as if just written: no changes left.
    static void MarkWritten(Quorix::TModule& module)
    {
        Quorix::TModuleMemory& memory = module.Memory();
        for (int addr = 0; addr < memory.Size(); ++addr)
            memory.SetSnapshotData(addr, memory.Data(addr));
        memory.CalculateNumChanged();
    }

    // The write requests that reached the module at the address.
    int WritesTo(uint8_t address) const
    {
        int count = 0;
        for (const Quorix::TPacket& p : Bus.Requests())
            if (p.Address() == address && p.HasCommand() &&
                (p.Command() == Quorix::Cmd::WriteMemory || p.Command() == Quorix::Cmd::WriteMemoryBlock))
                ++count;
        return count;
    }

    TSimulatedTcpBus Bus;
    // The firmware catalogue the window gets, if any.
    const Quorix::TFirmwareLoader* Firmware = nullptr;
};

} // namespace QuorixTest
