#pragma once

#include <QStyledItemDelegate>

class QLineEdit;

namespace Quorix {

// The role under which a model gives the caption size of a name it lets the user edit (0: no limit).
constexpr int NameSizeRole = Qt::UserRole + 0x100;

// Makes the edit an editor of a name that a module stores: a typed character the module cannot
// store is refused, pasted or dropped ones become "?", and a name longer than maxLength (none when
// 0) is cut; a line under the edit says what was refused or what a paste changed until the edit
// loses the focus. A validator the edit has already keeps refusing what it refuses. On an edit
// that has the rules already, it sets the new size (cutting the text to it).
void AttachNameRules(QLineEdit& edit, int maxLength);
// The notice line of the edit's last refusal or fix, while it shows; null otherwise (tests look at it).
const QWidget* NameNotice(const QLineEdit& edit);

// The in-place editor of names in trees and lists: only cells for which the model gives NameSizeRole
// are edited (no editor elsewhere); the editor holds the name as the model's edit role gives it
// (never a caption with more in it) and has the rules above, and an unchanged name commits nothing.
// Escape ends the edit and nothing else.
class TNameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace Quorix
