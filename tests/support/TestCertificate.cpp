/*
 * Builds a self-signed X.509 certificate in memory with OpenSSL and hands it to Qt. Make fills in
 * the fields, adds the extensions and signs, then passes certificate and key through PEM text,
 * from which Qt reads them back. Check turns a failed step into std::runtime_error, and the TOwned
 * pointers free the OpenSSL objects on that path too.
 */
#include "support/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace QuorixTest {

namespace {

template <typename T, void (*Free)(T*)>
using TOwned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("Cannot make the test certificate: ") + what);
}

void AddExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate, as it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    TOwned<X509_EXTENSION, X509_EXTENSION_free> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    // X509_add_ext stores a copy, so the extension is still freed here; -1 appends it.
    Check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "extension");
}

QByteArray Pem(const std::function<int(BIO*)>& write)
{
    TOwned<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
    Check(bio && write(bio.get()) == 1, "PEM");
    char* data = nullptr;
    // The bytes belong to the BIO, so the QByteArray copies them before it is freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, int(size));
}

} // namespace

TTestCertificate TTestCertificate::Make(const QString& commonName)
{
    TOwned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key");
    TOwned<X509, X509_free> certificate(X509_new());
    Check(certificate != nullptr, "certificate");
    X509* x = certificate.get();
    // Versions count from zero: 2 means v3, which extensions require.
    Check(X509_set_version(x, 2) == 1, "version");
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    Check(X509_set_pubkey(x, key.get()) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(x);
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()), -1,
                               -1, 0);
    // The issuer is copied from the subject, so the name must be complete by now.
    Check(X509_set_issuer_name(x, name) == 1, "issuer");
    AddExtension(x, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(x, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(x, NID_ext_key_usage, "serverAuth");
    AddExtension(x, NID_subject_alt_name, "IP:127.0.0.1");
    // Signing comes last because it covers the fields set above; success returns the signature's
    // length, not 1.
    Check(X509_sign(x, key.get(), EVP_sha256()) > 0, "signature");

    TTestCertificate result;
    result.Certificate = QSslCertificate(Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, x); }), QSsl::Pem);
    result.Key = QSslKey(Pem([&](BIO* bio) {
                             return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
                         }),
                         QSsl::Ec, QSsl::Pem);
    Check(!result.Certificate.isNull() && !result.Key.isNull(), "Qt's reading");
    return result;
}

QSslConfiguration TTestCertificate::ServerConfiguration() const
{
    // Starts from the process-wide default as it stands at this call.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(Certificate);
    configuration.setPrivateKey(Key);
    return configuration;
}

} // namespace QuorixTest
