#include "Quorix/IO/PacketParser.h"
#include "support/PacketHelpers.h"
#include "support/SimulatedBlinds.h"
#include "support/SimulatedDimmers.h"
#include "support/SimulatedDoorBellInterface.h"
#include "support/SimulatedLedPwm.h"
#include "support/SimulatedMotionSensors.h"
#include "support/SimulatedRelays.h"
#include "support/SimulatedTcpBus.h"
#include "support/UiThread.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A bare client of the simulated bus: writes frames, collects the frames that come to it.
class TBareClient
{
public:
    explicit TBareClient(quint16 port)
    {
        QObject::connect(&FSocket, &QIODevice::readyRead, [this] {
            const QByteArray bytes = FSocket.readAll();
            FParser.Feed(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
            while (const auto p = FParser.Next())
                Heard.push_back(*p);
        });
        FSocket.connectToHost(QHostAddress::LocalHost, port);
    }

    void Write(const TPacket& frame) { FSocket.write(reinterpret_cast<const char*>(frame.Raw().data()), frame.Size()); }
    void Leave() { FSocket.disconnectFromHost(); }
    // The data bytes of the frames heard, once count have come and nothing more followed.
    std::vector<std::vector<uint8_t>> Data(std::size_t count)
    {
        WaitUntil([&] { return Heard.size() >= count; }, 2000);
        RunEventLoop(20); // nothing more arrives
        std::vector<std::vector<uint8_t>> data;
        for (const TPacket& p : Heard)
            data.push_back({p.Raw().begin() + 4, p.Raw().begin() + 4 + p.DataSize()});
        return data;
    }

    std::vector<TPacket> Heard;

private:
    QTcpSocket FSocket;
    TPacketParser FParser;
};

class SimulatedBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Bus.IsListening());
        Bus.Add({TModuleType::KMQ08, 0x20, 0x0102, 0x1234, 0x01, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
        Bus.Add({TModuleType::KMQ22, 0x21, 0x0A0B, 0x0736, 0x00, {}});
        ASSERT_TRUE(WaitUntil([&] { return Bus.ClientConnected(); }, 2000));
    }

    // Writes the frame and waits for count answers; their data bytes.
    std::vector<std::vector<uint8_t>> Ask(const TPacket& request, std::size_t count)
    {
        Client.Heard.clear();
        Client.Write(request);
        return Client.Data(count);
    }

    TSimulatedTcpBus Bus;
    TBareClient Client{Bus.Port()};
    std::vector<TPacket>& Answers = Client.Heard;
};

} // namespace

TEST_F(SimulatedBus, AnswersScanRequestsOnlyForItsModules)
{
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x20, {}, true), 1),
              (std::vector<std::vector<uint8_t>>{Bytes("FF 08 01 02 00 12 34 01")}));
    EXPECT_EQ(Answers[0].Address(), 0x20);
    EXPECT_TRUE(Ask(Frame(TPriority::yqLow, 0x30, {}, true), 0).empty());
    EXPECT_EQ(Bus.Requests().size(), 2u);
}

TEST_F(SimulatedBus, ServesAndAppliesTheMemoryProtocol)
{
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x20, {0xFD, 0x00, 0x02}), 1),
              (std::vector<std::vector<uint8_t>>{Bytes("FE 00 02 03")}));
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x20, {0xC9, 0x00, 0x08}), 1),
              (std::vector<std::vector<uint8_t>>{Bytes("CC 00 08 09 0A FF FF")})); // beyond the image: 0xFF
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x20, {0xCB}), 3),
              (std::vector<std::vector<uint8_t>>{Bytes("CC 00 00 01 02 03 04"), Bytes("CC 00 04 05 06 07 08"),
                                                 Bytes("CC 00 08 09 0A FF FF")}));
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x20, {0xFC, 0x00, 0x01, 0xAA}), 1),
              (std::vector<std::vector<uint8_t>>{Bytes("FE 00 01 AA")}));
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x20, {0xCA, 0x00, 0x04, 0x11, 0x22, 0x33, 0x44}), 1),
              (std::vector<std::vector<uint8_t>>{Bytes("CC 00 04 11 22 33 44")}));
    EXPECT_EQ(Bus.Modules().Module(0x20)->Memory, Bytes("01 AA 03 04 11 22 33 44 09 0A"));
    // Short requests and unknown commands get no answer.
    EXPECT_TRUE(Ask(Frame(TPriority::yqLow, 0x20, {0xFD, 0x00}), 0).empty());
    EXPECT_TRUE(Ask(Frame(TPriority::yqLow, 0x20, {0xCA, 0x00, 0x04, 0x11}), 0).empty());
    EXPECT_EQ(Bus.Modules().Module(0x20)->Memory[4], 0x11);
}

