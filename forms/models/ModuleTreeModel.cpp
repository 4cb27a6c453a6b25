/*
 * Mirrors the project's modules as rows and answers the view from them. The project's
 * notifications lead to AddModule, RemoveModule or Rebuild, which change the rows between Qt's
 * begin and end calls so that view and rows stay in step. Changes of text or icon leave the rows
 * alone: Refresh announces the whole tree, while MarkChanged collects modules for one later
 * RefreshChanged. NodeData turns an index into project, module or channel, and data() passes on by
 * that kind. A row's channel list is a snapshot taken in MakeRow, so channels that come or go
 * later need a Rebuild.
 */
#include "forms/models/ModuleTreeModel.h"

#include "forms/common/NameDelegate.h"

#include "app/QxApp/PlainTexts.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/NodePictures.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/TreeIcons.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Translate.h"

#include <QFileInfo>
#include <QFont>
#include <QList>
#include <QPalette>

#include <utility>

namespace Quorix {

namespace {
// The variant must hold the very type that StatusIconsRole promises, QList<int>; a reader asking
// for that type would not find a std::vector<int>.
QList<int> ToIconList(const std::vector<int>& icons)
{
    return QList<int>(icons.begin(), icons.end());
}
} // namespace

QVariant TModuleTreeModel::StatusIcons(const TModule& module)
{
    std::vector<int> icons;
    GetModuleStatusIcons(icons, module);
    return QVariant::fromValue(ToIconList(icons));
}

QVariant TModuleTreeModel::StatusIcons(const TChannel& channel)
{
    std::vector<int> icons;
    GetChannelStatusIcons(icons, channel);
    return QVariant::fromValue(ToIconList(icons));
}

TModuleTreeModel::TModuleTreeModel(TProject& project, const TModResource* resources, QObject* parent)
    : TModuleChannelModel(TreeColumnCount, parent), FProject(project), FResources(resources), FLink(project.Links())
{
    // The handlers below capture this, so the link that carries them is held by the model's own
    // FLink member.
    TProjectLink& link = FLink.Link();
    // A module reported again with isNew false adds no row.
    link.OnModuleDetected = [this](TProjectLinks*, TModule* module, bool isNew) {
        if (isNew)
            AddModule(module);
    };
    link.OnModuleDeleting = [this](TProjectLinks*, TModule* module) { RemoveModule(module); };
    // Rebuild looks at FProject.Active() itself, so opening and closing can share it.
    link.OnOpen = [this](TProjectLinks*) { Rebuild(); };
    link.OnClose = [this](TProjectLinks*) { Rebuild(); };
    Rebuild();
}

TModuleTreeModel::~TModuleTreeModel() = default;

std::unique_ptr<TModuleTreeRow> TModuleTreeModel::MakeRow(TModule* module) const
{
    auto row = std::make_unique<TModuleTreeRow>();
    row->Module = module;
    // Although this method is const, the name is written to the module itself and not just to the
    // row. It is not serialised here.
    if (module->Caption().isEmpty())
        module->SetCaption(QString(ModuleTypeInfo(module->TypeId()).Name));
    // Positions in row->Channels are the tree rows, not the positions in the module: with hub, A
    // and B in the module, A is row 0 and B row 1.
    for (TChannel* channel : module->Channels())
        if (channel->GetChannelType() != TChannelType::chHub)
            row->Channels.push_back(channel);
    return row;
}

void TModuleTreeModel::Rebuild()
{
    // A reset makes a view drop its selection and expanded nodes, so changes of text alone go
    // through Refresh instead.
    beginResetModel();
    ClearRows();
    // Without an active project there is neither a root nor a module row, and the tree is empty.
    SetHasRoot(FProject.Active());
    if (HasRoot())
        for (TModule* module : FProject.Modules())
            AppendRow(MakeRow(module));
    endResetModel();
}

void TModuleTreeModel::AddModule(TModule* module)
{
    // Before the root exists there is nothing to insert under; the Rebuild at opening reads the
    // full module list anyway. A module that already has a row is not added twice.
    if (!HasRoot() || RowOfModule(module))
        return;
    const int row = ModuleCount();
    beginInsertRows(RootIndex(), row, row);
    AppendRow(MakeRow(module));
    endInsertRows();
}

void TModuleTreeModel::RemoveModule(const TModule* module)
{
    const TModuleTreeRow* found = RowOfModule(module);
    if (!found)
        return;
    // Copied before the erase, because found points to the row that is about to go.
    const int row = found->Row;
    beginRemoveRows(RootIndex(), row, row);
    EraseRow(row);
    endRemoveRows();
}

void TModuleTreeModel::Refresh()
{
    if (!HasRoot())
        return;
    // Both corners of a dataChanged range must have the same parent, so the root, the module rows
    // and each module's channels are announced separately.
    Q_EMIT dataChanged(RootIndex(), RootIndex().siblingAtColumn(TreeColumnCount - 1));
    for (const auto& row : Rows()) {
        const QModelIndex module = ModuleIndex(*row);
        Q_EMIT dataChanged(module, module.siblingAtColumn(TreeColumnCount - 1));
        // A module without channels would give a last row of -1, which is no valid index.
        if (!row->Channels.empty())
            Q_EMIT dataChanged(index(0, 0, module), index(int(row->Channels.size()) - 1, TreeColumnCount - 1, module));
    }
}

void TModuleTreeModel::MarkChanged(const TModule* module)
{
    // Marking the same module again changes nothing, and a module without a row is ignored.
    if (TModuleTreeRow* row = RowOfModule(module))
        row->Changed = true;
}

void TModuleTreeModel::RefreshChanged()
{
    // Here -1 means that no marked row was found yet, since 0 is a valid row.
    int first = -1;
    int last = -1;
    for (const auto& row : Rows()) {
        if (!row->Changed)
            continue;
        first = first < 0 ? row->Row : first;
        last = row->Row;
    }
    if (first < 0)
        return;
    const QModelIndex root = RootIndex();
    // One range covers everything from the first to the last marked module: marks on rows 2 and 5
    // also repaint 3 and 4. Channels are then announced only for the marked modules.
    Q_EMIT dataChanged(index(first, 0, root), index(last, TreeColumnCount - 1, root));
    for (const auto& row : Rows()) {
        // The exchange has to stand first: it clears the mark even when the module has no
        // channels. With the tests swapped, such a module would stay marked and be repainted at
        // every call.
        if (!std::exchange(row->Changed, false) || row->Channels.empty())
            continue;
        const QModelIndex module = ModuleIndex(*row);
        Q_EMIT dataChanged(index(0, 0, module), index(int(row->Channels.size()) - 1, TreeColumnCount - 1, module));
    }
}

TTreeNodeData TModuleTreeModel::NodeData(const QModelIndex& index) const
{
    TTreeNodeData node;
    // An index of another model is refused, because its internal data would not lead to a row of
    // this one.
    if (!index.isValid() || index.model() != this)
        return node;
    if (IsRoot(index)) {
        node.Kind = TTreeNodeKind::nkProject;
    } else if (IsModuleNode(index)) {
        node.Kind = TTreeNodeKind::nkModule;
        node.Module = RowOf(index)->Module;
    } else {
        const TModuleTreeRow* row = RowOf(index);
        node.Kind = TTreeNodeKind::nkChannel;
        node.Module = row->Module;
        // Works because a channel's tree row is its position in row->Channels.
        node.Channel = row->Channels[std::size_t(index.row())];
    }
    return node;
}

QModelIndex TModuleTreeModel::IndexOfModule(const TModule* module) const
{
    const TModuleTreeRow* row = RowOfModule(module);
    return row ? ModuleIndex(*row) : QModelIndex();
}

QModelIndex TModuleTreeModel::IndexOfChannel(const TChannel* channel) const
{
    // Searches the listed channels only, so the hub of a module gives an invalid index.
    for (const auto& row : Rows())
        for (std::size_t i = 0; i < row->Channels.size(); ++i)
            if (row->Channels[i] == channel)
                return ChannelIndex(*row, int(i));
    return {};
}

Qt::ItemFlags TModuleTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TTreeNodeKind kind = NodeData(index).Kind;
    // The project node can neither be dragged nor dropped on.
    if (kind == TTreeNodeKind::nkModule || kind == TTreeNodeKind::nkChannel)
        flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return IsRenamable(index) ? flags | Qt::ItemIsEditable : flags;
}

