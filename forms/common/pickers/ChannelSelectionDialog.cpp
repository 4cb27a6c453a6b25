/*
 * Lets the user pick one channel or several from a tree of modules and their channels. The path
 * runs from FModel, which holds the rows, their check marks and their visibility, through FProxy,
 * which sorts and hides rows, to FTree, so an index from the tree goes through mapToSource before
 * the model sees it. Showing the dialog runs Fill, which loads the model, applies the search and
 * categories, selects the preset and sets the counter. Options such as the eligible list should
 * therefore be set before the dialog shows. In single mode the choice is the tree's current row;
 * in multiple mode it is the set of checked rows, read back from the model.
 */
#include "forms/common/pickers/ChannelSelectionDialog.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/NameDelegate.h"
#include "forms/common/pickers/CategoryFilter.h"
#include "forms/common/pickers/CategorySelectionFrame.h"
#include "forms/common/pickers/ChannelPickerModel.h"
#include "forms/common/pickers/PickerFilter.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace Quorix {

namespace {
// The category presets of the action types.
constexpr unsigned SubjectCategories = 23; // relays, dimmers, blinds, heating
constexpr unsigned InitiatorCategories = 8; // inputs
} // namespace

TChannelSelectionDialog::TChannelSelectionDialog(const TModules& modules, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), FModules(modules)
{
    Build();
    SetShowCategories(false);
}

// The action type is kept in FActionType, which Fill hands to the model as part of the offer and
// SelectPreset tests the preset against.
TChannelSelectionDialog::TChannelSelectionDialog(const TModules& modules, QWidget* owner, TActionType actionType)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), FModules(modules), FActionType(actionType)
{
    Build();
    SetShowCategories(true);
    FCategories->SetCategories(actionType == TActionType::atSubject ? SubjectCategories : InitiatorCategories);
    // Hooked up after the preset above, so setting the preset categories cannot start ApplyFilter
    // through this callback.
    FCategories->OnChange = [this] { ApplyFilter(); };
}

TChannelSelectionDialog::~TChannelSelectionDialog() = default;

void TChannelSelectionDialog::Build()
{
    setObjectName(QStringLiteral("ChannelSelectionDialog"));
    setWindowTitle(Tr("QxChannelSelection", "Select a channel"));
    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(Tr("QxChannelSelection", "Search:"), this));
    FFilter = new QLineEdit(this);
    FFilter->setObjectName(QStringLiteral("txtFilter"));
    FFilter->setClearButtonEnabled(true);
    search->addWidget(FFilter, 1);
    layout->addLayout(search);
    FCategories = new TCategorySelectionFrame(this);
    layout->addWidget(FCategories);

    FModel = new TChannelPickerModel(FModules, this);
    FProxy = new TChannelPickerProxy(*FModel, this);
    FTree = new QTreeView(this);
    FTree->setObjectName(QStringLiteral("VT"));
    FTree->setModel(FProxy);
    FTree->setSortingEnabled(true);
    FTree->sortByColumn(TChannelPickerModel::pcAddress, Qt::AscendingOrder);
    FTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    FTree->setItemDelegate(new TNameDelegate(FTree));
    FTree->setUniformRowHeights(true);
    FTree->header()->setStretchLastSection(false);
    FTree->header()->resizeSection(TChannelPickerModel::pcChannel, 332);
    FTree->header()->resizeSection(TChannelPickerModel::pcAddress, 55);
    FTree->setMinimumSize(332 + 55 + 24, 360);
    layout->addWidget(FTree, 1);
    FCount = new QLabel(this);
    FCount->setObjectName(QStringLiteral("pnlChannelCount"));
    layout->addWidget(FCount);
    layout->addLayout(CreateOkCancelRow(*this));
    // The button is looked up by object name among the dialog's children, so the OK/Cancel row
    // must already be in the layout here.
    FOk = findChild<QPushButton*>(QStringLiteral("btnOk"));

    connect(FFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    connect(FTree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on a module row must not close the dialog; with check boxes it does not
        // accept either, since the checks are the choice there.
        if (!FMultiSelect && FModel->ChannelAt(FProxy->mapToSource(index)))
            accept();
    });
    FModel->OnCheckChanged = [this] { UpdateCounter(); };
    FFilter->setFocus();
}

void TChannelSelectionDialog::SetShowCategories(bool value)
{
    FShowCategories = value;
    FCategories->setVisible(value);
}

