/*
 * Checks how the gateway accounts and user name get from clear text into the enciphered store, and
 * what the settings and credentials files hold afterwards. Making a settings object stands for a
 * program start, so a second MakeSettings in a test shows what the next start would find. Raw
 * changes the same settings file directly to prepare a state or to inspect the result. Tests that
 * look at the files use the raw bytes and the permission bits, since reading through the settings
 * object would not show whether a password lies there in clear text.
 */
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/CredentialStore.h"

#include "SettingsFixture.h"
#include "support/ExceptionMessage.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Keeps the nine permission bits, so 0600 means that the owner alone may read and write. A failed
// stat gives 0, so a missing file does not pass for one with the right mode.
mode_t CredentialFileMode(const QString& fileName)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(fileName).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// A file that cannot be opened gives an empty array, in which no password is found. A check that a
// text is absent therefore needs another beside it that fails without the file, such as the one on
// its mode.
QByteArray StoredFileBytes(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class GatewayCredentials : public TSettingsFixture
{
};

} // namespace

TEST_F(GatewayCredentials, FirstStartStoresTheEncipheredDefaultUserName)
{
    {
        // The block ends the first settings object before the file is inspected, as the end of the
        // program would.
        const auto settings = MakeSettings();
        EXPECT_EQ(settings->DomastraUsername(), QStringLiteral("admin"));
    }
    const auto raw = Raw();
    // The exact list of keys also shows that a first start writes no other defaults and no
    // Credentials group.
    EXPECT_EQ(raw->allKeys(), QStringList({QStringLiteral("DomastraUsername"), QStringLiteral("EncryptedCredentials")}));
    EXPECT_EQ(raw->value(QStringLiteral("EncryptedCredentials")).toInt(), 1);
    const QString stored = raw->value(QStringLiteral("DomastraUsername")).toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, QStringLiteral("admin"));
    // A second start does not encipher it again.
    EXPECT_EQ(MakeSettings()->DomastraUsername(), QStringLiteral("admin"));
    EXPECT_EQ(Raw()->value(QStringLiteral("DomastraUsername")).toString(), stored);
}

TEST_F(GatewayCredentials, ClearTextAccountsMoveOutOfTheSettingsFile)
{
    {
        // The end of this block destroys the QSettings object, which writes its values to the file
        // before the start below.
        const auto raw = Raw();
        raw->setValue(QStringLiteral("DomastraUsername"), QStringLiteral("jan"));
        raw->setValue(QStringLiteral("Credentials/jan"), QStringLiteral("zonnebloem"));
        raw->setValue(QStringLiteral("Credentials/piet"), QStringLiteral("tulp42"));
    }
    // The flag EncryptedCredentials is absent here, so this start has to take the user name as
    // clear text too and still give back "jan".
    const auto settings = MakeSettings();
    EXPECT_EQ(settings->DomastraUsername(), QStringLiteral("jan"));
    EXPECT_EQ(settings->GetDomastraUserNames(), QStringList({QStringLiteral("jan"), QStringLiteral("piet")}));
    EXPECT_EQ(settings->GetDomastraCredential(QStringLiteral("piet"))->Password(), QStringLiteral("tulp42"));
    EXPECT_EQ(settings->GetDomastraCredential(QStringLiteral("jan"))->Password(), QStringLiteral("zonnebloem"));

    // No group left means that the whole Credentials group is gone, not just the values of the two
    // accounts.
    EXPECT_TRUE(Raw()->childGroups().isEmpty());
    const QByteArray settingsFile = StoredFileBytes(SettingsFile());
    EXPECT_FALSE(settingsFile.contains("zonnebloem"));
    EXPECT_FALSE(settingsFile.contains("tulp42"));
    EXPECT_FALSE(StoredFileBytes(CredentialsFile()).contains("tulp42"));
    EXPECT_EQ(CredentialFileMode(CredentialsFile()), mode_t(0600));
}

