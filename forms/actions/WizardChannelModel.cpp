/*
 * Keeps a two-level list of modules and their channels with check boxes, decides which nodes a
 * filter leaves visible, and sorts them through a proxy. Fill builds the rows; Tick, TickVisible
 * and setData change ticks and finish in TicksChanged, which tells the views and then the owner.
 * ApplyFilter copies the verdict of FilterWizardModule into the Visible flags, which TickVisible
 * and the proxy read. It emits no signal, so the proxy has to be told with Refilter. Fill starts
 * with fresh rows, visible and unticked, so ticks and filter have to be applied after it.
 */
#include "forms/actions/WizardChannelModel.h"

#include "forms/common/pickers/CategoryFilter.h"

#include "app/QxApp/TreeNodes.h"
#include "app/QxMod/NodePictures.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Translate.h"

#include <algorithm>

namespace Quorix {

namespace {

bool Holds(const QString& text, const QString& part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

} // namespace

// The two spans run parallel, one entry per channel. With the text "fan", a module "Kitchen" and
// its channels "Lamp" and "Fan", the module's own names do not match, so the channel flags become
// false and true, and the module shows because of "Fan".
TPickerVisibility FilterWizardModule(const TWizardChannelFilter& filter, bool categoryMatches, bool moduleTicked,
                                     const QString& caption, const QString& modelName,
                                     std::span<const QString> channelCaptions, std::span<const bool> channelTicked)
{
    TPickerVisibility visibility;
    visibility.Channels.resize(channelCaptions.size(), true);
    for (std::size_t i = 0; i < channelCaptions.size(); ++i)
        if (filter.ShowOnlySelected && !channelTicked[i])
            visibility.Channels[i] = false;
    const bool candidate = categoryMatches && (!filter.ShowOnlySelected || moduleTicked);
    if (!candidate)
        return visibility;
    // A hit on the module itself skips the text test for its channels: they keep the flags from
    // the first loop, so unticked ones stay hidden under "Show only selected".
    if (filter.Text.isEmpty() || Holds(caption, filter.Text) || Holds(modelName, filter.Text)) {
        visibility.Module = true;
        return visibility;
    }
    for (std::size_t i = 0; i < channelCaptions.size(); ++i) {
        visibility.Channels[i] = visibility.Channels[i] && Holds(channelCaptions[i], filter.Text);
        visibility.Module = visibility.Module || visibility.Channels[i];
    }
    return visibility;
}

TWizardChannelModel::TWizardChannelModel(QObject* parent) : TModuleChannelModel(wcType + 1, parent) {}

TWizardChannelModel::~TWizardChannelModel() = default;

// The rows keep plain pointers to the modules and channels and do not own them, so those must
// outlive the rows or the list must be filled again. Captions and addresses are copied here and do
// not follow later changes.
void TWizardChannelModel::Fill(const TModules& modules, TActionType actionType, const TChannelArray* eligible)
{
    beginResetModel();
    ClearRows();
    for (TModule* module : modules) {
        auto row = std::make_unique<TModuleRow>();
        row->Module = module;
        row->Caption = module->Caption();
        row->Addresses = module->Addresses().ToString(true);
        row->ModelName = QString(ModuleTypeInfo(module->TypeId()).DisplayName);
        for (TChannel* channel : module->Channels()) {
            if (!channel->Visible() || channel->Address() == 255 || !channel->IsType(actionType))
                continue;
            // Null means no restriction, while an empty array rejects every channel and leaves the
            // list empty.
            if (eligible && std::find(eligible->begin(), eligible->end(), channel) == eligible->end())
                continue;
            row->Channels.push_back({channel, channel->GetCaption()});
        }
        // A row in the list therefore has at least one channel, which TicksChanged relies on when
        // it builds the index of the last one.
        if (!row->Channels.empty())
            AppendRow(std::move(row));
    }
    endResetModel();
}

// Only adds ticks: channels that are already ticked stay so, and channels without a row are
// ignored.
void TWizardChannelModel::Tick(const TChannelArray& channels)
{
    for (const auto& row : Rows())
        for (TChannelRow& channel : row->Channels)
            if (std::find(channels.begin(), channels.end(), channel.Channel) != channels.end())
                channel.Ticked = true;
    TicksChanged();
}

TChannelArray TWizardChannelModel::Ticked() const
{
    TChannelArray ticked;
    for (const auto& row : Rows())
        for (const TChannelRow& channel : row->Channels)
            if (channel.Ticked)
                ticked.push_back(channel.Channel);
    return ticked;
}

int TWizardChannelModel::TickedCount() const
{
    int count = 0;
    for (const auto& row : Rows())
        count += int(std::count_if(row->Channels.begin(), row->Channels.end(),
                                   [](const TChannelRow& channel) { return channel.Ticked; }));
    return count;
}

// Nodes hidden by the filter keep their ticks, so Ticked() can still return channels after
// everything visible was unticked.
void TWizardChannelModel::TickVisible(bool ticked)
{
    for (const auto& row : Rows())
        if (row->Visible)
            for (TChannelRow& channel : row->Channels)
                if (channel.Visible)
                    channel.Ticked = ticked;
    TicksChanged();
}

void TWizardChannelModel::TicksChanged()
{
    // With no modules the last row would be -1, which gives no valid index to report.
    if (ModuleCount() > 0)
        Q_EMIT dataChanged(index(0, wcName), index(ModuleCount() - 1, wcType), {Qt::CheckStateRole});
    // A dataChanged range must lie under one parent, so the channels of each module need a signal
    // of their own. A module node is reported too, as its state follows from its channels.
    for (const auto& row : Rows()) {
        const int channels = int(row->Channels.size());
        const QModelIndex module = ModuleIndex(*row, wcName);
        Q_EMIT dataChanged(index(0, wcName, module), index(channels - 1, wcName, module), {Qt::CheckStateRole});
    }
    // Comes last, so the owner finds the ticks complete and the views already informed.
    if (OnTickChanged)
        OnTickChanged();
}

void TWizardChannelModel::ApplyFilter(const TWizardChannelFilter& filter)
{
    for (const auto& row : Rows()) {
        std::vector<QString> captions;
        // A plain array, because std::vector<bool> packs its bits and cannot be viewed as a span
        // of bool.
        std::unique_ptr<bool[]> ticked(new bool[row->Channels.size()]);
        for (std::size_t i = 0; i < row->Channels.size(); ++i) {
            captions.push_back(row->Channels[i].Caption);
            ticked[i] = row->Channels[i].Ticked;
        }
        const TPickerVisibility visibility = FilterWizardModule(
            filter, ModuleTypeMatchesCategories(row->Module->TypeId(), filter.Categories),
            ModuleState(*row) != Qt::Unchecked, row->Caption, row->ModelName, captions,
            std::span<const bool>(ticked.get(), row->Channels.size()));
        row->Visible = visibility.Module;
        for (std::size_t i = 0; i < row->Channels.size(); ++i)
            row->Channels[i].Visible = visibility.Channels[i];
    }
}

bool TWizardChannelModel::IsVisible(const QModelIndex& index) const
{
    const TModuleRow* row = RowOf(index);
    if (!row)
        return false;
    if (IsModuleNode(index))
        return row->Visible;
    // The channel's own flag is not enough, since the filter can leave it true in a module that it
    // rejects.
    return row->Visible && row->Channels.at(std::size_t(index.row())).Visible;
}

TModule* TWizardChannelModel::ModuleAt(const QModelIndex& index) const
{
    const TModuleRow* row = RowOf(index);
    return row ? row->Module : nullptr;
}

TChannel* TWizardChannelModel::ChannelAt(const QModelIndex& index) const
{
    const TModuleRow* row = RowOf(index);
    if (!row || IsModuleNode(index))
        return nullptr;
    return row->Channels.at(std::size_t(index.row())).Channel;
}

// Counts the ticks anew on each call, so no stored module state can drift from its channels. Of
// three channels, 0 ticked gives Unchecked, 2 PartiallyChecked and 3 Checked.
Qt::CheckState TWizardChannelModel::ModuleState(const TModuleRow& row)
{
    const auto ticked = std::count_if(row.Channels.begin(), row.Channels.end(),
                                      [](const TChannelRow& channel) { return channel.Ticked; });
    if (ticked == 0)
        return Qt::Unchecked;
    return std::size_t(ticked) == row.Channels.size() ? Qt::Checked : Qt::PartiallyChecked;
}

QVariant TWizardChannelModel::data(const QModelIndex& index, int role) const
{
    const TModuleRow* module = RowOf(index);
    if (!module)
        return {};
    const bool isModule = IsModuleNode(index);
    // Null for a module node, so every use of it below has to test isModule first.
    const TChannelRow* channel = isModule ? nullptr : &module->Channels.at(std::size_t(index.row()));
    if (role == Qt::CheckStateRole && index.column() == wcName)
        return isModule ? ModuleState(*module) : (channel->Ticked ? Qt::Checked : Qt::Unchecked);
    if (role == Qt::DecorationRole && index.column() == wcName && FResources)
        return isModule ? ModuleNodeIcon(*FResources, *module->Module) : ChannelNodeIcon(*FResources, *channel->Channel);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case wcName: return isModule ? module->Caption : channel->Caption;
    case wcAddress:
        if (isModule)
            return module->Addresses;
        // A hub shows an empty address cell; another channel shows its index, so index 3 reads
        // "CH3".
        return channel->Channel->GetChannelType() == TChannelType::chHub
                   ? QString()
                   : QStringLiteral("CH%1").arg(channel->Channel->ChannelIdx());
    case wcType: return isModule ? module->ModelName : QString();
    default: return {};
    }
}

QVariant TWizardChannelModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case wcName: return Tr("QxMultipleActions", "Name");
    case wcAddress: return Tr("QxMultipleActions", "Addr");
    case wcType: return Tr("QxMultipleActions", "Type");
    default: return {};
    }
}

