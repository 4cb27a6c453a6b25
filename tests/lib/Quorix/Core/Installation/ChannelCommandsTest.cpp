/*
 * Checks the exact frames that the channel and module commands put on the bus. Each test builds
 * modules in an online installation, calls the command functions on some of their channels and
 * compares the text of the frames with what Sent() returns. Sent() also empties the record of
 * written frames, so each check covers only the commands since the one before. The expected texts
 * fix three choices: which address a command goes to, whether channels travel as one bit mask or
 * as one number per frame, and in what order several frames leave.
 */
#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/ChannelCommands.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "support/OnlineInstallation.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// An online installation; Sent() gives the frames that reached the bus since the last call.
class ChannelCommands : public ::testing::Test
{
protected:
    // A module at main address 0x21 with four channels (ids 1, 2, 4, 8; channel numbers 1 to 4)
    // and a second address 0x22.
    TTestModel* AddModule(TModuleType typeId, uint8_t mainAddress = 0x21)
    {
        // The raw pointer is taken before the move below hands the module to the installation; it
        // stays usable because the installation keeps the same object.
        auto owned = TModule::CreateNew<TTestModel>(typeId);
        TTestModel* module = owned.get();
        // Index 0 is the main address and index 1 the one above it. A channel stays on the main
        // address until a test calls SetAddressIdx(1).
        module->Addresses().SetCount(2);
        module->Addresses().SetMainAddress(mainAddress);
        module->Addresses().SetAddress(1, uint8_t(mainAddress + 1));
        AddTestChannels(*module, 4);
        // The internal id is the number that some module types get in place of a mask bit: channel
        // 3 goes out as 03 there, while its mask bit is 04.
        for (int i = 0; i < 4; ++i)
            module->Channels().Item(i)->SetInternalId(uint8_t(i + 1));
        Online.Installation.Modules().Add(std::move(owned));
        return module;
    }

    // Numbers start at 1 as in the frames, so channel 3 is item 2.
    static TChannel* Ch(TModule* module, int number) { return module->Channels().Item(number - 1); }

    // Sends a marker and waits for it: the send queue keeps the order, so every frame sent before
    // it has reached the bus then.
    QStringList Sent()
    {
        // This is the frame that RequestStatus() sends. The wait looks only at the last written
        // frame, so a test must not send this same frame itself as the one to check.
        static const QString marker = QStringLiteral("F8 00: 0E");
        Online.Installation.RequestStatus();
        WaitUntil([&] { return !Online.Bus->Written.empty() && Describe(Online.Bus->Written.back()) == marker; },
                  5000);
        QStringList frames;
        for (const TPacket& p : Online.Bus->Written)
            frames << Describe(p);
        // Emptied so that the next call starts from nothing; otherwise the old marker at the end
        // would satisfy its wait at once.
        Online.Bus->Written.clear();
        // The marker is the last frame and not part of what the test sent.
        frames.removeLast();
        return frames;
    }

    // Gives a frame as hexadecimal text: the first byte, the address, a colon and the data bytes,
    // as in "F8 21: 02 05".
    static QString Describe(const TPacket& p) { return TOnlineInstallation::Describe(p); }

    TOnlineInstallation Online;
};

