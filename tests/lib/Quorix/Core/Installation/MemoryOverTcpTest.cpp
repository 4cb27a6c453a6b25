#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Memory.h"
#include "support/SimulatedInstallation.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorix;
using namespace QuorixTest;

// The memory of a module read and written through a real TCP bus against the simulated bus: the
// installation detects the module by a scan, locks the bus to it and moves its image.
namespace {

constexpr uint8_t TcpModuleAddress = 0x20;
constexpr int TcpImageSize = 64;
constexpr int SingleSpeedBuild = 0x0735;
constexpr int BulkSpeedBuild = 0x0736;

class MemoryOverTcp : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Bus.Connect(0));
        std::vector<uint8_t> image;
        for (int i = 0; i < TcpImageSize; ++i)
            image.push_back(uint8_t(7 * i + 3));
        Simulated = &Bus.Simulated.Add({TModuleType::KMQ08, TcpModuleAddress, 0x0102, uint16_t(GetParam()), 0, image});
        ASSERT_TRUE(Bus.Detect(TcpModuleAddress, TcpModuleAddress, 1, 5000));
        Module = Bus.Installation.Modules().Item(0);
        Link.OnTransfer = [this](TModule*, TTransferMode, int) { ++Progress; };
        Link.OnTransferComplete = [this](TModuleLinks*, TModule*) { ++Completed; };
        Link.OnTransferTimeout = [this](TModuleLinks*, TModule*) { ++TimedOut; };
        Module->ModuleLinks().Add(&Link);
    }
    void TearDown() override
    {
        if (Module)
            Module->ModuleLinks().Remove(&Link);
    }

    bool Bulk() const { return GetParam() >= BulkSpeedBuild; }

    // Runs a transfer to its end (complete or timed out).
    bool Finish()
    {
        return WaitUntil([&] { return Completed + TimedOut > 0; }, 10000);
    }
    void Read()
    {
        Completed = TimedOut = 0;
        Module->ReadMemory();
        ASSERT_TRUE(Finish());
    }
    void Write()
    {
        Completed = TimedOut = 0;
        Module->WriteMemory();
        ASSERT_TRUE(Finish());
    }

    std::vector<uint8_t> Image() const
    {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < Module->Memory().Size(); ++i)
            bytes.push_back(Module->Memory().Data(i));
        return bytes;
    }
    int ChangedBytes() const
    {
        int count = 0;
        for (int i = 0; i < Module->Memory().Size(); ++i)
            count += Module->Memory().Changed(i) ? 1 : 0;
        return count;
    }
    // A frame to another module goes out only when the bus is not locked to this one.
    bool BusFree()
    {
        const int before = Bus.Simulated.RequestCount(0x00);
        Bus.Installation.BusWrapper().Send(QuorixTest::Frame(TPriority::yqLow, 0x30, {0x00}));
        return WaitUntil([&] { return Bus.Simulated.RequestCount(0x00) > before; }, 2000);
    }

    TRegisteredModelClass ModelClass{TModuleType::KMQ08, ImageKeepingModelClass(TModuleType::KMQ08, TcpImageSize)};
    TSimulatedInstallation Bus;
    TSimulatedModule* Simulated = nullptr;
    TModule* Module = nullptr;
    TModuleLink Link;
    int Progress = 0;
    int Completed = 0;
    int TimedOut = 0;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Speeds, MemoryOverTcp, ::testing::Values(SingleSpeedBuild, BulkSpeedBuild),
                         [](const auto& info) { return info.param >= BulkSpeedBuild ? "Bulk" : "Single"; });

TEST_P(MemoryOverTcp, TheWholeMemoryIsReadAndWrittenBackByteExact)
{
    Read();
    EXPECT_EQ(Completed, 1);
    EXPECT_EQ(Image(), Simulated->Memory);
    EXPECT_EQ(ChangedBytes(), 0);
    // A dump at bulk speed, one read per byte at single speed.
    EXPECT_EQ(Bus.Simulated.RequestCount(0xCB), Bulk() ? 1 : 0);
    EXPECT_EQ(Bus.Simulated.RequestCount(0xFD), Bulk() ? 0 : TcpImageSize);
    EXPECT_TRUE(BusFree());

    std::vector<uint8_t> edited = Image();
    for (int i = 0; i < TcpImageSize; i += 3)
        edited[std::size_t(i)] = uint8_t(~edited[std::size_t(i)]);
    for (int i = 0; i < TcpImageSize; ++i)
        Module->Memory().SetData(i, edited[std::size_t(i)]);
    Write();
    EXPECT_EQ(Completed, 1);
    EXPECT_EQ(Simulated->Memory, Image());
    EXPECT_EQ(Image(), edited);
    EXPECT_EQ(ChangedBytes(), 0);
    EXPECT_EQ(Bus.Simulated.RequestCount(0xCA), Bulk() ? TcpImageSize / 4 : 0);
    EXPECT_TRUE(BusFree());
}

