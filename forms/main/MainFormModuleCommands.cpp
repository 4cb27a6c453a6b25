// The main window's commands on the selected modules and on the bus, and its small info windows.
#include "forms/main/MainForm.h"

#include "forms/config/factory/WindowFactory.h"
#include "forms/info/AboutBox.h"
#include "forms/info/PowerUsageForm.h"
#include "forms/info/TreeLegendForm.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/ChannelCommands.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/TestMode.h"
#include "Quorix/Interfaces/Time.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <QTreeView>

namespace Quorix {

namespace {
// The test mode that the module menu switches: the module's first of the first kind.
TTestMode* MenuTestMode(const TModule* module)
{
    // A null module gives null, so callers can pass the selection's module without checking it
    // first.
    return module ? FindTestMode(module->TestModes(), TTestModeType::tmPIR) : nullptr;
}

// Pairs the module with whether it can be configured now. CanConfigureModule has to agree and the
// main address may be neither 0 nor 0xFF, so a configurable module still sitting at 0xFF yields
// false.
TConfigureTarget ConfigureTarget(const TModule& module)
{
    return {&module, CanConfigureModule(module) && module.MainAddress() != 0 && module.MainAddress() != 0xFF};
}
} // namespace

// The handlers capture only this window and read FSelection when they run, so each acts on what is
// selected at the moment of the command, not at the time of binding.
void TMainForm::BindModuleCommands()
{
    using C = TCommandId;
    BindCommand(C::actRemoveModule, [this] { RemoveModules(); });
    BindCommand(C::actRename, [this] { EditFocusedName(); });
    BindCommand(C::actTerminator, [this] { ToggleTerminator(); });
    BindCommand(C::actEnableWriteProtection, [this] { SetWriteProtection(true); });
    BindCommand(C::actDisableWriteProtection, [this] { SetWriteProtection(false); });
    BindCommand(C::actUnassignAddresses, [this] { UnassignAddresses(); });
    BindCommand(C::actEnableFeedbackLeds, [this] {
        for (TModule* module : FSelection.Modules)
            SetFeedbackLeds(*module, true);
    });
    BindCommand(C::actShowAboutDlg, [this] {
        TAboutBox box(this, FVersion, FFirmware, FResources);
        // Window modality blocks this window while the box is open. The box lives on the stack,
        // which works because ExecDialog gives its result only once the dialog has ended.
        box.setWindowModality(Qt::WindowModal);
        ExecDialog(box);
    });
    BindCommand(C::actPowerUsage, [this] {
        TPowerUsageForm form(this, FProject->Modules(), FResources);
        form.setWindowModality(Qt::WindowModal);
        ExecDialog(form);
    });
    BindCommand(C::actLegend, [this] {
        TTreeLegendForm legend(this, FResources);
        legend.setWindowModality(Qt::WindowModal);
        ExecDialog(legend);
    });
    for (const bool enable : {true, false}) {
        // These two items are looked up by object name instead of by command id, so a renamed item
        // has to be renamed here too, or findChild returns null and there is nothing to connect.
        QAction* item =
            findChild<QAction*>(enable ? QStringLiteral("mniTestModeEnable") : QStringLiteral("mniTestModeDisable"));
        // The flag is captured by value because the loop variable is gone by the time the item is
        // clicked.
        connect(item, &QAction::triggered, this, [this, enable] {
            SetTestMode(enable);
            ScheduleUpdate();
        });
    }

    BindCommand(C::actConfigureModule, [this] {
        // A selected channel takes precedence: the window then opens for the channel's parent
        // module. Without either selection there is nothing to configure.
        TModule* module = FSelection.Channel() ? &FSelection.Channel()->Parent() : FSelection.Module();
        if (!module)
            return;
        try {
            // Every close of the window saves, the title bar's too: whatever it answers, the tree
            // filter (a channel may have been disabled) and the panes follow the model.
            ShowConfigurationForm(this, *module, FSettings, FResources);
        } catch (...) {
            // The exception stops here so that the repaint and the filter below still run after a
            // failed configuration, which may already have changed part of the model.
            ReportUnhandledException(std::current_exception());
        }
        FTree->viewport()->update();
        ApplyTreeFilter();
    });
    // A double click or Enter on a module node configures the module.
    const auto configureModuleNode = [this] {
        // The action states are renewed first, so that the command is judged by the node just
        // activated and not by an earlier selection.
        UpdateActionStates();
        // Only a lone module qualifies. A selected channel, or two selected modules, leaves the
        // double click or key without a configuration window.
        if (FSelection.Channels.empty() && FSelection.Modules.size() == 1)
            Action(TCommandId::actConfigureModule)->trigger();
    };
    connect(FTree, &QTreeView::doubleClicked, this, configureModuleNode);
    // Qt tells the main Return key from the keypad's Enter, so each needs its own shortcut. The
    // widget scope limits them to the tree's own focus: Enter typed in a name editor inside the
    // tree does not open the configuration.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* enter = new QShortcut(key, FTree, nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, configureModuleNode);
    }

