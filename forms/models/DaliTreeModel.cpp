/*
 * Answers Qt's tree queries straight from the gateway's two channel lists and keeps no rows of its
 * own. A node is told by its row and internal id alone: the id carries the parent category, so
 * parent() and Channel() work back from an index without a lookup table. Captions and pictures are
 * read at each data() call, and Repaint is what tells the views to ask again.
 */
#include "forms/models/DaliTreeModel.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/OverlaidIcon.h"
#include "app/QxMod/TreeIcons.h"

#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Translate.h"

namespace Quorix {

namespace {

// A channel node's internal id is its category + 1; a category's is 0.
constexpr quintptr CategoryNode = 0;

} // namespace

TDaliTreeModel::TDaliTreeModel(TDali& dali, QObject* parent) : QAbstractItemModel(parent), FDali(dali) {}

TDaliChannel* TDaliTreeModel::Channel(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == CategoryNode)
        return nullptr;
    // The id is the category plus 1, so id 1 selects the devices (0) and id 2 the groups (1).
    const TDaliSubChannels& channels =
        index.internalId() - 1 == dcDevices ? FDali.DeviceChannels() : FDali.GroupChannels();
    return channels.GetChannelBySubIdx(index.row());
}

QModelIndex TDaliTreeModel::ChannelIndex(const TDaliChannel& channel) const
{
    // The channel is matched by address, not by caption or number; one that is in neither list
    // gives an invalid index.
    for (const TCategory category : {dcDevices, dcGroups}) {
        const QModelIndex parent = CategoryIndex(category);
        for (int row = 0; row < rowCount(parent); ++row)
            if (Channel(index(row, 0, parent)) == &channel)
                return index(row, 0, parent);
    }
    return {};
}

void TDaliTreeModel::Repaint()
{
    for (const TCategory category : {dcDevices, dcGroups}) {
        const QModelIndex parent = CategoryIndex(category);
        Q_EMIT dataChanged(index(0, 0, parent), index(rowCount(parent) - 1, 0, parent),
                           {Qt::DisplayRole, Qt::DecorationRole});
    }
}

void TDaliTreeModel::SetResources(const TModResource* resources)
{
    // The pointer is stored first, because the repaint makes the views ask for the pictures again.
    FResources = resources;
    Repaint();
}

QModelIndex TDaliTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    // A node under category row 1 gets id 2, and a node without a parent gets id 0.
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : CategoryNode);
}

QModelIndex TDaliTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == CategoryNode)
        return {};
    // Reverses index(): id 2 gives row 1 with id 0, which equals CategoryIndex(dcGroups).
    return createIndex(int(child.internalId() - 1), 0, CategoryNode);
}

int TDaliTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return 2;
    // Channels are leaves.
    if (parent.internalId() != CategoryNode)
        return 0;
    return parent.row() == dcDevices ? FDali.DeviceChannels().Count() : FDali.GroupChannels().Count();
}

int TDaliTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TDaliTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TDaliChannel* channel = Channel(index);
    if (role == Qt::DecorationRole) {
        // The categories have no picture.
        if (!channel || !FResources)
            return {};
        return OverlaidIcon(FResources->Icon(GetChannelImageIndex(TImageKind::ikNormal, *channel)),
                            FResources->Icon(GetChannelImageIndex(TImageKind::ikOverlay, *channel)));
    }
    if (role != Qt::DisplayRole)
        return {};
    if (channel)
        return channel->GetCaption();
    return index.row() == dcDevices ? Tr("DaliConfigFrm", "Devices") : Tr("DaliConfigFrm", "Groups");
}

} // namespace Quorix
