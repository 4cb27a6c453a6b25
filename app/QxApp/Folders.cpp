/*
 * Builds folder paths from Qt's standard locations or the program's own directory. The backup and
 * packet log folders are created on request, the manuals folder is only named.
 */
#include "app/QxApp/Folders.h"

#include <QCoreApplication>
#include <QDir>

namespace Quorix {

namespace {

QString UserDataFolder(const QString& name)
{
    // The closing slash lets a file name be appended directly.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/QuorixLink/")
                           + name + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString GetSpecialFolderPath(QStandardPaths::StandardLocation location, bool create)
{
    const QString folder = QStandardPaths::writableLocation(location);
    // An empty path means that Qt knows no such location, so there is nothing to create.
    if (create && !folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

QString GetBackupFolder()
{
    return UserDataFolder(QStringLiteral("Backups"));
}

QString GetPacketLogFolder()
{
    return UserDataFolder(QStringLiteral("Packet logs"));
}

QString GetManualsFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Manuals"));
}

} // namespace Quorix
