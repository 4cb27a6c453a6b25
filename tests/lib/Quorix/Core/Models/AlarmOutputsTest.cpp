/*
 * Checks alarm outputs in three respects: status taken from received frames, analog alarm
 * conditions and weather alarm conditions kept in module memory. The fixture adds eight outputs,
 * and four analog inputs where conditions refer to a sensor. Conditions are created through
 * AddConditionToOutput, written as consecutive records of fixed size, compared byte by byte and
 * read back. The outputs of a module share one list of records, so each record names its output
 * and one limit covers them together.
 */
#include "ChannelFixture.h"

#include "Quorix/Core/Models/AlarmOutputs.h"
#include "Quorix/Core/Models/AnalogInputs.h"
#include "Quorix/Exception.h"
#include "Quorix/Memory.h"
#include "support/ExceptionMessage.h"
#include "support/StatusCounter.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;
// Start of the records in module memory: record k lies at 16 + 10 * k for analog conditions and at
// 16 + 7 * k for weather conditions.
constexpr int32_t Area = 16;

// Eight alarm outputs (ids 1 to 128, internal ids 1 to 8) of class T, and four analog inputs.
class AlarmOutputs : public ChannelFixture
{
protected:
    // Remembers the channel count before adding, so the returned range covers just the new
    // channels, with both ends included. The output at index 2 gets id 1 << 2 = 4 and internal id
    // 3.
    template <typename T>
    TSubChannels<T> Outputs()
    {
        const int first = Module->Channels().Count();
        for (int i = 0; i < 8; ++i)
            Add<T>(uint8_t(1u << i))->SetInternalId(uint8_t(i + 1));
        return TSubChannels<T>(Module->Channels(), first, first + 7);
    }
    TAnalogInChannels Inputs()
    {
        const int first = Module->Channels().Count();
        for (int i = 0; i < 4; ++i)
            Add<TAnalogInChannel>(uint8_t(9 + i));
        return TAnalogInChannels(Module->Channels(), first, first + 3);
    }
    TBytes Image(int32_t from, int count) const { return Module->Memory().ReadArray(from, count); }
};

} // namespace

TEST(ReactionTimeCode, CodesToDurations)
{
    // The cases sit on both sides of each change of step: 1 s up to 120, then 15 s (131 gives 120
    // + 11 * 15 = 285), 30 s from 132 (181 gives 300 + 49 * 30 = 1770) and 60 s from 182 (211
    // gives 1800 + 29 * 60 = 3540). From 212 on the result stays at 3600.
    const std::pair<uint8_t, int> cases[] = {{0, 0},      {119, 119},   {120, 120},   {131, 285}, {132, 300},
                                             {181, 1770}, {182, 1800},  {211, 3540},  {212, 3600}, {255, 3600}};
    for (const auto& [code, seconds] : cases)
        EXPECT_EQ(ReactionTimeCodeToSeconds(code), seconds) << int(code);
}

TEST_F(AlarmOutputs, StatusFramesOfTheOutputs)
{
    TSubChannels<TAlarmOutput> outputs = Outputs<TAlarmOutput>();
    // Index 2 has id 4, so its bit in the frames below is 0x04.
    TAlarmOutput& third = *outputs.GetChannelBySubIdx(2);
    TStatusCounter notified(third);
    Receive(Bytes("00 04 04 00")); // pressed and released: the first that applies
    EXPECT_EQ(third.Status(), 1);
    // The bit in the last byte means a long press, which gives status 2.
    Receive(Bytes("00 00 00 04"));
    EXPECT_EQ(third.Status(), 2);
    EXPECT_EQ(third.GetPushButtonStatus(), TPushButtonStatus::bsLongPressed);
    // In the 0xED frame this output's bit is clear in the first mask and set in the other two:
    // status 0, locked, and programs disabled.
    Receive(Bytes("ED 00 04 04"));
    EXPECT_EQ(third.Status(), 0);
    EXPECT_TRUE(third.Locked());
    EXPECT_FALSE(third.ProgramsEnabled());
    EXPECT_EQ(notified.Count, 3); // two changes, and the status frame always
    // Resets the lock and the program state without another frame from the module.
    third.FactoryDefaults();
    EXPECT_FALSE(third.Locked());
    EXPECT_TRUE(third.ProgramsEnabled());
}

