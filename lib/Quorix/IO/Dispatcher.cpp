#include "Quorix/IO/Dispatcher.h"

#include "Quorix/IO/CustomBus.h"

#include <QDeadlineTimer>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>

namespace Quorix {

namespace {

// How long the sender thread watches for the end of a UI-thread write before it sleeps.
constexpr std::chrono::microseconds WriteSpin{50};

} // namespace

TDispatchRequest::TDispatchRequest(const TPacket& packet, TBusDataEvent callback, int preDelay, int postDelay)
    : FPacket(packet.Clone()), FCallback(std::move(callback)), FPreDelay(preDelay), FPostDelay(postDelay)
{
}

TDispatcher::TDispatcher(TCustomBus& bus) : FBus(bus), FProcessor(std::make_unique<TDispatcherThread>(*this))
{
    FProcessor->start(QThread::HighPriority);
}

TDispatcher::~TDispatcher()
{
    FProcessor->Stop();
}

void TDispatcher::DispatchPacket(const TPacket& packet, TBusDataEvent callback, int preDelay, int postDelay)
{
    auto request = std::make_unique<TDispatchRequest>(packet, std::move(callback), preDelay, postDelay);
    {
        QMutexLocker lock(&FQueueLock);
        FQueue.push_back(std::move(request));
    }
    FProcessor->Signal();
}

std::unique_ptr<TDispatchRequest> TDispatcher::GetNextInQueue()
{
    if (FQueue.empty())
        return nullptr;
    auto request = std::move(FQueue.front());
    FQueue.pop_front();
    return request;
}

int TDispatcher::QueuedCount()
{
    QMutexLocker lock(&FQueueLock);
    return int(FQueue.size());
}

void TDispatcher::ClearQueue()
{
    std::deque<std::unique_ptr<TDispatchRequest>> dropped;
    QMutexLocker lock(&FQueueLock);
    dropped.swap(FQueue);
}

// A write handed to the UI thread. It owns the request, so the frame stays valid for the UI
// thread even when the sender thread stops meanwhile.
struct TDispatcherThread::TUiCall
{
    std::unique_ptr<TDispatchRequest> Request;
    std::atomic<bool> Done = false; // written under FStateLock
    bool Abandoned = false; // set by Stop; both Stop and the call run on the UI thread
};

TDispatcherThread::TDispatcherThread(TDispatcher& dispatcher) : FDispatcher(dispatcher) {}

TDispatcherThread::~TDispatcherThread()
{
    qCDebug(lcBus) << "TDispatcherThread.Destroy";
}

void TDispatcherThread::Signal()
{
    QMutexLocker lock(&FStateLock);
    FQueued = true;
    FWake.wakeAll();
}

void TDispatcherThread::Stop()
{
    {
        QMutexLocker lock(&FStateLock);
        FStop = true;
        if (FPending)
            FPending->Abandoned = true;
        FWake.wakeAll();
    }
    wait();
}

bool TDispatcherThread::Stopping() const
{
    QMutexLocker lock(&FStateLock);
    return FStop;
}

void TDispatcherThread::run()
{
    for (;;) {
        {
            QMutexLocker lock(&FStateLock);
            if (!FQueued && !FStop)
                FWake.wait(&FStateLock, IdleWait);
            if (FStop)
                break;
            if (!FQueued)
                continue;
            // Reset before draining, so that a request queued while the drain runs wakes the
            // thread again instead of waiting for a later one.
            FQueued = false;
        }
        Drain();
    }
    qCDebug(lcBus) << "Outside not Terminated";
}

void TDispatcherThread::Drain()
{
    using namespace std::chrono;
    const TCustomBus& bus = FDispatcher.Bus();
    for (;;) {
        FDispatcher.AcquireLock();
        if (Stopping() || FDispatcher.Queue().empty() || bus.ShouldStopImmediately()) {
            FDispatcher.ReleaseLock();
            return;
        }
        FRequest = FDispatcher.GetNextInQueue();
        const bool more = !FDispatcher.Queue().empty();
        FDispatcher.ReleaseLock();

        // Before the first write the elapsed time is larger than any delay.
        const int64_t elapsed = FLastSend ? duration_cast<milliseconds>(steady_clock::now() - *FLastSend).count()
                                          : std::numeric_limits<int>::max();
        const int64_t pause = PauseBeforeWrite(elapsed, FRequest->PreDelay(), FPostDelay, more);
        if (pause > 0 && !Pause(pause)) {
            FRequest.reset();
            return;
        }
        const int postDelay = FRequest->PostDelay();
        if (!WriteOnUiThread())
            return;
        FLastSend = steady_clock::now();
        FPostDelay = postDelay;
    }
}

int64_t TDispatcherThread::PauseBeforeWrite(int64_t elapsed, int64_t preDelay, int64_t postDelay, bool more)
{
    if (!more && elapsed >= preDelay)
        return 0;
    return std::max<int64_t>({postDelay, std::min(preDelay, preDelay - elapsed), 0});
}

bool TDispatcherThread::Pause(int64_t ms)
{
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QMutexLocker lock(&FStateLock);
    while (!FStop && !deadline.hasExpired())
        FWake.wait(&FStateLock, deadline);
    return !FStop;
}

// The UI thread runs the write through a queued call while this thread waits for it, or for
// Stop: a bus that is closed or destroyed on the UI thread never waits for this thread to
// finish a call that the UI thread itself would have to run.
bool TDispatcherThread::WriteOnUiThread()
{
    auto call = std::make_shared<TUiCall>();
    call->Request = std::move(FRequest);
    {
        QMutexLocker lock(&FStateLock);
        if (FStop)
            return false;
        FPending = call;
    }
    QMetaObject::invokeMethod(&FDispatcher.Bus(), [this, call] { RunOnUiThread(this, call); }, Qt::QueuedConnection);
    // A write takes the UI thread some microseconds: watching for it first spares the thread
    // a sleep and a wake-up per frame when frames go out back to back.
    const auto spinUntil = std::chrono::steady_clock::now() + WriteSpin;
    while (!call->Done && std::chrono::steady_clock::now() < spinUntil) {
    }
    QMutexLocker lock(&FStateLock);
    while (!call->Done && !FStop)
        FWake.wait(&FStateLock);
    FPending.reset();
    return call->Done;
}

void TDispatcherThread::RunOnUiThread(TDispatcherThread* thread, const std::shared_ptr<TUiCall>& call)
{
    // Once abandoned, the thread and the bus may be gone: touch neither.
    if (call->Abandoned)
        return;
    TCustomBus& bus = thread->FDispatcher.Bus();
    const TDispatchRequest& request = *call->Request;
    std::exception_ptr failure;
    // A connection that ended after the request was taken reported its end itself: the request
    // goes unsent and without its callback, like the ones that the end freed from the queue.
    const bool ended = !bus.Connected() && !bus.ShouldStopImmediately();
    try {
        if (!ended) {
            bus.SendBlocking(request.Packet());
            if (!call->Abandoned && request.Callback())
                request.Callback()(&bus, request.Packet());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!call->Abandoned) {
        QMutexLocker lock(&thread->FStateLock);
        call->Done = true;
        thread->FWake.wakeAll();
    }
    // The sender thread goes on with the queue; the failure goes to the UI thread's error
    // handling (the application's event notification hook).
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace Quorix
