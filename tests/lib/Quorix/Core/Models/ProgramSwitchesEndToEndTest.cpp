// The program switches that status answers carry (alarm 1 and 2 on, sunrise and sunset steps on,
// and for some families the alarms' group membership), for every family whose status frames carry
// them, one module at a time on a simulated bus: an answer arrives on the bus and takes the
// installation's road. What the module runs becomes the model's switches and, as a read of them
// would, the bytes of its image (nothing is left to write, and a full write sends them, never the
// image's old ones); a switch the user changed and has not written stays as the user set it; an
// answer that agrees with the image changes no byte. The daylight saving of a clock answer is taken
// the same way.
#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Programs/Alarm.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"
#include "Quorix/Memory.h"
#include "support/ModelEndToEnd.h"
#include "support/ProgramBits.h"
#include "support/SimulatedInstallation.h"
#include "support/SimulatedModule.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr uint8_t FamilyAddress = 0x20;
constexpr uint16_t FamilySerial = 0x0120;

// Program bits as status frames carry them.
constexpr uint8_t Alarm1On = 0x04;
constexpr uint8_t Alarm1InGroup = 0x08;
constexpr uint8_t Alarm2On = 0x10;
constexpr uint8_t Alarm2InGroup = 0x20;
constexpr uint8_t SunriseOn = 0x40;
constexpr uint8_t SunsetOn = 0x80;
constexpr uint8_t Program2 = 0x02;
// Daylight saving in the image's program-status byte.
constexpr uint8_t DaylightSavingBit = 0x40;

// A family: a type at a build, and the frame with which it answers a status request, its program
// bits at the data byte given; whether the frame also says which alarms are in the group.
struct TFamily
{
    const char* Name;
    TModuleType Type;
    uint16_t Build;
    std::vector<uint8_t> StatusFrame;
    int ProgramByte;
    bool AlarmGroups = false;
};

void PrintTo(const TFamily& family, std::ostream* os)
{
    *os << family.Name;
}

const TFamily Families[] = {
    {"PushButtons", TModuleType::KMQ22, 0x1409, {0xED, 0, 0, 0, 0, 0, 0, 0}, 6},
    {"RFReceiver", TModuleType::KMQ26, 0x1409, {0xB4, 0, 0, 0, 0, 0, 0}, 6},
    {"MotionSensor", TModuleType::KMQ41, 0x0815, {0xED, 0, 0, 0, 0, 0, 0, 0}, 6},
    {"AnalogModule", TModuleType::KMQ46, 0x2120, {0xED, 0, 0, 0, 0, 0}, 4, true},
    {"WeatherStation", TModuleType::kmMETEO, 0x1626, {0xED, 0, 0, 0, 0, 0, 0}, 4},
    {"Relays20", TModuleType::KMQ16_20, 0x2501, {0xFB, 0, 0, 0, 0, 0, 0, 0}, 7},
    // Only blind 1's frame (data 1 = 1) speaks of the module.
    {"Blinds", TModuleType::KMQ29, 0x2205, {0xEC, 0x01, 0, 0, 0, 0, 0, 0}, 7, true},
    {"Blinds20", TModuleType::KMQ29_20, 0x2516, {0xEC, 0, 0, 0, 0, 0, 0, 0}, 7},
    {"DaliGateway", TModuleType::KMDALI_20, 0x2526, {0xEE, 1, 0, 0, 0, 0, 0, 0}, 6, true},
    // Its image has no place for the switches.
    {"DoorBellInterface", TModuleType::KMQ47, 0x1000, {0xED, 0, 0, 0, 0, 0}, 4, true},
};

// A module of the family: it answers a status request with the family's frame, the program bits
// of its memory in it unless the test sets others.
class TFamilyModule : public TSimulatedModule
{
public:
    TFamilyModule(const TFamily& family, std::vector<uint8_t> memory)
        : TSimulatedModule(family.Type, FamilyAddress, FamilySerial, family.Build, 0, std::move(memory)), FFamily(family)
    {
    }

