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
    // All rows at once, as the combo's own items: added one at a time, each would tell the combo and
    // its drop-down list of a new row (a level list holds 255).
    QList<QStandardItem*> items;
    items.reserve(qsizetype(choices.size()));
    for (const TChoice& choice : choices) {
        auto* item = new QStandardItem(choice.Text);
        item->setData(choice.Value, Qt::UserRole);
        // As the combo's own items: no picture, no decoration (an empty one would take room).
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
