/*
 * Checks the small conversions between stored bytes or words and the values they stand for:
 * temperatures, signed bytes, press times, alarm modes, display intensity, level classes, response
 * times and a duration text. Most tests walk a table of pairs, in both directions where the
 * conversion can be undone, and add the rounding, clamping and fallback cases at the edges. Press
 * and response times depend on the module type, so the same code can mean different times. For
 * response times a small fixture builds a module of the wanted type, and the codec finds that type
 * through the channel it is given.
 */
#include "Quorix/Core/Blocks/ValueCodecs.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Exception.h"
#include "support/ExceptionMessage.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A module of the type with one push button that has a response time and one relay that has none.
struct TResponseTimeFixture
{
    // Module is declared first and therefore built first, since both channels are created with its
    // channel list. The list owns them, and Button and Relay are plain pointers into it.
    explicit TResponseTimeFixture(TModuleType typeId) : Module(TModule::CreateNew<TTestModel>(typeId))
    {
        Button = Module->Channels().AddNew(
            std::make_unique<TTestResponseTimeChannel>(Module->Channels(), 1, TChannelType::chPushButton));
        Relay = Module->Channels().AddNew(
            std::make_unique<TTestChannel>(Module->Channels(), 2, TChannelType::chRelay));
    }

    // The codec takes the value from the channel and not as an argument, so it is stored there
    // first and stays there after the call.
    uint8_t Format(TResponseTime value)
    {
        Button->ResponseTime = value;
        return FormatResponseTime(*Button);
    }

    std::unique_ptr<TTestModel> Module;
    TTestResponseTimeChannel* Button;
    TTestChannel* Relay;
};

} // namespace

TEST(ValueCodecs, ByteTemperaturesInHalfDegrees)
{
    const struct
    {
        uint8_t byte;
        double temperature;
    } cases[] = {{0x00, 0.0}, {0x01, 0.5}, {0x7F, 63.5}, {0x80, -64.0}, {0xFF, -0.5}, {0xD6, -21.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ByteToTemperature(c.byte), c.temperature) << int(c.byte);
        EXPECT_EQ(TemperatureToByte(c.temperature), c.byte) << c.temperature;
    }
}

TEST(ValueCodecs, TemperatureToByteRoundsHalvesToEven)
{
    EXPECT_EQ(TemperatureToByte(21.25), 42); // 42.5
    // Together with the line above this tells half-to-even from plain rounding up or down: 42.5
    // goes down to 42, 43.5 goes up to 44.
    EXPECT_EQ(TemperatureToByte(21.75), 44); // 43.5
    EXPECT_EQ(TemperatureToByte(-0.25), 0);  // 255.5 rounds to 256, whose low byte is 0
    EXPECT_EQ(TemperatureToByte(-0.75), 0xFE); // 254.5
}

TEST(ValueCodecs, TemperatureToByteKeepsTheNearestEndOutsideTheRange)
{
    const struct
    {
        double temperature;
        uint8_t byte;
    } cases[] = {{64.0, 0x7F}, {63.75, 0x7F}, {100.0, 0x7F}, {-64.25, 0x80}, {-65.0, 0x80}, {-200.0, 0x80}};
    for (const auto& c : cases) {
        EXPECT_EQ(TemperatureToByte(c.temperature), c.byte) << c.temperature;
        // Reading the clamped byte back must give the end on the same side, so the sign never
        // flips.
        EXPECT_EQ(ByteToTemperature(TemperatureToByte(c.temperature)), c.temperature > 0 ? 63.5 : -64.0);
    }
}

TEST(ValueCodecs, WordTemperatures)
{
    // Words count 1/512 degree in two's complement: 0xFE00 is -512, so -1.0, and 0x2A00 is 10752,
    // so 21.0.
    EXPECT_EQ(WordToTemperature(0xFE00), -1.0);
    EXPECT_EQ(WordToTemperature(0x2A00), 21.0);
    EXPECT_EQ(WordToTemperature(0x8000), -64.0);
    // The offset form is unsigned and starts at -55 degrees: the word is (t + 55) * 512, so 0
    // degrees gives 55 * 512 = 28160.
    EXPECT_EQ(OffsetTemperatureToWord(-55), 0);
    EXPECT_EQ(WordToOffsetTemperature(28160), 0.0);
    EXPECT_EQ(OffsetTemperatureToWord(0), 28160);
    // 1/1024 degree is half a step: halves go to the even word.
    EXPECT_EQ(OffsetTemperatureToWord(-55 + 1.0 / 1024), 0);
    // 3/1024 degree is 1.5 steps, which goes up to the even 2, while the half step above goes down
    // to 0.
    EXPECT_EQ(OffsetTemperatureToWord(-55 + 3.0 / 1024), 2);
}

