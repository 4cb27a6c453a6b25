/*
 * Checks how TBusWrapper passes the events of the bus it owns on to its registered links, and how
 * it opens, locks, replaces and closes that bus. The fixture moves a fresh TLoopBus into the
 * wrapper and keeps a reference, through which a test feeds in bytes, ends the connection or reads
 * what was written. Two logging links share one list, so its order is the order of notification
 * across links. Queued sends are written while the event loop runs, so tests pump it before
 * checking them.
 */
#include "Quorix/IO/BusWrapper.h"
#include "support/LoopBus.h"
#include "support/PacketHelpers.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Quorix;
using namespace QuorixTest;

namespace {

TPacket To(uint8_t address)
{
    return Frame(TPriority::yqHigh, address, {0x02, 0x01});
}

// A link that logs every notification as "<name>.<event> <sender>", sender "bus" or "nil".
struct LoggingLink : TBusLink
{
    LoggingLink(QString name, QStringList& log)
    {
        const auto entry = [name, &log](const char* event, TCustomBus* sender) {
            log << name + "." + event + (sender ? " bus" : " nil");
        };
        OnConnect = [=](TCustomBus* s) { entry("connect", s); };
        OnDisconnect = [=](TCustomBus* s) { entry("disconnect", s); };
        OnReceive = [=](TCustomBus* s, const TPacket&) { entry("receive", s); };
        OnSend = [=](TCustomBus* s, const TPacket&) { entry("send", s); };
        OnIoReady = [=](TCustomBus* s) { entry("ioready", s); };
        OnBusStatusChanged = [=](TCustomBus* s) { entry("status", s); };
        OnError = [=](TCustomBus* s, TBusError) { entry("error", s); };
    }
};

class BusWrapperTest : public ::testing::Test
{
protected:
    // Opens a new loop bus in the wrapper and returns it.
    TLoopBus& OpenBus()
    {
        auto bus = std::make_unique<TLoopBus>();
        // Taken before the move empties the pointer. The wrapper owns the bus from then on, so the
        // reference is good only until the wrapper lets go of that bus.
        TLoopBus& result = *bus;
        wrapper.Open(std::move(bus));
        return result;
    }

    // The links keep a reference to the log, so it comes first. The wrapper comes last and is
    // destroyed first, while a and b still exist.
    QStringList log;
    LoggingLink a{"A", log};
    LoggingLink b{"B", log};
    TBusWrapper wrapper;
};

} // namespace

TEST_F(BusWrapperTest, FansEventsOutInRegistrationOrder)
{
    TBusLink receiveOnly;
    QStringList received;
    receiveOnly.OnReceive = [&](TCustomBus*, const TPacket& p) { received << p.ToString(); };
    wrapper.RegisterLink(&a);
    wrapper.RegisterLink(&b);
    wrapper.RegisterLink(&receiveOnly);

    TLoopBus& bus = OpenBus();
    EXPECT_EQ(log, QStringList({"A.connect bus", "B.connect bus", "A.status bus", "B.status bus", "A.ioready bus",
                                "B.ioready bus"}));
    EXPECT_EQ(wrapper.ConnectionMethod(), TConnectionMethod::cnNetwork);

    log.clear();
    const TPacket frame = To(0x21);
    bus.Receive({frame.Raw().begin(), frame.Raw().begin() + frame.Size()});
    wrapper.Send(frame);
    // Four entries are two receives, logged within Receive, and two sends, which wait for the
    // loop. Failing the bus earlier would lose the sends, as a failed bus writes nothing.
    ASSERT_TRUE(WaitUntil([&] { return log.size() == 4; }, 1000));
    bus.Fail(TBusError::beUnexpectedError);
    EXPECT_EQ(log, QStringList({"A.receive bus", "B.receive bus", "A.send bus", "B.send bus", "A.error bus",
                                "B.error bus"}));
    EXPECT_EQ(received, QStringList{frame.ToString()});
    wrapper.UnregisterLink(&receiveOnly);
}

TEST_F(BusWrapperTest, ExclusiveLockLetsOnlyTheLockedAddressesThrough)
{
    TLoopBus& bus = OpenBus();
    // Waits generously for the frames expected, then briefly for any that should not come.
    const auto sendAll = [&](size_t expected) {
        bus.Written.clear();
        wrapper.Send(To(0x21));
        wrapper.Send(To(0x22), nullptr, 0, 0);
        WaitUntil([&] { return bus.Written.size() >= expected; }, 5000);
        RunEventLoop(30);
        std::vector<uint8_t> addresses;
        for (const TPacket& p : bus.Written)
            addresses.push_back(p.Address());
        return addresses;
    };
    wrapper.LockBusExclusive(0x21);
    EXPECT_EQ(sendAll(1), std::vector<uint8_t>{0x21});
    // A second lock adds to the first: 0x21 still passes beside 0x22.
    wrapper.LockBusExclusive(0x22);
    EXPECT_EQ(sendAll(2), (std::vector<uint8_t>{0x21, 0x22}));
    // One unlock clears both addresses. With only 0x30 locked afterwards, neither 0x21 nor 0x22
    // gets out.
    wrapper.UnlockBus();
    wrapper.LockBusExclusive(0x30);
    EXPECT_TRUE(sendAll(0).empty());
    wrapper.UnlockBus();
    EXPECT_EQ(sendAll(2), (std::vector<uint8_t>{0x21, 0x22}));
}

