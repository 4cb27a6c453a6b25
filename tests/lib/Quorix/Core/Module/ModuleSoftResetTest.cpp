/*
 * Follows a soft restart of a module over the bus: the frames sent to it, the answers that move it
 * on, and the events that end it. Start creates the module, hooks OnReset and begins a restart;
 * FromModule and OnBus then play the bus side, and Sent returns the frames written in reply. After
 * the module reports 65, a power-up from it, a clock request from another module or the timeout
 * ends the restart as succeeded. A last test covers which types count as blind modules.
 */
#include "Quorix/Core/Module/BlindModules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/ModuleSoftReset.h"
#include "Quorix/Core/Installation/Modules.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/TestModel.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class ModuleSoftReset : public ::testing::Test
{
protected:
    TTestModel* AddModule(TModuleType type)
    {
        auto module = TModule::CreateNew<TTestModel>(type);
        module->Addresses().SetMainAddress(0x21);
        // The type answer arrives before the module joins the installation, so it is already
        // detected when a restart begins.
        module->TranslatePacket(Frame(TPriority::yqLow, 0x21, {0xFF, uint8_t(type), 0, 0, 0, 0, 0, 0}));
        return static_cast<TTestModel*>(Online.Installation.Modules().Add(std::move(module)));
    }

    void Start(TModuleType type = TModuleType::KMQ28)
    {
        Module = AddModule(type);
        Reset = std::make_unique<TModuleSoftReset>(*Module);
        Reset->OnReset = [this](TModuleSoftReset* sender) {
            EXPECT_EQ(sender, Reset.get());
            ++Resets;
        };
        Reset->Reset();
    }

    void FromModule(std::vector<uint8_t> data) { OnBus(0x21, std::move(data)); }

    // A frame of any module on the bus.
    void OnBus(uint8_t address, std::vector<uint8_t> data)
    {
        const TPacket frame = Frame(TPriority::yqLow, address, std::move(data));
        // Only the first Size() bytes of the raw buffer go onto the bus.
        Online.Bus->Receive(std::vector<uint8_t>(frame.Raw().begin(), frame.Raw().begin() + frame.Size()));
    }

    // The frames written since the last call.
    QStringList Sent(int count)
    {
        const QStringList all = Online.Written(FSeen + count);
        RunEventLoop(5); // nothing more may follow
        // Read again after the event loop has run, so a surplus frame lands in the result and
        // makes the caller's comparison fail.
        const QStringList sent = Online.Written(0).mid(FSeen);
        FSeen = int(all.size());
        return sent;
    }

    TOnlineInstallation Online;
    TTestModel* Module = nullptr;
    // Refers to a module owned by Online; declared after it and therefore destroyed first.
    std::unique_ptr<TModuleSoftReset> Reset;
    int Resets = 0;

private:
    int FSeen = 0;
};

} // namespace

TEST_F(ModuleSoftReset, RestartsTheModuleThroughItsBootloader)
{
    Start();
    EXPECT_EQ(Sent(2), (QStringList{"F9 21: 60 01", "F9 21: 60"}));
    FromModule({0x61, 0x1C, 0x12, 0x34, 0x56, 0x78});
    // 0x1C is 28, the module's type. The reply repeats the type and the four bytes that followed
    // it.
    EXPECT_EQ(Sent(1), QStringList{"F9 21: 62 1C 12 34 56 78"});
    OnBus(0x40, {0xD7}); // a clock request before the exit ends nothing
    FromModule({0x65});
    EXPECT_EQ(Sent(2), (QStringList{"F9 21: 64 01", "F9 21: 64"}));
    EXPECT_EQ(Resets, 0);

    OnBus(0x40, {0xD7});
    EXPECT_EQ(Resets, 1);
    EXPECT_TRUE(Reset->Succeeded());
    EXPECT_EQ(Sent(2), (QStringList{"F8 21: 1B FF", "FB 21: FA FF"}));
    OnBus(0x40, {0xD7});
    FromModule({0xAB});
    // The restart has ended, so a later clock request and power-up do not report it a second time.
    EXPECT_EQ(Resets, 1);
}

