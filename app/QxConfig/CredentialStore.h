#pragma once

#include <QList>
#include <QString>

namespace Quorix {

// One stored gateway-server account, both texts as the settings encipher them.
struct TStoredCredential
{
    QString UserName;
    QString Password;

    bool operator==(const TStoredCredential&) const = default;
};

// What a store keeps: it names the store's entry in the secret store, its file and what its errors
// speak of.
enum class TStoredSecret { ssGatewayCredentials, ssCrashReportKey };

// Where the gateway-server accounts are kept: the desktop's secret store when one answers, else a
// file that only the user can read (mode 0600). Never the shared settings file. The accounts are
// read and written whole, in the order they were first stored.
class TCredentialStore
{
public:
    // fileName given: that file, and the secret store is not asked (tests). Empty: the secret store,
    // or a file in the user's config folder beside settings.ini when there is none ("credentials" for
    // the gateway accounts, "crash-report-key" for the crash-report key).
    explicit TCredentialStore(const QString& fileName, TStoredSecret secret = TStoredSecret::ssGatewayCredentials);

    // Raises when the store holds something that is not a list of accounts.
    QList<TStoredCredential> Load();
    // Raises when the store cannot be written; the stored accounts are then unchanged.
    void Save(const QList<TStoredCredential>& credentials);

    // The file of the file form.
    const QString& FileName() const { return FFileName; }
    // Whether the desktop's secret store holds the accounts; asks it the first time.
    bool UsesSecretStore();

private:
    QByteArray LoadFile() const;
    void SaveFile(const QByteArray& content) const;

    TStoredSecret FSecret;
    QString FFileName;
    enum class TBackend { Unknown, SecretStore, File } FBackend;
};

} // namespace Quorix
