/*
 * Feeds raw bus packets and memory images to one door bell interface module and checks what its
 * channels, programs and captions make of them. Each test gets a fresh fixture with the module at
 * address 0x20, so no status carries over between tests. Packets go in through Receive and change
 * the channel objects, while settings travel through Serialize and Deserialize over the module's
 * memory. Within a test the steps build on each other, so their order matters.
 */
#include "SensorFixture.h"

#include "Quorix/Core/Models/DoorBellInterface.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Exceptions.h"
#include "Quorix/IO/Packet.h"
#include "support/PacketHelpers.h"
#include "support/StatusCounter.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class DoorBellInterface : public SensorFixture
{
protected:
    DoorBellInterface() { Module = Add<TKMQ47>(0x20, 0x1000); }

    // Hides the fixture's two-argument version and fills in the module, so the tests pass only the
    // packet bytes, with the command byte first.
    void Receive(std::vector<uint8_t> data) { SensorFixture::Receive(*Module, std::move(data)); }

    TKMQ47* Module = nullptr;
};

} // namespace

TEST_F(DoorBellInterface, ChannelsAndTheirStatus)
{
    const QStringList captions{"Motion 1", "Motion 2", "Bell 1", "Bell 2", "Door 1", "Door 2", "Virtual button 1",
                               "Virtual button 2"};
    // Item counts from 1, while GetChannelBySubIdx counts from 0 inside its own group. The id is a
    // one-bit mask: Bell 1 is item 3, so its id is 1 << 2 = 4, the bit used in the packets below.
    for (int i = 1; i <= 8; ++i) {
        TChannel* channel = Module->Channels().Item(i);
        EXPECT_EQ(channel->GetCaption(), captions[i - 1]);
        EXPECT_EQ(channel->ChannelIdx(), i);
        EXPECT_EQ(channel->Id(), 1 << (i - 1));
        EXPECT_EQ(channel->Options().Bits(), i >= 7 ? 5u : 0u);
        EXPECT_EQ(channel->Actions().Limit(), 25);
    }
    EXPECT_TRUE(Module->BellDoorChannels().Contains(Module->Channels().Item(6)));
    EXPECT_EQ(Module->GetProgramCollection().ProgramStepGroup().Count(), 3);

    // Button status: a later byte with the bit wins.
    TQ47GenericChannel& bell = *Module->BellChannels().GetChannelBySubIdx(0);
    TStatusCounter notified(bell);
    Receive(Bytes("00 04 00 04"));
    EXPECT_EQ(bell.ButtonStatus(), TPushButtonStatus::bsLongPressed);
    // Bit 04 stands in data 1 and data 2, and the release in the later byte decides. In the packet
    // before, it stood in data 1 and data 3, which gave a long press.
    Receive(Bytes("00 04 04 00"));
    EXPECT_EQ(bell.ButtonStatus(), TPushButtonStatus::bsReleased);
    // With no bit set the status stays released, yet the packet still counts as a notification,
    // which brings the total to 3.
    Receive(Bytes("00 00 00 00"));
    EXPECT_EQ(bell.ButtonStatus(), TPushButtonStatus::bsReleased);
    EXPECT_EQ(notified.Count, 3);

    // Input status: the generic channels' lock in data 2 and program steps in data 5, the motion
    // channels' in data 2 and data 3.
    Receive(Bytes("ED 05 05 02 00 04"));
    // Bell 1 has mask 04: data 1 and data 2 are both 05 and contain it, so it is active and
    // locked. For program steps a set bit means off: data 5 is 04, so the bell reports false, and
    // data 3 is 02, so motion 1 (mask 01) reports true and motion 2 (mask 02) false.
    EXPECT_TRUE(bell.IsActive());
    EXPECT_TRUE(bell.GetLockStatus());
    EXPECT_FALSE(bell.GetProgramStepsStatus());
    TQ47PirChannel& motion1 = *Module->PirChannels().GetChannelBySubIdx(0);
    TQ47PirChannel& motion2 = *Module->PirChannels().GetChannelBySubIdx(1);
    EXPECT_TRUE(motion1.IsActive());
    EXPECT_TRUE(motion1.GetLockStatus());
    EXPECT_TRUE(motion1.GetProgramStepsStatus());
    EXPECT_FALSE(motion2.GetProgramStepsStatus());
    // One byte short of the four used above, so the packet is refused with an exception.
    EXPECT_THROW(Receive(Bytes("00 04 00")), EBusError);
}

