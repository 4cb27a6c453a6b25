#include "app/QxApp/Locale.h"

#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Core/Texts/ValueTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <memory>

namespace Quorix {

namespace {

std::unique_ptr<QTranslator>& InstalledTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

QString LanguageResourceFile(const QString& folder, TProgramLanguage language)
{
    return QDir(folder).filePath(QStringLiteral("QuorixLink_%1.qm").arg(LanguageToCode(language)));
}

bool InitLocale(const TApplicationSettings& settings, const QString& folder)
{
    std::unique_ptr<QTranslator>& installed = InstalledTranslator();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const TProgramLanguage language = settings.Language();
    if (language == TProgramLanguage::langEnglish)
        return false;
    auto translator = std::make_unique<QTranslator>();
    const QString programFolder = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    if (!translator->load(LanguageResourceFile(programFolder, language)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

} // namespace Quorix
