#pragma once

#include <QTimer>

#include <deque>

namespace Quorix {

class TModule;

// Asks the queued modules for their status in the background, one module per Interval and only
// while the bus is active. A module not yet detected goes back to the end of the queue instead,
// so that it is asked once a scan has found it.
//
// The requests read module state, so they run on the UI thread: a single-shot UI-thread timer
// paces them in place of a worker thread's sleep. Nothing here ever waits, so stopping cannot
// deadlock, and a module that leaves the installation is taken out of the queue (Remove) before
// it could be asked.
class TRequestStatusThread
{
public:
    // The pause after each module, in milliseconds.
    static constexpr int DefaultInterval = 1500;

    TRequestStatusThread();
    TRequestStatusThread(const TRequestStatusThread&) = delete;
    TRequestStatusThread& operator=(const TRequestStatusThread&) = delete;

    int Interval() const { return FInterval; }
    void SetInterval(int value) { FInterval = value; }

    // Appends the module; a module may be queued more than once.
    void Queue(TModule* module);
    void ClearQueue();
    // Takes every entry of the module out of the queue.
    void Remove(const TModule* module);
    int QueueCount() const { return int(FQueue.size()); }
    // Set while the bus is connected; the requests wait while it is clear.
    bool Active() const { return FActive; }
    void SetActive(bool value);
    // Ends the requests for good; the queue is dropped.
    void Stop();

private:
    void Kick();
    void Step();

    std::deque<TModule*> FQueue;
    QTimer FPace;
    int FInterval = DefaultInterval;
    bool FActive = false;
    bool FStopped = false;
};

} // namespace Quorix
