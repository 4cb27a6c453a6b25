/*
 * Offers modules and their channels as a two-level tree for picking, with a proxy that filters and
 * sorts it. Fill builds the rows from the module list; ApplyFilter later changes only their
 * visibility flags, which the proxy reads for each row. Ticks are kept per channel, and a module's
 * tick is worked out from them. A rename goes to the module or channel object first, then the
 * captions kept in the row are read back from it.
 */
#include "forms/common/pickers/ChannelPickerModel.h"

#include "forms/common/NameDelegate.h"
#include "forms/common/pickers/PickerFilter.h"

#include "app/QxApp/TreeNodes.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/TreeIcons.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <algorithm>
#include <numeric>

namespace Quorix {

namespace {
// A null Eligible list sets no limit, while an empty one offers nothing. The linear search through
// it comes last, after the simpler tests.
bool IsOffered(TChannel& channel, const TChannelPickerModel::TOffer& offer)
{
    if (offer.ActionType && !channel.IsType(*offer.ActionType))
        return false;
    if (!channel.Visible())
        return false;
    const std::vector<TChannel*>* eligible = offer.Eligible;
    return !eligible || std::find(eligible->begin(), eligible->end(), &channel) != eligible->end();
}
} // namespace

TChannelPickerModel::TChannelPickerModel(const TModules& modules, QObject* parent)
    : TModuleChannelModel(pcAddress + 1, parent), FModules(modules)
{
}

TChannelPickerModel::~TChannelPickerModel() = default;

void TChannelPickerModel::Fill(const TOffer& offer)
{
    // The reset encloses the whole rebuild, so views see no half-filled tree. Indexes taken before
    // it are invalid afterwards.
    beginResetModel();
    ClearRows();
    for (TModule* module : FModules) {
        // Skips the module before its captions are built, as none of its channels could be
        // offered.
        if (offer.ActionType && !module->Channels().HasActionType(*offer.ActionType))
            continue;
        auto row = std::make_unique<TModuleRow>();
        row->Module = module;
        row->Caption = module->Caption();
        row->FullCaption = module->FullCaption();
        for (TChannel* channel : module->Channels())
            if (IsOffered(*channel, offer))
                row->Channels.push_back({channel, channel->GetFullCaption()});
        // A module left without an offered channel gets no row, so the tree shows no empty
        // branches.
        if (!row->Channels.empty())
            AppendRow(std::move(row));
    }
    endResetModel();
}

void TChannelPickerModel::SetCheckable(bool value)
{
    // Tick boxes appear or vanish on every node, hence a full reset. The ticks stay in the rows,
    // but a tree view folds up and loses its selection.
    beginResetModel();
    FCheckable = value;
    endResetModel();
}

// Only the flags in the rows change and no signal is sent, so the proxy has to be made to filter
// again before a view shows the result. An empty acceptModule accepts every module.
void TChannelPickerModel::ApplyFilter(const QString& search, const std::function<bool(const TModule&)>& acceptModule)
{
    std::vector<QString> captions;
    for (const auto& row : Rows()) {
        captions.clear();
        // Gathered in row order, hidden channels included, because the answer is matched to the
        // channels by position below.
        for (const TChannelRow& channel : row->Channels)
            captions.push_back(channel.Caption);
        const TPickerVisibility visibility =
            FilterPickerNode(search, row->FullCaption, captions, !acceptModule || acceptModule(*row->Module));
        row->Visible = visibility.Module;
        for (std::size_t i = 0; i < row->Channels.size(); ++i)
            row->Channels[i].Visible = visibility.Channels[i];
    }
}

// RowOf gives the module's row for both levels; for a channel, index.row() is its place in that
// row's Channels.
bool TChannelPickerModel::IsVisible(const QModelIndex& index) const
{
    TModuleRow* row = RowOf(index);
    if (!row)
        return false;
    if (IsModuleNode(index))
        return row->Visible;
    return row->Channels[std::size_t(index.row())].Visible;
}

TModule* TChannelPickerModel::ModuleAt(const QModelIndex& index) const
{
    TModuleRow* row = RowOf(index);
    return row ? row->Module : nullptr;
}

// Null for a module node, which flags, Rename and the proxy's lessThan use to tell the two levels
// apart.
TChannel* TChannelPickerModel::ChannelAt(const QModelIndex& index) const
{
    if (!IsChannelNode(index))
        return nullptr;
    return RowOf(index)->Channels[std::size_t(index.row())].Channel;
}

// Finds channels that the filter hides too, and returns an invalid index for one that was not
// offered. The index belongs to this model: a view on the proxy needs it mapped first.
QModelIndex TChannelPickerModel::IndexOfChannel(const TChannel* channel) const
{
    for (const auto& row : Rows())
        for (std::size_t i = 0; i < row->Channels.size(); ++i)
            if (row->Channels[i].Channel == channel)
                return ChannelIndex(*row, int(i));
    return {};
}

// Ticks on channels hidden by the filter count as well.
int TChannelPickerModel::CheckedCount() const
{
    int count = 0;
    for (const auto& row : Rows())
        count += int(std::count_if(row->Channels.begin(), row->Channels.end(),
                                   [](const TChannelRow& channel) { return channel.Checked; }));
    return count;
}

Qt::CheckState TChannelPickerModel::ModuleCheckState(const TModuleRow& row) const
{
    const auto checked = std::count_if(row.Channels.begin(), row.Channels.end(),
                                       [](const TChannelRow& channel) { return channel.Checked; });
    // Tested first, so a row without channels would be unticked rather than fully ticked (0 of 0).
    // Of three channels, two ticked give the partial state and three the full one.
    if (checked == 0)
        return Qt::Unchecked;
    return std::size_t(checked) == row.Channels.size() ? Qt::Checked : Qt::PartiallyChecked;
}

QVariant TChannelPickerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == pcChannel)
        return Tr("QxChannelSelection", "Channel");
    if (section == pcAddress)
        return Tr("QxChannelSelection", "Addr");
    return {};
}