TEST_F(SimulatedBus, DropsAndDelaysAnswers)
{
    Bus.DropAnswers(1);
    EXPECT_TRUE(Ask(Frame(TPriority::yqLow, 0x20, {0xFD, 0x00, 0x00}), 0).empty());
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x20, {0xFD, 0x00, 0x00}), 1).size(), 1u);
    Bus.Faults().DropIf = [](const TPacket& request) { return request.Data(2) == 1; };
    EXPECT_TRUE(Ask(Frame(TPriority::yqLow, 0x20, {0xFD, 0x00, 0x01}), 0).empty());
    Bus.Faults().DropIf = nullptr;
    Bus.SetAnswerDelay(30);
    Answers.clear();
    Client.Write(Frame(TPriority::yqLow, 0x20, {0xFD, 0x00, 0x00}));
    RunEventLoop(10);
    EXPECT_TRUE(Answers.empty());
    EXPECT_TRUE(WaitUntil([&] { return Answers.size() == 1; }, 2000));
}

TEST_F(SimulatedBus, RelayModulesSwitchAndReportInTheirGenerationsForm)
{
    Bus.Add(std::make_unique<TSimulatedRelayModule>(TModuleType::KMQ08, 0x30, 0, 0x1019, std::vector<uint8_t>{}));
    Bus.Add(std::make_unique<TSimulatedRelayModule>(TModuleType::KMQ16, 0x31, 0x0102, 0x1409, std::vector<uint8_t>{}));
    Bus.Add(std::make_unique<TSimulatedRelayModule>(TModuleType::KMQ16_20, 0x32, 0x0103, 0x2501, std::vector<uint8_t>{}));
    // The first generation answers a scan with its relays before the build.
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x30, {}, true), 1), (std::vector<std::vector<uint8_t>>{Bytes("FF 08 00 00 00 00 10 19")}));
    // Bit masks switch the older relays: one status frame per relay switched.
    EXPECT_EQ(Ask(Frame(TPriority::yqHigh, 0x30, {0x02, 0x05}), 2),
              (std::vector<std::vector<uint8_t>>{Bytes("FB 01 00 01"), Bytes("FB 04 00 01")}));
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x30, {}, true), 1), (std::vector<std::vector<uint8_t>>{Bytes("FF 08 01 00 01 00 10 19")}));
    EXPECT_EQ(Ask(Frame(TPriority::yqHigh, 0x31, {0x02, 0x10}), 1), (std::vector<std::vector<uint8_t>>{Bytes("FB 10 00 01")}));
    // Generation 20 takes the relay's number and reports all relays in one frame (and that it runs
    // program 1).
    EXPECT_EQ(Ask(Frame(TPriority::yqHigh, 0x32, {0x02, 0x08}), 1),
              (std::vector<std::vector<uint8_t>>{Bytes("FB 80 00 00 00 00 00 01")}));
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x32, {0xFA, 0xFF}), 1),
              (std::vector<std::vector<uint8_t>>{Bytes("FB 80 00 00 00 00 00 01")}));
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x31, {0xFA, 0xFF}), 5).size(), 5u);
    // A relay the module does not have: no answer.
    EXPECT_TRUE(Ask(Frame(TPriority::yqHigh, 0x32, {0x02, 0x09}), 0).empty());
}

