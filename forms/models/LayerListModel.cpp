/*
 * Shows the layers as they are now and stores only the row count that the view was last told.
 * rowCount answers from that stored number, while data and setData check the row against the layer
 * list itself. Code that adds or removes layers has to call Rebuild afterwards, or the view keeps
 * the old number of rows.
 */
#include "forms/models/LayerListModel.h"

#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Translate.h"


namespace Quorix {

// Starting from the present count makes the first view correct without a Rebuild.
TLayerListModel::TLayerListModel(TLayers& layers, QObject* parent)
    : QAbstractTableModel(parent), FLayers(layers), FRows(layers.Count())
{
}

void TLayerListModel::Rebuild()
{
    if (FRows != FLayers.Count()) {
        beginResetModel();
        // Changed between the begin and end calls, because views ask for rowCount as soon as the
        // reset ends.
        FRows = FLayers.Count();
        endResetModel();
    } else if (FRows > 0) {
        // With 4 layers the range runs from cell (0, 0) to (3, 2). An empty list has no cell to
        // name, hence the check above.
        Q_EMIT dataChanged(index(0, 0), index(FRows - 1, LayerColumnCount - 1));
    }
}

int TLayerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FRows;
}

int TLayerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : LayerColumnCount;
}

QVariant TLayerListModel::data(const QModelIndex& index, int role) const
{
    // Tests the real count, not FRows: if 4 layers became 3 before Rebuild ran, row 3 is still
    // shown but reads as empty and no layer is asked for.
    if (!index.isValid() || index.row() >= FLayers.Count())
        return {};
    const TLayer* layer = FLayers.Layer(index.row());
    switch (TLayerColumn(index.column())) {
    case TLayerColumn::lcVisible:
        // A view draws a check box wherever this role has a value, so the other columns leave it
        // empty.
        if (role == Qt::CheckStateRole)
            return layer->Visible() ? Qt::Checked : Qt::Unchecked;
        break;
    case TLayerColumn::lcLayer:
        if (role == Qt::DisplayRole)
            return QString::number(index.row());
        break;
    case TLayerColumn::lcName:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return layer->Caption();
        break;
    }
    return {};
}

bool TLayerListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= FLayers.Count())
        return false;
    TLayer* layer = FLayers.Layer(index.row());
    if (index.column() == int(TLayerColumn::lcVisible) && role == Qt::CheckStateRole) {
        // The value comes as a Qt::CheckState number; anything but Checked hides the layer.
        layer->SetVisible(value.toInt() == Qt::Checked);
        return true;
    }
    if (index.column() == int(TLayerColumn::lcName) && role == Qt::EditRole) {
        layer->SetCaption(value.toString());
        return true;
    }
    return false;
}

Qt::ItemFlags TLayerListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == int(TLayerColumn::lcVisible))
        flags |= Qt::ItemIsUserCheckable;
    else if (index.column() == int(TLayerColumn::lcName))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TLayerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // A section outside the three columns matches no case and ends at the empty value below.
    switch (TLayerColumn(section)) {
    case TLayerColumn::lcVisible:
        if (role == Qt::DecorationRole)
            return WindowIcon(WindowPicture::Tick);
        if (role == Qt::ToolTipRole)
            return Tr("QxProject", "Show/hide layer");
        if (role == Qt::AccessibleTextRole)
            return Tr("QxProject", "Visible");
        break;
    case TLayerColumn::lcLayer:
        if (role == Qt::DisplayRole)
            return Tr("QxProject", "Layer");
        if (role == Qt::ToolTipRole)
            return Tr("QxProject", "Unique id of the layer");
        break;
    case TLayerColumn::lcName:
        if (role == Qt::DisplayRole)
            return Tr("QxProject", "Name");
        if (role == Qt::ToolTipRole)
            return Tr("QxProject", "Name of the layer");
        break;
    }
    return {};
}

} // namespace Quorix
