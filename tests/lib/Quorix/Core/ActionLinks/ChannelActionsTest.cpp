/*
 * Tests how links between channels are made, limited, moved, copied and deleted, usually with
 * relays as subjects and push buttons as initiators. A link is added through the subject's list,
 * which counts it as its own, and it then also appears in the initiator's list as a reference.
 * Many tests therefore check both ends after a change, often as text from Links, such as
 * "30.1>21.1:1" for button id 1 acting on relay id 1 with number 1. Each test gets a fresh
 * installation from the fixture, so links and limits do not carry over.
 */
#include "LinkFixture.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Exception.h"
#include "Quorix/Exceptions.h"
#include "Quorix/IO/Packet.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using ChannelActions = LinkFixture;

// Relay module 0x21 with two relays; push-button module 0x30 with three buttons.
class TwoModules : public LinkFixture
{
protected:
    // Relay(0) and Relay(1) get ids 1 and 2, while Button(0) to Button(2) get ids 1, 2 and 4,
    // which is why Button(2) shows as 30.4 in the expected texts.
    void SetUp() override
    {
        Relays = AddModule(0x21, 2, 0);
        Buttons = AddModule(0x30, 0, 3);
    }
    TChannel* Relay(int i) const { return Channel(Relays, i); }
    TChannel* Button(int i) const { return Channel(Buttons, i); }

    TTestModel* Relays = nullptr;
    // Installation owns both modules. After RemoveAndFree(Buttons) this pointer dangles, so
    // Button() must not be called any more.
    TTestModel* Buttons = nullptr;
};

} // namespace

TEST_F(ChannelActions, ListWithoutLimitRefusesEveryAction)
{
    TTestModel* relays = AddModule(0x21, 1, 0);
    TTestModel* buttons = AddModule(0x30, 0, 1);
    relays->SetCaption(QStringLiteral("Kitchen"));
    // AddModule already gave the relay a limit of 8 per channel, which has to be taken away to
    // reach the refusal.
    Actions(relays, 0).SetLimit(TActionLimitType::altUnknown, -1);
    try {
        Actions(relays, 0).Add(Channel(buttons, 0), 1);
        FAIL() << "no limit error";
    } catch (const ActionLimitException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The maximum amount of actions in the module \"21. Kitchen\" has been reached, "
                                              "no additional actions can be created."));
    }
    // A refused Add leaves no half-made link: neither the subject nor the initiator lists one.
    EXPECT_EQ(Actions(relays, 0).Count(), 0);
    EXPECT_EQ(Actions(buttons, 0).Count(), 0);
}

// The same relay is switched between three ways of counting, and links added along the way stay,
// so the order of the steps matters.
TEST_F(TwoModules, LimitsCountOwnActionsPerChannelPerNumberOrPerModule)
{
    TChannelActions& relay = Relay(0)->Actions();
    relay.SetLimit(TActionLimitType::altChannel, 2);
    relay.Add(Button(0), 1);
    relay.Add(Button(1), 1);
    // Two links are present and the limit is 2, so even a number not used yet is refused. CanAdd
    // answers false where Add throws.
    EXPECT_FALSE(relay.CanAdd(Button(2), 2));
    EXPECT_THROW(relay.Add(Button(2), 2), ActionLimitException);
    EXPECT_EQ(relay.Count(), 2);

    relay.SetLimit(TActionLimitType::altAction, 3);
    EXPECT_TRUE(relay.CanAdd(Button(2), 1)); // two of number 1
    relay.Add(Button(2), 1);
    // Three links of number 1 now meet the limit of 3, while number 0 has none and is still free.
    EXPECT_FALSE(relay.CanAdd(Button(2), 1));
    EXPECT_TRUE(relay.CanAdd(Button(2), 0));
    // The entries of a referenced list count against the limit.
    Relay(1)->Actions().Add(Button(0), 0);
    // With one allowed per number, the relay's own list holds no number 0, so it is the single
    // entry of the referenced list that turns the answer to false.
    relay.SetLimit(TActionLimitType::altAction, 1);
    EXPECT_TRUE(relay.CanAdd(Button(0), 0));
    relay.AddChannelActionReference(&Relay(1)->Actions());
    EXPECT_FALSE(relay.CanAdd(Button(0), 0));
    relay.ClearChannelActionReferences();

    // Module-wide: own actions of every channel of the module; references do not count.
    for (TChannel* channel : Relays->Channels())
        channel->Actions().SetLimit(TActionLimitType::altModule, 5);
    EXPECT_TRUE(Relay(1)->Actions().CanAdd(Button(0), 4)); // 3 + 1 own actions
    // This makes 3 + 2 = 5 links in the module, the full limit, so the other relay is refused too.
    Relay(1)->Actions().Add(Button(1), 4);
    EXPECT_FALSE(Relay(0)->Actions().CanAdd(Button(0), 4));
}

