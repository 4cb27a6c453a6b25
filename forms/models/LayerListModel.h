#pragma once

#include <QAbstractTableModel>

namespace Quorix {

class TLayers;

enum class TLayerColumn : int { lcVisible = 0, lcLayer = 1, lcName = 2 };
inline constexpr int LayerColumnCount = 3;

// The layers of an installation as a list: row i is layer i, with its visibility as a check box,
// its index and its caption, the one editable column. Checking and editing change the layer.
class TLayerListModel : public QAbstractTableModel
{
public:
    explicit TLayerListModel(TLayers& layers, QObject* parent = nullptr);

    // Follows a change of the layer list: a reset when the number of layers changed, else a
    // repaint of every row (so an edit that changes a layer does not pull the rows from under
    // the view).
    void Rebuild();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TLayers& FLayers;
    int FRows = 0;
};

} // namespace Quorix
