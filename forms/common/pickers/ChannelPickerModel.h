#pragma once

#include "forms/common/ModuleChannelModel.h"

#include "Quorix/Enums.h"

#include <QSortFilterProxyModel>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quorix {

class TChannel;
class TModule;
class TModules;

// A module row of the channel picker and the channel rows under it.
struct TChannelPickerRow
{
    struct TChannelRow
    {
        TChannel* Channel = nullptr;
        QString Caption; // the full caption, the search looks in it
        bool Checked = false;
        bool Visible = true;
    };
    TModule* Module = nullptr;
    QString Caption;     // shown
    QString FullCaption; // searched
    std::vector<TChannelRow> Channels;
    int Row = 0;
    bool Visible = true;
};

// What the channel picker offers: the modules of the installation with, under each, the channels
// that pass the action type, visibility and eligible list. Filled on demand; the search and
// categories only change which nodes are visible (TChannelPickerProxy).
class TChannelPickerModel : public TModuleChannelModel<TChannelPickerRow>
{
public:
    enum TColumn : int { pcChannel = 0, pcAddress = 1 };

    struct TOffer
    {
        std::optional<TActionType> ActionType;             // none: every action type
        const std::vector<TChannel*>* Eligible = nullptr; // none: every channel
    };

    explicit TChannelPickerModel(const TModules& modules, QObject* parent = nullptr);
    ~TChannelPickerModel() override;

    // Everything again, in one reset; the checks are lost.
    void Fill(const TOffer& offer);
    // Check boxes on every node (tri-state on modules).
    void SetCheckable(bool value);
    // Decides the visible nodes; a module refused by acceptModule never shows.
    void ApplyFilter(const QString& search, const std::function<bool(const TModule&)>& acceptModule);

    bool IsVisible(const QModelIndex& index) const;
    TModule* ModuleAt(const QModelIndex& index) const;
    // Null for a module node.
    TChannel* ChannelAt(const QModelIndex& index) const;
    QModelIndex IndexOfChannel(const TChannel* channel) const;
    int CheckedCount() const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A check, or a new caption: always for a module, for a channel that may be renamed.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // A check box changed.
    std::function<void()> OnCheckChanged;

private:
    using TModuleRow = TChannelPickerRow;
    using TChannelRow = TChannelPickerRow::TChannelRow;

    Qt::CheckState ModuleCheckState(const TModuleRow& row) const;
    bool Rename(const QModelIndex& index, const QString& caption);

    const TModules& FModules;
    bool FCheckable = false;
};

// Sort and filter of the picker: visibility as the model decided it, nodes ordered by
// CompareTreeNodes (modules by caption or address, channels by caption or number).
class TChannelPickerProxy : public QSortFilterProxyModel
{
public:
    explicit TChannelPickerProxy(TChannelPickerModel& source, QObject* parent = nullptr);
    void Refilter() { invalidateFilter(); }
    // The source rows under the source parent in the order the tree shows them, hidden rows too.
    std::vector<int> SortedSourceRows(const QModelIndex& sourceParent) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    TChannelPickerModel& FSource;
};

} // namespace Quorix
