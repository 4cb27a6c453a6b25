#pragma once

#include <QString>

namespace Quorix {

// Whether Qt finds the ini file damaged (a line it cannot read, a section without its "]", stray
// bytes). Qt tells that only when it writes the file, and then writes it without those lines: a
// file with a line that Qt may not read is written as a copy to see. A file that is absent or
// cannot be read or copied counts as sound.
bool IsDamagedIniFile(const QString& fileName);

// Moves the file aside to "<name>.damaged" (or "<name>.damaged.2", ... when that is taken) and
// returns the new name; raises with the system's reason when it cannot be moved.
QString SetFileAside(const QString& fileName);

// Why the file cannot be replaced now, as a trial write beside it tells it: the file's name with the
// system's reason ("No space left on device"). Nothing of the file changes.
QString WriteFailureReason(const QString& fileName);

} // namespace Quorix
