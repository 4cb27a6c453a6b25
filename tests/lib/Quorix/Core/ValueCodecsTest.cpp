/*
 * Checks the conversions between raw bytes or words and the values they stand for: temperatures,
 * signed bytes, long-press times, alarm modes, display intensities and level classes. Most are
 * tested in both directions, with the cases placed at sign changes, rounding halves and class
 * borders. Where a code is unknown or a class is out of range, the tests fix the fallback value
 * that comes back.
 */
#include "Quorix/Core/ValueCodecs.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(ValueCodecs, ByteTemperaturesInHalfDegrees)
{
    // The byte is a two's complement count of half degrees: 0xD6 is 214 - 256 = -42, so -21.0.
    // Halves are exact in a double, so comparing with EXPECT_EQ is sound.
    const struct
    {
        uint8_t byte;
        double temperature;
    } cases[] = {{0x00, 0.0}, {0x01, 0.5}, {0x7F, 63.5}, {0x80, -64.0}, {0xFF, -0.5}, {0xD6, -21.0}};
    for (const auto& c : cases) {
        // The cast makes a failure print a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(ByteToTemperature(c.byte), c.temperature) << int(c.byte);
        EXPECT_EQ(TemperatureToByte(c.temperature), c.byte) << c.temperature;
    }
}

TEST(ValueCodecs, TemperatureToByteRoundsHalvesToEven)
{
    // Rounding halves up would give 43 here, so this case tells the two rules apart; 43.5 gives 44
    // under both.
    EXPECT_EQ(TemperatureToByte(21.25), 42); // 42.5
    EXPECT_EQ(TemperatureToByte(21.75), 44); // 43.5
    EXPECT_EQ(TemperatureToByte(-0.25), 0);  // 255.5 rounds to 256, whose low byte is 0
    EXPECT_EQ(TemperatureToByte(-0.75), 0xFE); // 254.5
}

TEST(ValueCodecs, WordTemperatures)
{
    // A signed count of 1/512 degree: 0xFE00 is -512, so -1.0, and 0x2A00 is 10752, so 21.0.
    EXPECT_EQ(WordToTemperature(0xFE00), -1.0);
    EXPECT_EQ(WordToTemperature(0x2A00), 21.0);
    EXPECT_EQ(WordToTemperature(0x8000), -64.0);
    // The offset form is unsigned and counts 1/512 degree from -55, so 0 degrees is 55 x 512 =
    // 28160.
    EXPECT_EQ(OffsetTemperatureToWord(-55), 0);
    EXPECT_EQ(WordToOffsetTemperature(28160), 0.0);
    EXPECT_EQ(OffsetTemperatureToWord(0), 28160);
    // 1/1024 degree is half a step: halves go to the even word.
    EXPECT_EQ(OffsetTemperatureToWord(-55 + 1.0 / 1024), 0);
    // 3/1024 degree is 1.5 steps and goes to 2, while the 0.5 step above went to 0.
    EXPECT_EQ(OffsetTemperatureToWord(-55 + 3.0 / 1024), 2);
}

TEST(ValueCodecs, ShortInts)
{
    EXPECT_EQ(ByteToShortInt(0x7F), 127);
    EXPECT_EQ(ByteToShortInt(0x80), -128);
    EXPECT_EQ(ByteToShortInt(0xFF), -1);
    EXPECT_EQ(ShortIntToByte(-1), 0xFF);
    EXPECT_EQ(ShortIntToByte(-128), 0x80);
    EXPECT_EQ(ShortIntToByte(127), 0x7F);
}

TEST(ValueCodecs, LongPressSettingsByFamily)
{
    // The module type selects the code table, so a byte has no meaning without it: 28 reads as 3 s
    // for type 1 and as 1 s for type 79, and 46 as a delay of 1 s or 2 s.
    const TModuleType basic = TModuleType(1);
    const TModuleType newer = TModuleType(79);
    EXPECT_EQ(FormatDualModeLongPressedTime(newer, TLongPressedTime::lpr2s), 56);
    EXPECT_EQ(FormatDualModeLongPressedTime(basic, TLongPressedTime::lpr3s), 224);
    EXPECT_EQ(ParseDualModeLongPressedTime(basic, 153), TLongPressedTime::lpr2s);
    EXPECT_EQ(ParseDualModeLongPressedTime(basic, 28), TLongPressedTime::lpr3s);
    EXPECT_EQ(ParseDualModeLongPressedTime(newer, 28), TLongPressedTime::lpr1s);

    EXPECT_EQ(FormatLongPressedDelay(newer, TLongPressedDelay::lpd1s), 23);
    EXPECT_EQ(FormatLongPressedDelay(basic, TLongPressedDelay::lpd2s), 128);
    EXPECT_EQ(ParseLongPressedDelay(basic, 46), TLongPressedDelay::lpd1s);
    EXPECT_EQ(ParseLongPressedDelay(newer, 46), TLongPressedDelay::lpd2s);
    EXPECT_EQ(ParseLongPressedDelay(basic, 128), TLongPressedDelay::lpd2s);
}