TEST_F(TwoModules, AddReturnsTheExistingLinkUnlessItsMapAllowsDuplicates)
{
    TChannelActions& relay = Relay(0)->Actions();
    TChannelAction* first = relay.Add(Button(0), 1);
    // The same initiator and number give back the existing object, so three calls of Add leave two
    // links.
    EXPECT_EQ(relay.Add(Button(0), 1), first);
    EXPECT_NE(relay.Add(Button(1), 1), first);
    EXPECT_EQ(relay.Count(), 2);

    // Map 1701 "Override color" (number 183 on the hub of a KMQ48) allows duplicates.
    TTestModel* panel = AddModule(0x40, 0, 0, TModuleType::KMQ48);
    panel->Channels().AddNew(std::make_unique<THub>(panel->Channels(), 0));
    TChannelActions& hub = Channel(panel, 0)->Actions();
    // AddModule sets limits only on the channels it creates itself, so a hub added afterwards
    // needs its own.
    hub.SetLimit(TActionLimitType::altChannel, 8);
    TChannelAction* override = hub.Add(Button(0), 183);
    EXPECT_NE(hub.Add(Button(0), 183), override);
    EXPECT_EQ(hub.Count(), 2);
    // Equal links cannot be told apart by initiator and number; Find returns the later one, at
    // index 1.
    EXPECT_EQ(hub.Find(Button(0), 183), hub.GetAction(1)); // the last one
}

TEST_F(TwoModules, ChannelsThatCannotInitiateOrTakeActionsAreRefused)
{
    TChannelActions& relay = Relay(0)->Actions();
    // Add answers an unsuitable or null initiator with nullptr, whereas the setters of an existing
    // link throw EBusError. Callers of Add have to check the result.
    EXPECT_EQ(relay.Add(Relay(1), 1), nullptr);
    EXPECT_EQ(relay.Add(nullptr, 1), nullptr);
    EXPECT_EQ(relay.Count(), 0);
    EXPECT_EQ(Relay(1)->Actions().Count(), 0);

    TChannelAction* link = relay.Add(Button(0), 1);
    try {
        link->SetInitiator(Relay(1));
        FAIL() << "initiator accepted";
    } catch (const EBusError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Please select a valid initiator."));
    }
    try {
        link->SetSubject(Button(1));
        FAIL() << "subject accepted";
    } catch (const EBusError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Please select a valid subject."));
    }
    // Both failed setters leave the ends of the link unchanged.
    EXPECT_EQ(link->Initiator(), Button(0));
    EXPECT_EQ(&link->Subject(), Relay(0));
}

TEST_F(TwoModules, InitiatorsOfAnotherInstallationAreRefused)
{
    TQuorix other;
    auto foreign = TModule::CreateNew<TTestModel>(TModuleType::KMQ02, 512);
    AddChannels(*foreign, 0, 1, 8);
    TModule* module = other.Modules().Add(std::move(foreign));

    TChannelAction* link = Relay(0)->Actions().Add(Button(0), 1);
    try {
        link->SetInitiator(module->Channels().Item(0));
        FAIL() << "foreign initiator accepted";
    } catch (const EBusError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot link initiator from different project"));
    }
    // A foreign initiator makes Add throw, unlike a channel that cannot initiate, for which it
    // returns nullptr. The checks below show that no link with number 2 is left at either end.
    EXPECT_THROW(Relay(0)->Actions().Add(module->Channels().Item(0), 2), EBusError);
    EXPECT_EQ(QStringList(Links(Relay(0)->Actions())), QStringList{"30.1>21.1:1"});
    EXPECT_EQ(module->Channels().Item(0)->Actions().Count(), 0);
}

