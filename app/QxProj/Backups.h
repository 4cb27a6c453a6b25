#pragma once

#include <QString>
#include <QStringList>

class QDateTime;

namespace Quorix {

// The numbered copies of a project file in the backup folder: "<name>.<n>.qzp" for the project
// file "<name>.qzp". Only names whose part between the base name and ".qzp" is a decimal number
// count, so the backups of "House.old.qzp" never mix with those of "House.qzp".

// The backups kept of the project, by number, lowest first.
constexpr int KeptProjectBackups = 5;

// The full paths of the project's backups, ordered by number.
QStringList GetProjectBackups(const QString& projectFileName);
// The backup with the highest number; empty when there is none.
QString GetLastProjectBackup(const QString& projectFileName);
// The backup name with the highest number plus one, or 1.
QString GetNextBackupFileName(const QString& projectFileName);
// Deletes the lowest-numbered backups until KeptProjectBackups remain; a file that cannot be
// deleted is skipped.
void PruneProjectBackups(const QString& projectFileName);

// The packet-log file name of a project file opened at the time:
// "House.qzp.2024-03-05_14h07m09s.log"; a later attempt in the same second adds its number
// ("...09s-2.log").
QString PacketLogFileName(const QString& projectFileName, const QDateTime& time, int attempt = 0);
// In every run of packet-log files of one project (by the project's file name) that holds 10 or
// more files, deletes the oldest so that 9 remain.
void PrunePacketLogFolder(const QString& folder);

} // namespace Quorix
