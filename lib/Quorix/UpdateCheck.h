#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QUrl;

// The online version check: the number of the latest published version, fetched over HTTPS, and
// its comparison with the running version.
namespace Quorix {

// A version number: four non-negative 32-bit numbers, most significant first ("11.10.6.0").
using TVersionNumbers = std::array<int32_t, 4>;

// How many endpoints the check asks in turn.
constexpr int VersionCheckEndpointCount = 3;

// The limits of one fetch. Tests shorten the time-out and trust their own certificate.
struct TVersionCheckOptions
{
    int TimeoutMs = 5000;
    // Trusted besides the system's certificate authorities.
    QList<QSslCertificate> CaCertificates;
};

struct TVersionText
{
    int StatusCode = 0; // 0 when no answer came
    QString Body;
};

// Four numbers joined by single dots, blanks around them allowed; a number above 2147483647 fails.
bool TryParseVersion(const QString& text, TVersionNumbers& numbers);

// Whether the compared version is newer, number by number. Raises "Malformed current version %s"
// or "Malformed compare version %s" for a text that does not parse.
bool IsNewerVersion(const QString& current, const QString& compared);

// An https address with a host: the only kind the check asks, and the only download page it opens.
bool IsHttpsAddress(const QUrl& url);

// HTTPS GET with a verified certificate, following redirects that stay on HTTPS, for at most the
// time-out. Only https URLs are asked; anything else, a failed connection, the time-out and a quit
// of the calling thread give status 0. Blocks the calling thread, which must be a QThread.
TVersionText FetchVersionText(const QString& url, const TVersionCheckOptions& options = {});

// The endpoints in order, empty ones skipped: the body, without blanks around it, of the first one
// that answers 200 to 299 with a version number; empty when none does. Never called on the UI
// thread: it blocks for one time-out per endpoint, unless its thread is stopped: interrupted
// (QThread::requestInterruption) and quit (QThread::quit), it gives up at once with an empty result.
QString GetLatestVersion(const QStringList& endpoints, const TVersionCheckOptions& options = {});

} // namespace Quorix