// An older version or a copied settings file can bring clear accounts in after the migration:
// they are moved whenever they are found.
TEST_F(GatewayCredentials, ClearAccountsAreMovedThoughTheFlagIsSet)
{
    // This temporary object is a complete first start: it enciphers the default user name, sets
    // the flag and stores anna. The account added next through Raw is thus a clear one in a store
    // that has already been migrated.
    MakeSettings()->AddDomastraCredential(QStringLiteral("anna"), QStringLiteral("roos"));
    const QString userName = Raw()->value(QStringLiteral("DomastraUsername")).toString();
    Raw()->setValue(QStringLiteral("Credentials/jan"), QStringLiteral("zonnebloem"));
    ASSERT_EQ(Raw()->value(QStringLiteral("EncryptedCredentials")).toInt(), 1);

    const auto settings = MakeSettings();
    EXPECT_EQ(settings->GetDomastraCredential(QStringLiteral("jan"))->Password(), QStringLiteral("zonnebloem"));
    // The move has to add jan to the accounts already stored; writing only the accounts it found
    // would lose anna.
    EXPECT_EQ(settings->GetDomastraCredential(QStringLiteral("anna"))->Password(), QStringLiteral("roos"));
    EXPECT_TRUE(Raw()->childGroups().isEmpty());
    EXPECT_FALSE(StoredFileBytes(SettingsFile()).contains("zonnebloem"));
    EXPECT_FALSE(StoredFileBytes(CredentialsFile()).contains("zonnebloem"));
    EXPECT_EQ(CredentialFileMode(CredentialsFile()), mode_t(0600));
    // The user name was enciphered once, by the first start.
    EXPECT_EQ(Raw()->value(QStringLiteral("DomastraUsername")).toString(), userName);
    EXPECT_EQ(settings->DomastraUsername(), QStringLiteral("admin"));
}