TEST_F(DoorBellInterface, ModuleStatusSwitchesTheProgramsAndTheAlarmGroups)
{
    // 2C is 0010 1100: the low bits 00 give no program, bit 2 enables the first alarm, bit 4 is
    // clear for the second, and bits 6 and 7 leave sunrise and sunset off. The 80 in the last byte
    // turns the motion test mode on.
    Receive(Bytes("ED 00 00 00 2C 80"));
    TProgramCollection& programs = Module->GetProgramCollection();
    EXPECT_EQ(programs.ActiveProgram(), TProgram::prgNone);
    EXPECT_TRUE(programs.GetAlarm(0).Enabled());
    EXPECT_FALSE(programs.GetAlarm(1).Enabled());
    EXPECT_FALSE(programs.SolarCalendar().Sunrise());
    EXPECT_FALSE(programs.SolarCalendar().Sunset());
    // Both alarms in the group (bits 3 and 5).
    EXPECT_TRUE(programs.GetAlarm(0).Global());
    EXPECT_TRUE(programs.GetAlarm(1).Global());
    EXPECT_TRUE(FindTestMode(Module->TestModes(), TTestModeType::tmPIR)->Enabled);
    // The module puts its alarm clocks, a global one to every module, and its sun switching into
    // effect.
    EXPECT_EQ(DescribedPackets(*Module->GetApplyPackets()),
              (QStringList{"FB 00: C3 01 07 00 16 00 01", "FB 00: C3 02 07 00 16 00 00", "FB 20: AE FF 00"}));
    // C1 is 1100 0001: the low bits 01 select summer, bits 6 and 7 switch on sunrise and sunset,
    // and the alarm bits are clear. The alarm packets therefore go to address 20 instead of 00,
    // and the sun packet ends in 03.
    Receive(Bytes("ED 00 00 00 C1 00"));
    EXPECT_EQ(programs.ActiveProgram(), TProgram::prgSummer);
    EXPECT_TRUE(programs.SolarCalendar().Sunrise());
    EXPECT_TRUE(programs.SolarCalendar().Sunset());
    EXPECT_FALSE(programs.GetAlarm(0).Global());
    EXPECT_FALSE(programs.GetAlarm(1).Global());
    EXPECT_EQ(DescribedPackets(*Module->GetApplyPackets()),
              (QStringList{"FB 20: C3 01 07 00 16 00 00", "FB 20: C3 02 07 00 16 00 00", "FB 20: AE FF 03"}));
    EXPECT_FALSE(FindTestMode(Module->TestModes(), TTestModeType::tmPIR)->Enabled);
    EXPECT_THROW(Receive(Bytes("ED 00 00 00 2C")), EBusError);
}

TEST_F(DoorBellInterface, ImageAndVirtualButtons)
{
    Module->FactoryDefaults();
    TQ47GenericChannel& gate = *Module->VirtualChannels().GetChannelBySubIdx(0);
    gate.SetCaption("Gate");
    gate.SetReactionTime(7);
    TPirParamArray& motion = Module->PirChannels().GetChannelBySubIdx(1)->PirParams().GetParameter();
    motion.SetReactionTime(3);
    motion.SetTimeout(60);
    motion.SetExternalOverride(true);
    Module->SetTerminatorStatus(true);
    Module->SetLayer(0x0203);
    Module->Serialize();
    // A caption takes 16 bytes padded with FF, and a full one such as "Virtual button 2" has no
    // end mark. The reaction times follow at 32 and 33, then four bytes per motion channel: 03 is
    // the second one's reaction time and 3C its timeout of 60.
    EXPECT_EQ(Image(*Module, 0, 43), JoinBytes({Bytes("47 61 74 65"), std::vector<uint8_t>(12, 0xFF),
                                                Bytes("56 69 72 74 75 61 6C 20 62 75 74 74 6F 6E 20 32"),
                                                Bytes("07 00  00 FF 00 00  03 FF 3C 02  00")}));
    // The layer 0x0203 fills bytes 174 and 175 with the low byte first, directly before the module
    // caption at 176.
    EXPECT_EQ(Image(*Module, 171, 5), Bytes("01 FF FF 03 02"));
    EXPECT_TRUE(Module->Memory().WriteProtected(245));
    EXPECT_FALSE(Module->Memory().WriteProtected(244));

    // A reaction time of 255 switches a virtual button off; the captions read become defaults.
    Module->Memory().SetData(33, 0xFF);
    // The FF ends the text at "Back", although the tail of the old caption still lies in the bytes
    // after it.
    Module->Memory().WriteArray(16, Bytes("42 61 63 6B FF"));
    Module->Memory().SetData(176, 0x00); // the module caption stays
    Module->SetCaption("Entrance");
    Module->Deserialize();
    TQ47GenericChannel& back = *Module->VirtualChannels().GetChannelBySubIdx(1);
    EXPECT_TRUE(back.GetDisabled());
    EXPECT_FALSE(gate.GetDisabled());
    EXPECT_EQ(back.GetCaption(), "Back");
    EXPECT_EQ(back.DefaultCaption(), "Back");
    EXPECT_EQ(Module->Caption(), "Entrance");
    EXPECT_TRUE(Module->Terminator());
    EXPECT_EQ(Module->Layer(), 0x0203);
    EXPECT_TRUE(motion.ExternalOverride());

    // An image whose caption field holds a text gives the module that caption.
    Module->Memory().WriteArray(176, Bytes("50 6F 72 63 68 FF"));
    Module->Deserialize();
    EXPECT_EQ(Module->Caption(), "Porch");
}