TEST_F(TwoModules, LinksStandInTheSubjectsAndTheInitiatorsListsAndMove)
{
    TChannelAction* link = Relay(0)->Actions().Add(Button(0), 1);
    link->SetP1(7);
    EXPECT_EQ(Links(Button(0)->Actions()), QStringList{"30.1>21.1:1"});
    EXPECT_TRUE(Button(0)->Actions().HasLinksTo(Relay(0)));
    EXPECT_TRUE(Relay(0)->Actions().HasLinksTo(Button(0)));
    EXPECT_FALSE(Relay(0)->Actions().HasLinksTo(Button(1)));

    // The link object stays the same: its reference moves from the first button's list to the
    // third's, and the relay finds it under the new initiator only.
    link->SetInitiator(Button(2));
    EXPECT_EQ(Button(0)->Actions().Count(), 0);
    EXPECT_EQ(Links(Button(2)->Actions()), QStringList{"30.4>21.1:1"});
    EXPECT_EQ(Relay(0)->Actions().Find(Button(0), 1), nullptr);
    EXPECT_EQ(Relay(0)->Actions().Find(Button(2), 1), link);
    // Find and Add compare the current number of the link, so after SetId(3) adding the same pair
    // returns this link instead of making a second one.
    link->SetId(3);
    EXPECT_EQ(Relay(0)->Actions().Find(Button(2), 3), link);
    EXPECT_EQ(Relay(0)->Actions().Add(Button(2), 3), link);
    link->SetId(1);

    // A new subject also means a new owner: OwnCount drops from 1 to 0 on the first relay and
    // rises to 1 on the second, while the object and its P1 of 7 are kept.
    link->SetSubject(Relay(1));
    EXPECT_EQ(Relay(0)->Actions().Count(), 0);
    EXPECT_EQ(Links(Relay(1)->Actions()), QStringList{"30.4>21.2:1"});
    EXPECT_EQ(Relay(1)->Actions().OwnCount(), 1);
    EXPECT_EQ(Relay(0)->Actions().OwnCount(), 0);
    EXPECT_EQ(link->P1(), 7);

    // A link of a channel to itself would stand twice in its list.
    TTestModel* both = AddModule(0x22, 0, 0);
    both->AddChannels(1, TChannelType::chPushButton, {TActionType::atSubject, TActionType::atInitiator});
    // There is room for four links, so the exception below comes from the link to itself and not
    // from a limit.
    Actions(both, 0).SetLimit(TActionLimitType::altChannel, 4);
    EXPECT_THROW(Actions(both, 0).Add(Channel(both, 0), 0), Exception);
    EXPECT_EQ(Actions(both, 0).Count(), 0);
}

TEST_F(TwoModules, RemovingThroughTheInitiatorDropsOnlyTheReference)
{
    TChannelAction* link = Relay(0)->Actions().Add(Button(0), 1);
    // The relay owns the link, so taking it out of the button's list neither deletes it nor clears
    // its initiator.
    Button(0)->Actions().Remove(link);
    EXPECT_EQ(Button(0)->Actions().Count(), 0);
    EXPECT_EQ(Relay(0)->Actions().Count(), 1);
    EXPECT_EQ(link->Initiator(), Button(0));

    // Once the initiator has gone the link no longer names it.
    Installation.Modules().RemoveAndFree(Buttons);
    // Button(0) no longer lists the link, so the removal of its module does not delete it, as it
    // would a link still registered there; only the initiator becomes null.
    EXPECT_EQ(Relay(0)->Actions().Count(), 1);
    EXPECT_EQ(link->Initiator(), nullptr);
    link->Delete();
    EXPECT_EQ(Relay(0)->Actions().Count(), 0);
}

