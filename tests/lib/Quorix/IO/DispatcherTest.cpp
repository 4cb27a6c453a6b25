#include "Quorix/IO/Dispatcher.h"
#include "Quorix/IO/SerialBus.h"
#include "support/DeadlockGuard.h"
#include "support/LoopBus.h"
#include "support/PacketHelpers.h"
#include "support/PtyPeer.h"
#include "support/UiThread.h"

#include <QThread>

#include <gtest/gtest.h>

#include <random>
#include <semaphore>
#include <thread>

using namespace Quorix;
using namespace QuorixTest;
using namespace std::chrono;

namespace {

const TPacket Relay = Frame(TPriority::yqHigh, 0x21, {0x02, 0x01});
constexpr int FrameSize = 8;

int QueuedCount(TCustomBus& bus)
{
    bus.Dispatcher().AcquireLock();
    const int count = int(bus.Dispatcher().Queue().size());
    bus.Dispatcher().ReleaseLock();
    return count;
}

int64_t Ms(TPtyPeer::TClock::duration d)
{
    return duration_cast<milliseconds>(d).count();
}

// Pacing as the far end of a pseudo-terminal sees it, with the delays shortened.
class SenderPacing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.IsValid());
        bus.SetPort(peer.Path());
        bus.Open();
        ASSERT_TRUE(bus.Connected());
    }

    // The arrival time of each of `frames` frames of FrameSize bytes.
    std::vector<TPtyPeer::TClock::time_point> Arrivals(std::size_t frames)
    {
        EXPECT_TRUE(WaitUntil([&] { return peer.ReceivedCount() >= frames * FrameSize; }, 3000));
        std::vector<TPtyPeer::TClock::time_point> times;
        std::size_t bytes = 0;
        for (const auto& arrival : peer.Arrivals()) {
            bytes += arrival.Bytes.size();
            while (times.size() < bytes / FrameSize)
                times.push_back(arrival.At);
        }
        return times;
    }

    // Tolerances of a measured gap on a busy machine: the peer's reader thread wakes up late
    // now and then, so that one gap looks shorter and the next one longer.
    static constexpr int64_t Jitter = 12;
    static constexpr int64_t Slack = 60;

    TPtyPeer peer;
    TSerialBus bus;
};

} // namespace

TEST_F(SenderPacing, FramesQueuedTogetherLeaveTheSendDelayApartAndTheFirstAtOnce)
{
    bus.SetSendDelay(40);
    const auto start = TPtyPeer::TClock::now();
    for (int i = 0; i < 3; ++i)
        bus.Send(Relay);
    const auto at = Arrivals(3);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_LT(Ms(at[0] - start), Slack);
    EXPECT_GE(Ms(at[2] - at[0]), 2 * 40 - Jitter);
    for (int i = 1; i < 3; ++i) {
        EXPECT_GE(Ms(at[i] - at[i - 1]), 40 - Jitter);
        EXPECT_LT(Ms(at[i] - at[i - 1]), 40 + Slack);
    }
    EXPECT_EQ(peer.Received().size(), 3u * FrameSize);
}

TEST_F(SenderPacing, PostDelayHoldsBackTheNextFrameOnlyWhileItsPreDelayRuns)
{
    // Long delays, so that a late wake-up of this thread cannot move a send to the other side of
    // the pre-delay.
    constexpr int PreDelay = 200;
    constexpr int PostDelay = 150;

    // Queued 10 ms after the first write: within the pre-delay, so it waits the post-delay.
    bus.Send(Relay, nullptr, PreDelay, PostDelay);
    ASSERT_TRUE(WaitUntil([&] { return peer.ReceivedCount() >= FrameSize; }, 1000));
    RunEventLoop(10);
    bus.Send(Relay, nullptr, PreDelay, 0);
    auto at = Arrivals(2);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_GE(Ms(at[1] - at[0]), PostDelay - Jitter);
    EXPECT_LT(Ms(at[1] - at[0]), PostDelay + 10 + Slack);

    // Queued after the pre-delay has passed, with nothing else waiting: it leaves at once.
    bus.Send(Relay, nullptr, PreDelay, PostDelay);
    ASSERT_TRUE(WaitUntil([&] { return peer.ReceivedCount() >= 3 * FrameSize; }, 1000));
    RunEventLoop(PreDelay + 30);
    const auto queued = TPtyPeer::TClock::now();
    bus.Send(Relay, nullptr, PreDelay, 0);
    at = Arrivals(4);
    ASSERT_EQ(at.size(), 4u);
    EXPECT_LT(Ms(at[3] - queued), Slack);
}