    std::vector<TPacket> StatusFrames() const override
    {
        std::vector<uint8_t> data = FFamily.StatusFrame;
        data[std::size_t(FFamily.ProgramByte)] = ReportedProgramBits();
        return {FrameFromModule(data)};
    }

private:
    const TFamily& FFamily;
};

// The switches a status answer carries for what the model holds, without the active program.
uint8_t SwitchBitsOf(TModule& module)
{
    return ProgramBitsOf(module) & 0xFC;
}

// All switches, and those that a status answer of the family speaks for.
constexpr uint8_t AllSwitches = 0xFC;
uint8_t Reported(const TFamily& family)
{
    return family.AlarmGroups ? AllSwitches : uint8_t(Alarm1On | Alarm2On | SunriseOn | SunsetOn);
}

// The byte of the image with the switches of the mask as the program bits have them in place of its
// own: bit 0 alarm 1, bit 1 alarm 1 in the group, bit 2 alarm 2, bit 3 alarm 2 in the group, bit 4
// sunrise, bit 5 sunset.
uint8_t WithSwitches(uint8_t byte, uint8_t programBits, uint8_t switches)
{
    const uint8_t mask = switches >> 2;
    return uint8_t((byte & ~mask) | ((programBits >> 2) & mask));
}

// One module of the family on a simulated bus, scanned. Its memory holds alarm 1 on and in its
// group, alarm 2 off, sunrise on and sunset off.
class ProgramSwitchesScanned : public ::testing::TestWithParam<TFamily>
{
protected:
    static void SetUpTestSuite() { CreateCatalogues(); }

    void SetUp() override
    {
        std::unique_ptr<TModule> model = TModuleFactory::CreateModule(GetParam().Type);
        ASSERT_TRUE(model);
        model->Addresses().SetMainAddress(FamilyAddress);
        model->SetSerial(FamilySerial);
        model->SetBuild(GetParam().Build);
        model->FactoryDefaults();
        SetStartSwitches(*model);
        model->Serialize();
        Simulated = &Bus.Simulated.Add(
            std::make_unique<TFamilyModule>(GetParam(), model->Memory().ReadArray(0, model->Memory().Size())));
        const std::vector<int32_t> places = model->ProgramStatusAddresses();
        Simulated->ProgramStatusAddresses.assign(places.begin(), places.end());
        ASSERT_TRUE(Bus.Connect(0));
        ASSERT_TRUE(Bus.Detect(FamilyAddress, FamilyAddress, 1, 10000));
        Module = Bus.Installation.Modules().GetByAddress(FamilyAddress);
        ModuleLink.OnReceive = [this](const TPacket& frame) { Heard += frame.Command() == GetParam().StatusFrame[0]; };
        Module->ModuleLinks().Add(&ModuleLink);
    }
    static void SetStartSwitches(TModule& module)
    {
        GetAlarm1FromInterface(&module).SetEnabled(true);
        GetAlarm1FromInterface(&module).SetGlobal(true);
        GetAlarm2FromInterface(&module).SetEnabled(false);
        GetSolarCalendarFromInterface(&module).SetSunrise(true);
        GetSolarCalendarFromInterface(&module).SetSunset(false);
    }
    void TearDown() override
    {
        if (Module)
            Module->ModuleLinks().Remove(&ModuleLink);
    }

    // The module answers a status request with the program bits; true once the model heard it.
    bool Answers(uint8_t programBits)
    {
        Simulated->ProgramBits = programBits;
        const int before = Heard;
        Module->RequestStatus();
        return WaitUntil([&] { return Heard > before; }, 10000);
    }

    TSimulatedInstallation Bus{TSimulatedTransport::stLoop};
    TSimulatedModule* Simulated = nullptr;
    TModule* Module = nullptr;
    TModuleLink ModuleLink;
    int Heard = 0;
};

// The module of the family, read after the scan.
class ProgramSwitchesOnline : public ProgramSwitchesScanned
{
protected:
    void SetUp() override
    {
        ProgramSwitchesScanned::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(RunTransfer(*Module, false));
        ASSERT_FALSE(Module->Memory().HasChanges());
        Places = Module->ProgramStatusAddresses();
        ASSERT_EQ(Places.empty(), GetParam().Type == TModuleType::KMQ47);
        // Switches kept nowhere in the image are as the module last said.
        if (Places.empty()) {
            ASSERT_TRUE(Answers(Alarm1On | Alarm1InGroup | SunriseOn | (ProgramBitsOf(*Module) & 0x03)));
        }
        ASSERT_EQ(SwitchBitsOf(*Module), Alarm1On | Alarm1InGroup | SunriseOn);
    }

