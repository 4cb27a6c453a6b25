/*
 * Drives a DALI gateway model through bus frames, its memory image and its commands, and checks
 * that these agree on devices, groups and levels. Incoming bytes go through Receive to the module,
 * which changes channels and raises events that the fixture logs by name; outgoing commands are
 * read back as text. Other tests write or inspect the image and call Deserialize or Serialize to
 * move state between it and the channels. Devices count from 1 on the bus and in the fixture, but
 * from 0 in records and on the module.
 */
#include "RoundTripFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/Exceptions.h"
#include "Quorix/Interfaces/TestMode.h"
#include "support/PacketHelpers.h"
#include "support/StatusCounter.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

// Address of a device's record, with the device counted from 0. A record is 96 bytes, so device 4
// starts at 6140 + 384 = 6524 and device 63 ends at 12283, just inside the 0x3000 byte image.
int32_t DaliDeviceRecord(int device)
{
    return 6140 + 96 * device;
}

class Dali : public ModelFixture
{
protected:
    Dali() : Module(Add<TKMDALI_20>(0x20, 0x2603))
    {
        // The remaining nine address slots get 0x21 to 0x29, following the main address 0x20;
        // channels refer to these slots through AddressIdx.
        for (int i = 1; i < 10; ++i)
            Module->Addresses().SetAddress(i, uint8_t(0x20 + i));
        for (auto* events : {&Module->OnPowerSupplyChanged(), &Module->OnDaliConfiguringChanged(), &Module->OnDeviceDiscovered(),
                             &Module->OnAddressingChanged(), &Module->OnTestModeChanged()}) {
            const QString name = events == &Module->OnPowerSupplyChanged()       ? "power"
                                 : events == &Module->OnDaliConfiguringChanged() ? "configuring"
                                 : events == &Module->OnDeviceDiscovered()       ? "discovered"
                                 : events == &Module->OnAddressingChanged()      ? "addressing"
                                                                                 : "test";
            events->Add([this, name](TDali*) { Events << name; });
        }
    }

    // Sends the data as if from the gateway's main address, with the command as the first byte.
    // Decoding is done when the call returns, so a test can check at once, and an EBusError from a
    // malformed frame reaches the caller.
    void Receive(std::vector<uint8_t> data)
    {
        Module->TranslatePacket(Frame(TPriority::yqLow, 0x20, std::move(data)));
    }
    // Takes the bus number, 1 to 64, while the module counts from 0: Device(5) is the device of
    // record 4.
    TDaliChannel& Device(int number) const { return Module->Device(number - 1); }
    TDaliChannel& Group(int index) const { return *Module->GroupChannels().GetChannelBySubIdx(index); }
    // For a group these are device numbers from 1, for a device they are group indexes from 0.
    static QList<int> Links(const TDaliChannel& channel) { return QList<int>(channel.Links().begin(), channel.Links().end()); }
    QList<int> Levels(int from, int to) const
    {
        QList<int> levels;
        for (int n = from; n <= to; ++n)
            levels << Device(n).ActualLevel().Level;
        return levels;
    }

    TKMDALI_20* Module;
    QStringList Events;
};

} // namespace

TEST_F(Dali, ChannelsOfTheGateway)
{
    for (const auto type : {TModuleType::KMDALI, TModuleType::KMDALI_20}) {
        const auto made = TModuleFactory::CreateModule(type);
        ASSERT_NE(dynamic_cast<TDali*>(made.get()), nullptr) << int(type);
        EXPECT_EQ(made->Memory().Size(), 0x3000);
        EXPECT_EQ(made->Channels().Count(), 82);
        EXPECT_EQ(made->Addresses().Count(), 10);
    }
    const auto dali = TModuleFactory::CreateModule(TModuleType::KMDALI);
    const TModule& made = *dali;
    EXPECT_EQ(typeid(made), typeid(TKMDALI));
    EXPECT_EQ(Device(1).GetCaption(), "Channel A0");
    EXPECT_EQ(Device(64).GetCaption(), "Channel A63");
    // Eight channels share an address, one id bit each: device 64 has index 63, so slot 63 / 8 = 7
    // and bit 7, which is 128. Groups go on from index 64, giving G0 slot 8 and G15 slot 79 / 8 =
    // 9.
    EXPECT_EQ(Device(64).Id(), 128);
    EXPECT_EQ(Device(64).AddressIdx(), 7);
    EXPECT_EQ(Group(0).GetCaption(), "Group G0");
    EXPECT_EQ(Group(0).InternalId(), 65);
    EXPECT_EQ(Group(0).AddressIdx(), 8);
    EXPECT_EQ(Group(15).AddressIdx(), 9);
    EXPECT_EQ(Module->BroadcastChannel().GetCaption(), "Broadcast");
    EXPECT_EQ(Module->BroadcastChannel().GetActionType(), TActionTypes{TActionType::atSubject});
    EXPECT_EQ(Device(9).Actions().Limit(), 632);
    EXPECT_EQ(Device(9).DeviceType(), TDaliDeviceType::dtAbsent);
    EXPECT_TRUE(Module->DynamicAddress());
    EXPECT_FALSE(Module->CanSetTerminator());
}

