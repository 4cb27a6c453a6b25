#pragma once

#include <QByteArray>
#include <QString>

namespace Quorix {

// The certificate fingerprints (SHA-256, hexadecimal) that TLS endpoints showed when they were
// first met, kept in the settings under "CertificatePins", one value per endpoint ("host:port").
// An endpoint with a pin once spoke TLS: it must show the same certificate again (or one the
// system trusts) and is never taken back to plain TCP.
class TCertificatePins
{
public:
    // The program's settings, or the ini file settingsFile (for tests).
    explicit TCertificatePins(QString settingsFile = {}) : FSettingsFile(std::move(settingsFile)) {}

    // The pinned fingerprint of the endpoint, empty when there is none.
    QByteArray Pin(const QString& endpoint) const;
    void SetPin(const QString& endpoint, const QByteArray& fingerprint);

private:
    QString FSettingsFile;
};

} // namespace Quorix
