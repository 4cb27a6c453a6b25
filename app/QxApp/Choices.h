#pragma once

#include <QIcon>
#include <QString>

#include <vector>

class QComboBox;

// Combos whose items carry the values they stand for as item data, so that a position in the list
// is never taken for a code.
namespace Quorix {

// One item of a combo: its text, the value it stands for (kept as the item's data) and, for some
// lists, a picture.
struct TChoice
{
    QString Text;
    int Value;
    QIcon Icon = {};
};

// Fills a combo with the choices, each value as its item's data, without a change signal; a combo
// that had items loses them.
void FillChoices(QComboBox& combo, const std::vector<TChoice>& choices);
// Selects the item whose data is value, without a change signal; no item shows it: no selection.
void SelectChoice(QComboBox& combo, int value);

} // namespace Quorix
