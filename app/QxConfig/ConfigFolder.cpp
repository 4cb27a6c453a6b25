/*
 * Joins a fixed program subfolder to the per-user config root, creating nothing.
 */
#include "app/QxConfig/ConfigFolder.h"

#include <QStandardPaths>

namespace Quorix {

QString UserConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Kestrova/QuorixLink");
}

} // namespace Quorix
