/*
 * Checks how a list of observer records passes notifications on: in which order, with which
 * sender, and what happens when a handler is missing, throws or changes the list. The fixture
 * registers three records that write their index into Calls, so the expected vector shows who was
 * called and when. Tests replace handlers on records already registered, which works because the
 * list refers to the records themselves. The last test covers the simpler listener list, which
 * stores plain functions.
 */
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Quorix;

namespace {

// Notifications only pass the module on; this stand-in is never dereferenced.
int LinkedModuleStandIn;
TModule* const LinkedModule = reinterpret_cast<TModule*>(&LinkedModuleStandIn);

class ProjectLinks : public ::testing::Test
{
protected:
    ProjectLinks()
    {
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value, so each handler keeps its own number after the loop
            // has moved on.
            Records[i].OnModuleStatusChanged = [this, i](TProjectLinks* sender, TModule* module) {
                EXPECT_EQ(sender, &Links);
                EXPECT_EQ(module, LinkedModule);
                Calls.push_back(i);
            };
            Records[i].OnScan = [this, i](TProjectLinks*, uint8_t, int, int) { Calls.push_back(i); };
            Records[i].OnOpen = [this, i](TProjectLinks*) { Calls.push_back(i); };
            Links.Add(&Records[i]);
        }
    }

    TProjectLinks Links;
    TProjectLink Records[3];
    std::vector<int> Calls;
};

} // namespace

TEST_F(ProjectLinks, StatusAndOpenContainAFailingObserver)
{
    // One handler throws the library's Exception and the other a standard one: both kinds must be
    // contained, so record 2 is still reached each time.
    Records[1].OnModuleStatusChanged = [](TProjectLinks*, TModule*) { throw Exception("boom"); };
    Records[1].OnOpen = [](TProjectLinks*) { throw std::runtime_error("boom"); };
    Links.CallModuleStatusChanged(LinkedModule);
    Links.CallOpen();
    EXPECT_EQ(Calls, (std::vector<int>{0, 2, 0, 2}));
}

TEST_F(ProjectLinks, OtherNotificationsLetTheExceptionStopTheWalk)
{
    Records[1].OnScan = [](TProjectLinks*, uint8_t, int, int) { throw Exception("boom"); };
    // Record 0 has run when record 1 throws; the exception reaches the caller and record 2 is not
    // called.
    EXPECT_THROW(Links.CallScan(0x10, 1, 256), Exception);
    EXPECT_EQ(Calls, (std::vector<int>{0}));
}

TEST_F(ProjectLinks, RecordsWithoutTheHandlerAreSkipped)
{
    Records[1].OnScan = nullptr;
    Links.CallScan(0x10, 1, 256);
    // No record sets a handler for this notification, so it adds nothing to Calls.
    Links.CallScanComplete();
    EXPECT_EQ(Calls, (std::vector<int>{0, 2}));
}

TEST_F(ProjectLinks, TransferStartComesFromTheModuleTheOthersFromTheList)
{
    TProjectLink link;
    // Untyped pointers, because the start notification passes a module as sender and the others
    // pass the list.
    std::vector<const void*> senders;
    link.OnModuleTransferStart = [&](TModule* sender, TTransfer&) { senders.push_back(sender); };
    link.OnModuleTransferStop = [&](TProjectLinks* sender, TModule*) { senders.push_back(sender); };
    link.OnModuleDeleting = [&](TProjectLinks* sender, TModule*) { senders.push_back(sender); };
    link.OnBusStatusChanged = [&](TProjectLinks* sender, bool, bool) { senders.push_back(sender); };
    Links.Add(&link);
    TTransfer transfer;
    Links.CallModuleMemoryTransferStart(LinkedModule, transfer);
    Links.CallModuleMemoryTransferStop(LinkedModule);
    Links.CallModuleDeleting(LinkedModule);
    Links.CallBusStatusChanged(true, false);
    EXPECT_EQ(senders, (std::vector<const void*>{LinkedModule, &Links, &Links, &Links}));
}

TEST_F(ProjectLinks, AnObserverMayRemoveRecordsWhileNotified)
{
    // The first record removes itself and the third: the third is not called any more.
    Records[0].OnModuleStatusChanged = [this](TProjectLinks*, TModule*) {
        Calls.push_back(0);
        Links.Remove(&Records[0]);
        Links.Remove(&Records[2]);
    };
    TProjectLink added;
    added.OnModuleStatusChanged = [this](TProjectLinks*, TModule*) { Calls.push_back(9); };
    Records[1].OnModuleStatusChanged = [&](TProjectLinks*, TModule*) {
        Calls.push_back(1);
        // The check keeps the second notification from adding the same record again.
        if (!Links.Contains(&added))
            Links.Add(&added);
    };
    Links.CallModuleStatusChanged(LinkedModule);
    // The record added during this walk is not called until the next one, which then gives 1 and
    // 9.
    EXPECT_EQ(Calls, (std::vector<int>{0, 1}));
    Links.CallModuleStatusChanged(LinkedModule);
    EXPECT_EQ(Calls, (std::vector<int>{0, 1, 1, 9}));
    // Three records, less the two removed, plus the one added.
    EXPECT_EQ(Links.Count(), 2);
}

TEST(MulticastNotifyEventListeners, CallsInOrderSkipsEmptyHandlersAndLetsExceptionsThrough)
{
    TMulticastNotifyEventListeners<int> listeners;
    int sender = 0;
    // Calling an empty list is allowed and does nothing.
    listeners.CallListeners(&sender);
    std::vector<int> calls;
    listeners.Add([&](int* s) { calls.push_back(*s + 1); });
    // An empty handler is stored like any other and has to be removed through the pointer Add
    // returns; calls pass over it.
    auto* empty = listeners.Add(nullptr);
    auto* failing = listeners.Add([](int*) { throw Exception("boom"); });
    listeners.Add([&](int* s) { calls.push_back(*s + 2); });
    EXPECT_THROW(listeners.CallListeners(&sender), Exception);
    // The first listener adds 0 + 1; the throwing one then ends the walk before the last can add
    // its 2.
    EXPECT_EQ(calls, (std::vector<int>{1}));
    listeners.Remove(failing);
    listeners.Remove(empty);
    listeners.CallListeners(&sender);
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(listeners.Count(), 2);
}
