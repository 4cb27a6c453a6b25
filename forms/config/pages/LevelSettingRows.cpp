/*
 * Ties a slider and a combo together for each setting of a level channel. Add builds a row and
 * connects both controls to one handler, which asks for the channel edited at that moment, writes
 * the value and sets both controls silently. Show goes the other way, from a channel to the
 * controls, and writes nothing.
 */
#include "forms/config/pages/LevelSettingRows.h"

#include "app/QxApp/SilentSetters.h"

#include "Quorix/Core/Models/DimmerChannels.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>

namespace Quorix {

TLevelSettingRows::TLevelSettingRows(QGridLayout& grid, QObject& context, std::function<TLevelChannel*()> edited)
    : FGrid(grid), FContext(context), FEdited(std::move(edited))
{
}

void TLevelSettingRows::Add(const QString& caption, const QString& unit, const QString& barName,
                            const QString& comboName, int maximum, std::function<int(const TLevelChannel&)> get,
                            std::function<void(TLevelChannel&, int)> set)
{
    auto* bar = new QSlider(Qt::Horizontal);
    bar->setObjectName(barName);
    bar->setRange(0, maximum);
    auto* combo = new QComboBox;
    combo->setObjectName(comboName);
    const int row = FGrid.rowCount();
    FGrid.addWidget(new QLabel(caption), row, 0);
    FGrid.addWidget(bar, row, 1);
    FGrid.addWidget(combo, row, 2);
    FGrid.addWidget(new QLabel(unit), row, 3);
    const std::size_t index = FRows.size();
    FRows.push_back({bar, combo, std::move(get), std::move(set)});
    // Captures the index and not a reference to the row, because a later Add can move the rows in
    // memory. Setting silently keeps the partner from calling this handler again.
    const auto apply = [this, index](int value) {
        const TRow& row = FRows[index];
        if (TLevelChannel* channel = FEdited())
            row.Set(*channel, value);
        SetTrackBarPositionSilently(*row.Bar, value);
        SetComboIndexSilently(*row.Combo, value);
    };
    QObject::connect(bar, &QAbstractSlider::valueChanged, &FContext, apply);
    QObject::connect(combo, &QComboBox::activated, &FContext, apply);
}

void TLevelSettingRows::Show(const TLevelChannel& channel) const
{
    for (const TRow& row : FRows) {
        // With a maximum of 10, a stored 200 shows as 10.
        const int index = std::clamp(row.Get(channel), 0, row.Bar->maximum());
        SetTrackBarPositionSilently(*row.Bar, index);
        SetComboIndexSilently(*row.Combo, index);
    }
}

} // namespace Quorix
