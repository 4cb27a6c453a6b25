#pragma once

#include "Quorix/UpdateCheck.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

// The one-shot check for a newer program version, on a thread of its own.
namespace Quorix {

// The published version; empty when no endpoint gave one.
QString GetOnlineVersion(const QStringList& endpoints, const TVersionCheckOptions& options = {});
// Whether the published version is newer than the current one; raises on a malformed text.
bool IsUpdateAvailable(const QString& currentVersion, const QString& onlineVersion);

struct TOnlineVersionResult
{
    QString OnlineVersion;
    bool HasUpdate = false;
    // No version could be fetched, or a version text was malformed.
    bool HasError = false;
};

// Fetches the published version and compares it with the current one. Created not yet running;
// the creator starts it and lets go: the thread frees itself once it has ended. The result is
// handed to the handler on the receiver's (the UI) thread, before the thread is freed, and only
// while the receiver exists; nobody reads the thread object itself.
class TOnlineVersionThread : public QThread
{
public:
    using TFetch = std::function<QString()>;
    using THandler = std::function<void(const TOnlineVersionResult&)>;

    // Asks the endpoints in turn (GetOnlineVersion).
    TOnlineVersionThread(QObject* receiver, THandler handler, const QStringList& endpoints,
                         const QString& currentVersion, const TVersionCheckOptions& options = {});
    // Takes the published version from fetch, which runs on the thread.
    TOnlineVersionThread(QObject* receiver, THandler handler, TFetch fetch, const QString& currentVersion);

protected:
    void run() override;

private:
    QPointer<QObject> FReceiver;
    THandler FHandler;
    TFetch FFetch;
    QString FCurrentVersion;
};

} // namespace Quorix