TEST(ValueCodecs, ShortInts)
{
    // The byte is reinterpreted as two's complement, so values from 0x80 up turn negative: 0xFF is
    // 255 - 256 = -1.
    EXPECT_EQ(ByteToShortInt(0x7F), 127);
    EXPECT_EQ(ByteToShortInt(0x80), -128);
    EXPECT_EQ(ByteToShortInt(0xFF), -1);
    EXPECT_EQ(ShortIntToByte(-1), 0xFF);
    EXPECT_EQ(ShortIntToByte(-128), 0x80);
    EXPECT_EQ(ShortIntToByte(127), 0x7F);
}

TEST(ValueCodecs, LongPressSettingsByFamily)
{
    const TModuleType basic = TModuleType(1);
    const TModuleType newer = TModuleType(79);
    EXPECT_EQ(FormatDualModeLongPressedTime(newer, TLongPressedTime::lpr2s), 56);
    EXPECT_EQ(FormatDualModeLongPressedTime(basic, TLongPressedTime::lpr3s), 224);
    EXPECT_EQ(ParseDualModeLongPressedTime(basic, 153), TLongPressedTime::lpr2s);
    // Basic types write lpr3s as 224 but also read 28 as lpr3s. The next line reads the same 28 as
    // lpr1s for the newer type, so the type must be known before a code can be read.
    EXPECT_EQ(ParseDualModeLongPressedTime(basic, 28), TLongPressedTime::lpr3s);
    EXPECT_EQ(ParseDualModeLongPressedTime(newer, 28), TLongPressedTime::lpr1s);

    EXPECT_EQ(FormatLongPressedDelay(newer, TLongPressedDelay::lpd1s), 23);
    EXPECT_EQ(FormatLongPressedDelay(basic, TLongPressedDelay::lpd2s), 128);
    // 46 is another code with two meanings: one second here and two seconds for the newer type
    // below.
    EXPECT_EQ(ParseLongPressedDelay(basic, 46), TLongPressedDelay::lpd1s);
    EXPECT_EQ(ParseLongPressedDelay(newer, 46), TLongPressedDelay::lpd2s);
    EXPECT_EQ(ParseLongPressedDelay(basic, 128), TLongPressedDelay::lpd2s);
}

namespace {

// A stand-alone type with just the four accessors that the codec calls. It compiles because the
// codec is a template and does not insist on the alarm class of the thermostat settings.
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
    // Each nibble holds a mode in its low three bits and the relative flag in bit 3, the first
    // alarm in the low nibble. 0x9B splits into B = 8 + 3 for the first and 9 = 8 + 1 for the
    // second.
    ByteToTemperatureAlarmModes(first, second, 0x9B);
    EXPECT_EQ(first.Mode(), TTemperatureAlarmMode::tmNight);
    EXPECT_TRUE(first.Relative());
    EXPECT_EQ(second.Mode(), TTemperatureAlarmMode::tmHigh);
    EXPECT_TRUE(second.Relative());
    EXPECT_EQ(TemperatureAlarmModesToByte(first, second), 0x9B);

    // Every byte must survive the round trip, so the codec may not reject or normalise a mode
    // number, even one without a name in the enum.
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
    // A code outside the table reads as olLevel3. The two tables are separate: 0 is unknown here
    // but is olLevel1 in the second, and 15 is the other way round.
    EXPECT_EQ(LevelCodeToIndex(16), TOledIntensity::olLevel3);
    EXPECT_EQ(LevelCodeToIndex(0), TOledIntensity::olLevel3);
    EXPECT_EQ(LevelCodeToIndex2(15), TOledIntensity::olLevel3);
}

TEST(ValueCodecs, LevelClasses)
{
    // A level goes to the nearest of 0, 85, 170 and 255. The borders lie at 42.5, 127.5 and 212.5,
    // so the pairs 42/43, 127/128 and 212/213 fall on either side.
    const std::pair<uint8_t, int> cases[] = {{0, 0}, {42, 0}, {43, 1}, {127, 1}, {128, 2}, {212, 2}, {213, 3}, {255, 3}};
    for (const auto& [level, levelClass] : cases)
        EXPECT_EQ(LevelToClass(level), levelClass) << int(level);
    EXPECT_EQ(ClassToLevel(0), 0);
    EXPECT_EQ(ClassToLevel(1), 85);
    EXPECT_EQ(ClassToLevel(2), 170);
    EXPECT_EQ(ClassToLevel(3), 255);
    // Classes outside 0 to 3 give level 0 rather than 4 * 85 or a negative number.
    EXPECT_EQ(ClassToLevel(4), 0);
    EXPECT_EQ(ClassToLevel(-1), 0);
}

