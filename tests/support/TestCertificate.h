#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

namespace QuorixTest {

// A self-signed certificate made at run time for a loopback TLS server: an EC P-256 key and a
// certificate valid for a day with the IP address 127.0.0.1 as subject alternative name. Each
// call makes a new key, so two certificates never share a fingerprint.
struct TTestCertificate
{
    QSslCertificate Certificate;
    QSslKey Key;

    static TTestCertificate Make(const QString& commonName = QStringLiteral("Quorix test gateway"));

    // A server configuration that presents this certificate.
    QSslConfiguration ServerConfiguration() const;
};

// While it lives, the TLS clients of the process trust the certificate as they trust the system's
// certificate authorities.
class TTrustedCertificate
{
public:
    explicit TTrustedCertificate(const QSslCertificate& certificate)
        : FSystem(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = FSystem;
        trusting.addCaCertificates({certificate});
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TTrustedCertificate() { QSslConfiguration::setDefaultConfiguration(FSystem); }
    TTrustedCertificate(const TTrustedCertificate&) = delete;
    TTrustedCertificate& operator=(const TTrustedCertificate&) = delete;

private:
    QSslConfiguration FSystem;
};

} // namespace QuorixTest