bool TModuleTreeModel::IsRenamable(const QModelIndex& index) const
{
    // flags and setData both ask this method, so the cells offered for editing are the ones whose
    // edits are accepted.
    if (index.column() != int(TTreeColumn::tcName))
        return false;
    const TTreeNodeData node = NodeData(index);
    return node.Kind == TTreeNodeKind::nkModule ||
           (node.Kind == TTreeNodeKind::nkChannel && node.Channel->Options().Contains(TChannelOption::coCanEditName));
}

bool TModuleTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !IsRenamable(index))
        return false;
    // Past the check above the node is a module or a channel, so the module is set and the else
    // branch below has a channel.
    const TTreeNodeData node = NodeData(index);
    // The tree's nodes are read-only views; renaming is the one change made through them.
    auto* module = const_cast<TModule*>(node.Module);
    if (node.Kind == TTreeNodeKind::nkModule)
        module->SetCaption(value.toString());
    else
        const_cast<TChannel*>(node.Channel)->SetCaption(value.toString());
    // For a renamed channel, too, it is the owning module that gets serialised.
    module->Serialize();
    // Only the name column gets this far, so the range runs from the name to the last column of
    // the same row.
    Q_EMIT dataChanged(index, index.siblingAtColumn(TreeColumnCount - 1));
    if (OnRenamed)
        OnRenamed();
    return true;
}

