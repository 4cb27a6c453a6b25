/*
 * Checks a list with an optional upper limit: what setting the limit does to items already there,
 * how adds beyond it fail, and how indexes and ownership are handled. Each test builds its own
 * lists. Refused calls are followed by a look at the contents, since a failure must not change
 * them.
 */
#include "Quorix/Exception.h"
#include "Quorix/Generics/Collections.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Quorix;

namespace {

std::vector<int> Items(const TLimitedList<int>& list)
{
    return {list.begin(), list.end()};
}

} // namespace

TEST(LimitedList, AnAddPastTheLimitRaisesAndLeavesTheListAsItWas)
{
    TLimitedList<int> list;
    list.Add(1);
    list.Add(2);
    list.Add(3);
    // Setting a limit below the count drops items from the end: 1, 2, 3 becomes 1, 2.
    list.SetLimit(2);
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2}));
    EXPECT_FALSE(list.CanAdd());

    // Inserting at the front is refused as well; it does not push the last item out.
    for (const auto& add : {std::function<void()>([&] { list.Add(4); }), std::function<void()>([&] { list.Insert(0, 4); })}) {
        try {
            add();
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Exceeded");
        }
        EXPECT_EQ(Items(list), (std::vector<int>{1, 2}));
    }

    // Deleting brings the count below the limit, so one insert fits again.
    list.Delete(0);
    list.Insert(0, 5);
    EXPECT_EQ(Items(list), (std::vector<int>{5, 2}));
}

TEST(LimitedList, WithoutLimitItGrowsAndAZeroLimitTakesNothing)
{
    TLimitedList<int> list;
    EXPECT_FALSE(list.HasLimit());
    for (int i = 0; i < 100; ++i)
        list.Add(i);
    EXPECT_EQ(list.Count(), 100);
    // Zero is a real limit, unlike having none, and empties the list.
    list.SetLimit(0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_THROW(list.Add(1), Exception);
}

TEST(LimitedList, IndexesOutsideTheListRaiseRangeErrors)
{
    TLimitedList<int> list;
    list.Add(7);
    EXPECT_THROW(list.Item(1), ERangeError);
    EXPECT_THROW(list.Item(-1), ERangeError);
    EXPECT_THROW(list.Delete(1), ERangeError);
    EXPECT_THROW(list.Insert(2, 1), ERangeError);
    EXPECT_EQ(list.Item(0), 7);
}

TEST(LimitedList, RemovesAndHandsOutItems)
{
    auto alive = std::make_shared<int>(0);
    TLimitedList<std::shared_ptr<int>> list;
    list.Add(alive);
    list.Add(std::make_shared<int>(1));
    EXPECT_EQ(list.IndexOf(alive), 0);
    EXPECT_TRUE(list.Remove(alive));
    EXPECT_FALSE(list.Remove(alive));
    // A count of one proves that the list released its copy.
    EXPECT_EQ(alive.use_count(), 1);

    TLimitedList<std::unique_ptr<int>> owning;
    owning.Add(std::make_unique<int>(3));
    std::unique_ptr<int> taken = owning.Extract(0);
    EXPECT_EQ(*taken, 3);
    EXPECT_TRUE(owning.IsEmpty());
}
