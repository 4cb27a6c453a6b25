/*
 * Saves and opens a project through its fixture, then reads the backup and packet-log folders to
 * see which files were made, kept or removed. Backup names carry a number and packet-log names the
 * time of opening; both kinds are counted apart for each project. The folders are shared, so the
 * fixture clears their files before each test, and a test that removes a folder has to put it
 * back.
 */
#include "ProjectFixture.h"

#include "app/QxApp/Folders.h"
#include "app/QxProj/Backups.h"

#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/IO/Packet.h"
#include "support/PacketHelpers.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Quorix;
using QuorixTest::ProjectFixture;

namespace {

// Empties the shared backup and packet-log folders of the test program.
class ProjectBackupsTest : public ProjectFixture
{
protected:
    // GoogleTest builds a new fixture object for each test, so this runs before each one. It
    // removes files only and does not make a missing folder.
    ProjectBackupsTest()
    {
        for (const QString& folder : {GetBackupFolder(), GetPacketLogFolder()}) {
            QDir dir(folder);
            for (const QString& name : dir.entryList(QDir::Files))
                dir.remove(name);
        }
    }

    // Makes an empty file, or empties one that is there. The name is joined on without a
    // separator, so the folder must end in one.
    static void Touch(const QString& folder, const QString& name)
    {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Sorted as text, so House.10 stands before House.6 in the expected lists.
    static QStringList Names(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
};

TEST_F(ProjectBackupsTest, BackupsAreNumberedPerProjectAndTheFiveNewestKept)
{
    // Starting at 5 tells highest plus one from count plus one: the next number must be 10, not 6.
    for (int n = 5; n <= 9; ++n)
        Touch(GetBackupFolder(), QStringLiteral("House.%1.qzp").arg(n));
    // Another project's backups, and a project whose name starts with this one's.
    Touch(GetBackupFolder(), QStringLiteral("Garage.1.qzp"));
    Touch(GetBackupFolder(), QStringLiteral("House.old.3.qzp"));
    EXPECT_EQ(QFileInfo(GetNextBackupFileName(Project.FileName())).fileName(), QStringLiteral("House.10.qzp"));

    // House.10 makes six backups, so the lowest number, 5, goes. The next save makes 11 and drops
    // 6, which leaves 7 to 11.
    ASSERT_TRUE(Project.Save(true));
    EXPECT_EQ(Names(GetBackupFolder()), (QStringList{"Garage.1.qzp", "House.10.qzp", "House.6.qzp", "House.7.qzp", "House.8.qzp",
                                                     "House.9.qzp", "House.old.3.qzp"}));
    ASSERT_TRUE(Project.Save(true));
    EXPECT_EQ(QFileInfo(GetLastProjectBackup(Project.FileName())).fileName(), QStringLiteral("House.11.qzp"));
    EXPECT_EQ(GetProjectBackups(Project.FileName()).size(), 5);
    QFile backup(GetLastProjectBackup(Project.FileName()));
    QFile project(Project.FileName());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly) && project.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), project.readAll());
}

TEST_F(ProjectBackupsTest, TheFirstBackupIsOneAndSavingWithoutBackupCopiesNothing)
{
    ASSERT_TRUE(Project.Save(false));
    EXPECT_TRUE(Names(GetBackupFolder()).isEmpty());
    EXPECT_TRUE(GetLastProjectBackup(Project.FileName()).isEmpty());
    ASSERT_TRUE(Project.Save(true));
    EXPECT_EQ(Names(GetBackupFolder()), QStringList{QStringLiteral("House.1.qzp")});
    Project.SetFileName(Path(QStringLiteral("Garage.qzp")));
    ASSERT_TRUE(Project.Save(true));
    EXPECT_EQ(Names(GetBackupFolder()), (QStringList{"Garage.1.qzp", "House.1.qzp"}));
}

TEST_F(ProjectBackupsTest, EveryOpeningLogsTheFramesIntoAFileOfItsOwn)
{
    ASSERT_TRUE(Project.CreateNew());
    const QString first = Project.PacketLogFileName();
    // The clock may have passed to another second since the log was named, so the prefix alone is
    // accepted too.
    const QString expected = PacketLogFileName(Project.FileName(), QDateTime::currentDateTime());
    EXPECT_TRUE(QFileInfo(first).fileName() == expected
                || QFileInfo(first).fileName().startsWith(QStringLiteral("House.qzp.")))
        << first.toStdString();
    TPacket packet;
    packet.SetAddress(0x21);
    packet.SetDataSize(1);
    packet.SetData(0, 0xFB);
    packet.Finalize();
    for (int i = 0; i < 2; ++i) {
        Project.PacketLog().Add(TTimestamp::Now(), TPacketDirection::pIn, packet);
        Project.Links().CallLogUpdated();
    }
    // A second opening in the same second gets a file of its own.
    Project.RestartLog();
    const QString second = Project.PacketLogFileName();
    EXPECT_NE(second, first);
    EXPECT_TRUE(QFile::exists(second));

    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QString text;
    // The file holds UTF-16 with the low byte first: 0D 00 becomes U+000D. The casts to uint8_t
    // keep a byte above 7F from being extended with its sign.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8)));
    const QString line = Project.PacketLog().Item(0).ToString();
    // Two bytes for each character and nothing more: there is no byte order mark, and ToString
    // includes the line end.
    EXPECT_EQ(bytes.size(), 2 * (line.size() + Project.PacketLog().Item(1).ToString().size()));
    EXPECT_TRUE(text.startsWith(line));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral(" RECV ")));
}

TEST_F(ProjectBackupsTest, PacketLogsArePrunedPerProject)
{
    const QString folder = GetPacketLogFolder();
    for (int s = 10; s < 22; ++s) {
        Touch(folder, QStringLiteral("House.qzp.2024-03-05_14h07m%1s.log").arg(s));
        Touch(folder, QStringLiteral("Garage.qzp.2024-03-05_14h07m%1s.log").arg(s));
    }
    Touch(folder, QStringLiteral("notes.txt"));
    ASSERT_TRUE(Project.CreateNew());
    const QStringList names = Names(folder);
    // Each project starts with 12 logs, seconds 10 to 21. Opening cuts both to the nine newest, 13
    // to 21, and the new House log then makes ten.
    EXPECT_EQ(names.filter(QStringLiteral("Garage.qzp.")).size(), 9);
    EXPECT_EQ(names.filter(QStringLiteral("House.qzp.")).size(), 10);
    EXPECT_TRUE(names.contains(QStringLiteral("House.qzp.2024-03-05_14h07m21s.log")));
    EXPECT_FALSE(names.contains(QStringLiteral("House.qzp.2024-03-05_14h07m12s.log")));
    EXPECT_TRUE(names.contains(QStringLiteral("notes.txt")));
}

TEST_F(ProjectBackupsTest, AProjectRunsOnWithoutALogWhenTheFolderCannotBeWritten)
{
    const QString folder = GetPacketLogFolder();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A file where the folder should be: no log file can be made in it.
    QFile blocker(folder.chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(Project.CreateNew());
    EXPECT_TRUE(Project.PacketLogFileName().isEmpty());
    EXPECT_TRUE(Project.Log().last().contains(QStringLiteral("No packet-log file")));
    Project.PacketLog().Add(TTimestamp::Now(), TPacketDirection::pIn, TPacket());
    Project.Links().CallLogUpdated();
    // Later tests need the folder, which the fixture would not bring back.
    ASSERT_TRUE(QFile::remove(folder.chopped(1)));
    EXPECT_TRUE(QDir().mkpath(folder));
}

} // namespace
