/*
 * Checks the library's include lines against the layer table of its README. The table becomes a
 * map from unit path to rank, and LayerOf looks up both the including file and its target in it,
 * so both ends follow one rule. A second scan searches the library and the platform folder for
 * application and widget headers. Offenders are collected and asserted after the walk, so one run
 * names them all.
 */
#include "support/LayerTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <map>

namespace {

// The build setting must be a string literal, since it is joined to the path at compile time.
const QString LibraryDir = QStringLiteral(QUORIX_SOURCE_DIR "/lib/Quorix");

// Unit path (relative to lib/Quorix, no extension) -> rank of its layer, read from the README's table.
std::map<QString, int> ReadLayers()
{
    return QuorixTest::ReadLayerTable(LibraryDir + QStringLiteral("/README.md"));
}

// The rank of the unit that holds a file (path relative to lib/Quorix); -1 when no unit does. The longest
// unit path that is the file's own stem or one of its folders wins.
int LayerOf(const std::map<QString, int>& units, const QString& path)
{
    // Cuts the extension; a path without a dot stays whole, because left(-1) returns the entire
    // string.
    QString stem = path.left(path.lastIndexOf(QLatin1Char('.')));
    // Goes from the full stem up through its folders, so the longest match is found first. With
    // only "Core" in the map, "Core/Module/Module" is shortened to "Core/Module" and then to
    // "Core".
    while (!stem.isEmpty()) {
        if (auto it = units.find(stem); it != units.end())
            return it->second;
        const int slash = stem.lastIndexOf(QLatin1Char('/'));
        stem = slash < 0 ? QString() : stem.left(slash);
    }
    return -1;
}

TEST(IncludeLayers, EveryIncludeOfTheLibraryGoesToItsOwnLayerOrBelow)
{
    const std::map<QString, int> units = ReadLayers();
    // Without this check an empty table would show up as every file being in no layer.
    ASSERT_FALSE(units.empty()) << "no layer table in lib/Quorix/README.md";

    // Multiline mode lets ^ match at each line start, so an indented or commented-out include is
    // not counted. The capture leaves out "Quorix/", like the paths in the table.
    const QRegularExpression include(QStringLiteral("^#include \"Quorix/([^\"]+)\""),
                                     QRegularExpression::MultilineOption);
    QStringList unplaced;
    QStringList upwards;
    QDirIterator it(LibraryDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(LibraryDir).relativeFilePath(it.next());
        const int own = LayerOf(units, path);
        // Without a rank there is nothing to compare the file's includes with, so it is only
        // listed.
        if (own < 0) {
            unplaced << path;
            continue;
        }
        QFile file(it.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        auto matches = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext()) {
            const QString target = matches.next().captured(1);
            // Equal ranks are allowed. A target in no unit has rank -1 and never counts as
            // upwards.
            if (LayerOf(units, target) > own)
                upwards << path + QStringLiteral(" -> ") + target;
        }
    }
    EXPECT_TRUE(unplaced.isEmpty()) << "files in no layer:\n" << unplaced.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(upwards.isEmpty()) << "includes that go upwards:\n" << upwards.join(QLatin1Char('\n')).toStdString();
}

TEST(IncludeLayers, TheLibraryUsesNeitherTheApplicationLayerNorWidgets)
{
    // The lookahead demands the closing quote or bracket right after the class name, so QWidget
    // matches but QWidgetAction does not.
    const QRegularExpression include(
        QStringLiteral("^#include [\"<]((app|forms)/[^\">]+|QtWidgets/[^\">]*|Q(Widget|Application|Dialog|MessageBox)(?=[\">]))"),
        QRegularExpression::MultilineOption);
    QStringList found;
    for (const QString& root : {LibraryDir, QStringLiteral(QUORIX_SOURCE_DIR "/platform")}) {
        QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            auto matches = include.globalMatch(QString::fromUtf8(file.readAll()));
            while (matches.hasNext())
                found << it.filePath() + QStringLiteral(": ") + matches.next().captured(1);
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(IncludeLayers, ALongerUnitPathWinsOverItsFolder)
{
    // A map made by hand keeps this test independent of the README.
    const std::map<QString, int> units{{QStringLiteral("Core"), 5}, {QStringLiteral("Core/Models"), 6}};
    EXPECT_EQ(LayerOf(units, QStringLiteral("Core/Models/Relays.cpp")), 6);
    EXPECT_EQ(LayerOf(units, QStringLiteral("Core/Module/Module.h")), 5);
    // A header beside the folder belongs to the unit too, since its stem equals the unit path.
    EXPECT_EQ(LayerOf(units, QStringLiteral("Core.h")), 5);
    EXPECT_EQ(LayerOf(units, QStringLiteral("IO/Packet.h")), -1);
}

} // namespace
