#include "app/QxApp/RowUnder.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QVariant>
#include <QWidget>

#include <utility>
#include <vector>

namespace Quorix {

namespace {

// The layouts from the outer one down to the one that holds the widget, each with the index of its
// item that leads there.
using TLayoutPath = std::vector<std::pair<QLayout*, int>>;

bool FindPath(QLayout& layout, const QWidget& widget, TLayoutPath& path)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        path.emplace_back(&layout, i);
        if (item->widget() == &widget || (item->layout() && FindPath(*item->layout(), widget, path)))
            return true;
        path.pop_back();
    }
    return false;
}

// Moves every item of the grid from row `at` down by `by` rows (1 opens row `at`, -1 closes it);
// an item across that row grows or shrinks with it, and the rows' stretches and least heights move
// with their rows.
void ShiftRows(QGridLayout& grid, int at, int by)
{
    struct TPlace
    {
        QLayoutItem* Item;
        int Row;
        int Column;
        int Rows;
        int Columns;
    };
    // The rows a stretch or a least height reaches count too, past the last item.
    const int rows = grid.rowCount();
    std::vector<TPlace> moved;
    for (int i = grid.count() - 1; i >= 0; --i) {
        TPlace place{};
        grid.getItemPosition(i, &place.Row, &place.Column, &place.Rows, &place.Columns);
        if (place.Row >= at)
            place.Row += by;
        else if (place.Row + place.Rows > at)
            place.Rows += by;
        else
            continue;
        place.Item = grid.takeAt(i);
        moved.push_back(place);
    }
    for (auto place = moved.rbegin(); place != moved.rend(); ++place) {
        const Qt::Alignment alignment = place->Item->alignment();
        if (QLayout* layout = place->Item->layout())
            grid.addLayout(layout, place->Row, place->Column, place->Rows, place->Columns, alignment);
        else
            grid.addItem(place->Item, place->Row, place->Column, place->Rows, place->Columns, alignment);
    }
    const auto copy = [&grid](int from, int to) {
        grid.setRowStretch(to, grid.rowStretch(from));
        grid.setRowMinimumHeight(to, grid.rowMinimumHeight(from));
    };
    if (by > 0) {
        for (int row = rows; row > at; --row)
            copy(row - 1, row);
    } else {
        for (int row = at; row < rows - 1; ++row)
            copy(row + 1, row);
    }
    const int freed = by > 0 ? at : rows - 1;
    grid.setRowStretch(freed, 0);
    grid.setRowMinimumHeight(freed, 0);
}

// The line's field stands at this left edge in its window: rows under one field's row hold their
// widgets in the order of their fields from left to right.
const char* const FieldLeft = "rowUnderFieldLeft";

int FieldLeftOf(const QWidget& above)
{
    return above.mapTo(above.window(), QPoint(0, 0)).x();
}

// Whether the item is a widget in a row under a field left of `left`.
bool UnderFieldBefore(const QLayoutItem* item, int left)
{
    const QWidget* widget = item ? item->widget() : nullptr;
    const QVariant opened = widget ? widget->property(FieldLeft) : QVariant();
    return opened.isValid() && opened.toInt() < left;
}

// The first row at or after `row` that no row under a field left of `left` takes.
int RowAfterFieldsBefore(QGridLayout& grid, int row, int left)
{
    const auto taken = [&grid, left](int at) {
        for (int column = 0; column < grid.columnCount(); ++column)
            if (UnderFieldBefore(grid.itemAtPosition(at, column), left))
                return true;
        return false;
    };
    while (row < grid.rowCount() && taken(row))
        ++row;
    return row;
}