    TRawMemory Image() const { return Module->Memory().ReadArray(0, Module->Memory().Size()); }
    // A write of every byte, or of the changed ones, run to its end.
    bool Write(bool onlyChanges)
    {
        Module->SetOnlyWriteChanges(onlyChanges);
        return RunTransfer(*Module, true);
    }

    std::vector<int32_t> Places;
};

} // namespace

// After a scan alone the model holds the factory defaults. The families that report the alarms'
// group membership take it from the status: alarm 1 enabled and in the group and alarm 2 disabled
// and in the group send their clocks to every module (address 0).
TEST_P(ProgramSwitchesScanned, TheStatusSaysWhereTheAlarmClocksGo)
{
    ASSERT_TRUE(Answers(Alarm1On | Alarm1InGroup | Alarm2InGroup));
    EXPECT_TRUE(GetAlarm1FromInterface(Module).Enabled());
    EXPECT_FALSE(GetAlarm2FromInterface(Module).Enabled());
    EXPECT_EQ(GetAlarm1FromInterface(Module).Global(), GetParam().AlarmGroups);
    EXPECT_EQ(GetAlarm2FromInterface(Module).Global(), GetParam().AlarmGroups);
    const std::unique_ptr<TPacketArray> packets = Module->GetApplyPackets();
    std::vector<std::pair<int, int>> clocks;
    for (int i = 0; i < packets->Count(); ++i)
        if (packets->Packet(i)->Command() == Cmd::SetAlarmClock)
            clocks.emplace_back(packets->Packet(i)->Data(1), packets->Packet(i)->Address());
    const int to = GetParam().AlarmGroups ? 0 : FamilyAddress;
    EXPECT_EQ(clocks, (std::vector<std::pair<int, int>>{{1, to}, {2, to}}));
}

TEST_P(ProgramSwitchesOnline, AnAnswerLikeTheImageChangesNothingAndOneThatDiffersIsTakenAsARead)
{
    const TRawMemory read = Image();
    const QString confirmed = Module->Memory().SerializeSnapshot();
    ASSERT_TRUE(Answers(ProgramBitsOf(*Module)));
    EXPECT_EQ(Image(), read);
    EXPECT_EQ(Module->Memory().SerializeSnapshot(), confirmed);
    EXPECT_EQ(SwitchBitsOf(*Module), Alarm1On | Alarm1InGroup | SunriseOn);

    // The module's own actions switched everything round; the families whose status leaves the
    // group flags out keep their own.
    const uint8_t running = Alarm2On | Alarm2InGroup | SunsetOn | Program2;
    ASSERT_TRUE(Answers(running));
    const uint8_t reported = Reported(GetParam());
    EXPECT_EQ(SwitchBitsOf(*Module), (running & reported) | (Alarm1InGroup & ~reported));
    if (auto* programs = dynamic_cast<IPrograms*>(Module)) {
        EXPECT_EQ(programs->GetProgramCollection().ActiveProgram(), TProgram::prgWinter);
    }
    TRawMemory expected = read;
    for (const int32_t place : Places)
        expected[std::size_t(place)] = WithSwitches(read[std::size_t(place)], running, reported);
    EXPECT_EQ(Image(), expected);
    // Confirmed by the module: nothing to write.
    EXPECT_FALSE(Module->Memory().HasChanges());
    for (const int32_t place : Places)
        EXPECT_EQ(Module->Memory().SnapshotData(place), expected[std::size_t(place)]) << place;
    // The model and the image agree.
    Module->Serialize();
    EXPECT_EQ(Image(), expected);

    // A write of every byte sends what the module runs.
    ASSERT_TRUE(Write(false));
    for (const int32_t place : Places)
        EXPECT_EQ(Simulated->Byte(place), expected[std::size_t(place)]) << place;
}