QVariant TModuleTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= TreeColumnCount)
        return {};
    const auto column = TTreeColumn(section);
    if (role == Qt::DisplayRole)
        return TreeColumnTitle(column);
    if (role == Qt::ToolTipRole && column == TTreeColumn::tcLayer)
        return Tr("QxMain", "Layer");
    // Relies on the order of TTreeColumn: tcType and the columns after it are centred, so the
    // place of a new column in the enum decides its alignment. ModuleData and ChannelData use the
    // same comparison.
    if (role == Qt::TextAlignmentRole && column >= TTreeColumn::tcType)
        return int(Qt::AlignCenter);
    return {};
}

QVariant TModuleTreeModel::data(const QModelIndex& index, int role) const
{
    const TTreeNodeData node = NodeData(index);
    switch (node.Kind) {
    case TTreeNodeKind::nkProject:
        // The root shows the file name without its folder, in the first column only.
        if (role == Qt::DisplayRole && index.column() == 0)
            return QFileInfo(FProject.FileName()).fileName();
        if (role == Qt::DecorationRole && index.column() == 0 && FResources)
            return FResources->Icon(GetNodeImageIndex(TImageKind::ikNormal, node));
        return {};
    case TTreeNodeKind::nkModule: return ModuleData(*RowOf(index), index.column(), role);
    // The status text reads the channel through its non-const capability queries; it changes nothing.
    case TTreeNodeKind::nkChannel: return ChannelData(const_cast<TChannel&>(*node.Channel), index.column(), role);
    case TTreeNodeKind::nkOther:
        return role == Qt::DisplayRole && index.column() == 0 ? Tr("QxMain", "Group") : QVariant();
    }
    return {};
}

