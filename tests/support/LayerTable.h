#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <map>

namespace QuorixTest {

// Name -> rank of its layer, read from the "## Layers" table of a README (lowest layer first; the
// second cell of a row lists its names, separated by blanks).
inline std::map<QString, int> ReadLayerTable(const QString& readme)
{
    QFile file(readme);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::map<QString, int> names;
    bool inTable = false;
    int rank = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QStringLiteral("## ")))
            inTable = line == QStringLiteral("## Layers");
        if (!inTable || !line.startsWith(QLatin1Char('|')) || line.startsWith(QStringLiteral("|---")))
            continue;
        const QStringList cells = line.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (cells.size() != 2 || cells[0].trimmed() == QStringLiteral("layer"))
            continue;
        for (const QString& name : cells[1].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            names[name] = rank;
        ++rank;
    }
    return names;
}

} // namespace QuorixTest
