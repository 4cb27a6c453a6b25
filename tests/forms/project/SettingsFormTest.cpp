/*
 * Drives the settings window over settings files whose paths come from the fixture, and checks
 * three places after each step: the settings object, the messages shown and the translations in
 * force. Widgets are found by object name and changed as a user would change them. The window gets
 * a callback that applies the stored language, and the language tests use it to tell the language
 * of the notice from that of the running program. Installed translations belong to the whole
 * process, so the tests that load them put them back through a scope guard.
 */
#include "forms/project/SettingsForm.h"

#include "app/QxApp/Locale.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxProj/ProjectFixture.h"
#include "support/Screenshots.h"

#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

using namespace Quorix;
using namespace QuorixTest;

namespace {
// French for the settings window's texts: "FR " before the English.
class TSettingsFrenchTranslator : public QTranslator
{
public:
    // A null string tells Qt that this translator has no entry, so texts of other contexts fall
    // through to the next translator or to the source text.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return QLatin1String(context) == QLatin1String("QxProject") ? QStringLiteral("FR ") + QLatin1String(sourceText)
                                                                     : QString();
    }
    // A QTranslator without a loaded file counts as empty, and Qt announces no language change for
    // an empty one. This one answers from code, so it has to say that it holds texts.
    bool isEmpty() const override { return false; }
};

class SettingsFormTest : public ProjectFixture
{
protected:
    // Called by each test rather than in the fixture's set-up, so that a test can write the ini
    // file first. The two callbacks hold this fixture, so the settings must not outlive it; as
    // locals of a test they don't.
    std::unique_ptr<TApplicationSettings> MakeSettings()
    {
        auto settings =
            std::make_unique<TApplicationSettings>(TSettingsLocation{Path("settings.ini"), Path("language.ini"), Path("credentials")});
        settings->AttachFlashQ32ToQ42([this] { return Flash; }, [this](bool value) { Flash = value; });
        return settings;
    }

    // Stands behind the firmware option through the callbacks above. It is false at the start of
    // each test, because GoogleTest builds a new fixture for each.
    bool Flash = false;
};
} // namespace

TEST_F(SettingsFormTest, ShowsTheStoredSettingsAndStoresEachChangeAtOnce)
{
    auto settings = MakeSettings();
    // Set before the window is built, and different from the default of 5, so the 7 in the spin
    // box can only come from the settings.
    settings->SetMaxBackupRevisions(7);
    settings->SetLanguage(TProgramLanguage::langDutch);
    TSettingsForm form(nullptr, *settings, [] {});
    auto* backup = form.findChild<QCheckBox*>("chkAutoBackup");
    auto* revisions = form.findChild<QSpinBox*>("speRevisions");
    auto* language = form.findChild<QComboBox*>("cmbLanguage");
    auto* tabs = form.findChild<QTabWidget*>("pcSettings");
    EXPECT_TRUE(backup->isChecked()) << "on by default";
    EXPECT_EQ(revisions->value(), 7);
    EXPECT_EQ(revisions->minimum(), 1);
    // The list runs English 0, Dutch 1, French 2; the tests below choose by these numbers.
    EXPECT_EQ(language->currentIndex(), 1);
    EXPECT_FALSE(tabs->isTabVisible(1)) << "advanced mode is off";
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(SaveScreenshot(form, "SettingsForm"));

    backup->click();
    EXPECT_FALSE(settings->AutoBackup());
    // The number of revisions can be edited only while automatic backup is on, so the box must
    // follow both clicks.
    EXPECT_FALSE(revisions->isEnabled());
    backup->click();
    EXPECT_TRUE(settings->AutoBackup());
    EXPECT_TRUE(revisions->isEnabled());
    revisions->setValue(12);
    EXPECT_EQ(settings->MaxBackupRevisions(), 12);
    EXPECT_TRUE(Messages.isEmpty());

    settings->SetAdvancedMode(true);
    // A second window, because the first was built while advanced mode was still off.
    TSettingsForm advanced(nullptr, *settings, [] {});
    auto* firmware = advanced.findChild<QCheckBox*>("chkFlashQ32ToQ42");
    EXPECT_TRUE(advanced.findChild<QTabWidget*>("pcSettings")->isTabVisible(1));
    advanced.show();
    advanced.findChild<QTabWidget*>("pcSettings")->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&advanced));
    EXPECT_TRUE(SaveScreenshot(advanced, "SettingsFormAdvanced"));
    // The click travels through the settings and the callback of MakeSettings to the fixture's
    // field; nothing else sets it.
    firmware->click();
    EXPECT_TRUE(Flash) << "the session's flag";
}

