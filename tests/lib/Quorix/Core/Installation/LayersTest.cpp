/*
 * Checks the layer list: when it notifies of changes and how its indexes behave. The fixture
 * counts the calls of OnChange, and the tests compare that running total after each step.
 */
#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Exception.h"

#include <gtest/gtest.h>

using namespace Quorix;

namespace {

class Layers : public ::testing::Test
{
protected:
    Layers()
    {
        List.OnChange = [this](TLayers* sender) {
            EXPECT_EQ(sender, &List);
            ++Notifications;
        };
    }

    TLayers List;
    int Notifications = 0;
};

} // namespace

TEST_F(Layers, EveryChangeNotifiesOnceAndAnUnchangedValueNotAtAll)
{
    TLayer* ground = List.Add("Ground floor");
    EXPECT_EQ(Notifications, 1);
    EXPECT_TRUE(ground->Visible());
    EXPECT_EQ(ground->Caption(), "Ground floor");

    ground->SetCaption("Ground floor");
    ground->SetVisible(true);
    EXPECT_EQ(Notifications, 1);
    // Two real changes, so two more notifications: 1 + 2 = 3.
    ground->SetCaption("Cellar");
    ground->SetVisible(false);
    EXPECT_EQ(Notifications, 3);

    List.Remove(ground);
    // The list is already empty here and Clear() still notifies, which makes the total 3 + 1 + 1 =
    // 5.
    List.Clear();
    EXPECT_EQ(Notifications, 5);
    EXPECT_EQ(List.Count(), 0);
}

TEST_F(Layers, NestedUpdatesNotifyOnlyAtTheOutermostEnd)
{
    List.BeginUpdate();
    List.BeginUpdate();
    List.Add("a");
    List.Add("b");
    // Closes only the inner update; the outer one is still open, so adding "c" stays silent too.
    List.EndUpdate();
    List.Add("c");
    EXPECT_EQ(Notifications, 0);
    List.EndUpdate();
    EXPECT_EQ(Notifications, 1);
    // A pair with no change in between still notifies once when it ends.
    List.BeginUpdate();
    List.EndUpdate();
    EXPECT_EQ(Notifications, 2);
}

TEST_F(Layers, RemovingALayerShiftsTheLaterOnes)
{
    TLayer* a = List.Add("a");
    List.Add("b");
    List.Add("c");
    List.Remove(a);
    EXPECT_EQ(List.Layer(0)->Caption(), "b");
    EXPECT_EQ(List.Layer(1)->Caption(), "c");
    // Two layers remain, so valid indexes are 0 and 1; both sides of that range throw.
    EXPECT_THROW(List.Layer(2), ERangeError);
    EXPECT_THROW(List.Layer(-1), ERangeError);
}