TEST_F(Dali, DeviceDiscovery)
{
    // A 0xE8 frame is channel number, setting code and value; code 25 is the device type. 127
    // reads as present, 254 as an address conflict and 255 as absent.
    Receive({0xE8, 5, 25, 127});
    EXPECT_EQ(Device(5).DeviceType(), TDaliDeviceType::dtPresent);
    EXPECT_EQ(Events, QStringList{"discovered"});
    // Only the first report of a device that was absent.
    Receive({0xE8, 5, 25, 6});
    EXPECT_EQ(Device(5).DeviceType(), TDaliDeviceType::dtLedModule);
    Receive({0xE8, 6, 25, 254});
    EXPECT_EQ(Device(6).DeviceType(), TDaliDeviceType::dtAddressConflict);
    Receive({0xE8, 6, 25, 255});
    EXPECT_EQ(Device(6).DeviceType(), TDaliDeviceType::dtAbsent);
    // Device 5's first report and device 6's conflict raise one event each; naming the type of
    // device 5 and device 6 becoming absent raise none.
    EXPECT_EQ(Events, (QStringList{"discovered", "discovered"}));
    EXPECT_TRUE(Module->DeviceChannels().HasActiveDevices());
    EXPECT_TRUE(Device(6).GetDisabled());
    EXPECT_FALSE(Device(5).GetDisabled());

    // Settings of the device; a colour device's levels carry the colour.
    Receive({0xE8, 5, 18, 40});
    Receive({0xE8, 5, 20, 0x25});
    Receive({0xE8, 5, 3, 100, 1, 2, 3, 4});
    EXPECT_EQ(Device(5).MinimumLevel(), 40);
    EXPECT_EQ(Device(5).FadeTimeRate().Value(), 0x25);
    // An LED module takes only the level 100. The colour bytes 1 to 4 of the frame are dropped,
    // and the scene shows 84, 0, 169, 0 instead.
    EXPECT_EQ(Device(5).Scenes().Item(3), (TDaliColorLevel{100, 84, 0, 169, 0}));
    Receive({0xE8, 5, 25, 8});
    Receive({0xE8, 5, 16, 90, 1, 2, 3, 4});
    EXPECT_EQ(Device(5).PowerOnLevel(), (TDaliColorLevel{90, 1, 2, 3, 4}));
    // Numbers outside 1 to 81 and codes the channel does not take change nothing.
    Receive({0xE8, 82, 25, 6});
    Receive({0xE8, 5, 29});
    // The device is a colour one by now, so a level without its four colour bytes is too short.
    EXPECT_THROW(Receive({0xE8, 5, 16, 90}), EBusError);
    EXPECT_THROW(Receive({0xE8, 5}), EBusError);
}