TEST_F(SettingsFormTest, ANewLanguageSpeaksItsNoticeAndWaitsForTheNextStart)
{
    // For this test to pass the window must call the callback at least twice: with French stored,
    // so that the notice is translated, and with another language stored, so that French is
    // removed again. French must nevertheless be what is stored at the end.
    auto settings = MakeSettings();
    settings->SetLanguage(TProgramLanguage::langEnglish);
    // The program's translations, with French standing in for the real file.
    TSettingsFrenchTranslator french;
    bool frenchInstalled = false;
    const auto apply = [&] {
        // Taken out before the language is looked at, so that repeated calls never leave the
        // translator installed twice.
        if (frenchInstalled)
            QCoreApplication::removeTranslator(&french);
        frenchInstalled = settings->Language() == TProgramLanguage::langFrench;
        if (frenchInstalled)
            QCoreApplication::installTranslator(&french);
    };
    TSettingsForm form(nullptr, *settings, apply);
    auto* language = form.findChild<QComboBox*>("cmbLanguage");
    language->setCurrentIndex(2);
    // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice by the user, so the
    // test emits it itself.
    Q_EMIT language->activated(2);
    EXPECT_EQ(Messages, QStringList{"FR This change will take effect upon next QuorixLink start."});
    EXPECT_FALSE(frenchInstalled) << "the running program keeps English";
    EXPECT_EQ(settings->Language(), TProgramLanguage::langFrench) << "French from the next start";
}

// The translations that ship, installed as the program installs them at start-up.
TEST_F(SettingsFormTest, ChoosingFrenchInEnglishSpeaksTheNoticeInFrenchAndFrenchFromTheNextStart)
{
    auto settings = MakeSettings();
    settings->SetLanguage(TProgramLanguage::langEnglish);
    const QString folder = QStringLiteral(QUORIX_TRANSLATIONS_DIR);
    // Runs on every way out, also when an ASSERT returns early. It is declared after the settings
    // and therefore runs before they are destroyed.
    const auto english = qScopeGuard([&] {
        settings->SetLanguage(TProgramLanguage::langEnglish);
        InitLocale(*settings, folder);
    });
    EXPECT_FALSE(InitLocale(*settings, folder)) << "English is the source language";
    TSettingsForm form(nullptr, *settings, [&] { InitLocale(*settings, folder); });
    auto* language = form.findChild<QComboBox*>("cmbLanguage");
    language->setCurrentIndex(2);
    Q_EMIT language->activated(2);
    EXPECT_EQ(Messages, QStringList{"Cette modification prendra effet au prochain démarrage de QuorixLink."});
    EXPECT_EQ(Tr("QxProject", "Settings"), "Settings") << "the running program keeps English";
    EXPECT_EQ(settings->Language(), TProgramLanguage::langFrench);

    // French is stored by now, so the same call that returned false for English installs a
    // translation and returns true.
    ASSERT_TRUE(InitLocale(*settings, folder)) << "the next start";
    TSettingsForm next(nullptr, *settings, [] {});
    EXPECT_EQ(next.windowTitle(), "Paramètres");
    EXPECT_EQ(next.findChild<QComboBox*>("cmbLanguage")->currentText(), "Français");
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    EXPECT_TRUE(SaveScreenshot(next, "SettingsFormFrench"));
}

// Each choice of a run speaks its notice in the language chosen; the windows keep the language the
// program started in, also after the second choice, and the last choice holds for the next start.
TEST_F(SettingsFormTest, ALanguageChosenTwiceInOneRunLeavesTheRunningLanguage)
{
    auto settings = MakeSettings();
    settings->SetLanguage(TProgramLanguage::langDutch);
    const QString folder = QStringLiteral(QUORIX_TRANSLATIONS_DIR);
    // Releases the locale instead of storing English as the other guards do, so the settings keep
    // the last choice.
    const auto english = qScopeGuard([&] { ReleaseLocale(); });
    ASSERT_TRUE(StartLocale(*settings, folder).isEmpty());
    const auto apply = [&] { InitLocale(*settings, folder); };
    {
        TSettingsForm form(nullptr, *settings, apply);
        auto* language = form.findChild<QComboBox*>("cmbLanguage");
        // The list starts at Dutch, so both French and English are real changes, and neither is
        // the running language.
        for (const int chosen : {2, 0}) {
            language->setCurrentIndex(chosen);
            Q_EMIT language->activated(chosen);
        }
    }
    EXPECT_EQ(Messages, QStringList({"Cette modification prendra effet au prochain démarrage de QuorixLink.",
                                     "This change will take effect upon next QuorixLink start."}));
    TSettingsForm next(nullptr, *settings, apply);
    // The title follows the running language and the selected entry follows the stored one:
    // English is selected but reads "Engels", its Dutch name.
    EXPECT_EQ(next.windowTitle(), "Instellingen") << "a window opened later";
    EXPECT_EQ(next.findChild<QComboBox*>("cmbLanguage")->currentText(), "Engels");
    EXPECT_EQ(settings->Language(), TProgramLanguage::langEnglish);

    // Another opening of the window, choosing once more.
    Messages.clear();
    auto* language = next.findChild<QComboBox*>("cmbLanguage");
    language->setCurrentIndex(2);
    Q_EMIT language->activated(2);
    EXPECT_EQ(Messages, QStringList{"Cette modification prendra effet au prochain démarrage de QuorixLink."});
    EXPECT_EQ(Tr("QxProject", "Settings"), "Instellingen");
    EXPECT_EQ(settings->Language(), TProgramLanguage::langFrench);
}

