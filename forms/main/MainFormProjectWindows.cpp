// The main window's commands that open the project information, settings, remark and layer
// windows.
#include "forms/main/MainForm.h"

#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"
#include "forms/project/LayerAssignmentForm.h"
#include "forms/project/LayerSelectorForm.h"
#include "forms/project/ProjectInfoDialog.h"
#include "forms/project/RemarkDialog.h"
#include "forms/project/SettingsForm.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/TreeNodes.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace Quorix {

namespace {
// The rows from the top of the tree down to the node: comparing two gives their tree order.
std::vector<int> TreeOrderPath(QModelIndex index)
{
    // Vectors compare element by element, and a parent comes before its children: {0} is less than
    // {0, 2}, which is less than {0, 10} and {1}. An invalid index gives an empty path, which
    // sorts first.
    std::vector<int> path;
    for (; index.isValid(); index = index.parent())
        path.insert(path.begin(), index.row());
    return path;
}
} // namespace

void TMainForm::SetLayerManager(TLayerSelectorForm* manager)
{
    // The command is bound once, but its handler reads this member on each run, so a later manager
    // takes over without a new binding.
    FLayerManager = manager;
    // "&Layers..." acts once there is a manager to show.
    if (!FBound[std::size_t(TCommandId::actEditLayers)])
        BindCommand(TCommandId::actEditLayers, [this] { ShowLayerManager(); });
}

void TMainForm::ShowProjectInfo()
{
    TProjectInfoDialog dialog(this, *FProject, FResources);
    dialog.setWindowModality(Qt::WindowModal);
    ExecDialog(dialog);
    // The caption is renewed whatever the dialog answered, so it follows the project in either
    // case.
    UpdateCaption();
}

void TMainForm::ShowSettings()
{
    TSettingsForm form(this, FSettings);
    form.setWindowModality(Qt::WindowModal);
    ExecDialog(form);
    // The tree is rebuilt after a cancel too, as the form's answer is not looked at.
    RebuildTree();
}

void TMainForm::EditRemark()
{
    // The selected rows come in no guaranteed tree order, so the topmost one is searched for below
    // instead of taking the first entry.
    const QModelIndexList rows = FTree->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const auto first = std::min_element(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return TreeOrderPath(a) < TreeOrderPath(b);
    });
    // The tree shows the proxy's rows, while NodeData expects an index of the source model, so the
    // index is mapped first.
    switch (FTreeModel->NodeData(FTreeProxy->mapToSource(*first)).Kind) {
    case TTreeNodeKind::nkProject: Action(TCommandId::actProjectInfo)->trigger(); break;
    case TTreeNodeKind::nkModule: Action(TCommandId::actModuleRemark)->trigger(); break;
    // With any other kind of node on top, the command does nothing, even if a module is selected
    // further down.
    default: break;
    }
}

void TMainForm::EditModuleRemark()
{
    if (!FSelection.Module())
        return;
    TRemarkDialog dialog(this);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.SetRemark(FSelection.Module()->Remark());
    // The module may have gone while the dialog was open.
    if (ExecDialog(dialog) != QDialog::Accepted || !FSelection.Module())
        return;
    FSelection.Module()->SetRemark(dialog.Remark());
    FTreeModel->Refresh();
}

void TMainForm::ShowLayerManager()
{
    if (FLayerManager)
        FLayerManager->ShowManager();
}

void TMainForm::AssignLayers()
{
    const TLayers& layers = FProject->Layers();
    // Only a yes leads to the layer manager and ends the command. After a no, the assignment goes
    // on with the empty layer list.
    if (layers.Count() == 0
        && AskConfirmation(Tr("QxMain", "Your project does not contain any layers yet. Do you want to open the layer "
                                        "manager?"),
                           false) == TModalResult::mrYes) {
        ShowLayerManager();
        return;
    }
    if (!FSelection.Module())
        return;
    TLayerAssignmentForm dialog(this, layers);
    dialog.setWindowModality(Qt::WindowModal);
    // The dialog starts from the layer of the selection's one module, even when the choice will
    // apply to several.
    dialog.SetLayer(FSelection.Module()->Layer());
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    const int layer = dialog.Layer();
    // Taken after the dialog: a module deleted meanwhile has left the selection.
    const std::vector<TModule*> modules = FSelection.Modules;
    // A single module moves without a further question; from two modules on, anything but yes
    // leaves all of them where they were.
    if (modules.size() > 1
        && AskConfirmation(Format(Tr("QxMain", "Move all selected modules to layer %d?"), {layer}), false)
               != TModalResult::mrYes)
        return;
    for (TModule* module : modules) {
        module->SetLayer(layer);
        // Each module's new layer is also put into its memory image, so that image and settings
        // agree.
        module->Serialize();
    }
    // The tree is filtered and refreshed once for the whole batch, after the last module has its
    // layer.
    ApplyTreeFilter();
    FTreeModel->Refresh();
}

} // namespace Quorix
