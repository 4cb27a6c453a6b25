/*
 * Checks how the application settings deal with files that are damaged, left in order, or cannot
 * be written. The tests put bytes into the settings files, open TApplicationSettings on them, and
 * compare the values, the problems handed out by TakeProblems and the bytes left on disk. Values
 * are read again through new objects where a test must show that they reached the files.
 * TakeProblems hands out what has gathered so far, so the place of a call between the steps
 * decides which problems it sees.
 */
#include "app/QxConfig/ApplicationSettings.h"

#include "SettingsFixture.h"
#include "support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class SettingsStoreFailures : public TSettingsFixture
{
protected:
    // The three files of the settings in a folder of their own.
    TSettingsLocation LocationIn(const QString& name) const
    {
        // Each name gives its own folder, so copies set aside by one case cannot be met by the
        // next.
        const QString folder = Folder.filePath(name);
        // Write does not create folders, so the folder must be there before a file is opened in
        // it.
        QDir().mkpath(folder);
        return {folder + QStringLiteral("/user.ini"), folder + QStringLiteral("/settings.ini"),
                folder + QStringLiteral("/credentials")};
    }
    static QByteArray Read(const QString& fileName)
    {
        // A file that cannot be opened reads as empty. Comparing with content that is not empty
        // therefore also shows that the file exists.
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString& fileName, const QByteArray& content)
    {
        QFile file(fileName);
        // The assertion needs a function returning void, and on failure it leaves only Write: the
        // calling test goes on with its next line.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

} // namespace

// Qt reads on past a line it cannot read and, at the first write, writes the file again without it:
// the first start stopped with "Cannot write the settings" and the damaged part was gone.
TEST_F(SettingsStoreFailures, ADamagedFileIsSetAsideWholeAndTheDefaultsServe)
{
    struct TDamage
    {
        const char* Name;
        QByteArray Content;
    };
    // The zero bytes are part of the damage. The array's size is therefore passed on below, less
    // one for the closing zero; a plain conversion from the literal would stop at the first of
    // them.
    static const char strayBytes[] = "TcpPort=1234\n[Defaults]\nLanguage=fr\n\0\0\0\n";
    const std::vector<TDamage> damages = {
        {"a section without its bracket", "[General\nTcpPort=1234\n[Defaults]\nLanguage=fr\n"},
        {"a line without a value", "TcpPort=1234\n[Defaults]\nLanguage=fr\nnot a setting\n"},
        // "#" begins no comment in an INI file.
        {"a line beginning with \"#\"", "TcpPort=1234\n[Defaults]\n# chosen by the installer\nLanguage=fr\n"},
        {"stray bytes", QByteArray(strayBytes, sizeof strayBytes - 1)},
    };
    // Counts over both loops: four kinds of damage in two files give the folders 0 to 7.
    int row = 0;
    for (const TDamage& damage : damages) {
        for (const bool languageFile : {false, true}) {
            SCOPED_TRACE(std::string(damage.Name) + (languageFile ? " in settings.ini" : " in the user's settings"));
            const TSettingsLocation location = LocationIn(QString::number(row++));
            const QString fileName = languageFile ? location.LanguageFile : location.SettingsFile;
            const QString aside = fileName + QStringLiteral(".damaged");
            Write(fileName, damage.Content);

            std::unique_ptr<TApplicationSettings> settings;
            ASSERT_NO_THROW(settings = std::make_unique<TApplicationSettings>(location));
            EXPECT_EQ(Read(aside), damage.Content) << "set aside whole";
            // The damaged contents hold TcpPort=1234 and Language=fr in readable lines. Getting
            // 8445 and Dutch shows that nothing is taken from a damaged file, not even the lines
            // that can still be read.
            EXPECT_EQ(settings->TcpPort(), 8445);
            EXPECT_EQ(settings->Language(), TProgramLanguage::langDutch);
            const QStringList problems = settings->TakeProblems();
            ASSERT_EQ(problems.size(), 1) << problems.join(u'|').toStdString();
            EXPECT_EQ(problems.first(), QStringLiteral("The settings file %1 is damaged. It was set aside as %2 and "
                                                       "the default settings are used.")
                                            .arg(QDir::toNativeSeparators(fileName), QDir::toNativeSeparators(aside)));

            // Neither value equals its default or the one in the damaged file, so reading them
            // back proves that they were stored.
            settings->SetTcpPort(99);
            settings->SetLanguage(TProgramLanguage::langFrench);
            EXPECT_TRUE(settings->TakeProblems().isEmpty()) << "the new file takes the settings";
            // The first object is gone before new ones open the same files; what they return can
            // only come from disk.
            settings.reset();
            EXPECT_EQ(TApplicationSettings(location).TcpPort(), 99);
            EXPECT_EQ(TApplicationSettings(location).Language(), TProgramLanguage::langFrench);

            // Damaged once more: the first copy stays.
            Write(fileName, damage.Content + "again\n");
            // The added "again" tells the two copies apart: the name ending in ".damaged" is
            // taken, so the second copy goes to ".damaged.2".
            EXPECT_EQ(TApplicationSettings(location).TakeProblems().size(), 1);
            EXPECT_EQ(Read(aside), damage.Content);
            EXPECT_EQ(Read(fileName + QStringLiteral(".damaged.2")), damage.Content + "again\n");
        }
    }
}

// What the program itself writes, and a comment a user adds, is no damage.
TEST_F(SettingsStoreFailures, FilesAsTheProgramWritesThemStay)
{
    {
        // The inner block ends the life of these settings before the files are changed and read as
        // bytes.
        const auto settings = MakeSettings();
        // The values carry characters that mean something in an INI file, such as quotes, commas,
        // semicolons, equals signs and backslashes, and one outside ASCII. Wrongly escaped, they
        // could make the program's own file look damaged.
        settings->SetHistory(0, QStringLiteral("/home/jan/Villa & Tuin, \"oud\"/Project é.qzp"));
        settings->SetProjectPath(QStringLiteral("C:\\Projects\\Villa=1;2"));
        settings->SetDomastraUsername(QStringLiteral("installateur"));
        settings->SetLanguage(TProgramLanguage::langFrench);
        // The length is given because the first byte is zero. Eight takes the seven bytes written
        // here and the literal's closing zero.
        settings->CertificatePins().SetPin(QStringLiteral("10.0.0.1:8445"), QByteArray("\x00\x01\xff[]=;", 8));
    }
    QFile language(Location().LanguageFile);
    ASSERT_TRUE(language.open(QIODevice::Append));
    language.write("; chosen in the settings window\n\n");
    language.close();
    // Taken before the settings are opened again, so a rewrite while loading would show as a
    // difference.
    const QByteArray user = Read(SettingsFile());
    const QByteArray ini = Read(Location().LanguageFile);

    const auto settings = MakeSettings();
    EXPECT_TRUE(settings->TakeProblems().isEmpty());
    EXPECT_EQ(Read(SettingsFile()), user);
    EXPECT_EQ(Read(Location().LanguageFile), ini);
    EXPECT_EQ(settings->Language(), TProgramLanguage::langFrench);
    EXPECT_EQ(settings->History(0), QStringLiteral("/home/jan/Villa & Tuin, \"oud\"/Project é.qzp"));
}

// A write raised "Cannot write the settings", which nothing caught: opening a project ended the
// program (the window's commands write the settings).
TEST_F(SettingsStoreFailures, AWriteThatFailsRaisesNothingHoldsForTheRunAndIsToldOnce)
{
    for (const bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "a full disk" : "a read-only folder");
        const TSettingsLocation location = LocationIn(fullDisk ? QStringLiteral("full") : QStringLiteral("read-only"));
        TApplicationSettings settings(location);
        // Written while the folder still takes files, so that there is a stored file to compare
        // with after the failures.
        settings.SetTcpPort(1000);
        settings.SetLanguage(TProgramLanguage::langEnglish);
        const QByteArray before = Read(location.SettingsFile);
        QString reason;
        {
            // Lives until the end of the block; the checks on the stored file and the problems
            // come after it is gone.
            const TUnwritableFolder store(fullDisk, QFileInfo(location.SettingsFile).path());
            // Skipping leaves the whole test, not just this pass of the loop.
            if (!store.Holds())
                GTEST_SKIP() << "the folder takes new files whatever its permissions";
            reason = store.Reason();
            EXPECT_NO_THROW(settings.SetTcpPort(2000));
            EXPECT_NO_THROW(settings.SetHistory(0, QStringLiteral("/p/a.qzp")));
            EXPECT_NO_THROW(settings.SetLanguage(TProgramLanguage::langFrench));
            EXPECT_EQ(settings.TcpPort(), 2000) << "the value holds for the run";
            EXPECT_EQ(settings.History(0), QStringLiteral("/p/a.qzp"));
        }
        EXPECT_EQ(Read(location.SettingsFile), before) << "the stored file as it was";
        // Three setters failed, yet one problem is expected. It names the user's settings file and
        // gives the reason the folder object reported.
        const QStringList problems = settings.TakeProblems();
        ASSERT_EQ(problems.size(), 1) << problems.join(u'|').toStdString();
        EXPECT_TRUE(problems.first().startsWith(QStringLiteral("The settings could not be saved: ")));
        EXPECT_TRUE(problems.first().contains(QDir::toNativeSeparators(location.SettingsFile)));
        EXPECT_TRUE(problems.first().contains(reason)) << problems.first().toStdString() << " / " << reason.toStdString();
        EXPECT_TRUE(problems.first().endsWith(QStringLiteral(". QuorixLink goes on with them unsaved.")));
    }
}
