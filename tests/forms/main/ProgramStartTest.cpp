// The program as main starts it: its start-up order, its notice, its settings and its end.
#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/main/MainForm.h"
#include "forms/main/ProgramMain.h"
#include "forms/packetlog/LoggingForm.h"

#include "forms/main/MainFormFixture.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Format.h"
#include "Quorix/Oled/OledFactoryPicture.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "Quorix/Translate.h"
#include "support/HttpsVersionPeer.h"
#include "support/LogCapture.h"
#include "support/ReadOnlyFolder.h"
#include "support/Screenshots.h"
#include "support/TestLanguage.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <functional>
#include <new>
#include <optional>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class ProgramStartTest : public ProjectFixture
{
protected:
    ProgramStartTest()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return box.standardButtons() & QMessageBox::No ? QuestionAnswer : QMessageBox::Ok;
        });
    }

    // The program started as main starts it, with the settings in the named folder and the
    // translations of the build.
    TProgramStart Start(const QString& settingsFolder, const QStringList& arguments = {}) const
    {
        QDir().mkpath(Path(settingsFolder));
        TProgramStart start;
        start.Arguments = QStringList{QStringLiteral("QuorixLink")} + arguments;
        start.Settings = {SettingsFile(settingsFolder), LanguageFile(settingsFolder),
                          Path(settingsFolder + QStringLiteral("/credentials"))};
        start.ProgramFolder = QStringLiteral(QUORIX_TRANSLATIONS_DIR);
        return start;
    }
    QString SettingsFile(const QString& settingsFolder) const { return Path(settingsFolder + QStringLiteral("/user.ini")); }
    // The settings file as it stands; empty when there is none.
    QByteArray StoredSettings(const QString& settingsFolder) const
    {
        QFile file(SettingsFile(settingsFolder));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString LanguageFile(const QString& settingsFolder) const
    {
        return Path(settingsFolder + QStringLiteral("/settings.ini"));
    }
    void SetLanguage(const QString& settingsFolder, const QString& code) const
    {
        QDir().mkpath(Path(settingsFolder));
        QSettings(LanguageFile(settingsFolder), QSettings::IniFormat).setValue(QStringLiteral("Defaults/Language"), code);
    }

    // Runs the program's event loop with the step in it, as the user would act; the step ends by
    // closing the main window. The loop's result, or -1 when it had not ended after a generous while.
    static int RunWith(TRunningProgram& program, const std::function<void()>& step)
    {
        bool late = false;
        QTimer::singleShot(0, &program.MainForm(), step);
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&late] {
            late = true;
            QCoreApplication::exit(-1);
        });
        deadline.start(60000);
        const int result = program.Run();
        return late ? -1 : result;
    }

    QString WriteProject(const QString& name)
    {
        TProject project;
        project.SetFileName(Path(name));
        for (const char* layer : {"Ground floor", "First floor"})
            project.Layers().Add(QString::fromLatin1(layer));
        AddModule(project, TModuleType::KMQ16, 0x1409, 0x10);
        EXPECT_TRUE(project.Save(false));
        return project.FileName();
    }

    QMessageBox::StandardButton QuestionAnswer = QMessageBox::No;
};

} // namespace

