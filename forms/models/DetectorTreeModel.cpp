/*
 * Keeps a growing list of modules with the reported channels under them. AddChannel creates the
 * module's row when it is first needed, and Clear empties the whole list; there is no call here
 * that takes out a single entry. NodeData turns an index into a module and perhaps a channel, and
 * the reading and renaming code works from that. The rows hold plain pointers which data()
 * dereferences, so Clear has to run before a listed module or channel is destroyed.
 */
#include "forms/models/DetectorTreeModel.h"

#include "forms/common/NameDelegate.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeTexts.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/NodePictures.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"

#include <algorithm>

namespace Quorix {

namespace {
// The cell text functions are keyed by TTreeColumn, so the columns of this model are mapped by
// name instead of cast by number. The name column takes the default branch.
TTreeColumn TreeColumnOf(int column)
{
    switch (column) {
    case TDetectorTreeModel::dcAddress: return TTreeColumn::tcAddress;
    case TDetectorTreeModel::dcType: return TTreeColumn::tcType;
    default: return TTreeColumn::tcName;
    }
}
} // namespace

// dcType is the last column, so dcType + 1 gives the column count, 3.
TDetectorTreeModel::TDetectorTreeModel(const TProject& project, const TModResource* resources, QObject* parent)
    : TModuleChannelModel(dcType + 1, parent), FProject(project), FResources(resources)
{
}

TDetectorTreeModel::~TDetectorTreeModel() = default;

TDetectorTreeRow& TDetectorTreeModel::AddModuleRow(TModule* module)
{
    // Read before the row is added: with 2 modules listed the new one is announced as row 2, the
    // end, where AppendRow puts it.
    const int row = ModuleCount();
    beginInsertRows({}, row, row);
    TDetectorTreeRow& added = AppendRow(std::make_unique<TDetectorTreeRow>(TDetectorTreeRow{module, {}, 0}));
    endInsertRows();
    return added;
}

bool TDetectorTreeModel::AddChannel(TModule* module, TChannel* channel)
{
    TDetectorTreeRow* row = RowOfModule(module);
    if (row && std::find(row->Channels.begin(), row->Channels.end(), channel) != row->Channels.end())
        return false;
    // Both refusals come before a row is made, so a refused channel leaves no empty module node
    // behind.
    if (channel->Options().Contains(TChannelOption::coLocal) || channel->Options().Contains(TChannelOption::coVirtual))
        return false;
    if (!row)
        row = &AddModuleRow(module);
    // The size before push_back is the row of the new channel: the first one is announced as row
    // 0.
    const int position = int(row->Channels.size());
    beginInsertRows(ModuleIndex(*row), position, position);
    row->Channels.push_back(channel);
    endInsertRows();
    return true;
}

void TDetectorTreeModel::AddModule(TModule* module)
{
    if (!RowOfModule(module))
        AddModuleRow(module);
}

void TDetectorTreeModel::Clear()
{
    beginResetModel();
    ClearRows();
    endResetModel();
}

TTreeNodeData TDetectorTreeModel::NodeData(const QModelIndex& index) const
{
    // An invalid index or one of another model gives a node without a module, which data() answers
    // with an empty value.
    TTreeNodeData node;
    if (!index.isValid() || index.model() != this)
        return node;
    const TDetectorTreeRow* row = RowOf(index);
    node.Module = row->Module;
    if (IsModuleNode(index)) {
        node.Kind = TTreeNodeKind::nkModule;
    } else {
        node.Kind = TTreeNodeKind::nkChannel;
        node.Channel = row->Channels[std::size_t(index.row())];
    }
    return node;
}

QVariant TDetectorTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole && section != dcName)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case dcName: return Tr("QxMain", "Name");
    case dcAddress: return Tr("QxMain", "Addr.");
    case dcType: return Tr("QxMain", "Type");
    default: return {};
    }
}

QVariant TDetectorTreeModel::data(const QModelIndex& index, int role) const
{
    const TTreeNodeData node = NodeData(index);
    if (!node.Module)
        return {};
    const TTreeColumn column = TreeColumnOf(index.column());
    // Built anew for each cell, so the current online state, layer count and suffixes are used.
    // The setters for them emit nothing, so cells already painted keep their old text until the
    // view asks again.
    const TTreeTextOptions options{FOnline, FProject.Layers().Count(), FSuffixes};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The status text reads the channel through its non-const capability queries; it changes nothing.
        return node.Channel ? ChannelCellText(const_cast<TChannel&>(*node.Channel), column, options)
                            : ModuleCellText(*node.Module, column, options);
    case NameSizeRole:
        if (index.column() != dcName)
            return {};
        return node.Channel ? node.Channel->CaptionSize() : node.Module->CaptionSize();
    case Qt::TextAlignmentRole: return index.column() == dcName ? QVariant() : QVariant(int(Qt::AlignCenter));
    case Qt::DecorationRole:
        if (!FResources || index.column() != dcName)
            return {};
        return node.Channel ? ChannelNodeIcon(*FResources, *node.Channel) : ModuleNodeIcon(*FResources, *node.Module);
    case TModuleTreeModel::StatusIconsRole:
        if (index.column() != dcName)
            return {};
        return node.Channel ? TModuleTreeModel::StatusIcons(*node.Channel) : TModuleTreeModel::StatusIcons(*node.Module);
    default: return {};
    }
}

Qt::ItemFlags TDetectorTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the name: an address typed into "Addr." is no caption.
    if (index.column() != dcName)
        return flags;
    const TTreeNodeData node = NodeData(index);
    const bool renamable = !node.Channel || node.Channel->Options().Contains(TChannelOption::coCanEditName);
    return renamable ? flags | Qt::ItemIsEditable : flags;
}

bool TDetectorTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // flags() decides alone what may be renamed, so the view and this method follow the same rule:
    // a module's name, or a channel's if it has coCanEditName.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const TTreeNodeData node = NodeData(index);
    // The nodes are read-only views; renaming is the one change made through them.
    auto* module = const_cast<TModule*>(node.Module);
    if (node.Channel)
        const_cast<TChannel*>(node.Channel)->SetCaption(value.toString());
    else
        module->SetCaption(value.toString());
    // NodeData sets the module for channel nodes too, so a renamed channel is stored by
    // serialising the module it belongs to.
    module->Serialize();
    // The index is in the name column here, so the range covers the row from name to type.
    // OnRenamed runs last, when caption, stored data and view already agree.
    Q_EMIT dataChanged(index, index.siblingAtColumn(dcType));
    if (OnRenamed)
        OnRenamed();
    return true;
}

} // namespace Quorix
