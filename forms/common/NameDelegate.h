#pragma once

#include <QStyledItemDelegate>

namespace Quorix {

// The role under which a model gives the caption size of a name it lets the user edit (0: no limit).
constexpr int NameSizeRole = Qt::UserRole + 0x100;

// The in-place editor of names in trees and lists: only cells for which the model gives NameSizeRole
// are edited (no editor elsewhere); the editor holds the name as the model's edit role gives it
// (never a caption with more in it) and has a name's edit rules (AttachNameRules), and an unchanged
// name commits nothing. Escape ends the edit and nothing else.
class TNameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace Quorix