namespace {

// The smallest type with the four accessors the codec calls. That it is accepted shows the codec
// functions are templates, not bound to one settings class.
struct TAlarmModes
{
    TTemperatureAlarmMode FMode = TTemperatureAlarmMode::tmLow;
    bool FRelative = false;
    TTemperatureAlarmMode Mode() const { return FMode; }
    void SetMode(TTemperatureAlarmMode value) { FMode = value; }
    bool Relative() const { return FRelative; }
    void SetRelative(bool value) { FRelative = value; }
};

} // namespace

TEST(ValueCodecs, TemperatureAlarmModesShareOneByte)
{
    TAlarmModes first;
    TAlarmModes second;
    ByteToTemperatureAlarmModes(first, second, 0x9B);
    EXPECT_EQ(first.Mode(), TTemperatureAlarmMode::tmNight);
    EXPECT_TRUE(first.Relative());
    EXPECT_EQ(second.Mode(), TTemperatureAlarmMode::tmHigh);
    EXPECT_TRUE(second.Relative());
    EXPECT_EQ(TemperatureAlarmModesToByte(first, second), 0x9B);

    // All 256 bytes must come back, so no two bytes may decode to the same modes. The two objects
    // are reused without a reset, so a setting that decoding failed to overwrite would show up as
    // well.
    for (int b = 0; b < 256; ++b) {
        ByteToTemperatureAlarmModes(first, second, uint8_t(b));
        EXPECT_EQ(TemperatureAlarmModesToByte(first, second), b);
    }
}

TEST(ValueCodecs, OledIntensityCodes)
{
    const struct
    {
        TOledIntensity level;
        uint8_t code;
        uint8_t code2;
    } cases[] = {{TOledIntensity::olLevel1, 15, 0},
                 {TOledIntensity::olLevel2, 31, 77},
                 {TOledIntensity::olLevel3, 63, 155},
                 {TOledIntensity::olLevel4, 127, 193},
                 {TOledIntensity::olLevel5, 255, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(IndexToLevelCode(c.level), c.code);
        EXPECT_EQ(LevelCodeToIndex(c.code), c.level);
        EXPECT_EQ(IndexToLevelCode2(c.level), c.code2);
        EXPECT_EQ(LevelCodeToIndex2(c.code2), c.level);
    }
    // Unknown codes give level 3 and not the nearest level: 16 lies next to 15, the code of level
    // 1. 0 and 15 are codes in the other table, so mixing up the tables shows here too.
    EXPECT_EQ(LevelCodeToIndex(16), TOledIntensity::olLevel3);
    EXPECT_EQ(LevelCodeToIndex(0), TOledIntensity::olLevel3);
    EXPECT_EQ(LevelCodeToIndex2(15), TOledIntensity::olLevel3);
}

TEST(ValueCodecs, LevelClasses)
{
    // The borders are those of rounding level / 85: 42 / 85 = 0.49 gives class 0 and 43 / 85 =
    // 0.51 gives class 1. The way back multiplies by 85.
    const std::pair<uint8_t, int> cases[] = {{0, 0}, {42, 0}, {43, 1}, {127, 1}, {128, 2}, {212, 2}, {213, 3}, {255, 3}};
    for (const auto& [level, levelClass] : cases)
        EXPECT_EQ(LevelToClass(level), levelClass) << int(level);
    EXPECT_EQ(ClassToLevel(0), 0);
    EXPECT_EQ(ClassToLevel(1), 85);
    EXPECT_EQ(ClassToLevel(2), 170);
    EXPECT_EQ(ClassToLevel(3), 255);
    // Classes outside 0 to 3 give level 0 rather than 4 x 85 = 340, which does not fit a byte.
    EXPECT_EQ(ClassToLevel(4), 0);
    EXPECT_EQ(ClassToLevel(-1), 0);
}

TEST(ValueCodecs, FormatSecondsMinutes)
{
    // A part that is zero is left out, except that 0 seconds still shows its minutes so the text
    // is not empty.
    EXPECT_EQ(FormatSecondsMinutes(90), "1 min. 30s");
    EXPECT_EQ(FormatSecondsMinutes(45), "45s");
    EXPECT_EQ(FormatSecondsMinutes(120), "2 min.");
    EXPECT_EQ(FormatSecondsMinutes(0), "0 min.");
}
