/*
 * Checks the action catalogue that the Quorix loader builds for numbered module types. Overall
 * totals come first; then a table of blocks pins down the lists that hold their own actions, and a
 * table of copies pins down the lists that reuse another list's action objects. Further tests
 * compare selected lists row by row, check rules across the lists, and look actions up by number,
 * map, channel type and firmware build. The tests read the catalogue through one shared Loader,
 * and the tables depend on list order, so reordering actions in the catalogue fails them even if
 * no action is added or lost.
 */
#include "CatalogueTest.h"
#include "Quorix/Actions/Loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace Quorix;
using enum TChannelType;

namespace {

constexpr int All = -1; // builds 0 to 0x9999 in the tables below

// Gives the tests short access to the loaded catalogue by plain module number. The helpers are
// static and hold no state of their own; they go to Loader on each call.
class ModuleActionsTest : public CatalogueTest
{
protected:
    // The number is cast straight to TModuleType and the result of Items is dereferenced without a
    // check, so the type must have a list in Modules(). Types without actions still qualify,
    // because they have an empty list.
    static const TQuorixActionsList& List(int type) { return *Loader->Modules().Items(TModuleType(type)); }
    // Keeps list order and applies no channel filter, so the size of the result counts the actions
    // of all channel types that are valid for the build.
    static std::vector<const TQuorixAction*> ForBuild(int type, int build)
    {
        std::vector<const TQuorixAction*> result;
        for (const TQuorixAction* a : List(type))
            if (a->AppliesToBuild(build))
                result.push_back(a);
        return result;
    }
    // The set is keyed by address, so an action shared by several lists counts once, while two
    // equal actions stored as separate objects count twice. Iteration follows addresses and not
    // the catalogue, so use the result for sums, maxima and membership, not for order.
    static std::set<const TQuorixAction*> DistinctActions()
    {
        std::set<const TQuorixAction*> actions;
        for (const auto& [type, list] : Loader->Modules())
            actions.insert(list->begin(), list->end());
        return actions;
    }
};

TEST_F(ModuleActionsTest, Totals)
{
    // Counts list entries, so an action shared by four lists adds four here but one to the set of
    // distinct actions below.
    int entries = 0;
    std::set<int> empty;
    for (const auto& [type, list] : Loader->Modules()) {
        entries += list->Count();
        if (list->Count() == 0)
            empty.insert(int(type));
        // The same action object sits in several lists. Lists that owned their entries would each
        // try to release it, so ownership has to stay outside them.
        EXPECT_FALSE(list->OwnsActions());
    }
    // The blocks tested below contribute 2511 entries and the copied lists 2659, which together
    // give 5170. A new copy raises this number but leaves the count of distinct actions alone.
    EXPECT_EQ(entries, 5170);
    // These 19 types have a list without entries. With the 40 blocks and the 39 copies they
    // account for the 98 type numbers from 0 to 97, so a type that gains actions has to move from
    // this set to one of those tables.
    EXPECT_EQ(empty, (std::set<int>{0, 1, 4, 5, 10, 11, 13, 14, 25, 57, 63, 64, 71, 88, 91, 92, 93, 94, 96}));

    const std::set<const TQuorixAction*> actions = DistinctActions();
    // Equals the total of the block table, which ties the two tests together: copies must not
    // bring in action objects of their own.
    EXPECT_EQ(actions.size(), 2511u);
    int onRelease = 0, slots = 0, fillers = 0, highest = 0;
    std::set<int> parameterIds;
    for (const TQuorixAction* a : actions) {
        // The flag adds 0 or 1. Working on distinct actions keeps a copied list from counting its
        // flags again.
        onRelease += a->SupportsOnRelease();
        slots += a->Parameters().Count();
        highest = std::max(highest, a->Number());
        EXPECT_GE(a->Number(), 0);
        for (const TQuorixActionParameter* p : a->Parameters()) {
            // The comparison is evaluated before the addition, so this adds 1 for each slot that
            // holds parameter 31 and 0 otherwise.
            fillers += p->Id() == 31;
            parameterIds.insert(p->Id());
        }
    }
    // Sum of the on-release column of the block table: 172 + 62 + 24 + 25 + 31 + 25 + 43 + 37 =
    // 419. Changing the flag of one action means updating both places.
    EXPECT_EQ(onRelease, 419);
    EXPECT_EQ(slots, 5613);
    EXPECT_EQ(fillers, 3476);
    EXPECT_EQ(highest, 218);
    // Every action parameter is used but 38 and 41.
    EXPECT_EQ(parameterIds.size(), 42u);
    EXPECT_EQ(parameterIds.count(38) + parameterIds.count(41), 0u);
}

// One row of the table of blocks: channel types and build ranges with their number of actions in
// order of first appearance, the parameter counts, the on-release count and the map categories.
struct TBlock
{
    int type;
    std::vector<std::pair<TChannelType, int>> channels;
    std::vector<std::pair<std::pair<int, int>, int>> builds;
    // Holds the distinct parameter counts and not how often each occurs. Type 8 has {0, 3} because
    // its earliest build range has actions without parameters and the later ranges use three
    // slots.
    std::set<int> slots;
    int onRelease;
    std::set<int> categories;
};

std::pair<int, int> B(int minimum, int maximum) { return {minimum, maximum}; }
const std::pair<int, int> AllBuilds{0, 0x9999};

TEST_F(ModuleActionsTest, EveryBlockAgreesWithTheTableOfBlocks)
{
    const std::set<int> fromLightPanels = {1, 4, 6, 8, 9, 10, 11, 17, 18, 19};
    const std::set<int> fromGlass20 = {1, 4, 6, 8, 9, 10, 11, 19};
    const std::set<int> blindCategories = {1, 7, 8, 10, 11, 13, 14, 15, 16};
    // Shared by the rows that go through withLate: seven actions start at build 0x1925 and one
    // more at 0x1927.
    const std::vector<std::pair<std::pair<int, int>, int>> lateBuilds = {{B(0x1925, 0x9999), 7}, {B(0x1927, 0x9999), 1}};
    // Puts the entry for all builds in front, since the ranges are compared in order of first
    // appearance. withLate(121) yields 121, 7 and 1, which is 129 actions and matches the channel
    // counts 71 + 11 + 21 + 26 of type 52.
    auto withLate = [&](int all) {
        auto b = lateBuilds;
        b.insert(b.begin(), {AllBuilds, all});
        return b;
    };
    // Within a row the channel counts and the build counts each add up to the length of the list.
    // For type 6 that is 36 + 86 + 86 = 208 by channel and 36 + 172 = 208 by build. The order of
    // the rows is free, but the order inside channels and builds must follow the list.
    const TBlock blocks[] = {
        {2, {{chRelay, 8}}, {{AllBuilds, 8}}, {0}, 0, {1, 4}},
        {8, {{chRelay, 82}}, {{B(0, 0x1018), 8}, {B(0x1019, 0x1024), 34}, {B(0x1025, 0x9999), 40}}, {0, 3}, 0, {1, 4, 5, 7, 8, 12}},
        {3, {{chBlind, 5}}, {{AllBuilds, 4}, {B(0x804, 0x9999), 1}}, {0}, 0, {1}},
        {9, {{chBlind, 5}}, {{AllBuilds, 4}, {B(0x804, 0x9999), 1}}, {0}, 0, {1}},
        {12, {{chSensor, 10}}, {{AllBuilds, 8}, {B(0x949, 0x9999), 2}}, {0, 2}, 0, {1}},
        {6, {{chDimmer, 36}, {chRGBDimmer, 86}, {chRGBWDimmer, 86}}, {{AllBuilds, 36}, {B(0x2527, 0x9999), 172}}, {3}, 172, {1, 2, 4, 5, 7, 8, 22, 23}},
        {7, {{chDimmer, 8}}, {{AllBuilds, 8}}, {0, 1}, 0, {1, 2}},
        {15, {{chDimmer, 8}}, {{AllBuilds, 8}}, {0, 2}, 0, {1, 2}},
        {16, {{chRelay, 40}}, {{B(0x1019, 0x9999), 40}}, {3}, 0, {1, 4, 5, 7, 8, 12}},
        {18, {{chDimmer, 49}}, {{AllBuilds, 49}}, {3}, 0, {1, 2, 3, 4, 7, 8, 12}},
        {19, {{chPushButton, 11}, {chHub, 32}}, {{AllBuilds, 43}}, {2}, 0, {1, 6, 9, 10, 11}},
        {22, {{chPushButton, 11}, {chHub, 11}}, {{AllBuilds, 22}}, {2}, 0, {1, 6, 9}},
        {26, {{chReceiver, 11}, {chHub, 11}}, {{AllBuilds, 22}}, {2}, 0, {1, 6, 9}},
        {34, {{chPushButton, 10}, {chHub, 11}}, {{AllBuilds, 21}}, {2}, 0, {6, 9}},
        {28, {{chBlindV2, 77}, {chHub, 28}}, {{AllBuilds, 105}}, {2}, 0, blindCategories},
        {29, {{chBlindV2, 85}, {chHub, 28}}, {{B(0, 0x2204), 8}, {B(0x2205, 0x9999), 8}, {AllBuilds, 97}}, {2}, 0, blindCategories},
        {30, {{chSensor, 11}, {chPushButton, 11}, {chHub, 35}}, {{AllBuilds, 54}, {B(0x1415, 0x9999), 3}}, {2}, 0, {1, 6, 9, 10, 11}},
        {40, {{chSensor, 11}, {chHub, 37}, {chPushButton, 11}}, {{AllBuilds, 54}, {B(0x1640, 0x9999), 2}, {B(0x1415, 0x9999), 3}}, {2}, 0, {1, 6, 9, 10, 11}},
        {44, {{chPirSensor, 10}, {chHub, 35}}, {{AllBuilds, 45}}, {2}, 0, {6, 9, 10, 11}},
        {42, {{chPirSensor, 10}, {chHub, 36}}, {{AllBuilds, 46}}, {2}, 0, {1, 6, 9, 10, 11}},
        {45, {{chPushButton, 11}, {chPirSensor, 10}, {chHub, 36}, {chSensor, 11}}, {{AllBuilds, 68}}, {2}, 0, {1, 6, 9, 10, 11}},
        {49, {{chAlarmOutput, 10}, {chHub, 35}}, {{AllBuilds, 45}}, {2}, 0, {6, 9, 10, 11}},
        {50, {{chAlarmOutput, 10}, {chAnalogIn, 14}, {chHub, 35}}, {{AllBuilds, 59}}, {2}, 0, {1, 6, 9, 10, 11}},
        {51, {{chPirSensor, 10}, {chQ47Generic, 10}, {chHub, 35}}, {{AllBuilds, 55}}, {2}, 0, {6, 9, 10, 11}},
        {52, {{chHub, 71}, {chPushButton, 11}, {chSensor, 21}, {chOpenCollector, 26}}, withLate(121), {2}, 0, fromLightPanels},
        {55, {{chHub, 76}, {chPushButton, 11}, {chSensor, 21}, {chOpenCollector, 26}}, withLate(126), {2}, 0, fromLightPanels},
        {56, {{chHub, 72}, {chPushButton, 11}, {chPirSensor, 11}, {chSensor, 21}, {chOpenCollector, 26}}, withLate(133), {2}, 0, fromLightPanels},
        {66, {{chPushButton, 10}, {chHub, 35}}, {{AllBuilds, 45}}, {2}, 0, {6, 9, 10, 11}},
        {68, {{chPushButton, 11}, {chOpenCollector, 14}, {chHub, 35}}, {{AllBuilds, 60}}, {2}, 0, {1, 6, 8, 9, 10, 11}},
        {69, {{chDALIChannel, 84}}, {{AllBuilds, 84}}, {2}, 62, {1, 2, 4, 5, 20, 22}},
        {75, {{chDimmer, 36}}, {{AllBuilds, 36}}, {3}, 24, {1, 2, 4, 5, 7, 8}},
        {76, {{chPushButton, 11}, {chOpenCollector, 14}, {chHub, 35}}, {{AllBuilds, 60}}, {2}, 0, {1, 6, 8, 9, 10, 11}},
        {77, {{chPirSensor, 10}, {chHub, 37}}, {{AllBuilds, 47}}, {2}, 25, {1, 6, 9, 10, 11}},
        {78, {{chPushButton, 10}, {chAlarmOutput, 10}, {chHub, 35}}, {{AllBuilds, 55}}, {2}, 31, {6, 9, 10, 11}},
        {84, {{chHub, 35}, {chPushButton, 11}, {chSensor, 21}, {chOpenCollector, 26}}, withLate(85), {2}, 0, fromGlass20},
        {87, {{chHub, 35}, {chPushButton, 11}, {chSensor, 21}, {chOpenCollector, 26}}, withLate(85), {2}, 0, fromGlass20},
        {95, {{chHub, 35}, {chPushButton, 11}, {chPirSensor, 11}, {chSensor, 21}, {chOpenCollector, 26}}, withLate(96), {2}, 0, fromGlass20},
        {89, {{chPirSensor, 10}, {chHub, 35}}, {{AllBuilds, 45}}, {2}, 25, {6, 9, 10, 11}},
        {38, {{chRelay, 55}, {chPushButton, 5}, {chHub, 35}}, {{B(0x2450, 0x9999), 55}, {AllBuilds, 40}}, {4}, 43, {1, 4, 5, 7, 8, 9, 10, 11, 12, 19}},
        {97, {{chBlindV2, 79}, {chHub, 28}}, {{AllBuilds, 107}}, {2, 3}, 37, blindCategories},
    };
    int total = 0;
    for (const TBlock& block : blocks) {
        SCOPED_TRACE(block.type);
        // Starts as an empty row that the loop fills from the catalogue, so expected and actual
        // values have the same shape and can be compared field by field.
        TBlock actual{block.type, {}, {}, {}, 0, {}};
        for (const TQuorixAction* a : List(block.type)) {
            // A linear search in a vector keeps the channel types in order of first appearance; a
            // map would sort them and lose the order the table states.
            auto channel = std::find_if(actual.channels.begin(), actual.channels.end(),
                                        [&](const auto& c) { return c.first == a->ChannelType(); });
            if (channel == actual.channels.end())
                actual.channels.emplace_back(a->ChannelType(), 1);
            else
                ++channel->second;
            const auto range = B(a->MinimumBuild(), a->MaximumBuild());
            // Ranges are matched by both ends, so actions that overlap in builds but differ in one
            // bound form separate groups, as with 0x1925 and 0x1927 up to 0x9999.
            auto build = std::find_if(actual.builds.begin(), actual.builds.end(),
                                      [&](const auto& b) { return b.first == range; });
            if (build == actual.builds.end())
                actual.builds.emplace_back(range, 1);
            else
                ++build->second;
            actual.slots.insert(a->Parameters().Count());
            actual.onRelease += a->SupportsOnRelease();
            actual.categories.insert(a->ActionMap()->Category()->Id());
        }
        EXPECT_EQ(actual.channels, block.channels);
        EXPECT_EQ(actual.builds, block.builds);
        EXPECT_EQ(actual.slots, block.slots);
        EXPECT_EQ(actual.onRelease, block.onRelease);
        EXPECT_EQ(actual.categories, block.categories);
        total += List(block.type).Count();
    }
    // Guards the table itself: a row dropped by mistake would otherwise just go untested.
    EXPECT_EQ(std::size(blocks), 40u);
    // The lengths add up to the number of distinct actions from the Totals test. As the remaining
    // lists reuse actions of these blocks, no action can belong to two blocks at once.
    EXPECT_EQ(total, 2511);
}

TEST_F(ModuleActionsTest, CopiesShareTheSourceActions)
{
    // Destination, source and the number of entries the destination ends with.
    const int copies[][3] = {
        {20, 7, 8},    {17, 16, 40},  {27, 16, 40},  {47, 18, 49},  {21, 18, 49},  {23, 22, 22},  {24, 22, 22},
        {48, 22, 22},  {46, 28, 105}, {31, 30, 57},  {32, 30, 57},  {33, 30, 57},  {37, 30, 57},  {41, 27, 40},
        {35, 44, 45},  {43, 42, 46},  {53, 52, 129}, {54, 52, 129}, {58, 30, 57},  {59, 31, 57},  {60, 32, 57},
        {62, 45, 68},  {61, 40, 59},  {65, 27, 40},  {67, 66, 45},  {70, 43, 46},  {72, 16, 40},  {73, 16, 40},
        {74, 29, 113}, {79, 52, 129}, {80, 53, 129}, {81, 54, 129}, {82, 55, 134}, {83, 56, 141}, {85, 84, 93},
        {86, 84, 93},  {90, 69, 84},  {39, 38, 95},  {36, 75, 36},
    };
    // A source may itself be a copy: 59 takes from 31, which takes from 30, and 41 takes from 27,
    // which takes from 16. The stated count is that of the whole destination list, so nothing may
    // be added to it besides the copied entries.
    for (const auto& [destination, source, count] : copies) {
        SCOPED_TRACE(destination);
        ASSERT_EQ(List(destination).Count(), count);
        // The elements are pointers, so equality means the very same action objects in the same
        // order, not merely actions with equal values. The form with both end iterators also fails
        // when the lengths differ.
        EXPECT_TRUE(std::equal(List(destination).begin(), List(destination).end(), List(source).begin(),
                               List(source).end()));
    }
    EXPECT_EQ(std::size(copies), 39u);
    // Copies never change the flags of the destination.
    EXPECT_FALSE(Loader->HubActions().Items(TModuleType::KMQ23));
    EXPECT_FALSE(Loader->HubActions().Items(TModuleType::KMQ31));
    EXPECT_FALSE(Loader->DualSupport().Items(TModuleType::KMQ36_20));
    // The list of type 23 comes from type 22 and therefore holds actions for chHub, such as number
    // 11, although the hub flag checked above is off. The presence of hub actions in a list thus
    // doesn't imply the flag.
    EXPECT_TRUE(List(23).GetActionByChannelTypeAndIdAndBuild(chHub, 11, 0x1000) != nullptr);
}

TEST_F(ModuleActionsTest, InvariantsOfEveryList)
{
    for (const auto& [type, list] : Loader->Modules()) {
        SCOPED_TRACE(int(type));
        // Read once per type; it decides whether numbers from 128 up are held to the pairing rule
        // at the end of the loop.
        const bool dual = Loader->DualSupport().Items(type);
        for (int i = 0; i < list->Count(); ++i) {
            const TQuorixAction* a = list->Items(i);
            // Compares addresses: an action must point to the catalogue's own map object for that
            // id, not to a duplicate with the same contents. The parameters below are held to the
            // same rule.
            EXPECT_EQ(Loader->ActionMaps().Items(a->ActionMap()->Id()), a->ActionMap());
            for (const TQuorixActionParameter* p : a->Parameters())
                EXPECT_EQ(Loader->Parameters().Items(p->Id()), p);
            EXPECT_LE(a->MinimumBuild(), a->MaximumBuild());
            // A stored number names one action per build: the numbers of different channel types
            // overlap only in the LED dimmer, whose RGB and RGBW channels reuse the dim channel's.
            for (int j = 0; j < i; ++j) {
                const TQuorixAction* b = list->Items(j);
                // Two inclusive ranges overlap when each starts no later than the other ends. For
                // type 8, 0 to 0x1018 and 0x1019 to 0x1024 don't, because 0x1019 is greater than
                // 0x1018, so number 2 may mean map 103 in the first range and map 101 in the
                // second.
                const bool overlap = a->MinimumBuild() <= b->MaximumBuild() && b->MinimumBuild() <= a->MaximumBuild();
                if (a->Number() == b->Number() && overlap) {
                    // Reached only for a clash, so the expectation lists the one permitted case:
                    // different channel types in KMQ06_20. Two actions of the same channel type
                    // fail even there.
                    EXPECT_TRUE(a->ChannelType() != b->ChannelType() && type == TModuleType::KMQ06_20)
                        << a->Number();
                }
            }
            // In a dual type, number n + 128 is the open-initiator form of action n on the same
            // channel type: 129 belongs to 1 and 137 to 9. Types without dual support may use
            // numbers from 128 up freely.
            if (dual && a->Number() >= 128) {
                const TQuorixAction* closed = nullptr;
                for (const TQuorixAction* b : *list)
                    if (b->Number() == a->Number() - 128 && b->ChannelType() == a->ChannelType())
                        closed = b;
                // Has to be fatal, because the next check dereferences the pointer.
                ASSERT_NE(closed, nullptr) << a->Number();
                // Neither half of such a pair may support on-release. Setting the flag on action 1
                // or on action 129 would fail here.
                EXPECT_FALSE(closed->SupportsOnRelease());
                EXPECT_FALSE(a->SupportsOnRelease());
                EXPECT_TRUE(a->ActionMap()->Name().contains("initiator is open")) << a->Number();
            }
        }
    }
}

TEST_F(ModuleActionsTest, BlindPositionsAreTheActionsTheBlindModelsConvert)
{
    // The blind modules of the KMQ76 family convert the second byte of these numbers as a position.
    const std::set<int> positions = {7, 8, 16, 17, 30, 31, 42, 43};
    for (int type : {28, 29}) {
        for (const TQuorixAction* a : List(type)) {
            // The count is tested first so that Items(1) is asked for only when a second parameter
            // exists.
            const bool position = a->Parameters().Count() == 2 &&
                                  a->Parameters().Items(1)->ParameterType() ==
                                      TQuorixActionParameterType::vtShutterPercentage;
            // Works in both directions: an action with a percentage as its second parameter must
            // have a listed number, and a listed number must carry such a parameter. Adding a
            // position action means extending the set as well as the code that converts those
            // numbers.
            EXPECT_EQ(position, positions.count(a->Number()) == 1) << type << " " << a->Number();
        }
    }
}

// One expected entry of a list.
struct TRow
{
    int number;
    // Id of the action map, which says what the action does; the number before it is what
    // identifies the action within a module type and build.
    int map;
    TChannelType channel;
    int minimum;
    int maximum;
    // Parameter ids in slot order, with unused slots written out as 31, so that the length also
    // fixes the number of slots.
    std::vector<int> parameters;
    bool onRelease;
};

// Checks a run of consecutive entries starting at first and says nothing about entries after it.
// Callers that mean the complete list therefore check Count() as well.
void ExpectRows(const TQuorixActionsList& list, int first, const std::vector<TRow>& rows)
{
    // Keeps the index passed to Items within the list. A failure leaves only this helper; the
    // calling test carries on with its next statement.
    ASSERT_LE(first + int(rows.size()), list.Count());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TRow& row = rows[i];
        const TQuorixAction* a = list.Items(first + int(i));
        SCOPED_TRACE(first + int(i));
        EXPECT_EQ(a->Number(), row.number);
        EXPECT_EQ(a->ActionMap()->Id(), row.map);
        EXPECT_EQ(a->ChannelType(), row.channel);
        EXPECT_EQ(a->MinimumBuild(), row.minimum == All ? 0 : row.minimum);
        // Whether a row covers all builds is decided by its minimum alone, so the 0 written as
        // maximum next to All is a placeholder and isn't compared.
        EXPECT_EQ(a->MaximumBuild(), row.minimum == All ? 0x9999 : row.maximum);
        std::vector<int> ids;
        for (const TQuorixActionParameter* p : a->Parameters())
            ids.push_back(p->Id());
        EXPECT_EQ(ids, row.parameters);
        EXPECT_EQ(a->SupportsOnRelease(), row.onRelease);
    }
}

