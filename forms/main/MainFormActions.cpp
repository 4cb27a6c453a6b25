// The main window's action panes and the commands that add, edit, delete, clear and copy links.
#include "forms/main/MainForm.h"

#include "forms/main/ActionPanes.h"

#include "forms/actions/ActionDialog.h"
#include "forms/operate/OperateRules.h"
#include "forms/common/pickers/ChannelSelectionDialog.h"
#include "forms/main/DetectionDialog.h"
#include "forms/models/ModuleTreeModel.h"

#include "app/QxApp/ActionMacros.h"
#include "Quorix/Exceptions.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"

#include <QTreeView>

#include <algorithm>

namespace Quorix {

namespace {

// Channels that start links: with "&Add" they become the initiator, any other channel that can
// receive one the subject.
bool PresetsAsInitiator(const TChannel& channel)
{
    using T = TChannelType;
    // The answer only matters for a channel that can be both ends of a link. The type decides that
    // case, while a channel with a single role simply gets that role.
    const T type = channel.GetChannelType();
    if (!channel.IsType(TActionType::atInitiator))
        return false;
    // These types start a link even when they could also receive one, so the subject test further
    // down is not reached for them.
    if (type == T::chPushButton || type == T::chSensor || type == T::chReceiver || type == T::chAlarmOutput
        || type == T::chPirSensor || type == T::chQ47Generic)
        return true;
    // Any other type starts a link only if it cannot be a subject. A channel that allows both
    // roles gives false here, and AddAction then presets it as the subject.
    return !channel.IsType(TActionType::atSubject);
}

} // namespace

// Detect stays unset while the project is offline. When set, it captures this window, so the
// context must not outlive it; the callers here build it as a temporary for one modal dialog.
TActionDialogContext TMainForm::ActionDialogContext()
{
    TActionDialogContext context{FProject->Modules(), FSettings, {}, FResources};
    if (FProject->Online())
        context.Detect = [this](TActionType actionType, TChannel*) -> TChannel* {
            TDetectionDialog detection(*FProject, this);
            detection.SetActionType(actionType);
            // Null tells the caller that the detection was cancelled. The channel is fetched while
            // the detection dialog still exists on the stack.
            return ExecDialog(detection) == QDialog::Accepted ? detection.GetChannel() : nullptr;
        };
    return context;
}

void TMainForm::BindActionCommands()
{
    using C = TCommandId;
    BindCommand(C::actAddAction, [this] { AddAction(); });
    BindCommand(C::actEditAction, [this] { EditAction(); });
    BindCommand(C::actDeleteAction, [this] { DeleteActions(); });
    BindCommand(C::actClearActions, [this] { ClearActions(); });
    BindCommand(C::actCopyChannelActions, [this] {
        if (TChannel* channel = FSelection.Channel())
            CopyActionsOf(*channel);
    });
    // The module's links are copied through its hub channel; without a selected module or a hub
    // channel the command does nothing.
    BindCommand(C::actCopyModuleActions, [this] {
        if (TChannel* hub = FSelection.Module() ? HubChannel(*FSelection.Module()) : nullptr)
            CopyActionsOf(*hub);
    });
    // The panes trigger the same actions as the menus and the ribbon, so a request from a pane
    // ends in the handlers bound above.
    FActionPanes->OnEdit = [this] { Action(TCommandId::actEditAction)->trigger(); };
    FActionPanes->OnDelete = [this] { Action(TCommandId::actDeleteAction)->trigger(); };
    FActionPanes->OnSelectionChanged = [this] { ScheduleUpdate(); };
    FActionPanes->OnRefill = [this] { RefreshActionPanes(); };
    // A double click on one channel of the module tree adds a link to it (one on a module
    // configures the module).
    connect(FTree, &QTreeView::doubleClicked, this, [this] {
        if (FSelection.Channels.size() != 1 || !FSelection.Modules.empty())
            return;
        if (FSelection.Channel()->GetActionType().IsEmpty()) {
            ShowError(Tr("QxMain", "This channel cannot be used to configure actions"));
            return;
        }
        // Brings the enabled states up to date with the current selection before isEnabled is
        // read, since ScheduleUpdate may still have a pass outstanding.
        UpdateActionStates();
        if (Action(TCommandId::actAddAction)->isEnabled())
            Action(TCommandId::actAddAction)->trigger();
    });
    BindMacroCommands();
    InstallTreeDragDrop();
}

// The channels of the selected modules are added first, then the individually selected ones. The
// enabling pass follows because the edit and delete commands depend on what the panes hold.
void TMainForm::RefreshActionPanes()
{
    FActionPanes->Fill([this] {
        for (TModule* module : FSelection.Modules)
            for (TChannel* channel : module->Channels())
                FActionPanes->AddChannelActions(*channel);
        for (TChannel* channel : FSelection.Channels)
            FActionPanes->AddChannelActions(*channel);
    });
    ScheduleUpdate();
}

// Leaves the tree's selection alone, so the next RefreshActionPanes replaces this one channel's
// links with those of the selection.
void TMainForm::ShowChannelActions(TChannel& channel)
{
    FActionPanes->Fill([this, &channel] { FActionPanes->AddChannelActions(channel); });
    ScheduleUpdate();
}

// Refills the panes, shows the tree's new state and refills again, as every command that changes
// links ends.
void TMainForm::ActionsChanged()
{
    RefreshActionPanes();
    ApplyTreeFilter();
    // A tree view paints its rows on the viewport, so the repaint has to be requested there and
    // not on the view itself.
    FTree->viewport()->update();
}

void TMainForm::AddAction()
{
    // With only a module selected, its first channel stands in. With neither, the dialog opens
    // without a preset channel.
    TChannel* channel = FSelection.Channel();
    if (!channel && FSelection.Module() && FSelection.Module()->Channels().Count() > 0)
        channel = FSelection.Module()->Channels().Item(0);
    // Address 255 marks a channel that has no address yet, so the command ends before the dialog
    // is built.
    if (channel && channel->Address() == 255) {
        ShowError(Tr("QxMain", "Unable to add an action because the selected channel does not have an address yet."));
        return;
    }
    TActionDialog dialog(ActionDialogContext(), this);
    dialog.setWindowTitle(Tr("QxMain", "Add Action"));
    if (channel) {
        if (PresetsAsInitiator(*channel))
            dialog.SetInitiator(channel);
        else if (channel->IsType(TActionType::atSubject))
            dialog.SetSubject(channel);
    }
    if (dialog.ShowModal() == QDialog::Accepted)
        CreateActionLink(*dialog.Subject(), *dialog.Initiator(), dialog.ActionId(), dialog.ParameterValues(),
                         dialog.ExecuteOnRelease());
    // Also reached after a cancelled dialog, when no link was created and the views are merely
    // refreshed.
    FTreeModel->Refresh();
    ActionsChanged();
}

// Depending on the column under the pointer, this either jumps to one end of the link or opens the
// dialog. An edit removes the old link and creates a new one, so link pointers held from before
// are no longer usable afterwards.
void TMainForm::EditAction()
{
    const std::optional<TActionPane> pane = FActionPanes->CommandPane();
    if (!pane)
        return;
    // Only the first selected link is edited, however many are selected.
    TChannelAction* link = FActionPanes->SelectedLinks(*pane).front();
    // The channel under which the pane lists the link, looked up now because the old link is gone
    // by the time the view to return to is chosen.
    const TChannel* shown = FActionPanes->Model(*pane).Channel(
        FActionPanes->Model(*pane).IndexOf(link));
    // A click on the Initiator or Subject column jumps to that channel.
    const std::optional<TActionPaneColumn> column = FActionPanes->ColumnUnderPointer(*pane);
    if (column && *column != TActionPaneColumn::apcAction) {
        TChannel* target = *column == TActionPaneColumn::apcInitiator ? link->Initiator() : &link->Subject();
        if (!target)
            return;
        SelectChannelNode(target);
        RefreshActionPanes();
        FActionPanes->SelectLink(TActionPane::apInitiator, link);
        return;
    }

    TActionDialog dialog(ActionDialogContext(), this);
    dialog.SetAction(*link);
    if (dialog.ShowEditModal() != QDialog::Accepted)
        return;
    // The room check below applies only when the subject changes. With the same subject, removing
    // the old link first frees its place for the new one.
    TChannel* subject = dialog.Subject();
    TChannel* initiator = dialog.Initiator();
    TChannel& oldSubject = link->Subject();
    // A link that moves to another channel needs room there first, or it would be lost.
    if (subject != &oldSubject && !subject->Actions().CanAdd(initiator, dialog.ActionId())) {
        ShowError(Tr("QxMain", "Already at maximum number of actions"));
        return;
    }
    // Copied before Remove, after which link is not touched again. A refused creation rebuilds the
    // old link from these values.
    const TRelink old{link->Initiator(), &oldSubject, link->Id(), link->Parameters()};
    const bool oldOnRelease = link->ExecuteOnRelease();
    TModule& oldModule = oldSubject.Parent();
    oldSubject.Actions().Remove(link);
    TChannelAction* created = CreateActionLink(*subject, *initiator, dialog.ActionId(), dialog.ParameterValues(),
                                               dialog.ExecuteOnRelease());
    if (!created) {
        // The new link was refused: the old one comes back as it was.
        if (TChannelAction* restored = old.Initiator ? oldSubject.Actions().Add(old.Initiator, old.Id) : nullptr) {
            // Add receives only the initiator and the id, so the parameters and the release flag
            // are put back separately. A link that had no initiator is not added again.
            restored->SetParameters(old.Parameters);
            restored->SetExecuteOnRelease(oldOnRelease);
        }
        oldModule.Serialize();
        RefreshActionPanes();
        return;
    }
    // A link that moved from module A to module B has also changed A, which is written here. If
    // both subjects belong to one module, this extra write is skipped.
    if (&oldModule != &subject->Parent())
        oldModule.Serialize();
    // The view moves only if the channel shown is no longer an end of the link. With A shown,
    // changing A to B into A to C stays on A, while changing it into D to B jumps to B.
    if (shown != subject && shown != initiator) {
        SelectChannelNode(subject);
        ShowChannelActions(*subject);
    } else {
        RefreshActionPanes();
    }
    // Must come after the refill, because the new link has to be listed before it can be selected.
    FActionPanes->SelectLink(TActionPane::apInitiator, created);
    FTree->viewport()->update();
}

void TMainForm::DeleteActions()
{
    const std::optional<TActionPane> pane = FActionPanes->CommandPane();
    if (!pane || AskConfirmation(Tr("QxMain", "Remove the selected action(s)?"), false) != TModalResult::mrYes)
        return;
    // The selection is copied before the panes are cleared, as it would be lost with them.
    // Clearing comes before the removal so that the panes do not go on listing removed links.
    const std::vector<TChannelAction*> links = FActionPanes->SelectedLinks(*pane);
    if (links.empty())
        return;
    FActionPanes->Clear();
    for (TChannelAction* link : links) {
        // The subject is fetched before Remove because it is still needed to reach the module
        // afterwards. The module is written once per link, so three links in one module write it
        // three times.
        TChannel& subject = link->Subject();
        subject.Actions().Remove(link);
        subject.Parent().Serialize();
    }
    ActionsChanged();
}

void TMainForm::ClearActions()
{
    if (AskWarningYesNo(Tr("QxMain", "Are you sure you want to remove all actions?")) != TModalResult::mrYes)
        return;
    // Emptied before the links disappear, as in DeleteActions; ActionsChanged fills the panes
    // again at the end.
    FActionPanes->Clear();
    for (TModule* module : FSelection.Modules)
        module->ClearActions();
    for (TChannel* channel : FSelection.Channels)
        channel->Actions().Clear();
    // A channel's links reach into other modules: every module is written anew.
    for (TModule* module : FProject->Modules())
        module->Serialize();
    ActionsChanged();
}

void TMainForm::CopyActionsOf(TChannel& source)
{
    // A list of its own, from which the source is taken out so that it cannot be picked as its own
    // target. It is declared before the picker, which receives its address, and so outlives it.
    TChannelArray eligible = GetAllChannels(*FProject);
    std::erase(eligible, &source);
    TChannelSelectionDialog picker(FProject->Modules(), this);
    picker.SetEligibleChannels(&eligible);
    picker.SetMultiSelect(true);
    picker.SetShowCategories(false);
    if (ExecDialog(picker) == QDialog::Accepted) {
        try {
            CopyChannelActions(*FProject, source, picker.GetChannels());
        } catch (const Exception& e) {
            ShowError(e.Message());
        }
    }
    // Runs after a cancel and after a reported exception too, so the panes also show links that
    // were copied before a failure.
    ActionsChanged();
}

} // namespace Quorix