void TChannelSelectionDialog::SetMultiSelect(bool value)
{
    FMultiSelect = value;
    FModel->SetCheckable(value);
    FTree->expandAll();
    UpdateCounter();
}

void TChannelSelectionDialog::UpdateCounter()
{
    if (!FMultiSelect) {
        FCount->clear();
        // In single mode OK stays enabled even with nothing selected; done() refuses the missing
        // choice instead.
        FOk->setEnabled(true);
        return;
    }
    const int count = FModel->CheckedCount();
    FCount->setText(ChannelCountText(count));
    FCount->setStyleSheet(count == 0 ? QStringLiteral("color: maroon") : QString());
    FOk->setEnabled(count > 0);
}

TChannel* TChannelSelectionDialog::Channel() const
{
    if (FMultiSelect) {
        const std::vector<TChannel*> checked = GetChannels();
        return checked.empty() ? nullptr : checked.front();
    }
    // The current index belongs to the proxy. A module row yields null, which done() treats as no
    // selection.
    return FModel->ChannelAt(FProxy->mapToSource(FTree->currentIndex()));
}

void TChannelSelectionDialog::SetChannel(TChannel* channel)
{
    // Before the first fill the channel is merely remembered, and Fill selects it later; with rows
    // present it is selected at once.
    FPreset = channel;
    if (FModel->rowCount() > 0)
        SelectPreset();
}

std::vector<TChannel*> TChannelSelectionDialog::GetChannels() const
{
    // A checked channel that the search or the categories hide now is still chosen: the counter
    // and OK count it too.
    std::vector<TChannel*> channels;
    // The rows are walked through the proxy's order but read from the source model, which is how
    // hidden checked rows stay in the result.
    for (int m : FProxy->SortedSourceRows({})) {
        const QModelIndex module = FModel->index(m, 0);
        for (int c : FProxy->SortedSourceRows(module)) {
            const QModelIndex channel = FModel->index(c, 0, module);
            if (FModel->data(channel, Qt::CheckStateRole).toInt() == Qt::Checked)
                channels.push_back(FModel->ChannelAt(channel));
        }
    }
    return channels;
}

// Changes the title and the categories, not the selection mode; a caller that wants several
// destinations calls SetMultiSelect too.
int TChannelSelectionDialog::ShowCopyModal()
{
    setWindowTitle(Tr("QxChannelSelection", "Select the destination channel(s)"));
    FCategories->SetCategories(AllModuleCategories);
    return ExecDialog(*this);
}

void TChannelSelectionDialog::Fill()
{
    // Filling drops the earlier checks. The filter has to run before SelectPreset, because a
    // hidden row has no proxy index, and the counter comes last so that it counts the new rows.
    FModel->Fill({FActionType, FEligible});
    ApplyFilter();
    SelectPreset();
    UpdateCounter();
}

void TChannelSelectionDialog::ApplyFilter()
{
    // Stays an empty function while the categories are hidden, so they refuse no module then.
    std::function<bool(const TModule&)> accept;
    if (FShowCategories)
        accept = [this](const TModule& module) { return FCategories->IsFilterActiveFor(module); };
    FModel->ApplyFilter(FFilter->text(), accept);
    // The proxy reads the visibility the model has just decided, so it must be invalidated after
    // the model's ApplyFilter.
    FProxy->Refilter();
    // With a search text the hits may lie under collapsed modules, so the tree is opened to show
    // them.
    if (FMultiSelect || !FFilter->text().isEmpty())
        FTree->expandAll();
}

void TChannelSelectionDialog::SelectPreset()
{
    if (!FPreset || (FActionType && !FPreset->IsType(*FActionType)))
        return;
    // The index is invalid when the channel is not offered or is filtered out; the current row is
    // then left as it is.
    const QModelIndex node = FProxy->mapFromSource(FModel->IndexOfChannel(FPreset));
    if (!node.isValid())
        return;
    FTree->expand(node.parent());
    FTree->setCurrentIndex(node);
    FTree->scrollTo(node);
}

void TChannelSelectionDialog::showEvent(QShowEvent* event)
{
    // Filled before the base class handles the event. Showing the dialog again starts from a fresh
    // tree without the earlier checks.
    Fill();
    QDialog::showEvent(event);
}

void TChannelSelectionDialog::done(int result)
{
    // accept() ends up here too, so OK and a double click share this test; cancelling passes
    // without one.
    if (result == Accepted && !Channel()) {
        ShowError(Tr("QxChannelSelection", "Please select a channel"));
        return;
    }
    QDialog::done(result);
}

} // namespace Quorix
