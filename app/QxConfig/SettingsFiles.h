#pragma once

#include <QHash>
#include <QString>

namespace Quorix {

// Whether Qt finds the ini file damaged (a line it cannot read, a section without its "]", stray
// bytes). Qt tells that only when it writes the file, and then writes it without those lines: a
// file with a line that Qt may not read is written as a copy to see. A file that is absent or
// cannot be read or copied counts as sound.
bool IsDamagedIniFile(const QString& fileName);

// The values of section [General] of the ini file as they stand in it, by key: what follows the
// first "=" of the key's line up to a comment, without the blanks around it. A comment begins at a
// ";" after a blank or a tab outside double quotes; a ";" right after another character is kept in
// the value, which Qt then does not read as typed. Other lines are left out; an absent or
// unreadable file has none.
QHash<QString, QString> GeneralIniValues(const QString& fileName);

// The text that a value as it stands in the file (see GeneralIniValues) was typed for: the value
// itself, or the text in the double quotes around it, where \" and \\ stand for a double quote and a
// backslash.
QString TypedText(const QString& value);
// Whether what Qt read of the value is its typed text, or the value is the form Qt writes of what
// it read. "read" of a list is its parts joined with commas: a bare comma reads as typed, where a
// ";" (a comment), other quotes and backslashes, and blanks beside a comma do not.
bool ReadAsTyped(const QString& value, const QString& read);

// Moves the file aside to "<name>.damaged" (or "<name>.damaged.2", ... when that is taken) and
// returns the new name; raises with the system's reason when it cannot be moved.
QString SetFileAside(const QString& fileName);

// Why the file cannot be replaced now, as a trial write beside it tells it: the file's name with the
// system's reason ("No space left on device"). Nothing of the file changes.
QString WriteFailureReason(const QString& fileName);

} // namespace Quorix