TEST_F(ModuleActionsTest, CompleteLists)
{
    const std::vector<TRow> kmq02 = {
        {1, 101, chRelay, All, 0, {}, false}, {0, 102, chRelay, All, 0, {}, false},
        {2, 103, chRelay, All, 0, {}, false}, {3, 105, chRelay, All, 0, {}, false},
        {6, 401, chRelay, All, 0, {}, false}, {4, 402, chRelay, All, 0, {}, false},
        {7, 403, chRelay, All, 0, {}, false}, {5, 404, chRelay, All, 0, {}, false},
    };
    ExpectRows(List(2), 0, kmq02);
    EXPECT_EQ(List(2).Count(), 8);

    const std::vector<TRow> kmq03 = {
        {0, 106, chBlind, All, 0, {}, false}, {1, 107, chBlind, All, 0, {}, false},
        {2, 110, chBlind, All, 0, {}, false}, {3, 111, chBlind, All, 0, {}, false},
        {4, 114, chBlind, 0x804, 0x9999, {}, false},
    };
    // Both types have equal rows but are separate blocks with five action objects each, so a
    // change to one list doesn't reach the other.
    for (int type : {3, 9}) {
        ExpectRows(List(type), 0, kmq03);
        EXPECT_EQ(List(type).Count(), 5);
    }

    const std::vector<TRow> kmq12 = {
        {0, 136, chSensor, All, 0, {31, 31}, false}, {1, 137, chSensor, All, 0, {31, 31}, false},
        {2, 138, chSensor, All, 0, {31, 31}, false}, {3, 139, chSensor, All, 0, {31, 31}, false},
        {4, 121, chSensor, All, 0, {31, 31}, false}, {5, 122, chSensor, All, 0, {31, 31}, false},
        {6, 128, chSensor, All, 0, {31, 31}, false}, {7, 129, chSensor, All, 0, {31, 31}, false},
        {8, 130, chSensor, 0x949, 0x9999, {}, false}, {9, 131, chSensor, 0x949, 0x9999, {}, false},
    };
    ExpectRows(List(12), 0, kmq12);
    EXPECT_EQ(List(12).Count(), 10);

    // Rows follow list order, which isn't numeric: 19 stands between 14 and 15, and 21 between 16
    // and 17. Sorting them by number would break the comparison.
    const std::vector<TRow> kmq22 = {
        {0, 135, chPushButton, All, 0, {31, 32}, false},  {1, 602, chPushButton, All, 0, {31, 32}, false},
        {2, 603, chPushButton, All, 0, {31, 32}, false},  {3, 601, chPushButton, All, 0, {4, 32}, false},
        {4, 605, chPushButton, All, 0, {4, 32}, false},   {5, 604, chPushButton, All, 0, {31, 32}, false},
        {6, 903, chPushButton, All, 0, {31, 32}, false},  {7, 904, chPushButton, All, 0, {31, 32}, false},
        {8, 902, chPushButton, All, 0, {4, 32}, false},   {9, 905, chPushButton, All, 0, {4, 32}, false},
        {10, 901, chPushButton, All, 0, {31, 32}, false}, {11, 906, chHub, All, 0, {31, 31}, false},
        {12, 907, chHub, All, 0, {31, 31}, false},        {13, 908, chHub, All, 0, {31, 31}, false},
        {14, 909, chHub, All, 0, {31, 31}, false},        {19, 913, chHub, All, 0, {31, 15}, false},
        {15, 914, chHub, All, 0, {31, 15}, false},        {16, 915, chHub, All, 0, {31, 15}, false},
        {21, 916, chHub, All, 0, {31, 15}, false},        {17, 917, chHub, All, 0, {31, 15}, false},
        {18, 918, chHub, All, 0, {31, 15}, false},        {20, 919, chHub, All, 0, {31, 15}, false},
    };
    for (int type : {22, 23, 24, 48}) {
        ExpectRows(List(type), 0, kmq22);
        EXPECT_EQ(List(type).Count(), 22);
    }
}

