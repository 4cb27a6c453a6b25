#include "SettingsFixture.h"
#include "support/ExceptionMessage.h"

#include <QDir>
#include <QFile>

using CrashReportSettings = QuorixTest::TSettingsFixture;

TEST_F(CrashReportSettings, EndpointAndKeyAreEmptyAtFirstAndTheKeyIsNeverInTheSettingsFile)
{
    {
        auto settings = MakeSettings();
        EXPECT_TRUE(settings->CrashReportEndpoint().isEmpty());
        EXPECT_TRUE(settings->CrashReportKey().isEmpty());
        settings->SetCrashReportEndpoint(QStringLiteral("https://reports.example"));
        settings->SetCrashReportKey(QStringLiteral("Secr3tK3y"));
    }
    auto settings = MakeSettings();
    EXPECT_EQ(settings->CrashReportEndpoint(), QStringLiteral("https://reports.example"));
    EXPECT_EQ(settings->CrashReportKey(), QStringLiteral("Secr3tK3y"));
    // The key is in its own file of the user's alone, enciphered like the gateway passwords.
    const QString keyFile = CredentialsFile() + QStringLiteral("-crash-report");
    ASSERT_TRUE(QFile::exists(keyFile));
    EXPECT_EQ(QFile(keyFile).permissions().toInt() & 0x77, 0);
    for (const QString& file : {SettingsFile(), keyFile}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_FALSE(f.readAll().contains("Secr3tK3y")) << file.toStdString();
    }
    // The gateway accounts are not mixed with it.
    EXPECT_FALSE(settings->GetDomastraUserNames().contains(QStringLiteral("CrashReportKey")));
    settings->SetCrashReportKey(QString());
    EXPECT_TRUE(MakeSettings()->CrashReportKey().isEmpty());
}

TEST_F(CrashReportSettings, AKeyGivenInTheSettingsFileMovesToTheCredentialStore)
{
    Raw()->setValue(QStringLiteral("CrashReportKey"), QStringLiteral("Giv3nK3y"));
    EXPECT_EQ(MakeSettings()->CrashReportKey(), QStringLiteral("Giv3nK3y"));
    EXPECT_FALSE(Raw()->contains(QStringLiteral("CrashReportKey")));
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Giv3nK3y"));
    // Once moved, it stays in the store from one start to the next.
    EXPECT_EQ(MakeSettings()->CrashReportKey(), QStringLiteral("Giv3nK3y"));
}

// Its store's errors name the key, not the gateway credentials that are kept the same way.
TEST_F(CrashReportSettings, ADamagedKeyStoreNamesTheKey)
{
    const QString keyFile = CredentialsFile() + QStringLiteral("-crash-report");
    MakeSettings()->SetCrashReportKey(QStringLiteral("Secr3tK3y"));
    {
        QFile file(keyFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[{\"user\": 5}");
    }
    EXPECT_EQ(QuorixTest::MessageOf([&] { MakeSettings()->CrashReportKey(); }),
              QStringLiteral("The stored crash-report key in %1 is damaged.").arg(keyFile));
}

// The settings file is an ini file: a bare comma makes a list there, which read as an empty key, and
// a ";" begins a comment, which cut the key short. A key with a comma is moved whole, one followed
// by a comment without it; one that the file does not hold as typed stays out of the store, is
// reported once and is written back so that it reads as typed, to be moved at the next start.
TEST_F(CrashReportSettings, AKeyTypedIntoTheSettingsFileIsMovedWholeOrNotAtAll)
{
    const struct
    {
        const char* Line;
        const char* Moved; // nullptr: not at this start
        const char* Typed;
    } cases[] = {
        {"CrashReportKey=abc,123", "abc,123", "abc,123"},
        {"CrashReportKey = \"abc;123\"", "abc;123", "abc;123"},
        {"CrashReportKey=\"a\\\"b\\\\c\"", "a\"b\\c", "a\"b\\c"},
        {"CrashReportKey=abc123 ; the service's key", "abc123", "abc123"},
        {"CrashReportKey = \"abc ;123\"\t; the service's key", "abc ;123", "abc ;123"},
        {"CrashReportKey=abc;123", nullptr, "abc;123"},
        {"CrashReportKey=abc, 123", nullptr, "abc, 123"},
        {"CrashReportKey=ab\\c", nullptr, "ab\\c"},
        {"CrashReportKey=ab\"c", nullptr, "ab\"c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        QFile::remove(CredentialsFile() + QStringLiteral("-crash-report"));
        {
            QFile file(SettingsFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray("[General]\nTcpPort=9000\n") + c.Line + "\n");
        }
        auto settings = MakeSettings();
        const QStringList problems = settings->TakeProblems();
        if (c.Moved) {
            EXPECT_EQ(settings->CrashReportKey(), QString::fromUtf8(c.Moved));
            EXPECT_TRUE(problems.isEmpty()) << problems.join("|").toStdString();
            EXPECT_FALSE(Raw()->contains(QStringLiteral("CrashReportKey")));
            continue;
        }
        EXPECT_TRUE(settings->CrashReportKey().isEmpty());
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].startsWith("The value of CrashReportKey in " + SettingsFile() + " does not read as"))
            << problems[0].toStdString();
        EXPECT_EQ(Raw()->value(QStringLiteral("CrashReportKey")).toString(), QString::fromUtf8(c.Typed));
        EXPECT_EQ(settings->TcpPort(), 9000) << "the rest of the file";
        // Qt writes the whole file at the next change: the key keeps what was typed.
        settings->SetTcpPort(9001);
        settings.reset();

        settings = MakeSettings();
        EXPECT_TRUE(settings->TakeProblems().isEmpty());
        EXPECT_EQ(settings->CrashReportKey(), QString::fromUtf8(c.Typed));
        EXPECT_FALSE(Raw()->contains(QStringLiteral("CrashReportKey")));
    }
}
