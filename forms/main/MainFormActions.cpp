// The main window's commands that add action links: the action dialog and the macro wizard.
#include "forms/main/MainForm.h"

#include "forms/actions/ActionDialog.h"
#include "forms/actions/MultipleActionsDialog.h"
#include "forms/main/DetectionDialog.h"
#include "forms/models/ModuleTreeModel.h"

#include "app/QxApp/ActionMacros.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/ActionLinks/ActionMacro.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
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
    const T type = channel.GetChannelType();
    if (!channel.IsType(TActionType::atInitiator))
        return false;
    if (type == T::chPushButton || type == T::chSensor || type == T::chReceiver || type == T::chAlarmOutput
        || type == T::chPirSensor || type == T::chQ47Generic)
        return true;
    return !channel.IsType(TActionType::atSubject);
}

} // namespace

void TMainForm::BindActionCommands()
{
    BindCommand(TCommandId::actAddAction, [this] { AddAction(); });
    BindCommand(TCommandId::actMacroWizard, [this] { RunMacroWizard(); });
}

void TMainForm::AddAction()
{
    TChannel* channel = FSelection.Channel();
    if (!channel && FSelection.Module() && FSelection.Module()->Channels().Count() > 0)
        channel = FSelection.Module()->Channels().Item(0);
    if (channel && channel->Address() == 255) {
        ShowError(Tr("QxMain", "Unable to add an action because the selected channel does not have an address yet."));
        return;
    }
    TActionDialogContext context{FProject->Modules(), FSettings, {}};
    if (FProject->Online())
        context.Detect = [this](TActionType actionType, TChannel*) -> TChannel* {
            TDetectionDialog detection(*FProject, this);
            detection.SetActionType(actionType);
            return ExecDialog(detection) == QDialog::Accepted ? detection.GetChannel() : nullptr;
        };
    TActionDialog dialog(context, this);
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
    FTreeModel->Refresh();
    ApplyTreeFilter();
}

void TMainForm::RunMacroWizard()
{
    TMultipleActionsDialog wizard(*FProject, FSettings, this);
    if (ExecDialog(wizard) != QDialog::Accepted)
        return;
    TQuorixActionMacro macro;
    macro.SetSelectedInitiators(wizard.GetInitiators());
    macro.SetSelectedSubjects(wizard.GetSubjects());
    macro.SetActionMap(wizard.ActionMap());
    const std::vector<uint8_t> values = wizard.GetParameterValues();
    for (int i = 0; i < wizard.GetParameters().Count(); ++i) {
        macro.SetParameter(i, wizard.GetParameters().Items(i));
        macro.SetParameterValue(i, values[std::size_t(i)]);
    }
    ApplyActionMacro(*FProject, macro);
    FTreeModel->Refresh();
    ApplyTreeFilter();
}

} // namespace Quorix