TEST_F(ModuleActionsTest, FirstEntriesOfEachGeneration)
{
    // KMQ08: the first entries of each of its three generations.
    const std::vector<TRow> first = {
        {1, 101, chRelay, 0, 0x1018, {}, false}, {0, 102, chRelay, 0, 0x1018, {}, false},
        {2, 103, chRelay, 0, 0x1018, {}, false}, {3, 105, chRelay, 0, 0x1018, {}, false},
        {6, 401, chRelay, 0, 0x1018, {}, false}, {4, 402, chRelay, 0, 0x1018, {}, false},
        {7, 403, chRelay, 0, 0x1018, {}, false}, {5, 404, chRelay, 0, 0x1018, {}, false},
    };
    // The same maps get new numbers here: map 101 moves from 1 to 2 and map 103 from 2 to 6. Each
    // action now also has three parameter slots.
    const std::vector<TRow> second = {
        {2, 101, chRelay, 0x1019, 0x1024, {31, 31, 31}, false}, {1, 102, chRelay, 0x1019, 0x1024, {31, 31, 31}, false},
        {6, 103, chRelay, 0x1019, 0x1024, {31, 31, 31}, false}, {0, 104, chRelay, 0x1019, 0x1024, {31, 31, 31}, false},
        {10, 405, chRelay, 0x1019, 0x1024, {1, 2, 31}, false},  {13, 406, chRelay, 0x1019, 0x1024, {3, 31, 31}, false},
        {12, 407, chRelay, 0x1019, 0x1024, {3, 31, 31}, false}, {11, 412, chRelay, 0x1019, 0x1024, {1, 2, 31}, false},
    };
    // Renumbered once more, with map 101 at 5 and map 103 at 9, while the parameters of these
    // eight maps stay as in the second generation.
    const std::vector<TRow> third = {
        {5, 101, chRelay, 0x1025, 0x9999, {31, 31, 31}, false}, {1, 102, chRelay, 0x1025, 0x9999, {31, 31, 31}, false},
        {9, 103, chRelay, 0x1025, 0x9999, {31, 31, 31}, false}, {0, 104, chRelay, 0x1025, 0x9999, {31, 31, 31}, false},
        {13, 405, chRelay, 0x1025, 0x9999, {1, 2, 31}, false},  {16, 406, chRelay, 0x1025, 0x9999, {3, 31, 31}, false},
        {15, 407, chRelay, 0x1025, 0x9999, {3, 31, 31}, false}, {14, 412, chRelay, 0x1025, 0x9999, {1, 2, 31}, false},
    };
    ExpectRows(List(8), 0, first);
    ExpectRows(List(8), 8, second);
    // The third generation begins after the 8 entries of the first and the 34 of the second, at
    // index 42. Adding an action to an earlier generation shifts this offset.
    ExpectRows(List(8), 8 + 34, third);

    const std::vector<TRow> kmq06 = {
        {1, 807, chDimmer, All, 0, {31, 31, 39}, false},  {129, 808, chDimmer, All, 0, {31, 31, 39}, false},
        {2, 806, chDimmer, All, 0, {4, 31, 39}, true},    {3, 810, chDimmer, All, 0, {4, 31, 39}, true},
        {4, 809, chDimmer, All, 0, {31, 31, 39}, true},   {5, 802, chDimmer, All, 0, {31, 31, 39}, false},
        {133, 803, chDimmer, All, 0, {31, 31, 39}, false}, {6, 801, chDimmer, All, 0, {4, 31, 39}, true},
        {7, 805, chDimmer, All, 0, {4, 31, 39}, true},    {8, 804, chDimmer, All, 0, {31, 31, 39}, true},
        {9, 702, chDimmer, All, 0, {31, 31, 39}, false},  {137, 703, chDimmer, All, 0, {31, 31, 39}, false},
    };
    // Compares only the first 12 of 208 entries. They show the dual pairs 1 and 129, 5 and 133, 9
    // and 137, each listed side by side and without on-release support.
    ExpectRows(List(6), 0, kmq06);
}