// The catalogues took their texts while they were built, before the program installed the
// language: every action, category, parameter and program step was English in Dutch and French.
TEST_F(ProgramStartTest, TheCataloguesSpeakTheStoredLanguage)
{
    const char* actions = "Quorix.Actions.Loader";
    const char* steps = "Quorix.ProgramStepActions.Loader";
    for (const char* code : {"nl", "fr"}) {
        SCOPED_TRACE(code);
        const QString folder = QLatin1String(code);
        SetLanguage(folder, folder);
        QTranslator translation;
        ASSERT_TRUE(translation.load(TranslationFile(folder)));
        const auto translated = [&](const char* context, const char* text) {
            const QString result = translation.translate(context, text);
            EXPECT_FALSE(result.isEmpty() || result == QLatin1String(text)) << text << " is not translated";
            return result;
        };
        {
            TRunningProgram program(Start(folder));
            EXPECT_EQ(ActionsLoader->ActionMaps().Items(405)->Name(), translated(actions, "Start/stop timer"));
            EXPECT_EQ(ActionsLoader->Categories().Items(6)->Name(), translated(actions, "Lock / unlock"));
            EXPECT_EQ(ActionsLoader->Parameters().Items(1)->Name(), translated(actions, "Duration at short press"));
            const std::vector<TProgramStepActionMap>& maps = ProgramStepActionsLoader->ProgramStepActionMaps();
            EXPECT_EQ(maps.at(0).Name(), translated(steps, "Press (0.25s)"));
            EXPECT_EQ(maps.at(4).Name(), translated(steps, "Lock"));
            EXPECT_EQ(maps.at(217).Name(), Format(translated(steps, "%d hour(s)"), {1}));
            QCoreApplication::processEvents();
            EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
        }
        if (TestLanguage().isEmpty()) {
            EXPECT_EQ(Tr(actions, "Start/stop timer"), QStringLiteral("Start/stop timer"))
                << "the language ends with the program";
        }
    }
}

// A project with modules of types this version cannot show counted them "1 modules": the count
// now reads in the stored language, one module otherwise than two.
TEST_F(ProgramStartTest, TheModulesThisVersionCannotShowAreCountedInTheStoredLanguage)
{
    const struct
    {
        const char* Language;
        int Unknown;
        const char* Box; // its start
    } cases[] = {
        {"en", 1, "This project holds 1 module of a type that this version of QuorixLink cannot show (NOSUCH). "
                  "It stays "},
        {"en", 2, "This project holds 2 modules of types that this version of QuorixLink cannot show (NOSUCH). "
                  "They stay "},
        {"nl", 1, "Dit project bevat 1 module van een type dat deze versie van QuorixLink niet kan tonen (NOSUCH). "
                  "Deze module blijft "},
        {"nl", 2, "Dit project bevat 2 modules van types die deze versie van QuorixLink niet kan tonen (NOSUCH). "
                  "Ze blijven "},
        {"fr", 1, "Ce projet contient 1 module d'un type que cette version de QuorixLink ne peut pas afficher "
                  "(NOSUCH). Il reste "},
        {"fr", 2, "Ce projet contient 2 modules de types que cette version de QuorixLink ne peut pas afficher "
                  "(NOSUCH). Ils restent "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Language) + " " + std::to_string(c.Unknown));
        const QString folder = QStringLiteral("%1-%2").arg(QLatin1String(c.Language)).arg(c.Unknown);
        SetLanguage(folder, QLatin1String(c.Language));
        TProject written;
        written.SetFileName(Path(folder + QStringLiteral(".qzp")));
        AddModule(written, TModuleType::KMQ16, 0x1409, 0x10);
        for (int i = 0; i < c.Unknown; ++i)
            AddModule(written, TModuleType::KMQ22, 0x1409, uint8_t(0x20 + i));
        const QString xml = QString::fromUtf8(written.ExportStream());
        WriteFile(folder + QStringLiteral(".qzp"),
                  QString(xml).replace(QStringLiteral("type=\"KMQ22\""), QStringLiteral("type=\"NOSUCH\"")).toUtf8());
        Messages.clear();
        TRunningProgram program(Start(folder, {written.FileName()}));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Messages.isEmpty(); }, 10000));
        EXPECT_TRUE(Messages.first().startsWith(QString::fromUtf8(c.Box))) << Messages.join(u'|').toStdString();
    }
}

