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

const QString FormsDir = QStringLiteral(QUORIX_SOURCE_DIR "/forms");

// Folder of forms/ -> rank of its layer, read from forms/README.md's table.
std::map<QString, int> ReadFormsLayers()
{
    return QuorixTest::ReadLayerTable(FormsDir + QStringLiteral("/README.md"));
}

QString FolderOf(const QString& path)
{
    return path.section(QLatin1Char('/'), 0, 0);
}

TEST(FormsLayers, AFolderIncludesItsOwnFilesAndLowerLayersOnly)
{
    const std::map<QString, int> layers = ReadFormsLayers();
    ASSERT_FALSE(layers.empty()) << "no layer table in forms/README.md";

    const QRegularExpression include(QStringLiteral("^#include \"forms/([^\"]+)\""), QRegularExpression::MultilineOption);
    QStringList unplaced;
    QStringList wrong;
    QDirIterator it(FormsDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(FormsDir).relativeFilePath(it.next());
        const QString own = FolderOf(path);
        if (layers.find(own) == layers.end()) {
            unplaced << path;
            continue;
        }
        QFile file(it.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        auto matches = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext()) {
            const QString target = FolderOf(matches.next().captured(1));
            const auto found = layers.find(target);
            if (target != own && (found == layers.end() || found->second >= layers.at(own)))
                wrong << path + QStringLiteral(" -> ") + target;
        }
    }
    EXPECT_TRUE(unplaced.isEmpty()) << "files in no layer:\n" << unplaced.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(wrong.isEmpty()) << "includes of a folder of the same or a higher layer:\n"
                                 << wrong.join(QLatin1Char('\n')).toStdString();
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
