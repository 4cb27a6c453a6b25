#pragma once

#include <QStringList>

class QTableWidget;

namespace Quorix {

// A list of discovered hosts, one row per host: the row whose hostColumn text is host, or a new
// row appended for it; cells gets the row's texts. Rows are never removed. Returns the row.
int SetHostRow(QTableWidget& table, int hostColumn, const QStringList& cells);

// Makes table a list with fixed-width columns that selects one whole row at a time.
void SetUpHostList(QTableWidget& table, const QStringList& captions, const QList<int>& widths);

} // namespace Quorix
