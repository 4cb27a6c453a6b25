/*
 * Runs one module restart behind a modal wait. SetModule() prepares the restart and ties the wait
 * to the bus, and Execute() starts it and blocks. The restart's end starts a short timer whose
 * tick finishes the wait; a lost bus ends it directly. The outcome and the restart's own success
 * then decide which warning, if any, is reported.
 */
#include "forms/common/RestartingModuleDialog.h"

#include "forms/common/UnfinishedWork.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleSoftReset.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QDialog>

namespace Quorix {

namespace {
const char* const RestartingContext = "RestartingModuleDialog";
}

TRestartingModuleDialog::TRestartingModuleDialog(QWidget* parent)
    : FWait(parent, Tr(RestartingContext, "Restarting module"), Tr(RestartingContext, "Restarting module.. Please wait."))
{
    FWait.Dialog().setObjectName(QStringLiteral("RestartingModuleDialog"));
    FWait.Dialog().setMinimumWidth(300);
    FResetDone.setSingleShot(true);
    FResetDone.setInterval(ResetDoneDelay);
    QObject::connect(&FResetDone, &QTimer::timeout, &FWait.Dialog(), [this] { FWait.Finish(); });
}

// Defined here because destroying the unique_ptr needs the complete TModuleSoftReset, which the
// header only declares. FSoftReset is the last member and so goes first, while the timer its
// handler starts still exists.
TRestartingModuleDialog::~TRestartingModuleDialog() = default;

void TRestartingModuleDialog::SetModule(TModule* module)
{
    // The previous restart is dropped before the module changes, so FSoftReset is set only
    // together with a module. Execute() relies on this when it uses FModule after checking
    // FSoftReset alone.
    FSoftReset.reset();
    FModule = module;
    if (!module)
        return;
    FSoftReset = std::make_unique<TModuleSoftReset>(*module);
    FSoftReset->OnReset = [this](TModuleSoftReset*) { FResetDone.start(); };
    // Without the bus there is nothing left to wait for.
    if (TQuorix* installation = module->Quorix())
        FWait.EndWhenDisconnected(installation->BusWrapper());
}

void TRestartingModuleDialog::Execute()
{
    if (!FSoftReset)
        throw Exception(Tr(RestartingContext, "No module assigned to reset"));
    // The bus's error, when it goes during the wait, comes in one box with what is said here.
    const TUnfinishedWorkHold hold;
    FSoftReset->Reset();
    const TModalWait::TOutcome outcome = FWait.Run(0);
    // The bus can go after the restart's end started the timer but before its tick; stopping it
    // keeps a late tick from calling Finish() on a wait that is already over.
    FResetDone.stop();
    // The lost bus is tested first, so it gives one message even though the restart did not
    // succeed either.
    if (outcome == TModalWait::TOutcome::BusLost)
        ReportUnfinished(Format(Tr(RestartingContext, "The restart of %s was not confirmed: the connection was lost."),
                                {FModule->FullCaption()}));
    // Only the power-up fallback ended the wait: the module never showed that it restarted.
    else if (!FSoftReset->Succeeded())
        ReportUnfinished(Format(Tr(RestartingContext, "%s did not confirm that it restarted. Check that it is powered "
                                                      "and connected to the bus: until it restarts it may not use its "
                                                      "new settings."),
                                {FModule->FullCaption()}));
}

void RestartModule(QWidget* parent, TModule& module)
{
    TRestartingModuleDialog dialog(parent);
    dialog.SetModule(&module);
    dialog.Execute();
}

} // namespace Quorix
