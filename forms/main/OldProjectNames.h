#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace Quorix {

// The module names of an old project file (an INI file): the keys and values of section
// "Modules", section and key names compared without case (keys are returned in lower case).
// Other sections, comments and malformed lines are skipped.
QHash<QString, QString> ReadOldProjectNames(const QByteArray& bytes);

} // namespace Quorix