TEST_F(SimulatedBus, AddressesAndSerialNumbersChangeWhenTheModuleIsNamed)
{
    // Another serial number: not this module.
    EXPECT_TRUE(Ask(Frame(TPriority::yqFirmware, 0x21, {0x6A, 0x16, 0x0A, 0x0C, 0x40, 0x12, 0x34}), 0).empty());
    EXPECT_EQ(Ask(Frame(TPriority::yqFirmware, 0x21, {0x6A, 0x16, 0x0A, 0x0B, 0x40, 0x12, 0x34}), 1),
              (std::vector<std::vector<uint8_t>>{Bytes("FF 16 12 34 00 07 36 00")}));
    EXPECT_EQ(Answers[0].Address(), 0x40);
    ASSERT_NE(Bus.Modules().Module(0x40), nullptr);
    EXPECT_EQ(Bus.Modules().Module(0x21), nullptr);
    // Sub-addresses 5 to 8, confirmed in the module subtype frame of those slots.
    EXPECT_EQ(Ask(Frame(TPriority::yqFirmware, 0x40, {0x6C, 0x16, 0x12, 0x34, 0x51, 0x52, 0x53, 0x54}), 1),
              (std::vector<std::vector<uint8_t>>{Bytes("A7 16 12 34 51 52 53 54")}));
    EXPECT_EQ(Bus.Modules().Module(0x40)->SubAddresses[4], 0x51);
    EXPECT_EQ(Bus.Modules().Module(0x40)->SubAddresses[7], 0x54);
    // Named again, it tells the sub-addresses it was given after its type.
    EXPECT_EQ(Ask(Frame(TPriority::yqFirmware, 0x40, {0x6A, 0x16, 0x12, 0x34, 0x40, 0x12, 0x34}), 2),
              (std::vector<std::vector<uint8_t>>{Bytes("FF 16 12 34 00 07 36 00"), Bytes("A7 16 12 34 51 52 53 54")}));
}

TEST_F(SimulatedBus, DamagedAnswersFailTheirChecksum)
{
    Bus.Faults().CorruptAnswers(1);
    EXPECT_TRUE(Ask(Frame(TPriority::yqLow, 0x20, {0xFD, 0x00, 0x02}), 0).empty());
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x20, {0xFD, 0x00, 0x02}), 1), (std::vector<std::vector<uint8_t>>{Bytes("FE 00 02 03")}));
    Bus.Faults().CorruptIf = [](const TPacket& request) { return request.Command() == Cmd::ReadMemoryBlock; };
    EXPECT_TRUE(Ask(Frame(TPriority::yqLow, 0x20, {0xC9, 0x00, 0x00}), 0).empty());
}

TEST_F(SimulatedBus, AnswersCanBeAdjustedBeforeTheyGoOut)
{
    Bus.AdjustAnswers = [](const TPacket& request, std::vector<TPacket>& answers) {
        if (request.Command() == Cmd::ReadMemory)
            answers.push_back(Frame(TPriority::yqFirmware, request.Address(), {0x65}));
    };
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x20, {0xFD, 0x00, 0x02}), 2),
              (std::vector<std::vector<uint8_t>>{Bytes("FE 00 02 03"), Bytes("65")}));
}

// Two programs on the bus at once, as an installer may run them: each is served, each hears the
// frames of the other and every answer of the modules, none hears its own frame back; one that
// leaves takes nothing from the other.
TEST_F(SimulatedBus, ServesEveryClientAsABusDoes)
{
    TBareClient second(Bus.Port());
    ASSERT_TRUE(WaitUntil([&] { return Bus.ClientCount() == 2; }, 2000));
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x20, {0xFD, 0x00, 0x02}), 1),
              (std::vector<std::vector<uint8_t>>{Bytes("FE 00 02 03")}));
    EXPECT_EQ(second.Data(2), (std::vector<std::vector<uint8_t>>{Bytes("FD 00 02"), Bytes("FE 00 02 03")}));

    Client.Heard.clear();
    second.Heard.clear();
    second.Write(Frame(TPriority::yqLow, 0x20, {0xFD, 0x00, 0x03}));
    EXPECT_EQ(second.Data(1), (std::vector<std::vector<uint8_t>>{Bytes("FE 00 03 04")}));
    EXPECT_EQ(Client.Data(2), (std::vector<std::vector<uint8_t>>{Bytes("FD 00 03"), Bytes("FE 00 03 04")}));
    // What the modules send unasked reaches both.
    Client.Heard.clear();
    second.Heard.clear();
    Bus.Send({Frame(TPriority::yqLow, 0x21, {0xD7})});
    EXPECT_EQ(Client.Data(1), (std::vector<std::vector<uint8_t>>{Bytes("D7")}));
    EXPECT_EQ(second.Data(1), (std::vector<std::vector<uint8_t>>{Bytes("D7")}));

    second.Leave();
    ASSERT_TRUE(WaitUntil([&] { return Bus.ClientCount() == 1; }, 2000));
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x20, {0xFD, 0x00, 0x04}), 1),
              (std::vector<std::vector<uint8_t>>{Bytes("FE 00 04 05")}));
    EXPECT_EQ(Bus.Requests().size(), 3u);
}

