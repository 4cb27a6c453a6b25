#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QRegularExpression>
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

// The folder of a file below a tree whose top folders are the layers' names: the first part of its
// path, without an extension ("QxApp/Texts.h" and "QxApp.h" are QxApp's).
inline QString LayerFolderOf(const QString& path)
{
    return path.section(QLatin1Char('/'), 0, 0).section(QLatin1Char('.'), 0, 0);
}

// What the includes of a tree do against its layer table.
struct TLayerBreaches
{
    QStringList Unplaced; // files whose folder no row places
    QStringList Wrong;    // "file -> folder": an include of another folder of the same or a higher layer
};

// Walks the headers and sources below root (a folder of the source tree, such as "forms") and checks
// each include of "root/..." against the layers of its folders.
inline TLayerBreaches CheckIncludeLayers(const QString& root, const std::map<QString, int>& layers)
{
    const QDir top(QStringLiteral(QUORIX_SOURCE_DIR "/") + root);
    const QRegularExpression include(QStringLiteral("^#include \"%1/([^\"]+)\"").arg(root),
                                     QRegularExpression::MultilineOption);
    TLayerBreaches breaches;
    QDirIterator it(top.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = top.relativeFilePath(it.next());
        const QString own = LayerFolderOf(path);
        const auto placed = layers.find(own);
        if (placed == layers.end()) {
            breaches.Unplaced << path;
            continue;
        }
        QFile file(it.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            breaches.Unplaced << path + QStringLiteral(" (unreadable)");
            continue;
        }
        auto matches = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext()) {
            const QString target = LayerFolderOf(matches.next().captured(1));
            const auto found = layers.find(target);
            if (target != own && (found == layers.end() || found->second >= placed->second))
                breaches.Wrong << path + QStringLiteral(" -> ") + target;
        }
    }
    return breaches;
}

} // namespace QuorixTest
