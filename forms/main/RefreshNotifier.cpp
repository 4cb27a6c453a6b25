#include "forms/main/RefreshNotifier.h"

#include <QMetaObject>

namespace Quorix {

TRefreshNotifier::TRefreshNotifier(int delayMs) : FDelay(delayMs)
{
    FTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the notification comes one whole delay after the
    // burst's first signal, never before.
    FTimer.setTimerType(Qt::PreciseTimer);
    FTimer.setInterval(delayMs);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Elapsed(); });
}

TRefreshNotifier::~TRefreshNotifier()
{
    Stop();
}

void TRefreshNotifier::Signal()
{
    if (FStopped || FPending.exchange(true))
        return;
    // The first signal of a burst starts the period on the UI thread, whichever thread signals.
    QMetaObject::invokeMethod(this, [this] {
        if (!FStopped)
            FTimer.start();
    }, Qt::AutoConnection);
}

void TRefreshNotifier::Stop()
{
    FStopped = true;
    FTimer.stop();
}

void TRefreshNotifier::Elapsed()
{
    FPending = false;
    if (!FStopped && OnNotify)
        OnNotify(this);
}

} // namespace Quorix
