/*
 * Saves one account, then makes a larger save fail under a file size limit of 16 and checks what
 * is left. The error has to name the file and carry the system's reason, and the first save has to
 * survive both as bytes and as loaded accounts.
 */
#include "app/QxConfig/CredentialStore.h"

#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Quorix;

// The accounts are a small file: on a full disk the store raised nothing and left an empty file.
TEST(CredentialStoreFullDisk, AFailedWriteKeepsTheStoredAccountsAndSaysWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fileName = folder.filePath(QStringLiteral("credentials"));
    TCredentialStore store(fileName);
    store.Save({{QStringLiteral("installer"), QStringLiteral("first")}});
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // The twenty accounts cannot fit the limit. Should Save raise nothing, the text "saved" comes
    // back and fails the check on the message.
    const QString message = QuorixTest::RunWithFileSizeLimit(16, [&] {
        QList<TStoredCredential> accounts;
        for (int i = 0; i < 20; ++i)
            accounts.append({QStringLiteral("user %1").arg(i), QStringLiteral("password %1").arg(i)});
        store.Save(accounts);
        return QStringLiteral("saved");
    });
    EXPECT_TRUE(message.contains(fileName) && message.contains(QuorixTest::FileTooLargeText())) << message.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(store.Load(), QList<TStoredCredential>({{QStringLiteral("installer"), QStringLiteral("first")}}));
}
