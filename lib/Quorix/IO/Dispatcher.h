#pragma once

#include "Quorix/IO/BusTypes.h"
#include "Quorix/IO/Packet.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

namespace Quorix {

// One queued send: a clone of the caller's frame, its completion callback and its delays (ms).
class TDispatchRequest
{
public:
    TDispatchRequest(const TPacket& packet, TBusDataEvent callback, int preDelay, int postDelay);

    TPacket& Packet() const { return *FPacket; }
    const TBusDataEvent& Callback() const { return FCallback; }
    int PreDelay() const { return FPreDelay; }
    int PostDelay() const { return FPostDelay; }

private:
    std::unique_ptr<TPacket> FPacket;
    TBusDataEvent FCallback;
    int FPreDelay;
    int FPostDelay;
};

class TDispatcherThread;

// The send queue of a bus and the sender thread that paces its requests and has each one
// written on the UI thread (the thread that created the dispatcher).
class TDispatcher
{
public:
    explicit TDispatcher(TCustomBus& bus);
    // Stops the sender thread and waits for it; requests still queued are freed unsent.
    ~TDispatcher();
    TDispatcher(const TDispatcher&) = delete;
    TDispatcher& operator=(const TDispatcher&) = delete;

    // Queues a clone of packet; any thread may call it.
    void DispatchPacket(const TPacket& packet, TBusDataEvent callback, int preDelay, int postDelay);
    // The oldest request, or nothing; the caller holds the lock.
    std::unique_ptr<TDispatchRequest> GetNextInQueue();
    // Frees every queued request; a request the thread has already taken is still written while
    // the bus stays connected.
    void ClearQueue();
    // The requests waiting to be sent; any thread may ask.
    int QueuedCount();
    void AcquireLock() { FQueueLock.lock(); }
    void ReleaseLock() { FQueueLock.unlock(); }

    TCustomBus& Bus() const { return FBus; }
    // Read it only while holding the lock.
    const std::deque<std::unique_ptr<TDispatchRequest>>& Queue() const { return FQueue; }

private:
    TCustomBus& FBus;
    std::deque<std::unique_ptr<TDispatchRequest>> FQueue;
    QMutex FQueueLock;
    std::unique_ptr<TDispatcherThread> FProcessor;
};

// The sender thread of a dispatcher. The thread object itself lives on the UI thread, which runs
// the writes handed to it as events of this object.
class TDispatcherThread : public QThread
{
public:
    // How long the thread waits for a request before it looks again.
    static constexpr int IdleWait = 200;

    explicit TDispatcherThread(TDispatcher& dispatcher);
    ~TDispatcherThread() override;

    // A request was queued.
    void Signal();
    // Ends the thread without waiting for the UI thread: a write it has handed to the UI thread
    // and that has not run yet is dropped. Called on the UI thread; returns when the thread ended.
    void Stop();

    TDispatcher& Dispatcher() const { return FDispatcher; }

    using TTime = std::chrono::steady_clock::time_point;

    // When a request taken at `now` is written: its pre-delay after the end of the previous write
    // (lastSend; none before the bus's first write), and no sooner than the previous request's
    // post-delay from now when other requests wait behind it or its pre-delay has not passed.
    static TTime WriteDue(TTime now, std::optional<TTime> lastSend, std::chrono::milliseconds preDelay,
                          std::chrono::milliseconds postDelay, bool more);

protected:
    void run() override;
    bool event(QEvent* event) override;

private:
    struct TUiCall;
    class TWriteEvent;

    bool Stopping() const;
    void Drain();
    // Sleeps until the given time; false when the thread was told to stop meanwhile.
    bool PauseUntil(TTime until);
    // Has the UI thread write the request, not before due, and run its callback; false when told
    // to stop.
    bool WriteOnUiThread(TTime due);
    void RunOnUiThread(TUiCall& call);

    std::unique_ptr<TDispatchRequest> FRequest;
    TDispatcher& FDispatcher;
    int FPostDelay = 0;
    // The end of the previous write, as the UI thread saw it.
    std::optional<TTime> FLastSend;

    // FStateLock guards the flags below; FWake wakes the thread for a request, a stop or the
    // end of a UI-thread write.
    mutable QMutex FStateLock;
    QWaitCondition FWake;
    bool FQueued = false;
    bool FStop = false;
    std::shared_ptr<TUiCall> FPending;
};

} // namespace Quorix
