// Relay modules of every generation on a simulated bus, through the TCP bus and the loop bus: scan,
// full read, a change written back byte-exact, and switching.
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Memory.h"
#include "support/Catalogues.h"
#include "support/ImageBuilder.h"
#include "support/ModelTransfers.h"
#include "support/SimulatedInstallation.h"
#include "support/SimulatedRelays.h"
#include "support/SolarCalendarImage.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

constexpr uint8_t SingleAddress = 0x10;   // KMQ02, build 0814: pairs in groups of 12 bytes
constexpr uint8_t FourAddress = 0x11;     // KMQ08, build 1019: 6-byte records
constexpr uint8_t FiveAddress = 0x12;     // KMQ16, build 1409: short pages
constexpr uint8_t TwentyAddress = 0x13;   // KMQ16-20, build 2501: the common run
constexpr uint8_t OneRealAddress = 0x14;  // KMQ39, build 1408: long pages
constexpr uint8_t AbsentAddress = 0x77;   // no module there
constexpr uint8_t TwentyMarker = 0x3C;

TBytes SingleImage()
{
    TImageBuilder image(128);
    image.Put(0, {FourAddress, 0x01});  // number 0: relay 1 of the four-relay module
    image.Put(24, {FiveAddress, 0x05}); // number 2: relays 1 and 3 of the five-relay module
    image.Put(111, {0x00});             // the module's own byte
    image.Text(112, "Porch light", 16);
    return image.Bytes();
}

TBytes FourImage()
{
    TImageBuilder image(1024);
    for (int r = 0; r < 4; ++r) {
        image.Put(256 * r + 239, {5});
        image.Text(256 * r + 240, QStringLiteral("Garden %1").arg(r + 1), 16);
    }
    // Relay 1: a link from the single relay, then one from a module the installation lacks.
    image.Put(0, {SingleAddress, 0x01, 0x03, 0x10, 0x20, 0x30, AbsentAddress, 0x02, 0x01, 0x00, 0x00, 0x00});
    image.Put(256 * 3, {TwentyAddress, 0x08, 0x05, 0x01, 0x02, 0x03});
    return image.Bytes();
}

TBytes FiveImage()
{
    TImageBuilder image(1280);
    for (int r = 0; r < 5; ++r) {
        const int p = 256 * r;
        image.Put(p + 216, {uint8_t(r == 1 ? 0x00 : 0xFF)}); // relay 2 inverted
        image.Fill(p + 217, p + 226, 0x00);                  // the module's own bytes
        image.Text(p + 240, QStringLiteral("Stairs %1").arg(r + 1), 16);
    }
    image.Put(225, {0x01});      // terminator
    image.Put(737, {0x02, 0x00}); // layer
    image.Text(227, "First floor", 13);
    image.Put(256 * 2, {OneRealAddress, 0x01, 0x07, 0x0A, 0x0B, 0x0C});
    return image.Bytes();
}

TBytes TwentyImage()
{
    TImageBuilder image(2048);
    for (int k = 0; k < 8; ++k) {
        image.Text(20 * k, QStringLiteral("Hall %1").arg(k + 1), 16);
        image.Put(20 * k + 16, {uint8_t(k == 1 ? 0 : 1)}); // relay 2 inverted
    }
    image.Fill(160, 162, 0x00);
    image.Put(163, {0x75}); // alarms 1 and 2, sunrise and sunset enabled, daylight saving
    image.Put(164, {6, 30, 22, 15, 8, 0, 23, 0});
    image.Put(172, SunriseRun);
    image.Put(200, SunsetRun);
    // Module actions: program 1 selected by relay 1 of the one-real-relay module; relay 1 on from
    // relay 1 of the five-relay module.
    image.Long(228, 2);
    image.Put(232, {OneRealAddress, 0x01, 61, 0xFF, 0xFF, 0xFF, 0xFF, FiveAddress, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x01});
    // Program steps: relay 3 off at 06:30 every day in program 1; relay 5 on 30 minutes before
    // sunset on working days in program 2.
    image.Long(1240, 2);
    image.Put(1244, {0x20, 0xB0, 0x26, 0x9E, 0xFA, 0x03, 0xFE, 0x90, 0x40, 0x80, 0xFB, 0x05});
    image.Word(1976, 1);
    image.Word(1978, 0);
    image.Text(1980, "Hall relays", 64);
    image.Put(2047, {TwentyMarker});
    return image.Bytes();
}

