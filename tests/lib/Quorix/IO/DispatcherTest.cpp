#include "Quorix/IO/Dispatcher.h"
#include "Quorix/IO/SerialBus.h"
#include "support/BusLoss.h"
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

using TClock = steady_clock;

int64_t Ms(TClock::duration d)
{
    return duration_cast<milliseconds>(d).count();
}

// Pacing measured at the moment each frame is written (its OnSend, on the UI thread), with the
// delays shortened; the far end of a pseudo-terminal takes the frames.
class SenderPacing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.IsValid());
        bus.SetPort(peer.Path());
        bus.OnSend = [this](TCustomBus*, const TPacket&) { sent.push_back(TClock::now()); };
        bus.Open();
        ASSERT_TRUE(bus.Connected());
    }

    // The write times of the first `frames` frames, once they have all been written.
    std::vector<TClock::time_point> Written(std::size_t frames)
    {
        EXPECT_TRUE(WaitUntil([&] { return sent.size() >= frames; }, 5000));
        EXPECT_TRUE(WaitUntil([&] { return peer.ReceivedCount() >= frames * FrameSize; }, 5000));
        return sent;
    }

    // How late a frame that is due may be written on a loaded machine: the sender thread and the
    // UI thread both have to be scheduled. The delays of each test are chosen so that every
    // mistake it looks for makes a frame later still, or earlier than its lower bound (which is
    // exact: the sender measures from the end of the previous write).
    static constexpr int64_t Late = 150;

    TPtyPeer peer;
    TSerialBus bus;
    std::vector<TClock::time_point> sent;
};

} // namespace

TEST_F(SenderPacing, FramesQueuedTogetherLeaveTheSendDelayApartAndTheFirstAtOnce)
{
    constexpr int SendDelay = 250;
    bus.SetSendDelay(SendDelay);
    const auto start = TClock::now();
    for (int i = 0; i < 3; ++i)
        bus.Send(Relay);
    const auto at = Written(3);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_LT(Ms(at[0] - start), Late);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_GE(Ms(at[i] - at[i - 1]), SendDelay) << i;
        EXPECT_LT(Ms(at[i] - at[i - 1]), SendDelay + Late) << i;
    }
    EXPECT_EQ(peer.Received().size(), 3u * FrameSize);
}

TEST_F(SenderPacing, PostDelayHoldsBackTheNextFrameOnlyWhileItsPreDelayRuns)
{
    constexpr int PreDelay = 200;
    constexpr int PostDelay = 400;

    // Queued right after the first write, well within the pre-delay: it waits the whole
    // post-delay once it is taken.
    bus.Send(Relay, nullptr, PreDelay, PostDelay);
    Written(1);
    auto queued = TClock::now();
    bus.Send(Relay, nullptr, PreDelay, 0);
    auto at = Written(2);
    ASSERT_EQ(at.size(), 2u);
    ASSERT_LT(Ms(queued - at[0]), PreDelay);
    EXPECT_GE(Ms(at[1] - queued), PostDelay);
    EXPECT_LT(Ms(at[1] - queued), PostDelay + Late);

    // Queued after the pre-delay has passed, with nothing else waiting: it leaves at once.
    bus.Send(Relay, nullptr, PreDelay, PostDelay);
    Written(3);
    RunEventLoop(PreDelay + Late);
    queued = TClock::now();
    bus.Send(Relay, nullptr, PreDelay, 0);
    at = Written(4);
    ASSERT_EQ(at.size(), 4u);
    EXPECT_LT(Ms(at[3] - queued), Late);
}

// Checked to the nanosecond and with short delays, so that a frame handed to the UI thread ahead
// of time shows as early: first frames queued all at once (while the first frame is written),
// then frames queued one by one as the previous one is written, as a scan does.
TEST_F(SenderPacing, NoFrameLeavesBeforeItsDelays)
{
    struct TDelays
    {
        int Pre;
        int Post;
    };
    constexpr TDelays First{0, 8};
    constexpr TDelays Together[] = {{5, 0}, {3, 9}, {0, 0}, {7, 0}, {5, 4}, {1, 0}, {6, 6}, {2, 0}, {5, 0}};
    constexpr std::size_t Chained = 20;
    constexpr int ChainedPre = 4;

    bus.OnSend = [&](TCustomBus*, const TPacket&) {
        sent.push_back(TClock::now());
        if (sent.size() == 1)
            for (const TDelays& d : Together)
                bus.Send(Relay, nullptr, d.Pre, d.Post);
    };
    bus.Send(Relay, nullptr, First.Pre, First.Post);
    constexpr std::size_t Queued = 1 + std::size(Together);
    ASSERT_EQ(Written(Queued).size(), Queued);
    // A post-delay counts for the next frame when that one was taken with others behind it.
    for (std::size_t i = 1; i < Queued; ++i) {
        const int post = i == 1 ? First.Post : Together[i - 2].Post;
        const int least = i + 1 < Queued ? std::max(Together[i - 1].Pre, post) : Together[i - 1].Pre;
        EXPECT_GE(sent[i] - sent[i - 1], milliseconds(least)) << "frame " << i;
    }

    std::function<void()> sendNext = [&] {
        bus.Send(Relay, [&](TCustomBus*, const TPacket&) {
            if (sent.size() < Queued + Chained)
                sendNext();
        }, ChainedPre, 0);
    };
    sendNext();
    ASSERT_EQ(Written(Queued + Chained).size(), Queued + Chained);
    for (std::size_t i = Queued; i < sent.size(); ++i)
        EXPECT_GE(sent[i] - sent[i - 1], milliseconds(ChainedPre)) << "frame " << i;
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
}

// The thread takes a request queued behind the one it holds only when it let go of that one.
TEST(Dispatcher, ARequestOnItsWayWhenTheConnectionEndsGoesUnsentAndRaisesNothing)
{
    TLoopBus bus;
    bus.Open();
    std::vector<uint8_t> called;
    const auto callback = [&](TCustomBus*, const TPacket& p) { called.push_back(p.Address()); };
    // The second waits for its pre-delay when the connection ends.
    bus.Send(Frame(TPriority::yqHigh, 0x01, {0x02}), callback, 0, 0);
    bus.Send(Frame(TPriority::yqHigh, 0x02, {0x02}), callback, 500, 0);
    ASSERT_TRUE(WaitUntil([&] { return called.size() == 1 && QueuedCount(bus) == 0; }, 2000));
    bus.Drop();
    bus.Dispatcher().DispatchPacket(Frame(TPriority::yqHigh, 0x03, {0x02}), callback, 0, 0);
    QStringList failures;
    PumpCatching(failures, [&] { return QueuedCount(bus) == 0; }, 2000);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(", ").toStdString();
    EXPECT_EQ(bus.Written.size(), 1u);
    EXPECT_EQ(called, std::vector<uint8_t>{0x01});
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
