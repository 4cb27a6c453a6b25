/*
 * Keeps one fingerprint per endpoint under a common settings prefix. SetPin replaces an earlier
 * pin and syncs at once instead of leaving the write for later.
 */
#include "Quorix/IO/CertificatePins.h"

#include "Quorix/Utils/Settings.h"

#include <QSettings>

namespace Quorix {

namespace {

QString PinKey(const QString& endpoint)
{
    return QStringLiteral("CertificatePins/") + endpoint;
}

} // namespace

QByteArray TCertificatePins::Pin(const QString& endpoint) const
{
    // A missing key gives an invalid QVariant, which converts to an empty array.
    return OpenSettings(FSettingsFile)->value(PinKey(endpoint)).toByteArray();
}

void TCertificatePins::SetPin(const QString& endpoint, const QByteArray& fingerprint)
{
    const auto settings = OpenSettings(FSettingsFile);
    settings->setValue(PinKey(endpoint), fingerprint);
    settings->sync();
}

} // namespace Quorix
