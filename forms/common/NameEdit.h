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

// The line that says which characters an edit left out.
using TRefusedNotice = QString (*)(const QString& refused);
// Makes the edit leave out every character that refuses() names, whether typed, pasted, dropped or
// set by the program, and say notice(refused) on the same line under the edit. The edit's other
// rules (a name's among them) keep applying.
void AttachRefusedChars(QLineEdit& edit, bool (*refuses)(char32_t), TRefusedNotice notice);
// The edit of a text that reaches a file, the settings or a peer through the single-byte code page:
// a character the code page cannot hold is left out, and the line under the edit says so.
void AttachCodePageRules(QLineEdit& edit);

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