TEST_F(Dali, GroupMembership)
{
    // Group G2 gets devices 1 and 3 (bits 0 and 2 of the first byte).
    Receive({0xE8, 67, 22, 0x05, 0x00, 0x00, 0x00});
    // Channel numbers 65 to 80 are the groups, so 67 is G2. Membership is kept on both ends, as
    // device numbers in the group and as group indexes in the device.
    EXPECT_EQ(Links(Group(2)), (QList<int>{1, 3}));
    EXPECT_EQ(Links(Device(1)), QList<int>{2});
    EXPECT_EQ(Links(Device(3)), QList<int>{2});
    EXPECT_FALSE(Group(2).GetDisabled());
    EXPECT_TRUE(Group(3).GetDisabled());
    Receive({0xA5, 67, 100});
    EXPECT_EQ(Levels(1, 4), (QList<int>{100, 0, 100, 0}));
    EXPECT_TRUE(Group(2).IsActive());

    // A device's own groups replace its memberships on both sides.
    Receive({0xE8, 3, 21, 0x01, 0x80});
    // Code 21 carries 16 group bits, low byte first: 0x01 is G0 and 0x80 in the second byte is
    // G15. It is a full list, so the device leaves G2, which it joined above.
    EXPECT_EQ(Links(Device(3)), (QList<int>{0, 15}));
    EXPECT_EQ(Links(Group(2)), QList<int>{1});
    EXPECT_EQ(Links(Group(15)), QList<int>{3});
    // The second half of a group's members leaves the first half as it is.
    Receive({0xE8, 67, 23, 0x00, 0x00, 0x00, 0x80});
    // Code 23 covers devices 33 to 64; the top bit of its fourth byte is 32 + 24 + 7 + 1 = 64.
    EXPECT_EQ(Links(Group(2)), (QList<int>{1, 64}));
    EXPECT_EQ(Links(Device(64)), QList<int>{2});
    EXPECT_TRUE(Module->GroupChannels().HasMembersInGroups());
    // A group code for a device, and a device code for a group, change nothing.
    Receive({0xE8, 67, 21, 0xFF, 0xFF});
    Receive({0xE8, 3, 22, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(Links(Group(2)), (QList<int>{1, 64}));
}

TEST_F(Dali, DimValues)
{
    TStatusCounter second(Device(2));
    // A 0xA5 frame names the first channel, then gives one level for each channel from there on.
    Receive({0xA5, 1, 10, 20, 30});
    EXPECT_EQ(Levels(1, 4), (QList<int>{10, 20, 30, 0}));
    EXPECT_EQ(second.Count, 1);
    // Levels past device 64 go nowhere; 255 changes nothing.
    Receive({0xA5, 63, 1, 2, 3});
    EXPECT_EQ(Levels(63, 64), (QList<int>{1, 2}));
    Receive({0xA5, 81, 255});
    EXPECT_EQ(Levels(1, 2), (QList<int>{10, 20}));
    EXPECT_EQ(second.Count, 1);
    Receive({0xA5, 90, 50});
    // 90 lies past the broadcast number 81 but still sets the level of the 64 devices.
    EXPECT_EQ(Levels(1, 64), QList<int>(64, 50));
    EXPECT_TRUE(Module->BroadcastChannel().IsActive());
    Receive({0xA5, 0, 7});
    EXPECT_EQ(Device(1).ActualLevel().Level, 50);
    EXPECT_THROW(Receive({0xA5, 81}), EBusError);
}

TEST_F(Dali, TheStatusOfTheGatewayAndTheAddressing)
{
    TProgramCollection& programs = Module->GetProgramCollection();
    // The image holds the model, as after a scan.
    Module->Serialize();
    // The last two bytes carry the gateway's state. Bit 2 of the final byte, set in 0x1F, is the
    // configuration state, as the single 0x04 further down shows.
    Receive({0xEE, 1, 0, 0, 0, 0, 0x8D, 0x1F});
    EXPECT_EQ(programs.ActiveProgram(), TProgram::prgSummer);
    EXPECT_TRUE(programs.GetAlarm(0).Enabled());
    EXPECT_TRUE(programs.GetAlarm(0).Global());
    EXPECT_FALSE(programs.GetAlarm(1).Enabled());
    EXPECT_TRUE(programs.SolarCalendar().Sunset());
    EXPECT_TRUE(Module->PowerSupplyEnabled());
    EXPECT_TRUE(Module->PowerOk());
    EXPECT_TRUE(Module->InConfiguration());
    EXPECT_TRUE(FindTestMode(Module->TestModes(), TTestModeType::tmLight)->Enabled);
    EXPECT_TRUE(Module->SubstituteGoToLastActiveLevelEnabled());
    EXPECT_EQ(Events, (QStringList{"power", "configuring", "test"}));
    // The gateway is configuring, but Tx_Address was not called, so this does not count as
    // addressing.
    EXPECT_FALSE(Module->Addressing());

    // Addressing: asked for, then reported by the gateway's configuration state.
    Events.clear();
    Receive({0xEE, 1, 0, 0, 0, 0, 0x00, 0x00});
    Device(4).SetCaption("Kept");
    Receive({0xE8, 4, 25, 6});
    // False makes the found devices absent again but keeps their captions; true, used at the end,
    // resets the captions as well.
    Module->Tx_Address(false);
    EXPECT_EQ(Device(4).DeviceType(), TDaliDeviceType::dtAbsent);
    EXPECT_EQ(Device(4).GetCaption(), "Kept");
    EXPECT_TRUE(Module->StartedAddressing());
    Receive({0xED, 1, 0, 0, 0, 0, 0x00, 0x04});
    EXPECT_TRUE(Module->Addressing());
    EXPECT_FALSE(Module->StartedAddressing());
    Receive({0xEE, 1, 0, 0, 0, 0, 0x00, 0x00});
    EXPECT_FALSE(Module->Addressing());
    // The cleared status fires the first three. The report of device 4 and its removal by
    // Tx_Address add one discovered each, and the start and the end of addressing add a pair each,
    // configuring before addressing.
    EXPECT_EQ(Events, (QStringList{"power", "configuring", "test", "discovered", "discovered", "configuring",
                                   "addressing", "configuring", "addressing"}));
    // Any other report only tells the module's observers.
    Receive({0xEE, 2});
    EXPECT_THROW(Receive({0xEE}), EBusError);
    EXPECT_THROW(Receive({0xEE, 1, 0, 0}), EBusError);

    Module->Tx_Address(true);
    EXPECT_EQ(Device(4).GetCaption(), "Channel A3");
    Module->Tx_TestMode(true);
    Module->Tx_SubstituteLastActiveLevelEnabled(false);
    // One frame for each of the four commands, in order. Tx_Address(false) ends in 01 and
    // Tx_Address(true) in 00, the opposite of the argument, and 0x51 is the broadcast number 81.
    EXPECT_EQ(Online.Written(4),
              (QStringList{"FB 20: E4 51 18 01", "FB 20: E4 51 18 00", "FB 20: B5 51", "FB 20: E4 51 1C 00"}));
}

TEST_F(Dali, ChannelCommands)
{
    Device(5).Tx_SetRGBWDimValue(10, 20, 30, 40, 200);
    Device(5).Tx_SetDimValue(128);
    Device(5).Rx_DeviceSettings();
    Group(1).Tx_TestMode(true);
    Device(64).Tx_ResetAddress();
    // The RGBW frame puts the level 200, C8, before the four colours. A group is named by its
    // channel number, 65 + 1 = 66, or 0x42.
    EXPECT_EQ(Online.Written(5), (QStringList{"F8 20: 1E 05 C8 0A 14 1E 28", "F8 20: 07 05 80 FF FF", "FB 20: E7 05 01",
                                              "FB 20: B5 42", "FB 20: E4 40 1D"}));
}

TEST_F(Dali, SettingsCommandsOfADevice)
{
    EXPECT_EQ(Module->Tx_DeviceSettings(0)->Count(), 0); // absent
    Receive({0xE8, 1, 25, 6});
    Receive({0xE8, 67, 22, 0x01, 0x00, 0x00, 0x00});
    const auto plain = Module->Tx_DeviceSettings(0);
    // A packet's index is its setting code in those checked here: 0 to 15 are the scenes, 16 the
    // power-on level, 18 the minimum level, 20 the fade byte and 21 the groups, which makes 22.
    // Membership of G2 shows as the mask 04 00.
    ASSERT_EQ(plain->Count(), 22);
    EXPECT_EQ(TOnlineInstallation::Describe(*plain->Packet(0)), "FB 20: E4 01 00 FF");
    EXPECT_EQ(TOnlineInstallation::Describe(*plain->Packet(16)), "FB 20: E4 01 10 FE");
    EXPECT_EQ(TOnlineInstallation::Describe(*plain->Packet(18)), "FB 20: E4 01 12 01");
    EXPECT_EQ(TOnlineInstallation::Describe(*plain->Packet(20)), "FB 20: E4 01 14 07");
    EXPECT_EQ(TOnlineInstallation::Describe(*plain->Packet(21)), "FB 20: E4 01 15 04 00");
    Receive({0xE8, 1, 25, 8});
    const auto color = Module->Tx_DeviceSettings(0);
    EXPECT_EQ(TOnlineInstallation::Describe(*color->Packet(0)), "FB 20: E4 01 00 FF D3 00 2A 00");
    EXPECT_EQ(TOnlineInstallation::Describe(*color->Packet(17)), "FB 20: E4 01 11 FE FF FF FF FF");
}

TEST_F(Dali, ReadingSkipsTheRecordsOfAbsentDevices)
{
    // The first byte of a record is the device type, 255 meaning absent. It must be read in any
    // case, since it decides whether the other 95 can be skipped: record 3 covers 6428 to 6523,
    // and 6524 starts the next.
    Module->Memory().SetData(DaliDeviceRecord(3), 255);
    Module->Memory().SetData(DaliDeviceRecord(4), 6);
    EXPECT_FALSE(Module->CanSkipRead(DaliDeviceRecord(3)));
    EXPECT_TRUE(Module->CanSkipRead(DaliDeviceRecord(3) + 1));
    EXPECT_TRUE(Module->CanSkipRead(6523));
    EXPECT_FALSE(Module->CanSkipRead(6524));
    EXPECT_FALSE(Module->CanSkipRead(6525));
    // Every other device is absent until its type byte says otherwise.
    EXPECT_TRUE(Module->CanSkipRead(DaliDeviceRecord(63) + 95));
    EXPECT_TRUE(Module->CanSkipRead(0x3000));

    // Device 4's record is read; an absent device has the defaults and no groups.
    TModuleMemory& memory = Module->Memory();
    // Type, minimum, maximum and fade byte lead the record, scene 0 follows at offset 4 and the
    // group mask is at 94. The mask 02 01 has bits 1 and 8 set, so G1 and G8.
    memory.WriteArray(DaliDeviceRecord(4), TBytes{6, 20, 200, 0x33});
    memory.WriteArray(DaliDeviceRecord(4) + 4, TBytes{50, 1, 2, 3, 4});
    memory.WriteArray(DaliDeviceRecord(4) + 94, TBytes{0x02, 0x01});
    // Group bits in an absent device's record must not create members.
    memory.WriteArray(DaliDeviceRecord(3) + 94, TBytes{0xFF, 0xFF});
    Module->Deserialize();
    EXPECT_EQ(Device(5).DeviceType(), TDaliDeviceType::dtLedModule);
    EXPECT_EQ(Device(5).MaximumLevel(), 200);
    EXPECT_EQ(Device(5).Scenes().Item(0), (TDaliColorLevel{50, 1, 2, 3, 4}));
    EXPECT_EQ(Links(Device(5)), (QList<int>{1, 8}));
    EXPECT_EQ(Links(Group(8)), QList<int>{5});
    EXPECT_EQ(Device(4).DeviceType(), TDaliDeviceType::dtAbsent);
    EXPECT_TRUE(Device(4).Links().empty());
    EXPECT_EQ(Device(4).MinimumLevel(), 1);
    EXPECT_TRUE(Device(4).GetDisabled());
    // Written back: the absent device's record is left to the gateway.
    EXPECT_TRUE(memory.WriteProtected(DaliDeviceRecord(3)));
    EXPECT_TRUE(memory.WriteProtected(DaliDeviceRecord(3) + 95));
    EXPECT_FALSE(memory.WriteProtected(DaliDeviceRecord(4) + 95));
}

TEST_F(Dali, PresentDevicesStayPresent)
{
    Module->FactoryDefaults();
    Receive({0xE8, 1, 25, 127});
    Receive({0xE8, 2, 25, 254});
    Module->Serialize();
    // 127 and 254 describe a state rather than a kind of device, yet they are stored in the type
    // byte and read back unchanged.
    EXPECT_EQ(Module->Memory().Data(DaliDeviceRecord(0)), 127);
    EXPECT_EQ(Module->Memory().Data(DaliDeviceRecord(1)), 254);
    Module->Deserialize();
    EXPECT_EQ(Device(1).DeviceType(), TDaliDeviceType::dtPresent);
    EXPECT_EQ(Device(2).DeviceType(), TDaliDeviceType::dtAddressConflict);
}

TEST_F(Dali, ChannelBytesOfOlderBuildsAreNormalised)
{
    Module->FactoryDefaults();
    TModuleMemory& memory = Module->Memory();
    memory.WriteLongWord(1364, 2, false);
    // Two records of five bytes, each ending in the channel number. Reading rewrites those bytes
    // in the image, at 1372 and 1377: 0x85 loses its top bit and becomes 5, and 127 becomes the
    // broadcast number 81.
    memory.WriteArray(1368, TBytes{InitiatorAddress, 0x01, 43, 0xFF, 0x85, InitiatorAddress, 0x02, 43, 0xFF, 127});
    Module->Deserialize();
    EXPECT_EQ(memory.Data(1372), 5);
    EXPECT_EQ(memory.Data(1377), 81);
    ASSERT_EQ(Device(5).Actions().OwnCount(), 1);
    EXPECT_EQ(Device(5).Actions().GetAction(0)->Initiator(), Initiator(0));
    ASSERT_EQ(Module->BroadcastChannel().Actions().OwnCount(), 1);
    EXPECT_EQ(Module->BroadcastChannel().Actions().GetAction(0)->Id(), 43);
}

TEST_F(Dali, AWriteSendsTheSettingsOfTheChangedDevices)
{
    Module->FactoryDefaults();
    Receive({0xE8, 1, 25, 6});
    Receive({0xE8, 2, 25, 6});
    Module->SetPowerSupplyEnabled(true);
    Module->Serialize();
    TModuleMemory& memory = Module->Memory();
    // With the snapshot equal to the image, the devices count as unchanged until the next edit.
    for (int32_t a = 0; a < memory.Size(); ++a)
        memory.SetSnapshotData(a, memory.Data(a));
    Device(2).SetMaximumLevel(180);
    Module->Serialize();
    EXPECT_FALSE(Device(1).HasDeviceChanges());
    EXPECT_TRUE(Device(2).HasDeviceChanges());
    // The settings byte is the commands' to change.
    EXPECT_TRUE(memory.WriteProtected(1296));

    // The transfer is started first, since the notification receives it. Notifying marks the
    // devices to apply; GetApplyPackets then hands out their settings and clears the marks.
    Module->Transfer().StartWrite(0, memory.Size() - 1, false);
    Module->ModuleLinks().NotifyTransferStart(Module->Transfer());
    EXPECT_FALSE(Device(1).RequireApply());
    EXPECT_TRUE(Device(2).RequireApply());
    auto packets = Module->GetApplyPackets();
    QStringList frames;
    for (int i = 0; i < packets->Count(); ++i)
        frames << TOnlineInstallation::Describe(*packets->Packet(i));
    // 22 settings of device 2 and 4 further frames. Code 0x13 is 19, the maximum level that was
    // changed; device 1 contributes nothing.
    EXPECT_EQ(frames.size(), 22 + 3 + 1);
    EXPECT_EQ(frames.filter("FB 20: E4 02 13").size(), 1);
    EXPECT_EQ(frames.filter("FB 20: E4 01").size(), 0);
    EXPECT_EQ(frames.last(), "FB 20: E4 51 1B 01");
    EXPECT_FALSE(Device(2).RequireApply());

    // A full write sends every present device's settings.
    Module->Transfer().StartWrite(0, memory.Size() - 1, true);
    Module->ModuleLinks().NotifyTransferStart(Module->Transfer());
    EXPECT_EQ(Module->GetApplyPackets()->Count(), 2 * 22 + 3 + 1);
}

TEST_F(Dali, FactoryDefaults)
{
    Receive({0xE8, 1, 25, 4});
    Module->SetPowerSupplyEnabled(true);
    Module->FactoryDefaults();
    EXPECT_FALSE(Module->PowerSupplyEnabled());
    EXPECT_TRUE(Module->SubstituteGoToLastActiveLevelEnabled());
    EXPECT_EQ(Device(1).DeviceType(), TDaliDeviceType::dtAbsent);
    // Defaults of an absent device: the second values.
    EXPECT_EQ(Device(1).MinimumLevel(), 1);
    EXPECT_EQ(Device(1).PowerOnLevel(), (TDaliColorLevel{254, 255, 255, 255, 255}));
    EXPECT_EQ(Device(1).FadeTimeRate().Value(), 0x07);
    EXPECT_EQ(Device(1).Scenes().Item(15), (TDaliColorLevel{255, 254, 0, 0, 0}));
    Device(1).SetDeviceType(TDaliDeviceType::dtColorControl);
    // The defaults depend on the type, so it is set first: a colour device gets power-on level 255
    // and fade byte 0x25, where an absent one has 254 and 0x07, and a dimmer gets a minimum of
    // 127.
    Device(1).LoadDeviceDefaults();
    EXPECT_EQ(Device(1).PowerOnLevel().Level, 255);
    EXPECT_EQ(Device(1).FadeTimeRate().Value(), 0x25);
    Device(1).SetDeviceType(TDaliDeviceType::dtDimmer);
    Device(1).LoadDeviceDefaults();
    EXPECT_EQ(Device(1).MinimumLevel(), 127);
}

namespace {

class DaliRoundTrip : public RoundTripFixture
{
};

} // namespace

TEST_F(DaliRoundTrip, TheImageComesBackWhole)
{
    for (const auto type : {TModuleType::KMDALI, TModuleType::KMDALI_20}) {
        SCOPED_TRACE(int(type));
        auto* module = static_cast<TDali*>(Create(type, 0x2526));
        module->SetCaption("DALI line ground floor");
        module->SetLayer(5);
        module->SetPowerSupplyEnabled(true);
        module->SetSubstituteGoToLastActiveLevelEnabled(false);
        // Values vary with i so that a record read from the wrong place shows. Where i % 5 is 3
        // the device stays absent; of the others, multiples of 7 are colour devices, then
        // multiples of 9 are merely present, and the rest are LED modules.
        for (int i = 0; i < 64; ++i) {
            TDaliChannel& device = module->Device(i);
            if (i % 5 == 3)
                continue; // absent
            device.SetDeviceType(i % 7 == 0 ? TDaliDeviceType::dtColorControl : i % 9 == 0 ? TDaliDeviceType::dtPresent
                                                                                        : TDaliDeviceType::dtLedModule);
            device.SetCaption(QStringLiteral("Lamp %1").arg(i));
            device.SetMinimumLevel(uint8_t(i));
            device.SetMaximumLevel(uint8_t(200 + i % 50));
            device.FadeTimeRate().SetValue(uint8_t(i));
            for (int s = 0; s < 16; ++s)
                device.Scenes().Item(s) = {uint8_t(s + i), uint8_t(s), uint8_t(i), 3, 4};
            device.PowerOnLevel() = {uint8_t(i), 1, 2, 3, 4};
            device.SystemFailureLevel() = {uint8_t(i + 1), 5, 6, 7, 8};
            // The lower group is joined first: for i = 6 the groups are 6 and 18 % 16 = 2, so 2
            // comes before 6. For i = 0 both are 0 and the second call repeats the first.
            device.JoinGroup(std::min(i % 16, i * 3 % 16));
            device.JoinGroup(std::max(i % 16, i * 3 % 16));
        }
        module->GroupChannels().GetChannelBySubIdx(4)->SetCaption("Corridor");
        module->Device(0).Actions().Add(Initiator(0), 1)->SetParameters({0xFF, 0xFF, 0, 0});
        module->Device(12).Actions().Add(Initiator(1), 11)->SetParameters({150, 0xFF, 0, 0});
        module->BroadcastChannel().Actions().Add(Initiator(2), 1)->SetParameters({0xFF, 0xFF, 0, 0});
        ExpectComesBackWhole(module);
    }
}
