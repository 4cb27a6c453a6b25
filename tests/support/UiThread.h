#pragma once

#include "Quorix/Exception.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace QuorixTest {

// Runs the UI thread's event loop until done() holds; false when timeoutMs passed first. Unlike
// QTest::qWaitFor it does not sleep between events, so that calls the sender thread hands to the
// UI thread run at once.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QTimer tick; // wakes the loop at least every millisecond
    tick.start(1);
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the UI thread's event loop for ms milliseconds.
inline void RunEventLoop(int ms)
{
    WaitUntil([] { return false; }, ms);
}

// Runs the UI thread's events until done() holds or timeoutMs passed, and collects in failures
// the messages of the exceptions that they let through (as the application's event hook would).
inline void PumpCatching(QStringList& failures, const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        try {
            QCoreApplication::processEvents();
        } catch (const Quorix::Exception& e) {
            failures << e.Message();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace QuorixTest
