/*
 * Checks the include directives of the source tree, read as text, against tables kept in README
 * files. One table ranks the folders of forms/, another gives each folder of forms/config a floor
 * and the folders it may include. The tests collect breaches in lists, so that a failure names
 * them together and not just the first. ConfigIncludes supplies the include graph of forms/config
 * both to the check of the floors and to the search for circles.
 */
#include "support/LayerTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <map>

namespace {

const QString FormsDir = QStringLiteral(QUORIX_SOURCE_DIR "/forms");

// Folder of forms/ -> rank of its layer, read from forms/README.md's table.
std::map<QString, int> ReadFormsLayers()
{
    return QuorixTest::ReadLayerTable(FormsDir + QStringLiteral("/README.md"));
}

QString FolderOf(const QString& path)
{
    // "a/b.h" gives "a". A path without a slash gives itself, so a file directly in forms/config
    // is looked up under its own file name and reported when the table has no such row.
    return path.section(QLatin1Char('/'), 0, 0);
}

TEST(FormsLayers, AFolderIncludesItsOwnFilesAndLowerLayersOnly)
{
    const std::map<QString, int> layers = ReadFormsLayers();
    ASSERT_FALSE(layers.empty()) << "no layer table in forms/README.md";
    const QuorixTest::TLayerBreaches breaches = QuorixTest::CheckIncludeLayers(QStringLiteral("forms"), layers);
    EXPECT_TRUE(breaches.Unplaced.isEmpty()) << "files in no layer:\n" << breaches.Unplaced.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(breaches.Wrong.isEmpty()) << "includes of a folder of the same or a higher layer:\n"
                                          << breaches.Wrong.join(QLatin1Char('\n')).toStdString();
}

// Must stay below FormsDir: objects of one source file are initialised in the order of their
// definition.
const QString ConfigDir = FormsDir + QStringLiteral("/config");

// One folder of forms/config, as its row of forms/config/README.md's floor table places it.
struct TConfigFloor
{
    int Floor = 0;
    QStringList MayInclude;
};

QString WithoutSlash(QString folder)
{
    // "pages/" and "pages" give the same key, which has to equal the names that FolderOf cuts from
    // paths.
    return folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

std::map<QString, TConfigFloor> ReadConfigFloors()
{
    std::map<QString, TConfigFloor> floors;
    for (const QStringList& cells :
         QuorixTest::ReadTableRows(ConfigDir + QStringLiteral("/README.md"), QStringLiteral("Floors"))) {
        // Rows of another width are passed over. Of the four cells, 0 is the floor, 1 the folder
        // and 3 the folders it may include, separated by spaces.
        if (cells.size() != 4)
            continue;
        TConfigFloor& floor = floors[WithoutSlash(cells[1])];
        floor.Floor = cells[0].toInt();
        for (const QString& folder : cells[3].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            floor.MayInclude << WithoutSlash(folder);
    }
    return floors;
}

// The files of forms/config (relative to it) and the files of forms/config each includes.
std::map<QString, QStringList> ConfigIncludes()
{
    // With MultilineOption the caret matches at every line start. An indented directive or one in
    // angle brackets does not match, and capture 1 is the path below forms/config.
    const QRegularExpression include(QStringLiteral("^#include \"forms/config/([^\"]+)\""),
                                     QRegularExpression::MultilineOption);
    std::map<QString, QStringList> includes;
    QDirIterator it(ConfigDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Creates the entry before any match, so a file without such includes is still checked for
        // its folder.
        QStringList& targets = includes[QDir(ConfigDir).relativeFilePath(it.filePath())];
        auto matches = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
            targets << matches.next().captured(1);
    }
    return includes;
}

TEST(FormsLayers, ConfigurationFoldersIncludeOnlyTheLowerFloorsTheirRowAllows)
{
    const std::map<QString, TConfigFloor> floors = ReadConfigFloors();
    ASSERT_FALSE(floors.empty()) << "no floor table in forms/config/README.md";

    QStringList wrong;
    // Tests the table itself: a folder on floor 2 may allow one on floor 1, but none on floor 2 or
    // 3. The lookup comes first because at() throws for a missing row.
    for (const auto& [folder, floor] : floors)
        for (const QString& allowed : floor.MayInclude)
            if (floors.find(allowed) == floors.end() || floors.at(allowed).Floor >= floor.Floor)
                wrong << QStringLiteral("the row of %1 allows %2, which is no lower floor").arg(folder, allowed);

    // The windows' folders, and the tests' folders that mirror them.
    const auto placed = [&](const QString& folder) { return floors.find(folder) != floors.end(); };
    const QDir sources(QStringLiteral(QUORIX_SOURCE_DIR));
    for (const QString& root : {QStringLiteral("forms/config"), QStringLiteral("tests/forms/config")})
        for (const QString& folder : QDir(sources.filePath(root)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!placed(folder))
                wrong << QStringLiteral("%1/%2 is in no row").arg(root, folder);

    for (const auto& [file, targets] : ConfigIncludes()) {
        const QString own = FolderOf(file);
        if (!placed(own)) {
            wrong << file + QStringLiteral(" is in no folder of the table");
            // Without a row for the folder, floors.at(own) below would throw.
            continue;
        }
        for (const QString& target : targets) {
            const QString folder = FolderOf(target);
            if (folder != own && !floors.at(own).MayInclude.contains(folder))
                wrong << file + QStringLiteral(" -> ") + target;
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

TEST(FormsLayers, NoConfigurationFileReachesItselfThroughItsIncludes)
{
    const std::map<QString, QStringList> includes = ConfigIncludes();
    // vNone must keep the value 0: visits[...] creates a missing entry with that value, which has
    // to mean "not visited".
    enum class TVisit { vNone, vOnPath, vDone };
    std::map<QString, TVisit> visits;
    QStringList path;
    QStringList circles;
    // Depth-first walk, with path holding the files from the start to the current one. A file that
    // is vDone is not entered again, as its includes have been followed.
    const std::function<void(const QString&)> visit = [&](const QString& file) {
        visits[file] = TVisit::vOnPath;
        path << file;
        if (const auto found = includes.find(file); found != includes.end())
            for (const QString& target : found->second) {
                // The target is still on the path, so a circle is closed: with the path a, b, c
                // and an include of b in c, the text is "b -> c -> b".
                if (visits[target] == TVisit::vOnPath)
                    circles << (path.mid(path.indexOf(target)) << target).join(QStringLiteral(" -> "));
                else if (visits[target] == TVisit::vNone)
                    visit(target);
            }
        path.removeLast();
        visits[file] = TVisit::vDone;
    };
    for (const auto& entry : includes)
        if (visits[entry.first] == TVisit::vNone)
            visit(entry.first);
    EXPECT_TRUE(circles.isEmpty()) << circles.join(QLatin1Char('\n')).toStdString();
}

TEST(FormsLayers, TheApplicationCoreNeverIncludesTheWindows)
{
    const QRegularExpression include(QStringLiteral("^#include \"forms/"), QRegularExpression::MultilineOption);
    QStringList found;
    QDirIterator it(QStringLiteral(QUORIX_SOURCE_DIR "/app"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        if (include.match(QString::fromUtf8(file.readAll())).hasMatch())
            found << it.filePath();
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
