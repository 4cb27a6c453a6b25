/*
 * Looks up a role's password in the settings at each call, so a changed setting or settings file
 * takes effect at the next Get.
 */
#include "Quorix/Utils/StoredPasswords.h"

#include "Quorix/Exception.h"
#include "Quorix/Utils/Settings.h"

#include <QMutex>
#include <QSettings>

namespace Quorix::StoredPasswords {

namespace {

QMutex SettingsMutex;
QString SettingsFile;

std::unique_ptr<QSettings> OpenSettings()
{
    // SetSettingsFile takes the same lock, so the name cannot change while it is being read here.
    QMutexLocker lock(&SettingsMutex);
    return Quorix::OpenSettings(SettingsFile);
}

} // namespace

QString SettingName(int index)
{
    return QStringLiteral("StoredPassword%1").arg(index);
}

QString Get(int index)
{
    // This check must come first because Defaults is indexed below without one.
    if (index < 0 || index >= Count)
        throw Exception(QStringLiteral("Stored password index %1 out of range").arg(index));
    const QVariant value = OpenSettings()->value(SettingName(index));
    return value.isValid() ? value.toString() : QString::fromLatin1(Defaults[std::size_t(index)]);
}

void SetSettingsFile(const QString& fileName)
{
    QMutexLocker lock(&SettingsMutex);
    SettingsFile = fileName;
}

} // namespace Quorix::StoredPasswords