TEST_F(BusWrapperTest, SendsAreDroppedWithoutAConnectedBus)
{
    bool called = false;
    const auto callback = [&](TCustomBus*, const TPacket&) { called = true; };
    wrapper.Send(To(0x21), callback); // no bus
    TLoopBus& bus = OpenBus();
    // The failed bus itself still counts as connected, but the wrapper reports it as not connected
    // and drops the send, callback included.
    bus.Fail(TBusError::beConnectionClosedUnexpected);
    EXPECT_TRUE(bus.Connected());
    EXPECT_FALSE(wrapper.Connected());
    EXPECT_TRUE(wrapper.ShouldStopImmediately());
    wrapper.Send(To(0x21), callback);
    RunEventLoop(30);
    EXPECT_FALSE(called);
    EXPECT_TRUE(bus.Written.empty());
}

TEST_F(BusWrapperTest, CloseNotifiesTwiceTheSecondTimeWithoutABus)
{
    wrapper.Close(); // no bus: nothing
    wrapper.RegisterLink(&a);
    OpenBus();
    log.clear();
    TBusLink probe;
    QStringList seen;
    // Close notifies in two rounds: first with the bus still assigned but no longer connected,
    // then with a null sender once it is released. The probe reads the wrapper's state within
    // each.
    probe.OnDisconnect = [&](TCustomBus*) {
        seen << QString("assigned %1 connected %2").arg(wrapper.BusAssigned()).arg(wrapper.Connected());
    };
    wrapper.RegisterLink(&probe);
    wrapper.Close();
    EXPECT_EQ(log, QStringList({"A.disconnect bus", "A.status bus", "A.disconnect nil", "A.status nil"}));
    EXPECT_EQ(seen, QStringList({"assigned 1 connected 0", "assigned 0 connected 0"}));
    EXPECT_FALSE(wrapper.BusAssigned());
}

TEST_F(BusWrapperTest, OpenRefusesWhileABusIsConnectedAndReplacesOneThatDropped)
{
    TLoopBus& first = OpenBus();
    wrapper.RegisterLink(&a);
    try {
        OpenBus();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "A bus is already open");
    }
    EXPECT_EQ(wrapper.Bus(), &first);
    EXPECT_TRUE(wrapper.Connected());
    EXPECT_TRUE(log.isEmpty());

    // The log shows nothing for the drop itself. The next Open releases the dead bus with a
    // null-sender round and only then announces the new one, so first must not be used after it.
    first.Drop();
    TLoopBus& second = OpenBus();
    EXPECT_EQ(wrapper.Bus(), &second);
    EXPECT_EQ(log, QStringList({"A.disconnect nil", "A.status nil", "A.connect bus", "A.status bus", "A.ioready bus"}));
}

TEST_F(BusWrapperTest, LinksMayRegisterAndUnregisterDuringANotification)
{
    LoggingLink c{"C", log};
    LoggingLink d{"D", log};
    // A removes itself and B, and adds D, on its first connect.
    a.OnConnect = [&](TCustomBus*) {
        log << "A.connect";
        wrapper.UnregisterLink(&a);
        wrapper.UnregisterLink(&b);
        wrapper.RegisterLink(&d);
    };
    wrapper.RegisterLink(&a);
    wrapper.RegisterLink(&b);
    wrapper.RegisterLink(&c);
    OpenBus();
    // B was registered when the connect round began, yet is skipped once removed. D joins too late
    // for that round and gets events from the status round on.
    EXPECT_EQ(log, QStringList({"A.connect", "C.connect bus", "C.status bus", "D.status bus", "C.ioready bus",
                                "D.ioready bus"}));
    wrapper.Close();
}

TEST_F(BusWrapperTest, ALinkMayCloseTheBusWhileItsWriteRuns)
{
    OpenBus();
    wrapper.RegisterLink(&a);
    // Replaces b's logging, so no B.send appears. The close runs inside the bus's own OnSend,
    // after a has logged the send; the first frame's callback and the second frame are then
    // dropped.
    b.OnSend = [&](TCustomBus*, const TPacket&) { wrapper.Close(); };
    wrapper.RegisterLink(&b);
    bool called = false;
    log.clear();
    wrapper.Send(To(0x21), [&](TCustomBus*, const TPacket&) { called = true; });
    wrapper.Send(To(0x22));
    ASSERT_TRUE(WaitUntil([&] { return !wrapper.BusAssigned(); }, 1000));
    RunEventLoop(20);
    EXPECT_FALSE(called);
    EXPECT_EQ(log, QStringList({"A.send bus", "A.disconnect bus", "B.disconnect bus", "A.status bus", "B.status bus",
                                "A.disconnect nil", "B.disconnect nil", "A.status nil", "B.status nil"}));
}

TEST_F(BusWrapperTest, SendsFromAnotherThreadMeetOpenAndClose)
{
    // How many frames get written depends on timing, so none are counted; the calls must only
    // overlap without a crash or a hang.
    std::atomic<bool> stop = false;
    std::thread sender([&] {
        while (!stop)
            wrapper.Send(To(0x21));
    });
    for (int i = 0; i < 50; ++i) {
        OpenBus();
        RunEventLoop(1);
        wrapper.Close();
    }
    stop = true;
    sender.join();
    EXPECT_FALSE(wrapper.BusAssigned());
}
