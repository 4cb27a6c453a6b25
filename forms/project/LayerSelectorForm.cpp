/*
 * Shows the layers in an editable list with buttons to edit, remove and add. The buttons and the
 * list work on the installation's layer list, whose change handler rebuilds the model, so the view
 * follows changes made elsewhere too. An open name edit is committed before layers are added or
 * removed. The form hooks itself into that handler when built and unhooks when destroyed, so the
 * layer list must outlive it.
 */
#include "forms/project/LayerSelectorForm.h"

#include "forms/common/CommandButtons.h"
#include "forms/common/ScreenRoom.h"
#include "forms/models/LayerListModel.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Installation/LayerRemoval.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {
// A list view that can finish the edit it has open.
class TLayerListView : public QTreeView
{
public:
    using QTreeView::QTreeView;

    // Does nothing unless an editor is open. The editor is found as the index widget of the
    // current item; its text is written to the model before it is closed, and NoHint keeps the
    // view from opening another editor afterwards.
    void CommitEdit()
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

} // namespace

TLayerSelectorForm::TLayerSelectorForm(QWidget* owner, TQuorix& installation)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), FInstallation(installation),
      FLayers(installation.Layers()), FModel(new TLayerListModel(FLayers, this)), FList(new TLayerListView(this))
{
    setObjectName(QStringLiteral("LayerSelectorForm"));
    setWindowTitle(Tr("QxProject", "Layer Manager"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QToolBar(this);
    toolbar->setIconSize(QSize(16, 16));
    // The hint serves as both caption and tooltip. It arrives untranslated, marked by
    // QT_TRANSLATE_NOOP at the call, and is translated here.
    const auto addAction = [toolbar](const TWindowPicture& icon, const char* hint, const char* name) {
        QAction* action = toolbar->addAction(WindowIcon(icon), Tr("QxProject", hint));
        action->setToolTip(Tr("QxProject", hint));
        action->setObjectName(QLatin1String(name));
        return action;
    };
    FEditAction = addAction(WindowPicture::CommandEdit,
                            QT_TRANSLATE_NOOP("QxProject", "Edit the selected layer"), "actEditLayer");
    FRemoveAction = addAction(WindowPicture::CommandDelete, QT_TRANSLATE_NOOP("QxProject", "Remove the selected layer(s)"),
                              "actRemoveLayers");
    FAddAction =
        addAction(WindowPicture::CommandAdd, QT_TRANSLATE_NOOP("QxProject", "Add a new layer"), "actAddLayer");
    ReachByTab(*toolbar);
    layout->addWidget(toolbar);

    FList->setObjectName(QStringLiteral("lstLayers"));
    FList->setModel(FModel);
    FList->setRootIsDecorated(false);
    FList->setUniformRowHeights(true);
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked);
    FList->header()->setStretchLastSection(true);
    FList->header()->setSectionResizeMode(int(TLayerColumn::lcVisible), QHeaderView::Fixed);
    FList->setColumnWidth(int(TLayerColumn::lcVisible), 30);
    FList->setColumnWidth(int(TLayerColumn::lcLayer), 50);
    FList->setColumnWidth(int(TLayerColumn::lcName), 146);
    layout->addWidget(FList, 1);

    connect(FEditAction, &QAction::triggered, this, [this] { EditSelectedLayer(); });
    connect(FRemoveAction, &QAction::triggered, this, [this] { RemoveSelectedLayers(); });
    connect(FAddAction, &QAction::triggered, this, [this] { AddLayer(); });
    connect(FList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    // A model reset clears the selection without selectionChanged being emitted, so the buttons
    // would otherwise stay enabled with nothing selected.
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] { UpdateActions(); });

    // Saved before it is replaced. The earlier handler runs first on each change, then the model
    // is rebuilt.
    FNextEvent = FLayers.OnChange;
    FLayers.OnChange = [this](TLayers* sender) {
        if (FNextEvent)
            FNextEvent(sender);
        FModel->Rebuild();
    };
    UpdateActions();
    resize(260, 300);
}

TLayerSelectorForm::~TLayerSelectorForm()
{
    // The installed handler captures this and must not outlive the form. The assignment overwrites
    // whatever is set, so a handler chained on top of this one has to be taken off first.
    FLayers.OnChange = FNextEvent;
}

void TLayerSelectorForm::ShowManager()
{
    // Centred only when it was hidden, so a window already open stays where the user put it.
    if (!isVisible() && parentWidget())
        CentreOnOwner(*this, *parentWidget());
    show();
    raise();
    activateWindow();
}

void TLayerSelectorForm::UpdateActions()
{
    const bool selected = FList->selectionModel()->hasSelection();
    FEditAction->setEnabled(selected);
    FRemoveAction->setEnabled(selected);
}

void TLayerSelectorForm::EndEdit()
{
    // The cast holds because the constructor creates FList as a TLayerListView.
    static_cast<TLayerListView*>(FList)->CommitEdit();
}

void TLayerSelectorForm::AddLayer()
{
    EndEdit();
    FLayers.Add(Tr("QxProject", "New layer"));
    // Needs the model to have been rebuilt by the change handler already, with the new layer in
    // its last row.
    const QModelIndex name = FModel->index(FModel->rowCount() - 1, int(TLayerColumn::lcName));
    FList->setCurrentIndex(name);
    FList->edit(name);
}

void TLayerSelectorForm::RemoveSelectedLayers()
{
    EndEdit();
    if (AskConfirmation(Tr("QxProject", "Remove the selected group(s)?"), false) != TModalResult::mrYes)
        return;
    std::vector<int> rows;
    // Copied as plain numbers, because model indexes become invalid when the model is rebuilt
    // during the removal.
    for (const QModelIndex& index : FList->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // From the last row up, so that every row still names its layer when its turn comes.
    std::sort(rows.rbegin(), rows.rend());
    // Their modules move to the first layer that remains.
    const auto moved = std::count_if(FInstallation.Modules().begin(), FInstallation.Modules().end(),
                                     [&rows](const TModule* module) {
                                         // Counted before the removal, while the modules still
                                         // name the layers about to go.
                                         return std::find(rows.begin(), rows.end(), module->Layer()) != rows.end();
                                     });
    FLayers.BeginUpdate();
    // With rows 1 and 3 selected, 3 goes first; removing 1 first would turn the old 3 into 2.
    for (int row : rows)
        RemoveLayer(FInstallation, row);
    FLayers.EndUpdate();
    // Onto a hidden layer they leave the module tree: the user is told where they are.
    if (moved > 0 && FLayers.Count() > 0 && !FLayers.Layer(0)->Visible())
        ShowInformation(Format(Tr("QxProject", "%d module(s) of the removed layer(s) moved to layer 0 \"%s\", which "
                                               "is hidden. Show that layer to see them in the module tree again."),
                               {int(moved), QuotedPiece(FLayers.Layer(0)->Caption())}));
}

void TLayerSelectorForm::EditSelectedLayer()
{
    const QModelIndexList rows = FList->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // Only one name can be edited at a time, and selectedRows promises no order, so the topmost
    // row is searched for: of rows 4 and 2 it is 2.
    const auto first = std::min_element(rows.begin(), rows.end(),
                                        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    const QModelIndex name = FModel->index(first->row(), int(TLayerColumn::lcName));
    // Moves the current item to the name cell, which also reduces a multiple selection to this
    // row.
    FList->setCurrentIndex(name);
    FList->edit(name);
}

} // namespace Quorix
