#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <map>

namespace QuorixTest {

// The rows of the tables under the README's "## <heading>", without their header rows: each row's
// cells, trimmed (an empty cell stays, as an empty text).
inline QList<QStringList> ReadTableRows(const QString& readme, const QString& heading)
{
    QFile file(readme);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<QStringList> rows;
    bool inSection = false;
    bool header = true;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QStringLiteral("## ")))
            inSection = line == QStringLiteral("## ") + heading;
        if (!inSection || !line.startsWith(QLatin1Char('|'))) {
            header = true;
            continue;
        }
        if (line.startsWith(QStringLiteral("|---")))
            continue;
        if (header) {
            header = false;
            continue;
        }
        QStringList cells = line.split(QLatin1Char('|'));
        // The texts before the first bar and after the last one are no cells.
        cells = cells.mid(1, cells.size() - 2);
        for (QString& cell : cells)
            cell = cell.trimmed();
        rows << cells;
    }
    return rows;
}

// Name -> rank of its layer, read from the "## Layers" table of a README (lowest layer first; the
// second cell of a row lists its names, separated by blanks).
inline std::map<QString, int> ReadLayerTable(const QString& readme)
{
    std::map<QString, int> names;
    int rank = 0;
    for (const QStringList& cells : ReadTableRows(readme, QStringLiteral("Layers"))) {
        if (cells.size() != 2)
            continue;
        for (const QString& name : cells[1].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            names[name] = rank;
        ++rank;
    }
    return names;
}

} // namespace QuorixTest
