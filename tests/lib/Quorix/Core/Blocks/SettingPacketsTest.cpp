/*
 * Compares the packets for clock, alarm, calendar, auto-send, program and counter settings in text
 * form, where "FB 30: AA 3C" has the address 30 before the colon and the command with its data
 * after it. Some functions return packets, which Text and Texts describe. Others send at once, so
 * their modules are added to the fixture's installation and the result is taken from
 * Online.Written. The small classes add optional interfaces to the test models, since support for
 * a setting depends on the module or channel having them.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/ChannelCommands.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/IO/Packet.h"
#include "support/OnlineInstallation.h"
#include "support/TestModel.h"
#include "support/TestProgramModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using enum TAutoIntervalOption;

// A sensor that sends its values on its own, with the options the test gives it.
template <typename Base>
class TAutoSend : public Base, public IAutoSendInterval
{
public:
    using Base::Base;

    TAutoIntervalOptions GetAutoIntervalOptions() override { return Options; }
    int GetAutoSendInterval() override { return Interval; }
    void SetAutoSendInterval(int value) override { Interval = value; }
    // The interface requires this pair, but the expected packets carry just the interval, so they
    // do nothing.
    int GetAutoSendIntervalOptionValue(TAutoIntervalOption) override { return 0; }
    void SetAutoSendIntervalOptionValue(TAutoIntervalOption, int) override {}
    bool HasAutoSendIntervalValue() override { return true; }

    TAutoIntervalOptions Options;
    int Interval = 0x3C;
};

class TModeChannel : public TTestChannel, public ISensorMode
{
public:
    using TTestChannel::TTestChannel;
    TSensorMode GetSensorMode() override { return Mode; }
    void SetSensorMode(TSensorMode value) override { Mode = value; }
    // No test sets this start value, so a channel that was not reached can be told from one that
    // was changed.
    TSensorMode Mode = TSensorMode::smSafe;
};

// A module with programs and alarms of its own.
class TProgramsAndAlarms : public TTestProgramModel, public IAlarms
{
public:
    TAlarm& GetAlarm1() override { return Alarm1; }
    TAlarm& GetAlarm2() override { return Alarm2; }
    TAlarm Alarm1;
    TAlarm Alarm2;
};

QString Text(const std::unique_ptr<TPacket>& packet)
{
    // The packet is dereferenced at once and must not be null.
    return TOnlineInstallation::Describe(*packet);
}

QStringList Texts(const TPacketArray& packets)
{
    QStringList texts;
    for (int i = 0; i < packets.Count(); ++i)
        texts << TOnlineInstallation::Describe(*packets.Packet(i));
    return texts;
}

class SettingPackets : public ::testing::Test
{
protected:
    template <typename T, typename... Args>
    T* Add(uint8_t mainAddress, Args&&... args)
    {
        auto module = TModule::CreateNew<T>(std::forward<Args>(args)...);
        module->Addresses().SetMainAddress(mainAddress);
        return static_cast<T*>(Online.Installation.Modules().Add(std::move(module)));
    }

    TOnlineInstallation Online;
};

TEST_F(SettingPackets, ClockRequestsOfTheClockModulesGoToEveryone)
{
    Tx_ClockRequest(*Add<TTestModel>(0x21, TModuleType::KMQ19));
    Tx_ClockRequest(*Add<TTestModel>(0x22, TModuleType::KMQ12));
    Tx_ClockRequest(*Add<TTestModel>(0x23, TModuleType::KMQ11));
    // KMQ19 and KMQ11 send the request to address 00, while KMQ12 sends it to its own address
    // 0x22.
    EXPECT_EQ(Online.Written(3), (QStringList{"FB 00: D7", "FB 22: D7", "FB 00: D7"}));
}

TEST_F(SettingPackets, AlarmClocksAndSunriseSunset)
{
    TTestAlarmModel module;
    module.Addresses().SetMainAddress(0x30);
    module.Alarm2.WakeUpTime().SetTo(6, 45);
    module.Alarm2.BedTime().SetTo(22, 30);
    module.Alarm2.SetGlobal(true);
    module.Alarm1.SetEnabled(false);
    // After C3 come the alarm number, the wake-up time, the bed time and the enabled flag: 6:45 is
    // 06 2D and 22:30 is 16 1E. A global alarm goes to address 00; the first alarm, which is not
    // global, goes to the module's own address.
    EXPECT_EQ(Text(Tx_AlarmClock(module, module.Alarm2, 2)), "FB 00: C3 02 06 2D 16 1E 01");
    EXPECT_EQ(Texts(*GetAlarmClockPackets(module)),
              (QStringList{"FB 30: C3 01 07 00 16 00 00", "FB 00: C3 02 06 2D 16 1E 01"}));

    // Sunrise is bit 0 and sunset bit 1 of the last byte, so the two cases give 01 and 02, and
    // both together give 03.
    module.Calendar.SetSunrise(true);
    module.Calendar.SetSunset(false);
    EXPECT_EQ(Text(Tx_SunriseSunsetEnable(module)), "FB 30: AE FF 01");
    module.Calendar.SetSunrise(false);
    module.Calendar.SetSunset(true);
    EXPECT_EQ(Text(Tx_SunriseSunsetEnable(module)), "FB 30: AE FF 02");

    TTestModel plain;
    EXPECT_THROW(GetAlarmClockPackets(plain), Exception);
    EXPECT_THROW(Tx_SunriseSunsetEnable(plain), Exception);
}

TEST_F(SettingPackets, AutoSendIntervalFollowsTheOptions)
{
    TAutoSend<TTestModel> module;
    module.Addresses().SetMainAddress(0x30);
    module.Addresses().SetCount(2);
    module.Addresses().SetAddress(1, 0x31);
    auto* channel = module.Channels().AddNew(
        std::make_unique<TAutoSend<TTestChannel>>(module.Channels(), uint8_t(2), TChannelType::chSensor));
    // The channel gets the second address, 0x31, and an internal id that differs from its id 2.
    // The expected bytes thus show which address and which id a packet uses.
    channel->SetAddressIdx(1);
    channel->SetInternalId(9);

    // E5 wins over AA when both are offered. The channel's own address and internal id appear with
    // aitWithChannelParameter; without it the packet goes to the main address and names no
    // channel. BD is used for the module, while a channel with the same options falls back to AA.
    const struct
    {
        TAutoIntervalOptions Options;
        const char* Channel;
        const char* Module;
    } cases[] = {
        {{aitPacketE5, aitWithChannelParameter}, "FB 31: E5 09 3C", "FB 30: E5 3C"},
        {{aitPacketAA}, "FB 30: AA 3C", "FB 30: AA 3C"},
        {{aitPacketE5, aitPacketAA}, "FB 30: E5 3C", "FB 30: E5 3C"},
        {{aitPacketBD, aitReportType}, "FB 30: AA 3C", "FB 30: BD FF 3C"},
    };
    for (const auto& c : cases) {
        channel->Options = module.Options = c.Options;
        EXPECT_EQ(Text(Tx_ChannelAutoSendInterval(*channel)), c.Channel);
        EXPECT_EQ(Text(Tx_ModuleAutoSendInterval(module)), c.Module);
    }

    TTestModel plain;
    plain.AddChannels(1);
    using testing::StrEq;
    using testing::ThrowsMessage;
    EXPECT_THAT([&] { Tx_ChannelAutoSendInterval(*plain.Channels().Item(0)); },
                ThrowsMessage<Exception>(StrEq("Channel does not support auto-send interval")));
    EXPECT_THAT([&] { Tx_ModuleAutoSendInterval(plain); },
                ThrowsMessage<Exception>(StrEq("Module does not support auto-send interval")));
}

TEST_F(SettingPackets, ProgramsCounterValuesAndSensorModes)
{
    auto* programs = Add<TTestProgramModel>(0x40);
    programs->Programs.SetActiveProgram(TProgram::prgWinter);
    // The first call sends the program stored in the module, 02, and the second the one it is
    // given, 03.
    Tx_SelectActiveProgram(*programs);
    Tx_SelectProgram(*programs, TProgram::prgHoliday);
    auto* counters = Add<TTestModel>(0x41, TModuleType::KMQ19);
    counters->Channels().AddNew(std::make_unique<TTestCounterChannel>(counters->Channels(), uint8_t(1)));
    counters->Channels().AddNew(std::make_unique<TTestCounterChannel>(counters->Channels(), uint8_t(2)));
    // The second counter is sent as 01, counted from zero. 258 is 1 * 256 + 2 and closes the
    // packet as 01 02, high byte first.
    Tx_SetCounterValue(*counters->Channels().Item(1), 258);
    EXPECT_EQ(Online.Written(3), (QStringList{"FB 40: B3 02", "FB 40: B3 03", "FB 41: AD 01 00 00 00 01 02"}));

    TTestModel plain;
    plain.AddChannels(1);
    EXPECT_THROW(Tx_SelectActiveProgram(plain), Exception);
    EXPECT_THAT([&] { SetSensorMode(*plain.Channels().Item(0), TSensorMode::smDay); },
                testing::ThrowsMessage<Exception>(testing::StrEq("Module does not support sensor mode")));
    // Built on the stack and not added to the module's channels; the mode is set on the channel
    // object itself.
    TModeChannel mode(plain.Channels(), 2, TChannelType::chSensor);
    SetSensorMode(mode, TSensorMode::smComfort);
    EXPECT_EQ(mode.Mode, TSensorMode::smComfort);

    // A list stops at its first channel without a sensor mode; the ones before it are set.
    TModeChannel after(plain.Channels(), 4, TChannelType::chSensor);
    EXPECT_THAT([&] { SetChannelsSensorMode({&mode, plain.Channels().Item(0), &after}, TSensorMode::smNight); },
                testing::ThrowsMessage<Exception>(testing::StrEq("Module does not support sensor mode")));
    EXPECT_EQ(mode.Mode, TSensorMode::smNight);
    EXPECT_EQ(after.Mode, TSensorMode::smSafe);
}

TEST(ApplyPackets, CollectChannelsAlarmsCalendarAndAutoSendInOrder)
{
    TAutoSend<TTestAlarmModel> module;
    module.Addresses().SetMainAddress(0x30);
    module.Options = {aitPacketAA};
    // The options of this channel stay empty, which still gives an AA packet. The channel added
    // after it has no auto-send interval and contributes nothing.
    module.Channels().AddNew(
        std::make_unique<TAutoSend<TTestChannel>>(module.Channels(), uint8_t(1), TChannelType::chSensor));
    module.AddChannels(1);
    // The first AA packet comes from the channel and the last from the module. Their texts are
    // equal because both use the main address and the interval 0x3C.
    EXPECT_EQ(Texts(*module.GetApplyPackets()),
              (QStringList{"FB 30: AA 3C", "FB 30: C3 01 07 00 16 00 01", "FB 30: C3 02 07 00 16 00 01",
                           "FB 30: AE FF 03", "FB 30: AA 3C"}));

    // The program model brings alarms and a calendar already, and this class has two alarms on
    // top. Both sources are collected, so the alarm packets appear again after the calendar
    // packet.
    TProgramsAndAlarms both;
    both.Addresses().SetMainAddress(0x31);
    EXPECT_EQ(Texts(*both.GetApplyPackets()),
              (QStringList{"FB 31: C3 01 07 00 16 00 01", "FB 31: C3 02 07 00 16 00 01", "FB 31: AE FF 03",
                           "FB 31: C3 01 07 00 16 00 01", "FB 31: C3 02 07 00 16 00 01"}));

    TTestModel plain;
    plain.AddChannels(2);
    // With nothing to apply, the result is an empty list and not a null pointer.
    EXPECT_EQ(plain.GetApplyPackets()->Count(), 0);
}

} // namespace
