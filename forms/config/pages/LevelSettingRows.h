#pragma once

#include <QString>

#include <functional>
#include <vector>

class QAbstractSlider;
class QComboBox;
class QGridLayout;
class QObject;

namespace Quorix {

class TLevelChannel;

// Rows of a slider and a combo that always show the same index, each editing one field of a level
// channel (levels, fade time, fade rate): a slider move or a combo choice writes the field of the
// channel edited at that moment and moves its partner silently.
class TLevelSettingRows
{
public:
    // A slider and a combo and the channel field they edit.
    struct TRow
    {
        QAbstractSlider* Bar;
        QComboBox* Combo;
        std::function<int(const TLevelChannel&)> Get;
        std::function<void(TLevelChannel&, int)> Set;
    };

    // edited: the channel the rows edit now (none: the controls move alone); context owns the
    // connections.
    TLevelSettingRows(QGridLayout& grid, QObject& context, std::function<TLevelChannel*()> edited);

    // A row at the end of the grid: caption, slider (0 to maximum), combo (filled by the caller),
    // unit.
    void Add(const QString& caption, const QString& unit, const QString& barName, const QString& comboName, int maximum,
             std::function<int(const TLevelChannel&)> get, std::function<void(TLevelChannel&, int)> set);
    const TRow& Row(int index) const { return FRows.at(std::size_t(index)); }
    // The channel's values, silently; a stored byte beyond a list shows as its end, and the channel
    // keeps it until the user edits.
    void Show(const TLevelChannel& channel) const;

private:
    QGridLayout& FGrid;
    QObject& FContext;
    std::function<TLevelChannel*()> FEdited;
    std::vector<TRow> FRows;
};

} // namespace Quorix
