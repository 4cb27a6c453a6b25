#pragma once

#include <QUrl>

namespace Quorix {

class TApplicationSettings;

// The web page that offers the latest version of QuorixLink: the setting "DownloadPage" when it is
// an https address, else an empty URL. No page is built in.
QUrl DownloadPageUrl(const TApplicationSettings& settings);

// Opens the page in the desktop's browser; a page that does not open is reported.
void OpenDownloadPageUrl(const QUrl& page);

} // namespace Quorix
