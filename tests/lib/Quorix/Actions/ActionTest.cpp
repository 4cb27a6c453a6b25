/*
 * Exercises actions, parameters and maps together with the lists that hold them, using a small
 * hand-made set instead of the built-in catalogue. The tests follow two themes. One is lookup,
 * where an action is found by number or map, channel type and firmware build. The other is
 * ownership: a list either owns its actions or refers to those of someone else, and clones differ
 * in what they copy and what they share. The text forms are compared to the character.
 */
#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Category.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Actions/Parameter.h"
#include "Quorix/Exception.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorix;
using enum TChannelType;
using enum TQuorixActionParameterType;

namespace {

// A category, two maps with the same id, a parameter and actions of one relay type.
class QuorixActionTest : public ::testing::Test
{
protected:
    // The category comes first because the maps below take its address, and members are
    // constructed in the order of their declaration. Actions made by the tests point at these
    // members, which outlive them because the fixture is destroyed after the test body.
    TQuorixActionCategory General{1, "General"};
    TQuorixActionMap On{1, "On", "Turn the subject on", &General, false};
    TQuorixActionMap OtherOn{1, "On", "Turn the subject on", &General, false};
    TQuorixActionParameter Duration{3, vtDelayTime, "Duration", "", 5};

    // Each action gets a parameter list of its own, but every such list points at the one Duration
    // member. The minimum and maximum are the bounds of the firmware builds the action applies to.
    std::unique_ptr<TQuorixAction> MakeAction(int number, TChannelType channel, int minimum, int maximum)
    {
        TQuorixActionParameterList parameters;
        parameters.Add(&Duration);
        return std::make_unique<TQuorixAction>(number, &On, channel, std::move(parameters), minimum, maximum);
    }
};

TEST_F(QuorixActionTest, EmptyListFindsNothing)
{
    const TQuorixActionsList list;
    EXPECT_EQ(list.GetActionByIdAndBuild(0, 0), nullptr);
    EXPECT_EQ(list.GetActionByChannelTypeAndIdAndBuild(chRelay, 0, 0), nullptr);
    EXPECT_EQ(list.GetActionByMapChannelTypeAndBuild(&On, chRelay, 0), nullptr);
    // Filtering without a match still gives a list object, empty and owning, so a caller can count
    // it without a null check.
    const auto byType = list.GetByChannelType(chRelay);
    EXPECT_EQ(byType->Count(), 0);
    EXPECT_TRUE(byType->OwnsActions());
}

TEST_F(QuorixActionTest, BuildBoundsAreInclusiveAndTheFirstMatchWins)
{
    TQuorixActionsList list;
    // The two relay ranges touch without overlapping: 0x1024 belongs to the first and 0x1025 to
    // the second. The dimmer action has the same number and a range covering both, so only its
    // channel type sets it apart.
    list.Add(MakeAction(5, chRelay, 0x1019, 0x1024));
    list.Add(MakeAction(5, chRelay, 0x1025, 0x9999));
    list.Add(MakeAction(5, chDimmer, 0x1019, 0x9999));
    const TQuorixAction* early = list.Items(0);
    const TQuorixAction* late = list.Items(1);

    struct Case { int build; const TQuorixAction* expected; };
    // The builds sit on both sides of every limit. 0x1018 and 0x999A fall just outside the ranges
    // and find nothing; 0x1024 and 0x1025 show the change from the early action to the late one.
    for (const Case& c : {Case{0x1018, nullptr}, Case{0x1019, early}, Case{0x1024, early}, Case{0x1025, late},
                          Case{0x9999, late}, Case{0x999A, nullptr}}) {
        SCOPED_TRACE(c.build);
        EXPECT_EQ(list.GetActionByChannelTypeAndIdAndBuild(chRelay, 5, c.build), c.expected);
        EXPECT_EQ(list.GetActionByMapChannelTypeAndBuild(&On, chRelay, c.build), c.expected);
    }
    // Without a channel type the first action in list order that fits decides.
    EXPECT_EQ(list.GetActionByIdAndBuild(5, 0x1020), early);
    // Build 0x2000 is above the first action's maximum of 0x1024, so the search goes on to the
    // second. The dimmer action would fit as well but stands later in the list.
    EXPECT_EQ(list.GetActionByIdAndBuild(5, 0x2000), late);
    EXPECT_EQ(list.GetActionByIdAndBuild(6, 0x2000), nullptr);
    // The number and channel type match, but the build is one below the minimum of 0x1019.
    EXPECT_EQ(list.GetActionByChannelTypeAndIdAndBuild(chDimmer, 5, 0x1018), nullptr);
}

TEST_F(QuorixActionTest, MapLookUpWantsTheSameMapObject)
{
    TQuorixActionsList list;
    list.Add(MakeAction(1, chRelay, 0, 0x9999));
    EXPECT_EQ(OtherOn.Id(), On.Id());
    // Both maps have id 101 and equal texts, yet the result is null: the lookup goes by the
    // address of the map. A caller must pass the map object the action was made with.
    EXPECT_EQ(list.GetActionByMapChannelTypeAndBuild(&OtherOn, chRelay, 0x1000), nullptr);
    EXPECT_EQ(list.GetActionByMapChannelTypeAndBuild(&On, chRelay, 0x1000), list.Items(0));
}

TEST_F(QuorixActionTest, MapIdIsCategoryTimesHundredPlusInternalId)
{
    const TQuorixActionCategory colors(23, "Colors");
    const TQuorixActionMap redUp(0, "Red value up", "", &colors, false);
    // Category 23 with internal id 0 gives 23 * 100 + 0 = 2300, and the fixture's map gives 1 *
    // 100 + 1 = 101.
    EXPECT_EQ(redUp.Id(), 2300);
    EXPECT_EQ(redUp.InternalId(), 0);
    EXPECT_EQ(On.Id(), 101);
}

TEST_F(QuorixActionTest, CloneSharesParametersAndFreesOnlyItself)
{
    auto action = MakeAction(7, chRelay, 0x1019, 0x9999);
    action->SetOnPressOnReleaseSupport();
    {
        // The inner scope destroys the clone while the original is still in use, so the checks
        // after it would touch freed memory if the clone released the shared parameter.
        const auto clone = action->Clone();
        EXPECT_NE(clone.get(), action.get());
        EXPECT_EQ(clone->Number(), 7);
        EXPECT_EQ(clone->ActionMap(), &On);
        EXPECT_EQ(clone->ChannelType(), chRelay);
        EXPECT_EQ(clone->MinimumBuild(), 0x1019);
        EXPECT_EQ(clone->MaximumBuild(), 0x9999);
        EXPECT_TRUE(clone->SupportsOnRelease());
        ASSERT_EQ(clone->Parameters().Count(), 1);
        EXPECT_EQ(clone->Parameters().Items(0), &Duration);
        // The list objects differ while the parameter in them is the same one: the copy is
        // shallow.
        EXPECT_NE(&clone->Parameters(), &action->Parameters());
    }
    // The shared parameter outlives the clone (the sanitizers check the rest).
    EXPECT_EQ(action->Parameters().Items(0)->Name(), "Duration");
    // Release support is off until it is set, so the true value of the clone above must have been
    // copied.
    EXPECT_FALSE(MakeAction(7, chRelay, 0, 1)->SupportsOnRelease());
}

TEST_F(QuorixActionTest, ListByChannelTypeOwnsClonesOnly)
{
    // This list only refers to its actions; the unique pointers below stay their owners.
    TQuorixActionsList catalogue(TQuorixActionsList::TOwnership::RefersToActions);
    auto relay = MakeAction(1, chRelay, 0, 0x1018);
    auto dimmer = MakeAction(2, chDimmer, 0, 0x9999);
    auto relayLate = MakeAction(1, chRelay, 0x1019, 0x9999);
    for (const TQuorixAction* a : {relay.get(), dimmer.get(), relayLate.get()})
        catalogue.Add(a);

    // The filtered list holds copies, in catalogue order and without the dimmer action between
    // them. The build bounds tell the two relay actions apart, since both have number 1.
    auto relays = catalogue.GetByChannelType(chRelay);
    ASSERT_EQ(relays->Count(), 2);
    EXPECT_NE(relays->Items(0), relay.get());
    EXPECT_EQ(relays->Items(0)->MaximumBuild(), 0x1018);
    EXPECT_EQ(relays->Items(1)->MinimumBuild(), 0x1019);
    // Freeing the filtered list takes its clones along and must leave the original relay action
    // usable.
    relays.reset();
    EXPECT_EQ(relay->Number(), 1);

    // Cloning a referring list copies the pointers, not the actions, and the copy does not own
    // them either.
    const auto copy = catalogue.Clone();
    EXPECT_FALSE(copy->OwnsActions());
    ASSERT_EQ(copy->Count(), 3);
    EXPECT_EQ(copy->Items(1), dimmer.get());
}

TEST_F(QuorixActionTest, ListsRefuseTheWrongKindOfAdd)
{
    TQuorixActionsList owning;
    auto action = MakeAction(1, chRelay, 0, 1);
    // The cast selects the overload for a plain pointer, which an owning list refuses. This check
    // has to come first, because the next one moves the action away.
    EXPECT_THROW(owning.Add(static_cast<const TQuorixAction*>(action.get())), Exception);
    TQuorixActionsList referring(TQuorixActionsList::TOwnership::RefersToActions);
    EXPECT_THROW(referring.Add(std::move(action)), Exception);
    EXPECT_EQ(owning.Count(), 0);
    EXPECT_EQ(referring.Count(), 0);
}

TEST_F(QuorixActionTest, ClonedParameterTakesTheCurrentValueAsDefault)
{
    TQuorixActionParameter parameter(1, vtDelayTime, "Duration at short press", "hint", 5);
    EXPECT_EQ(parameter.Value(), 5);
    // The current value moves to 7 while the default stays 5. The clone starts from 7 as its
    // default, which the last line of each text form shows.
    parameter.SetValue(7);
    const auto clone = parameter.Clone();
    EXPECT_EQ(clone->Value(), 7);
    EXPECT_EQ(clone->Id(), 1);
    EXPECT_EQ(clone->ParameterType(), vtDelayTime);
    EXPECT_EQ(clone->Hint(), "hint");
    EXPECT_EQ(clone->ToString(), "Name Duration at short press\r\nType: vtDelayTime\r\nHint: hint\r\nDef. Value: 7");
    EXPECT_EQ(parameter.ToString(), "Name Duration at short press\r\nType: vtDelayTime\r\nHint: hint\r\nDef. Value: 5");
}

TEST_F(QuorixActionTest, ParameterListCloneOwnsIndependentCopies)
{
    TQuorixActionParameter position(16, vtShutterPercentage, "Position", "", 0);
    TQuorixActionParameterList list;
    list.Add(&Duration);
    list.Add(&position);
    const auto clone = list.Clone();
    ASSERT_EQ(clone->Count(), 2);
    EXPECT_NE(clone->Items(0), &Duration);
    EXPECT_EQ(clone->Items(1)->Id(), 16);
    // Unlike the clone of an action, the clone of a parameter list copies the parameters
    // themselves, so a value set in it does not reach the fixture's Duration.
    clone->Items(0)->SetValue(99);
    EXPECT_EQ(Duration.Value(), 5);
}

TEST_F(QuorixActionTest, TextForms)
{
    EXPECT_EQ(General.ToString(), "1 General");
    EXPECT_EQ(On.ToString(), "Category: 1 - General\r\nInternalId: 1 \r\nName: On\r\n");
    // Builds are printed in hexadecimal without prefix or leading zeros, so 0x804 becomes 804.
    EXPECT_EQ(MakeAction(218, chRGBWDimmer, 0x804, 0x9999)->ToString(),
              "Action on module: 218\r\nAction map: Category: 1 - General\r\nInternalId: 1 \r\nName: On\r\n\r\n"
              "Channel Type: chRGBWDimmer\r\nMinimum Build: 804\r\nMaximum Build: 9999");
    // section with -2 keeps the last two lines, enough to show that hexadecimal letters come out
    // in lower case.
    EXPECT_EQ(MakeAction(0, chHub, 0x2A0F, 0x2A0F)->ToString().section("\r\n", -2),
              "Minimum Build: 2a0f\r\nMaximum Build: 2a0f");
    EXPECT_EQ(ParameterTypeName(vt_Channel_FadeModeOnPress_FadeModeOnTimeout_FadeModeOnLongPress_MinDimLevel),
              "vt_Channel_FadeModeOnPress_FadeModeOnTimeout_FadeModeOnLongPress_MinDimLevel");
    EXPECT_EQ(ChannelTypeName(chPushButton), "chPushButton");
}

} // namespace