TEST_P(ProgramSwitchesOnline, TheUsersUnwrittenSwitchesWin)
{
    const uint8_t running = Alarm1InGroup | Alarm2On;
    ASSERT_TRUE(Answers(running));
    ASSERT_EQ(SwitchBitsOf(*Module), Alarm1InGroup | Alarm2On);
    // The user switches alarm 2 off and takes alarm 1 out of the group (written into the image, as
    // a window's close does), then sunrise on (a calendar reset, in the model only, as while its
    // window is open).
    GetAlarm2FromInterface(Module).SetEnabled(false);
    GetAlarm1FromInterface(Module).SetGlobal(false);
    Module->Serialize();
    GetSolarCalendarFromInterface(Module).SetSunrise(true);

    // The module still runs alarm 2 without sunrise and alarm 1 in the group, and has switched
    // alarm 1 on by itself.
    ASSERT_TRUE(Answers(running | Alarm1On));
    const uint8_t users = Alarm1On | SunriseOn;
    EXPECT_EQ(SwitchBitsOf(*Module), users);
    Module->Serialize();
    for (const int32_t place : Places) {
        EXPECT_EQ(Module->Memory().Data(place), WithSwitches(Module->Memory().Data(place), users, AllSwitches))
            << place;
        EXPECT_TRUE(Module->Memory().Changed(place)) << place;
    }
    // A write of the changes brings them to the module (where the image has no place for them,
    // they travel as commands); when it runs them, nothing is left, and its own switches go in
    // again.
    ASSERT_TRUE(Write(true));
    for (const int32_t place : Places)
        EXPECT_EQ(Simulated->Byte(place), Module->Memory().Data(place)) << place;
    ASSERT_TRUE(Answers(users));
    EXPECT_EQ(SwitchBitsOf(*Module), users);
    EXPECT_FALSE(Module->Memory().HasChanges());
    ASSERT_TRUE(Answers(running));
    EXPECT_EQ(SwitchBitsOf(*Module), running & Reported(GetParam()));
}

// The date and time sent to every module switched the module's daylight saving off: its clock answer
// is taken as a read of it, into the image's program-status bytes too, so that nothing is left to
// write and a window closed without an edit changes no byte. A read brings the same.
TEST_P(ProgramSwitchesOnline, TheClockAnswersDaylightSavingIsTakenAsARead)
{
    auto* time = dynamic_cast<ITime*>(Module);
    if (!time)
        GTEST_SKIP() << "the family keeps no clock";
    ASSERT_TRUE(time->GetTimeCollection().DaylightSavigns());
    TRawMemory expected = Image();
    for (const int32_t place : Places)
        expected[std::size_t(place)] &= ~DaylightSavingBit;
    Bus.Installation.Tx_DateTime(QDate(2025, 11, 3), QTime(10, 15), false);
    ASSERT_TRUE(WaitUntil([&] { return !Simulated->DaylightSavings(); }, 10000));
    Tx_ClockRequest(*Module);
    ASSERT_TRUE(WaitUntil([&] { return !time->GetTimeCollection().DaylightSavigns(); }, 10000));
    EXPECT_EQ(Image(), expected);
    for (const int32_t place : Places)
        EXPECT_EQ(Module->Memory().SnapshotData(place), expected[std::size_t(place)]) << place;
    Module->Serialize();
    EXPECT_EQ(Image(), expected);
    EXPECT_FALSE(Module->Memory().HasChanges());

    ASSERT_TRUE(RunTransfer(*Module, false));
    EXPECT_EQ(Image(), expected);
    EXPECT_FALSE(time->GetTimeCollection().DaylightSavigns());
    EXPECT_FALSE(Module->Memory().HasChanges());
}

const auto FamilyName = [](const ::testing::TestParamInfo<TFamily>& info) { return std::string(info.param.Name); };
INSTANTIATE_TEST_SUITE_P(Families, ProgramSwitchesScanned, ::testing::ValuesIn(Families), FamilyName);
INSTANTIATE_TEST_SUITE_P(Families, ProgramSwitchesOnline, ::testing::ValuesIn(Families), FamilyName);
