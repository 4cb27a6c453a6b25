#pragma once

#include "forms/models/PropertyEditors.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

class QAbstractItemView;

namespace Quorix {

class TChannel;

// The parameter rows of one action, "Name" and "Value", each with the in-place editor of its kind.
class TParameterTreeModel : public QAbstractTableModel
{
public:
    enum TColumn : int { pcName = 0, pcValue = 1 };

    explicit TParameterTreeModel(QObject* parent = nullptr);
    ~TParameterTreeModel() override;

    // One row per parameter, each with its editor for the subject channel (or none), in one reset.
    // Raises as CreateEditorLink for a kind without an editor; the rows stay as they were then.
    void SetParameters(const std::vector<TParameter>& parameters, TChannel* subject);
    const TPropertyEditLink& Link(int row) const { return *FLinks.at(std::size_t(row)); }
    // The editor of a row wrote its byte.
    void ValueWritten(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<std::unique_ptr<TPropertyEditLink>> FLinks;
};

// The editors of the value column: each control writes its part of the byte as soon as the user
// changes it.
class TParameterEditorDelegate : public QStyledItemDelegate
{
public:
    TParameterEditorDelegate(TParameterTreeModel& model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    TParameterTreeModel& FModel;
};

// Puts the delegate on the view and opens every row's editor at once.
void OpenParameterEditors(QAbstractItemView& view, TParameterTreeModel& model);
// Every parameter byte to 0, then every editor writes its part: the values as the editors show
// them, whatever the bytes held before.
void FinalizeParameters(QAbstractItemView& view, TParameterTreeModel& model);

} // namespace Quorix
