/*
 * Exercises the observer lists TModuleLinks and TChannelLinks with callback records that are
 * registered by pointer and note their calls in a vector. A notification walks the records in the
 * order they were added and passes over handlers that are not set. The two lists differ when a
 * handler throws: the module list logs a Quorix Exception and goes on, while the channel list lets
 * it out to the caller and stops. Both must cope with a handler that removes records while the
 * walk is still running.
 */
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/Packet.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace Quorix;

namespace {

// Observers only pass the module and channel on; these stand-ins are never dereferenced.
int ModuleStandIn;
int ChannelStandIn;
TModule* const Module = reinterpret_cast<TModule*>(&ModuleStandIn);
TChannel* const Channel = reinterpret_cast<TChannel*>(&ChannelStandIn);

class ModuleLinks : public ::testing::Test
{
protected:
    std::vector<QString> Log;
    // The log callback writes to Log, so Log is declared first: it then exists before Links and is
    // destroyed after it.
    TModuleLinks Links{Module, [this](const QString& tag, const QString& message) { Log.push_back(tag + ": " + message); }};
    std::vector<int> Calls;

    // A record whose status handler notes its id.
    std::unique_ptr<TModuleLink> StatusLink(int id)
    {
        // The list is given the raw pointer while the caller keeps the unique_ptr, so the record
        // has to live for as long as it is registered.
        auto link = std::make_unique<TModuleLink>();
        link->OnStatusChanged = [this, id](TModule* sender) {
            EXPECT_EQ(sender, Module);
            Calls.push_back(id);
        };
        return link;
    }
};

} // namespace

TEST_F(ModuleLinks, FailingObserverIsLoggedAndTheOthersAreStillCalled)
{
    auto first = StatusLink(1);
    auto second = StatusLink(2);
    // Replaces the handler made by StatusLink, so id 2 cannot show up in Calls; its absence from
    // {1, 3} marks the failed call.
    second->OnStatusChanged = [](TModule*) { throw Exception("boom"); };
    auto third = StatusLink(3);
    for (TModuleLink* l : {first.get(), second.get(), third.get()})
        Links.Add(l);
    Links.NotifyLinksStatusChanged();
    EXPECT_EQ(Calls, (std::vector<int>{1, 3}));
    // The entry names the notifying method and a fixed text; the exception's own "boom" is not
    // part of it.
    EXPECT_EQ(Log, (std::vector<QString>{"TModuleLinks.NotifyLinksStatusChanged: Exception occured"}));

    // An exception outside the Quorix family is not swallowed by the module list but reaches the
    // caller of the notification.
    second->OnStatusChanged = [](TModule*) { throw std::runtime_error("not of the family"); };
    EXPECT_THROW(Links.NotifyLinksStatusChanged(), std::runtime_error);
}

TEST_F(ModuleLinks, EachEventReachesOnlyTheRecordsInterestedInIt)
{
    TModuleLink receiver;
    int received = 0;
    // Adding up the addresses also reveals a double delivery: two calls would give 0x42 instead of
    // 0x21.
    receiver.OnReceive = [&](const TPacket& p) { received += p.Address(); };
    TModuleLink transfers;
    std::vector<QString> seen;
    transfers.OnTransferStart = [&](TModule* sender, TTransfer& t) { seen.push_back(QString("start %1 %2").arg(sender == Module).arg(t.AddrTo)); };
    transfers.OnTransfer = [&](TModule* sender, TTransferMode mode, int address) {
        seen.push_back(QString("transfer %1 %2 %3").arg(sender == Module).arg(int(mode)).arg(address));
    };
    transfers.OnTransferComplete = [&](TModuleLinks* sender, TModule* module) {
        seen.push_back(QString("complete %1 %2").arg(sender == &Links).arg(module == Module));
    };
    transfers.OnTransferTimeout = [&](TModuleLinks* sender, TModule* module) {
        seen.push_back(QString("timeout %1 %2").arg(sender == &Links).arg(module == Module));
    };
    transfers.OnAddressChanged = [&](TModule*, uint8_t from, uint8_t to) { seen.push_back(QString("address %1 %2").arg(from).arg(to)); };
    Links.Add(&receiver);
    Links.Add(&transfers);

    // Neither record has a handler for these two events, so both calls must leave no trace in seen
    // or Log.
    Links.NotifyLinksStatusChanged();
    Links.NotifyTimeChanged();
    TPacket packet;
    packet.SetAddress(0x21);
    Links.NotifyLinksPacketReceived(packet);
    TTransfer transfer;
    transfer.StartWrite(16, 31, false);
    // Addr is moved off the start of the range to tell the fields apart: the start handler reads
    // AddrTo, 31, while the transfer handler is given Addr, 20.
    transfer.Addr = 20;
    Links.NotifyTransferStart(transfer);
    Links.NotifyTransfer(transfer);
    Links.NotifyTransferComplete();
    Links.NotifyTransferTimeout();
    Links.NotifyLinksAddressChanged(0x21, 0xFF);

    EXPECT_EQ(received, 0x21);
    // True prints as 1, tmWrite as 1, and the addresses in decimal, so 0x21 and 0xFF become 33 and
    // 255.
    EXPECT_EQ(seen, (std::vector<QString>{"start 1 31", "transfer 1 1 20", "complete 1 1", "timeout 1 1", "address 33 255"}));
    EXPECT_TRUE(Log.empty());
}