// Runs every channel command on a module type that takes masks. The press state picks the position
// of the mask: 1 puts it first, 0 second and 2 third after the command byte 00. A 16-bit argument
// travels high byte first, so 0x1234 becomes 12 34.
TEST_F(ChannelCommands, EachSenderBuildsItsFrameWithTheBitMask)
{
    TTestModel* module = AddModule(TModuleType::KMQ08);
    // Both channels move to the second address to tell two groups of commands apart: relay, lock
    // and program step commands still go to the main address 0x21, the others follow the channels
    // to 0x22.
    Ch(module, 1)->SetAddressIdx(1);
    Ch(module, 3)->SetAddressIdx(1);
    const TChannelArray channels{Ch(module, 1), Ch(module, 3)};
    // Channels 1 and 3 at the second address 0x22: mask 0x05.
    const std::vector<std::pair<std::function<void()>, QString>> cases{
        {[&] { SimulateRelay(channels, true); }, "F8 21: 02 05"},
        {[&] { SimulateRelay(channels, false); }, "F8 21: 01 05"},
        {[&] { SimulatePress(channels, 1); }, "F8 22: 00 05 00 00"},
        {[&] { SimulatePress(channels, 0); }, "F8 22: 00 00 05 00"},
        {[&] { SimulatePress(channels, 2); }, "F8 22: 00 00 00 05"},
        {[&] { SetDimValue(channels, 0x80, 0x1234); }, "F8 22: 07 05 80 12 34"},
        {[&] { MoveBlind(channels, 0); }, "F8 22: 04 05"},
        {[&] { MoveBlind(channels, 1); }, "F8 22: 05 05 00 00 00"},
        {[&] { MoveBlind(channels, 2); }, "F8 22: 06 05 00 00 00"},
        {[&] { SetBlindPosition(channels, 0x40); }, "F8 22: 1C 05 40"},
        {[&] { SetBlindMode(channels, TBlindMode::amTwo); }, "FB 22: B3 05 02"},
        {[&] { LockChannels(channels, true); }, "F8 21: 12 05 FF FF FF"},
        {[&] { LockChannels(channels, false); }, "F8 21: 13 05"},
        {[&] { InhibitChannels(channels, true); }, "F8 22: 16 05 FF FF FF"},
        {[&] { InhibitChannels(channels, false); }, "F8 22: 17 05"},
        {[&] { ForceChannelsOff(channels, true); }, "F8 22: 12 05 FF FF FF"},
        {[&] { ForceChannelsOff(channels, false); }, "F8 22: 13 05"},
        {[&] { ForceChannelsOn(channels, true); }, "F8 22: 14 05 FF FF FF"},
        {[&] { ForceChannelsOn(channels, false); }, "F8 22: 15 05"},
        {[&] { ForceBlindUp(channels, true); }, "F8 22: 12 05 FF FF FF"},
        {[&] { ForceBlindUp(channels, false); }, "F8 22: 13 05"},
        {[&] { ForceBlindDown(channels, true); }, "F8 22: 14 05 FF FF FF"},
        {[&] { ForceBlindDown(channels, false); }, "F8 22: 15 05"},
        {[&] { InhibitBlindUp(channels); }, "F8 22: 18 05 FF FF FF"},
        {[&] { InhibitBlindDown(channels); }, "F8 22: 19 05 FF FF FF"},
        {[&] { SetChannelProgramStepsEnabled(channels, true); }, "FB 21: B2 05"},
        {[&] { SetChannelProgramStepsEnabled(channels, false); }, "FB 21: B1 05 FF FF FF"},
        {[&] { SetChannelsColor(channels, 0x10, 1, 2, 3, 4); }, "F8 22: 1E 05 10 01 02 03 04"},
    };
    // Each case is drained before the next one runs, so a command that sends nothing, or one frame
    // too many, fails in its own case and does not shift the later ones.
    for (const auto& [send, expected] : cases) {
        send();
        EXPECT_EQ(Sent(), QStringList{expected});
    }
}

TEST_F(ChannelCommands, UnknownPressStateOrBlindDirectionSendsNothing)
{
    TTestModel* module = AddModule(TModuleType::KMQ08);
    // States 0 to 2 have a frame; 3 is the first value above them, and the -1 below lies just
    // under the blind directions 0 to 2.
    SimulatePress({Ch(module, 1)}, 3);
    MoveBlind({Ch(module, 1)}, -1);
    // The marker inside Sent() still arrives, so the empty list means that nothing was sent, not
    // that the frames were read too early.
    EXPECT_EQ(Sent(), QStringList{});
}

TEST_F(ChannelCommands, ChannelNumberModulesGetOneFramePerChannel)
{
    TTestModel* module = AddModule(TModuleType::KMQ16_20);
    SimulateRelay({Ch(module, 1), Ch(module, 3)}, true);
    // This type gets the channel number, 01 and 03, where a mask type would get the single frame
    // 02 05. The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(Sent(), (QStringList{"F8 21: 02 01", "F8 21: 02 03"}));
    SimulatePress({Ch(module, 1), Ch(module, 3)}, 1); // always the mask
    EXPECT_EQ(Sent(), QStringList{"F8 21: 00 05 00 00"});
}

