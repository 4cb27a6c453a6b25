/*
 * Checks the queries that look up actions in the loaded catalogue for a module, a channel or an
 * action map. An action's number is local to its module type and build, while the map id names the
 * same action across them, so the tests go back and forth between the two. Module queries answer a
 * missing module or number with an empty list, null or -1, whereas looking up a channel action by
 * number throws.
 */
#include "LinkFixture.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Exception.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using ActionQueries = LinkFixture;

// Returns the catalogue's own map object; the queries compare map objects, so a copy with the same
// id would not do.
const TQuorixActionMap* Map(int id)
{
    return ActionsLoader->ActionMaps().Items(id);
}

} // namespace

TEST_F(ActionQueries, ModuleActionsFollowTheBuild)
{
    EXPECT_EQ(GetModuleActions(ActionsLoader, nullptr)->Count(), 0);
    EXPECT_EQ(GetModuleActions(ActionsLoader, AddModule(0x10, 0, 0, TModuleType::KMQ13_20))->Count(), 0);

    struct Row { int build; int actions; int numberOfOn; };
    // The same module type offers more actions at later builds, and their numbers move: map 101 is
    // number 1 at build 0x1018, 2 at 0x1019 and 5 at 0x1025. A number means nothing without its
    // build.
    for (const Row row : {Row{0x1018, 8, 1}, Row{0x1019, 34, 2}, Row{0x1025, 40, 5}}) {
        TTestModel* module = AddModule(0x20, 1, 0, TModuleType::KMQ08, row.build);
        const auto actions = GetModuleActions(ActionsLoader, module);
        EXPECT_EQ(actions->Count(), row.actions) << row.build;
        EXPECT_TRUE(actions->OwnsActions());
        EXPECT_EQ(GetActionNumberByMapId(ActionsLoader, module, 101), row.numberOfOn) << row.build;
        EXPECT_EQ(GetActionNumberByMapId(ActionsLoader, module, 2300), -1);
        // The next row adds its module at address 0x20 again, so this one has to go first.
        Installation.Modules().RemoveAndFree(module);
    }
    EXPECT_EQ(GetActionNumberByMapId(ActionsLoader, nullptr, 101), -1);
}

TEST_F(ActionQueries, ModuleActionByIdIgnoresTheChannelType)
{
    TTestModel* module = AddModule(0x20, 0, 1, TModuleType::KMQ22);
    // The caller gives no channel type, yet number 11 finds an action that belongs to the hub.
    const std::unique_ptr<TQuorixAction> action = GetModuleActionById(ActionsLoader, module, 11);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->ActionMap()->Id(), 906); // "Select no program" on the hub
    EXPECT_EQ(action->ChannelType(), TChannelType::chHub);
    EXPECT_EQ(GetModuleActionById(ActionsLoader, module, 99), nullptr);
    EXPECT_EQ(GetModuleActionById(ActionsLoader, nullptr, 11), nullptr);
    EXPECT_EQ(FindModuleAction(nullptr, *module, 11), nullptr);
}

TEST_F(ActionQueries, ChannelActionsAndTheirNumbers)
{
    TTestModel* relays = AddModule(0x21, 2, 0);
    TChannel* relay = Channel(relays, 1);
    EXPECT_EQ(GetChannelActions(ActionsLoader, *relay)->Count(), 8);
    EXPECT_EQ(GetChannelActionById(ActionsLoader, *relay, 3)->ActionMap()->Id(), 105);
    try {
        // A relay has eight actions here, so 9 is unknown. The message shows the channel at index
        // 1 as channel 2.
        GetChannelActionById(ActionsLoader, *relay, 9);
        FAIL() << "no error for an unknown number";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Could not get action 9 for channel 2 in module KMQ02."));
    }
    EXPECT_THROW(GetChannelActionById(nullptr, *relay, 3), Exception);

    // The catalogue's own object, alive after the caller's clones are gone.
    const TQuorixAction* own = GetChannelActionByMap(ActionsLoader, Map(103), *relay);
    // The list owns its clones and frees them here. The pointer in own must not be one of them,
    // which the comparison with the catalogue's action number 2 confirms.
    GetChannelActions(ActionsLoader, *relay).reset();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own, ActionsLoader->Modules().Items(TModuleType::KMQ02)->GetActionByIdAndBuild(2, relays->Build()));
    EXPECT_EQ(GetChannelActionByMap(ActionsLoader, Map(906), *relay), nullptr);
}

TEST_F(ActionQueries, MapQueriesCompareMapObjects)
{
    TTestModel* relays = AddModule(0x21, 1, 0);
    TTestModel* buttons = AddModule(0x30, 0, 1);
    TChannel* relay = Channel(relays, 0);
    EXPECT_TRUE(ChannelSupportsActionMap(ActionsLoader, Map(101), *relay));
    EXPECT_FALSE(ChannelSupportsActionMap(ActionsLoader, Map(906), *relay));

    relay->Actions().Add(Channel(buttons, 0), 3); // map 105
    relay->Actions().Add(Channel(buttons, 0), 1); // map 101
    EXPECT_TRUE(ChannelHasActionOfMap(ActionsLoader, *relay, Map(105)));
    EXPECT_TRUE(ChannelHasActionOfMap(ActionsLoader, *relay, Map(101)));
    EXPECT_FALSE(ChannelHasActionOfMap(ActionsLoader, *relay, Map(103)));
    // The button is the initiator of these links, not their subject.
    EXPECT_FALSE(ChannelHasActionOfMap(ActionsLoader, *Channel(buttons, 0), Map(105)));

    // Add accepts a number the catalogue lacks; the error comes only when a query has to find its
    // map. It comes even though another link of this relay does have map 105.
    relay->Actions().Add(Channel(buttons, 0), 40); // unknown to the catalogue
    EXPECT_THROW(ChannelHasActionOfMap(ActionsLoader, *relay, Map(105)), Exception);
}
