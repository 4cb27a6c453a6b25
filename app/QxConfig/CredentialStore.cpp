/*
 * Keeps a list of user and password pairs as one compact JSON array, either in an entry of the
 * desktop's secret store or in a file. Load and Save first ask UsesSecretStore, which settles the
 * backend once per object, and then pass the same JSON form to or from whichever was chosen. The
 * kind of secret given at construction selects the entry name, the default file and the error
 * texts. Jobs of the secret store are asynchronous, so RunKeychainJob waits for each one and makes
 * them look like plain blocking calls.
 */
#include "app/QxConfig/CredentialStore.h"

#include "app/QxConfig/ConfigFolder.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/SaveFile.h"
#include "Quorix/Translate.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <qt6keychain/keychain.h>

namespace Quorix {

namespace {

const QLatin1String KeychainService("QuorixLink");
const QLatin1String CredentialUserKey("user");
const QLatin1String CredentialPasswordKey("password");

// Runs a job of the secret store to its end; the store answers at once or after its own dialog.
void RunKeychainJob(QKeychain::Job& job)
{
    // Covers a job that ends inside start(): quit() has no effect on a loop that is not running
    // yet, so exec() would then wait for a signal that has already passed.
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // The jobs live on the callers' stack and are asked for their error and data after they end,
    // so they must not delete themselves.
    job.setAutoDelete(false);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// What differs between the kinds of secret. The messages are untranslated sources, looked up by Tr
// when an error is raised: Damaged takes the place, the other two take the place and then the
// reason.
struct TSecretDescription
{
    const char* Entry;
    const char* DefaultFile;
    const char* Damaged;
    const char* CannotRead;
    const char* CannotStore;
};

const TSecretDescription& Description(TStoredSecret secret)
{
    static const TSecretDescription gateway{
        "GatewayCredentials", "credentials",
        QT_TRANSLATE_NOOP("QxConfig", "The stored gateway credentials in %s are damaged."),
        QT_TRANSLATE_NOOP("QxConfig", "Cannot read the gateway credentials from %s: %s"),
        QT_TRANSLATE_NOOP("QxConfig", "Cannot store the gateway credentials in %s: %s")};
    static const TSecretDescription crashReportKey{
        "CrashReportKey", "crash-report-key",
        QT_TRANSLATE_NOOP("QxConfig", "The stored crash-report key in %s is damaged."),
        QT_TRANSLATE_NOOP("QxConfig", "Cannot read the crash-report key from %s: %s"),
        QT_TRANSLATE_NOOP("QxConfig", "Cannot store the crash-report key in %s: %s")};
    // Every kind other than ssCrashReportKey gets the gateway texts, so a new kind needs its own
    // branch here or it would share that entry and file.
    return secret == TStoredSecret::ssCrashReportKey ? crashReportKey : gateway;
}

QByteArray SerializeCredentials(const QList<TStoredCredential>& credentials)
{
    // An empty list is written as "[]", which ParseCredentials reads back as no accounts.
    QJsonArray list;
    for (const TStoredCredential& c : credentials)
        list.append(QJsonObject{{CredentialUserKey, c.UserName}, {CredentialPasswordKey, c.Password}});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

QList<TStoredCredential> ParseCredentials(const QByteArray& content, TStoredSecret secret, const QString& where)
{
    // Blank content, which LoadFile also returns for an absent file, means no accounts; without
    // this test it would fail as JSON and count as damaged.
    if (content.trimmed().isEmpty())
        return {};
    const auto damaged = [&] { return Exception(Format(Tr("QxConfig", Description(secret).Damaged), {where})); };
    // Text that is not JSON gives a null document, so it fails the isArray test just as a valid
    // object does.
    const QJsonDocument document = QJsonDocument::fromJson(content);
    if (!document.isArray())
        throw damaged();
    QList<TStoredCredential> credentials;
    for (const QJsonValue& entry : document.array()) {
        // An entry that is no object, or that lacks a key, yields an undefined value here and
        // fails the isString test. One bad entry rejects the whole list, so that a later Save of a
        // shortened list cannot drop accounts unnoticed.
        const QJsonValue user = entry.toObject().value(CredentialUserKey);
        const QJsonValue password = entry.toObject().value(CredentialPasswordKey);
        if (!user.isString() || !password.isString())
            throw damaged();
        credentials.append({user.toString(), password.toString()});
    }
    return credentials;
}

} // namespace

// A given name fixes the backend to File at once. With an empty name it stays Unknown until the
// first UsesSecretStore call, although FFileName already holds the default path.
TCredentialStore::TCredentialStore(const QString& fileName, TStoredSecret secret)
    : FSecret(secret),
      FFileName(fileName.isEmpty()
                    ? UserConfigFolder() + QLatin1Char('/') + QLatin1String(Description(secret).DefaultFile)
                    : fileName),
      FBackend(fileName.isEmpty() ? TBackend::Unknown : TBackend::File)
{
}

bool TCredentialStore::UsesSecretStore()
{
    if (FBackend == TBackend::Unknown) {
        // Without a secret service every job ends at once with an error: the file is used then.
        QKeychain::ReadPasswordJob probe(KeychainService);
        probe.setKey(QLatin1String(Description(FSecret).Entry));
        RunKeychainJob(probe);
        // EntryNotFound counts as an answer too: the store works and merely holds nothing yet. Any
        // other error selects the file for the rest of this object's life.
        const bool answers = probe.error() == QKeychain::NoError || probe.error() == QKeychain::EntryNotFound;
        FBackend = answers ? TBackend::SecretStore : TBackend::File;
    }
    return FBackend == TBackend::SecretStore;
}

QList<TStoredCredential> TCredentialStore::Load()
{
    if (!UsesSecretStore())
        return ParseCredentials(LoadFile(), FSecret, FFileName);
    QKeychain::ReadPasswordJob job(KeychainService);
    job.setKey(QLatin1String(Description(FSecret).Entry));
    RunKeychainJob(job);
    const QString where = Tr("QxConfig", "the secret store");
    if (job.error() == QKeychain::EntryNotFound)
        return {};
    // The backend is settled by now, so a failure here raises instead of turning to the file,
    // whose accounts could differ.
    if (job.error() != QKeychain::NoError)
        throw Exception(Format(Tr("QxConfig", Description(FSecret).CannotRead), {where, job.errorString()}));
    return ParseCredentials(job.binaryData(), FSecret, where);
}

void TCredentialStore::Save(const QList<TStoredCredential>& credentials)
{
    const QByteArray content = SerializeCredentials(credentials);
    if (!UsesSecretStore()) {
        SaveFile(content);
        return;
    }
    QKeychain::WritePasswordJob job(KeychainService);
    job.setKey(QLatin1String(Description(FSecret).Entry));
    job.setBinaryData(content);
    RunKeychainJob(job);
    if (job.error() != QKeychain::NoError)
        throw Exception(Format(Tr("QxConfig", Description(FSecret).CannotStore),
                               {Tr("QxConfig", "the secret store"), job.errorString()}));
}

// An existing file that cannot be opened raises rather than returning empty content, which would
// pass for a list without accounts.
QByteArray TCredentialStore::LoadFile() const
{
    QFile file(FFileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format(Tr("QxConfig", Description(FSecret).CannotRead), {FFileName, file.errorString()}));
    return file.readAll();
}

void TCredentialStore::SaveFile(const QByteArray& content) const
{
    // The folder may not exist at the first save; mkpath creates missing parents too and leaves an
    // existing folder as it is.
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    // Readable by the user alone before the first byte is written.
    SaveWholeFile(FFileName, content, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace Quorix
