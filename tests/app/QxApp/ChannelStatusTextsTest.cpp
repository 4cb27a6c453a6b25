/*
 * Tests the status texts of outputs, blinds, dimmers, DALI groups and analog inputs, and the texts
 * of energy counters and their alarms. Small channel classes implement the status interfaces and
 * return what a test writes into their fields, so no bus traffic is needed. AddStatusChannel
 * places such a channel in a module, the test sets address and state, and GetChannelStatusText
 * must give the expected words. The fixture fixes the default locale, as the texts contain
 * formatted numbers.
 */
#include "app/QxApp/ChannelStatusTexts.h"

#include "support/TestModel.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/DaliChannels.h"
#include "Quorix/Core/Models/DimmerChannels.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/EnergyCounter/Alarm.h"
#include "Quorix/EnergyCounter/Power.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A switched output whose lock and override state the test sets.
class TStatusTestOutput : public TTestChannel, public ILockable, public IChannelState, public IPushButtonStatus
{
public:
    TStatusTestOutput(TChannels& owner, uint8_t id) : TTestChannel(owner, id, TChannelType::chRelay) {}
    bool Locked = false;
    TChannelState State = TChannelState::csNormal;
    bool GetLockStatus() override { return Locked; }
    TChannelState GetChannelState() override { return State; }
    // Constant, so there is a text to show when neither the lock nor the override state comes
    // before it.
    TPushButtonStatus GetPushButtonStatus() override { return TPushButtonStatus::bsLongPressed; }
};

// A blind whose direction and position the test sets.
class TStatusTestBlind : public TTestChannel, public IBlindStatus, public IBlindPosition
{
public:
    TStatusTestBlind(TChannels& owner, uint8_t id) : TTestChannel(owner, id, TChannelType::chBlind) {}
    TBlindStatus Status = TBlindStatus::blHalt;
    int Position = 0;
    TBlindStatus GetBlindStatus() override { return Status; }
    int GetBlindPosition() override { return Position; }
};

// A generation-20 dim channel at a level the test sets.
class TStatusTestDim : public TLevelChannel, public IDimmerStatus
{
public:
    TStatusTestDim(TChannels& owner, uint8_t id) : TLevelChannel(owner, id, TChannelType::chDimmer) {}
    TDimmerStatus Status = TDimmerStatus::dsNone;
    void SetLevel(uint8_t level) { SetActualLevel(level); }
    TDimmerStatus GetDimmerStatus() override { return Status; }
    // These four stay false so that Status and the level alone decide the text.
    bool GetForceStatus() override { return false; }
    bool GetInhibitStatus() override { return false; }
    bool GetProgramStepsStatus() override { return false; }
    bool HasChannelProgramSteps() override { return false; }

protected:
    // Packets are ignored; the tests set level and status directly.
    void HandleValues(const TPacket&) override {}
    void HandleSettings(const TPacket&) override {}
};

// Creates a channel and gives it to the module. The reference is taken before the move, which
// passes on the pointer but leaves the object where it is, so it holds for as long as the module
// keeps the channel.
template <typename T>
T& AddStatusChannel(TModule& module, uint8_t id)
{
    auto channel = std::make_unique<T>(module.Channels(), id);
    T& ref = *channel;
    module.Channels().AddNew(std::move(channel));
    return ref;
}

class ChannelStatusTexts : public ::testing::Test
{
protected:
    // The expected texts have a decimal point, as in 12.0 m/s, which a system locale with a comma
    // would change.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

TEST_F(ChannelStatusTexts, LockAndOverrideStatesComeFirst)
{
    auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ02);
    module->SetMainAddress(0x10);
    auto& output = AddStatusChannel<TStatusTestOutput>(*module, 1);
    // Neither locked nor overridden, so the push button status comes through.
    EXPECT_EQ(GetChannelStatusText(output), QStringLiteral("Pressed+"));
    output.State = TChannelState::csDisabled;
    EXPECT_EQ(GetChannelStatusText(output), QStringLiteral("Forced off"));
    // Both states are set at once, to show that the lock goes before the override.
    output.State = TChannelState::csForcedOn;
    output.Locked = true;
    EXPECT_EQ(GetChannelStatusText(output), QStringLiteral("Locked"));
    // A disabled channel shows nothing, whatever its state.
    module->SetMainAddress(0xFF);
    EXPECT_EQ(GetChannelStatusText(output), QString());

