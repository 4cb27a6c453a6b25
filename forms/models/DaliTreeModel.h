#pragma once

#include <QAbstractItemModel>

namespace Quorix {

class TDali;
class TDaliChannel;
class TModResource;

// The device tree of a DALI gateway: the categories "Devices" (its 64 devices) and "Groups" (its
// 16 groups), each channel shown by its caption as the model has it now, with its tree picture and
// overlay once the shared pictures are given.
class TDaliTreeModel : public QAbstractItemModel
{
public:
    enum TCategory : int { dcDevices = 0, dcGroups = 1 };

    explicit TDaliTreeModel(TDali& dali, QObject* parent = nullptr);

    // The channel of a channel node; nullptr for a category.
    TDaliChannel* Channel(const QModelIndex& index) const;
    QModelIndex CategoryIndex(TCategory category) const { return index(category, 0); }
    // The node of the device or group.
    QModelIndex ChannelIndex(const TDaliChannel& channel) const;
    // The captions or the device types changed.
    void Repaint();
    // The program's shared pictures (not owned); none: no pictures.
    void SetResources(const TModResource* resources);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TDali& FDali;
    const TModResource* FResources = nullptr;
};

} // namespace Quorix