TEST_F(AlarmOutputs, AnalogConditionsInMemory)
{
    TSubChannels<TAnalogAlarmOutput> outputs = Outputs<TAnalogAlarmOutput>();
    const TAnalogInChannels inputs = Inputs();
    TAnalogAlarmOutput& third = *outputs.GetChannelBySubIdx(2);
    // Output 2 gets its conditions before output 0, so the image shows that records follow the
    // order of the outputs and not the order of adding.
    for (int i = 0; i < 3; ++i) {
        TAnalogAlarmCondition& condition = AddConditionToOutput(outputs, third, AnalogAlarmConditionLimit);
        condition.Sensor = inputs.GetChannelBySubIdx(i);
        // Gives 0x010203, 0x020406 and 0x030609, whose differing bytes show both the record and
        // the byte order.
        condition.ActivationLevel = 0x010203 * (i + 1);
    }
    TAnalogAlarmCondition& first = AddConditionToOutput(outputs, *outputs.GetChannelBySubIdx(0), AnalogAlarmConditionLimit);
    first.Sensor = inputs.GetChannelBySubIdx(3);
    first.Comperator = TAlarmComperator::mcLessThan;
    first.LogicalOperator = TLogicalOperator::mloAnd;
    first.ActivationMode = 15;
    first.DeActivationMode = 2;
    first.ActivationLevel = -1;
    first.DeActivationLevel = -0x800000;
    first.ActivationTime = 212;
    first.DeActivationTime = 7;
    EXPECT_EQ(AlarmConditionsCount(outputs), 4);

    // Makes the area look unprogrammed, so that a record the writer does not use can be
    // recognised.
    Module->Memory().Fill(Area, Area + 50, 0xFF);
    WriteAnalogAlarmConditions(Module->Memory(), outputs, inputs, Area, AnalogAlarmConditionLimit);
    // Output 0's condition first, then output 2's three; the next record stays unprogrammed.
    EXPECT_EQ(Image(Area, 10), Bytes("0F 2F FF FF FF 00 00 80 D4 07"));
    EXPECT_EQ(Image(Area + 10, 10), Bytes("20 00 03 02 01 00 00 00 00 00"));
    EXPECT_EQ(Image(Area + 30, 10), Bytes("22 00 09 06 03 00 00 00 00 00"));
    EXPECT_EQ(Image(Area + 40, 10), TBytes(10, 0xFF));

    // Replaces the conditions the outputs hold; if it added to them, output 2 would end up with
    // six instead of three.
    ReadAnalogAlarmConditions(*Module, outputs, inputs, Area, AnalogAlarmConditionLimit);
    ASSERT_EQ(outputs.GetChannelBySubIdx(0)->AlarmConditions().size(), 1u);
    ASSERT_EQ(third.AlarmConditions().size(), 3u);
    const TAnalogAlarmCondition& back = *outputs.GetChannelBySubIdx(0)->AlarmConditions()[0];
    // The record holds only the sensor's index, so reading needs the same inputs range as writing
    // to arrive at the same channel.
    EXPECT_EQ(back.Sensor, inputs.GetChannelBySubIdx(3));
    EXPECT_EQ(back.Comperator, TAlarmComperator::mcLessThan);
    EXPECT_EQ(back.LogicalOperator, TLogicalOperator::mloAnd);
    EXPECT_EQ(back.ActivationMode, 15);
    EXPECT_EQ(back.DeActivationMode, 2);
    // The three stored bytes FF FF FF must be sign-extended; otherwise they would read as
    // 16777215.
    EXPECT_EQ(back.ActivationLevel, -1);
    EXPECT_EQ(back.DeActivationLevel, -0x800000);
    EXPECT_EQ(back.ActivationTime, 212);
    EXPECT_EQ(back.DeActivationTime, 7);
    EXPECT_EQ(third.AlarmConditions()[2]->ActivationLevel, 0x030609);
    EXPECT_EQ(third.AlarmConditions()[1]->Sensor, inputs.GetChannelBySubIdx(1));

    // An unprogrammed area has no conditions.
    Module->Memory().Fill(Area, Area + 50, 0xFF);
    ReadAnalogAlarmConditions(*Module, outputs, inputs, Area, AnalogAlarmConditionLimit);
    EXPECT_EQ(AlarmConditionsCount(outputs), 0);
}

