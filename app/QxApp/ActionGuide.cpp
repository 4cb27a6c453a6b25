/*
 * Builds the addresses of an action's guide page and hands them to an opener. ShowActionGuide
 * looks for the local file first and works out the online address only when that file is missing;
 * the address builders return an empty URL to mean there is nothing to open. Every opening goes
 * through one replaceable opener kept for the whole process.
 */
#include "app/QxApp/ActionGuide.h"

#include "app/QxApp/Folders.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Core/Texts/ValueTexts.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace Quorix {

namespace {

TUrlOpener& GuideUrlOpener()
{
    // Created on first use and kept until the program ends. SetUrlOpener writes it and
    // OpenGuideUrl reads it at each call, so a change counts from the next opening.
    static TUrlOpener opener;
    return opener;
}

bool OpenGuideUrl(const QUrl& url)
{
    const TUrlOpener& opener = GuideUrlOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

} // namespace

void SetUrlOpener(TUrlOpener opener)
{
    GuideUrlOpener() = std::move(opener);
}

bool OpenWithDesktop(const QUrl& url)
{
    return OpenGuideUrl(url);
}

QString ActionGuideFileName(TProgramLanguage language)
{
    return Format(QStringLiteral("guide_quorix_actions_descriptions_%s.html"), {LanguageToCode(language)});
}

QString ActionGuideAnchor(int actionNumber)
{
    return QStringLiteral("act_") + Format(QStringLiteral("%.4d"), {actionNumber});
}

QUrl LocalActionGuideUrl(const QString& manualsFolder, TProgramLanguage language, int actionNumber)
{
    const QFileInfo file(QDir(manualsFolder).filePath(ActionGuideFileName(language)));
    if (!file.isFile())
        return QUrl();
    QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    url.setFragment(ActionGuideAnchor(actionNumber));
    return url;
}

QUrl OnlineActionGuideUrl(const QString& location, TProgramLanguage language)
{
    QUrl url(location.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return QUrl();
    QString path = url.path();
    // Without the slash the file name would run into the last folder, so /docs becomes /docs/
    // before the name is added.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // The file name is one path segment, whatever it holds.
    url.setPath(path + QString::fromUtf8(QUrl::toPercentEncoding(ActionGuideFileName(language))), QUrl::TolerantMode);
    // A query or fragment in the configured location is not carried over to the address of the
    // guide file.
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

void ShowActionGuide(int actionNumber, const TApplicationSettings& settings, const QString& manualsFolder)
{
    const TProgramLanguage language = settings.Language();
    const QString folder = manualsFolder.isEmpty() ? GetManualsFolder() : manualsFolder;
    const QString failed = Tr("QxApp", "Failed to open information for this action.");
    const QUrl local = LocalActionGuideUrl(folder, language, actionNumber);
    if (!local.isEmpty()) {
        // Once the local file exists, a failed opening ends here with the message; the online copy
        // is not tried.
        if (!OpenGuideUrl(local))
            ShowError(failed);
        return;
    }
    const QUrl online = OnlineActionGuideUrl(settings.ActionGuideLocation(), language);
    if (online.isEmpty())
        ShowError(failed);
    else
        OpenGuideUrl(online);
}

} // namespace Quorix