// The columns of the grid that a shown item covers: only these have spacing between them, so a
// row that reaches into no other column leaves the grid as wide as it was.
std::vector<bool> ColumnsInUse(QGridLayout& grid)
{
    std::vector<bool> used(std::size_t(grid.columnCount()), false);
    for (int i = 0; i < grid.count(); ++i) {
        if (grid.itemAt(i)->isEmpty())
            continue;
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
        grid.getItemPosition(i, &row, &column, &rows, &columns);
        for (int c = column; c < column + columns; ++c)
            used[std::size_t(c)] = true;
    }
    return used;
}

} // namespace

bool TRowUnder::Open(QWidget& above, QWidget& widget, int leastWidth)
{
    for (QWidget* inner = &above; !inner->isWindow(); inner = inner->parentWidget()) {
        TLayoutPath path;
        QLayout* outer = inner->parentWidget()->layout();
        if (!outer || !FindPath(*outer, *inner, path))
            continue;
        for (auto place = path.rbegin(); place != path.rend(); ++place) {
            if (OpenIn(*place->first, place->second, FieldLeftOf(above), widget, leastWidth)) {
                widget.setProperty(FieldLeft, FieldLeftOf(above));
                FLayout = place->first;
                FWidget = &widget;
                return true;
            }
        }
    }
    return false;
}

bool TRowUnder::OpenIn(QLayout& layout, int index, int left, QWidget& widget, int leastWidth)
{
    if (auto* form = qobject_cast<QFormLayout*>(&layout)) {
        int row = 0;
        QFormLayout::ItemRole role{};
        form->getItemPosition(index, &row, &role);
        const QRect field = form->itemAt(index)->geometry();
        int under = row + 1;
        while (UnderFieldBefore(form->itemAt(under, QFormLayout::FieldRole), left)
               || UnderFieldBefore(form->itemAt(under, QFormLayout::SpanningRole), left))
            ++under;
        if (role == QFormLayout::FieldRole && form->contentsRect().right() + 1 - field.left() >= leastWidth)
            form->insertRow(under, static_cast<QWidget*>(nullptr), &widget);
        else
            form->insertRow(under, &widget);
        return true;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        const std::vector<bool> used = ColumnsInUse(*grid);
        int last = column + columns - 1;
        while (last + 1 < grid->columnCount() && used[std::size_t(last + 1)])
            ++last;
        const auto width = [&] { return grid->cellRect(row, last).right() + 1 - grid->cellRect(row, column).left(); };
        while (column > 0 && used[std::size_t(column - 1)] && width() < leastWidth
               && grid->cellRect(row, column - 1).isValid())
            --column;
        const int under = RowAfterFieldsBefore(*grid, row + rows, left);
        ShiftRows(*grid, under, 1);
        grid->addWidget(&widget, under, column, 1, last - column + 1);
        return true;
    }
    auto* column = qobject_cast<QBoxLayout*>(&layout);
    if (!column || column->direction() != QBoxLayout::TopToBottom)
        return false;
    int under = index + 1;
    while (UnderFieldBefore(column->itemAt(under), left))
        ++under;
    column->insertWidget(under, &widget);
    return true;
}

void TRowUnder::Close()
{
    if (!FLayout)
        return;
    if (auto* form = qobject_cast<QFormLayout*>(FLayout.data())) {
        if (FWidget) {
            const QFormLayout::TakeRowResult taken = form->takeRow(FWidget.data());
            delete taken.labelItem;
            delete taken.fieldItem;
        }
    } else if (auto* grid = qobject_cast<QGridLayout*>(FLayout.data())) {
        // Rows opened or closed for other lines since this one opened moved its row.
        const int index = FWidget ? grid->indexOf(FWidget.data()) : -1;
        if (index >= 0) {
            int row = 0;
            int column = 0;
            int rows = 0;
            int columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            grid->removeWidget(FWidget);
            ShiftRows(*grid, row, -1);
        }
    } else if (FWidget) {
        FLayout->removeWidget(FWidget);
    }
    if (FWidget)
        FWidget->setProperty(FieldLeft, QVariant());
    FLayout.clear();
    FWidget.clear();
}

} // namespace Quorix
