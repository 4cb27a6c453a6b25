// The restart wait: it needs a module, and a module that never answers or a lost bus still ends it,
// with a word that the restart was not confirmed, and why.
#include "forms/common/RestartingModuleDialog.h"

#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/ModuleSoftReset.h"
#include "support/AnsweredMessages.h"
#include "support/ExceptionMessage.h"
#include "support/Screenshots.h"
#include "support/SimulatedBootloader.h"
#include "support/SimulatedInstallation.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {
class RestartingModuleDialog : public AnsweredMessages
{
};
} // namespace

TEST_F(RestartingModuleDialog, NeedsAModule)
{
    TRestartingModuleDialog dialog;
    // Execute throws when no module was set, and MessageOf turns that exception into the text
    // compared here.
    EXPECT_EQ(MessageOf([&] { dialog.Execute(); }), "No module assigned to reset");
    // The refusal has to come before the wait is shown, so no window is left open behind it.
    EXPECT_FALSE(dialog.Dialog().isVisible());
}

TEST_F(RestartingModuleDialog, ClosesAfterTheRestartAndSaysWhenTheModuleDidNotConfirmIt)
{
    RegisterModelClasses();
    // The order matters: the value is the index into told below, so BusLost (2) picks the third
    // entry.
    enum class TEnd { Answered, Silent, BusLost };
    for (const TEnd end : {TEnd::Answered, TEnd::Silent, TEnd::BusLost}) {
        SCOPED_TRACE(int(end));
        // A lost bus counts as silent too, so the module cannot confirm the restart before the
        // connection drops.
        const bool silent = end != TEnd::Answered;
        TSimulatedInstallation sim(TSimulatedTransport::stLoop);
        TSimulatedBootloaders bootloaders(sim.Simulated);
        TSimulatedModule& simulated =
            sim.Simulated.Add(TSimulatedModule(TModuleType::KMQ16, 0x21, 0x1021, 0x1409, 0, std::vector<uint8_t>(0x100, 0xFF)));
        TSimulatedBootloader& bootloader = bootloaders.Add(simulated);
        ASSERT_TRUE(sim.Connect(0));
        std::unique_ptr<TModule> model = TModuleFactory::CreateModule(TModuleType::KMQ16);
        // Address and serial repeat those of the simulated module above; keep both in step.
        model->Addresses().SetMainAddress(0x21);
        model->SetSerial(0x1021);
        // The installation takes over the model, which is empty after the move; from here on only
        // this reference is used.
        TModule& module = *sim.Installation.Modules().Add(std::move(model));
        ASSERT_TRUE(sim.Detect(0x21, 0x21, 1, 10000));
        bootloader.Silent = silent;

        TRestartingModuleDialog dialog;
        dialog.SetModule(&module);
        // Only the Silent pass may run out of time, so its limit is short. With 60000, the other
        // two have to end by the answer or by the lost bus.
        dialog.SoftReset()->SetResetTime(end == TEnd::Silent ? 50 : 60000);
        // Messages outlives a pass of the loop, so what came before this restart is dropped.
        Messages.clear();
        bool shown = false;
        // Queued before Execute, this runs once the wait is processing events. The "or" keeps a
        // true the answerer may already have set.
        QTimer::singleShot(0, &dialog.Dialog(), [&] {
            shown = shown || dialog.Dialog().isVisible();
            if (!silent)
                SaveScreenshot(dialog.Dialog(), "RestartingModuleDialog");
        });
        // Without the bus nothing is left to wait for.
        bool ended = true;
        if (end == TEnd::BusLost)
            SetDialogAnswerer([&](QDialog& wait) {
                shown = wait.isVisible();
                sim.LoseConnection();
                // Stays false if the dialog is still open after 2000, well before its own limit of
                // 60000.
                ended = WaitUntil([&] { return !wait.isVisible(); }, 2000);
            });
        dialog.Execute();
        // The answerer holds references to this pass's locals, so it must be gone before they are.
        SetDialogAnswerer({});
        EXPECT_TRUE(ended);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(dialog.Dialog().isVisible());
        EXPECT_EQ(dialog.SoftReset()->Succeeded(), !silent);
        EXPECT_EQ(bootloader.Entries(), silent ? 0 : 1);
        const QStringList told[] = {
            {},
            {module.FullCaption() + " did not confirm that it restarted. Check that it is powered and connected to "
                                    "the bus: until it restarts it may not use its new settings."},
            {"The restart of " + module.FullCaption() + " was not confirmed: the connection was lost."},
        };
        EXPECT_EQ(Messages, told[int(end)]);
    }
}
