/*
 * Tests where the action guide is looked for, what is shown when it cannot be opened, and when a
 * translation is installed. The fixture puts its own URL opener and message box answerer in place,
 * which record into Opened and Errors. Each test sets the language and location in Settings, calls
 * the function and reads those two records.
 */
#include "app/QxApp/ActionGuide.h"
#include "app/QxApp/Locale.h"
#include "app/QxApp/MessageBoxes.h"

#include "app/QxConfig/SettingsFixture.h"
#include "support/MarkedTranslation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <vector>

using namespace Quorix;

namespace {

// Settings and a manuals folder in a temporary folder; nothing is opened, the URLs are kept.
class ActionGuide : public QuorixTest::TSettingsFixture
{
protected:
    void SetUp() override
    {
        Settings = MakeSettings();
        SetUrlOpener([this](const QUrl& url) {
            Opened.push_back(url);
            return OpenResult;
        });
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Errors << box.text();
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        // Both lambdas hold the fixture's this pointer, so they must be gone before the fixture is
        // destroyed.
        SetUrlOpener(nullptr);
        SetMessageBoxAnswerer(nullptr);
    }
    void PutLocalGuide(const QString& code)
    {
        QDir().mkpath(Manuals.path());
        // The file stays empty: the recording opener never reads it, so its presence under the
        // right name is enough.
        QFile file(QDir(Manuals.path()).filePath(QStringLiteral("guide_quorix_actions_descriptions_%1.html").arg(code)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    std::unique_ptr<TApplicationSettings> Settings;
    QTemporaryDir Manuals;
    std::vector<QUrl> Opened;
    // What the opener reports back; false plays a system that could not open the URL.
    bool OpenResult = true;
    QStringList Errors;
};

} // namespace

TEST_F(ActionGuide, TheGuidesFileNameIsTheSameInEveryLanguage)
{
    // Stays in scope during the check, so the file name is built with this translation in place.
    const QuorixTest::TMarkedTranslation translation;
    EXPECT_EQ(ActionGuideFileName(TProgramLanguage::langFrench), "guide_quorix_actions_descriptions_fr.html");
}

TEST_F(ActionGuide, LocalGuideOpensAtTheActionsAnchor)
{
    // The number is padded with zeros to four digits, and a longer one such as 12345 is kept
    // whole.
    EXPECT_EQ(ActionGuideAnchor(7), QStringLiteral("act_0007"));
    EXPECT_EQ(ActionGuideAnchor(12345), QStringLiteral("act_12345"));
    Settings->SetLanguage(TProgramLanguage::langFrench);
    PutLocalGuide(QStringLiteral("fr"));
    ShowActionGuide(7, *Settings, Manuals.path());
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_TRUE(Opened[0].isLocalFile());
    EXPECT_EQ(Opened[0].fragment(), QStringLiteral("act_0007"));
    EXPECT_TRUE(Opened[0].toLocalFile().endsWith(QStringLiteral("/guide_quorix_actions_descriptions_fr.html")));
    EXPECT_TRUE(Errors.isEmpty());

    // The guide file is still there, so the error text can only come from the opener's false.
    OpenResult = false;
    ShowActionGuide(7, *Settings, Manuals.path());
    EXPECT_EQ(Errors, QStringList{QStringLiteral("Failed to open information for this action.")});
}

TEST_F(ActionGuide, OnlineGuideOnlyAtAConfiguredSecureLocation)
{
    Settings->SetLanguage(TProgramLanguage::langEnglish);
    // Nothing is built in: without a location there is nothing to open.
    EXPECT_TRUE(Settings->ActionGuideLocation().isEmpty());
    // No local guide was put into Manuals, so neither source has anything and the user gets one
    // error box.
    ShowActionGuide(3, *Settings, Manuals.path());
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(Errors.size(), 1);

    // Each location with the URL expected from it, empty where the location is refused. Only the
    // https ones pass; a missing slash is added, and a query or fragment is dropped before the
    // file name is appended.
    const std::pair<const char*, const char*> locations[] = {
        {"https://docs.example.test/guides", "https://docs.example.test/guides/guide_quorix_actions_descriptions_en.html"},
        {"https://docs.example.test/guides/?x=1#y", "https://docs.example.test/guides/guide_quorix_actions_descriptions_en.html"},
        {"http://docs.example.test/", ""},
        {"file:///etc/", ""},
        {"not a url", ""},
    };
    for (const auto& [location, url] : locations)
        EXPECT_EQ(OnlineActionGuideUrl(QLatin1String(location), TProgramLanguage::langEnglish).toString(),
                  QLatin1String(url))
            << location;

    Settings->SetActionGuideLocation(QStringLiteral("https://docs.example.test/guides/"));
    ShowActionGuide(3, *Settings, Manuals.path());
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].toString(),
              QStringLiteral("https://docs.example.test/guides/guide_quorix_actions_descriptions_en.html"));
}

TEST_F(ActionGuide, LocaleInstallsTheStoredLanguagesTranslationWhenThereIsOne)
{
    EXPECT_EQ(LanguageResourceFile(QStringLiteral("/opt/q"), TProgramLanguage::langDutch),
              QStringLiteral("/opt/q/QuorixLink_nl.qm"));
    Settings->SetLanguage(TProgramLanguage::langEnglish);
    // English is expected to report false as well, so false does not by itself mean that something
    // went wrong.
    EXPECT_FALSE(InitLocale(*Settings, Manuals.path()));
    Settings->SetLanguage(TProgramLanguage::langDutch);
    EXPECT_FALSE(InitLocale(*Settings, Manuals.path())); // no translation file: English texts
    // With nothing installed, the default locale must still be the system's.
    EXPECT_EQ(QLocale().name(), QLocale::system().name());
}
