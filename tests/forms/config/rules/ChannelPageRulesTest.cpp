// The blind and dimmer pages' rules as tables: what a blind timeout item stands for, when the delays
// fit, preset levels on both curves, and the preset generator.
#include "forms/config/rules/ChannelPageRules.h"

#include "Quorix/Core/Texts/DaliLevelTexts.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorix;

namespace {

TEST(ChannelPageRules, BlindTimeoutItemsStandForSecondsByModule)
{
    struct TCase
    {
        TModuleType Type;
        int Item;
        int Seconds;
        const char* Text;
    };
    const TCase cases[] = {
        {TModuleType::KMQ29, 0, 0, "Continuous"},       {TModuleType::KMQ29, 100, 131, "2 min. 11s"},
        {TModuleType::KMQ28, 100, 131, "2 min. 11s"},   {TModuleType::KMQ29_20, 100, 100, "1 min. 40s"},
        {TModuleType::KMQ29, 45, 59, "59s"},            {TModuleType::KMQ29, 46, 60, "1 min."},
        {TModuleType::KMQ29, 255, 334, "5 min. 34s"},   {TModuleType::KMQ29_20, 255, 255, "4 min. 15s"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        EXPECT_EQ(BlindTimeoutSeconds(c.Type, c.Item), c.Seconds);
        EXPECT_EQ(BlindTimeoutText(c.Seconds), QString::fromUtf8(c.Text));
    }
}

TEST(ChannelPageRules, TheTimeoutMustExceedBothDelays)
{
    EXPECT_FALSE(BlindDelaysError(20, 10, 10).isEmpty());
    EXPECT_TRUE(BlindDelaysError(20, 10, 9).isEmpty());
    EXPECT_FALSE(BlindDelaysError(1, 0, 1).isEmpty());
    // "Continuous" leaves room for any delays.
    EXPECT_TRUE(BlindDelaysError(0, 255, 255).isEmpty());
}

TEST(ChannelPageRules, PresetPercentagesAndLevelsOnBothCurves)
{
    // Exponential: the nearest level of the curve, never below level 1 for a percentage above 0.
    EXPECT_EQ(PresetPercentToLevel(100, true), 254);
    EXPECT_EQ(PresetPercentToLevel(1, true), 85);
    EXPECT_EQ(PresetPercentToLevel(0.1, true), 1);
    EXPECT_EQ(PresetPercentToLevel(0.01, true), 1);
    EXPECT_EQ(PresetPercentToLevel(0.0001, true), 1);
    EXPECT_EQ(PresetPercentToLevel(0, true), 0);
    for (const uint8_t level : {uint8_t(1), uint8_t(63), uint8_t(127), uint8_t(191), uint8_t(254)})
        EXPECT_EQ(PresetPercentToLevel(PresetLevelToPercent(level, true), true), level);
    EXPECT_DOUBLE_EQ(PresetLevelToPercent(127, true), DaliLevelValues()[127]);
    // Linear: percentage x 254 / 100 rounded, and back.
    EXPECT_EQ(PresetPercentToLevel(50, false), 127);
    EXPECT_EQ(PresetPercentToLevel(100, false), 254);
    EXPECT_DOUBLE_EQ(PresetLevelToPercent(127, false), 50.0);
}

TEST(ChannelPageRules, TheGeneratorRisesDropsAndToggles)
{
    struct TCase
    {
        TPresetShape Shape;
        int Steps;
        int Minimum;
        int Maximum;
        std::vector<int> Presets;
    };
    const TCase cases[] = {
        {TPresetShape::Rising, 5, 0, 100, {0, 25, 50, 75, 100}},
        {TPresetShape::Dropping, 5, 0, 100, {100, 75, 50, 25, 0}},
        {TPresetShape::Toggle, 5, 0, 100, {0, 50, 100, 50, 0}},
        {TPresetShape::Rising, 4, 10, 100, {10, 40, 70, 100}},
        {TPresetShape::Toggle, 6, 20, 80, {20, 50, 80, 80, 50, 20}},
        // Two toggle steps have no half to rise over: the step is taken over one.
        {TPresetShape::Toggle, 2, 0, 100, {0, 100}},
        {TPresetShape::Rising, 13, 0, 100, {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Shape) * 100 + c.Steps);
        const TGeneratedPresets presets = GenerateDimmerPresets(c.Shape, c.Steps, c.Minimum, c.Maximum);
        std::vector<int> expected = c.Presets;
        expected.resize(MaxMultiStepPresets, NoPreset);
        EXPECT_EQ(std::vector<int>(presets.begin(), presets.end()), expected);
    }
}

} // namespace
