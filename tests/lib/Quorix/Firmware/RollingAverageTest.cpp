#include "Quorix/Firmware/RollingAverage.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

TEST(RollingAverage, AveragesTheSlotsAndForgetsTheOldestOnAdvance)
{
    TRollingAverage average(4);
    average.Add(3);
    average.Add(3); // slot 0: 6
    EXPECT_EQ(average.Average(), 2); // 1.5 to the even neighbour
    average.Advance();
    average.Add(4); // slot 1: 4
    EXPECT_EQ(average.Average(), 2); // 2.5 to the even neighbour
    average.Advance();
    average.Advance();
    average.Add(8); // slot 3: 8
    EXPECT_EQ(average.Average(), 4);
    average.Advance(); // back to slot 0, which starts again at 0
    EXPECT_EQ(average.Average(), 3);
}

TEST(RollingAverage, TheTimedAverageAdvancesOnItsTimerAndKeepsItsSlotsWhenStopped)
{
    TTimedRollingAverage average(2);
    average.Add(10);
    average.Start(5);
    // After one tick the 10 is in the other slot; after two it is gone.
    EXPECT_TRUE(WaitUntil([&] { return average.Average() == 0; }, 5000));
    average.Stop();
    average.Add(6);
    RunEventLoop(30);
    EXPECT_EQ(average.Average(), 3);
}

} // namespace