// The commands that put settings into effect come back in the status: the program chosen, each
// alarm clock's state and group (to the module's address: out of the group; to address 0: taken by
// the group's members, and by a module that keeps no program-status byte when its own settings
// follow before any frame to another module, which then joins the group), the sunrise and sunset
// switches. A module with a program-status byte keeps them there.
TEST_F(SimulatedBus, ProgramSettingsSentAsCommandsComeBackInTheStatus)
{
    constexpr int StatusByte = 49;
    auto& motion = Bus.Add(std::make_unique<TSimulatedMotionSensor>(TModuleType::KMQ41, 0x40, 0x0140, 0x2051,
                                                                    std::vector<uint8_t>(512, 0)));
    motion.ProgramStatusAddresses = {StatusByte};
    Bus.Add(std::make_unique<TSimulatedDoorBellInterface>(0x41, 0x0141, 0x1817, std::vector<uint8_t>(512, 0)));
    const auto motionBits = [&](const TPacket& command) { return Ask(command, 1).at(0).at(6); };
    const auto bellBits = [&](const TPacket& command) { return Ask(command, 1).at(0).at(4); };
    const TPacket bellStatus = Frame(TPriority::yqLow, 0x41, {Cmd::StatusRequest});
    const TPacket bellSun = Frame(TPriority::yqLow, 0x41, {Cmd::EnableSunriseSunset, 0xFF, 0x00});

    EXPECT_EQ(motionBits(Frame(TPriority::yqLow, 0x40, {Cmd::SelectProgram, 2})), 0x02);
    EXPECT_EQ(motionBits(Frame(TPriority::yqLow, 0x40, {Cmd::SetAlarmClock, 1, 6, 45, 22, 30, 1})), 0x06);
    EXPECT_EQ(motion.AlarmClocks[0].WakeUp, QTime(6, 45));
    EXPECT_EQ(motion.AlarmClocks[0].BedTime, QTime(22, 30));
    EXPECT_EQ(motionBits(Frame(TPriority::yqLow, 0x40, {Cmd::EnableSunriseSunset, 0xFF, 0x02})), 0x86);
    EXPECT_EQ(motion.Memory[StatusByte], 0x21);

    // Alarm 2 of the group: the motion sensor is not in it. The door bell joins it only when its
    // own settings follow, not after a status request or a frame to another module.
    const TPacket groupAlarm2 = Frame(TPriority::yqLow, 0x00, {Cmd::SetAlarmClock, 2, 7, 0, 23, 0, 1});
    Client.Write(groupAlarm2);
    EXPECT_EQ(bellBits(bellStatus), 0x01);
    EXPECT_EQ(motionBits(Frame(TPriority::yqLow, 0x40, {Cmd::StatusRequest})), 0x86);
    EXPECT_EQ(bellBits(bellSun), 0x01);
    Client.Write(groupAlarm2);
    EXPECT_EQ(bellBits(bellSun), 0x31);
    // A member, it takes the group's next alarm at once.
    Client.Write(Frame(TPriority::yqLow, 0x00, {Cmd::SetAlarmClock, 2, 6, 30, 23, 0, 0}));
    EXPECT_EQ(bellBits(bellStatus), 0x21);
    // In the group by its program-status byte, the motion sensor takes the group's alarm too.
    motion.Memory[StatusByte] |= 0x08;
    Client.Write(Frame(TPriority::yqLow, 0x00, {Cmd::SetAlarmClock, 2, 7, 0, 23, 0, 1}));
    EXPECT_EQ(motionBits(Frame(TPriority::yqLow, 0x40, {Cmd::StatusRequest})), 0xB6);
    EXPECT_EQ(motion.AlarmClocks[1].WakeUp, QTime(7, 0));
    // Its own alarm 2 takes the door bell out of the group.
    Ask(Frame(TPriority::yqLow, 0x41, {Cmd::SetAlarmClock, 2, 7, 0, 23, 0, 0}), 1);
    EXPECT_EQ(bellBits(bellStatus), 0x01);
}