TEST_F(ModuleActionsTest, LedDimmerChannelsEndWithASubjectSelector)
{
    using enum TQuorixActionParameterType;
    const std::set<TQuorixActionParameterType> selectors = {
        vtChannelBits20, vt_Channel_FadeModeOnPress, vt_Channel_FadeModeOnTimeout,
        vt_Channel_FadeModeOnPress_FadeModeOnTimeout, vt_Channel_FadeModeOnPress_FadeModeOnTimeout_FadeModeOnLongPress,
        vt_Channel_FadeModeOnPress_FadeModeOnTimeout_FadeModeOnLongPress_MinDimLevel};
    std::map<TChannelType, std::vector<std::pair<int, int>>> numbers;
    for (const TQuorixAction* a : List(6)) {
        // Fatal because the third parameter is read right after it.
        ASSERT_EQ(a->Parameters().Count(), 3);
        EXPECT_EQ(selectors.count(a->Parameters().Items(2)->ParameterType()), 1u) << a->Number();
        // Collects pairs in list order, so the comparison of the colour channels below also
        // requires the same order of actions in both.
        numbers[a->ChannelType()].emplace_back(a->Number(), a->ActionMap()->Id());
    }
    // The colour channels share numbers and maps; they include every number of the dim channels.
    EXPECT_EQ(numbers[chRGBDimmer], numbers[chRGBWDimmer]);
    // Searches for the pair of number and map, so a colour channel that reused a dim number for a
    // different map would fail.
    for (const auto& dim : numbers[chDimmer])
        EXPECT_NE(std::find(numbers[chRGBDimmer].begin(), numbers[chRGBDimmer].end(), dim), numbers[chRGBDimmer].end());
}

