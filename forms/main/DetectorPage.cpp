/*
 * Collects what the detector hears on the project's bus into a tree and lets the user rename, jump
 * to or clear the entries. Detections pass the category frame's filter on their way into the tree
 * model, which the view shows. Selecting, double-clicking or renaming a node is passed to the main
 * window through the callback members, which may be unset. Listening is switched by SetListening
 * and is independent of SetOnline, which enables the page and informs the model.
 */
#include "forms/main/DetectorPage.h"

#include "forms/common/Labels.h"
#include "forms/common/pickers/CategoryFilter.h"
#include "forms/common/pickers/CategorySelectionFrame.h"
#include "forms/models/DetectorTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/ModResource.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Detector.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace Quorix {

// The detector, the link and the model are all tied to the project, so the project must outlive
// the page.
TDetectorPage::TDetectorPage(TProject& project, const TModResource* resources, QWidget* parent)
    : QWidget(parent), FDetector(std::make_unique<TDetector>(project.Modules())),
      FLink(project.Links())
{
    setObjectName(QStringLiteral("tabDetector"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* selectAll = new QPushButton(Tr("QxMain", "Select &all"), this);
    selectAll->setObjectName(QStringLiteral("btnSelectAll"));
    auto* deselectAll = new QPushButton(Tr("QxMain", "Dese&lect all"), this);
    deselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    buttons->addWidget(selectAll);
    buttons->addWidget(deselectAll);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    FCategories = new TCategorySelectionFrame(this);
    layout->addWidget(FCategories);
    layout->addWidget(CreateTitleLabel(Tr("QxMain", "Channel detection"), this));
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("tbDetector"));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(FToolBar);

    FModel = new TDetectorTreeModel(project, resources, this);
    FTree = new QTreeView(this);
    FTree->setObjectName(QStringLiteral("VTR"));
    FTree->setModel(FModel);
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Names, pictures and status icons as in the module tree.
    auto* delegate = new TModuleTreeDelegate(FTree);
    // The lambda keeps the bare pointer, so the resources must live as long as the delegate.
    // Without them no icon source is set.
    if (resources)
        delegate->SetIconSource([resources](int icon) { return resources->Icon({TImageListId::Options, icon}); });
    FTree->setItemDelegate(delegate);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->header()->setStretchLastSection(false);
    FTree->header()->resizeSection(TDetectorTreeModel::dcName, 380);
    FTree->header()->resizeSection(TDetectorTreeModel::dcAddress, 45);
    FTree->header()->resizeSection(TDetectorTreeModel::dcType, 80);
    layout->addWidget(FTree, 1);
    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("mnuDetector"));

    // Both buttons change only the ticked categories. The handlers below consult these when a
    // detection arrives, so this page does not take rows already listed out again.
    connect(selectAll, &QPushButton::clicked, this, [this] { FCategories->SetCategories(AllModuleCategories); });
    connect(deselectAll, &QPushButton::clicked, this, [this] { FCategories->SetCategories(0); });
    // The selection model exists only after setModel, and another setModel call would replace it
    // and leave this connection behind.
    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Jump(); });
    connect(FTree, &QTreeView::doubleClicked, this, [this] {
        if (SelectedCount() == 1 && OnAddAction)
            OnAddAction();
    });
    connect(FTree, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint& point) { FMenu->popup(FTree->viewport()->mapToGlobal(point)); });
    FModel->OnRenamed = [this] {
        if (OnRenamed)
            OnRenamed();
    };

    // The callbacks are in place before the bus is attached. The detector is not activated here;
    // SetListening does that.
    FDetector->OnChannelDetected = [this](TModule* module, TChannel* channel) { ChannelDetected(module, channel); };
    FDetector->OnModuleDetected = [this](TDetector*, TModule* module) { ModuleDetected(module); };
    FDetector->SetBusWrapper(&project.BusWrapper());
    // The nodes lead to modules and channels of the project, so the list is emptied before they
    // go. Deleting a single module clears the whole list, not just that module's rows.
    FLink.Link().OnClose = [this](TProjectLinks*) { FModel->Clear(); };
    FLink.Link().OnModuleDeleting = [this](TProjectLinks*, TModule*) { FModel->Clear(); };
}

TDetectorPage::~TDetectorPage()
{
    FDetector->SetBusWrapper(nullptr);
}

void TDetectorPage::SetCommands(QAction* clear, QAction* rename, QAction* jumpToProject)
{
    // The rename action is one object shown in both places, so enabling or disabling it acts on
    // the tool bar and the menu alike.
    FToolBar->addAction(clear);
    FToolBar->addAction(rename);
    FMenu->addAction(rename);
    FMenu->addAction(jumpToProject);
}

void TDetectorPage::SetListening(bool value)
{
    FDetector->SetActive(value);
}

bool TDetectorPage::Listening() const
{
    return FDetector->Active();
}

void TDetectorPage::SetOnline(bool value)
{
    setEnabled(value);
    FModel->SetOnline(value);
}

void TDetectorPage::ChannelDetected(TModule* module, TChannel* channel)
{
    // The tree is expanded only when the model took the channel, so a refused one does not reopen
    // nodes that the user has collapsed.
    if (!FCategories->IsFilterActiveFor(*channel) || !FModel->AddChannel(module, channel))
        return;
    FTree->expandAll();
}

void TDetectorPage::ModuleDetected(TModule* module)
{
    if (FCategories->IsFilterActiveFor(*module))
        FModel->AddModule(module);
}

int TDetectorPage::SelectedCount() const
{
    // Counts rows, not cells: one selected node gives 1 although it spans several columns.
    return int(FTree->selectionModel()->selectedRows().size());
}

void TDetectorPage::Jump()
{
    // Follows the current node, not the selection, so with several nodes selected the last one
    // moved to is meant. A node without a module makes no jump.
    const TTreeNodeData node = FModel->NodeData(FTree->currentIndex());
    if (node.Module && OnJump)
        OnJump(node.Module, node.Channel);
}

void TDetectorPage::ClearResults()
{
    if (AskConfirmation(Tr("QxMain", "Clear all results?"), false) == TModalResult::mrYes)
        FModel->Clear();
}

bool TDetectorPage::RenameSelected()
{
    if (SelectedCount() != 1)
        return false;
    const QModelIndex name =
        FTree->selectionModel()->selectedRows().front().siblingAtColumn(TDetectorTreeModel::dcName);
    // Asked before the current node is moved, so a refusal changes nothing in the view.
    if (!(FModel->flags(name) & Qt::ItemIsEditable))
        return false;
    FTree->setCurrentIndex(name);
    FTree->edit(name);
    return true;
}

bool TDetectorPage::JumpToProject()
{
    if (SelectedCount() != 1)
        return false;
    // If another node was current, this already jumps through currentChanged. The call below
    // covers the node that is current already, for which no signal comes.
    FTree->setCurrentIndex(FTree->selectionModel()->selectedRows().front());
    Jump();
    if (OnShowNavigator)
        OnShowNavigator();
    return true;
}

} // namespace Quorix
