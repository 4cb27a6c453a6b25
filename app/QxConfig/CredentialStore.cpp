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
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.setAutoDelete(false);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QByteArray SerializeCredentials(const QList<TStoredCredential>& credentials)
{
    QJsonArray list;
    for (const TStoredCredential& c : credentials)
        list.append(QJsonObject{{CredentialUserKey, c.UserName}, {CredentialPasswordKey, c.Password}});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

QList<TStoredCredential> ParseCredentials(const QByteArray& content, const QString& where)
{
    if (content.trimmed().isEmpty())
        return {};
    const auto damaged = [&] {
        return Exception(Format(Tr("QxConfig", "The stored gateway credentials in %s are damaged."), {where}));
    };
    const QJsonDocument document = QJsonDocument::fromJson(content);
    if (!document.isArray())
        throw damaged();
    QList<TStoredCredential> credentials;
    for (const QJsonValue& entry : document.array()) {
        const QJsonValue user = entry.toObject().value(CredentialUserKey);
        const QJsonValue password = entry.toObject().value(CredentialPasswordKey);
        if (!user.isString() || !password.isString())
            throw damaged();
        credentials.append({user.toString(), password.toString()});
    }
    return credentials;
}

} // namespace

TCredentialStore::TCredentialStore(const QString& fileName, const QString& entry, const QString& defaultFile)
    : FFileName(fileName.isEmpty() ? UserConfigFolder() + QLatin1Char('/') + defaultFile : fileName), FEntry(entry),
      FBackend(fileName.isEmpty() ? TBackend::Unknown : TBackend::File)
{
}

bool TCredentialStore::UsesSecretStore()
{
    if (FBackend == TBackend::Unknown) {
        // Without a secret service every job ends at once with an error: the file is used then.
        QKeychain::ReadPasswordJob probe(KeychainService);
        probe.setKey(FEntry);
        RunKeychainJob(probe);
        const bool answers = probe.error() == QKeychain::NoError || probe.error() == QKeychain::EntryNotFound;
        FBackend = answers ? TBackend::SecretStore : TBackend::File;
    }
    return FBackend == TBackend::SecretStore;
}

QList<TStoredCredential> TCredentialStore::Load()
{
    if (!UsesSecretStore())
        return ParseCredentials(LoadFile(), FFileName);
    QKeychain::ReadPasswordJob job(KeychainService);
    job.setKey(FEntry);
    RunKeychainJob(job);
    const QString where = Tr("QxConfig", "the secret store");
    if (job.error() == QKeychain::EntryNotFound)
        return {};
    if (job.error() != QKeychain::NoError)
        throw Exception(Format(Tr("QxConfig", "Cannot read the gateway credentials from %s: %s"), {where, job.errorString()}));
    return ParseCredentials(job.binaryData(), where);
}

void TCredentialStore::Save(const QList<TStoredCredential>& credentials)
{
    const QByteArray content = SerializeCredentials(credentials);
    if (!UsesSecretStore()) {
        SaveFile(content);
        return;
    }
    QKeychain::WritePasswordJob job(KeychainService);
    job.setKey(FEntry);
    job.setBinaryData(content);
    RunKeychainJob(job);
    if (job.error() != QKeychain::NoError)
        throw Exception(Format(Tr("QxConfig", "Cannot store the gateway credentials in %s: %s"),
                               {Tr("QxConfig", "the secret store"), job.errorString()}));
}

QByteArray TCredentialStore::LoadFile() const
{
    QFile file(FFileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format(Tr("QxConfig", "Cannot read the gateway credentials from %s: %s"), {FFileName, file.errorString()}));
    return file.readAll();
}

void TCredentialStore::SaveFile(const QByteArray& content) const
{
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    // Readable by the user alone before the first byte is written.
    SaveWholeFile(FFileName, content, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace Quorix