    // The channels added next need a valid address again, or their texts would be empty too.
    module->SetMainAddress(0x10);
    auto& relay = AddStatusChannel<TRelay>(*module, 2);
    EXPECT_EQ(GetChannelStatusText(relay), QStringLiteral("Off"));

    auto& blind = AddStatusChannel<TStatusTestBlind>(*module, 4);
    blind.Status = TBlindStatus::blUp;
    blind.Position = 40;
    // The direction comes first, with the position in brackets.
    EXPECT_EQ(GetChannelStatusText(blind), QStringLiteral("Up (40%)"));
}

TEST_F(ChannelStatusTexts, DimLevelsByModuleType)
{
    // Two scales are in play. KMQ36_20 and KMQ58_20 show a linear share, 127 of 254 being 50.0%,
    // while KMQ06_20 shows the DALI text, where 126 is 3,040% with a comma even under the English
    // locale. An error or a forced state replaces the level.
    const std::tuple<TModuleType, int, TDimmerStatus, const char*> cases[] = {
        {TModuleType::KMQ36_20, 127, TDimmerStatus::dsNone, "50.0%"},
        {TModuleType::KMQ58_20, 254, TDimmerStatus::dsNone, "100.0%"},
        {TModuleType::KMQ06_20, 126, TDimmerStatus::dsNone, "3,040%"},
        {TModuleType::KMQ06_20, 126, TDimmerStatus::dsChannelError, "Error"},
        {TModuleType::KMQ36_20, 10, TDimmerStatus::dsForcedOn, "Forced on"},
    };
    for (const auto& [type, level, status, text] : cases) {
        auto module = TModule::CreateNew<TTestModel>(type);
        module->SetMainAddress(0x10);
        auto& dim = AddStatusChannel<TStatusTestDim>(*module, 1);
        dim.SetLevel(uint8_t(level));
        dim.Status = status;
        EXPECT_EQ(GetChannelStatusText(dim), QLatin1String(text)) << int(type) << " " << level;
    }
}

TEST_F(ChannelStatusTexts, DaliGroupsShowTheCommonLevelOfTheirMembers)
{
    auto gateway = TModule::CreateNew<TKMDALI_20>();
    // Gives every address of the gateway its own value, counting up from 0x30, as a channel
    // without an address shows no status.
    for (int i = 0; i < gateway->Addresses().Count(); ++i)
        gateway->Addresses().SetAddress(i, uint8_t(0x30 + i));
    TDaliChannel& group = *gateway->GroupChannels().GetChannelBySubIdx(0);
    EXPECT_EQ(GetChannelStatusText(group), QString()); // no members
    // Devices 0 and 5 are the only members, so the group's text rests on these two levels.
    gateway->Device(0).JoinGroup(0);
    gateway->Device(5).JoinGroup(0);
    gateway->Device(0).SetActualLevel(126);
    gateway->Device(5).SetActualLevel(126);
    EXPECT_EQ(GetChannelStatusText(group), QStringLiteral("3,040%"));
    // One level apart, 127 against 126, is enough for a mixed group.
    gateway->Device(5).SetActualLevel(127);
    EXPECT_EQ(GetChannelStatusText(group), QStringLiteral("Mixed"));
    // The broadcast channel takes in devices 0 and 5 as well, whose levels differ.
    EXPECT_EQ(GetChannelStatusText(gateway->BroadcastChannel()), QStringLiteral("Mixed"));
}