// The glass panels drew their factory labels only where the linker happened to take in the
// editor's drawing: once the program has started, every factory page is the editor's picture.
TEST_F(ProgramStartTest, GlassPanelsDrawTheirFactoryLabelsOnceTheProgramHasStarted)
{
    TOledPictureDrawer& drawer = OledFactoryPictureDrawer();
    const auto restore = qScopeGuard([&drawer, before = drawer] { drawer = before; });
    drawer = nullptr;
    TRunningProgram program(Start(QStringLiteral("panels")));
    const std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ38);
    auto* panel = dynamic_cast<TOledGlassPanel*>(module.get());
    ASSERT_NE(panel, nullptr);
    panel->FactoryDefaults();
    for (int p = 0; p < TOledGlassPanel::PageCount; ++p)
        EXPECT_TRUE(CanRedrawOledPicture(panel->PagePicture(p))) << "page " << p + 1;
}

// A project that made a box fail while it opened at start-up (a module type that Qt read as a
// picture to load) ended the program: the program starts, says so, and leaves the file closed.
TEST_F(ProgramStartTest, AProjectThatFailsWhileItOpensAtStartIsToldAndLeftClosed)
{
    TProject written;
    written.SetFileName(Path(QStringLiteral("failing.qzp")));
    AddModule(written, TModuleType::KMQ16, 0x1409, 0x10);
    AddModule(written, TModuleType::KMQ22, 0x1409, 0x20);
    const QString xml = QString::fromUtf8(written.ExportStream());
    WriteFile(QStringLiteral("failing.qzp"),
              QString(xml).replace(QStringLiteral("type=\"KMQ22\""), QStringLiteral("type=\"NOSUCH\"")).toUtf8());
    SetMessageBoxAnswerer([this](QMessageBox& box) {
        if (box.text().contains(QStringLiteral("NOSUCH")))
            throw std::bad_alloc();
        Messages << box.text();
        return QMessageBox::Ok;
    });
    SetLanguage(QStringLiteral("failing"), QStringLiteral("en"));
    TRunningProgram program(Start(QStringLiteral("failing"), {written.FileName()}));
    EXPECT_FALSE(program.MainForm().Project().Active());
    EXPECT_EQ(program.MainForm().Project().Modules().Count(), 0);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.first().startsWith(QStringLiteral("Failed to open project")))
        << Messages.first().toStdString();
}

// A missing or damaged translation started English without a word; a damaged settings file made
// the first start stop with "Cannot write the settings".
TEST_F(ProgramStartTest, OneNoticeTellsOfEverythingThatWentWrongAndTheProgramStartsInEnglish)
{
    SetMessageBoxAnswerer([this](QMessageBox& box) {
        Messages << box.text();
        // Shown, the box lays its text out as the user sees it.
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_TRUE(SaveScreenshot(box, QStringLiteral("StartNotice")));
        box.hide();
        return QMessageBox::Ok;
    });
    for (const bool damagedTranslation : {false, true}) {
        SCOPED_TRACE(damagedTranslation ? "a damaged translation" : "a missing translation");
        const QString folder = damagedTranslation ? QStringLiteral("damaged") : QStringLiteral("missing");
        SetLanguage(folder, QStringLiteral("nl"));
        WriteFile(folder + QStringLiteral("/user.ini"), "[General\nTcpPort=1\n");
        const QString programFolder = Path(folder + QStringLiteral("/program"));
        QDir().mkpath(programFolder);
        const QString translation = QDir::toNativeSeparators(programFolder + QStringLiteral("/QuorixLink_nl.qm"));
        if (damagedTranslation)
            WriteFile(folder + QStringLiteral("/program/QuorixLink_nl.qm"), "not a translation");
        Messages.clear();
        TLogCapture log;
        TProgramStart start = Start(folder);
        start.ProgramFolder = programFolder;
        TRunningProgram program(start);

        EXPECT_TRUE(program.MainForm().isVisible());
        EXPECT_EQ(ActionsLoader->ActionMaps().Items(405)->Name(), QStringLiteral("Start/stop timer"));
        EXPECT_EQ(program.MainForm().windowTitle().left(10), QStringLiteral("QuorixLink"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Messages.isEmpty(); }, 10000));
        QCoreApplication::processEvents();
        ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
        const QString settingsFile = QDir::toNativeSeparators(SettingsFile(folder));
        EXPECT_EQ(Messages.first(),
                  QStringLiteral("The translation file %1 is missing or damaged. QuorixLink starts in English.\n\n"
                                 "The settings file %2 is damaged. It was set aside as %2.damaged and the default "
                                 "settings are used.")
                      .arg(translation, settingsFile));
        EXPECT_EQ(TLogCapture::LinesWith(translation).size(), 1);
        const QString englishForms = QDir::toNativeSeparators(programFolder + QStringLiteral("/QuorixLink_en.qm"));
        EXPECT_EQ(TLogCapture::LinesWith(englishForms).size(), 1) << "the English forms of the texts with a count";
    }
}