TEST_F(ModuleLinks, ObserversMayUnregisterDuringANotification)
{
    auto first = StatusLink(1);
    auto second = StatusLink(2);
    auto third = StatusLink(3);
    auto added = StatusLink(4);
    // The first removes the second and adds another; the third removes itself and frees its record.
    first->OnStatusChanged = [&](TModule*) {
        Calls.push_back(1);
        // The second record has not been reached yet, so the walk has to notice the removal before
        // it would call it.
        Links.Remove(second.get());
        Links.Add(added.get());
    };
    third->OnStatusChanged = [&](TModule*) {
        Calls.push_back(3);
        Links.Remove(third.get());
        // This frees the record whose handler is still running, so the list must not read the
        // record again once the handler returns.
        third.reset();
    };
    for (TModuleLink* l : {first.get(), second.get(), third.get()})
        Links.Add(l);

    Links.NotifyLinksStatusChanged();
    EXPECT_EQ(Calls, (std::vector<int>{1, 3}));
    // Three records less the second and third plus the added one make two. The added record counts
    // at once, but its handler waits for the next notification.
    EXPECT_EQ(Links.Count(), 2);
    EXPECT_FALSE(Links.Contains(second.get()));

    Calls.clear();
    Links.Remove(first.get());
    Links.NotifyLinksStatusChanged();
    EXPECT_EQ(Calls, (std::vector<int>{4}));
}

TEST(ChannelLinks, FailingObserverStopsTheNotification)
{
    TChannelLinks links;
    std::vector<int> calls;
    TChannelLink first, failing, last;
    first.OnStatusChanged = [&](TChannel* sender) {
        EXPECT_EQ(sender, Channel);
        calls.push_back(1);
    };
    failing.OnStatusChanged = [&](TChannel*) { throw Exception("boom"); };
    last.OnStatusChanged = [&](TChannel*) { calls.push_back(3); };
    for (TChannelLink* l : {&first, &failing, &last})
        links.Add(l);
    // The exception leaves the walk at the second record, so the last one is not called and Calls
    // holds a single 1.
    EXPECT_THROW(links.NotifyStatusChanged(Channel), Exception);
    EXPECT_EQ(calls, (std::vector<int>{1}));

    // The list is usable again after the exception: a removal is no longer deferred.
    links.Remove(&failing);
    links.NotifyStatusChanged(Channel);
    // The second round appends 1 and 3 to the 1 left from the failed round.
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
    EXPECT_EQ(links.Count(), 2);
}

TEST(ChannelLinks, ObserverRemovedDuringANotificationIsNotCalled)
{
    TChannelLinks links;
    std::vector<int> calls;
    TChannelLink first, second;
    first.OnStatusChanged = [&](TChannel*) {
        calls.push_back(1);
        // Removes a record that is still ahead in the walk; the count must drop to one as soon as
        // the notification is over.
        links.Remove(&second);
    };
    second.OnStatusChanged = [&](TChannel*) { calls.push_back(2); };
    links.Add(&first);
    links.Add(&second);
    links.NotifyStatusChanged(Channel);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(links.Count(), 1);
}
