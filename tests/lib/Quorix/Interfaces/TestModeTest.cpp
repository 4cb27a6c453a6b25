/*
 * Checks which test modes a module type is given and how one is looked up by its mode type. The
 * table test asks the factory for a fresh list per module type and examines its size and first
 * entry, while the lookup test searches such a list.
 */
#include "Quorix/Interfaces/TestMode.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(TestModeFactory, TestModesByModuleType)
{
    const struct
    {
        TModuleType type;
        int count;
        TTestModeType mode;
        int index;
    } cases[] = {
        {TModuleType::KMQ52, 1, TTestModeType::tmPIR, 1},      {TModuleType::KMQ42_20, 1, TTestModeType::tmPIR, 1},
        {TModuleType::KMQ61_20, 1, TTestModeType::tmPIR, 1},   {TModuleType::kmMETEO, 1, TTestModeType::tmPIR, 0},
        {TModuleType::KMQ35_10, 1, TTestModeType::tmPIR, 0},   {TModuleType::KMQ42_2, 1, TTestModeType::tmPIR, 0},
        {TModuleType::KMDALI_20, 1, TTestModeType::tmLight, 0}, {TModuleType::KMQ06_20, 1, TTestModeType::tmLight, 0},
        {TModuleType::KMQ01, 0, TTestModeType::tmPIR, 0},      {TModuleType::KMQ42_20, 1, TTestModeType::tmPIR, 1},
    };
    for (const auto& c : cases) {
        const auto modes = TTestModeFactory::Provide(c.type);
        ASSERT_EQ(int(modes->size()), c.count) << int(c.type);
        // An empty list has no front(), so the mode and index of such a row go unused.
        if (c.count == 0)
            continue;
        const TTestMode& m = modes->front();
        EXPECT_EQ(m.TestModeType, c.mode);
        EXPECT_EQ(m.TestModeTypeIndex, c.index);
        EXPECT_FALSE(m.Enabled);
    }
}

TEST(TestModeFactory, FindTestModeGivesTheListsOwnEntry)
{
    auto modes = TTestModeFactory::Provide(TModuleType::KMDALI);
    TTestMode* light = FindTestMode(*modes, TTestModeType::tmLight);
    ASSERT_NE(light, nullptr);
    // Compares addresses, not contents: a change made through the result reaches the list, which
    // must therefore outlive the pointer.
    EXPECT_EQ(light, &modes->front());
    EXPECT_EQ(FindTestMode(*modes, TTestModeType::tmPIR), nullptr);
}
