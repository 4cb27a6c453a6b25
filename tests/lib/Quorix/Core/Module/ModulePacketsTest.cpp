/*
 * Feeds frames to a module in an online installation and checks who receives them and what state
 * they change: bootloader flag, sub-addresses, clock, daylight saving and program status. The main
 * fixture builds a panel with three addresses and one recording channel, then attaches a module
 * link and a project observer that count or record what reaches them. Most tests hand a packet
 * straight to the module's TranslatePacket and compare the records.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/MasterClock.h"
#include "support/AddressNotation.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/TestModel.h"
#include "support/TestProgramModel.h"

#include <QDate>

#include <gtest/gtest.h>

#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A channel that keeps the packets handed to it.
class TRecordingChannel : public TTestChannel
{
public:
    using TTestChannel::TTestChannel;
    // Keeps the command byte alone, which is enough to compare the order of arrival.
    void TranslatePacket(const TPacket& packet) override { Received.push_back(packet.Command()); }
    std::vector<uint8_t> Received;
};

// A panel with a clock that may be the bus's master clock.
class TClockPanel : public TTestPanel, public IMasterClock
{
public:
    TMasterClock& GetMasterClock() override { return Clock; }
    // Starts as not being the master clock; the time test switches it on to show the difference
    // for frames to address 0.
    TMasterClock Clock{false};
};

// The installation owns the module after SetUp, and Module and Channel are plain pointers into it.
// The counters and Received start empty for each test, because the test framework builds a new
// fixture object every time.
class ModulePackets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto module = TModule::CreateNew<TClockPanel>();
        module->Addresses().SetCount(3);
        module->Addresses().SetMainAddress(0x20);
        module->Addresses().SetAddress(1, 0x21);
        module->Addresses().SetAddress(2, 0x22);
        module->SetSerial(0x0102);
        Channel = module->Channels().AddNew(
            std::make_unique<TRecordingChannel>(module->Channels(), 1, TChannelType::chRelay));
        // Channel was taken before this move and stays valid, as only the ownership of the module
        // changes hands, not the object.
        Module = static_cast<TClockPanel*>(Online.Installation.Modules().Add(std::move(module)));
        Link.OnReceive = [this](const TPacket& p) { Received.push_back(p.Command()); };
        Link.OnStatusChanged = [this](TModule*) { ++StatusChanges; };
        Link.OnTimeChanged = [this](TModule*) { ++TimeChanges; };
        Module->ModuleLinks().Add(&Link);
        // The module is already in the installation, so a detection must report this same object
        // and must not call it new.
        Observer.OnModuleDetected = [this](TProjectLinks*, TModule* m, bool isNew) {
            EXPECT_EQ(m, Module);
            EXPECT_FALSE(isNew);
            ++Detections;
        };
        Online.Installation.Links().Add(&Observer);
    }
    void TearDown() override
    {
        // Link and Observer are destroyed before Online, being declared after it. Left attached,
        // they would be dangling pointers in a module and an installation that still exist.
        Module->ModuleLinks().Remove(&Link);
        Online.Installation.Links().Remove(&Observer);
    }

    void Translate(uint8_t address, std::vector<uint8_t> data)
    {
        Module->TranslatePacket(Frame(TPriority::yqLow, address, std::move(data)));
    }
    QDateTime Clock() const { return Module->Time.DateTime(); }

    THexadecimalAddresses Notation;
    TOnlineInstallation Online;
    TClockPanel* Module = nullptr;
    TRecordingChannel* Channel = nullptr;
    TModuleLink Link;
    TProjectLink Observer;
    std::vector<uint8_t> Received;
    int StatusChanges = 0;
    int TimeChanges = 0;
    int Detections = 0;
};

} // namespace

TEST_F(ModulePackets, PacketsReachTheModelTheChannelsOnTheirAddressAndTheObservers)
{
    Translate(0x20, {});         // no command
    Translate(0x30, {0x10});     // not the module's
    EXPECT_TRUE(Received.empty());
    EXPECT_TRUE(Module->Translated.empty());

    Translate(0x20, {0x10});
    Translate(0x21, {0x11});     // a sub-address: the channels on it, then the observers
    Translate(0x22, {0x12});
    Translate(0x20, {0xED, 0x00});
    EXPECT_EQ(Received, Bytes("10 11 12 ED"));
    // The channel sits on the main address, so it misses 11 and 12, which went to the
    // sub-addresses 0x21 and 0x22; the link sees all four.
    EXPECT_EQ(Channel->Received, Bytes("10 ED"));
    ASSERT_EQ(Module->Translated.size(), 2u); // the model sees packets to the main address only
    EXPECT_EQ(Module->Translated[1].Command(), 0xED);
}

TEST_F(ModulePackets, BootloaderRepliesMarkTheBootloaderUntilAnotherCommandArrives)
{
    struct Step { uint8_t command; bool inBootloader; int statusChanges; };
    // 65 enters the bootloader and notifies once; 67 finds the flag already set and notifies no
    // more. FF leaves the flag alone, ED clears it with a second notification, and 68 sets it
    // again with a third.
    const Step steps[] = {{0x65, true, 1}, {0x67, true, 1}, {0xFF, true, 1}, {0xED, false, 2}, {0x68, true, 3}};
    for (const Step& step : steps) {
        Translate(0x20, {step.command, 0x08});
        EXPECT_EQ(Module->IsInBootloader(), step.inBootloader) << int(step.command);
        EXPECT_EQ(StatusChanges, step.statusChanges) << int(step.command);
    }
    EXPECT_TRUE(Module->Detected()); // the module-type answer in between
}

TEST_F(ModulePackets, SubAddressAnswersFillTheSlotsOfTheModuleThatSentThem)
{
    const uint8_t type = uint8_t(Module->TypeId());
    // The bytes after the command are the type, two serial bytes and up to four addresses. Serial
    // 0x0103 is not this module's 0x0102, so no slot changes and no detection is reported.
    Translate(0x20, {0xB0, type, 0x01, 0x03, 0x40, 0x41, 0x42, 0x43}); // another serial
    EXPECT_EQ(Module->Addresses().Address(1), 0x21);
    EXPECT_EQ(Detections, 0);

    Module->Addresses().SetCount(7);
    Translate(0x20, {0xA7, type, 0x01, 0x02, 0x25, 0x26, 0x27, 0x28});
    // A7 fills from slot 5 on. With seven slots only 25 and 26 find a place; 27 and 28 are
    // dropped, and slots 3 and 4 stay empty.
    EXPECT_EQ(Module->Addresses().ToString(false), "20,21,22,FF,FF,25,26");
    Translate(0x20, {0xB0, type, 0x01, 0x02, 0x40, 0x41, 0x42, 0x43});
    // B0 fills slots 1 to 4 and leaves the two that A7 filled.
    EXPECT_EQ(Module->Addresses().ToString(false), "20,40,41,42,43,25,26");
    EXPECT_EQ(Detections, 2);
    EXPECT_TRUE(Received.empty()); // sub-address answers are not passed on

    // A sensor slot that stays empty takes the last byte of the answer.
    Module->Addresses().SetCount(2);
    Module->Addresses().SetAddressType(1, TAddressType::atSensor);
    Translate(0x20, {0xB0, type, 0x01, 0x02, 0xFF, 0xFF, 0xFF, 0x33});
    // The first address byte, FF, empties slot 1, and then the last byte, 33, goes into it because
    // of its sensor role.
    EXPECT_EQ(Module->Addresses().Address(1), 0x33);
}

TEST_F(ModulePackets, TimePacketsSetTheClockOfTheModule)
{
    // Day, month, then the year with its high byte first: 0x07E8 is 2024.
    Translate(0x20, {0xB7, 15, 6, 0x07, 0xE8});
    EXPECT_EQ(Clock().date(), QDate(2024, 6, 15));
    Translate(0x20, {0xB7, 31, 2, 0x07, 0xE8}); // no such date: kept, still notified
    EXPECT_EQ(Clock().date(), QDate(2024, 6, 15));
    Translate(0x20, {0xD8, 6, 13, 45});
    EXPECT_EQ(Clock(), QDateTime(QDate(2024, 6, 15), QTime(13, 45)));
    // 15 June 2024 was a Saturday, so Sunday can only come from the weekday byte 6 of the packet,
    // not from the date.
    EXPECT_EQ(Module->Time.DayOfWeek(), TWeekday::wdSunday);
    Translate(0x20, {0xAF, 1});
    EXPECT_TRUE(Module->Time.DaylightSavigns());
    // Two date packets, one time packet and one daylight packet: the impossible date counts too.
    EXPECT_EQ(TimeChanges, 4);

    // A clock out of range is reported and changes nothing.
    for (const auto& data : {Bytes("D8 06 18 00"), Bytes("D8 06 17 3C"), Bytes("D8 07 17 00")})
        EXPECT_THROW(Module->TranslatePacket(Frame(TPriority::yqLow, 0x20, data)), Exception);
    // The refused frames held hour 0x18 = 24, minute 0x3C = 60 and weekday 7, each one past its
    // last valid value.
    EXPECT_EQ(Clock(), QDateTime(QDate(2024, 6, 15), QTime(13, 45)));
    EXPECT_EQ(TimeChanges, 4);

    // To address 0 only the master clock takes them.
    Translate(0x00, {0xAF, 0});
    EXPECT_TRUE(Module->Time.DaylightSavigns());
    Module->Clock.SetIsMasterClock(true);
    Translate(0x00, {0xAF, 0});
    EXPECT_FALSE(Module->Time.DaylightSavigns());
    // Neither the three refused frames nor the frame to address 0 that came before the master
    // clock was switched on appears here.
    EXPECT_EQ(Received, Bytes("B7 B7 D8 AF AF"));
}

TEST_F(ModulePackets, FramesTooShortForTheirCommandAreRefused)
{
    const uint8_t type = uint8_t(Module->TypeId());
    // Each frame is one byte short: B7 needs four bytes after the command, D8 three and AF one.
    for (const auto& data : {Bytes("B7 0F 06 07"), Bytes("D8 06 0D"), Bytes("AF")}) {
        EXPECT_THROW(Module->TranslatePacket(Frame(TPriority::yqLow, 0x20, data)), EBusError);
    }
    EXPECT_THROW(Translate(0x20, {0xB0, type, 0x01, 0x02, 0x40}), EBusError);
    EXPECT_THROW(Translate(0x00, {0xAB}), EBusError);
    // The short answer did carry 0x40 for slot 1. That the slot still holds 0x21 shows that
    // nothing is stored from a frame that is refused.
    EXPECT_EQ(Module->Addresses().Address(1), 0x21);
    EXPECT_EQ(TimeChanges, 0);
}

TEST_F(ModulePackets, APowerUpEndsTheBootloaderOrAsksForTheStatus)
{
    Translate(0x00, {0xAB, 0x30}); // another module's
    Translate(0x00, {0xAB, 0x20});
    // A power-up goes to address 0 and names its module in the byte after the command. The single
    // status request belongs to the second frame; the one naming 0x30 is ignored.
    EXPECT_EQ(Online.Written(1), QStringList{"FB 20: FA FF"});
    EXPECT_TRUE(Received.empty());

    Translate(0x20, {0x65});
    Translate(0x00, {0xAB, 0x20});
    EXPECT_FALSE(Module->IsInBootloader());
    // Here the power-up is passed on to the link, unlike the one above that led to a status
    // request.
    EXPECT_EQ(Received, Bytes("65 AB"));
    RunEventLoop(10);
    // Still the one frame from before: leaving the bootloader asks for no status.
    EXPECT_EQ(Online.Bus->Written.size(), 1u);
}

TEST(DateToWeekday, MondayFirst)
{
    // Two consecutive days across the end of a week, where a wrong first weekday would show.
    EXPECT_EQ(DateToWeekday(QDate(2024, 3, 31)), TWeekday::wdSunday);
    EXPECT_EQ(DateToWeekday(QDate(2024, 4, 1)), TWeekday::wdMonday);
}

TEST(ProgramStatus, TheModuleStatusCarriesTheActiveProgramAndTheAlarmAndSunFlags)
{
    TOnlineInstallation online;
    auto created = TModule::CreateNew<TTestProgramModel>();
    created->Addresses().SetMainAddress(0x20);
    auto* module = static_cast<TTestProgramModel*>(online.Installation.Modules().Add(std::move(created)));
    // Index of the program byte in the packet data, counting the command as 0; the frames below
    // are eight bytes long, so it is their last byte.
    module->ProgramStatusPacketNum = 7;
    TProgramCollection& programs = module->Programs;
    const auto flags = [&] {
        return std::vector<bool>{programs.GetAlarm(0).Enabled(), programs.GetAlarm(1).Enabled(),
                                 programs.SolarCalendar().Sunrise(), programs.SolarCalendar().Sunset()};
    };

    module->TranslatePacket(Frame(TPriority::yqLow, 0x20, Bytes("ED 00 00 00 00 00 00 96")));
    EXPECT_EQ(programs.ActiveProgram(), TProgram::prgWinter);
    // 0x96 is 1001 0110: winter, both alarms and sunset on, sunrise off. The later 0x41, 0100
    // 0001, gives summer and turns all four flags round, so no value can be left over from this
    // frame.
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, false, true}));

    // The frame ends before index 7. Its 0x41 stands at index 1 and must not be taken for the
    // program byte.
    module->TranslatePacket(Frame(TPriority::yqLow, 0x20, Bytes("ED 41"))); // no program byte
    EXPECT_EQ(programs.ActiveProgram(), TProgram::prgWinter);

    module->TranslatePacket(Frame(TPriority::yqLow, 0x20, Bytes("ED 00 00 00 00 00 00 41")));
    EXPECT_EQ(programs.ActiveProgram(), TProgram::prgSummer);
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, true, false}));
}
