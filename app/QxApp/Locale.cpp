#include "app/QxApp/Locale.h"

#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Core/Texts/ValueTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace Quorix {

namespace {

std::unique_ptr<QTranslator>& InstalledTranslator()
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

void Uninstall(std::unique_ptr<QTranslator>& translator)
{
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
}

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

bool InitLocale(const TApplicationSettings& settings, const QString& folder)
{
    Uninstall(InstalledTranslator());
    Uninstall(InstalledQtTranslator());
    const TProgramLanguage language = settings.Language();
    if (language == TProgramLanguage::langEnglish)
        return false;
    Install(InstalledQtTranslator(), QtTranslationFile(language));
    const QString programFolder = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    Install(InstalledTranslator(), LanguageResourceFile(programFolder, language));
    return InstalledTranslator() != nullptr;
}

} // namespace Quorix