TBytes OneRealImage()
{
    TImageBuilder image(1280);
    for (int r = 0; r < 5; ++r) {
        image.Put(256 * r + 234, {0xFF});
        image.Text(256 * r + 240, r == 0 ? QStringLiteral("Pump") : QStringLiteral("Virtual %1").arg(r), 16);
    }
    image.Put(0, {SingleAddress, 0x01, 0x02, 0x00, 0x00, 0x00});
    return image.Bytes();
}

class RelayModulesEndToEnd : public ::testing::TestWithParam<TSimulatedTransport>
{
protected:
    static void SetUpTestSuite() { EnsureCatalogues(); }

    void SetUp() override
    {
        Add(TModuleType::KMQ02, SingleAddress, 0x0814, SingleImage());
        Add(TModuleType::KMQ08, FourAddress, 0x1019, FourImage());
        Add(TModuleType::KMQ16, FiveAddress, 0x1409, FiveImage()).On[2] = true;
        Add(TModuleType::KMQ16_20, TwentyAddress, 0x2501, TwentyImage()).ProgramBits = 0x41;
        Add(TModuleType::KMQ39, OneRealAddress, 0x1408, OneRealImage());
        ASSERT_TRUE(Bus.Connect(0));
        ASSERT_TRUE(Bus.Detect(SingleAddress, OneRealAddress, 5, 10000));
        ASSERT_EQ(Installation().Modules().Count(), 5);
    }

    TSimulatedRelayModule& Add(TModuleType type, uint8_t address, uint16_t build, TBytes image)
    {
        Images[address] = image;
        return Bus.Simulated.Add(std::make_unique<TSimulatedRelayModule>(type, address, uint16_t(0x0100 + address), build,
                                                                         std::move(image)));
    }

    TQuorix& Installation() { return Bus.Installation; }
    template <typename T>
    T& Model(uint8_t address)
    {
        return dynamic_cast<T&>(*Installation().Modules().GetByAddress(address));
    }
    const TBytes& Simulated(uint8_t address) { return Bus.Simulated.Modules().Module(address)->Memory; }

    // Runs a read or write of the module to its end; false on a time-out.
    bool Transfer(TModule& module, bool write) { return RunTransfer(module, write); }
    void ReadAll()
    {
        for (TModule* module : Installation().Modules())
            ASSERT_TRUE(Transfer(*module, false)) << module->FullCaption().toStdString();
    }

    TSimulatedInstallation Bus{GetParam()};
    std::map<uint8_t, TBytes> Images;
};

} // namespace

