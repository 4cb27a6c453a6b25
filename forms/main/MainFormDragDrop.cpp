// Dragging one node of the module tree onto another: a copy of the links, or a new link between
// the two channels.
#include "forms/main/MainForm.h"

#include "forms/main/ActionPanes.h"
#include "forms/actions/ActionDialog.h"
#include "forms/operate/OperateRules.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"

#include "app/QxApp/ActionMacros.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exceptions.h"
#include "Quorix/Translate.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QTimer>
#include <QTreeView>

#include <utility>

namespace Quorix {

namespace {

// Turns a drag between two tree nodes into a copy of action links or the Add Action dialog. An
// event filter on the tree's viewport hands drag events to TreeDragEvent, which takes the source
// from the selection and the target from the node under the pointer. CanDropActions decides
// whether the two channels fit. An accepted drop is only stored in the drag fields; a 300 ms
// single-shot timer then lets FinishTreeDrop do the work.
TChannel* NodeChannel(const TTreeNodeData& node)
{
    if (node.Kind == TTreeNodeKind::nkChannel)
        return const_cast<TChannel*>(node.Channel);
    if (node.Kind == TTreeNodeKind::nkModule && node.Module)
        return HubChannel(*node.Module);
    return nullptr;
}

bool CanInitiate(const TChannel* channel)
{
    return channel->IsType(TActionType::atInitiator);
}

bool CanReceive(const TChannel* channel)
{
    return channel->IsType(TActionType::atSubject);
}

} // namespace

bool CanDropActions(const TChannel* source, const TChannel* target, Qt::DropAction effect)
{
    if (!source || !target || source == target)
        return false;
    // The product is the intersection of both type sets: a copy needs a type in common, so a
    // channel that only initiates cannot be copied to one that is only a subject. A new link needs
    // one of each, in either direction.
    if (effect == Qt::CopyAction)
        return !(source->GetActionType() * target->GetActionType()).IsEmpty();
    return (CanReceive(source) && CanInitiate(target)) || (CanInitiate(source) && CanReceive(target));
}

void TMainForm::InstallTreeDragDrop()
{
    FTree->setDragEnabled(true);
    FTree->setAcceptDrops(true);
    FTree->setDragDropMode(QAbstractItemView::DragDrop);
    FTree->setDefaultDropAction(Qt::MoveAction);
    FTree->viewport()->installEventFilter(this);
    FFixDragAndDrop = new QTimer(this);
    FFixDragAndDrop->setObjectName(QStringLiteral("tmrFixDragAndDrop"));
    FFixDragAndDrop->setSingleShot(true);
    FFixDragAndDrop->setInterval(300);
    connect(FFixDragAndDrop, &QTimer::timeout, this, [this] { FinishTreeDrop(); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The tree is tested first, as events may be filtered while it does not exist.
    if (FTree && watched == FTree->viewport() && TreeDragEvent(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::TreeDragEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // Drag enter and drag move events derive from QDropEvent in Qt, so the cast holds for all
    // three types.
    auto* drag = static_cast<QDropEvent*>(event);
    TChannel* source = nullptr;
    // Only a single channel, or a single module with no channel selected, can be dragged.
    // Otherwise the source stays null and the drop is refused.
    if (FSelection.Channels.size() == 1)
        source = FSelection.Channels.front();
    else if (FSelection.Modules.size() == 1 && FSelection.Channels.empty())
        source = HubChannel(*FSelection.Modules.front());
    const QModelIndex node = FTree->indexAt(drag->position().toPoint());
    TChannel* target = node.isValid() ? NodeChannel(FTreeModel->NodeData(FTreeProxy->mapToSource(node))) : nullptr;
    const Qt::DropAction effect = drag->dropAction();
    if (!CanDropActions(source, target, effect)) {
        drag->ignore();
        // A refused event is still reported as handled, or the view would apply its own drag rules
        // to it.
        return true;
    }
    if (type != QEvent::Drop) {
        drag->acceptProposedAction();
        return true;
    }
    drag->acceptProposedAction();
    // Of a new link the initiator-capable channel is the source.
    if (effect != Qt::CopyAction && !(CanReceive(target) && CanInitiate(source)))
        std::swap(source, target);
    FDragSource = source;
    FDragTarget = target;
    FDragEffect = effect == Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction;
    // The drag ends before any window opens.
    FFixDragAndDrop->start();
    return true;
}

void TMainForm::FinishTreeDrop()
{
    // Taking the pointers out clears the fields before a dialog opens, so no later timeout can use
    // them again.
    TChannel* source = std::exchange(FDragSource, nullptr);
    TChannel* target = std::exchange(FDragTarget, nullptr);
    if (!source || !target)
        return;
    if (FDragEffect == Qt::CopyAction) {
        try {
            CopyChannelActions(*FProject, *source, {target});
        } catch (const Exception& e) {
            ShowError(e.Message());
        }
        ActionsChanged();
        return;
    }
    TActionDialog dialog(ActionDialogContext(), this);
    dialog.setWindowTitle(Tr("QxMain", "Add Action"));
    dialog.SetInitiator(source);
    dialog.SetSubject(target);
    if (dialog.ShowModal() == QDialog::Accepted) {
        // Both ends are read back from the dialog, whose choice counts, and not from the drop.
        TChannel* subject = dialog.Subject();
        TChannel* initiator = dialog.Initiator();
        if (!subject->Actions().CanAdd(initiator, dialog.ActionId()))
            ShowError(Tr("QxMain", "Already at maximum number of actions"));
        else
            CreateActionLink(*subject, *initiator, dialog.ActionId(), dialog.ParameterValues(),
                             dialog.ExecuteOnRelease());
    }
    ActionsChanged();
}

} // namespace Quorix
