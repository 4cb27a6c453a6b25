/*
 * Checks that fade time and fade rate share one byte, as high and low nibble, and that refused
 * values leave it unchanged.
 */
#include "Quorix/Interfaces/FadeTimeRate.h"

#include "Quorix/Exception.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(FadeTimeRate, NibblesAreWrittenApart)
{
    TFadeTimeRate f;
    f.SetFadeTime(7);
    f.SetFadeRate(15);
    EXPECT_EQ(f.Value(), 0x7F);
    // The old nibble must be cleared first: merely OR-ing 2 into 0x7F would leave 0x7F.
    f.SetFadeRate(2);
    EXPECT_EQ(f.Value(), 0x72);
    EXPECT_EQ(f.FadeTime(), 7);
    EXPECT_EQ(f.FadeRate(), 2);
}

TEST(FadeTimeRate, RefusesValuesAboveFifteen)
{
    const struct
    {
        void (TFadeTimeRate::*set)(int);
        int value;
        const char* message;
    } cases[] = {
        {&TFadeTimeRate::SetFadeTime, 16, "Invalid fade time \"16\""},
        {&TFadeTimeRate::SetFadeRate, 200, "Invalid fade rate \"200\""},
        {&TFadeTimeRate::SetFadeRate, -1, "Invalid fade rate \"-1\""},
    };
    for (const auto& c : cases) {
        TFadeTimeRate f;
        // Both nibbles are non-zero, so clearing either before the range check would show.
        f.SetValue(0x5A);
        try {
            (f.*c.set)(c.value);
            FAIL() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(f.Value(), 0x5A);
    }
}
