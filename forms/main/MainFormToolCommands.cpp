// The main window's tool commands: the clock, factory defaults, firmware updates, heating
// management, energy management, the module time, the manuals and the program-step overview.
#include "forms/main/MainForm.h"

#include "forms/firmware/FirmwareUpgradeForm.h"
#include "forms/common/RestartingModuleDialog.h"
#include "forms/common/UnfinishedWork.h"
#include "forms/common/WaitDialogs.h"
#include "forms/config/overview/ProgramStepOverviewForm.h"
#include "forms/tasks/MemoryTransferDialog.h"
#include "forms/tools/DateTimeDialog.h"
#include "forms/tools/EnergyMonitoringForm.h"
#include "forms/tools/FactoryDefaultDialog.h"
#include "forms/tools/HeatingMgmtForm.h"
#include "forms/tools/ManualDialog.h"
#include "forms/tools/ModuleTimeForm.h"

#include "app/QxApp/Folders.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/ModuleChecks.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/ChannelCommands.h"
#include "Quorix/Core/Installation/ReferringModules.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Core/Texts/ValueTexts.h"
#include "Quorix/Exception.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QStringList>
#include <QTreeView>

#include <unordered_set>
#include <utility>

namespace Quorix {

void TMainForm::BindToolCommands()
{
    using C = TCommandId;
    BindCommand(C::actSetClock, [this] { SetClock(); });
    BindCommand(C::actFactoryDefaults, [this] { ResetToFactoryDefaults(); });
    BindCommand(C::actFirmwareUpdates, [this] {
        CollapseModuleNodes();
        ShowFirmwareUpdates();
        RestoreModuleNodes();
    });
    BindCommand(C::actHeatingMgmt, [this] {
        THeatingMgmtForm form(this, *FProject, FResources);
        ExecDialog(form);
    });
    BindCommand(C::actEnergyManagement, [this] {
        TEnergyMonitoringForm form(this, *FProject, FProject->EnergyMonitoringBuilder());
        // Finish renames counters and links consumers.
        if (ExecDialog(form) == QDialog::Accepted) {
            FTree->viewport()->update();
            RefreshActionPanes();
        }
    });
    BindCommand(C::actRequestTime, [this] { ShowModuleTime(); });
    BindCommand(C::actRestartModule, [this] {
        if (TModule* module = FSelection.Module())
            RestartModule(this, *module);
    });
    BindCommand(C::actManuals, [this] { ShowManuals(); });
    BindCommand(C::actProgramStepOverview, [this] { ShowProgramStepOverview(); });
    BindCommand(C::actDebugWindow, [this] { ShowDebugWindow(); });
}

void TMainForm::ShowManuals()
{
    if (!FManualDialog) {
        TManualsSource source;
        source.IndexUrl = FSettings.ManualsIndexUrl();
        source.SettingsFile = FSettings.StoreFileName();
        source.Language = LanguageToCode(FSettings.Language());
        source.Folder = GetManualsFolder();
        QStringList types;
        for (const TModuleTypeInfo& info : ModuleTypeTable())
            if (info.Supported)
                types << QString(info.Name);
        // One window for the run, kept when it is closed.
        FManualDialog = new TManualDialog(this, std::move(source), types);
    }
    FManualDialog->show();
    FManualDialog->raise();
}

void TMainForm::ShowProgramStepOverview()
{
    // One window for the run, kept when it is closed; it lists the steps anew each time it shows.
    if (!FProgramStepOverview)
        FProgramStepOverview = new TProgramStepOverviewForm(this, *FProject, FResources);
    FProgramStepOverview->show();
    FProgramStepOverview->raise();
    FProgramStepOverview->activateWindow();
}

void TMainForm::CloseToolWindows()
{
    delete FProgramStepOverview.data();
    for (const QPointer<QWidget>& window : std::exchange(FModuleTimeWindows, {}))
        delete window.data();
}

void TMainForm::ShowModuleTime()
{
    TModule* module = FSelection.Module();
    if (!module)
        return;
    try {
        // A window of its own, freed when it closes, at the latest with this window (before the
        // project and its modules).
        auto* form = new TModuleTimeForm(this, *FProject, *module);
        FModuleTimeWindows.removeAll(nullptr);
        FModuleTimeWindows << form;
        form->show();
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TMainForm::ShowFirmwareUpdates()
{
    // The wizard reads the catalogue, which would wait for the loader thread: it is opened only
    // once the images are there.
    if (!FFirmware || !FFirmware->IsFirmwareAvailable()) {
        ShowError(Tr("QxMain", "The firmware library is not loaded yet. Please try again in a moment."));
        return;
    }
    TFirmwareWizardOptions options;
    options.AdvancedMode = FSettings.AdvancedMode();
    options.BetaMode = FSettings.BetaMode();
    options.DaylightSummerTimeClockSync = FSettings.DaylightSummerTimeClockSync();
    options.AllowSameFirmwareUpdate = FSettings.Debug().AllowSameFirmwareUpdate();
    options.WriteModuleMemory = [this](TModule& module) { return WriteAllMemory(this, module); };
    options.Resources = FResources;
    if (AdjustFirmwareWizard)
        AdjustFirmwareWizard(options);
    TFirmwareUpgradeSelectionForm wizard(this, *FProject, *FFirmware, std::move(options));
    ExecDialog(wizard);
    FTree->viewport()->update();
}

void TMainForm::SetClock()
{
    TDateTimeDialog dialog(this, *FProject, FSettings.DaylightSummerTimeClockSync());
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The bus may have gone while the window was open: its OK then sent nothing.
    if (!FProject->Online()) {
        ShowError(Tr("QxMain", "The time could not be sent to the modules: there is no connection to the bus."));
        return;
    }
    ShowInformation(Tr("QxMain", "The time has been sent to the modules. Please note that the module time can differ up "
                                 "to 60 seconds from the sent time. When synchronising the clock, the seconds counter on "
                                 "the modules is set to zero."));
}

namespace {
// The module's factory settings; its name stays, as the factory-defaults window promises.
void ResetKeepingName(TModule& module)
{
    const QString caption = module.Caption();
    module.FactoryDefaults();
    module.SetCaption(caption);
    module.Serialize();
}
} // namespace

void TMainForm::ResetToFactoryDefaults()
{
    const std::vector<TModule*> modules = FSelection.Modules;
    for (const TModule* module : modules) {
        if (!module->Detected() || module->IsVirtual() || module->IsInBootloader() ||
            HasAddressProblem(*FProject, *module)) {
            ShowError(Tr("QxMain", "Please fix any project warnings before synchronizing."));
            return;
        }
    }
    bool synchronize = false;
    bool restart = false;
    {
        TFactoryDefaultDialog dialog(this, FProject->Online());
        if (ExecDialog(dialog) != QDialog::Accepted || modules.empty())
            return;
        synchronize = dialog.GetSynchronize();
        restart = dialog.GetRestart();
    }
    // A lost bus is told once, with every module that it left unwritten or unrestarted.
    const TUnfinishedWorkHold hold;
    for (TModule* module : modules) {
        // The panels that showed it are written anew.
        ChangeLinks({module}, [this, module] { FProject->ClearModuleConnections(module); });
        if (auto* receiver = dynamic_cast<TKMQ45*>(module)) {
            if (AskWarningYesNo(Tr("QxMain", "Erase all transmitters? This will take approximately 10 seconds.")) ==
                TModalResult::mrYes) {
                receiver->Tx_EraseTransmitters();
                TDelayWaitingOperationForm wait(this);
                wait.SetDuration(10);
                wait.SetOperationText(Tr("QxMain", "Erasing all transmitters, please wait."));
                ExecDialog(wait);
            }
        }
        ResetKeepingName(*module);
    }
    std::unordered_set<const TModule*> written;
    if (synchronize) {
        // Named as the transfer counts them when the bus is lost: the modules with bytes still to write.
        QStringList leftToWrite;
        for (TModule* module : modules)
            module->SetSynchronizationState(TSynchronizationState::ssNone);
        {
            TMemoryTransferDialog dialog(this);
            dialog.setWindowModality(Qt::WindowModal);
            dialog.SetModules(modules);
            dialog.SetMode(TTransferMode::tmWrite);
            dialog.SetOnlyWriteChanges(false);
            ExecDialog(dialog);
            for (const TModule* module : modules) {
                if (dialog.Written(*module))
                    written.insert(module);
                if (dialog.LeftToWrite(*module))
                    leftToWrite << module->FullCaption();
            }
        }
        for (TModule* module : modules) {
            ResetKeepingName(*module);
            // A module that did not receive its defaults in full is not told to take them up.
            if (!written.contains(module))
                continue;
            module->SendApplyPackets();
            LockAllChannels(*module, false);
            SetProgramStepsEnabled(*module, true);
        }
        if (!leftToWrite.isEmpty())
            ReportUnfinished(Format(Tr("QxMain", "The factory defaults were not (fully) written to: %s. These modules "
                                                 "stay marked as changed: write them with Synchronize."),
                                    {leftToWrite.join(QStringLiteral(", "))}));
    }
    // Only modules that the firmware loader can upgrade have the bootloader that restarts them; of
    // the modules written, only those that took the defaults in full.
    if (restart && FFirmware && FFirmware->IsFirmwareAvailable()) {
        for (TModule* module : modules)
            if ((!synchronize || written.contains(module)) &&
                FFirmware->CanUpgrade(module->TypeId(), uint16_t(module->Build())))
                RestartModule(this, *module);
    }
    // The defaults took links and may have disabled or hidden channels.
    FTree->viewport()->update();
    ApplyTreeFilter();
}

} // namespace Quorix