TEST_P(RelayModulesEndToEnd, ScanReadChangeWriteAndSwitch)
{
    // The scan made each module's own model from its module-type frame.
    TKMQ02& single = Model<TKMQ02>(SingleAddress);
    TKMQ08& four = Model<TKMQ08>(FourAddress);
    TKMQ16& five = Model<TKMQ16>(FiveAddress);
    TKMQ16_20& twenty = Model<TKMQ16_20>(TwentyAddress);
    TKMQ39& oneReal = Model<TKMQ39>(OneRealAddress);
    EXPECT_EQ(single.Build(), 0x0814);
    EXPECT_EQ(twenty.Serial(), 0x0113);

    ReadAll();
    // Read and normalised, every image is what the module has, apart from the bytes the model
    // never writes: nothing to write.
    for (TModule* module : Installation().Modules()) {
        EXPECT_FALSE(module->Memory().HasChanges()) << module->FullCaption().toStdString();
        EXPECT_EQ(WritableBytes(*module, module->Memory().ReadArray(0, module->Memory().Size())),
                  WritableBytes(*module, Images[module->MainAddress()]))
            << module->FullCaption().toStdString();
    }
    EXPECT_TRUE(Installation().Log().filter("Failed").isEmpty()) << Installation().Log().join('\n').toStdString();

    // Captions, settings and links of every generation.
    EXPECT_EQ(single.Relays().GetChannelBySubIdx(0)->GetCaption(), "Porch light");
    EXPECT_EQ(OwnLinks(*single.Relays().GetChannelBySubIdx(0)), (QStringList{"11.1:0", "12.1:2", "12.4:2"}));
    EXPECT_EQ(OwnLinks(*four.Relays().GetChannelBySubIdx(0)), QStringList{"10.1:3"});
    EXPECT_EQ(four.Relays().GetChannelBySubIdx(0)->Actions().Unresolved().size(), 1u); // from 0x77
    EXPECT_EQ(OwnLinks(*four.Relays().GetChannelBySubIdx(3)), QStringList{"13.8:5"});
    EXPECT_EQ(five.Caption(), "First floor");
    EXPECT_EQ(five.Layer(), 2);
    EXPECT_TRUE(five.Terminator());
    EXPECT_TRUE(five.Relays().GetChannelBySubIdx(1)->GetInverted());
    EXPECT_FALSE(five.Relays().GetChannelBySubIdx(0)->GetInverted());
    EXPECT_EQ(OwnLinks(*five.Relays().GetChannelBySubIdx(2)), QStringList{"14.1:7"});
    EXPECT_EQ(oneReal.Relays().GetChannelBySubIdx(0)->GetCaption(), "Pump");
    EXPECT_EQ(OwnLinks(*oneReal.Relays().GetChannelBySubIdx(0)), QStringList{"10.1:2"});
    EXPECT_EQ(twenty.Caption(), "Hall relays");
    EXPECT_EQ(twenty.Layer(), 1);
    EXPECT_TRUE(twenty.Relays().GetChannelBySubIdx(1)->GetInverted());
    EXPECT_EQ(OwnLinks(*twenty.Channels().Item(0)), QStringList{"14.1:61"});
    EXPECT_EQ(OwnLinks(*twenty.Relays().GetChannelBySubIdx(0)), QStringList{"12.1:0"});
    TProgramCollection& programs = twenty.GetProgramCollection();
    EXPECT_EQ(programs.GetAlarm(0).WakeUpTime().Time(), QTime(6, 30));
    EXPECT_TRUE(programs.SolarCalendar().Sunset());
    EXPECT_EQ(programs.SolarCalendar().GetCycle(11).Sunrise(), QTime(5, 29));
    ASSERT_EQ(programs.ProgramSteps().Count(), 2);
    TProgramStep_V2& step = *programs.ProgramSteps().Item(0);
    EXPECT_EQ(step.Channel(), twenty.Relays().GetChannelBySubIdx(2));
    EXPECT_EQ(step.Time(), QTime(6, 30));
    EXPECT_EQ(programs.ProgramSteps().Item(1)->TimeBase(), TTimeBase::tbSunset);
    EXPECT_EQ(programs.ProgramSteps().Item(1)->RelativeTime(), -2);

    // Relay states from the modules' status frames.
    for (TModule* module : Installation().Modules())
        module->RequestStatus();
    EXPECT_TRUE(WaitUntil([&] { return five.Relays().GetChannelBySubIdx(2)->Status() == TRelayStatus::rsOn; }, 5000));
    // Program 1, alarms and sunset steps off: a status frame that came in during the read gave the
    // program already, so the flags, which the read set back, tell that this request's frame is in.
    EXPECT_TRUE(WaitUntil([&] { return !programs.GetAlarm(0).Enabled(); }, 5000));
    EXPECT_EQ(programs.ActiveProgram(), TProgram::prgSummer);

    // A changed caption and a changed program step go back byte-exact, the rest of each image as
    // it was, the table entry of the absent module included.
    four.Relays().GetChannelBySubIdx(1)->SetCaption("Shed");
    four.Serialize();
    step.SetTime(QTime(7, 15));
    twenty.Serialize();
    for (TModule* module : {static_cast<TModule*>(&four), static_cast<TModule*>(&twenty)}) {
        module->SetOnlyWriteChanges(true);
        ASSERT_TRUE(Transfer(*module, true)) << module->FullCaption().toStdString();
    }
    TBytes fourExpected = Images[FourAddress];
    std::copy_n(TBytes{'S', 'h', 'e', 'd', 0xFF, 0xFF, 0xFF, 0xFF}.begin(), 8, fourExpected.begin() + 256 + 240);
    EXPECT_EQ(Simulated(FourAddress), fourExpected);
    TBytes twentyExpected = Images[TwentyAddress];
    twentyExpected[1246] = 0x27;        // hour 7, program 1
    twentyExpected[1247] = 0x80 | 15;   // minute 15, the day code's high bits
    twentyExpected[163] = 0x50;         // the program flags the module reported
    twentyExpected[2047] = uint8_t(~TwentyMarker);
    EXPECT_EQ(Simulated(TwentyAddress), twentyExpected);
    for (uint8_t address : {SingleAddress, FiveAddress, OneRealAddress})
        EXPECT_EQ(Simulated(address), Images[address]) << int(address);

    // Switching: the simulated relays follow, and their status frames reach the models.
    twenty.Relays().GetChannelBySubIdx(6)->Switch(true);
    single.Relays().GetChannelBySubIdx(0)->Switch(true);
    EXPECT_TRUE(WaitUntil([&] { return twenty.Relays().GetChannelBySubIdx(6)->IsActive(); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return single.Relays().GetChannelBySubIdx(0)->IsActive(); }, 5000));
    const auto& simulatedTwenty = dynamic_cast<TSimulatedRelayModule&>(*Bus.Simulated.Modules().Module(TwentyAddress));
    EXPECT_EQ(simulatedTwenty.On, (std::vector<bool>{false, false, false, false, false, false, true, false}));
    EXPECT_FALSE(twenty.Relays().GetChannelBySubIdx(5)->IsActive());
}

