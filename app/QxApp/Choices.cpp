#include "app/QxApp/Choices.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace Quorix {

void FillChoices(QComboBox& combo, const std::vector<TChoice>& choices)
{
    const QSignalBlocker quiet(&combo);
    combo.clear();
    for (const TChoice& choice : choices)
        combo.addItem(choice.Text, choice.Value);
}

void SelectChoice(QComboBox& combo, int value)
{
    const QSignalBlocker quiet(&combo);
    combo.setCurrentIndex(combo.findData(value));
}

} // namespace Quorix