TEST_F(ChannelStatusTexts, AnalogInputsAndSensorHelpers)
{
    auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ46);
    module->SetMainAddress(0x40);
    auto& input = AddStatusChannel<TAnalogInChannel>(*module, 9);
    EXPECT_EQ(GetChannelStatusText(input), QString()); // not configured
    // These two points are what turns the input from not configured into one with a status.
    input.AnalogData().ConfigurationPoints().Add({0, 0, 1, 1});
    input.AnalogData().ConfigurationPoints().Add({1000, 0, 1, 1});
    input.SetSensorType(TSensorType::stPeriod);
    // A period sensor shows a word here instead of a number.
    EXPECT_EQ(GetChannelStatusText(input), QStringLiteral("Short"));

    // Type, step size, decimals and a number of steps. Multiplying and converting back must return
    // the same count: 10 steps of 0.25 are 2.5, which gives 10 again. The unknown type 7 has step
    // 0 and must give 0 steps, not a division by zero.
    const std::tuple<TSensorType, double, int, double> types[] = {
        {TSensorType::stVoltage, 0.25, 2, 10.0},
        {TSensorType::stCurrent, 5.0, 0, 10.0},
        {TSensorType::stResistance, 0.25, 2, 10.0},
        {TSensorType::stPeriod, 0.5, 1, 10.0},
        {TSensorType(7), 0, 2, 0},
    };
    for (const auto& [type, step, decimals, steps] : types) {
        EXPECT_EQ(GetSensorTypeStep(type), step);
        EXPECT_EQ(GetSensorTypeDecimals(type), decimals);
        EXPECT_EQ(ValueToSensorSteps(type, step * steps), int(steps));
    }
    EXPECT_EQ(ValueToSensorSteps(TSensorType::stPeriod, 0.25), 0); // half a step: to even
    // 0.75 is one and a half steps of 0.5, and the even neighbour is 2.
    EXPECT_EQ(ValueToSensorSteps(TSensorType::stPeriod, 0.75), 2);

    input.AnalogData().SetDecimalPoints(2);
    input.SetUnitCharacter(QStringLiteral("bar"));
    // Two decimal points divide the raw value by 100; the unit then follows without a space.
    EXPECT_EQ(AnalogRawToValue(input, 1234), 12.34);
    EXPECT_EQ(FormatAnalogValue(input, 1234), QStringLiteral("12.34bar"));
}

TEST_F(ChannelStatusTexts, CounterAlarmTexts)
{
    TEnergyCounterSettings settings(TEnergyCounterPulseType(0));
    settings.SetUnitType(TEnergyCounterUnit::cuWindSpeed);
    TEnergyCounterPower power;
    TEnergyCounterAlarm extended(TAlarmConditionType::actExtended);
    extended.SetOnValue(12);
    extended.SetOffValue(30);
    // Taken from the function itself, so the cases below check only the condition written around
    // it.
    const QString rate = GetEnergyCounterText(settings, power);
    // Flags 0 and 3 compare with the on value of 12 alone. Flag 4 uses both values as a range from
    // 12 to 30, and flag 5 has no text.
    const std::pair<int, QString> conditions[] = {
        {0, rate + QStringLiteral(" = 12.0 m/s")},
        {3, rate + QStringLiteral(" < 12.0 m/s")},
        {4, QStringLiteral("12.0 m/s < ") + rate + QStringLiteral(" < 30.0 m/s")},
        {5, QString()},
    };
    for (const auto& [condition, text] : conditions) {
        extended.SetConditionFlag(uint8_t(condition));
        EXPECT_EQ(GetEnergyAlarmText(settings, power, extended), text) << condition;
    }
    TEnergyCounterAlarm regular(TAlarmConditionType::actRegular);
    // The same function gives no text for a regular alarm with this flag.
    regular.SetConditionFlag(2);
    EXPECT_EQ(GetEnergyAlarmText(settings, power, regular), QString());
    settings.SetUnitType(TEnergyCounterUnit::cuKilowatt);
    // Only the separator is checked, not the figures on either side of it.
    EXPECT_TRUE(GetEnergyCounterText(settings, power).contains(QStringLiteral(" | ")));
}
