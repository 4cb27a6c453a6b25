/*
 * Checks the summary that adds up the current drawn by a list of modules, per type and in total,
 * and derives units and power supplies from it. One unit stands for 40 mA, and a started unit
 * counts as a whole one. The summary computes its figures when built and again on Refresh;
 * changing the list alone does not update it.
 */
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/PowerUsage.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class PowerUsage : public ::testing::Test
{
protected:
    void Add(TModuleType type, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            Modules.Add(TModule::CreateNew<TTestModel>(type));
    }

    TModules Modules;
};

TEST_F(PowerUsage, AnEmptyInstallationNeedsNothing)
{
    const TPowerUsageSummary summary(Modules);
    EXPECT_EQ(summary.Count(), 0);
    EXPECT_EQ(summary.TotalCurrent(), 0.0);
    EXPECT_EQ(summary.Units(), 0);
    EXPECT_EQ(summary.PowerSupplies(), 0);
}

TEST_F(PowerUsage, OneLinePerTypeInTypeOrder)
{
    Add(TModuleType::KMQ08, 2);
    Add(TModuleType::KMQ01);
    Add(TModuleType::KMQ29_20); // draws nothing but has its line
    // Added apart from the first two on purpose: all three must end up in one line, and the lines
    // follow the type and not the order of adding.
    Add(TModuleType::KMQ08);
    const TPowerUsageSummary summary(Modules);
    ASSERT_EQ(summary.Count(), 3);
    EXPECT_EQ(summary.GetItem(0).TypeId(), TModuleType::KMQ01);
    EXPECT_EQ(summary.GetItem(0).Count(), 1);
    EXPECT_EQ(summary.GetItem(0).TotalCurrentMilliamps(), 30);
    EXPECT_EQ(summary.GetItem(1).TypeId(), TModuleType::KMQ08);
    EXPECT_EQ(summary.GetItem(1).Count(), 3);
    // Three modules at 330 mA each.
    EXPECT_EQ(summary.GetItem(1).TotalCurrentMilliamps(), 990);
    EXPECT_DOUBLE_EQ(summary.GetItem(1).TotalCurrent(), 0.99);
    EXPECT_EQ(summary.GetItem(2).TypeId(), TModuleType::KMQ29_20);
    EXPECT_EQ(summary.GetItem(2).TotalCurrentMilliamps(), 0);
    EXPECT_DOUBLE_EQ(summary.TotalCurrent(), 1.02);
    // 30 + 990 + 0 = 1020 mA, and 1020 / 40 = 25.5, rounded up to 26.
    EXPECT_EQ(summary.Units(), 26);
    EXPECT_EQ(summary.PowerSupplies(), 1);
    EXPECT_THROW(summary.GetItem(3), Exception);
}

TEST_F(PowerUsage, UnitsAndPowerSuppliesRoundUpExactly)
{
    struct Case
    {
        std::initializer_list<TModuleType> types;
        int milliamps, units, supplies;
    };
    const Case cases[] = {
        // 0.03 A + 0.25 A: in floating point 7.000000000000001 units, which would round up to 8.
        {{TModuleType::KMQ16, TModuleType::KMQ01}, 280, 7, 1},
        {{TModuleType::KMQ01}, 30, 1, 1},
    };
    for (const Case& c : cases) {
        // A list of its own for each case keeps these modules out of the fixture's list, which is
        // used after the loop.
        TModules modules;
        for (TModuleType type : c.types)
            modules.Add(TModule::CreateNew<TTestModel>(type));
        const TPowerUsageSummary summary(modules);
        EXPECT_EQ(summary.TotalCurrentMilliamps(), c.milliamps);
        EXPECT_EQ(summary.Units(), c.units);
        EXPECT_EQ(summary.PowerSupplies(), c.supplies);
    }
    // 4.5 A: 112.5 units, so 113, and two power supplies.
    Add(TModuleType::KMQ08, 10);  // 3.3 A
    Add(TModuleType::KMQ11, 40);  // 1.2 A
    const TPowerUsageSummary summary(Modules);
    EXPECT_DOUBLE_EQ(summary.TotalCurrent(), 4.5);
    EXPECT_EQ(summary.Units(), 113);
    EXPECT_EQ(summary.PowerSupplies(), 2);
}

TEST_F(PowerUsage, RefreshFollowsTheModulesAndNotifiesOnce)
{
    Add(TModuleType::KMQ08);
    TPowerUsageSummary summary(Modules);
    int changes = 0;
    // Attached after construction, so the first calculation is not counted.
    summary.OnChange = [&](TPowerUsageSummary* sender) {
        EXPECT_EQ(sender, &summary);
        ++changes;
    };
    Add(TModuleType::KMQ01);
    summary.Refresh();
    // The one call comes from Refresh; adding the module before it did not notify.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(summary.Count(), 2);
    EXPECT_EQ(summary.TotalCurrentMilliamps(), 360);
    // Index 0 is the KMQ08 module, so 360 mA drops by 330 to the 30 mA of the KMQ01, and its line
    // disappears.
    Modules.RemoveAndFree(Modules.Item(0));
    summary.Refresh();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(summary.Count(), 1);
    EXPECT_EQ(summary.TotalCurrentMilliamps(), 30);
}

} // namespace
