/*
 * Checks the channels of a module: their captions, numbering, addresses, observers, copying and
 * look-ups, the typed view on a range of them, and the status request they send. The fixture gives
 * a module the main address 0x21 and lets each test add channels to the module's list, which owns
 * them while the tests keep plain pointers. A channel does not hold its bus address itself but an
 * index into the module's address slots, so several tests fill these slots first. The last test
 * needs an installation that records what is written to the bus.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Exception.h"
#include "support/OnlineInstallation.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class Channels : public ::testing::Test
{
protected:
    Channels() { Module->Addresses().SetMainAddress(0x21); }

    // No channel number is passed on, so the list assigns one. Channels on another address slot
    // are added on the main slot and moved afterwards with SetAddressIdx.
    TTestChannel* Add(uint8_t id, TChannelType type = TChannelType::chRelay)
    {
        return Module->Channels().AddNew(std::make_unique<TTestChannel>(Module->Channels(), id, type));
    }

    std::unique_ptr<TTestModel> Module = TModule::CreateNew<TTestModel>();
};

} // namespace

TEST_F(Channels, ANewChannelHasTheDefaultsOfTheBase)
{
    // Built on the stack and never added to the list, so the values below are what the constructor
    // sets. The internal id starts as a copy of the id.
    TChannel channel(Module->Channels(), 4, TChannelType::chDimmer);
    EXPECT_EQ(channel.InternalId(), 4);
    EXPECT_EQ(channel.CaptionSize(), 16);
    EXPECT_EQ(channel.Options(), TChannelOptions{TChannelOption::coCanEditName});
    EXPECT_TRUE(channel.GetActionType().IsEmpty());
    EXPECT_EQ(channel.AddressIdx(), 0);
    EXPECT_TRUE(channel.Visible());
    EXPECT_EQ(channel.ImageIndex(), int(TChannelType::chDimmer));
    EXPECT_EQ(&channel.Parent(), Module.get());
}

TEST_F(Channels, CaptionsAreCutAndAnEmptyOneGivesTheDefault)
{
    TTestChannel* hall = Add(1);
    hall->InitCaption("Hall");
    hall->SetCaption("A caption of twenty");
    // The cut is at CaptionSize, 16 characters for this channel: "A caption of " is 13 and "twe"
    // makes 16.
    EXPECT_EQ(hall->GetCaption(), "A caption of twe");
    // An empty caption means going back to the one given to InitCaption, not showing nothing.
    hall->SetCaption("");
    EXPECT_EQ(hall->GetCaption(), "Hall");

    hall->SetChannelIdx(3);
    EXPECT_EQ(hall->GetFullCaption(), "Hall (CH3)");
    EXPECT_EQ(hall->GetPrintCaption(), "CH3. Hall");
    // Number 0 means unnumbered, so both long forms fall back to the bare caption.
    hall->SetChannelIdx(0);
    EXPECT_EQ(hall->GetFullCaption(), "Hall");
    EXPECT_EQ(hall->GetPrintCaption(), "Hall");

    hall->SetCaption("Renamed");
    // The caption comes back from InitCaption, and the counter shows that the test channel's own
    // reset hook ran once.
    hall->FactoryDefaults();
    EXPECT_EQ(hall->GetCaption(), "Hall");
    EXPECT_EQ(hall->FactoryDefaultsCalls, 1);
}

TEST_F(Channels, TheHubShowsModuleActionsAndIsVirtual)
{
    // The second argument of AddNew sets the channel number. With -1 the hub stays out of the
    // numbering, and its captions show no CH mark.
    THub* hub = Module->Channels().AddNew(std::make_unique<THub>(Module->Channels(), 0), -1);
    EXPECT_EQ(hub->GetCaption(), "Module actions");
    EXPECT_EQ(hub->GetFullCaption(), "Module actions");
    EXPECT_EQ(hub->GetPrintCaption(), "Module actions");
    EXPECT_EQ(hub->GetChannelType(), TChannelType::chHub);
    EXPECT_EQ(hub->GetActionType(), TActionTypes{TActionType::atSubject});
    EXPECT_EQ(hub->Options(), TChannelOptions{TChannelOption::coVirtual});
    EXPECT_EQ(hub->ChannelIdx(), -1);
}

TEST_F(Channels, AChannelOnAnEmptySlotIsDisabled)
{
    Module->Addresses().SetCount(2);
    TTestChannel* channel = Add(1);
    // Slot 1 exists but has no address yet, which disables the channel. Giving the slot an address
    // enables it without touching the channel, as the state is worked out from the slot.
    channel->SetAddressIdx(1);
    EXPECT_TRUE(channel->GetDisabled());
    Module->Addresses().SetAddress(1, 0x22);
    EXPECT_FALSE(channel->GetDisabled());
    EXPECT_EQ(channel->Address(), 0x22);
}

TEST_F(Channels, StatusChangesReachTheModuleObserversFirst)
{
    TTestChannel* channel = Add(1);
    std::vector<QString> calls;
    TModuleLink moduleLink;
    moduleLink.OnStatusChanged = [&](TModule*) { calls.push_back("module"); };
    TChannelLink first;
    TChannelLink second;
    first.OnStatusChanged = [&](TChannel* sender) {
        EXPECT_EQ(sender, channel);
        calls.push_back("channel");
        // The exception is not swallowed: it leaves NotifyStatusChanged and ends the round, so the
        // second observer is never called.
        throw Exception("boom");
    };
    second.OnStatusChanged = [&](TChannel*) { calls.push_back("second"); };
    Module->ModuleLinks().Add(&moduleLink);
    channel->Links().Add(&first);
    channel->Links().Add(&second);
    EXPECT_THROW(channel->NotifyStatusChanged(), Exception);
    // The module observer comes first although the status change starts at the channel, so it has
    // been told even when a channel observer fails.
    EXPECT_EQ(calls, (std::vector<QString>{"module", "channel"}));
}

TEST_F(Channels, AssignToCopiesIdsCaptionAndTypes)
{
    TTestChannel* source = Add(8, TChannelType::chBlind);
    // Differs from the id, so that a copy which took the internal id from the id would be noticed.
    source->SetInternalId(9);
    source->SetAddressIdx(1);
    source->SetCaption("Kitchen blind");
    source->SetChannelIdx(5);
    source->SetVisible(false);
    TChannel copy(Module->Channels());
    source->AssignTo(copy);
    EXPECT_EQ(copy.Id(), 8);
    EXPECT_EQ(copy.InternalId(), 9);
    EXPECT_EQ(copy.AddressIdx(), 1);
    EXPECT_EQ(copy.GetCaption(), "Kitchen blind");
    EXPECT_EQ(copy.GetChannelType(), TChannelType::chBlind);
    EXPECT_EQ(copy.GetActionType(), TActionTypes{TActionType::atSubject});
    // The number 5 and the hidden state are not copied: the target keeps its own 0 and true.
    EXPECT_EQ(copy.ChannelIdx(), 0);
    EXPECT_TRUE(copy.Visible());
}

TEST_F(Channels, LookUpsByIdTypeInternalIdAndIndex)
{
    Module->Addresses().SetCount(2);
    Module->Addresses().SetAddress(1, 0x22);
    TTestChannel* a = Add(1);
    TTestChannel* b = Add(2, TChannelType::chDimmer);
    // Has the same id and action type as a, so just the address can tell them apart once it moves
    // to slot 1.
    TTestChannel* onSub = Add(1);
    onSub->SetAddressIdx(1);
    // Shares address and id with a and differs in the action type. The 7 is its channel number,
    // chosen apart from its id 1.
    auto* button = Module->Channels().AddNew(
        std::make_unique<TTestChannel>(Module->Channels(), 1, TChannelType::chPushButton,
                                       TActionTypes{TActionType::atInitiator}),
        7);
    b->SetInternalId(12);
    const TChannels& channels = Module->Channels();

    EXPECT_EQ(channels.GetChannelById(0x21, 1, TActionType::atSubject), a);
    // A channel is identified by address, id and action type together. Each of these three queries
    // for id 1 must find another channel.
    EXPECT_EQ(channels.GetChannelById(0x22, 1, TActionType::atSubject), onSub);
    EXPECT_EQ(channels.GetChannelById(0x21, 1, TActionType::atInitiator), button);
    EXPECT_EQ(channels.GetChannelById(0x23, 1, TActionType::atSubject), nullptr);
    a->SetVisible(false);
    EXPECT_EQ(channels.GetVisibleChannelById(0x21, 1, TActionType::atSubject), nullptr);
    // This look-up goes by channel number and not by id: 7 finds the button, whose id is 1. Number
    // 1 finds nothing while the first channel is hidden.
    EXPECT_EQ(channels.GetChannelByChannelId(1), nullptr);
    EXPECT_EQ(channels.GetChannelByChannelId(7), button);
    EXPECT_EQ(channels.GetChannelByInternalId(12), b);
    EXPECT_EQ(channels.GetChannelByType(TChannelType::chPushButton), button);
    // Hidden channels count as well: the two relays are a, hidden above, and onSub.
    EXPECT_EQ(channels.GetNumberOfChannelsByType(TChannelType::chRelay), 2);
    EXPECT_TRUE(channels.HasActionType(TActionType::atInitiator));
    // Sequence numbers start at 0 and follow the order of adding. With four channels, 4 is the
    // first one out of range.
    EXPECT_EQ(channels.GetChannelBySequenceNumber(1), b);
    EXPECT_THROW(channels.GetChannelBySequenceNumber(4), ERangeError);
    EXPECT_EQ(b->ChannelIdx(), 2);
    EXPECT_EQ(Module->GetChannelByChannelIdx(7), button);
    EXPECT_EQ(Module->GetChannelById(0x22, 1, TActionType::atSubject), onSub);
}

TEST_F(Channels, ASubChannelViewKeepsItsRangeAndChecksTheClass)
{
    Module->AddChannels(4);
    // Without bounds the view covers the channels present at this moment. The hub added below does
    // not enlarge it, so the count stays 4.
    TSubChannels<TTestChannel> all(Module->Channels());
    // Both bounds are inclusive: 1 and 2 give two channels, and sub-index 0 is item 1 of the list.
    TSubChannels<TTestChannel> middle(Module->Channels(), 1, 2);
    Module->Channels().AddNew(std::make_unique<THub>(Module->Channels(), 0));
    EXPECT_EQ(all.Count(), 4);
    EXPECT_EQ(middle.Count(), 2);
    EXPECT_EQ(middle.GetChannelBySubIdx(0), Module->Channels().Item(1));
    EXPECT_THROW(middle.GetChannelBySubIdx(2), ERangeError);
    EXPECT_TRUE(middle.Contains(Module->Channels().Item(2)));
    EXPECT_FALSE(middle.Contains(Module->Channels().Item(3)));

    Module->Channels().Item(1)->SetInternalId(40);
    Module->Channels().Item(2)->SetInternalId(40);
    // With the same internal id twice in the range, the later channel wins.
    EXPECT_EQ(middle.GetChannelByInternalId(40), Module->Channels().Item(2));
    EXPECT_EQ(middle.GetChannelByInternalId(41), nullptr);

    // The range takes in the hub at item 4. Creating the view does not check the class; the cast
    // fails when that channel is fetched.
    TSubChannels<TTestChannel> withHub(Module->Channels(), 3, 4);
    EXPECT_THROW(withHub.GetChannelBySubIdx(1), EInvalidCast);
}

TEST(ChannelStatusRequest, GoesToTheModulesMainAddressWithTheChannelId)
{
    TOnlineInstallation online;
    auto owned = TModule::CreateNew<TTestModel>();
    // Taken before the module moves into the installation, because owned is empty afterwards.
    TTestModel* module = owned.get();
    module->Addresses().SetCount(2);
    module->Addresses().SetMainAddress(0x30);
    module->Addresses().SetAddress(1, 0x31);
    module->AddChannels(3);
    module->Channels().Item(2)->SetAddressIdx(1);
    online.Installation.Modules().Add(std::move(owned));

    module->Channels().Item(2)->RequestStatus();
    // The channel sits on slot 1 with address 0x31, yet the request goes to the main address 0x30.
    EXPECT_EQ(online.Written(1), QStringList{"FB 30: FA 04"});
    module->Addresses().SetMainAddress(EmptyAddress);
    // With an empty main address nothing may be sent. The list below shows it: the marker follows
    // directly after the first request.
    module->Channels().Item(0)->RequestStatus();
    online.Installation.RequestStatus(); // a marker: the queue keeps the order of the sends
    EXPECT_EQ(online.Written(2), (QStringList{"FB 30: FA 04", "F8 00: 0E"}));
}