QVariant TChannelPickerModel::data(const QModelIndex& index, int role) const
{
    TModuleRow* row = RowOf(index);
    if (!row)
        return {};
    const bool isModule = IsModuleNode(index);
    // Null on module nodes, so each use below is chosen by isModule.
    TChannel* channel = isModule ? nullptr : row->Channels[std::size_t(index.row())].Channel;
    if (role == Qt::DisplayRole) {
        if (index.column() == pcAddress)
            return isModule ? FormatAddress(row->Module->MainAddress()) : QString();
        return isModule ? row->Caption : row->Channels[std::size_t(index.row())].Caption;
    }
    // The editor holds the name alone, never the shown caption with its channel number.
    if (role == Qt::EditRole && index.column() == pcChannel)
        return isModule ? row->Module->Caption() : channel->GetCaption();
    if (role == NameSizeRole && index.column() == pcChannel)
        return isModule ? row->Module->CaptionSize() : channel->CaptionSize();
    // Without FCheckable this role gets no value, and the view draws no box.
    if (role == Qt::CheckStateRole && FCheckable && index.column() == pcChannel)
        return isModule ? ModuleCheckState(*row)
                        : (row->Channels[std::size_t(index.row())].Checked ? Qt::Checked : Qt::Unchecked);
    // The pictures of the module and channel nodes, from the program's shared pictures.
    if (role == Qt::DecorationRole && index.column() == pcChannel && TModResource::Instance())
        return TModResource::Instance()->Icon(isModule ? GetModuleImageIndex(TImageKind::ikNormal, *row->Module)
                                                       : GetChannelImageIndex(TImageKind::ikNormal, *channel));
    return {};
}

