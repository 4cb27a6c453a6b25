#include "Quorix/IO/Dispatcher.h"
#include "Quorix/IO/SerialBus.h"
#include "support/BusLoss.h"
#include "support/DeadlockGuard.h"
#include "support/LoopBus.h"
#include "support/PacketHelpers.h"
#include "support/PtyPeer.h"
#include "support/UiThread.h"

#include <QDeadlineTimer>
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

// Pacing measured at the moment each frame is written (its OnSend, on the UI thread); the far
// end of a pseudo-terminal takes the frames. A loaded machine only makes frames later, so the
// tests check the least gaps, which the sender measures from the end of the previous write, and
// show that a frame leaves at once by making the delay it must not wait an hour. How long each
// pause is comes from the rule's own test below.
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
        EXPECT_TRUE(WaitUntil([&] { return sent.size() >= frames; }, 10000));
        EXPECT_TRUE(WaitUntil([&] { return peer.ReceivedCount() >= frames * FrameSize; }, 10000));
        return sent;
    }

    static constexpr int OneHour = 3'600'000;

    TPtyPeer peer;
    TSerialBus bus;
    std::vector<TClock::time_point> sent;
};

} // namespace

TEST_F(SenderPacing, FramesQueuedTogetherLeaveTheSendDelayApartAndTheFirstAtOnce)
{
    constexpr int SendDelay = 250;
    bus.SetSendDelay(SendDelay);
    // The bus's first write leaves at once, whatever its pre-delay.
    bus.Send(Relay, nullptr, OneHour, 0);
    for (int i = 0; i < 2; ++i)
        bus.Send(Relay);
    const auto at = Written(3);
    ASSERT_EQ(at.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_GE(Ms(at[i] - at[i - 1]), SendDelay) << i;
    EXPECT_EQ(peer.Received().size(), 3u * FrameSize);
}

TEST_F(SenderPacing, APostDelayHoldsBackTheNextFrameWhileOthersWaitButNotAFrameQueuedAlone)
{
    constexpr int PostDelay = 400;
    bus.Send(Relay, nullptr, 0, PostDelay);
    bus.Send(Relay, nullptr, 0, 0);
    bus.Send(Relay, nullptr, 0, 0);
    auto at = Written(3);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_GE(Ms(at[1] - at[0]), PostDelay);

    // Queued once the previous frame is written, with its pre-delay passed (it has none) and
    // nothing behind it.
    bus.Send(Relay, nullptr, 0, OneHour);
    Written(4);
    bus.Send(Relay, nullptr, 0, 0);
    EXPECT_EQ(Written(5).size(), 5u);
}

// The pause before a write, in ms: frames queued together leave the pre-delay apart, counted from
// the end of the previous write, and the first at once; a post-delay lengthens the pause only for
// a frame taken while others wait behind it or before its pre-delay has passed, and the time
// already elapsed does not shorten it.
TEST(Dispatcher, ThePauseBeforeAWriteFollowsThePreAndPostDelays)
{
    constexpr int64_t First = -1; // before the bus's first write
    const struct
    {
        int64_t elapsedUs; // since the end of the previous write
        int pre, post;
        bool more;
        int64_t pauseUs;
    } cases[] = {
        {First, 50, 0, true, 0},
        {First, 50, 500, false, 0},
        {0, 50, 0, true, 50'000},
        {20'000, 50, 0, false, 30'000},
        {20'400, 50, 0, false, 29'600}, // counted finer than a millisecond
        {49'999, 50, 0, false, 1},
        {2'000'000, 50, 0, false, 0},
        {2'000'000, 50, 0, true, 0},
        {10'000, 50, 500, false, 500'000},
        {100'000, 200, 500, false, 500'000},
        {1'000'000, 50, 500, false, 0},
        {1'000'000, 50, 500, true, 500'000},
        {10'000, 400, 200, false, 390'000},
        {0, 0, 0, true, 0},
    };
    const TClock::time_point now = TClock::now();
    for (const auto& c : cases) {
        const auto last = c.elapsedUs == First ? std::nullopt
                                               : std::optional(now - microseconds(c.elapsedUs));
        const auto due = TDispatcherThread::WriteDue(now, last, milliseconds(c.pre), milliseconds(c.post), c.more);
        EXPECT_EQ(duration_cast<microseconds>(due - now).count(), c.pauseUs)
            << c.elapsedUs << " us after, pre " << c.pre << ", post " << c.post << ", more " << c.more;
    }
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
    std::vector<uint8_t> called;
    const auto callback = [&](TCustomBus*, const TPacket& p) { called.push_back(p.Address()); };
    bus.Send(Frame(TPriority::yqHigh, 0x01, {0x02}), callback, 0, 0);
    bus.Send(Frame(TPriority::yqHigh, 0x02, {0x02}), callback, 500, 0);
    bus.Send(Frame(TPriority::yqHigh, 0x03, {0x02}), callback, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !bus.Written.empty(); }, 10000));
    // The second is taken and waits out its pre-delay; its write needs the UI thread, which runs
    // no events until the queue is cleared.
    const QDeadlineTimer deadline(10000);
    while (QueuedCount(bus) == 2 && !deadline.hasExpired())
        std::this_thread::yield();
    ASSERT_EQ(bus.Written.size(), 1u);
    ASSERT_EQ(QueuedCount(bus), 1);
    bus.Dispatcher().ClearQueue();
    EXPECT_EQ(QueuedCount(bus), 0);
    // A frame queued now follows the taken one; the freed one would come before it.
    bus.Send(Frame(TPriority::yqHigh, 0x04, {0x02}), callback, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return called.size() >= 3; }, 10000));
    EXPECT_EQ(called, (std::vector<uint8_t>{0x01, 0x02, 0x04}));
    EXPECT_EQ(bus.Written.size(), 3u);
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