// Opening a project wrote its folder and the recent list into the settings; a write that failed
// raised, nothing caught it and the program ended without a window. Closing it so showed the crash
// report.
TEST_F(ProgramStartTest, SettingsThatCannotBeWrittenAreToldOnceAndTheProgramGoesOn)
{
    struct TSettingsWrite
    {
        const char* Name;
        bool AtStart;
        std::function<void(TMainForm&)> Do;
        QMessageBox::StandardButton Answer = QMessageBox::No;
    };
    const std::vector<TSettingsWrite> writes = {
        {"opening a project named on the command line", true, [](TMainForm&) {}},
        {"closing the main window", false, [](TMainForm&) {}},
        {"a setting of the main window", false,
         [](TMainForm& form) { form.findChild<QCheckBox*>(QStringLiteral("chkHideDisabled"))->click(); }},
        {"the recent files", false,
         [](TMainForm& form) { form.findChild<QPushButton*>(QStringLiteral("btnRecentClear"))->click(); },
         QMessageBox::Yes},
        {"a column width", false,
         [](TMainForm& form) { form.findChild<QTreeView*>(QStringLiteral("VTA"))->header()->resizeSection(1, 222); }},
    };
    const QString project = WriteProject(QStringLiteral("House.qzp"));
    int row = 0;
    for (const TSettingsWrite& write : writes) {
        for (const bool fullDisk : {false, true}) {
            SCOPED_TRACE(std::string(write.Name) + (fullDisk ? " on a full disk" : " in a read-only folder"));
            const QString folder = QStringLiteral("settings%1").arg(row++);
            QDir().mkpath(Path(folder));
            {
                // An earlier run left its settings and a recent project.
                TApplicationSettings earlier({SettingsFile(folder), LanguageFile(folder), Path(folder + "/credentials")});
                earlier.SetLanguage(TProgramLanguage::langEnglish);
                earlier.SetHistory(0, project);
            }
            const QByteArray stored = StoredSettings(folder);
            Messages.clear();
            QuestionAnswer = write.Answer;
            std::optional<TUnwritableFolder> store;
            if (write.AtStart)
                store.emplace(fullDisk, Path(folder));
            if (store && !store->Holds())
                GTEST_SKIP() << "the folder takes new files whatever its permissions";
            TRunningProgram program(Start(folder, write.AtStart ? QStringList{project} : QStringList{}));
            if (write.AtStart) {
                EXPECT_TRUE(program.MainForm().Project().Active()) << Messages.join(u'|').toStdString();
            }
            const int result = RunWith(program, [&] {
                if (!write.AtStart)
                    store.emplace(fullDisk, Path(folder));
                write.Do(program.MainForm());
                program.MainForm().close();
            });
            ASSERT_TRUE(store);
            if (!store->Holds())
                GTEST_SKIP() << "the folder takes new files whatever its permissions";
            const QString reason = store->Reason();
            store.reset();
            EXPECT_EQ(result, 0) << "the program ended as the window closed";
            const QStringList told = Messages.filter(QStringLiteral("The settings could not be saved: "));
            ASSERT_EQ(told.size(), 1) << Messages.join(u'|').toStdString();
            EXPECT_TRUE(told.first().contains(reason)) << told.first().toStdString();
            QFile file(SettingsFile(folder));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), stored) << "the stored settings as they were";
        }
    }
}