TEST_F(TwoModules, ClearRemovesEveryLinkOfTheChannelEverywhere)
{
    Relay(0)->Actions().Add(Button(0), 1);
    Relay(1)->Actions().Add(Button(0), 2);
    Relay(1)->Actions().Add(Button(1), 2);

    // Both links of the button belong to the relays, so it has no own actions and nothing changes.
    Button(0)->Actions().ClearOwnActions();
    EXPECT_EQ(Button(0)->Actions().Count(), 2);

    // Clear covers references as well: the links from Button(0) vanish from both relays, and only
    // the one from Button(1) is left.
    Button(0)->Actions().Clear();
    EXPECT_EQ(Button(0)->Actions().Count(), 0);
    EXPECT_EQ(Relay(0)->Actions().Count(), 0);
    EXPECT_EQ(Links(Relay(1)->Actions()), QStringList{"30.2>21.2:2"});

    // Deleting at the owning end also takes the reference out of the initiator's list.
    Relay(1)->Actions().ClearOwnActions();
    EXPECT_EQ(Button(1)->Actions().Count(), 0);
}

TEST_F(TwoModules, ModulesLeavingTheInstallationTakeTheirLinksAlong)
{
    TTestModel* more = AddModule(0x22, 1, 0);
    Relay(0)->Actions().Add(Button(0), 1);
    Channel(more, 0)->Actions().Add(Button(0), 2);
    Channel(more, 0)->Actions().Add(Button(1), 2);
    EXPECT_TRUE(Buttons->HasActions());

    // Here the module of a subject leaves: Button(0) keeps its link to the other relay, and
    // Button(1) loses its only one.
    Installation.Modules().RemoveAndFree(more);
    EXPECT_EQ(Links(Button(0)->Actions()), QStringList{"30.1>21.1:1"});
    EXPECT_EQ(Button(1)->Actions().Count(), 0);

    // Now the module of the initiator leaves, and the relay loses a link that it owns itself.
    Installation.Modules().RemoveAndFree(Buttons);
    EXPECT_EQ(Relay(0)->Actions().Count(), 0);
    EXPECT_FALSE(Relays->HasActions());
}

TEST_F(TwoModules, EmptyingAnAddressSlotDeletesTheLinksOfItsChannels)
{
    Relay(0)->Actions().Add(Button(0), 1);
    Relay(1)->Actions().Add(Button(1), 2);
    // The main address 0xFF alone is enough to delete the links; the module is not removed with
    // RemoveAndFree.
    Buttons->Addresses().SetMainAddress(0xFF);
    EXPECT_EQ(Relay(0)->Actions().Count(), 0);
    EXPECT_EQ(Relay(1)->Actions().Count(), 0);
}

TEST_F(TwoModules, ClearDuplicatesKeepsTheEarliestOfEqualLinks)
{
    TChannelActions& relay = Relay(0)->Actions();
    TChannelAction* l1 = relay.Add(Button(0), 1);
    TChannelAction* l2 = relay.Add(Button(0), 0);
    // Add would return l1 for number 1, so the duplicate is made with number 2 and renumbered
    // afterwards.
    relay.Add(Button(0), 2)->SetId(1); // equal to l1
    relay.Add(Button(1), 3)->SetId(-1); // invalid
    relay.ClearDuplicates();
    ASSERT_EQ(relay.Count(), 2);
    EXPECT_EQ(relay.GetAction(0), l1);
    EXPECT_EQ(relay.GetAction(1), l2);
    // Button(0) was listed in three links before, so the dropped ones have left the initiators'
    // lists too.
    EXPECT_EQ(Button(0)->Actions().Count(), 2);
    EXPECT_EQ(Button(1)->Actions().Count(), 0);
}