TEST_P(RelayModulesEndToEnd, ReadsThroughLostAndDamagedAnswers)
{
    TKMQ16_20& twenty = Model<TKMQ16_20>(TwentyAddress);
    twenty.TimeoutTimer().setInterval(300);
    // The first dump arrives damaged: the frames are dropped, and after the time-out the read
    // asks again.
    Bus.Simulated.Faults().CorruptAnswers(1);
    ASSERT_TRUE(Transfer(twenty, false));
    EXPECT_EQ(Bus.Simulated.RequestCount(Cmd::MemoryDump), 2);
    EXPECT_EQ(WritableBytes(twenty, twenty.Memory().ReadArray(0, 2048)), WritableBytes(twenty, Images[TwentyAddress]));
    EXPECT_FALSE(twenty.Memory().HasChanges());
    EXPECT_EQ(twenty.Caption(), "Hall relays");

    // The answer to the first write is lost; it is written again after the time-out.
    Bus.Simulated.DropAnswers(1);
    twenty.Relays().GetChannelBySubIdx(0)->SetCaption("Entrance");
    twenty.Serialize();
    twenty.SetOnlyWriteChanges(true);
    ASSERT_TRUE(Transfer(twenty, true));
    EXPECT_EQ(TBytes(Simulated(TwentyAddress).begin(), Simulated(TwentyAddress).begin() + 8), Bytes("45 6E 74 72 61 6E 63 65"));
}

INSTANTIATE_TEST_SUITE_P(Transports, RelayModulesEndToEnd,
                         ::testing::Values(TSimulatedTransport::stTcp, TSimulatedTransport::stLoop),
                         [](const auto& info) { return info.param == TSimulatedTransport::stTcp ? "Tcp" : "Loop"; });