TEST_P(MemoryOverTcp, ALostAnswerIsAskedForAgainAfterTheTimeOut)
{
    Module->TimeoutTimer().setInterval(50);
    // At single speed the answer to the read of address 0x10 is lost once; at bulk speed the
    // whole dump is.
    const uint8_t lostCommand = Bulk() ? 0xCB : 0xFD;
    bool lost = false;
    Bus.Simulated.Faults().DropIf = [&](const TPacket& request) {
        const bool drop = !lost && request.Command() == lostCommand
                          && (Bulk() || (request.Data(1) << 8 | request.Data(2)) == 0x10);
        lost = lost || drop;
        return drop;
    };
    Read();
    EXPECT_TRUE(lost);
    EXPECT_EQ(Completed, 1);
    EXPECT_EQ(TimedOut, 0);
    EXPECT_EQ(Image(), Simulated->Memory);
    EXPECT_GE(Bus.Simulated.RequestCount(lostCommand), Bulk() ? 2 : TcpImageSize + 1);
}

TEST_P(MemoryOverTcp, AnAbortedTransferLeavesAConsistentImageThatALaterWriteCompletes)
{
    Read();
    const std::vector<uint8_t> original = Image();
    std::vector<uint8_t> edited = original;
    for (uint8_t& byte : edited)
        byte = uint8_t(byte ^ 0x5A);
    for (int i = 0; i < TcpImageSize; ++i)
        Module->Memory().SetData(i, edited[std::size_t(i)]);
    Module->SetOnlyWriteChanges(true);

    // The write is stopped halfway, while answers are still on their way.
    Bus.Simulated.SetAnswerDelay(2);
    Completed = 0;
    Progress = 0;
    Module->WriteMemory();
    ASSERT_TRUE(WaitUntil([&] { return Progress >= TcpImageSize / 2; }, 10000));
    Module->StopTransfer();
    EXPECT_EQ(TimedOut, 1);
    EXPECT_TRUE(BusFree());
    RunEventLoop(50); // late answers change nothing
    EXPECT_EQ(Completed, 0);
    EXPECT_EQ(Image(), edited);

    // Every byte the module confirmed is no longer changed; every other one still is.
    int confirmed = 0;
    for (int i = 0; i < TcpImageSize; ++i) {
        const bool changed = Module->Memory().Changed(i);
        confirmed += changed ? 0 : 1;
        if (!changed) {
            EXPECT_EQ(Simulated->Memory[std::size_t(i)], edited[std::size_t(i)]) << i;
        }
    }
    EXPECT_GE(confirmed, TcpImageSize / 2);
    EXPECT_LT(confirmed, TcpImageSize);

    // The next write sends only what is still changed and leaves the module byte-exact.
    Bus.Simulated.SetAnswerDelay(0);
    Write();
    EXPECT_EQ(Completed, 1);
    EXPECT_EQ(Simulated->Memory, edited);
    EXPECT_EQ(ChangedBytes(), 0);
}

// The peer goes while an unchanged image is written whole: the transfer ends with the bus, the
// bytes the module did not confirm count as changed, and a later connection gets none of its
// requests (nor is it locked to the module).
TEST_P(MemoryOverTcp, AWholeWriteCutOffByALostPeerEndsWithTheBusAndLeavesTheRestChanged)
{
    Read();
    ASSERT_EQ(ChangedBytes(), 0);
    Module->SetOnlyWriteChanges(false);
    Bus.Simulated.SetAnswerDelay(2);
    Completed = TimedOut = Progress = 0;
    Module->WriteMemory();
    ASSERT_TRUE(WaitUntil([&] { return Progress >= TcpImageSize / 2; }, 10000));
    static_cast<TSimulatedTcpBus&>(Bus.Simulated).DropClient();
    // Left running, it would resend soon after the new connection, well before its time-outs end it.
    Module->TimeoutTimer().setInterval(500);
    ASSERT_TRUE(WaitUntil([&] { return !Bus.Installation.Online(); }, 10000));
    EXPECT_FALSE(Module->TransferRunning());
    EXPECT_EQ(TimedOut, 1);
    EXPECT_EQ(Completed, 0);
    EXPECT_GT(ChangedBytes(), 0);
    EXPECT_LT(ChangedBytes(), TcpImageSize);
    EXPECT_EQ(Module->Memory().BytesChanged(), ChangedBytes());

    ASSERT_TRUE(Bus.Connect(0));
    Bus.Simulated.ClearRequests();
    EXPECT_TRUE(BusFree());
    // Neither a write nor, at single speed, its read-back.
    for (const uint8_t command : {Cmd::WriteMemoryBlock, Cmd::WriteMemory, Cmd::ReadMemory})
        EXPECT_EQ(Bus.Simulated.RequestCount(command), 0) << int(command);
}

// A second program that connects to the same bus leaves the first served: the second finds the
// module, and the first still reads it whole.
TEST_P(MemoryOverTcp, ASecondProgramOnTheBusLeavesTheFirstServed)
{
    TQuorix second;
    ASSERT_TRUE(OpenSimulatedBus(second, SimulatedTcpClient(static_cast<TSimulatedTcpBus&>(Bus.Simulated).Port()), 0));
    second.Scan(TcpModuleAddress, TcpModuleAddress);
    ASSERT_TRUE(WaitUntil([&] { return second.Modules().Count() == 1 && second.Modules().Item(0)->Detected(); }, 5000));
    Read();
    EXPECT_EQ(Completed, 1);
    EXPECT_EQ(TimedOut, 0);
    EXPECT_EQ(Image(), Simulated->Memory);
    EXPECT_TRUE(Bus.Installation.Online());
}
