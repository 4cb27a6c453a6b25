/*
 * Shows the installation's modules in a list and returns the selected one or the checked ones. The
 * constructor fills the list at once, and each change of the type filter or the exclusions runs
 * Refill, which rebuilds the rows in FModel. Checks and selection do not survive a refill, so the
 * filters belong before the user's choice.
 */
#include "forms/common/pickers/ModuleSelectionDialog.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/pickers/ModulePickerModel.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"

#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

TModuleSelectionDialog::TModuleSelectionDialog(const TModules& modules, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), FModules(modules)
{
    setObjectName(QStringLiteral("ModuleSelectionDialog"));
    setWindowTitle(Tr("QxModuleSelection", "Select a module"));
    auto* layout = new QVBoxLayout(this);
    FModel = new TModulePickerModel(FModules, this);
    FList = new QTreeView(this);
    FList->setObjectName(QStringLiteral("VTM"));
    // The list is flat, so the space for expand arrows is dropped.
    FList->setRootIsDecorated(false);
    FList->setAllColumnsShowFocus(true);
    FList->setUniformRowHeights(true);
    FList->setModel(FModel);
    FList->header()->resizeSection(0, 283);
    FList->setMinimumSize(283 + FList->header()->defaultSectionSize() + 8, 300);
    FList->setStyleSheet(QStringLiteral("QTreeView::item { border-bottom: 1px solid palette(midlight); }"));
    layout->addWidget(FList, 1);
    layout->addLayout(CreateOkCancelRow(*this));
    Refill();
}

TModuleSelectionDialog::~TModuleSelectionDialog() = default;

void TModuleSelectionDialog::SetTypeFilter(TModuleTypeFilter types)
{
    FTypeFilter = types;
    Refill();
}

// Exclusions add up over calls; this class has no way to take one back.
void TModuleSelectionDialog::Exclude(TModule* module)
{
    FExcluded.push_back(module);
    Refill();
}

void TModuleSelectionDialog::SetMultiSelect(bool value)
{
    FMultiSelect = value;
    FModel->SetCheckable(value);
}

std::vector<TModule*> TModuleSelectionDialog::GetModules() const
{
    if (FMultiSelect)
        return FModel->CheckedModules();
    // With no current row the index is invalid and its row is -1, for which ModuleAt returns null,
    // so the result is empty.
    if (TModule* module = FModel->ModuleAt(FList->currentIndex().row()))
        return {module};
    return {};
}

void TModuleSelectionDialog::Refill()
{
    FModel->Fill([this](const TModule& module) {
        // An empty type filter lets every type pass. With types 5 and 7 in it, a module of type 9
        // is refused before the exclusions are looked at.
        if (!FTypeFilter.IsEmpty() && !FTypeFilter.Contains(module.TypeId()))
            return false;
        // Exclusion compares addresses, so it drops that very module object and not others with
        // the same caption or type.
        return std::find(FExcluded.begin(), FExcluded.end(), &module) == FExcluded.end();
    });
}

} // namespace Quorix