TEST_F(ModuleActionsTest, BuildDependentNumbering)
{
    const TQuorixActionsList& kmq08 = List(8);
    const TQuorixActionMap* on = Loader->ActionMaps().Items(101);
    // One map has three numbers depending on the build: 1, 2 and 5. The first element spells out
    // std::pair so that the type of the list can be deduced; the other braces are converted to it.
    for (auto [build, number] : {std::pair{0x1018, 1}, {0x1020, 2}, {0x1030, 5}})
        EXPECT_EQ(kmq08.GetActionByMapChannelTypeAndBuild(on, chRelay, build)->Number(), number) << build;
    // The reverse direction: number 2 means map 103 at build 0x1018 and map 101 at 0x1020. A
    // stored number can't be interpreted without the build of the module.
    EXPECT_EQ(kmq08.GetActionByIdAndBuild(2, 0x1018)->ActionMap()->Id(), 103);
    EXPECT_EQ(kmq08.GetActionByIdAndBuild(2, 0x1020)->ActionMap()->Id(), 101);
    // Tests the edges of the ranges: 0x1018 is the last build of the first generation, while
    // 0x1019 and 0x1025 are the first builds of the next two. Exactly one generation applies at
    // each, hence 8, 34 and 40 instead of a running sum.
    EXPECT_EQ(ForBuild(8, 0x1018).size(), 8u);
    EXPECT_EQ(ForBuild(8, 0x1019).size(), 34u);
    EXPECT_EQ(ForBuild(8, 0x1025).size(), 40u);

    // Here a later build adds to the earlier actions instead of replacing them, so the count grows
    // from 4 to 5 at 0x804. Type 12 does the same at 0x949, going from 8 to 10.
    EXPECT_EQ(ForBuild(3, 0x803).size(), 4u);
    EXPECT_EQ(ForBuild(3, 0x804).size(), 5u);
    EXPECT_EQ(List(3).GetActionByIdAndBuild(4, 0x804)->ActionMap()->Id(), 114);
    EXPECT_EQ(ForBuild(12, 0x948).size(), 8u);
    EXPECT_EQ(ForBuild(12, 0x949).size(), 10u);
}