TEST_F(ModuleSoftReset, PowerUpEndsTheRestartOnce)
{
    Start(TModuleType::KMQ08);
    Sent(2);
    FromModule({0x65});
    Sent(2);
    FromModule({0xAB});
    OnBus(0x40, {0xD7});
    EXPECT_EQ(Resets, 1);
    EXPECT_TRUE(Reset->Succeeded());
    // The first frame differs by type: 13 for this KMQ08, 1B for the KMQ28 in the other tests.
    EXPECT_EQ(Sent(2), (QStringList{"F8 21: 13 FF", "FB 21: FA FF"}));
}

TEST_F(ModuleSoftReset, BootloaderInfoOfAnotherTypeOrTooShortIsNotAnswered)
{
    Start();
    Sent(2);
    // In turn: type 08 instead of 1C, the right type with one byte missing, and a frame without a
    // command.
    FromModule({0x61, 0x08, 0x12, 0x34, 0x56, 0x78});
    FromModule({0x61, 0x1C, 0x12, 0x34, 0x56});
    FromModule({});
    EXPECT_TRUE(Sent(0).isEmpty());
}

TEST_F(ModuleSoftReset, AModuleThatNeverAnswersIsNotReportedRestarted)
{
    Start();
    Reset->SetResetTime(30);
    Reset->Reset(); // the time applies from the next restart on
    // Two opening frames from Start and two from the second Reset.
    Sent(4);
    ASSERT_TRUE(WaitUntil([&] { return Resets == 1; }, 2000));
    // The timeout ends the restart, but without a 65 it does not count as succeeded. The two
    // closing frames are sent all the same.
    EXPECT_FALSE(Reset->Succeeded());
    EXPECT_EQ(Sent(2), (QStringList{"F8 21: 1B FF", "FB 21: FA FF"}));
    // Twice the reset time, so a timer that kept repeating would raise the count.
    RunEventLoop(60);
    EXPECT_EQ(Resets, 1);

    // A module that left its bootloader and then said nothing has restarted.
    Reset->Reset();
    FromModule({0x65});
    ASSERT_TRUE(WaitUntil([&] { return Resets == 2; }, 2000));
    EXPECT_TRUE(Reset->Succeeded());
}

TEST_F(ModuleSoftReset, ANewRestartWaitsForItsOwnExit)
{
    Start();
    FromModule({0x65});
    FromModule({0xAB});
    ASSERT_EQ(Resets, 1);

    Reset->Reset();
    // The 65 of the first restart must not carry over: this clock request comes before the second
    // restart has seen its own exit.
    OnBus(0x40, {0xD7});
    EXPECT_EQ(Resets, 1);
    FromModule({0x65});
    OnBus(0x40, {0xD7});
    EXPECT_EQ(Resets, 2);
}

TEST_F(ModuleSoftReset, NothingEndsARestartThatWasNeverStarted)
{
    Module = AddModule(TModuleType::KMQ08);
    TModuleSoftReset reset(*Module);
    reset.OnReset = [&](TModuleSoftReset*) { ++Resets; };
    // The object exists and has its handler, but Reset was not called, so a power-up must neither
    // report nor send anything.
    FromModule({0xAB});
    EXPECT_EQ(Resets, 0);
    EXPECT_TRUE(Sent(0).isEmpty());
    EXPECT_EQ(reset.ResetTime(), 15000u);
}

TEST(BlindModules, FirstAndSecondGenerationOnly)
{
    for (TModuleType type : {TModuleType::KMQ03, TModuleType::KMQ09, TModuleType::KMQ28, TModuleType::KMQ29,
                             TModuleType::KMQ43, TModuleType::KMQ29_10})
        EXPECT_TRUE(IsBlindModule(TTestModel(type))) << int(type);
    // KMQ29_20 is refused although KMQ29 and KMQ29_10 are accepted: related type names do not
    // decide it.
    for (TModuleType type : {TModuleType::KMQ29_20, TModuleType::KMQ08, TModuleType::UNUSED})
        EXPECT_FALSE(IsBlindModule(TTestModel(type))) << int(type);
}
