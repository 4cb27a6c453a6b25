/*
 * Decides which nodes of the module tree are shown and in what order, and paints status icons into
 * the name cells. Filter and sort both read node data straight from the source model, so the
 * indexes they receive are source indexes, not the proxy's own. The delegate works apart from the
 * proxy and turns icon numbers into images through the function it was given.
 */
#include "forms/models/ModuleTreeProxy.h"

#include "forms/models/ModuleTreeModel.h"

#include "app/QxProj/Project.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Module/Module.h"

#include <QIcon>
#include <QPainter>

namespace Quorix {

TModuleTreeProxy::TModuleTreeProxy(TModuleTreeModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), FSource(source)
{
    setSourceModel(&source);
}

void TModuleTreeProxy::SetHideDisabledChannels(bool value)
{
    FHideDisabledChannels = value;
    // Storing the flag does not touch the rows already accepted; they are tested again only after
    // this call.
    invalidateFilter();
}

bool TModuleTreeProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const TTreeNodeData node = FSource.NodeData(FSource.index(sourceRow, 0, sourceParent));
    if (node.Kind == TTreeNodeKind::nkChannel)
        return IsChannelNodeVisible(FHideDisabledChannels, node.Channel->GetDisabled(), node.Channel->Visible());
    if (node.Kind == TTreeNodeKind::nkModule) {
        const TLayers& layers = FSource.Project().Layers();
        const int layer = node.Module->Layer();
        // The range test guards the call of Layer(layer). A module outside the list passes false
        // here and is still shown because of its index.
        return IsModuleNodeVisible(layer, layers.Count(),
                                   layer >= 0 && layer < layers.Count() && layers.Layer(layer)->Visible());
    }
    return true;
}

bool TModuleTreeProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // CompareTreeNodes gives the order before the direction is applied; the view reverses it.
    return CompareTreeNodes(FSource.NodeData(left), FSource.NodeData(right), left.column(), false) < 0;
}

void TModuleTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TNameDelegate::paint(painter, option, index);
    // Calling an empty std::function throws, so without an icon source only the name is drawn.
    if (index.column() != 0 || !FIcon)
        return;
    const QList<int> icons = index.data(TModuleTreeModel::StatusIconsRole).value<QList<int>>();
    const int size = option.decorationSize.height() > 0 ? option.decorationSize.height() : 16;
    // With the right edge at 200 and 16 pixel icons, the first starts at x 176 and the second at
    // 156.
    int right = option.rect.right() - 8;
    for (int icon : icons) {
        const QRect target(right - size, option.rect.top() + (option.rect.height() - size) / 2, size, size);
        FIcon(icon).paint(painter, target);
        right -= size + 4;
    }
}

QSize TModuleTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = TNameDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), 18));
    return size;
}

} // namespace Quorix
