/*
 * Keeps one packet-log file per project opening and appends each new packet-log entry to it.
 * RestartLog opens the file, LogUpdated is called through the project link and writes to it, and
 * CloseLog ends it by destroying the QFile. A null FPacketLogFile means that nothing is being
 * recorded, and writing then does nothing.
 */
#include "app/QxProj/Backups.h"
#include "app/QxProj/Project.h"

#include "app/QxApp/Folders.h"

#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QDateTime>
#include <QFile>

namespace Quorix {

namespace {

// Attempts at a new packet-log file before the project goes on without one.
constexpr int PacketLogAttempts = 5;

} // namespace

void TProject::RestartLog()
{
    CloseLog();
    const QString folder = GetPacketLogFolder();
    PrunePacketLogFolder(folder);
    const QDateTime now = QDateTime::currentDateTime();
    QString error;
    for (int attempt = 0; attempt < PacketLogAttempts; ++attempt) {
        // Never replaces a file: a second opening in the same second takes the next number.
        auto file = std::make_unique<QFile>(folder + Quorix::PacketLogFileName(FFileName, now, attempt));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            FPacketLogFile = std::move(file);
            return;
        }
        // Only the error of the last attempt is reported.
        error = file->errorString();
    }
    LogWrite(Format(Tr("QxProj", "No packet-log file could be created in \"%s\": %s"), {folder, error}));
}

void TProject::CloseLog()
{
    FPacketLogFile.reset();
}

QString TProject::PacketLogFileName() const
{
    return FPacketLogFile ? FPacketLogFile->fileName() : QString();
}

void TProject::LogUpdated()
{
    if (!FPacketLogFile || PacketLog().Count() == 0)
        return;
    // Only the newest entry is written, so this relies on one call for each entry added.
    const QString line = PacketLog().Item(PacketLog().Count() - 1).ToString();
    // The text goes out as UTF-16 with the low byte first, whatever the byte order of the machine:
    // the letter A, 0x0041, becomes 41 00. The loop fills both bytes of every unit, so none stays
    // uninitialised.
    QByteArray bytes(line.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t unit = line[i].unicode();
        bytes[2 * i] = char(unit & 0xFF);
        bytes[2 * i + 1] = char(unit >> 8);
    }
    FPacketLogFile->write(bytes);
}

} // namespace Quorix