TEST_F(TwoModules, CopyToMakesTheSameLinksForAnotherChannel)
{
    TChannelAction* own = Relay(0)->Actions().Add(Button(0), 1);
    own->SetParameters({1, 2, 3, 4});
    own->SetExecuteOnRelease(true);
    Relay(1)->Actions().Add(Button(1), 2)->SetP2(9);

    // The result matches the length of the destination list after copying: 1 + 1 = 2 here, and 0 +
    // 1 = 1 for the button below.
    EXPECT_EQ(Relay(0)->Actions().CopyTo(Relay(1)->Actions()), 2);
    const TChannelAction* copy = Relay(1)->Actions().GetAction(1);
    EXPECT_EQ(copy->Initiator(), Button(0));
    EXPECT_EQ(copy->Parameters(), (TActionParameterBytes{1, 2, 3, 4}));
    // The initiator and the four parameters are copied, but the on-release flag reads false
    // although it was set on the original.
    EXPECT_FALSE(copy->ExecuteOnRelease());

    // A button's copy initiates the same actions on the same subjects.
    EXPECT_EQ(Button(1)->Actions().CopyTo(Button(2)->Actions()), 1);
    // Copying for an initiator adds to the subject's list: the link from Button(2) comes third on
    // Relay(1), with the P2 of 9 from Button(1)'s link.
    EXPECT_EQ(Links(Relay(1)->Actions()), (QStringList{"30.2>21.2:2", "30.1>21.2:1", "30.4>21.2:2"}));
    EXPECT_EQ(Relay(1)->Actions().GetAction(2)->P2(), 9);
}

TEST_F(TwoModules, AssignToCopiesOwnActionsThatTheCloneRebinds)
{
    TChannelActions& relay = Relay(0)->Actions();
    relay.SetLimit(TActionLimitType::altAction, 3);
    relay.Add(Button(0), 1)->SetP3(5);
    Relay(1)->Actions().Add(Button(1), 2);

    TTestModel* copy = AddModule(0x23, 1, 1);
    TChannelActions& dest = Actions(copy, 0);
    relay.AssignTo(dest);
    // The limit is taken over too, replacing the 8 per channel from AddModule by 3 per number.
    EXPECT_EQ(dest.LimitType(), TActionLimitType::altAction);
    EXPECT_EQ(dest.Limit(), 3);
    ASSERT_EQ(dest.Count(), 1);
    TChannelAction* clone = dest.GetAction(0);
    EXPECT_EQ(clone->Initiator(), Button(0));
    EXPECT_EQ(clone->P3(), 5);
    // The clone names Button(0) as its initiator, but the button's list still holds only the
    // original link.
    EXPECT_EQ(Button(0)->Actions().Count(), 1); // not registered

    // Rebinding enters the clone in the list of its new initiator. Both ends read 23.1 because
    // relays and buttons are each numbered from id 1.
    clone->RebindInitiatorForClone(Channel(copy, 1));
    EXPECT_EQ(Links(Actions(copy, 1)), QStringList{"23.1>23.1:1"});
    EXPECT_EQ(Button(0)->Actions().Count(), 1);
}

TEST_F(ChannelActions, CopiesMakeChannelSelectingParametersNeutral)
{
    // Number 2 of a KMQ06-20 dimmer: duration, unused, channel bits.
    TTestModel* dimmers = AddModule(0x21, 0, 0, TModuleType::KMQ06_20, 0x2600);
    dimmers->AddChannels(2, TChannelType::chDimmer);
    TTestModel* buttons = AddModule(0x30, 0, 1);
    Actions(dimmers, 0).SetLimit(TActionLimitType::altChannel, 4);
    Actions(dimmers, 0).Add(Channel(buttons, 0), 2)->SetParameters({0x21, 0xFF, 0x39, 0x44});

    TTestModel* target = AddModule(0x22, 0, 0, TModuleType::KMQ06_20, 0x2600);
    target->AddChannels(2, TChannelType::chDimmer);
    // The target channels were given no limit here, since AssignTo brings the source's. Only the
    // third parameter changes, from 0x39 to 0x38: bit 0 is cleared and the higher bits stay.
    Actions(dimmers, 0).AssignTo(Actions(target, 1));
    EXPECT_EQ(Actions(target, 1).GetAction(0)->Parameters(), (TActionParameterBytes{0x21, 0xFF, 0x38, 0x44}));
}