// The start raised and ended the program; it goes on and tells why the account stays.
TEST_F(GatewayCredentials, AStoreThatCannotTakeTheAccountLeavesItWhereItWas)
{
    // Without the flag the start is a first migration, with it a later one that comes across a
    // clear account. Neither may drop the account when the store cannot take it.
    for (const bool flagSet : {false, true}) {
        {
            const auto raw = Raw();
            // Removes what the start of the previous round wrote, so that the flag is there only
            // when this round sets it.
            raw->clear();
            if (flagSet)
                raw->setValue(QStringLiteral("EncryptedCredentials"), 1);
            raw->setValue(QStringLiteral("Credentials/jan"), QStringLiteral("zonnebloem"));
        }
        // The credentials file cannot be made: its folder is a file.
        QFile blocker(Folder.filePath(QStringLiteral("config")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        std::unique_ptr<TApplicationSettings> settings;
        // An empty message means that the start raised nothing. The failure has to come out
        // through TakeProblems instead.
        EXPECT_EQ(MessageOf([&] { settings = MakeSettings(); }), QString()) << flagSet;
        ASSERT_TRUE(settings);
        const QStringList problems = settings->TakeProblems();
        ASSERT_EQ(problems.size(), 1) << flagSet;
        EXPECT_TRUE(problems.first().startsWith(QStringLiteral("The settings could not be saved: "))) << flagSet;
        EXPECT_EQ(Raw()->value(QStringLiteral("Credentials/jan")).toString(), QStringLiteral("zonnebloem")) << flagSet;
        ASSERT_TRUE(blocker.remove());
    }
}

// Only a migrated store holds the flag: a damaged one counts as set.
TEST_F(GatewayCredentials, ADamagedFlagDoesNotEncipherTheUserNameTwice)
{
    MakeSettings()->SetDomastraUsername(QStringLiteral("jan"));
    const QString userName = Raw()->value(QStringLiteral("DomastraUsername")).toString();
    // "yes" is not a number: toInt makes 0 of it, the same as for an absent flag. Taken that way,
    // the start would encipher the enciphered name again and "jan" would not read back.
    Raw()->setValue(QStringLiteral("EncryptedCredentials"), QStringLiteral("yes"));
    // The capture has to exist before the start whose log line is counted below.
    TLogCapture log;
    EXPECT_EQ(MakeSettings()->DomastraUsername(), QStringLiteral("jan"));
    EXPECT_EQ(Raw()->value(QStringLiteral("DomastraUsername")).toString(), userName);
    EXPECT_EQ(TLogCapture::LinesWith(QStringLiteral("'EncryptedCredentials'")).size(), 1);
}

TEST_F(GatewayCredentials, AccountsAreStoredReplacedAndEmptied)
{
    const auto settings = MakeSettings();
    settings->AddDomastraCredential(QStringLiteral("installer"), QStringLiteral("first"));
    settings->AddDomastraCredential(QStringLiteral("service"), QStringLiteral("other"));
    // Storing a name again puts it at the end with its new password: installer, service becomes
    // service, installer.
    settings->AddDomastraCredential(QStringLiteral("installer"), QStringLiteral("second"));
    EXPECT_EQ(settings->GetDomastraUserNames(), QStringList({QStringLiteral("service"), QStringLiteral("installer")}));
    EXPECT_EQ(settings->GetDomastraCredential(QStringLiteral("installer"))->Password(), QStringLiteral("second"));
    // The result is used without a null check, so an unknown name has to give an object with an
    // empty password. Names are compared by case: "Installer" does not find "installer".
    EXPECT_EQ(settings->GetDomastraCredential(QStringLiteral("nobody"))->Password(), QString());
    EXPECT_EQ(settings->GetDomastraCredential(QStringLiteral("Installer"))->Password(), QString());

    // Removing empties the password but keeps the name. An unknown name gives an empty password
    // too, so only the list of names, read here by a new start, tells the two apart.
    settings->RemoveDomastraCredential(QStringLiteral("installer"));
    EXPECT_EQ(settings->GetDomastraCredential(QStringLiteral("installer"))->Password(), QString());
    EXPECT_EQ(MakeSettings()->GetDomastraUserNames(), QStringList({QStringLiteral("service"), QStringLiteral("installer")}));

    EXPECT_EQ(CredentialFileMode(CredentialsFile()), mode_t(0600));
    // "other" is the password to look for, as it is the one still stored after installer was
    // emptied.
    EXPECT_FALSE(StoredFileBytes(SettingsFile()).contains("other"));
    EXPECT_FALSE(StoredFileBytes(CredentialsFile()).contains("other"));
}

TEST_F(GatewayCredentials, WiderFileIsNarrowedOnTheNextWrite)
{
    const auto settings = MakeSettings();
    settings->AddDomastraCredential(QStringLiteral("a"), QStringLiteral("b"));
    // This gives mode 0644. The next add has to bring the file back to 0600 and not carry the
    // wider mode over.
    ASSERT_TRUE(QFile::setPermissions(CredentialsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    settings->AddDomastraCredential(QStringLiteral("c"), QStringLiteral("d"));
    EXPECT_EQ(CredentialFileMode(CredentialsFile()), mode_t(0600));
}

TEST_F(GatewayCredentials, DamagedStoreIsReportedAndKept)
{
    const auto settings = MakeSettings();
    settings->AddDomastraCredential(QStringLiteral("a"), QStringLiteral("b"));
    // The array is never closed, so this does not parse as JSON.
    const QByteArray damaged = "[{\"user\": 5}";
    {
        QFile file(CredentialsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }
    const QString message = QStringLiteral("The stored gateway credentials in %1 are damaged.").arg(CredentialsFile());
    // The settings object is the one from before the damage, so the accounts have to be read from
    // the file again for this to raise.
    EXPECT_EQ(MessageOf([&] { settings->GetDomastraUserNames(); }), message);
    // Adding has to raise as well: going on from an empty list would overwrite the damaged bytes,
    // and with them whatever could still be recovered.
    EXPECT_EQ(MessageOf([&] { settings->AddDomastraCredential(QStringLiteral("c"), QStringLiteral("d")); }), message);
    EXPECT_EQ(StoredFileBytes(CredentialsFile()), damaged);
}

TEST_F(GatewayCredentials, FileFormDoesNotAskTheSecretStore)
{
    TCredentialStore store(CredentialsFile());
    EXPECT_FALSE(store.UsesSecretStore());
    // Neither the file nor its config folder exists yet. Loading then gives no accounts rather
    // than an error, and the save below has to make both.
    EXPECT_TRUE(store.Load().isEmpty());
    store.Save({{QStringLiteral("u"), QStringLiteral("p")}});
    EXPECT_EQ(store.Load(), QList<TStoredCredential>({{QStringLiteral("u"), QStringLiteral("p")}}));
}
