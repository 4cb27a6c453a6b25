/*
 * Checks the queue that asks modules on the bus for their status in turn. The fixture supplies an
 * installation with an open test bus, and modules enter the queue through
 * ThreadedRequestModuleStatus. The tests cover what takes entries out again: removing a module,
 * closing the bus and stopping the thread.
 */
#include "Quorix/Core/BusAddresses.h"
#include "Quorix/Core/Installation.h"
#include "Quorix/Core/Modules.h"
#include "Quorix/Core/RequestStatusThread.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Packets.h"
#include "support/OnlineInstallation.h"
#include "support/TestModel.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A module that also asks for its sensor values.
class TSensorModel : public TTestModel
{
public:
    void RequestSensorStatus() override { Send(*BuildPacket(TPriority::yqLow, MainAddress(), {0xE5})); }
};

class RequestStatusThread : public ::testing::Test
{
protected:
    // The address is set before the module is handed over. Add takes the module with the move, so
    // callers must use the returned pointer, and the cast back holds because the object was
    // created as that type.
    TSensorModel* Add(uint8_t mainAddress)
    {
        auto module = TModule::CreateNew<TSensorModel>();
        module->Addresses().SetMainAddress(mainAddress);
        return static_cast<TSensorModel*>(Quorix.Modules().Add(std::move(module)));
    }

    // Must not be called between a stop and the next queued request, when the pointer is null.
    TRequestStatusThread& Thread() { return *Quorix.RequestStatusThread(); }

    TOnlineInstallation Online;
    // Refers into Online, so it has to stay declared after it.
    TQuorix& Quorix = Online.Installation;
};

} // namespace

TEST_F(RequestStatusThread, AnUndetectedModuleGoesRoundTheQueueUnasked)
{
    // A short interval lets the queue turn several times while the event loop runs. The entry must
    // remain although nothing is written.
    Thread().SetInterval(5);
    TSensorModel* module = Add(0x21);
    Quorix.ThreadedRequestModuleStatus(module);
    RunEventLoop(40);
    EXPECT_TRUE(Online.Bus->Written.empty());
    EXPECT_EQ(Thread().QueueCount(), 1);

    // A module that leaves the installation leaves the queue.
    Quorix.Modules().RemoveAndFree(module);
    EXPECT_EQ(Thread().QueueCount(), 0);
}

TEST_F(RequestStatusThread, ADisconnectEmptiesTheQueue)
{
    Quorix.ThreadedRequestModuleStatus(Add(0x21));
    Quorix.ThreadedRequestModuleStatus(Add(0x22));
    EXPECT_EQ(Thread().QueueCount(), 2);
    Quorix.BusWrapper().Close();
    EXPECT_EQ(Thread().QueueCount(), 0);
}

TEST_F(RequestStatusThread, StoppingEndsTheRequestsAndALaterQueueStartsAgain)
{
    TSensorModel* module = Add(0x21);
    Quorix.ThreadedRequestModuleStatus(module);
    Quorix.StopRequestStatusThread();
    EXPECT_EQ(Quorix.RequestStatusThread(), nullptr);
    // Stopping twice and clearing without a thread must both be harmless.
    Quorix.StopRequestStatusThread();
    Quorix.ClearRequestStatusQueue();

    Quorix.ThreadedRequestModuleStatus(module);
    ASSERT_NE(Quorix.RequestStatusThread(), nullptr);
    // One entry, not two: the request queued before the stop is gone.
    EXPECT_EQ(Thread().QueueCount(), 1);
    EXPECT_EQ(Thread().Interval(), TRequestStatusThread::DefaultInterval);
    EXPECT_TRUE(Thread().Active()); // the bus is still connected
}