TEST_F(TwoModules, ParameterIndexOutsideOneToFourIsAnError)
{
    TChannelAction* link = Relay(0)->Actions().Add(Button(0), 1);
    // Indexes count from zero, so 3 is P4, and 4 and -1 are the first values outside the range on
    // either side.
    link->SetParameter(3, 0xAB);
    EXPECT_EQ(link->P4(), 0xAB);
    EXPECT_EQ(link->GetParameter(3), 0xAB);
    try {
        link->GetParameter(4);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Could not get parameter with index 4"));
    }
    try {
        link->SetParameter(-1, 0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Could not set parameter with index -1"));
    }
}

TEST_F(TwoModules, ExchangeMovesLinksAndCaptions)
{
    Button(0)->InitCaption(QStringLiteral("A"));
    Button(1)->InitCaption(QStringLiteral("B"));
    Relay(0)->Actions().Add(Button(0), 1)->SetParameters({1, 2, 3, 4});
    // The buttons swap what they hold but keep their ids, so the link made as 30.1 now reads 30.2,
    // with its parameters intact.
    Button(0)->Exchange(*Button(1));
    EXPECT_EQ(Links(Relay(0)->Actions()), QStringList{"30.2>21.1:1"});
    EXPECT_EQ(Relay(0)->Actions().GetAction(0)->Parameters(), (TActionParameterBytes{1, 2, 3, 4}));
    EXPECT_EQ(Button(0)->Actions().Count(), 0);
    EXPECT_EQ(Button(0)->GetCaption(), QStringLiteral("B"));
    EXPECT_EQ(Button(1)->GetCaption(), QStringLiteral("A"));

    try {
        Button(0)->Exchange(*Relay(0));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Exchanging channels with different type not allowed!"));
    }
}

TEST_F(TwoModules, ExchangeThatCannotCompleteLeavesBothChannelsAsTheyWere)
{
    // The second relay takes one action only: it cannot take over the first relay's two.
    Relay(0)->InitCaption(QStringLiteral("Hall"));
    Relay(1)->InitCaption(QStringLiteral("Porch"));
    Relay(0)->Actions().Add(Button(0), 1)->SetP1(5);
    Relay(0)->Actions().Add(Button(1), 2);
    Relay(1)->Actions().SetLimit(TActionLimitType::altChannel, 1);
    Relay(1)->Actions().Add(Button(2), 0);
    const TChannelAction* kept = Relay(0)->Actions().GetAction(0);

    // Relay(1) may hold one link but would receive two. The checks that follow cover both relays,
    // the reference lists of all three buttons and the captions, because a half-finished exchange
    // could show in any of them.
    EXPECT_THROW(Relay(0)->Exchange(*Relay(1)), ActionLimitException);
    EXPECT_EQ(Links(Relay(0)->Actions()), (QStringList{"30.1>21.1:1", "30.2>21.1:2"}));
    // This compares the object itself, so a pointer to a link taken before a failed exchange still
    // refers to the link in the list.
    EXPECT_EQ(Relay(0)->Actions().GetAction(0), kept);
    EXPECT_EQ(kept->P1(), 5);
    EXPECT_EQ(Links(Relay(1)->Actions()), QStringList{"30.4>21.2:0"});
    EXPECT_EQ(Links(Button(0)->Actions()), QStringList{"30.1>21.1:1"});
    EXPECT_EQ(Links(Button(1)->Actions()), QStringList{"30.2>21.1:2"});
    EXPECT_EQ(Links(Button(2)->Actions()), QStringList{"30.4>21.2:0"});
    EXPECT_EQ(Relay(0)->Actions().OwnCount(), 2);
    EXPECT_EQ(Relay(0)->GetCaption(), QStringLiteral("Hall"));
    EXPECT_EQ(Relay(1)->GetCaption(), QStringLiteral("Porch"));

    // With room for both the exchange completes.
    Relay(1)->Actions().SetLimit(TActionLimitType::altChannel, 2);
    Relay(0)->Exchange(*Relay(1));
    // The relays held two links and one; now they hold one and two, in their former order.
    EXPECT_EQ(Links(Relay(0)->Actions()), QStringList{"30.4>21.1:0"});
    EXPECT_EQ(Links(Relay(1)->Actions()), (QStringList{"30.1>21.2:1", "30.2>21.2:2"}));
    EXPECT_EQ(Relay(1)->Actions().GetAction(0)->P1(), 5);
    EXPECT_EQ(Relay(0)->GetCaption(), QStringLiteral("Porch"));
}
