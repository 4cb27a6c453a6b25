/*
 * Shows parameters as rows of name and value, with an editor kept open in the value cells. The
 * model owns one link per parameter, and the delegate passes Qt's editing calls on to the link of
 * the row: create the editor, load it, store its value. SetParameters must come before
 * OpenParameterEditors, which opens editors just for the rows present at that time.
 * FinalizeParameters collects the values from the open editors once more.
 */
#include "forms/models/ParameterTreeModel.h"

#include "Quorix/Translate.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>

namespace Quorix {

TParameterTreeModel::TParameterTreeModel(QObject* parent) : QAbstractTableModel(parent) {}

TParameterTreeModel::~TParameterTreeModel() = default;

void TParameterTreeModel::SetParameters(const std::vector<TParameter>& parameters, TChannel* subject)
{
    // The links are built before the reset begins, so if creating one throws, the model keeps its
    // old rows and no reset is left open.
    std::vector<std::unique_ptr<TPropertyEditLink>> links;
    for (const TParameter& parameter : parameters)
        links.push_back(CreateEditorLink(parameter, subject));
    beginResetModel();
    FLinks = std::move(links);
    endResetModel();
}

void TParameterTreeModel::ValueWritten(int row)
{
    // Values are stored through the link and not through setData, so the model has to announce the
    // change itself.
    Q_EMIT dataChanged(index(row, pcValue), index(row, pcValue));
}

int TParameterTreeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FLinks.size());
}

int TParameterTreeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : pcValue + 1;
}

QVariant TParameterTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TPropertyEditLink& link = Link(index.row());
    // The value text is asked from the link at each call and not cached in the model.
    if (role == Qt::DisplayRole)
        return index.column() == pcName ? link.Parameter().Name : link.Text();
    if (role == Qt::ToolTipRole && !link.Parameter().Hint.isEmpty())
        return link.Parameter().Hint;
    if (role == Qt::DecorationRole && index.column() == pcName && !link.Parameter().Picture.isNull())
        return link.Parameter().Picture;
    return {};
}

QVariant TParameterTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == pcName ? Tr("QxPropertyEditors", "Name") : Tr("QxPropertyEditors", "Value");
}

Qt::ItemFlags TParameterTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == pcValue ? flags | Qt::ItemIsEditable : flags;
}

TParameterEditorDelegate::TParameterEditorDelegate(TParameterTreeModel& model, QObject* parent)
    : QStyledItemDelegate(parent), FModel(model)
{
}

QWidget* TParameterEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const
{
    QWidget* editor = FModel.Link(index.row()).CreateEditor(parent);
    // Qt declares createEditor const, but emitting commitData needs a delegate that is not.
    auto* self = const_cast<TParameterEditorDelegate*>(this);
    // These editors stay open, so a choice is committed at once instead of when the focus leaves.
    // Both signals come from user input and not from setCurrentIndex or setChecked, so loading an
    // editor does not commit it again.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        connect(combo, &QComboBox::activated, self, [self, editor] { Q_EMIT self->commitData(editor); });
    else if (auto* box = qobject_cast<QCheckBox*>(editor))
        connect(box, &QCheckBox::clicked, self, [self, editor] { Q_EMIT self->commitData(editor); });
    return editor;
}

void TParameterEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // SetValue goes from the parameter to the editor; GetValue, used below, goes from the editor
    // to the parameter.
    FModel.Link(index.row()).SetValue(*editor);
}

void TParameterEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    FModel.Link(index.row()).GetValue(*editor);
    // Must follow GetValue, because the view answers the signal by loading the open editor again
    // from the stored value.
    FModel.ValueWritten(index.row());
}

void TParameterEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                    const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void OpenParameterEditors(QAbstractItemView& view, TParameterTreeModel& model)
{
    view.setModel(&model);
    // The view does not take ownership of a column delegate, so it is made the delegate's parent.
    // Model and delegate must both be set before the editors are opened.
    view.setItemDelegateForColumn(TParameterTreeModel::pcValue, new TParameterEditorDelegate(model, &view));
    for (int row = 0; row < model.rowCount(); ++row)
        view.openPersistentEditor(model.index(row, TParameterTreeModel::pcValue));
}

void FinalizeParameters(QAbstractItemView& view, TParameterTreeModel& model)
{
    // Clearing is a pass of its own: if two parameters point to the same byte, clearing it in the
    // second loop would wipe what an earlier row had stored. Parameters without a value pointer
    // are skipped.
    for (int row = 0; row < model.rowCount(); ++row)
        if (uint8_t* value = model.Link(row).Parameter().Value)
            *value = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, TParameterTreeModel::pcValue);
        // A row without an open editor gives null and stores nothing, so its cleared byte stays 0
        // unless another row writes it.
        if (QWidget* editor = view.indexWidget(index))
            model.Link(row).GetValue(*editor);
    }
}

} // namespace Quorix
