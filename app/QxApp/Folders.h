#pragma once

#include <QStandardPaths>
#include <QString>

namespace Quorix {

// The folder of the location, created when create is true.
QString GetSpecialFolderPath(QStandardPaths::StandardLocation location, bool create);
// The per-user folders of the project backups and of the packet-log files, with a trailing
// separator, in the user's data folder ("~/.local/share/QuorixLink/Backups/"). Both are created
// with their parents; a folder that cannot be made shows when a file is written into it.
QString GetBackupFolder();
QString GetPacketLogFolder();
// The "Manuals" folder beside the program, where the maker's documents are looked for: the manuals
// with their index, the action guides and the troubleshooting guide. None of them ships.
QString GetManualsFolder();

} // namespace Quorix