    // The same widget scope keeps Delete in an open name editor from asking to remove the module.
    auto* remove = new QShortcut(QKeySequence::Delete, FTree, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, [this] {
        UpdateActionStates();
        Action(TCommandId::actRemoveModule)->trigger();
    });
}

void TMainForm::FillModuleCommandState(TCommandState& state) const
{
    // Nothing here checks for an empty selection: MenuTestMode accepts null, and the dynamic_cast
    // below turns a null module into null, so the three flags simply become false.
    const TTestMode* testMode = MenuTestMode(FSelection.Module());
    state.ModuleHasTestMode = testMode != nullptr;
    state.ModuleTestModeEnabled = testMode && testMode->Enabled;
    state.ModuleOffersTime = dynamic_cast<const ITime*>(FSelection.Module()) != nullptr;
    std::vector<TConfigureTarget> modules;
    std::vector<TConfigureTarget> channels;
    for (const TModule* module : FSelection.Modules)
        modules.push_back(ConfigureTarget(*module));
    // A channel counts through its parent module, so two selected channels of one module add two
    // entries with the same module pointer. Duplicates are left in for CanConfigureSelection to
    // judge.
    for (const TChannel* channel : FSelection.Channels)
        channels.push_back(ConfigureTarget(channel->Parent()));
    state.CanConfigureSelection = CanConfigureSelection(modules, channels);
}

void TMainForm::RemoveModules()
{
    // A copy, because RemoveModuleFromView changes FSelection.Modules while the loop below is
    // still running; iterating over the selection itself would invalidate the loop.
    const std::vector<TModule*> modules = FSelection.Modules;
    if (modules.empty())
        return;
    // One module is named by its caption, while three give "the 3 selected modules".
    const QString question =
        modules.size() < 2
            ? Format(Tr("QxMain", "Remove module '%s' from this project?"), {modules.front()->Caption()})
            : Format(Tr("QxMain", "Remove the %d selected modules from this project?"), {int(modules.size())});
    if (AskConfirmation(question, false) != TModalResult::mrYes)
        return;
    // Each removal takes the module out of the tree and the selection; the others stay valid.
    for (TModule* module : modules)
        RemoveModuleFromView(module);
}

void TMainForm::ToggleTerminator()
{
    TModule* module = FSelection.Module();
    if (!module)
        return;
    module->SetTerminatorStatus(!module->Terminator());
    // The changed setting goes into the module's memory image as well, the one that ExportMemory
    // saves.
    module->Serialize();
    FTree->viewport()->update();
}

void TMainForm::SetWriteProtection(bool value)
{
    for (TModule* module : FSelection.Modules)
        module->SetWriteProtected(value);
    // One repaint after the loop covers all the changed modules; no rows were added or removed, so
    // the model needs no refresh.
    FTree->viewport()->update();
}

void TMainForm::SetTestMode(bool enable)
{
    TModule* module = FSelection.Module();
    const TTestMode* testMode = MenuTestMode(module);
    // A test mode is found only for a non-null module, so this check also covers the dereference
    // of the module below.
    if (!testMode)
        return;
    // The command carries the index stored in the test mode that was found, which need not be the
    // first in the module's list.
    SendTestModeCommand(*module, testMode->TestModeTypeIndex, enable);
    if (enable)
        ShowInformation(Tr("QxMain", 
            "This module is now in test mode, which will expire after 30 minutes.\r\n\r\nTest mode simulates a light "
            "value of 1023 (darkness), reaction times of 0s and timeouts at \"momentary\". This way, the \"dark\" "
            "channels will be pressed and motion channels will react immediately to every movement."));
    else
        ShowInformation(Tr("QxMain", "Test mode has been disabled."));
}

void TMainForm::UnassignAddresses()
{
    // This works on every module of the project, whatever is selected, hence the warning first.
    // Any answer but yes leaves the addresses alone.
    if (AskWarningYesNo(Tr("QxMain", "Are you sure you want to re-assign every module back to 0xFF?")) !=
        TModalResult::mrYes)
        return;
    for (TModule* module : FProject->Modules()) {
        TBusAddresses unassigned;
        // The number of addresses stays as it was: a module with 3 addresses gets 3 empty ones,
        // not a single one.
        unassigned.SetCount(module->Addresses().Count());
        for (int i = 0; i < unassigned.Count(); ++i)
            unassigned.SetInitialAddress(i, EmptyAddress);
        module->ChangeAddress(unassigned);
    }
    // The addresses of all modules may have changed, so the model is refreshed once, after the
    // loop.
    FTreeModel->Refresh();
}

} // namespace Quorix
