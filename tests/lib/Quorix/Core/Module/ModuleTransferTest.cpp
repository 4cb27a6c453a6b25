/*
 * Drives reads and writes of a module's memory image over a simulated bus and checks the frames
 * sent, the events reported and the bytes that end up on both sides. The fixture puts one module
 * in an installation, hooks a link to record events, and gives the bus a simulated counterpart
 * with a known image. A test first feeds in a build number with Detect, then starts a transfer;
 * replies come from the simulation through the event loop when Answering is set, or by hand
 * through Reply. The build, the range and the protected bytes decide whether the transfer goes as
 * one dump, in blocks of four or in single bytes.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/Exception.h"
#include "Quorix/Memory.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/SimulatedBus.h"
#include "support/TestModel.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr uint8_t ModuleAddress = 0x20;
constexpr int ImageSize = 32;
// Tests that wait for time-outs shorten them, though not so far that a slow reply on a busy machine
// looks lost; the others keep them long enough that no time-out comes between a request and the
// reply the test gives by hand.
constexpr int ShortTimeout = 150;
constexpr int LongTimeout = 5000;

// A module of the installation on a loop bus; a simulated module answers its requests when the
// test lets it.
class ModuleTransfer : public ::testing::Test
{
protected:
    void SetUp() override { Use(TModuleType::KMQ08, ImageSize); }
    // The link is destroyed before Online, because members go in reverse order of declaration, so
    // it must leave the module's list while both still exist.
    void TearDown() override { Module->ModuleLinks().Remove(&Link); }

    // Replaces the module under test and its simulated counterpart. SetUp has already called it
    // once, so a test that needs another type or size calls it again, and must then repeat Detect
    // and ShortenTimeout, since the new module starts undetected by the test and with LongTimeout.
    void Use(TModuleType type, int size)
    {
        if (Module)
            Online.Installation.Modules().RemoveAndFree(Module);
        auto module = TModule::CreateNew<TTestModel>(type, size);
        module->Addresses().SetMainAddress(ModuleAddress);
        // The installation takes over the module; the fixture keeps only a plain pointer to it.
        Module = static_cast<TTestModel*>(Online.Installation.Modules().Add(std::move(module)));
        Module->TimeoutTimer().setInterval(LongTimeout);
        Module->KeepImage();
        Link.OnTransferStart = [this](TModule*, TTransfer&) { Events.push_back("start"); };
        Link.OnTransfer = [this](TModule*, TTransferMode, int) { ++Progress; };
        Link.OnTransferComplete = [this](TModuleLinks*, TModule*) { Events.push_back("complete"); };
        Link.OnTransferTimeout = [this](TModuleLinks*, TModule*) { Events.push_back("timeout"); };
        Module->ModuleLinks().Add(&Link);
        std::vector<uint8_t> image;
        // Byte i holds 3 * i + 1, so a 32-byte image runs from 1 to 94. Every byte differs from
        // its neighbours, which exposes a block stored at the wrong address, and 0xAA never
        // occurs, so tests can use it as a foreign value.
        for (int i = 0; i < size; ++i)
            image.push_back(uint8_t(3 * i + 1));
        // Starting from an empty simulation keeps the module of an earlier call from answering
        // too.
        Simulated = TSimulatedModules();
        Simulated.Add({type, ModuleAddress, 0, 0, 0, image});
        // A request is recorded by the bus whether or not it is answered. Lose is asked only while
        // Answering is set, so a counter inside it counts just the requests that could get a
        // reply.
        Online.Bus->OnWrite = [this](TPacket& request) {
            if (!Answering || (Lose && Lose(request)))
                return;
            // Replies are queued rather than delivered here, so they arrive from the event loop
            // after the write has returned. This lets a test look at the state between a request
            // and its reply.
            for (const TPacket& answer : Simulated.Answer(request))
                QMetaObject::invokeMethod(Online.Bus, [this, answer] { Reply(answer); }, Qt::QueuedConnection);
        };
    }

    void ShortenTimeout() { Module->TimeoutTimer().setInterval(ShortTimeout); }

    // The module answers a module-type request with the build: it is detected and takes the build.
    void Detect(int build)
    {
        // The build travels as two bytes, high byte first: 0x0736 becomes 07 36. The frame goes
        // straight to the module, so nothing needs to pass the event loop before the checks below.
        Module->TranslatePacket(
            Frame(TPriority::yqLow, ModuleAddress, {0xFF, uint8_t(Module->TypeId()), 0, 0, 0, uint8_t(build >> 8), uint8_t(build), 0}));
        // A failed ASSERT leaves only this helper; the calling test still goes on.
        ASSERT_TRUE(Module->Detected());
        ASSERT_EQ(Module->Build(), build);
    }

    // A frame from the module, through the installation's receive road.
    void Reply(const TPacket& frame)
    {
        // Only the first Size() bytes of the raw buffer belong to the frame.
        Online.Bus->Receive({frame.Raw().begin(), frame.Raw().begin() + frame.Size()});
    }
    void Reply(std::vector<uint8_t> data) { Reply(Frame(TPriority::yqLow, ModuleAddress, std::move(data))); }

    QStringList Sent()
    {
        QStringList frames;
        for (const TPacket& p : Online.Bus->Written)
            frames << TOnlineInstallation::Describe(p);
        return frames;
    }
    // Counts everything recorded so far, so an event from an earlier transfer satisfies the wait
    // at once. Clear Events before waiting for the same event a second time.
    bool WaitFor(const char* event, int count = 1)
    {
        return WaitUntil([&] { return std::count(Events.begin(), Events.end(), event) >= count; }, 5000);
    }
    // The bus is locked to the module: a frame to another address would not leave the program.
    bool BusLocked() { return !Online.Installation.BusWrapper().PassesLock(0x30); }
    std::vector<uint8_t> Image() const
    {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < Module->Memory().Size(); ++i)
            bytes.push_back(Module->Memory().Data(i));
        return bytes;
    }

    TOnlineInstallation Online;
    TTestModel* Module = nullptr;
    TModuleLink Link;
    TSimulatedModules Simulated;
    // Off by default: requests then stay unanswered until the test replies itself or the time-out
    // comes.
    bool Answering = false;
    // The answers to the requests it picks are lost.
    std::function<bool(const TPacket& request)> Lose;
    // Starts, completions and time-outs in the order they were reported; OnTransfer calls are only
    // counted, in Progress.
    std::vector<std::string> Events;
    int Progress = 0;
};

} // namespace

TEST_F(ModuleTransfer, AWholeImageAtBulkSpeedIsOneDump)
{
    Detect(0x0736);
    Answering = true;
    Module->ReadMemory();
    // Still before the event loop runs, so no reply can have ended the transfer yet.
    EXPECT_TRUE(BusLocked());
    ASSERT_TRUE(WaitFor("complete"));
    EXPECT_EQ(Sent(), QStringList{"FB 20: CB"});
    EXPECT_EQ(Image(), Simulated.Module(ModuleAddress)->Memory);
    EXPECT_TRUE(Module->Memory().SnapshotVerified(ImageSize - 1));
    EXPECT_EQ(Events, (std::vector<std::string>{"start", "complete"}));
    // Progress is reported once per byte, not once per received block.
    EXPECT_EQ(Progress, ImageSize);
    EXPECT_FALSE(Module->TimeoutTimer().isActive());
    EXPECT_FALSE(BusLocked());
}

TEST_F(ModuleTransfer, AProtectedFirstByteHoldsTheDumpUntilTheTimeOutResumesInBlocks)
{
    Detect(0x0736);
    ShortenTimeout();
    // With address 0 unreadable no dump request goes out at all: the first frame on the bus is the
    // block request for address 1, sent after the time-out.
    Module->Memory().ReadProtect(0, true);
    Answering = true;
    Module->ReadMemory();
    ASSERT_TRUE(WaitFor("complete"));
    // Blocks from the first readable address, single bytes for the last three.
    EXPECT_EQ(Sent(), (QStringList{"FB 20: C9 00 01", "FB 20: C9 00 05", "FB 20: C9 00 09", "FB 20: C9 00 0D",
                                   "FB 20: C9 00 11", "FB 20: C9 00 15", "FB 20: C9 00 19", "FB 20: FD 00 1D",
                                   "FB 20: FD 00 1E", "FB 20: FD 00 1F"}));
    EXPECT_EQ(Module->Transfer().AddrFrom, 1);
}

TEST_F(ModuleTransfer, AReadEndsWithTheLastReadableByte)
{
    // With this build the range is read in single bytes, where 0x0736 gives blocks.
    Detect(0x0700);
    Module->Memory().ReadProtect(5, 7, true);
    Answering = true;
    Module->ReadMemory(0, 7);
    ASSERT_TRUE(WaitFor("complete"));
    EXPECT_EQ(Sent(), (QStringList{"FB 20: FD 00 00", "FB 20: FD 00 01", "FB 20: FD 00 02", "FB 20: FD 00 03",
                                   "FB 20: FD 00 04"}));
    // The protected addresses 5 to 7 count as progress although they are never requested: five
    // requests, eight steps.
    EXPECT_EQ(Progress, 8);
}

TEST_F(ModuleTransfer, ASingleByteWriteIsReadBackAndADifferentEchoLeavesTheByteChanged)
{
    Detect(0x0700);
    TModuleMemory& memory = Module->Memory();
    // Making the snapshot equal to the image leaves no byte changed, so the two edits below are
    // the only ones to write.
    for (int i = 0; i < ImageSize; ++i)
        memory.SetSnapshotData(i, memory.Data(i));
    memory.SetData(2, 0x55);
    memory.SetData(3, 0x66);
    Module->SetOnlyWriteChanges(true);
    Module->WriteMemory(2, 3);
    EXPECT_EQ(Online.Written(2), (QStringList{"FB 20: FC 00 02 55", "FB 20: FD 00 02"}));
    // The module echoes 0x54 where 0x55 was written. The write does not stop or retry; it moves on
    // to address 3, and byte 2 keeps its changed mark.
    Reply({0xFE, 0x00, 0x02, 0x54});
    EXPECT_EQ(Online.Written(4).mid(2), (QStringList{"FB 20: FC 00 03 66", "FB 20: FD 00 03"}));
    Reply({0xFE, 0x00, 0x03, 0x66});
    // The write started at its first address twice: at the start, and when that byte was answered.
    EXPECT_EQ(Events, (std::vector<std::string>{"start", "start", "complete"}));
    EXPECT_TRUE(memory.Changed(2));
    EXPECT_FALSE(memory.Changed(3));
    EXPECT_EQ(memory.BytesChanged(), 1);
}

TEST_F(ModuleTransfer, AWriteOfOnlyChangesOfAnUnchangedImageSendsNothing)
{
    Detect(0x0736);
    for (int i = 0; i < ImageSize; ++i)
        Module->Memory().SetSnapshotData(i, Module->Memory().Data(i));
    Module->SetOnlyWriteChanges(true);
    Module->WriteMemory();
    EXPECT_EQ(Events, (std::vector<std::string>{"start", "complete"}));
    // Gives any frame still waiting in the event loop the chance to reach the bus before the check
    // that none did.
    RunEventLoop(20);
    EXPECT_TRUE(Online.Bus->Written.empty());
}

TEST_F(ModuleTransfer, AFullWriteInBlocksClearsTheChangeMarker)
{
    Use(TModuleType::KMQ19, 8);
    Detect(0x0736);
    for (int i = 0; i < 8; ++i)
        Module->Memory().SetData(i, uint8_t(0x10 + i));
    Module->Memory().WriteProtect(7, true);
    Answering = true;
    Module->WriteMemory();
    ASSERT_TRUE(WaitFor("complete"));
    // Eight bytes make two blocks. The write-protected byte 7 is sent as 00 and not as the 0x17
    // set above, because a block always carries four bytes.
    EXPECT_EQ(Sent(), (QStringList{"FB 20: CA 00 00 10 11 12 13", "FB 20: CA 00 04 14 15 16 00"}));
    EXPECT_EQ(Simulated.Module(ModuleAddress)->Memory, Bytes("10 11 12 13 14 15 16 00"));
    EXPECT_EQ(Module->Memory().BytesChanged(), 0);
}

TEST_F(ModuleTransfer, UnansweredRequestsAreResentAndTheSixthTimeOutStops)
{
    // Up to build 1400 the third time-out in a row goes on in single bytes.
    for (const auto& [build, resent] : {std::pair{0x1400, "FB 20: FD 00 00"}, std::pair{0x1401, "FB 20: C9 00 00"}}) {
        SCOPED_TRACE(build);
        Use(TModuleType::KMQ08, ImageSize);
        // The bus and the event list outlive the replaced module, so the frames and events of the
        // previous build must go.
        Online.Bus->Written.clear();
        Events.clear();
        Detect(build);
        ShortenTimeout();
        Module->ReadMemory(0, 15);
        ASSERT_TRUE(WaitFor("timeout"));
        const QStringList sent = Sent();
        ASSERT_EQ(sent.size(), 6);
        EXPECT_EQ(sent.mid(0, 3), QStringList(3, QStringLiteral("FB 20: C9 00 00")));
        EXPECT_EQ(sent.mid(3), QStringList(3, QString(resent)));
        EXPECT_EQ(Events, (std::vector<std::string>{"start", "timeout"}));
        EXPECT_FALSE(Module->Transfer().Active);
        EXPECT_FALSE(Module->TimeoutTimer().isActive());
        EXPECT_FALSE(BusLocked());
    }
}

TEST_F(ModuleTransfer, ALostReplyIsAskedForAgainAndTheReadGoesOn)
{
    Detect(0x0736);
    ShortenTimeout();
    Answering = true;
    int asked = 0;
    // Drops only the second reply, the one for address 8. One time-out repeats that same block
    // request, and the read stays in blocks.
    Lose = [&asked](const TPacket&) { return ++asked == 2; };
    Module->ReadMemory(4, ImageSize - 1);
    ASSERT_TRUE(WaitFor("complete"));
    EXPECT_EQ(Sent().mid(0, 3), (QStringList{"FB 20: C9 00 04", "FB 20: C9 00 08", "FB 20: C9 00 08"}));
    EXPECT_EQ(Events, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(Image()[ImageSize - 1], Simulated.Module(ModuleAddress)->Memory[ImageSize - 1]);
}

TEST_F(ModuleTransfer, RepliesOutsideTheImageOrTooShortRaiseAndChangeNothing)
{
    Detect(0x0736);
    // Returns the message of the exception that was raised, or an empty string if there was none.
    const auto message = [](const std::function<void()>& handle) {
        try {
            handle();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    // Even without a transfer.
    EXPECT_EQ(message([&] { Module->HandleMemoryBlock(Frame(TPriority::yqLow, ModuleAddress, {0xCC, 0x00, 0x20, 1, 2, 3, 4})); }),
              "Out of bounds: " + Module->FullCaption());
    Module->ReadMemory(0, 3);
    Online.Written(1);
    // Each frame is one byte short: FE needs a data byte after the address, CC needs four and has
    // three.
    for (const auto& data : {Bytes("FE 00 00"), Bytes("CC 00 00 01 02 03")}) {
        const TPacket frame = Frame(TPriority::yqLow, ModuleAddress, data);
        EXPECT_TRUE(message([&] { Module->TranslatePacket(frame); }).startsWith("Frame too short: "));
        // Through the receive road the failure ends with the frame.
        Reply(frame);
    }
    EXPECT_EQ(Module->Transfer().Addr, 0);
    EXPECT_EQ(Progress, 0);
    // The rejected frames left the transfer waiting at address 0, so a correct block still
    // completes it.
    Reply({0xCC, 0x00, 0x00, 9, 8, 7, 6});
    EXPECT_EQ(Image()[3], 6);
    EXPECT_EQ(Events, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(ModuleTransfer, AnotherToolsDumpIsCapturedAndCannotLockTheBusForGood)
{
    Detect(0x0736);
    ShortenTimeout();
    // Another tool asks for a dump: the module's blocks fill the image, and nothing is sent.
    Module->TranslatePacket(Frame(TPriority::yqLow, ModuleAddress, {0xCB}));
    EXPECT_FALSE(Module->Transfer().HasInitiated);
    // The simulation is asked directly instead of through the bus, so the list of sent frames
    // stays empty.
    for (const TPacket& block : Simulated.Answer(Frame(TPriority::yqLow, ModuleAddress, {0xCB})))
        Reply(block);
    EXPECT_EQ(Events, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(Image(), Simulated.Module(ModuleAddress)->Memory);

    // A dump that stops halfway times out like any transfer and releases the bus.
    Events.clear();
    Module->TranslatePacket(Frame(TPriority::yqLow, ModuleAddress, {0xCB}));
    // Four of the 32 bytes arrive, then nothing more.
    Reply({0xCC, 0x00, 0x00, 1, 2, 3, 4});
    EXPECT_TRUE(BusLocked());
    ASSERT_TRUE(WaitFor("timeout"));
    EXPECT_FALSE(BusLocked());
    EXPECT_TRUE(Sent().isEmpty()); // no request
}

TEST_F(ModuleTransfer, StoppingAProtectedModulesTransferStopsItsTimer)
{
    Detect(0x0736);
    ShortenTimeout();
    Module->ReadMemory(0, 3);
    // Protection comes on while the read is under way, so the stop has to work on a module that is
    // already protected.
    Module->SetWriteProtected(true);
    Module->StopTransfer();
    EXPECT_FALSE(Module->TimeoutTimer().isActive());
    // Long enough for five time-outs; a timer left running would add to the events, where only the
    // stop itself may report a timeout.
    RunEventLoop(5 * ShortTimeout);
    EXPECT_EQ(Events, (std::vector<std::string>{"start", "timeout"}));
}

TEST_F(ModuleTransfer, LateBlocksDoNotCompleteATransferTwice)
{
    Detect(0x0736);
    ShortenTimeout();
    Answering = true;
    Module->ReadMemory(0, 15);
    ASSERT_TRUE(WaitFor("complete"));
    // The read covered addresses 0 to 15, so both late replies are for address 16, just past its
    // end.
    Reply({0xCC, 0x00, 0x10, 0xAA, 0xAA, 0xAA, 0xAA});
    Reply({0xFE, 0x00, 0x10, 0xAA});
    RunEventLoop(2 * ShortTimeout);
    EXPECT_EQ(Events, (std::vector<std::string>{"start", "complete"}));
    EXPECT_NE(Image()[16], 0xAA);
}

TEST_F(ModuleTransfer, AProtectedModuleCompletesAtOnceWithoutRequests)
{
    Detect(0x0736);
    Module->SetWriteProtected(true);
    Module->ReadMemory();
    // No start is reported, only the completion, and it comes before ReadMemory returns.
    EXPECT_EQ(Events, (std::vector<std::string>{"complete"}));
    Module->WriteMemory();
    EXPECT_EQ(Events, (std::vector<std::string>{"complete", "complete"}));
    // Replies of a protected module are not taken.
    Reply({0xFE, 0x00, 0x00, 0xAA});
    RunEventLoop(2 * ShortTimeout);
    EXPECT_TRUE(Online.Bus->Written.empty());
    EXPECT_NE(Image()[0], 0xAA);
}