Qt::ItemFlags TChannelPickerModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() != pcChannel)
        return flags;
    if (FCheckable)
        flags |= Qt::ItemIsUserCheckable;
    TChannel* channel = ChannelAt(index);
    // No channel here means a module node, which can always be renamed; a channel needs
    // coCanEditName.
    if (!channel || channel->Options().Contains(TChannelOption::coCanEditName))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TChannelPickerModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Stops edits only: a channel that may not be renamed can still be ticked.
    if (!(flags(index) & Qt::ItemIsEditable) && role == Qt::EditRole)
        return false;
    if (role == Qt::EditRole)
        return Rename(index, value.toString());
    if (role != Qt::CheckStateRole || !FCheckable || index.column() != pcChannel)
        return false;
    TModuleRow* row = RowOf(index);
    // A partial state counts as ticked.
    const bool checked = Qt::CheckState(value.toInt()) != Qt::Unchecked;
    if (IsModuleNode(index)) {
        // Reaches all channels of the row, including those the filter hides at the moment.
        for (TChannelRow& channel : row->Channels)
            channel.Checked = checked;
        // Three channels give rows 0 to 2 for the signal; with none, last is -1 and there is no
        // range to report.
        const int last = int(row->Channels.size()) - 1;
        if (last >= 0)
            Q_EMIT dataChanged(this->index(0, pcChannel, index), this->index(last, pcChannel, index));
        Q_EMIT dataChanged(index, index);
    } else {
        row->Channels[std::size_t(index.row())].Checked = checked;
        Q_EMIT dataChanged(index, index);
        // The module's state is worked out from its channels, so its box must be redrawn with
        // theirs.
        const QModelIndex module = parent(index);
        Q_EMIT dataChanged(module, module);
    }
    // Called once for each change, even when a module's tick changed many channels.
    if (OnCheckChanged)
        OnCheckChanged();
    return true;
}

// The caption is read back from the object, so the row holds what the object made of it, such as
// the channel's full caption. Visibility flags are not worked out again: a renamed row stays shown
// or hidden until the next ApplyFilter.
bool TChannelPickerModel::Rename(const QModelIndex& index, const QString& caption)
{
    TModuleRow* row = RowOf(index);
    if (TChannel* channel = ChannelAt(index)) {
        channel->SetCaption(caption);
        row->Channels[std::size_t(index.row())].Caption = channel->GetFullCaption();
    } else {
        row->Module->SetCaption(caption);
        row->Caption = row->Module->Caption();
        row->FullCaption = row->Module->FullCaption();
    }
    // The caption lives in the module's memory image as well: without this the next memory read
    // or write would lose the new name.
    row->Module->Serialize();
    // Sent after the row's captions are renewed, because data answers the display role from them.
    Q_EMIT dataChanged(index, index);
    return true;
}

TChannelPickerProxy::TChannelPickerProxy(TChannelPickerModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), FSource(source)
{
    // FSource refers to this same model; filtering and sorting read it directly, so it must live
    // as long as the proxy is in use.
    setSourceModel(&source);
}

bool TChannelPickerProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Visibility belongs to the whole row, so column 0 will do. When a module is rejected, the
    // proxy drops its channels with it.
    return FSource.IsVisible(FSource.index(sourceRow, 0, sourceParent));
}

// Gives the source rows in the order the proxy sorts them, but with the filtered-out ones
// included.
std::vector<int> TChannelPickerProxy::SortedSourceRows(const QModelIndex& sourceParent) const
{
    std::vector<int> rows(std::size_t(FSource.rowCount(sourceParent)));
    std::iota(rows.begin(), rows.end(), 0);
    const int column = sortColumn();
    // The proxy's sort column is -1 while it is unsorted; source order is then the answer.
    if (column < 0)
        return rows;
    // As the proxy sorts: stable, and descending by swapping the operands.
    const bool descending = sortOrder() == Qt::DescendingOrder;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const QModelIndex left = FSource.index(a, column, sourceParent);
        const QModelIndex right = FSource.index(b, column, sourceParent);
        // Swapping the operands keeps equal rows in source order in both directions; reversing an
        // ascending result would turn them round.
        return descending ? lessThan(right, left) : lessThan(left, right);
    });
    return rows;
}

bool TChannelPickerProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto node = [this](const QModelIndex& index) {
        TTreeNodeData data;
        data.Module = FSource.ModuleAt(index);
        data.Channel = FSource.ChannelAt(index);
        data.Kind = data.Channel ? TTreeNodeKind::nkChannel : TTreeNodeKind::nkModule;
        return data;
    };
    // Equal nodes give false, as a sort's strict ordering demands. The operands arrive already
    // swapped when descending, so the direction is passed separately.
    return CompareTreeNodes(node(left), node(right), left.column(), sortOrder() == Qt::DescendingOrder) < 0;
}

} // namespace Quorix
