#pragma once

#include "forms/common/ModuleChannelModel.h"
#include "forms/common/pickers/PickerFilter.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Enums.h"
#include "Quorix/Set.h"

#include <QSortFilterProxyModel>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Quorix {

class TModResource;
class TModule;
class TModules;

// What one side of the macro wizard's channel page filters by.
struct TWizardChannelFilter
{
    TModuleCategories Categories;
    QString Text;
    bool ShowOnlySelected = false;
};

// One module node under the filter: a module of a ticked category (and, with "Show only
// selected", ticked or mixed) shows whole when its caption or model name holds the text, else
// with the channels whose caption holds it; with "Show only selected" only ticked channels show.
TPickerVisibility FilterWizardModule(const TWizardChannelFilter& filter, bool categoryMatches, bool moduleTicked,
                                     const QString& caption, const QString& modelName,
                                     std::span<const QString> channelCaptions, std::span<const bool> channelTicked);

// A module row of the macro wizard's channel list and the channel rows under it.
struct TWizardChannelRow
{
    struct TChannelRow
    {
        TChannel* Channel = nullptr;
        QString Caption;
        bool Ticked = false;
        bool Visible = true;
    };
    TModule* Module = nullptr;
    QString Caption;
    QString Addresses;
    QString ModelName;
    std::vector<TChannelRow> Channels;
    int Row = 0;
    bool Visible = true;
};

// The channels of the project that can take one side of a link: a tri-state module node per
// module with a check box per channel. Columns "Name", "Addr", "Type".
class TWizardChannelModel : public TModuleChannelModel<TWizardChannelRow>
{
public:
    enum TColumn : int { wcName = 0, wcAddress = 1, wcType = 2 };

    explicit TWizardChannelModel(QObject* parent = nullptr);
    ~TWizardChannelModel() override;

    // Every visible channel with a bus address of that action type (and in eligible, when given),
    // module by module in project order; modules without such channels are left out. Ticks go.
    void Fill(const TModules& modules, TActionType actionType, const TChannelArray* eligible);
    // Ticks the nodes of the channels.
    void Tick(const TChannelArray& channels);
    // The ticked channels in module and channel order.
    TChannelArray Ticked() const;
    int TickedCount() const;
    // Ticks or unticks every visible channel of every visible module.
    void TickVisible(bool ticked);
    void ApplyFilter(const TWizardChannelFilter& filter);
    bool IsVisible(const QModelIndex& index) const;
    TModule* ModuleAt(const QModelIndex& index) const;
    // Null for a module node.
    TChannel* ChannelAt(const QModelIndex& index) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The pictures of the nodes; none without.
    void SetResources(const TModResource* resources) { FResources = resources; }

    // A tick changed, one or in bulk.
    std::function<void()> OnTickChanged;

private:
    using TModuleRow = TWizardChannelRow;
    using TChannelRow = TWizardChannelRow::TChannelRow;

    static Qt::CheckState ModuleState(const TModuleRow& row);
    void TicksChanged();

    const TModResource* FResources = nullptr;
};

// Visibility as the model decided it, nodes ordered as in the module tree.
class TWizardChannelProxy : public QSortFilterProxyModel
{
public:
    explicit TWizardChannelProxy(TWizardChannelModel& source, QObject* parent = nullptr);
    void Refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    TWizardChannelModel& FSource;
};

} // namespace Quorix
