#include "Quorix/IO/Dispatcher.h"

#include "Quorix/IO/CustomBus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

#include <algorithm>
#include <atomic>
#include <exception>

namespace Quorix {

namespace {

// How long the sender thread watches for the end of a UI-thread write before it sleeps.
constexpr std::chrono::microseconds WriteSpin{50};

// How early a paced write is handed to the UI thread. The sender thread wakes from its pause, and
// the UI thread from its wait for events, each some tenths of a millisecond after it is woken
// (more on a busy machine): handed over this much ahead, the write waits out the rest on the UI
// thread and leaves when it is due instead of that much later, at the cost of the UI thread
// watching the clock for at most this long per frame.
constexpr std::chrono::microseconds HandOverLead{500};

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
    TTime Due;
    std::optional<TTime> WriteEnd; // set by the UI thread before Done
    std::atomic<bool> Done = false; // written under FStateLock
    bool Abandoned = false; // set by Stop; both Stop and the call run on the UI thread
};

class TDispatcherThread::TWriteEvent : public QEvent
{
public:
    explicit TWriteEvent(std::shared_ptr<TUiCall> call) : QEvent(EventType()), Call(std::move(call)) {}

    static QEvent::Type EventType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    const std::shared_ptr<TUiCall> Call;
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

        const TTime now = steady_clock::now();
        const TTime due = WriteDue(now, FLastSend, milliseconds(FRequest->PreDelay()), milliseconds(FPostDelay), more);
        if (due - HandOverLead > now && !PauseUntil(due - HandOverLead)) {
            FRequest.reset();
            return;
        }
        const int postDelay = FRequest->PostDelay();
        if (!WriteOnUiThread(due))
            return;
        FPostDelay = postDelay;
    }
}

TDispatcherThread::TTime TDispatcherThread::WriteDue(TTime now, std::optional<TTime> lastSend,
                                                    std::chrono::milliseconds preDelay,
                                                    std::chrono::milliseconds postDelay, bool more)
{
    // Before the first write nothing holds the request back.
    if (!lastSend)
        return now;
    const TTime preDelayEnd = *lastSend + preDelay;
    if (!more && now >= preDelayEnd)
        return now;
    return std::max(now + postDelay, preDelayEnd);
}

bool TDispatcherThread::PauseUntil(TTime until)
{
    const QDeadlineTimer deadline(until, Qt::PreciseTimer);
    QMutexLocker lock(&FStateLock);
    while (!FStop && !deadline.hasExpired())
        FWake.wait(&FStateLock, deadline);
    return !FStop;
}

// The UI thread runs the write as an event while this thread waits for it, or for Stop: a bus
// that is closed or destroyed on the UI thread never waits for this thread to finish a call that
// the UI thread itself would have to run.
bool TDispatcherThread::WriteOnUiThread(TTime due)
{
    auto call = std::make_shared<TUiCall>();
    call->Request = std::move(FRequest);
    call->Due = due;
    {
        QMutexLocker lock(&FStateLock);
        if (FStop)
            return false;
        FPending = call;
    }
    // Ahead of the other events that wait for the UI thread: the write is due.
    QCoreApplication::postEvent(this, new TWriteEvent(call), Qt::HighEventPriority);
    // A write takes the UI thread some microseconds: watching for it first spares the thread
    // a sleep and a wake-up per frame when frames go out back to back.
    const auto spinUntil = std::chrono::steady_clock::now() + WriteSpin;
    while (!call->Done && std::chrono::steady_clock::now() < spinUntil) {
    }
    QMutexLocker lock(&FStateLock);
    while (!call->Done && !FStop)
        FWake.wait(&FStateLock);
    FPending.reset();
    if (!call->Done)
        return false;
    // A request that wrote nothing, or whose write raised, counts from now.
    FLastSend = call->WriteEnd.value_or(std::chrono::steady_clock::now());
    return true;
}

bool TDispatcherThread::event(QEvent* event)
{
    if (event->type() != TWriteEvent::EventType())
        return QThread::event(event);
    RunOnUiThread(*static_cast<TWriteEvent*>(event)->Call);
    return true;
}

void TDispatcherThread::RunOnUiThread(TUiCall& call)
{
    // Once abandoned, the bus may be gone: touch it no more.
    if (call.Abandoned)
        return;
    // Handed over ahead of its time: the frame leaves when it is due, never before.
    while (std::chrono::steady_clock::now() < call.Due) {
    }
    TCustomBus& bus = FDispatcher.Bus();
    const TDispatchRequest& request = *call.Request;
    std::exception_ptr failure;
    // A connection that ended after the request was taken reported its end itself: the request
    // goes unsent and without its callback, like the ones that the end freed from the queue.
    const bool ended = !bus.Connected() && !bus.ShouldStopImmediately();
    try {
        if (!ended) {
            bus.SendBlocking(request.Packet());
            call.WriteEnd = std::chrono::steady_clock::now();
            if (!call.Abandoned && request.Callback())
                request.Callback()(&bus, request.Packet());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!call.Abandoned) {
        QMutexLocker lock(&FStateLock);
        call.Done = true;
        FWake.wakeAll();
    }
    // The sender thread goes on with the queue; the failure goes to the UI thread's error
    // handling (the application's event notification hook).
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace Quorix