// A value typed into the settings file with a comment after it, as ini files are written by hand,
// was refused with a notice and written back in quotes, comment and all, to be taken so from the
// next start on. The runs end before the main window closes: closing writes the settings, and Qt
// writes the whole file anew without its comments.
TEST_F(ProgramStartTest, AValueTypedWithACommentAfterItIsTakenAtEveryStart)
{
    const TTestCertificate certificate = TTestCertificate::Make();
    THttpsVersionPeer published(certificate, "200 OK", "999.0.0.0");
    const TTrustedCertificate trusted(certificate.Certificate);
    TUrlCatcher urls;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "Open");
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
    const QString folder = QStringLiteral("commented");
    QDir().mkpath(Path(folder));
    {
        // An earlier run left its settings; then the user typed the addresses into the file.
        TApplicationSettings earlier({SettingsFile(folder), LanguageFile(folder), Path(folder + "/credentials")});
        earlier.SetLanguage(TProgramLanguage::langEnglish);
    }
    const QByteArray typed = "VersionCheckEndpoint1=" + published.Url().toUtf8() + "\t; asks for the latest version\n"
                             "DownloadPage=https://127.0.0.1/page ; where the installers download\n";
    const QByteArray general = "[General]\n";
    const QByteArray saved = StoredSettings(folder);
    ASSERT_TRUE(saved.startsWith(general)) << saved.toStdString();
    const QByteArray edited = general + typed + saved.mid(general.size());
    WriteFile(folder + QStringLiteral("/user.ini"), edited);
    for (const char* start : {"the first start", "the next start"}) {
        SCOPED_TRACE(start);
        Messages.clear();
        urls.Urls.clear();
        TRunningProgram program(Start(folder));
        auto* download = program.MainForm().findChild<QPushButton*>(QStringLiteral("btnUpdateDownload"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !download->isHidden(); }, 20000)) << "the version check's address";
        QTest::mouseClick(download, Qt::LeftButton);
        EXPECT_EQ(urls.Urls, QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1/page"))});
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
        EXPECT_EQ(StoredSettings(folder), edited) << "the file as the user left it";
    }
}

// With the packet-log filter help open, closing the main window left the program running.
TEST_F(ProgramStartTest, ClosingTheMainWindowEndsTheProgramWhateverElseIsOpen)
{
    struct TOtherWindow
    {
        const char* Name;
        std::function<void(TLoggingForm&)> Open;
    };
    const std::vector<TOtherWindow> others = {
        {"the filter help of the packet log",
         [](TLoggingForm& log) { log.findChild<QPushButton*>(QStringLiteral("btnFilterHelp"))->click(); }},
        {"the packet log in its own window", [](TLoggingForm& log) { log.Detach(); }},
    };
    const QString project = WriteProject(QStringLiteral("House.qzp"));
    for (const TOtherWindow& other : others) {
        SCOPED_TRACE(other.Name);
        SetLanguage(QStringLiteral("close"), QStringLiteral("en"));
        Messages.clear();
        TRunningProgram program(Start(QStringLiteral("close"), {project}));
        const int result = RunWith(program, [&] {
            TMainForm& form = program.MainForm();
            form.Project().Modules().GetByAddress(0x10)->SetCaption(QStringLiteral("Kitchen"));
            EXPECT_TRUE(form.Project().HasChanges());
            other.Open(*form.LoggingForm());
            form.close();
        });
        EXPECT_EQ(result, 0) << "the program ended as the main window closed";
        EXPECT_EQ(Messages, QStringList{QStringLiteral("Do you want to save changes to your project before closing?")});
    }
}
