/*
 * Drives an installation's status request queue against a loop bus and compares the frames it
 * writes. Modules are put on the queue through ThreadedRequestModuleStatus; the request thread
 * then takes them in turn, at the interval a test sets, and calls RequestStatus on TSensorModel,
 * with the sensor request following it. The requests run from the event loop, so a test sees
 * frames only after it has waited in Online.Written, WaitUntil or RunEventLoop.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/RequestStatusThread.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Exception.h"
#include "Quorix/Packets.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/TestModel.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A module that also asks for its sensor values and notes when it was asked.
class TSensorModel : public TTestModel
{
public:
    void RequestStatus() override
    {
        // Thrown before the base class sends its request, so a failing module leaves no frame on
        // the bus.
        if (Fail)
            throw Exception(QStringLiteral("no status"));
        TTestModel::RequestStatus();
    }
    void RequestSensorStatus() override
    {
        Send(*BuildPacket(TPriority::yqLow, MainAddress(), {0xE5}));
        AskedAt = Clock.elapsed();
        // Runs last, after the frame is sent, so a callback that clears the queue does not hold
        // back this module's own request.
        if (OnAsked)
            OnAsked();
    }

    // Plays the module's own announcement: a 0xFF frame with its type id goes through
    // TranslatePacket as if it had come from the bus. The frame carries the main address, so that
    // has to be set first.
    void Detect() { TranslatePacket(Frame(TPriority::yqLow, MainAddress(), {0xFF, uint8_t(TypeId()), 0, 0, 0, 0, 0, 0})); }

    // Shared by the instances so that the AskedAt values of different modules can be subtracted
    // from each other.
    static inline QElapsedTimer Clock;
    // Stays -1 until the sensor request has been sent.
    qint64 AskedAt = -1;
    bool Fail = false;
    std::function<void()> OnAsked;
};

class RequestStatusThread : public ::testing::Test
{
protected:
    // Takes the installation as a parameter so that a test can also fill one that is not the
    // fixture's.
    static TSensorModel* Add(TQuorix& quorix, uint8_t mainAddress, bool detected = false)
    {
        auto module = TModule::CreateNew<TSensorModel>();
        module->Addresses().SetMainAddress(mainAddress);
        if (detected)
            module->Detect();
        // The installation takes over the module; the returned pointer does not own it and must
        // not be used after RemoveAndFree.
        return static_cast<TSensorModel*>(quorix.Modules().Add(std::move(module)));
    }
    TSensorModel* Add(uint8_t mainAddress, bool detected = false) { return Add(Quorix, mainAddress, detected); }

    // Dereferences without a check, so it must not be called between StopRequestStatusThread and
    // the next queued module, when there is no thread.
    TRequestStatusThread& Thread() { return *Quorix.RequestStatusThread(); }

    TOnlineInstallation Online;
    // Must stay below Online, which it refers to.
    TQuorix& Quorix = Online.Installation;
};

// Measures the pause between two modules, so it runs alone.
class RequestStatusPacing : public RequestStatusThread
{
};

} // namespace

TEST_F(RequestStatusPacing, AsksOneModulePerIntervalInQueueOrder)
{
    // The failing module takes a turn of its own, so the third is asked two intervals after the
    // first: at least 2 * 40 * 95 / 100 = 76 ms.
    constexpr int Interval = 40;
    Thread().SetInterval(Interval);
    TSensorModel::Clock.start();
    TSensorModel* first = Add(0x21, true);
    TSensorModel* failing = Add(0x22, true);
    TSensorModel* third = Add(0x23, true);
    failing->Fail = true;
    for (TSensorModel* module : {first, failing, third})
        Quorix.ThreadedRequestModuleStatus(module);

    // A failing request costs only that module's sensor request.
    EXPECT_EQ(Online.Written(4), (QStringList{"FB 21: FA FF", "FB 21: E5", "FB 23: FA FF", "FB 23: E5"}));
    EXPECT_EQ(failing->AskedAt, -1);
    // Coarse timers may fire up to 5 % early.
    EXPECT_GE(third->AskedAt - first->AskedAt, 2 * Interval * 95 / 100);

    // A module that has asked for its status is not queued again.
    EXPECT_TRUE(first->RequestedStatus());
    Quorix.ThreadedRequestModuleStatus(first);
    EXPECT_EQ(Thread().QueueCount(), 0);
}

TEST_F(RequestStatusThread, WaitsForTheBus)
{
    // A separate installation, because the fixture's one already has an open bus.
    TQuorix quorix;
    quorix.RequestStatusThread()->SetInterval(5);
    quorix.ThreadedRequestModuleStatus(Add(quorix, 0x21, true));
    RunEventLoop(20);
    EXPECT_EQ(quorix.RequestStatusThread()->QueueCount(), 1);

    auto bus = std::make_unique<TLoopBus>();
    // Taken before the bus is moved away, as the test still reads the written frames through it.
    TLoopBus* loop = bus.get();
    quorix.BusWrapper().Open(std::move(bus));
    EXPECT_TRUE(WaitUntil([&] { return loop->Written.size() == 2; }, 2000));
    EXPECT_EQ(TOnlineInstallation::Describe(loop->Written[0]), "FB 21: FA FF");
}

TEST_F(RequestStatusThread, ClearingTheQueueEndsTheRequests)
{
    Thread().SetInterval(5);
    TSensorModel* first = Add(0x21, true);
    for (TSensorModel* module : {first, Add(0x22, true), Add(0x23, true)})
        Quorix.ThreadedRequestModuleStatus(module);
    // Cleared once the first module was asked, before the next turn.
    first->OnAsked = [&] { Quorix.ClearRequestStatusQueue(); };
    // A module queued afterwards is the next one asked; the cleared ones would come before it.
    Online.Written(2);
    // Queued only after two frames were seen, so the callback has already cleared 0x22 and 0x23.
    Quorix.ThreadedRequestModuleStatus(Add(0x24, true));
    EXPECT_EQ(Online.Written(4), (QStringList{"FB 21: FA FF", "FB 21: E5", "FB 24: FA FF", "FB 24: E5"}));
}

TEST_F(RequestStatusThread, AnUndetectedModuleGoesRoundTheQueueUntilItIsDetected)
{
    Thread().SetInterval(5);
    TSensorModel* module = Add(0x21);
    TSensorModel* leaving = Add(0x22);
    Quorix.ThreadedRequestModuleStatus(module);
    Quorix.ThreadedRequestModuleStatus(leaving);
    // Long enough for several turns of 5 ms; both modules must still be queued afterwards.
    RunEventLoop(40);
    EXPECT_TRUE(Online.Bus->Written.empty());
    EXPECT_EQ(Thread().QueueCount(), 2);

    // A module that leaves the installation leaves the queue.
    Quorix.Modules().RemoveAndFree(leaving);
    EXPECT_EQ(Thread().QueueCount(), 1);
    // The module is still in the queue, so detection alone is enough for it to be asked.
    module->Detect();
    EXPECT_EQ(Online.Written(2), (QStringList{"FB 21: FA FF", "FB 21: E5"}));
}

TEST_F(RequestStatusThread, ADisconnectEmptiesTheQueue)
{
    Quorix.ThreadedRequestModuleStatus(Add(0x21));
    Quorix.ThreadedRequestModuleStatus(Add(0x22));
    EXPECT_EQ(Thread().QueueCount(), 2);
    Quorix.BusWrapper().Close();
    // No event loop runs after Close, so the queue has to be emptied within that call.
    EXPECT_EQ(Thread().QueueCount(), 0);
}

TEST_F(RequestStatusThread, StoppingEndsTheRequestsAndALaterQueueStartsAgain)
{
    TSensorModel* module = Add(0x21);
    Quorix.ThreadedRequestModuleStatus(module);
    Quorix.StopRequestStatusThread();
    EXPECT_EQ(Quorix.RequestStatusThread(), nullptr);
    // With the thread gone, a second stop and a clear must both do nothing.
    Quorix.StopRequestStatusThread();
    Quorix.ClearRequestStatusQueue();

    Quorix.ThreadedRequestModuleStatus(module);
    ASSERT_NE(Quorix.RequestStatusThread(), nullptr);
    EXPECT_EQ(Thread().QueueCount(), 1);
    EXPECT_EQ(Thread().Interval(), TRequestStatusThread::DefaultInterval);
    EXPECT_TRUE(Thread().Active()); // the bus is still connected
}