TEST_F(ChannelCommands, AnalogModuleTakesNumbersOnlyForLockDimValueAndProgramSteps)
{
    TTestModel* module = AddModule(TModuleType::KMQ46);
    const TChannelArray channels{Ch(module, 1), Ch(module, 3)};
    LockChannels(channels, true);
    // Two frames with the numbers 01 and 03; a mask would have given one frame with 05.
    EXPECT_EQ(Sent(), (QStringList{"F8 21: 12 01 FF FF FF", "F8 21: 12 03 FF FF FF"}));
    SetDimValue(channels, 0x10, 0);
    EXPECT_EQ(Sent(), (QStringList{"F8 21: 07 01 10 00 00", "F8 21: 07 03 10 00 00"}));
    SetChannelProgramStepsEnabled(channels, true);
    EXPECT_EQ(Sent(), (QStringList{"FB 21: B2 01", "FB 21: B2 03"}));
    ForceChannelsOn(channels, true);
    InhibitChannels(channels, true);
    // Forcing and inhibiting keep the mask on this type: 01 for channel 1 and 04 for channel 3
    // make 05 in one frame each.
    EXPECT_EQ(Sent(), (QStringList{"F8 21: 14 05 FF FF FF", "F8 21: 16 05 FF FF FF"}));
}

TEST_F(ChannelCommands, GroupsFollowTheOrderInWhichModulesAndAddressesFirstAppear)
{
    TTestModel* first = AddModule(TModuleType::KMQ08, 0x21);
    TTestModel* second = AddModule(TModuleType::KMQ08, 0x31);
    Ch(first, 2)->SetAddressIdx(1);
    // The channels are mixed on purpose. Channel 1 of the second module opens the group for 0x31,
    // and its channel 4 joins that group later: 01 + 08 = 09. Channels 1 and 3 of the first module
    // share 0x21 with mask 05, and channel 2 sits alone at 0x22 with mask 02.
    SetDimValue({Ch(second, 1), Ch(first, 1), Ch(first, 2), Ch(second, 4), Ch(first, 3)}, 0x20, 0);
    EXPECT_EQ(Sent(), (QStringList{"F8 31: 07 09 20 00 00", "F8 21: 07 05 20 00 00", "F8 22: 07 02 20 00 00"}));
    // Both address groups of the first module go to its main address.
    SimulateRelay({Ch(first, 1), Ch(first, 2), Ch(first, 3)}, false);
    // The groups are still formed by channel address and not merged afterwards: two frames with 05
    // and 02 go to 0x21, not one with 07.
    EXPECT_EQ(Sent(), (QStringList{"F8 21: 01 05", "F8 21: 01 02"}));
}

TEST_F(ChannelCommands, DaliChannelsGoToTheGatewaysMainAddressOneFramePerChannel)
{
    TTestModel* gateway = AddModule(TModuleType::KMDALI, 0x40);
    // Channels 2 and 4 get the second address 0x41, yet the frames below all go to 0x40: this
    // module type ignores the address index.
    Ch(gateway, 2)->SetAddressIdx(1);
    Ch(gateway, 4)->SetAddressIdx(1);
    SetDimValue({Ch(gateway, 1), Ch(gateway, 2), Ch(gateway, 4)}, 0xFE, 0x0001);
    // The byte after 07 is a channel number, as channel 4 shows: it is sent as 04, while its mask
    // bit would be 08.
    EXPECT_EQ(Sent(), (QStringList{"F8 40: 07 01 FE 00 01", "F8 40: 07 02 FE 00 01", "F8 40: 07 04 FE 00 01"}));
}

