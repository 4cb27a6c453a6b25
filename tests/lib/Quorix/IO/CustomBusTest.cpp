/*
 * Checks TCustomBus through TLoopBus: what it queues, what it writes and which events it fires
 * before opening, while connected, after an error and after Close. BusEvents takes over the bus's
 * handlers and keeps their calls as one ordered list. Tests that look into the dispatcher's queue
 * take its lock first, because the sender thread works on the same queue.
 */
#include "Quorix/IO/CustomBus.h"
#include "support/LoopBus.h"
#include "support/PacketHelpers.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

const TPacket RelayFrame = Frame(TPriority::yqHigh, 0x21, {0x02, 0x01});

struct BusEvents
{
    // The handlers capture this, so the object must stay where it is while the bus can fire them.
    explicit BusEvents(TCustomBus& bus) : Bus(bus)
    {
        bus.OnConnect = [this](TCustomBus*) { Log << "connect"; };
        bus.OnDisconnect = [this](TCustomBus*) { Log << "disconnect"; };
        bus.OnIoReady = [this](TCustomBus*) { Log << "ioready"; };
        bus.OnReceive = [this](TCustomBus*, const TPacket& p) { Log << "receive " + p.ToString(); };
        bus.OnSend = [this](TCustomBus*, const TPacket& p) { Log << "send " + p.ToString(); };
        bus.OnError = [this](TCustomBus*, TBusError e) { Log << QString("error %1").arg(int(e)); };
    }
    // The bus outlives the log and closes once more when it goes.
    ~BusEvents() { Bus.OnDisconnect = nullptr; }

    TCustomBus& Bus;
    QStringList Log;
};

} // namespace

TEST(CustomBus, CloseOfABusThatNeverConnectedFiresOneDisconnect)
{
    TLoopBus bus;
    BusEvents events(bus);
    bus.Close();
    EXPECT_EQ(events.Log, QStringList{"disconnect"});
    EXPECT_FALSE(bus.ShouldStopImmediately());
}

TEST(CustomBus, SendWhileNotConnectedQueuesNothingAndNeverCallsBack)
{
    TLoopBus bus;
    bool called = false;
    bus.Send(RelayFrame, [&](TCustomBus*, const TPacket&) { called = true; });
    bus.Dispatcher().AcquireLock();
    EXPECT_TRUE(bus.Dispatcher().Queue().empty());
    bus.Dispatcher().ReleaseLock();
    // Gives a wrongly queued frame time to be written and to call back before the checks.
    RunEventLoop(20);
    EXPECT_FALSE(called);
    EXPECT_TRUE(bus.Written.empty());
}

TEST(CustomBus, SendQueuesAClonedRequestWithTheSendDelayAndNoPostDelay)
{
    TLoopBus bus;
    bus.Open();
    bus.Hold(true); // the sender thread takes nothing while the bus is held
    bus.SetSendDelay(50);
    TPacket packet = RelayFrame;
    // Without delays given, the send delay of 50 becomes the pre-delay and the post-delay is 0;
    // the 7 and 9 of the next call replace both.
    bus.Send(packet);
    bus.Send(packet, nullptr, 7, 9);
    // Changed only after queueing: the queue must still show 0x21, so the request needs its own
    // copy.
    packet.SetAddress(0x99);
    bus.Dispatcher().AcquireLock();
    const auto& queue = bus.Dispatcher().Queue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0]->PreDelay(), 50);
    EXPECT_EQ(queue[0]->PostDelay(), 0);
    EXPECT_EQ(queue[1]->PreDelay(), 7);
    EXPECT_EQ(queue[1]->PostDelay(), 9);
    EXPECT_EQ(queue[0]->Packet().Address(), 0x21);
    bus.Dispatcher().ReleaseLock();
    bus.Close();
    bus.Dispatcher().AcquireLock();
    EXPECT_TRUE(bus.Dispatcher().Queue().empty());
    bus.Dispatcher().ReleaseLock();
}

TEST(CustomBus, AfterAnErrorNothingIsWrittenUntilClose)
{
    TLoopBus bus;
    BusEvents events(bus);
    bus.Open();
    bus.Fail(TBusError::beUnexpectedError);
    EXPECT_TRUE(bus.ShouldStopImmediately());
    TPacket packet = RelayFrame;
    // In the error state the frame is dropped silently, unlike on a closed port, where
    // SendBlocking throws.
    EXPECT_NO_THROW(bus.SendBlocking(packet));
    EXPECT_TRUE(bus.Written.empty());
    bus.Close();
    EXPECT_FALSE(bus.ShouldStopImmediately());
    EXPECT_EQ(events.Log, QStringList({"connect", "ioready", "error 6", "disconnect"}));
}

TEST(CustomBus, SendBlockingRefusesAClosedPortAndReportsNoDroppedOrFailedWriteAsSent)
{
    TLoopBus bus;
    BusEvents events(bus);
    TPacket packet = RelayFrame;
    try {
        bus.SendBlocking(packet);
        FAIL();
    } catch (const EBusError& e) {
        EXPECT_EQ(e.Message(), "Send failed. Port is closed.");
    }

    bus.Open();
    // Both of the following SendBlocking calls return normally, yet the log gains no send entry:
    // the first write is dropped, the second fails the bus while it runs.
    bus.Dropping = true;
    bus.SendBlocking(packet);
    bus.Dropping = false;
    bus.OnWrite = [&](TPacket&) { bus.Fail(TBusError::beConnectionClosedUnexpected); };
    bus.SendBlocking(packet);
    EXPECT_EQ(events.Log, QStringList({"connect", "ioready", "error 5"}));
}

TEST(CustomBus, ReceivedBytesBecomeOneReceivePerFrame)
{
    TLoopBus bus;
    BusEvents events(bus);
    const TPacket second = Frame(TPriority::yqLow, 0x05, {0xFF, 0x01, 0x02});
    // Three stray bytes go in front; they must be skipped without a receive and without costing
    // the frame behind them.
    std::vector<uint8_t> bytes = Bytes("FF 00 0F");
    const auto append = [&](const TPacket& p) { bytes.insert(bytes.end(), p.Raw().begin(), p.Raw().begin() + p.Size()); };
    append(RelayFrame);
    append(second);
    bus.Receive(bytes);
    EXPECT_EQ(events.Log, QStringList({"receive " + RelayFrame.ToString(), "receive " + second.ToString()}));
}
