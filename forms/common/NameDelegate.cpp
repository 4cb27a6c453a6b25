/*
 * Edits names in place: the model's NameSizeRole decides whether a cell opens an editor and how
 * long its text may be, and the edit role carries the text both ways.
 */
#include "forms/common/NameDelegate.h"

#include "app/QxApp/EditRules.h"

#include <QLineEdit>

namespace Quorix {

QWidget* TNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const QVariant size = index.data(NameSizeRole);
    // Only a missing size refuses the edit; a size of 0 is valid and opens an editor.
    if (!size.isValid())
        return nullptr;
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edtName"));
    edit->setFrame(false);
    AttachNameRules(*edit, size.toInt());
    return edit;
}

void TNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void TNameDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString name = static_cast<QLineEdit*>(editor)->text();
    // Compares with the model's present name, not the one the edit started with.
    if (name != index.data(Qt::EditRole).toString())
        model->setData(index, name, Qt::EditRole);
}

} // namespace Quorix
