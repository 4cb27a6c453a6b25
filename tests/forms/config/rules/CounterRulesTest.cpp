// The counter rules as tables: "Auto" deactivation, valid levels, conditions per build and the
// wind-speed pulses with the reasons a typed value is refused.
#include "forms/config/rules/CounterRules.h"

#include <gtest/gtest.h>

using namespace Quorix;

namespace {

// The gap is the larger of 2% of the activation level and 2, taken below or above that level by
// condition: 1000 gives 20 and so 980 or 1020, while 2% of 50 is only 1, so 2 is used and 48 or 52
// comes out.
TEST(CounterRules, AutoDeactivationKeepsTwoPercentOrTwoBetweenTheLevelsWithinTheEditsRange)
{
    struct TCase
    {
        bool Extended;
        // The same flag means another condition in each mode: from 1000, flag 0 gives 980 when
        // Extended is false but 0 when it is true, where flag 2 gives the 980.
        uint8_t Flag;
        uint32_t Activation;
        uint32_t Minimum;
        uint32_t Maximum;
        // Empty where the condition has no automatic level, which is not the same as a level of 0.
        std::optional<uint32_t> Expected;
    };
    // The limits win over the gap: 50 with a minimum of 49 gives 49, not 48. An activation of 1
    // gives 0, as 1 - 2 would wrap round in uint32_t.
    const TCase cases[] = {
        {false, 0, 1000, 0, 100000, 980u}, {false, 0, 50, 0, 100000, 48u},   {false, 0, 50, 49, 100000, 49u},
        {false, 1, 1000, 0, 100000, 1020u}, {false, 1, 50, 0, 100000, 52u}, {false, 1, 1000, 0, 1010, 1010u},
        {false, 2, 1000, 0, 100000, std::nullopt}, {true, 0, 1000, 0, 100000, 0u}, {true, 1, 1000, 0, 100000, 0u},
        {true, 2, 1000, 0, 100000, 980u}, {true, 3, 50, 0, 100000, 52u},      {true, 4, 1000, 0, 100000, 1020u},
        {false, 0, 1, 0, 100000, 0u},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(AutoDeactivation(c.Extended, c.Flag, c.Activation, c.Minimum, c.Maximum), c.Expected)
            << c.Extended << " flag " << int(c.Flag) << " at " << c.Activation;
}

TEST(CounterRules, LevelsConditionsAndWindSpeedPulses)
{
    EXPECT_TRUE(AlarmLevelsValid(false, 0, 1000, 1000));
    EXPECT_FALSE(AlarmLevelsValid(false, 1, 1000, 1000));
    EXPECT_FALSE(AlarmLevelsValid(true, 0, 0, 0));
    EXPECT_TRUE(AlarmLevelsValid(true, 1, 1, 0));
    EXPECT_TRUE(AlarmLevelsValid(true, 4, 10, 20));
    EXPECT_FALSE(AlarmLevelsValid(true, 4, 20, 10));

    // The fifth extended condition arrives between builds 0x2602 and 0x2603, so both sides of that
    // boundary are checked.
    EXPECT_EQ(CounterConditionCount(false, 0), 3);
    EXPECT_EQ(CounterConditionCount(true, 0x2602), 4);
    EXPECT_EQ(CounterConditionCount(true, 0x2603), 5);

    // A value the counter cannot take gives no pulses and its own reason.
    const struct
    {
        const char* Text;
        // One pulse stands for 0.01, so 2.5 gives 250 and 655.35 gives 65535, the largest
        // uint16_t.
        uint16_t Pulses;
        const char* Error;
    } winds[] = {
        {"2,5", 250, ""},
        {"2.5", 250, ""},
        {" 2.5 ", 250, ""},
        {"0.01", 1, ""},
        {"655.35", 65535, ""},
        {"655.355", 0, "The wind speed cannot be more than 655.35."},
        {"1e300", 0, "The wind speed cannot be more than 655.35."},
        {"-1", 0, "The wind speed cannot be negative."},
        {"-0.001", 0, "The wind speed cannot be negative."},
        {"1,000.5", 0, "\"1,000.5\" is not a wind speed: type a number such as 2.5 or 2,5."},
        {"wind", 0, "\"wind\" is not a wind speed"},
        {"nan", 0, "\"nan\" is not a wind speed"},
        {"0.005", 0, "A wind speed of 0.005 gives 0 pulses: type at least 0.01. Untick \"Enabled\" to switch the counter off."},
        {"0", 0, "A wind speed of 0 gives 0 pulses"},
        {" ", 0, "Type the wind speed. Untick \"Enabled\" to switch the counter off."},
    };
    for (const auto& w : winds) {
        SCOPED_TRACE(w.Text);
        const TWindSpeedPulses result = WindSpeedPulses(QString::fromUtf8(w.Text));
        EXPECT_EQ(result.Pulses, w.Pulses);
        // Rows may hold just the start of a message. An empty expectation needs its own branch,
        // because every string starts with an empty one.
        EXPECT_TRUE(*w.Error ? result.Error.startsWith(QString::fromUtf8(w.Error)) : result.Error.isEmpty())
            << result.Error.toStdString();
    }
}

} // namespace
