/*
 * Finds the latest published version online and compares version numbers. GetLatestVersion asks
 * the endpoints one after another through FetchVersionText, which makes a blocking call of Qt's
 * asynchronous request by running a local event loop. An answer counts only with a 2xx status and
 * a body that TryParseVersion accepts; otherwise the next endpoint gets its turn. IsNewerVersion
 * uses the same parser but raises Exception where it fails.
 */
#include "Quorix/UpdateCheck.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <limits>

namespace Quorix {

bool TryParseVersion(const QString& text, TVersionNumbers& numbers)
{
    const QString version = text.trimmed();
    if (version.isEmpty())
        return false;
    TVersionNumbers parsed{};
    int dots = 0;
    int64_t current = 0;
    bool afterDot = true; // at the start a dot is as wrong as after another dot
    for (const QChar c : version) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            current = current * 10 + (c.unicode() - '0');
            // Tested after each digit, so current never exceeds 2147483647 before the next one,
            // and ten times that plus nine fits int64_t however long the text is.
            if (current > std::numeric_limits<int32_t>::max())
                return false;
            afterDot = false;
        } else if (c == QLatin1Char('.')) {
            // The limit of three dots also keeps the index below within 0 to 2; the fourth number
            // is stored after the loop.
            if (afterDot || dots == 3)
                return false;
            parsed[std::size_t(dots++)] = int32_t(current);
            current = 0;
            afterDot = true;
        } else {
            return false;
        }
    }
    if (dots != 3 || afterDot)
        return false;
    parsed[3] = int32_t(current);
    // Assigned only on success, so a failed parse leaves the caller's numbers as they were.
    numbers = parsed;
    return true;
}

bool IsNewerVersion(const QString& current, const QString& compared)
{
    TVersionNumbers currentNumbers;
    TVersionNumbers comparedNumbers;
    if (!TryParseVersion(current, currentNumbers))
        throw Exception(Format(Tr("Quorix.UpdateCheck", "Malformed current version %s"), {current}));
    if (!TryParseVersion(compared, comparedNumbers))
        throw Exception(Format(Tr("Quorix.UpdateCheck", "Malformed compare version %s"), {compared}));
    for (std::size_t i = 0; i < currentNumbers.size(); ++i)
        if (currentNumbers[i] != comparedNumbers[i])
            return comparedNumbers[i] > currentNumbers[i];
    return false;
}

bool IsHttpsAddress(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

TVersionText FetchVersionText(const QString& url, const TVersionCheckOptions& options)
{
    const QUrl address(url);
    if (!IsHttpsAddress(address))
        return {};

    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A copy, so the changes below leave the process-wide default alone.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!options.CaCertificates.isEmpty())
        tls.addCaCertificates(options.CaCertificates);
    request.setSslConfiguration(tls);

    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A silent server would hold the handshake or the answer for good.
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&timedOut, reply] {
        // Set before abort(), which emits finished and so ends the loop. An aborted reply counts
        // as finished too, and only this flag tells it from a real answer.
        timedOut = true;
        reply->abort();
    });
    deadline.start(options.TimeoutMs);
    // Once finished has been emitted, nothing but the deadline would end the loop.
    if (!reply->isFinished())
        loop.exec();
    // The time-out, or the thread was told to quit (QThread::quit ends every event loop of it).
    if (timedOut || !reply->isFinished())
        return {};
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), QString::fromUtf8(reply->readAll())};
}

QString GetLatestVersion(const QStringList& endpoints, const TVersionCheckOptions& options)
{
    for (const QString& endpoint : endpoints) {
        // QThread::quit ends the wait in hand; this flag keeps the next endpoint from being asked.
        if (QThread::currentThread()->isInterruptionRequested())
            break;
        if (endpoint.trimmed().isEmpty())
            continue;
        const TVersionText answer = FetchVersionText(endpoint.trimmed(), options);
        TVersionNumbers numbers;
        if (answer.StatusCode >= 200 && answer.StatusCode <= 299 && TryParseVersion(answer.Body, numbers))
            return answer.Body.trimmed();
    }
    return {};
}

} // namespace Quorix
