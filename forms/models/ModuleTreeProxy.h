#pragma once

#include "forms/common/NameDelegate.h"

#include <QSortFilterProxyModel>

#include <functional>

namespace Quorix {

class TModuleTreeModel;

// Filter and sort of the module tree: channels hidden when disabled (on request) or invisible,
// modules hidden on a hidden layer; nodes ordered by CompareTreeNodes.
class TModuleTreeProxy : public QSortFilterProxyModel
{
public:
    explicit TModuleTreeProxy(TModuleTreeModel& source, QObject* parent = nullptr);

    bool HideDisabledChannels() const { return FHideDisabledChannels; }
    // Applies the filter again (ApplyTreeFilter).
    void SetHideDisabledChannels(bool value);
    void ApplyFilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    TModuleTreeModel& FSource;
    bool FHideDisabledChannels = true;
};

// Draws the status icons of a module or channel at the right end of its name cell: the first ends
// 8 pixels before the edge, each further one an icon width and 4 pixels further left. Names are
// edited in place as every name a module stores.
class TModuleTreeDelegate : public TNameDelegate
{
public:
    using TNameDelegate::TNameDelegate;
    void SetIconSource(std::function<QIcon(int optionIndex)> source) { FIcon = std::move(source); }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<QIcon(int optionIndex)> FIcon;
};

} // namespace Quorix
