/*
 * Fills and sets up tables of discovered hosts: rows are looked up by their host text, so repeated
 * answers share one row.
 */
#include "forms/connect/HostRows.h"

#include "forms/common/ColumnWidths.h"

#include <QHeaderView>
#include <QTableWidget>

namespace Quorix {

// cells must have an entry at hostColumn, since at() accepts no index out of range.
int SetHostRow(QTableWidget& table, int hostColumn, const QStringList& cells)
{
    const QString& host = cells.at(hostColumn);
    int row = 0;
    // A cell never filled has a null item, so the item is tested before its text. Without a match,
    // row ends at rowCount(), where the new row goes.
    while (row < table.rowCount() && !(table.item(row, hostColumn) && table.item(row, hostColumn)->text() == host))
        ++row;
    if (row == table.rowCount())
        table.insertRow(row);
    for (int column = 0; column < cells.size(); ++column) {
        // Reusing the item changes just its text; a new item becomes the table's property.
        if (auto* item = table.item(row, column))
            item->setText(cells.at(column));
        else
            table.setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    return row;
}

void SetUpHostList(QTableWidget& table, const QStringList& captions, const QList<int>& widths)
{
    table.setColumnCount(int(captions.size()));
    table.setHorizontalHeaderLabels(captions);
    for (int column = 0; column < widths.size(); ++column)
        table.setColumnWidth(column, widths.at(column));
    WidenColumnsToCaptions(*table.horizontalHeader());
    table.verticalHeader()->hide();
    table.horizontalHeader()->setHighlightSections(false);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the dialog's buttons; the arrows move between its rows.
    table.setTabKeyNavigation(false);
    table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 6);
}

} // namespace Quorix