TEST_F(SettingsFormTest, AFreshStartSpeaksDutch)
{
    auto settings = MakeSettings();
    const auto english = qScopeGuard([&] {
        settings->SetLanguage(TProgramLanguage::langEnglish);
        InitLocale(*settings);
    });
    // Dutch is what the settings give when no language was ever stored, so nothing may set one
    // before this line.
    EXPECT_EQ(settings->Language(), TProgramLanguage::langDutch) << "nothing stored yet";
    ASSERT_TRUE(InitLocale(*settings, QStringLiteral(QUORIX_TRANSLATIONS_DIR)));
    TSettingsForm form(nullptr, *settings, [] {});
    EXPECT_EQ(form.windowTitle(), "Instellingen");
    EXPECT_EQ(form.findChild<QComboBox*>("cmbLanguage")->currentText(), "Nederlands");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(SaveScreenshot(form, "SettingsFormDutch"));
}

// Qt's own texts (the standard buttons of message boxes, file dialogs, key names) follow the
// language too, from Qt's translation where it is installed (Debian: qt6-translations-l10n).
TEST_F(SettingsFormTest, QtsOwnTextsFollowTheLanguage)
{
    // The file belongs to the Qt installation, not to this program, so a machine without it skips
    // the test instead of failing it.
    if (!QFile::exists(QtTranslationFile(TProgramLanguage::langDutch)))
        GTEST_SKIP() << "Qt's Dutch translation is not installed: "
                     << QtTranslationFile(TProgramLanguage::langDutch).toStdString();
    auto settings = MakeSettings();
    const auto english = qScopeGuard([&] {
        settings->SetLanguage(TProgramLanguage::langEnglish);
        InitLocale(*settings);
    });
    // Builds a new box on each call, because the button's text is looked up when the button is
    // made; a box kept from before could still show the old language.
    const auto yes = [] {
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text();
    };
    // No language was set, so this loads Dutch, the default.
    ASSERT_TRUE(InitLocale(*settings, QStringLiteral(QUORIX_TRANSLATIONS_DIR)));
    EXPECT_EQ(yes(), "&Ja");
    settings->SetLanguage(TProgramLanguage::langEnglish);
    EXPECT_FALSE(InitLocale(*settings, QStringLiteral(QUORIX_TRANSLATIONS_DIR)));
    EXPECT_EQ(yes(), "&Yes") << "a new language replaces Qt's translation too";
}

// The settings log a damaged number and give its default; the window has nothing to report.
TEST_F(SettingsFormTest, AStoredValueThatDoesNotParseShowsTheDefaultAndStaysStored)
{
    {
        // The block ends the QSettings object, which writes its values to the file before
        // MakeSettings opens it.
        QSettings ini(Path("settings.ini"), QSettings::IniFormat);
        ini.setValue("MaxNumberBackupRevisions", "many");
        ini.setValue("AutoBackup", "yes please");
    }
    auto settings = MakeSettings();
    TSettingsForm form(nullptr, *settings, [] {});
    EXPECT_TRUE(form.findChild<QCheckBox*>("chkAutoBackup")->isChecked());
    // "many" is no number, so the box shows the default of 5.
    EXPECT_EQ(form.findChild<QSpinBox*>("speRevisions")->value(), 5);
    form.show();
    // Lets the window handle its pending events first, so that a message raised on showing would
    // be in the list by now.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
    // Filling the spin box with 5 must not count as a change by the user, or the window would
    // overwrite the stored text merely by opening.
    EXPECT_EQ(QSettings(Path("settings.ini"), QSettings::IniFormat).value("MaxNumberBackupRevisions").toString(), "many")
        << "kept until the user changes it";

    form.findChild<QSpinBox*>("speRevisions")->setValue(3);
    EXPECT_EQ(settings->MaxBackupRevisions(), 3);
}
