/*
 * Opens the settings store that the file name selects; the caller owns the returned object.
 */
#include "Quorix/Utils/Settings.h"

#include <QSettings>

namespace Quorix {

std::unique_ptr<QSettings> OpenSettings(const QString& fileName)
{
    if (fileName.isEmpty())
        return std::make_unique<QSettings>(QStringLiteral("Kestrova"), QStringLiteral("QuorixLink"));
    return std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

} // namespace Quorix
