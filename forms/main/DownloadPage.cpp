/*
 * Reads the download page from the settings, accepts it only as an https address, and has the
 * desktop open it.
 */
#include "forms/main/DownloadPage.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/UpdateCheck.h"

#include <QDesktopServices>

namespace Quorix {

QUrl DownloadPageUrl(const TApplicationSettings& settings)
{
    // Strict mode does not repair a malformed address; only surrounding blanks are forgiven.
    const QUrl page(settings.DownloadPage().trimmed(), QUrl::StrictMode);
    return IsHttpsAddress(page) ? page : QUrl();
}

void OpenDownloadPageUrl(const QUrl& page)
{
    if (!QDesktopServices::openUrl(page))
        ShowError(Format(Tr("QxMain", "The download page %s could not be opened."), {page.toDisplayString()}));
}

} // namespace Quorix