// A clock request is answered with the time and date that the bus set last, and with the daylight
// saving the module keeps: in its program-status bytes where it has them (every copy alike), else
// apart (on from the factory); the bus's daylight savings frame sets it.
TEST_F(SimulatedBus, AClockRequestTellsTheTimeTheBusSetAndTheDaylightSavingTheModuleKeeps)
{
    auto& kept = Bus.Add({TModuleType::KMQ29, 0x22, 0x0A0C, 0x2205, 0x00, {0x35, 0x00, 0x35}});
    kept.ProgramStatusAddresses = {0, 2};
    const auto daylightSaving = [&](uint8_t address) {
        return Ask(Frame(TPriority::yqLow, address, {Cmd::ClockRequest}), 3).at(2);
    };
    EXPECT_EQ(daylightSaving(0x21), Bytes("AF 01"));
    EXPECT_EQ(daylightSaving(0x22), Bytes("AF 00"));
    kept.Memory = {0x75, 0x00, 0x75};
    EXPECT_EQ(daylightSaving(0x22), Bytes("AF 01"));

    for (const TPacket& frame : {Frame(TPriority::yqLow, 0x00, {Cmd::RealtimeClockStatus, 6, 2, 5}),
                                 Frame(TPriority::yqLow, 0x00, {Cmd::Date, 31, 3, 0x07, 0xE8}),
                                 Frame(TPriority::yqLow, 0x00, {Cmd::DaylightSavingsStatus, 0})})
        Client.Write(frame);
    EXPECT_EQ(Ask(Frame(TPriority::yqLow, 0x21, {Cmd::ClockRequest}), 3),
              (std::vector<std::vector<uint8_t>>{Bytes("D8 06 02 05"), Bytes("B7 1F 03 07 E8"), Bytes("AF 00")}));
    EXPECT_EQ(kept.Memory, (std::vector<uint8_t>{0x35, 0x00, 0x35}));
}