TEST_F(AlarmOutputs, WeatherConditionsInMemory)
{
    TSubChannels<TMeteoAlarmOutput> outputs = Outputs<TMeteoAlarmOutput>();
    TMeteoAlarmCondition& cold = AddConditionToOutput(outputs, *outputs.GetChannelBySubIdx(0), MeteoAlarmConditionLimit);
    // A condition points back to the list of the output it belongs to.
    EXPECT_EQ(cold.Parent, &outputs.GetChannelBySubIdx(0)->AlarmConditions());
    cold.Comperator = TAlarmComperator::mcLessThan;
    cold.ActivationLevel().SetValue(0);
    cold.DeActivationLevel().SetValue(0.5);
    TMeteoAlarmCondition& windy = AddConditionToOutput(outputs, *outputs.GetChannelBySubIdx(5), MeteoAlarmConditionLimit);
    windy.SetAlarmType(TMeteoAlarmType::matWind);
    windy.Comperator = TAlarmComperator::mcInBetween; // stored as greater or equal
    windy.LogicalOperator = TLogicalOperator::mloAnd;
    windy.ActivationLevel().SetValue(50.5);
    windy.DeActivationLevel().SetValue(40);
    windy.ActivationTime = 130;

    WriteMeteoAlarmConditions(Module->Memory(), outputs, Area, MeteoAlarmConditionLimit);
    EXPECT_EQ(Image(Area, 7), Bytes("04 00 6F 00 6E 00 00"));
    // 0x5B is output 5 in the high half, then 8 for And and 3 for wind; bit 4, less-than, is
    // clear. Wind levels are stored in tenths, low byte first: 50.5 becomes 505 = 0x01F9 and 40
    // becomes 400 = 0x0190. 0x82 is the time 130.
    EXPECT_EQ(Image(Area + 7, 7), Bytes("5B F9 01 90 01 82 00"));
    // The memory was not filled beforehand, so the writer itself must mark each remaining record
    // as unused with 0x80, up to the limit.
    for (int k = 2; k < MeteoAlarmConditionLimit; ++k)
        EXPECT_EQ(Image(Area + 7 * k, 7), Bytes("80 FF FF FF FF 00 00")) << k;

    ReadMeteoAlarmConditions(*Module, outputs, Area, MeteoAlarmConditionLimit);
    ASSERT_EQ(outputs.GetChannelBySubIdx(0)->AlarmConditions().size(), 1u);
    const TMeteoAlarmCondition& back = *outputs.GetChannelBySubIdx(0)->AlarmConditions()[0];
    EXPECT_EQ(back.AlarmType(), TMeteoAlarmType::matTemperature);
    EXPECT_EQ(back.Comperator, TAlarmComperator::mcLessThan);
    EXPECT_EQ(back.ActivationLevel().GetValue(), 0.0);
    EXPECT_EQ(back.DeActivationLevel().GetValue(), 0.5);
    ASSERT_EQ(outputs.GetChannelBySubIdx(5)->AlarmConditions().size(), 1u);
    const TMeteoAlarmCondition& wind = *outputs.GetChannelBySubIdx(5)->AlarmConditions()[0];
    EXPECT_EQ(wind.Comperator, TAlarmComperator::mcGreaterOrEqual);
    EXPECT_EQ(wind.LogicalOperator, TLogicalOperator::mloAnd);
    EXPECT_DOUBLE_EQ(wind.ActivationLevel().GetValue(), 50.5);
    EXPECT_EQ(wind.ActivationTime, 130);
}

