#pragma once

#include "forms/common/ModalWait.h"

#include <QTimer>

#include <memory>

class QDialog;
class QWidget;

namespace Quorix {

class TModule;
class TModuleSoftReset;

// "Restarting module": restarts one module through its bootloader and waits, modally, until the
// restart is over or the bus is gone. The module's own power-up fallback ends the restart of a
// module that never answers, so the wait always ends; then a warning says that the module did not
// confirm it. A lost bus is told as such, in the one box of that loss.
class TRestartingModuleDialog
{
public:
    // The dialog closes this long after the restart reported that it is over.
    static constexpr int ResetDoneDelay = 100;

    explicit TRestartingModuleDialog(QWidget* parent = nullptr);
    ~TRestartingModuleDialog();
    TRestartingModuleDialog(const TRestartingModuleDialog&) = delete;
    TRestartingModuleDialog& operator=(const TRestartingModuleDialog&) = delete;

    TModule* Module() const { return FModule; }
    // Makes the restart of the module (nullptr: none).
    void SetModule(TModule* module);
    TModuleSoftReset* SoftReset() const { return FSoftReset.get(); }
    QDialog& Dialog() { return FWait.Dialog(); }

    // Starts the restart and waits for its end; raises "No module assigned to reset" without a
    // module. Warns when the module did not confirm its restart, or the bus went.
    void Execute();

private:
    TModalWait FWait;
    // Started by the restart's end; its tick closes the wait once the restart's handler has
    // returned, so the restart is never destroyed from inside its own event.
    QTimer FResetDone;
    TModule* FModule = nullptr;
    std::unique_ptr<TModuleSoftReset> FSoftReset;
};

// Restarts the module behind the modal "Restarting module" wait.
void RestartModule(QWidget* parent, TModule& module);

} // namespace Quorix
