/*
 * Checks how the one or two parameter arrays of a set are reached, how an array packs its two
 * flags, and which settings a factory reset clears while the threshold and minimum timeout stay.
 */
#include "Quorix/Core/Models/MotionParameters.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(MotionParameters, FlagsAndFactoryDefaults)
{
    TPirParams params(2);
    ASSERT_EQ(params.GetCount(), 2);
    TPirParamArray& light = params.GetParameter();
    EXPECT_EQ(&params.GetArrayE(TPirParamsE::pirParamsLight), &light);
    TPirParamArray& dark = params.GetArrayE(TPirParamsE::pirParamsDark);
    EXPECT_NE(&dark, &light);

    // 0xFE has bit 0 clear and bit 1 set, so cycle protection is off, the override is on and 0x02
    // remains; setting bit 0 then gives 0x03.
    dark.SetFlags(0xFE); // other bits are ignored
    EXPECT_FALSE(dark.CycleProtect());
    EXPECT_TRUE(dark.ExternalOverride());
    EXPECT_EQ(dark.GetFlags(), 0x02);
    dark.SetCycleProtect(true);
    EXPECT_EQ(dark.GetFlags(), 0x03);

    dark.SetMode(TPirParamArray::RestartableTimer);
    dark.SetTimeout(7);
    dark.SetReactionTime(3);
    dark.SetValue(500);
    dark.SetMinTimeout(1);
    params.FactoryDefaults();
    EXPECT_EQ(dark.Mode(), 0);
    EXPECT_EQ(dark.Timeout(), 0);
    EXPECT_EQ(dark.ReactionTime(), 0);
    EXPECT_EQ(dark.GetFlags(), 0);
    EXPECT_EQ(dark.Value(), 500u);
    EXPECT_EQ(dark.MinTimeout(), 1);

    // With one array the dark one is the first.
    TPirParams single(1);
    EXPECT_EQ(&single.GetArrayE(TPirParamsE::pirParamsDark), &single.GetParameter());
}
