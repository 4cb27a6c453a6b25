#include "forms/tools/debug/CsvExports.h"

#include "forms/tools/debug/DebugDumpsFixture.h"

#include "Quorix/Enums.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <tuple>

using namespace Quorix;

namespace {

class DebugCsvExports : public QuorixTest::DebugDumpsFixture
{
protected:
    QByteArray Bytes(const QString& fileName) const
    {
        QFile file(QDir(Folder.path()).filePath(fileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The lines of a file whose every line ends with CR LF.
    QStringList Lines(const QString& fileName) const
    {
        const QByteArray bytes = Bytes(fileName);
        EXPECT_TRUE(bytes.endsWith("\r\n")) << fileName.toStdString();
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << fileName.toStdString();
        QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        lines.removeLast();
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << fileName.toStdString();
        return lines;
    }

    QStringList Files() const { return QDir(Folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    QTemporaryDir Folder;
};

const QString BlindChannelType = QString::number(int(TChannelType::chBlindV2));

} // namespace

TEST_F(DebugCsvExports, ForHtmlFourFilesWithoutHeaders)
{
    ASSERT_EQ(ExportCsvForHtml(Folder.path(), Catalogue()), QString());

    const QStringList maps = Lines("actionmaps.csv");
    EXPECT_EQ(maps.value(0), "1;1;On;");
    EXPECT_EQ(maps.size(), Catalogue().ActionMaps().Count());

    const QStringList modules = Lines("modules.csv");
    ASSERT_EQ(modules.size(), ModuleTypeCount);
    EXPECT_EQ(modules[0], "0;;False");
    EXPECT_EQ(modules[1], "1;KMQ01;True");
    EXPECT_EQ(modules[13], "13;KMQ13_20;False");

    // The parameter ids each followed by a bar; an action without parameters has an empty field.
    const QStringList actions = Lines("actions.csv");
    EXPECT_TRUE(actions.contains("KMQ29-20;0;106;0;39321;" + BlindChannelType + ";6|45|32|"));
    EXPECT_TRUE(actions.contains("KMQ02;0;102;0;39321;2;"));

    EXPECT_EQ(Lines("categories.csv").value(0), "1;General");
}

TEST_F(DebugCsvExports, ForJsonHeadersAndSortedRows)
{
    ASSERT_EQ(ExportCsvForJson(Folder.path(), Catalogue(), Histories), QString());

    struct Case
    {
        const char* file;
        const char* header;
        const char* knownRow;
        bool sortedBySecondId; // within the first
    };
    const Case cases[] = {
        {"parameters.csv", "Id;TypeId;Name;Hint;DefaultValue", "1;1;Duration at short press;;5", false},
        {"categories.csv", "Id;Name", "1;General", false},
        {"actionmaps.csv", "Id;CategoryId;InternalId;Name;ShortDescription", "101;1;1;On;Turn the subject on", false},
        {"actions.csv", "ModuleId;ActionId;ActionMapId;MinimumBuild;MaximumBuild;ChannelType;Parameters",
         "2;1;101;0;39321;2;", true},
        {"actionslimit.csv", "ModuleType;Build;ChannelIdx;ActionLimitType;ActionLimit", nullptr, false},
        {"programslimit.csv", "ModuleType;Build;Limit", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QStringList lines = Lines(c.file);
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], c.header);
        if (c.knownRow) {
            EXPECT_TRUE(lines.contains(c.knownRow));
        }
        // Rows in order of their first id, actions then by their number.
        for (int i = 2; i < lines.size(); ++i) {
            const QStringList previous = lines[i - 1].split(QLatin1Char(';'));
            const QStringList row = lines[i].split(QLatin1Char(';'));
            const auto key = [&c](const QStringList& fields) {
                return std::tuple(fields[0].toInt(), c.sortedBySecondId ? fields[1].toInt() : 0);
            };
            ASSERT_LE(key(previous), key(row)) << lines[i].toStdString();
        }
    }

    // An action that also acts on release has a second row with bit 7 set; others do not.
    const QStringList actions = Lines("actions.csv");
    EXPECT_TRUE(actions.contains("97;0;106;0;39321;" + BlindChannelType + ";6|45|32"));
    EXPECT_TRUE(actions.contains("97;128;106;0;39321;" + BlindChannelType + ";6|45|32"));
    EXPECT_TRUE(actions.contains("97;2;108;0;39321;" + BlindChannelType + ";31|31|32"));
    EXPECT_FALSE(actions.contains("97;130;108;0;39321;" + BlindChannelType + ";31|31|32"));

    // The motion sensor has program steps; a push-button module has none.
    const QStringList programs = Lines("programslimit.csv");
    EXPECT_TRUE(programs.filter(QRegularExpression("^40;\\d+;\\d+$")).size() > 0);
    EXPECT_TRUE(programs.filter(QRegularExpression("^1;")).isEmpty());
}

TEST_F(DebugCsvExports, AFolderThatCannotTakeTheFilesGivesTheErrorAndNoFile)
{
    // A missing folder, and a regular file in place of the folder.
    const QString missing = QDir(Folder.path()).filePath("missing");
    const QString notAFolder = QDir(Folder.path()).filePath("plain");
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const QString& folder : {missing, notAFolder}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(ExportCsvForHtml(folder, Catalogue()).contains("actionmaps.csv"));
        EXPECT_TRUE(ExportCsvForJson(folder, Catalogue(), Histories).contains("parameters.csv"));
    }
    EXPECT_EQ(Files(), QStringList{"plain"});
    EXPECT_TRUE(Bytes("plain").isEmpty());
}

TEST_F(DebugCsvExports, AFileFailingHalfWayLeavesTheFolderAsItWas)
{
    // The last file of the set cannot be written: a folder has its name. The set's first file
    // existed before and gets its old content back; the new ones go again.
    ASSERT_TRUE(QDir(Folder.path()).mkdir("categories.csv"));
    {
        QFile old(QDir(Folder.path()).filePath("actionmaps.csv"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\n");
    }
    const QString error = ExportCsvForHtml(Folder.path(), Catalogue());
    EXPECT_TRUE(error.contains("categories.csv")) << error.toStdString();
    EXPECT_EQ(Files(), (QStringList{"actionmaps.csv", "categories.csv"}));
    EXPECT_EQ(Bytes("actionmaps.csv"), "old\n");
}