TEST_F(AlarmOutputs, ALimitOutOfRangeInMemoryIsReadAsTheNearestEnd)
{
    TSubChannels<TMeteoAlarmOutput> outputs = Outputs<TMeteoAlarmOutput>();
    // Rain above 1000 (100 mm/h), then a condition that must still be read.
    Module->Memory().WriteArray(Area, Bytes("01 D0 07 0A 00 05 06"));
    // 0x12 means output 1 and type light, and 0x2710 is 10000, which light stores without tenths.
    Module->Memory().WriteArray(Area + 7, Bytes("12 10 27 00 00 00 00"));
    Module->Memory().SetData(Area + 14, 0x80);
    ReadMeteoAlarmConditions(*Module, outputs, Area, MeteoAlarmConditionLimit);
    ASSERT_EQ(outputs.GetChannelBySubIdx(0)->AlarmConditions().size(), 1u);
    const TMeteoAlarmCondition& rain = *outputs.GetChannelBySubIdx(0)->AlarmConditions()[0];
    // The stored 0x07D0 is 2000, or 200 in tenths, and is pulled back to the upper end. The
    // deactivation level 0x000A is within range and reads as 1.
    EXPECT_EQ(rain.ActivationLevel().GetValue(), 100.0);
    EXPECT_DOUBLE_EQ(rain.DeActivationLevel().GetValue(), 1.0);
    ASSERT_EQ(outputs.GetChannelBySubIdx(1)->AlarmConditions().size(), 1u);
    EXPECT_EQ(outputs.GetChannelBySubIdx(1)->AlarmConditions()[0]->ActivationLevel().GetValue(), 10000.0);
    // Only the one limit that was changed is logged, and conditions are numbered from 1 in the
    // message.
    ASSERT_EQ(Online.Installation.Log().size(), 1);
    EXPECT_TRUE(Online.Installation.Log()[0].endsWith(
        "ReadAlarmConditions - Alarm condition 1 holds a limit out of range; it reads as 100"))
        << Online.Installation.Log()[0].toStdString();
}

TEST_F(AlarmOutputs, LimitsAndTheirRanges)
{
    const struct
    {
        TMeteoAlarmType Type;
        double Low;
        double High;
    } cases[] = {{TMeteoAlarmType::matTemperature, -55, 63.5},
                 {TMeteoAlarmType::matRain, 0, 100},
                 {TMeteoAlarmType::matLight, 0, 65535},
                 {TMeteoAlarmType::matWind, 0, 120}};
    for (const auto& c : cases) {
        TMeteoAlarmLimit limit(c.Type);
        EXPECT_EQ(limit.GetLowLimit(), c.Low);
        EXPECT_EQ(limit.GetHighLimit(), c.High);
        limit.SetValue(c.High); // both ends are allowed
        // Sets the low end last, so the check after the refused value can tell that the old value
        // was kept.
        limit.SetValue(c.Low);
        EXPECT_EQ(MessageOf([&] { limit.SetValue(c.High + 0.5); }), "Out of range");
        EXPECT_EQ(limit.GetValue(), c.Low);
    }
}

TEST_F(AlarmOutputs, TheModulesConditionsCountTogether)
{
    TSubChannels<TMeteoAlarmOutput> outputs = Outputs<TMeteoAlarmOutput>();
    // Spreads all but one of the allowed conditions over outputs 0 to 2; output 7 then takes the
    // last place.
    for (int i = 0; i < MeteoAlarmConditionLimit - 1; ++i)
        AddConditionToOutput(outputs, *outputs.GetChannelBySubIdx(i % 3), MeteoAlarmConditionLimit);
    AddConditionToOutput(outputs, *outputs.GetChannelBySubIdx(7), MeteoAlarmConditionLimit);
    // Output 4 has no condition of its own and is still refused, because the limit applies to the
    // outputs together.
    EXPECT_EQ(MessageOf([&] { AddConditionToOutput(outputs, *outputs.GetChannelBySubIdx(4), MeteoAlarmConditionLimit); }),
              "Maximum amount of alarm conditions exceeded");
    // The refused call must not leave a condition behind.
    EXPECT_EQ(AlarmConditionsCount(outputs), MeteoAlarmConditionLimit);
}