TEST_F(ModuleActionsTest, SharedListsAndDualNumbers)
{
    EXPECT_TRUE(std::equal(List(20).begin(), List(20).end(), List(7).begin(), List(7).end()));
    EXPECT_EQ(List(20).Count(), 8);
    // Type 59 is copied from 31, which is copied from 30, so this confirms that a chain of copies
    // still ends at the original objects.
    EXPECT_TRUE(std::equal(List(59).begin(), List(59).end(), List(30).begin(), List(30).end()));
    EXPECT_EQ(List(59).Count(), 57);
    for (int type : {0, 13, 96})
        EXPECT_EQ(List(type).Count(), 0);

    const TQuorixActionsList& kmq06 = List(6);
    // Numbers 129 and 1 differ by 128 and form a dual pair with maps 808 and 807. Number 2 has no
    // such partner and may support on-release.
    const TQuorixAction* open = kmq06.GetActionByChannelTypeAndIdAndBuild(chDimmer, 129, 0x1000);
    const TQuorixAction* closed = kmq06.GetActionByChannelTypeAndIdAndBuild(chDimmer, 1, 0x1000);
    const TQuorixAction* forcedOff = kmq06.GetActionByChannelTypeAndIdAndBuild(chDimmer, 2, 0x1000);
    EXPECT_EQ(open->ActionMap()->Id(), 808);
    EXPECT_EQ(closed->ActionMap()->Id(), 807);
    EXPECT_FALSE(closed->SupportsOnRelease());
    EXPECT_EQ(forcedOff->ActionMap()->Id(), 806);
    EXPECT_TRUE(forcedOff->SupportsOnRelease());
    // The colour channels start at build 2527.
    EXPECT_EQ(kmq06.GetActionByChannelTypeAndIdAndBuild(chRGBDimmer, 1, 0x2526), nullptr);
    // One build later the lookup succeeds, and number 1 leads to the same map 807 as on the dim
    // channel, although it is a separate action with its own channel type.
    EXPECT_EQ(kmq06.GetActionByChannelTypeAndIdAndBuild(chRGBWDimmer, 1, 0x2527)->ActionMap()->Id(), 807);
}