QVariant TModuleTreeModel::ModuleData(const TModuleTreeRow& row, int column, int role) const
{
    const TModule& module = *row.Module;
    const auto col = TTreeColumn(column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The options are put together for each cell, so a new online state or layer count shows
        // as soon as the cell is asked for again. SetOnline and SetTypeSuffixes emit nothing, so a
        // Refresh has to follow them.
        return ModuleCellText(module, col, {FOnline, FProject.Layers().Count(), FSuffixes});
    case NameSizeRole: return col == TTreeColumn::tcName ? QVariant(module.CaptionSize()) : QVariant();
    case Qt::ToolTipRole: {
        // The hint for the build column comes from the firmware catalogue, the others from the
        // module and its neighbours in the project. An empty hint becomes an empty value, so no
        // tool tip opens.
        const QString hint = col == TTreeColumn::tcBuild ? BuildHint(module) : ModuleCellHint(module, col, FProject.Modules());
        return hint.isEmpty() ? QVariant() : QVariant(PlainToolTip(hint));
    }
    case Qt::TextAlignmentRole:
        if (col == TTreeColumn::tcAddress)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return col >= TTreeColumn::tcType ? int(Qt::AlignCenter) : QVariant();
    case Qt::DecorationRole:
        if (!FResources)
            return {};
        if (col == TTreeColumn::tcName)
            return ModuleNodeIcon(*FResources, module);
        // The address cell has a picture only while there is a problem; otherwise it falls through
        // to the empty value.
        if (col == TTreeColumn::tcAddress && HasAddressProblem(module, FProject.Modules()))
            return FResources->Icon({TImageListId::Options, OptionIcon::AddressProblem});
        if (col == TTreeColumn::tcBuild && FFirmware && FFirmware->IsFirmwareAvailable()) {
            const int image = BuildCellImage(module, FFirmware->HistoryTable(),
                                             FFirmware->HasCriticalUpgrade(module.TypeId(), uint16_t(module.Build())));
            // A negative image number stands for no picture and must not reach Icon().
            return image < 0 ? QVariant() : QVariant(FResources->Icon({TImageListId::Options, image}));
        }
        return {};
    case StatusIconsRole:
        return col == TTreeColumn::tcName ? StatusIcons(module) : QVariant();
    default: return {};
    }
}

QString TModuleTreeModel::BuildHint(const TModule& module) const
{
    // Without a loader or available firmware the hint is empty, and ModuleData then gives no tool
    // tip. The build icon depends on the same two conditions.
    if (!FFirmware || !FFirmware->IsFirmwareAvailable())
        return {};
    return BuildCellHint(FFirmware->GetCriticalUpgradesFromCurrentBuild(module.TypeId(), uint16_t(module.Build())));
}

QVariant TModuleTreeModel::ChannelData(TChannel& channel, int column, int role) const
{
    const auto col = TTreeColumn(column);
    // Channel rows answer no tool tip role, unlike module rows; it ends in the default branch.
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return ChannelCellText(channel, col, {FOnline, FProject.Layers().Count(), FSuffixes});
    case NameSizeRole: return col == TTreeColumn::tcName ? QVariant(channel.CaptionSize()) : QVariant();
    case Qt::TextAlignmentRole:
        if (col == TTreeColumn::tcAddress)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return col >= TTreeColumn::tcType ? int(Qt::AlignCenter) : QVariant();
    case Qt::ForegroundRole:
        // Only the type cell is greyed; the other cells return nothing and keep the view's own
        // colour.
        return col == TTreeColumn::tcType ? QVariant(QPalette().color(QPalette::Disabled, QPalette::Text)) : QVariant();
    case Qt::FontRole:
        // The channel's state is read when the cell is painted, so the bold type follows a change
        // only after the row is refreshed.
        if (col == TTreeColumn::tcType && channel.IsActive()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::DecorationRole:
        return col == TTreeColumn::tcName && FResources
                   ? QVariant(ChannelNodeIcon(*FResources, channel))
                   : QVariant();
    case StatusIconsRole:
        return col == TTreeColumn::tcName ? StatusIcons(channel) : QVariant();
    default: return {};
    }
}

} // namespace Quorix
