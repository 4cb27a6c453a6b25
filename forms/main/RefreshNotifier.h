#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>

namespace Quorix {

// Turns a burst of change signals into one notification on the UI thread, one delay after the
// first signal of the burst. A signal during the notification starts the next period. Signal may
// be called from any thread; the rest on the UI thread.
//
// A single-shot timer on the UI thread does the waiting, so that stopping never waits for another
// thread and no notification can reach an owner that has stopped it.
class TRefreshNotifier : public QObject
{
public:
    explicit TRefreshNotifier(int delayMs);
    ~TRefreshNotifier() override;

    void Signal();
    // No notification is delivered after Stop began; later signals are ignored.
    void Stop();
    int Delay() const { return FDelay; }

    std::function<void(TRefreshNotifier* sender)> OnNotify;

private:
    void Elapsed();

    int FDelay;
    QTimer FTimer;
    std::atomic<bool> FPending = false;
    std::atomic<bool> FStopped = false;
};

} // namespace Quorix
