/*
 * Checks that saving replaces a file completely or not at all. SaveWholeFile takes either the
 * bytes or a writer function, and the memory dump, packet log and encryption saves are put through
 * the same failure as direct calls. Each failing save starts from a known old file, and afterwards
 * the message, the old bytes and the folder's list of files are compared. The last test searches
 * the program's sources, so that new code cannot use QSaveFile on its own without being noticed.
 */
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Core/PacketLog/PacketLogFile.h"
#include "Quorix/Encryption.h"
#include "Quorix/Exception.h"
#include "Quorix/Memory.h"
#include "Quorix/SaveFile.h"
#include "support/ExceptionMessage.h"
#include "support/FileSizeLimit.h"
#include "support/PacketHelpers.h"
#include "support/Stamp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace Quorix;
using QuorixTest::FileTooLargeText;
using QuorixTest::RunWithFileSizeLimit;

namespace {

// A file that cannot be opened gives the text "(missing)", so a lost file and an empty one fail
// with different output.
QByteArray SavedFileBytes(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The assertions end only this helper, not the test that calls it; the failure is still recorded.
// The file is flushed and closed when the function returns.
void WriteFileBefore(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A log whose text is several times the writer's 64 KB buffer.
TPacketLog PacketLogBeyondTheBuffer()
{
    TPacketLog log;
    for (int i = 0; i < 4000; ++i)
        log.Add(QuorixTest::Stamp(2024, 3, 5, 14, 7, i % 60, i % 1000), TPacketDirection::pIn,
                QuorixTest::Frame(TPriority::yqLow, uint8_t(i), {0x02, 0x01, uint8_t(i >> 8)}));
    return log;
}

} // namespace

// A save that meets a full disk raises with the system's reason and leaves the old file whole
// and nothing beside it. Files smaller than QSaveFile's write buffer were replaced by empty ones,
// and a log larger than it said "Unknown error".
TEST(SaveFile, AFullDiskLeavesTheOldFileWholeAndSaysWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("saved.bin"));
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    WriteFileBefore(source, QByteArray(4000, 's'));
    // 16 x 200 = 3200 bytes, more than the limit below, so this file can only be written while the
    // limit is not in force.
    const QByteArray old = QByteArray("the old content\n").repeated(200);
    // A limit on file size makes writes fail after 1024 bytes, which gives a repeatable failure
    // without filling a disk.
    constexpr rlim_t Limit = 1024;

    struct TCase
    {
        const char* Name;
        std::function<void()> Save;
    };
    // The sizes lie on both sides of the write buffer because the error appears at different
    // times: small content fails only when the buffer is flushed at the end, large content already
    // during a write.
    const std::vector<TCase> cases{
        {"bytes within the write buffer", [&] { SaveWholeFile(target, QByteArray(4000, 'n')); }},
        {"bytes beyond the write buffer", [&] { SaveWholeFile(target, QByteArray(200000, 'n')); }},
        {"written in pieces",
         [&] {
             SaveWholeFile(target, [](QIODevice& device) {
                 // The results of these writes are ignored, so SaveWholeFile itself has to find
                 // out that the device failed. The pieces add up to 4000 bytes.
                 for (int i = 0; i < 8; ++i)
                     device.write(QByteArray(500, char('a' + i)));
             });
         }},
        {"memory dump", [&] { TModuleMemory(4096).SaveToFile(target); }},
        {"packet log", [&] { TPacketLogTextWriter(PacketLogBeyondTheBuffer()).SaveToFile(target); }},
        {"enciphered file", [&] { TCrypt32::Encrypt(source, target, QStringLiteral("password")); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Written anew for each case and outside the limit, so one case cannot affect the next.
        WriteFileBefore(target, old);
        const QString message = RunWithFileSizeLimit(Limit, [&] {
            c.Save();
            // Reached only if the save raised nothing. The text names neither the target nor a
            // reason, so the check below then fails.
            return QStringLiteral("saved");
        });
        EXPECT_TRUE(message.contains(target) && message.contains(FileTooLargeText())) << message.toStdString();
        EXPECT_EQ(SavedFileBytes(target), old);
        // The exact list also shows that no temporary file was left behind.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{QStringLiteral("saved.bin"), QStringLiteral("source.bin")}));
    }
}

TEST(SaveFile, AWriterThatFailsLeavesTheOldFileAndItsOwnMessage)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("saved.bin"));
    WriteFileBefore(target, "old");
    try {
        SaveWholeFile(target, [](QIODevice& device) {
            // The write before the exception matters: content that was already handed over must be
            // dropped, and the writer's own exception must come through unchanged.
            device.write("new");
            throw Exception(QStringLiteral("the image cannot be written"));
        });
        ADD_FAILURE() << "saved";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("the image cannot be written"));
    }
    EXPECT_EQ(SavedFileBytes(target), "old");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("saved.bin")});

    SaveWholeFile(target, QByteArray("new"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(SavedFileBytes(target), "new");
    // Permissions are an optional last argument. With owner rights only, neither the group nor
    // others may read the finished file.
    EXPECT_EQ(QFile(target).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Missing folders are not created; the save fails when the file is to be opened, with a
    // message of its own.
    const QString message = QuorixTest::MessageOf([&] { SaveWholeFile(folder.filePath(QStringLiteral("no/such/folder")), "x"); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot create file \""))) << message.toStdString();
}

// A save that bypasses SaveWholeFile would bring the full-disk fault back.
TEST(SaveFile, EverySaveGoesThroughTheOneHelper)
{
    QStringList bypasses;
    // A new source folder must be added here, or its files are not searched.
    for (const char* folder : {"lib", "platform", "app", "forms", "program", "tools"}) {
        const QString root = QStringLiteral(QUORIX_SOURCE_DIR "/") + QString::fromLatin1(folder);
        QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QStringLiteral("/lib/Quorix/SaveFile.cpp")) || path.endsWith(QStringLiteral("/lib/Quorix/SaveFile.h")))
                continue;
            // This is a plain text search, so even a comment that names the class counts as a
            // bypass. The helper's own two files are left out above.
            if (SavedFileBytes(path).contains("QSaveFile"))
                bypasses << path;
        }
    }
    EXPECT_TRUE(bypasses.isEmpty()) << bypasses.join(u'\n').toStdString();
}
