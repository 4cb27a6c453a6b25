/*
 * Serves a flat two-column list of modules, caption and address, with an optional check box in the
 * first column. Fill copies the accepted module pointers into FRows, and the view then reads from
 * those rows through data() and writes checks back through setData(). The modules themselves are
 * not owned, and a module added to the installation later appears after the next Fill.
 */
#include "forms/common/pickers/ModulePickerModel.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/TreeIcons.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

namespace Quorix {

TModulePickerModel::TModulePickerModel(const TModules& modules, QObject* parent)
    : QAbstractTableModel(parent), FModules(modules)
{
}

// The test must be callable, as it runs for each module. The rows are rebuilt unchecked, so
// earlier checks are lost, and the reset clears the view's current row.
void TModulePickerModel::Fill(const std::function<bool(const TModule&)>& accept)
{
    beginResetModel();
    FRows.clear();
    for (TModule* module : FModules)
        if (accept(*module))
            FRows.push_back({module});
    endResetModel();
}

void TModulePickerModel::SetCheckable(bool value)
{
    // A reset makes the view ask for flags and check states again. The rows and their Checked
    // values survive it, so switching the boxes off and on keeps the checks.
    beginResetModel();
    FCheckable = value;
    endResetModel();
}

TModule* TModulePickerModel::ModuleAt(int row) const
{
    // Row -1, which an invalid index reports, gives null; data() and the dialog's GetModules rely
    // on that.
    return row >= 0 && row < int(FRows.size()) ? FRows[std::size_t(row)].Module : nullptr;
}

std::vector<TModule*> TModulePickerModel::CheckedModules() const
{
    std::vector<TModule*> modules;
    for (const TRow& row : FRows)
        if (row.Checked)
            modules.push_back(row.Module);
    return modules;
}

int TModulePickerModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children. Returning the count for a valid parent would make a tree view nest
    // the whole list under every row.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TModulePickerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TModulePickerModel::data(const QModelIndex& index, int role) const
{
    const TModule* module = ModuleAt(index.row());
    if (!module)
        return {};
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? module->Caption() : FormatAddress(module->MainAddress());
    // Without a value for this role the view draws no check box, so FCheckable has to be tested
    // here as well as in flags().
    if (role == Qt::CheckStateRole && FCheckable && index.column() == 0)
        return FRows[std::size_t(index.row())].Checked ? Qt::Checked : Qt::Unchecked;
    // The module type's picture, from the program's shared pictures.
    if (role == Qt::DecorationRole && index.column() == 0 && TModResource::Instance())
        return TModResource::Instance()->Icon(GetModuleImageIndex(TImageKind::ikNormal, *module));
    return {};
}

QVariant TModulePickerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? Tr("QxModuleSelection", "Module") : Tr("QxModuleSelection", "Addr.");
}

Qt::ItemFlags TModulePickerModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return FCheckable && index.column() == 0 ? flags | Qt::ItemIsUserCheckable : flags;
}

bool TModulePickerModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // flags() answers without the checkable bit for an invalid index, for the address column and
    // while boxes are off, so this one test also guards the row access below.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    FRows[std::size_t(index.row())].Checked = Qt::CheckState(value.toInt()) == Qt::Checked;
    Q_EMIT dataChanged(index, index);
    return true;
}

} // namespace Quorix