Qt::ItemFlags TWizardChannelModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == wcName)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool TWizardChannelModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TModuleRow* module = RowOf(index);
    if (!module || role != Qt::CheckStateRole || index.column() != wcName)
        return false;
    // Used for a channel node only. A module node ignores the requested value and decides from its
    // current ticks, which are read before the loop changes them.
    const bool ticked = value.toInt() != Qt::Unchecked;
    if (IsModuleNode(index)) {
        // A module node ticks or unticks all its channels; mixed becomes ticked.
        const bool all = ModuleState(*module) != Qt::Checked;
        for (TChannelRow& channel : module->Channels)
            channel.Ticked = all;
    } else {
        module->Channels.at(std::size_t(index.row())).Ticked = ticked;
    }
    TicksChanged();
    return true;
}

// Keeps the source by its own type as well, to reach IsVisible, ModuleAt and ChannelAt. The source
// must outlive the proxy.
TWizardChannelProxy::TWizardChannelProxy(TWizardChannelModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), FSource(source)
{
    setSourceModel(&source);
}

// Visibility belongs to the whole row, so column 0 can stand for it.
bool TWizardChannelProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    return FSource.IsVisible(FSource.index(sourceRow, 0, sourceParent));
}

// Wraps each index as a channel or module node, telling them apart by ChannelAt, which is null for
// a module.
bool TWizardChannelProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto node = [this](const QModelIndex& index) {
        TTreeNodeData data;
        if (TChannel* channel = FSource.ChannelAt(index)) {
            data.Kind = TTreeNodeKind::nkChannel;
            data.Channel = channel;
        } else {
            data.Kind = TTreeNodeKind::nkModule;
            data.Module = FSource.ModuleAt(index);
        }
        return data;
    };
    // Qt sorts in descending order by swapping the two arguments, so the comparison is told the
    // direction separately.
    return CompareTreeNodes(node(left), node(right), left.column(), sortOrder() == Qt::DescendingOrder) < 0;
}

} // namespace Quorix
