#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace Quorix {

// A list of rows read from the model each time they are painted: a row count and, per column,
// the text of a row. A column with an Edit handler is editable; the handler gets the new text.
class TColumnListModel : public QAbstractTableModel
{
public:
    struct TColumn
    {
        QString Title;
        std::function<QString(int row)> Text;
        Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
        std::function<void(int row, const QString& text)> Edit = nullptr;
        QString Hint = QString();
    };

    TColumnListModel(std::function<int()> rowCount, std::vector<TColumn> columns, QObject* parent = nullptr);

    // After rows came or went.
    void Rebuild();
    // After the rows' texts changed.
    void Repaint();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::function<int()> FRowCount;
    std::vector<TColumn> FColumns;
};

} // namespace Quorix
