/*
 * Swaps the application's translators so that the interface texts follow the stored language.
 * StartLocale and InitLocale both go through Apply, which takes out what an earlier call installed
 * and then layers the English count forms, the program's translation and Qt's own. Function-local
 * statics own the translators between calls; a null one means that nothing is installed in that
 * slot. StartLocale also records the outcome for RunningLanguage, which InitLocale does not.
 */
#include "app/QxApp/Locale.h"

#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Core/Texts/ValueTexts.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

#include <memory>

namespace Quorix {

namespace {

Q_LOGGING_CATEGORY(lcLocale, "quorix.locale")

QString ProgramFolder(const QString& folder)
{
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

std::unique_ptr<QTranslator>& InstalledTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// The English forms of the texts with a count ("1 module", "2 modules"), under every language: a
// language's translation that lacks such a text still shows its English right.
std::unique_ptr<QTranslator>& InstalledEnglishForms()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// Qt's own texts (standard buttons, file dialogs, key names) from Qt's translation of the language.
std::unique_ptr<QTranslator>& InstalledQtTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

TProgramLanguage& Running()
{
    static TProgramLanguage language = TProgramLanguage::langEnglish;
    return language;
}

// Qt keeps a bare pointer to an installed translator, so it is removed from the application before
// it is destroyed. An empty slot is skipped, which lets UninstallAll run before anything was
// installed.
void Uninstall(std::unique_ptr<QTranslator>& translator)
{
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
}

// Leaves the slot as it was when the file cannot be loaded; Apply empties the slots first and so
// can read a null slot as failure. The move hands over ownership only, so the address given to Qt
// stays valid.
void Install(std::unique_ptr<QTranslator>& installed, const QString& fileName)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(fileName))
        return;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
}

} // namespace

QString LanguageResourceFile(const QString& folder, TProgramLanguage language)
{
    return QDir(folder).filePath(QStringLiteral("QuorixLink_%1.qm").arg(LanguageToCode(language)));
}

QString QtTranslationFile(TProgramLanguage language)
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        .filePath(QStringLiteral("qtbase_%1.qm").arg(LanguageToCode(language)));
}

namespace {

void UninstallAll()
{
    Uninstall(InstalledTranslator());
    Uninstall(InstalledQtTranslator());
    Uninstall(InstalledEnglishForms());
}

// The translation file of the language that could not be installed, or empty.
QString Apply(TProgramLanguage language, const QString& folder)
{
    UninstallAll();
    const QString englishForms = LanguageResourceFile(ProgramFolder(folder), TProgramLanguage::langEnglish);
    // Qt asks the translator installed last first, so the English forms go in before the
    // language's own and are reached only for texts it lacks.
    Install(InstalledEnglishForms(), englishForms);
    if (!InstalledEnglishForms())
        qCWarning(lcLocale).noquote()
            << QStringLiteral("The translation file %1 is missing or damaged: a count of one reads as many")
                   .arg(QDir::toNativeSeparators(englishForms));
    if (language == TProgramLanguage::langEnglish)
        return QString();
    const QString fileName = LanguageResourceFile(ProgramFolder(folder), language);
    Install(InstalledTranslator(), fileName);
    if (!InstalledTranslator()) {
        qCWarning(lcLocale).noquote()
            << QStringLiteral("The translation file %1 is missing or damaged: the interface is English")
                   .arg(QDir::toNativeSeparators(fileName));
        return fileName;
    }
    // Reached only with the program's translation in place. A language without a Qt file is no
    // failure: the slot stays null and the result is still empty.
    Install(InstalledQtTranslator(), QtTranslationFile(language));
    return QString();
}

} // namespace

bool InitLocale(const TApplicationSettings& settings, const QString& folder)
{
    const TProgramLanguage language = settings.Language();
    // English gives false too, although Apply then reports no missing file.
    return Apply(language, folder).isEmpty() && language != TProgramLanguage::langEnglish;
}

QString StartLocale(const TApplicationSettings& settings, const QString& folder)
{
    const TProgramLanguage language = settings.Language();
    const QString missing = Apply(language, folder);
    Running() = missing.isEmpty() ? language : TProgramLanguage::langEnglish;
    if (missing.isEmpty())
        return QString();
    // The failed language is not installed at this point, so the notice itself comes out in
    // English.
    return Format(Tr("QxApp", "The translation file %s is missing or damaged. QuorixLink starts in English."),
                  {QDir::toNativeSeparators(missing)});
}

TProgramLanguage RunningLanguage()
{
    return Running();
}

void ReleaseLocale()
{
    UninstallAll();
    Running() = TProgramLanguage::langEnglish;
}

} // namespace Quorix