// Forced on and off, and their cancels, as each family's status reports them: a forced output is
// put in its forced state and kept there against ordinary commands until its force is cancelled.
TEST_F(SimulatedBus, ForcedOutputsKeepTheirForceUntilItIsCancelled)
{
    Bus.Add(std::make_unique<TSimulatedRelayModule>(TModuleType::KMQ16, 0x31, 0x0102, 0x1409, std::vector<uint8_t>{}));
    Bus.Add(std::make_unique<TSimulatedRelayModule>(TModuleType::KMQ16_20, 0x32, 0x0103, 0x2501, std::vector<uint8_t>{}));
    Bus.Add(std::make_unique<TSimulatedDimmerModule>(TModuleType::KMQ18, 0x33, 0x0104, 0x1915, std::vector<uint8_t>{}));
    Bus.Add(std::make_unique<TSimulatedDimmerModule>(TModuleType::KMQ36_20, 0x34, 0x0105, 0x2538, std::vector<uint8_t>{}));
    Bus.Add(std::make_unique<TSimulatedBlindModule>(TModuleType::KMQ29, 0x35, 0x0106, 0x2205, std::vector<uint8_t>{}));
    Bus.Add(std::make_unique<TSimulatedBlindModule>(TModuleType::KMQ29_20, 0x36, 0x0107, 0x2516, std::vector<uint8_t>{}));
    Bus.Add(std::make_unique<TSimulatedLedPwmModule>(0x37, 0x0108, 0x2614, std::vector<uint8_t>{}));
    const struct
    {
        uint8_t Address;
        std::vector<uint8_t> Data;
        std::size_t Answers;
        std::size_t Shown; // the answer that shows it
        const char* Expected;
    } rows[] = {
        // Relays: forced on (state 2) and off (3); switching moves neither; the output stays where
        // the force left it when the force is cancelled, and switches again.
        {0x31, {Cmd::ForcedOn, 0x02, 0xFF, 0xFF, 0xFF}, 1, 0, "FB 02 02 01"},
        {0x31, {Cmd::SwitchRelayOff, 0x02}, 1, 0, "FB 02 02 01"},
        {0x31, {Cmd::ForcedOff, 0x02, 0xFF, 0xFF, 0xFF}, 1, 0, "FB 02 03 00"},
        {0x31, {Cmd::SwitchRelayOn, 0x02}, 1, 0, "FB 02 03 00"},
        {0x31, {Cmd::CancelForcedOn, 0x02}, 1, 0, "FB 02 03 00"},
        {0x31, {Cmd::CancelForcedOff, 0x02}, 1, 0, "FB 02 00 00"},
        {0x31, {Cmd::SwitchRelayOn, 0x02}, 1, 0, "FB 02 00 01"},
        {0x32, {Cmd::ForcedOn, 3, 0xFF, 0xFF, 0xFF}, 1, 0, "FB 04 00 04 00 00 00 01"},
        {0x32, {Cmd::SwitchRelayOff, 3}, 1, 0, "FB 04 00 04 00 00 00 01"},
        {0x32, {Cmd::ForcedOff, 1, 0xFF, 0xFF, 0xFF}, 1, 0, "FB 04 00 04 01 00 00 01"},
        // Dimmers: forced on is full, forced off dark; "Set dim value" moves neither.
        {0x33, {Cmd::ForcedOff, 0x04, 0xFF, 0xFF, 0xFF}, 4, 2, "B8 04 03 00"},
        {0x33, {Cmd::SetDimValue, 0x04, 60, 0, 1}, 4, 2, "B8 04 03 00"},
        {0x33, {Cmd::ForcedOn, 0x04, 0xFF, 0xFF, 0xFF}, 4, 2, "B8 04 02 64"},
        {0x34, {Cmd::ForcedOn, 2, 0xFF, 0xFF, 0xFF}, 2, 0, "EE 02 00 02 00 00 00"},
        {0x34, {Cmd::SetDimValue, 2, 10, 0, 1}, 2, 1, "A5 01 00 FE"},
        {0x34, {Cmd::CancelForcedOn, 2}, 2, 0, "EE 02 00 00 00 00 00"},
        {0x34, {Cmd::SetDimValue, 2, 10, 0, 1}, 2, 1, "A5 01 00 0A"},
        // The LED controller's outputs, by number, and its colour, which a force holds too.
        {0x37, {Cmd::ForcedOn, 2, 0xFF, 0xFF, 0xFF}, 2, 0, "EE 02 00 02 00 00 00"},
        {0x37, {Cmd::SetColor, 1, 0, 0x10, 0x20, 0x30, 0x40}, 1, 0, "A5 01 10 FE 30 40"},
        {0x37, {Cmd::ForcedOff, 3, 0xFF, 0xFF, 0xFF}, 2, 0, "EE 0B 00 02 04 00 00"},
        {0x37, {Cmd::SetDimValue, 3, 10, 0, 1}, 2, 1, "A5 01 10 FE 00 40"},
        {0x37, {Cmd::CancelForcedOn, 2}, 2, 0, "EE 0B 00 00 04 00 00"},
        {0x37, {Cmd::SetDimValue, 2, 10, 0, 1}, 2, 1, "A5 01 10 0A 00 40"},
        // Blinds: forced on runs down (status 2, position 100, extended status 4), forced off up
        // (1, 0, 5); "Blind up" and "Blind down" move neither; "Select program" with a blind sets
        // its mode.
        {0x35, {Cmd::ForcedOn, 0x02, 0xFF, 0xFF, 0xFF}, 2, 1, "EC 02 00 02 00 64 04 00"},
        {0x35, {Cmd::BlindUp, 0x02, 0, 0, 0}, 2, 1, "EC 02 00 02 00 64 04 00"},
        {0x35, {Cmd::SelectProgram, 2, 3}, 2, 1, "EC 02 00 02 00 64 04 03"},
        {0x36, {Cmd::ForcedOff, 2, 0xFF, 0xFF, 0xFF}, 1, 0, "EC 10 00 00 50 00 00 01"},
        {0x36, {Cmd::BlindDown, 2, 0, 0, 0}, 1, 0, "EC 10 00 00 50 00 00 01"},
        {0x36, {Cmd::CancelForcedOff, 2}, 1, 0, "EC 10 00 00 00 00 00 01"},
        {0x36, {Cmd::BlindDown, 2, 0, 0, 0}, 1, 0, "EC 20 00 64 00 00 00 01"},
    };
    for (const auto& row : rows) {
        const TPacket command = Frame(TPriority::yqHigh, row.Address, row.Data);
        const std::vector<std::vector<uint8_t>> answers = Ask(command, row.Answers);
        ASSERT_EQ(answers.size(), row.Answers) << command.ToString().toStdString();
        EXPECT_EQ(answers[row.Shown], Bytes(row.Expected)) << command.ToString().toStdString();
    }
}
