#include "app/QxApp/Choices.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace Quorix {

void FillChoices(QComboBox& combo, const std::vector<TChoice>& choices)
{
    const QSignalBlocker quiet(&combo);
    combo.clear();
    auto* model = qobject_cast<QStandardItemModel*>(combo.model());
    if (!model) {
        for (const TChoice& choice : choices)
            combo.addItem(choice.Icon, choice.Text, choice.Value);
        return;
    }
    // All rows at once, made as the combo makes its own: added one at a time, each row would tell the
    // combo and its drop-down list of itself (a level list holds 255).
    QList<QStandardItem*> items;
    items.reserve(qsizetype(choices.size()));
    for (const TChoice& choice : choices) {
        auto* item = new QStandardItem(choice.Text);
        item->setData(choice.Value, Qt::UserRole);
        // A choice without a picture gets no decoration, which would take room in the list.
        if (!choice.Icon.isNull())
            item->setIcon(choice.Icon);
        items.append(item);
    }
    model->invisibleRootItem()->appendRows(items);
}

void SelectChoice(QComboBox& combo, int value)
{
    const QSignalBlocker quiet(&combo);
    combo.setCurrentIndex(combo.findData(value));
}

} // namespace Quorix