TEST_F(ModuleActionsTest, MapsThatOtherPartsLookUp)
{
    // Consumer relays follow counter alarms (104), analog inputs show thresholds (140 to 143), the
    // energy display goes to a page (144) and the edge-lit panels light up (1702).
    auto offers = [&](int type, int map, TChannelType channel) {
        return List(type).GetActionByMapChannelTypeAndBuild(Loader->ActionMaps().Items(map), channel, 0x9999) !=
               nullptr;
    };
    for (int type : {16, 38})
        EXPECT_TRUE(offers(type, 104, chRelay)) << type;
    for (int map = 140; map <= 143; ++map)
        EXPECT_TRUE(offers(50, map, chAnalogIn)) << map;
    EXPECT_TRUE(offers(55, 144, chHub));
    for (int type : {52, 55, 56})
        EXPECT_TRUE(offers(type, 1702, chHub)) << type;
    EXPECT_TRUE(offers(22, 135, chPushButton));
    // Blind macros: first-generation blinds take 107 and 111, later ones 109 and 113.
    EXPECT_TRUE(offers(3, 107, chBlind) && offers(3, 111, chBlind));
    for (int type : {28, 29, 97})
        EXPECT_TRUE(offers(type, 109, chBlindV2) && offers(type, 113, chBlindV2)) << type;
}

} // namespace