TEST(ValueCodecs, FormatSecondsMinutes)
{
    EXPECT_EQ(FormatSecondsMinutes(90), "1 min. 30s");
    EXPECT_EQ(FormatSecondsMinutes(45), "45s");
    // A part that is zero is left out, except that zero seconds in total still gives the minutes,
    // so the text is never empty.
    EXPECT_EQ(FormatSecondsMinutes(120), "2 min.");
    EXPECT_EQ(FormatSecondsMinutes(0), "0 min.");
}

TEST(ValueCodecs, ResponseTimeCodesByFamily)
{
    using enum TResponseTime;
    const struct
    {
        int typeId;
        // The index is the numeric value of TResponseTime, so the order here must follow the enum.
        std::array<int, 6> codes; // rt65ms .. rtDisabled; -1 cannot be stored
    } families[] = {{52, {1, 14, 28, 56, 84, 255}},  {95, {1, 14, 28, 56, 84, 255}},
                    {90, {1, 14, 28, 56, 84, 255}},  {19, {1, 38, 76, 153, 224, 255}},
                    {62, {1, 38, 76, 153, 224, 255}}, {10, {5, 38, 76, 153, 224, 255}},
                    {65, {5, 38, 76, 153, 224, 255}}, {1, {5, 38, 76, 153, 224, -1}},
                    {11, {5, 38, 76, 153, 224, -1}}};
    for (const auto& family : families) {
        TResponseTimeFixture f{TModuleType(family.typeId)};
        for (int rt = 0; rt < 6; ++rt) {
            const int code = family.codes[std::size_t(rt)];
            if (code < 0)
                continue;
            EXPECT_EQ(f.Format(TResponseTime(rt)), code) << family.typeId << " " << rt;
            // Type 90 is known only when formatting.
            if (family.typeId != 90 && rt != 0) {
                EXPECT_EQ(ParseResponseTime(*f.Button, uint8_t(code)), TResponseTime(rt)) << family.typeId;
            }
        }
    }

    TResponseTimeFixture basic{TModuleType::KMQ01};
    // 14 is the second time in other families but has no meaning for this type, and 255 stands for
    // disabled elsewhere. Both fall back to rt65ms instead of throwing.
    EXPECT_EQ(ParseResponseTime(*basic.Button, 14), rt65ms);
    EXPECT_EQ(ParseResponseTime(*basic.Button, 255), rt65ms);
    TResponseTimeFixture panel{TModuleType::KMQ19};
    // This type writes rt65ms as 1, but 5, the code of other families, must read the same.
    EXPECT_EQ(ParseResponseTime(*panel.Button, 1), rt65ms);
    EXPECT_EQ(ParseResponseTime(*panel.Button, 5), rt65ms);
}

TEST(ValueCodecs, ResponseTimeErrors)
{
    TResponseTimeFixture basic{TModuleType::KMQ11};
    // Messages are compared in full, so a change of wording in the codec needs the same change
    // here.
    EXPECT_EQ(MessageOf([&] { basic.Format(TResponseTime::rtDisabled); }),
              "FormatResponseTime_Normal does not support Disabled!");
    // 6 is one past rtDisabled, the last value in the table above, and gives a different message
    // from a known but unsupported time.
    EXPECT_EQ(MessageOf([&] { basic.Format(TResponseTime(6)); }), "Unknown response time 6");
    EXPECT_EQ(MessageOf([&] { FormatResponseTime(*basic.Relay); }), "Channel does not support ResponseTime!");
    EXPECT_EQ(MessageOf([&] { ParseResponseTime(*basic.Relay, 5); }), "Channel does not support ResponseTime!");

    TResponseTimeFixture dali{TModuleType::KMDALI_20};
    // The button does have a response time, so here it is the module type that makes the call
    // fail.
    EXPECT_EQ(MessageOf([&] { ParseResponseTime(*dali.Button, 28); }),
              "Don't know how to ParseReponseTime for TypeId " + ModuleTypeInfo(TModuleType::KMDALI_20).Name);
    TResponseTimeFixture relays{TModuleType::KMQ02};
    EXPECT_EQ(MessageOf([&] { relays.Format(TResponseTime::rt1s); }),
              "Don't know how to FormatReponseTime for TypeId " + ModuleTypeInfo(TModuleType::KMQ02).Name);
}