TEST_F(ChannelCommands, FirstAndSecondGenerationBlindModulesTakeTheBlindLockCommands)
{
    TTestModel* first = AddModule(TModuleType::KMQ09, 0x21);
    TTestModel* second = AddModule(TModuleType::KMQ29, 0x31);
    TTestModel* generation20 = AddModule(TModuleType::KMQ29_20, 0x41);
    // One call covers three modules and is split into one frame for each. KMQ09 and KMQ29 get 1A
    // to lock and 1B to unlock, KMQ29_20 gets 12 and 13. Only the lock frames carry the three FF
    // bytes.
    LockChannels({Ch(first, 1), Ch(second, 2), Ch(generation20, 1)}, true);
    EXPECT_EQ(Sent(), (QStringList{"F8 21: 1A 01 FF FF FF", "F8 31: 1A 02 FF FF FF", "F8 41: 12 01 FF FF FF"}));
    LockChannels({Ch(first, 1), Ch(second, 2), Ch(generation20, 1)}, false);
    EXPECT_EQ(Sent(), (QStringList{"F8 21: 1B 01", "F8 31: 1B 02", "F8 41: 13 01"}));

    // Locking the whole module sends the mask FF whatever the number of channels, here four, and
    // picks the command byte by module type as above.
    for (TTestModel* module : {first, second, generation20}) {
        LockAllChannels(*module, true);
        LockAllChannels(*module, false);
    }
    // All six frames are read at once, so this also checks that lock comes before unlock for each
    // module in turn.
    EXPECT_EQ(Sent(), (QStringList{"F8 21: 1A FF FF FF FF", "F8 21: 1B FF", "F8 31: 1A FF FF FF FF", "F8 31: 1B FF",
                                   "F8 41: 12 FF FF FF FF", "F8 41: 13 FF"}));
}

TEST_F(ChannelCommands, ModuleCommandsGoToTheMainAddress)
{
    TTestModel* module = AddModule(TModuleType::KMQ06_20, 0x50);
    TColorPalette white;
    white.SetInitial("White", 0x10, 0xFF, 0xFF, 0xFF, 0);
    TColorPalette red;
    red.SetInitial("Red", 0x10, 0xFF, 0x00, 0x00, 0);
    // The test mode byte has one bit for the given index: 3 gives 08 and 7 gives 80. Indexes
    // outside 0 to 7 give 00, as does switching off; they need a range check, since C++ leaves a
    // shift by -1 or 40 undefined. The white palette sends its 0x10 as 90, with the top bit set,
    // and the red one as 10. In the preview frames the value 0x03 goes out as 63 in the first case
    // and as 00 in the second.
    const std::vector<std::pair<std::function<void()>, QString>> cases{
        {[&] { SetProgramStepsEnabled(*module, true); }, "FB 50: B2 FF"},
        {[&] { SetProgramStepsEnabled(*module, false); }, "FB 50: B1 FF FF FF FF"},
        {[&] { SetFeedbackLeds(*module, true); }, "FB 50: F6 FF"},
        {[&] { SetFeedbackLeds(*module, false); }, "FB 50: F5 FF"},
        {[&] { SendTestModeCommand(*module, 3, true); }, "FB 50: B5 08"},
        {[&] { SendTestModeCommand(*module, 3, false); }, "FB 50: B5 00"},
        {[&] { SendTestModeCommand(*module, 7, true); }, "FB 50: B5 80"},
        {[&] { SendTestModeCommand(*module, 8, true); }, "FB 50: B5 00"},
        {[&] { SendTestModeCommand(*module, 40, true); }, "FB 50: B5 00"},
        {[&] { SendTestModeCommand(*module, -1, true); }, "FB 50: B5 00"},
        {[&] { SetLedPaletteColor(*module, white, 5); }, "FB 50: D4 05 90 FF FF FF"},
        {[&] { SetLedPaletteColor(*module, red, 6); }, "FB 50: D4 06 10 FF 00 00"},
        {[&] { ShowLedColorPreview(*module, true, false, 0x03); }, "FB 50: D4 0F FF 63"},
        {[&] { ShowLedColorPreview(*module, false, true, 0x03); }, "FB 50: D4 8F FF 00"},
    };
    for (const auto& [send, expected] : cases) {
        send();
        EXPECT_EQ(Sent(), QStringList{expected});
    }
}

} // namespace
