// The main window's installation tools: synchronising many modules, addresses, serial numbers,
// adding, replacing and copying modules.
#include "forms/main/MainForm.h"

#include "forms/config/dialogs/MasterClockAdvice.h"
#include "forms/main/SoftwareUpdateForm.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/tools/AddModuleDialog.h"
#include "forms/tools/AddressDialog.h"
#include "forms/tools/DimmerReplacementWizard.h"
#include "forms/tools/ReplacementDialog.h"
#include "forms/tools/ReplacementWizard.h"
#include "forms/tools/SerialDialog.h"
#include "forms/tools/SynchronizationForm.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxApp/ModuleChecks.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Translate.h"

#include <QTreeView>

namespace Quorix {

// Runs the tools that change which modules the project has and how they are addressed. Most
// handlers check a condition, run a modal dialog on the project and then bring the tree up to date
// by filtering, rebuilding or scheduling an update. Several dialogs live in a block of their own
// so that they are destroyed before the tree is touched. Replacing and copying go through
// TReplacementDialog with the settings from ReplacementOptions, also when the replacement wizard
// chose the modules.
void TMainForm::BindInstallationCommands()
{
    using C = TCommandId;
    BindCommand(C::actSynchronize, [this] { Synchronize(); });
    BindCommand(C::actChangeAddress, [this] { ChangeAddress(); });
    BindCommand(C::actChangeSerial, [this] { ChangeSerial(); });
    BindCommand(C::actAddModule, [this] { AddModule(); });
    BindCommand(C::actReplaceModule, [this] { ShowReplacementDialog(TReplacementType::rtReplace); });
    BindCommand(C::actCopyModule, [this] { ShowReplacementDialog(TReplacementType::rtCopy); });
    BindCommand(C::actDimmerReplacementWizard, [this] { ShowDimmerReplacementWizard(); });
    BindCommand(C::actReplaceModuleWizard, [this] { ShowReplacementWizard(); });
}

void TMainForm::Synchronize()
{
    // Modules sharing an address cannot be told apart on the bus, so synchronizing is refused
    // until the project has no duplicates.
    if (FProject->HasDuplicateAddresses()) {
        ShowError(Tr("QxMain", "Please fix any project warnings before synchronizing."));
        return;
    }
    // Without a firmware loader there is no history; the check for unsupported modules is then
    // skipped and the form receives null.
    const TFirmwareHistoryTable* histories = FFirmware ? &FFirmware->HistoryTable() : nullptr;
    if (histories && HasUnsupportedModules(*FProject, *histories))
        ShowSoftwareUpdateForm(this, FSettings);
    // Paired with RestoreModuleNodes below, so an early return added between them would leave the
    // tree collapsed.
    CollapseModuleNodes();
    {
        TSynchronizationForm form(this, *FProject,
                                  {FSettings, histories, FResources, [this] {
                                       // A callback handed to the form; the advice is only shown
                                       // when it has something to propose.
                                       TMasterClockOptimizationForm advice(this, *FProject);
                                       if (advice.HasOptimizations())
                                           ExecDialog(advice);
                                   }});
        ExecDialog(form);
    }
    RestoreModuleNodes();
    ApplyTreeFilter();
    ScheduleUpdate();
}

void TMainForm::ChangeAddress()
{
    if (!FProject->Online()) {
        ShowError(Tr("QxMain", "Changing the address of this type of module requires QuorixLink to be connected."));
        return;
    }
    {
        TAddressDialog dialog(this, *FProject, FResources);
        // A selected channel stands for its module. A directly selected module is set afterwards
        // and so takes precedence.
        if (const TChannel* channel = FSelection.Channel())
            dialog.SetSelected(&channel->Parent());
        if (TModule* module = FSelection.Module())
            dialog.SetSelected(module);
        ExecDialog(dialog);
    }
    ApplyTreeFilter();
}

void TMainForm::ChangeSerial()
{
    TModule* module = FSelection.Module();
    if (!module)
        return;
    // The values 0 and 0xFFFF count as no valid serial number, so such a module gets one without
    // the question; 0x1234, say, would ask first.
    if (module->Serial() != 0 && module->Serial() != 0xFFFF &&
        AskWarningYesNo(Tr("QxMain", "This module already has a valid serial number.\r\nAre you sure you want to "
                                     "change it?")) != TModalResult::mrYes)
        return;
    TSerialDialog dialog(this);
    if (ExecDialog(dialog) != QDialog::Accepted || dialog.Serial() < 0)
        return;
    const int serial = dialog.Serial();
    for (const TModule* other : FProject->Modules()) {
        // A serial number only has to be unique within a module type: two modules of different
        // types may both have 100.
        if (other->TypeId() == module->TypeId() && other->Serial() == serial) {
            ShowError(Tr("QxMain", "Unable to change serial number, duplicate detected."));
            return;
        }
    }
    module->ChangeSerial(serial);
    module->SetSerial(serial);
    // Only a displayed value has changed, so a repaint is enough and the tree's structure stays.
    FTree->viewport()->update();
}

void TMainForm::AddModule()
{
    const TFirmwareHistoryTable* histories = FFirmware ? &FFirmware->HistoryTable() : nullptr;
    TAddModuleDialog dialog(this, *FProject, FSettings, histories, FResources);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The factory gives null for a type it cannot create; nothing has been added to the project by
    // then.
    std::unique_ptr<TModule> module = TModuleFactory::CreateModule(dialog.ModuleType());
    if (!module) {
        ShowError(Tr("QxMain", "Module not supported by CreateModule"));
        return;
    }
    module->SetBuild(dialog.ModuleBuild());
    module->FactoryDefaults();
    // Name and addresses follow the factory defaults, so that the defaults cannot overwrite what
    // the user entered.
    module->SetCaption(dialog.ModuleName());
    module->Addresses().CopyFrom(*dialog.ModuleAddresses());
    // The name belongs in the module's image, which is what a save keeps and a write sends.
    module->Serialize();
    // Ownership moves to the project's list, leaving the local pointer empty; from here on only
    // the returned pointer may be used.
    TModule* added = FProject->Modules().Add(std::move(module));
    FTreeModel->AddModule(added);
    ApplyTreeFilter();
    SelectModuleNode(added);
}

TReplacementOptions TMainForm::ReplacementOptions() const
{
    TReplacementOptions options;
    options.Catalogue = ActionsLoader;
    options.Resources = FResources;
    options.DaylightSummerTimeClockSync = FSettings.DaylightSummerTimeClockSync();
    // The optional hook runs last, so it can override the values set above.
    if (AdjustReplacement)
        AdjustReplacement(options);
    return options;
}

void TMainForm::ShowReplacementDialog(TReplacementType type)
{
    {
        TReplacementDialog dialog(this, *FProject, type, ReplacementOptions());
        ExecDialog(dialog);
    }
    RebuildTree();
}

void TMainForm::ShowReplacementWizard()
{
    // Declared outside the block because the wizard is gone by the time they are used. The modules
    // themselves belong to the project.
    TModule* defective = nullptr;
    TModule* replacement = nullptr;
    {
        TReplacementWizardDialog wizard(this, *FProject, ActionsLoader, FResources);
        if (ExecDialog(wizard) != QDialog::Accepted)
            return;
        defective = wizard.DefectiveModule();
        replacement = wizard.ReplacementModule();
    }
    if (!defective || !replacement)
        return;
    // The replacement itself is the replacement dialog's, with its checks and its handover.
    {
        TReplacementDialog dialog(this, *FProject, TReplacementType::rtReplace, ReplacementOptions());
        // Has to be set before the dialog runs, since the replacement starts when it is shown.
        dialog.ReplaceWhenShown(defective, replacement);
        ExecDialog(dialog);
    }
    RebuildTree();
}

void TMainForm::ShowDimmerReplacementWizard()
{
    TDimmerReplacementWizard wizard(this, *FProject);
    // The module leaves the view only if the wizard was confirmed, asks for removal and names a
    // defective module. The update is scheduled in any case.
    if (ExecDialog(wizard) == QDialog::Accepted && wizard.RemoveModule() && wizard.DefectiveModule())
        RemoveModuleFromView(wizard.DefectiveModule());
    ScheduleUpdate();
}

} // namespace Quorix