TEST(Dispatcher, CallbackRunsOnceOnTheUiThreadAfterOnSend)
{
    TLoopBus bus;
    bus.Open();
    QStringList events;
    QThread* callbackThread = nullptr;
    bus.OnSend = [&](TCustomBus*, const TPacket& p) { events << "send " + p.ToString(); };
    bus.Send(Relay, [&](TCustomBus* sender, const TPacket& p) {
        EXPECT_EQ(sender, &bus);
        events << "callback " + p.ToString();
        callbackThread = QThread::currentThread();
    });
    ASSERT_TRUE(WaitUntil([&] { return events.size() >= 2; }, 1000));
    RunEventLoop(10);
    const QString frame = Relay.ToString();
    EXPECT_EQ(events, QStringList({"send " + frame, "callback " + frame}));
    EXPECT_EQ(callbackThread, QCoreApplication::instance()->thread());
}

TEST(Dispatcher, ClearQueueDuringAPauseFreesTheQueuedButWritesTheTakenRequest)
{
    TLoopBus bus;
    bus.Open();
    bus.SetSendDelay(100);
    int callbacks = 0;
    for (uint8_t address : {0x01, 0x02, 0x03})
        bus.Send(Frame(TPriority::yqHigh, address, {0x02}), [&](TCustomBus*, const TPacket&) { ++callbacks; });
    // The first leaves at once; the second is taken and waits out the send delay.
    ASSERT_TRUE(WaitUntil([&] { return bus.Written.size() == 1 && QueuedCount(bus) == 1; }, 1000));
    bus.Dispatcher().ClearQueue();
    EXPECT_EQ(QueuedCount(bus), 0);
    ASSERT_TRUE(WaitUntil([&] { return bus.Written.size() == 2; }, 1000));
    RunEventLoop(150);
    ASSERT_EQ(bus.Written.size(), 2u);
    EXPECT_EQ(bus.Written[1].Address(), 0x02);
    EXPECT_EQ(callbacks, 2);
}

TEST(Dispatcher, FailedWritesReachTheUiThreadAndTheQueueIsStillServed)
{
    TLoopBus bus;
    bus.Open();
    std::vector<uint8_t> called;
    const auto callback = [&](TCustomBus*, const TPacket& p) { called.push_back(p.Address()); };

    // A write that raises.
    bus.OnWrite = [](TPacket& p) {
        if (p.Address() == 0x01)
            throw EBusError("Write refused");
    };
    bus.Send(Frame(TPriority::yqHigh, 0x01, {0x02}), callback);
    bus.Send(Frame(TPriority::yqHigh, 0x02, {0x02}), callback);
    QStringList failures;
    PumpCatching(failures, [&] { return called.size() == 1; }, 2000);
    EXPECT_EQ(failures, QStringList{"Write refused"});
    EXPECT_EQ(called, std::vector<uint8_t>{0x02});

    // The connection ends while a request is on its way.
    failures.clear();
    bus.Send(Frame(TPriority::yqHigh, 0x03, {0x02}), callback, 80, 0);
    bus.Drop();
    PumpCatching(failures, [&] { return !failures.isEmpty(); }, 2000);
    EXPECT_EQ(failures, QStringList{"Send failed. Port is closed."});
    bus.Open();
    bus.Send(Frame(TPriority::yqHigh, 0x04, {0x02}), callback, 0, 0);
    PumpCatching(failures, [&] { return called.size() == 2; }, 2000);
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(called, (std::vector<uint8_t>{0x02, 0x04}));
}

// Each write lets another thread queue the next frame at once, so that requests keep arriving
// while the sender thread finishes its drain; every one must leave without waiting for a later one.
TEST(Dispatcher, ARequestQueuedAsTheDrainEndsIsNotLeftWaiting)
{
    constexpr int Chain = 2000;
    TLoopBus bus;
    bus.Open();
    std::counting_semaphore<Chain + 1> written(0);
    std::atomic<int> count = 0;
    bus.OnWrite = [&](TPacket&) {
        ++count;
        written.release();
    };
    std::thread other([&] {
        std::mt19937 random(7);
        for (int i = 0; i < Chain; ++i) {
            written.acquire();
            // Spread the sends over the moments around the end of the drain.
            const auto until = steady_clock::now() + microseconds(random() % 60);
            while (steady_clock::now() < until) {
            }
            bus.Send(Relay);
        }
    });
    bus.Send(Relay);
    const bool done = WaitUntil([&] { return count == Chain + 1; }, 20000);
    if (!done)
        written.release(Chain); // let the other thread end
    other.join();
    EXPECT_TRUE(done) << count << " of " << Chain + 1 << " written, queued " << QueuedCount(bus);
}

TEST(Dispatcher, DestroyingTheBusWhileAWriteWaitsForTheUiThreadDoesNotBlock)
{
    const QuorixTest::TDeadlockGuard guard(std::chrono::seconds(60));
    for (int round = 0; round < 20; ++round) {
        auto bus = std::make_unique<TLoopBus>();
        bus->Open();
        bus->Send(Relay, [](TCustomBus*, const TPacket&) { FAIL() << "callback of a destroyed bus"; });
        // Taken by the sender thread, which now waits for the UI thread to write it.
        while (QueuedCount(*bus) != 0)
            std::this_thread::yield();
        std::this_thread::sleep_for(milliseconds(round % 3));
        bus.reset();
    }
    QCoreApplication::sendPostedEvents();
}
