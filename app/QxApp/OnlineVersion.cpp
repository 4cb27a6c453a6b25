/*
 * Fetches the published program version on a thread and reports whether it is newer than the
 * current one. Both constructors end in the one that takes a fetch function, so run() deals with
 * FFetch alone. It turns an empty version or a standard exception into HasError and queues the
 * result for the handler.
 */
#include "app/QxApp/OnlineVersion.h"

#include "Quorix/Exception.h"

#include <QMetaObject>

#include <exception>
#include <utility>

namespace Quorix {

QString GetOnlineVersion(const QStringList& endpoints, const TVersionCheckOptions& options)
{
    return GetLatestVersion(endpoints, options);
}

bool IsUpdateAvailable(const QString& currentVersion, const QString& onlineVersion)
{
    return IsNewerVersion(currentVersion, onlineVersion);
}

// The lambda holds copies of endpoints and options, because it runs after the constructor has
// returned.
TOnlineVersionThread::TOnlineVersionThread(QObject* receiver, THandler handler, const QStringList& endpoints,
                                           const QString& currentVersion, const TVersionCheckOptions& options)
    : TOnlineVersionThread(
          receiver, std::move(handler), [endpoints, options] { return GetOnlineVersion(endpoints, options); },
          currentVersion)
{
}

TOnlineVersionThread::TOnlineVersionThread(QObject* receiver, THandler handler, TFetch fetch,
                                           const QString& currentVersion)
    : FReceiver(receiver), FHandler(std::move(handler)), FFetch(std::move(fetch)), FCurrentVersion(currentVersion)
{
    // The finished signal needs a start first, so an object that is never started is not freed by
    // this.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TOnlineVersionThread::run()
{
    TOnlineVersionResult result;
    try {
        result.OnlineVersion = FFetch();
        if (result.OnlineVersion.isEmpty())
            result.HasError = true;
        else
            result.HasUpdate = IsUpdateAvailable(FCurrentVersion, result.OnlineVersion);
    } catch (const std::exception&) {
        // The fetch or the comparison may have thrown; after a failed comparison OnlineVersion
        // still holds the fetched text.
        result.HasUpdate = false;
        result.HasError = true;
    }
    // Queued to the thread object, which lives on the UI thread and is freed only after this call
    // (its deleteLater is posted when run has returned).
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            // Checked at delivery and not in run(), since the receiver can be destroyed while the
            // call waits in the queue.
            if (FReceiver && FHandler)
                FHandler(result);
        },
        Qt::QueuedConnection);
}

} // namespace Quorix
