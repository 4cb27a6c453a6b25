/*
 * Checks which channels or modules a detector reports for frames arriving from the bus. The
 * fixture attaches the detector to the bus wrapper, switches it on and lets its two callbacks
 * write short texts into one shared list. Receive() empties that list, feeds one frame in and
 * returns what was added, so each expectation stands for a single frame.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Detector.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/IO/BusWrapper.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A detector on an online installation with a module at 0x21 (channels with ids 1, 2, 4; the
// third channel local) and an analog module at 0x30. Receive() hands a frame to the bus.
class Detector : public ::testing::Test
{
protected:
    Detector()
    {
        Module = AddModule(TModuleType::KMQ08, 0x21);
        AddTestChannels(*Module, 3);
        Analog = AddModule(TModuleType::KMQ46, 0x30);
        AddTestChannels(*Analog, 1);
        // Both steps are needed: without a bus wrapper, or while inactive, the detector reports
        // nothing, as the later tests show.
        Subject.SetBusWrapper(&Online.Installation.BusWrapper());
        Subject.SetActive(true);
        Subject.OnChannelDetected = [this](TModule* sender, TChannel* channel) {
            // The address is written in hexadecimal and the channel id in decimal, so "21/4" is
            // the channel with id 4 of the module at 0x21.
            Reports << QStringLiteral("%1/%2").arg(sender->MainAddress(), 2, 16).arg(channel->Id());
        };
        Subject.OnModuleDetected = [this](TDetector* sender, TModule* module) {
            EXPECT_EQ(sender, &Subject);
            Reports << QStringLiteral("module %1").arg(module->MainAddress(), 2, 16);
        };
    }

    TTestModel* AddModule(TModuleType type, uint8_t address)
    {
        auto owned = TModule::CreateNew<TTestModel>(type);
        owned->Addresses().SetMainAddress(address);
        // The cast back is valid because the object was created as a TTestModel just above.
        return static_cast<TTestModel*>(Online.Installation.Modules().Add(std::move(owned)));
    }

    QStringList Receive(uint8_t address, std::vector<uint8_t> data)
    {
        Reports.clear();
        const TPacket frame = Frame(TPriority::yqLow, address, std::move(data));
        // Only the first Size() bytes of the raw buffer belong to the frame. The reports are read
        // right after this call, so the detector must run within it and not later from the event
        // loop.
        Online.Bus->Receive(std::vector<uint8_t>(frame.Raw().begin(), frame.Raw().begin() + frame.Size()));
        return Reports;
    }

    TOnlineInstallation Online;
    TTestModel* Module = nullptr;
    TTestModel* Analog = nullptr;
    // Declared after Online because it is built from that installation's module list; it is also
    // destroyed before it.
    TDetector Subject{Online.Installation.Modules()};
    QStringList Reports;
};

TEST_F(Detector, ReportsTheChannelsThatAStatusFrameNames)
{
    // The mask 05 is 01 + 04, so ids 1 and 4 are reported in that order.
    EXPECT_EQ(Receive(0x21, {0x00, 0x05}), (QStringList{"21/1", "21/4"}));
    EXPECT_EQ(Receive(0x21, {0xEC, 0x02, 0x00}), QStringList{"21/2"});
    // For EA and EE the channel is fixed: id 1 is reported with a second byte of 00 as well as 07.
    EXPECT_EQ(Receive(0x21, {0xEA, 0x00, 0x00}), QStringList{"21/1"});
    EXPECT_EQ(Receive(0x21, {0xEE, 0x07}), QStringList{"21/1"});
    EXPECT_EQ(Receive(0x21, {0xED, 0x07}), QStringList{});
    // The same frame is reported by the analog module below, as a module and not as a channel, so
    // the module type decides.
    EXPECT_EQ(Receive(0x21, {0xB8, 0x01}), QStringList{});
    EXPECT_EQ(Receive(0x30, {0xB8, 0x01}), QStringList{"module 30"});
}

TEST_F(Detector, IgnoresWhatItCannotPlace)
{
    // The option is set only in this test; elsewhere the third channel is reported like the
    // others.
    Module->Channels().Item(2)->SetOptions({TChannelOption::coLocal});
    EXPECT_EQ(Receive(0x21, {0x00, 0x07}), (QStringList{"21/1", "21/2"})); // the local channel is left out
    EXPECT_EQ(Receive(0x22, {0x00, 0x01}), QStringList{});                 // no module holds the address
    EXPECT_EQ(Receive(0x21, {0x00}), QStringList{});                       // no mask byte
    EXPECT_EQ(Receive(0x21, {0xEC}), QStringList{});
    EXPECT_EQ(Receive(0x21, {}), QStringList{});                           // no command
    // Comes last because it silences the detector; the next frame would otherwise give "21/1".
    Subject.SetActive(false);
    EXPECT_EQ(Receive(0x21, {0x00, 0x01}), QStringList{});
}

TEST_F(Detector, FollowsItsBusWrapper)
{
    // The constructor has already set this wrapper. A second registration would deliver each frame
    // twice and report "21/1" two times.
    Subject.SetBusWrapper(&Online.Installation.BusWrapper()); // registered once only
    EXPECT_EQ(Receive(0x21, {0x00, 0x01}), QStringList{"21/1"});
    // Null detaches the detector, which is still active, so the silence below comes from the
    // missing wrapper alone.
    Subject.SetBusWrapper(nullptr);
    EXPECT_EQ(Receive(0x21, {0x00, 0x01}), QStringList{});
}

} // namespace
