/*
 * Finds, names and prunes the numbered backups and the packet logs, working from file names alone.
 * Each call lists the folder afresh, so no state is kept between calls. The backup functions share
 * one map from number to path, whose order decides which backup is last, which number is next and
 * which files go first.
 */
#include "app/QxProj/Backups.h"

#include "app/QxApp/Folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace Quorix {

namespace {

constexpr int KeptPacketLogs = 9;

QString BackupBaseName(const QString& projectFileName)
{
    // Drops the four characters of ".qzp", so the name passed in must end with such an extension:
    // "House.qzp" gives "House".
    return QFileInfo(projectFileName).fileName().chopped(4);
}

// The project's backups by number.
std::map<qint64, QString> NumberedBackups(const QString& projectFileName)
{
    const QString base = BackupBaseName(projectFileName);
    const QDir folder(GetBackupFolder());
    // The integer key gives numeric order: 10 follows 9, although "House.10.qzp" sorts before
    // "House.9.qzp" as text.
    std::map<qint64, QString> backups;
    const QStringList names = folder.entryList({base + QStringLiteral(".*.qzp")}, QDir::Files);
    for (const QString& name : names) {
        // For the base "House", "House.12.qzp" leaves "12.qzp" and then "12"; "House.old.3.qzp"
        // leaves "old.3" and is rejected below.
        const QStringView number = QStringView(name).mid(base.size() + 1).chopped(4);
        // QChar::isDigit also accepts digits of other scripts, hence the limit to ASCII. A number
        // too large for qint64 clears ok in the conversion, and the file is not counted.
        bool ok = !number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
        const qint64 n = ok ? number.toLongLong(&ok) : 0;
        if (ok)
            backups.emplace(n, folder.filePath(name));
    }
    return backups;
}

// The project file name of a packet-log file; a file of another kind is a group of its own.
QString PacketLogGroup(const QString& name)
{
    // The captured part is everything before the time stamp, so
    // "House.qzp.2024-03-05_14h07m09s-2.log" belongs to "House.qzp".
    static const QRegularExpression stamp(QStringLiteral("^(.+)\\.\\d{4}-\\d\\d-\\d\\d_\\d\\dh\\d\\dm\\d\\ds(-\\d+)?\\.log$"));
    const QRegularExpressionMatch match = stamp.match(name);
    return match.hasMatch() ? match.captured(1) : name;
}

} // namespace

QStringList GetProjectBackups(const QString& projectFileName)
{
    QStringList result;
    for (const auto& [number, path] : NumberedBackups(projectFileName))
        result.append(path);
    return result;
}

QString GetLastProjectBackup(const QString& projectFileName)
{
    const auto backups = NumberedBackups(projectFileName);
    return backups.empty() ? QString() : backups.rbegin()->second;
}

QString GetNextBackupFileName(const QString& projectFileName)
{
    const auto backups = NumberedBackups(projectFileName);
    // Gaps are not filled: with backups 3 and 7 the next one is 8.
    const qint64 next = backups.empty() ? 1 : backups.rbegin()->first + 1;
    return GetBackupFolder() + BackupBaseName(projectFileName) + u'.' + QString::number(next) + QStringLiteral(".qzp");
}

void PruneProjectBackups(const QString& projectFileName)
{
    auto backups = NumberedBackups(projectFileName);
    // The entry leaves the map even if its file could not be deleted, which guarantees that the
    // loop ends. With backups 1 to 7 it takes 1 and 2.
    for (auto it = backups.begin(); int(backups.size()) > KeptProjectBackups; it = backups.erase(it))
        QFile::remove(it->second);
}

QString PacketLogFileName(const QString& projectFileName, const QDateTime& time, int attempt)
{
    const QString suffix = attempt > 0 ? u'-' + QString::number(attempt + 1) : QString();
    return QFileInfo(projectFileName).fileName() + u'.' + time.toString(QStringLiteral("yyyy-MM-dd_hh'h'mm'm'ss's'")) + suffix
           + QStringLiteral(".log");
}

void PrunePacketLogFolder(const QString& folder)
{
    const QDir dir(folder);
    // Sorting by name brings the logs of one project together, and the stamp, running from year
    // down to second, puts older ones first.
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    qsizetype runStart = 0;
    // Goes one step past the last name so that the final run is closed as well. A run of 12 files
    // starting at 0 is closed at i = 12 and loses the files 0 to 2.
    for (qsizetype i = 1; i <= names.size(); ++i) {
        if (i < names.size() && PacketLogGroup(names[i]) == PacketLogGroup(names[runStart]))
            continue;
        for (qsizetype k = runStart; k < i - KeptPacketLogs; ++k)
            QFile::remove(dir.filePath(names[k]));
        runStart = i;
    }
}

} // namespace Quorix
