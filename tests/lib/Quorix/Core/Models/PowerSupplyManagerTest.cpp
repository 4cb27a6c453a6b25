/*
 * Checks the power supply manager module: sixteen alarms over two addresses, the readings it takes
 * from bus frames, and the layout of its memory image. The first fixture hands frames straight to
 * the module and counts status notifications through a link. Its tests cover decoding, factory
 * records, protected and skippable memory, and the auto-send interval on its way from image to
 * packet. A second fixture fills a module with varied settings and checks that its image comes
 * back whole.
 */
#include "RoundTripFixture.h"

#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Models/PowerSupplyManager.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/Exceptions.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class PowerSupplyManager : public ModelFixture
{
protected:
    PowerSupplyManager() : Module(Add<TKMQ04_20>(0x20, 0x2448))
    {
        // Alarms 9 to 16 belong to this second address, so their button status must be received at
        // 0x21.
        Module->Addresses().SetAddress(1, 0x21);
        FLink.OnStatusChanged = [this](TModule*) { ++Notified; };
        Module->ModuleLinks().Add(&FLink);
    }
    // The link is a member and is destroyed before the base fixture, so it is taken off while it
    // still exists. Otherwise the module could be left with a pointer to a dead object.
    ~PowerSupplyManager() override { Module->ModuleLinks().Remove(&FLink); }

    void Receive(std::vector<uint8_t> data, uint8_t address = 0x20)
    {
        Module->TranslatePacket(Frame(TPriority::yqLow, address, std::move(data)));
    }
    // Takes the alarm number from 1 to 16 and turns it into the list's index from 0. The result is
    // dereferenced unchecked, so the number must be in range.
    TPSUAlarm& Alarm(int number) const { return *Module->Alarms().GetChannelBySubIdx(number - 1); }

    TKMQ04_20* Module;
    int Notified = 0;

private:
    TModuleLink FLink;
};

} // namespace

TEST_F(PowerSupplyManager, ChannelsAndAddresses)
{
    const auto made = TModuleFactory::CreateModule(TModuleType::KMQ04_20);
    // Ends the test on a wrong type, since the next line dereferences the module.
    ASSERT_NE(dynamic_cast<TKMQ04_20*>(made.get()), nullptr);
    EXPECT_EQ(made->Memory().Size(), 2048);
    EXPECT_EQ(Module->Addresses().Caption(0), "Alarms 1-8");
    EXPECT_EQ(Module->Addresses().Caption(1), "Alarms 9-16");
    EXPECT_EQ(Module->Addresses().AddressType(1), TAddressType::atAlarm);
    EXPECT_EQ(Alarm(3).GetCaption(), "Power maxed out");
    EXPECT_EQ(Alarm(12).GetCaption(), "Alarm 12");
    // The id is the alarm's bit within its own address: alarm 12 is the fourth on the second
    // address, so 1 << 3 = 8. The internal id counts through both addresses.
    EXPECT_EQ(Alarm(12).Id(), 8);
    EXPECT_EQ(Alarm(12).InternalId(), 12);
    EXPECT_EQ(Alarm(12).Address(), 0x21);
    EXPECT_EQ(Alarm(12).Options(), TChannelOptions{});
    EXPECT_EQ(Alarm(12).Actions().Limit(), 80);
    // The record holds 16 characters of the name.
    Alarm(12).SetCaption("A name of more than sixteen characters");
    EXPECT_EQ(Alarm(12).GetCaption(), "A name of more t");
    // Before factory defaults the free alarms are all zero.
    EXPECT_EQ(Alarm(5).Settings().ActivationLevel(), 0);
    EXPECT_EQ(Alarm(2).Settings().AlarmType(), TPSUAlarmType::psuAlarmTypeSmallerThan);
}

TEST_F(PowerSupplyManager, ReadingsOperationTimeAndAlarms)
{
    // The high nibble of 0x31 selects the output and the low nibble holds the top bits of the
    // wattage: 0x12C10 = 76816. Voltage 0x2EE0 = 12000 and current 0x03E8 = 1000 follow, high byte
    // first.
    Receive({0xA3, 0x31, 0x2C, 0x10, 0x2E, 0xE0, 0x03, 0xE8});
    const TPSUValue& output = Module->PsuValues().GetValue(TPSUChannel::psuChannelOut);
    EXPECT_EQ(output.Wattage, 76816u);
    EXPECT_EQ(output.Voltage, 12000);
    EXPECT_EQ(output.Amperage, 1000);
    // A supply that does not exist is not read.
    Receive({0xA3, 0x41, 0x2C, 0x10, 0x2E, 0xE0, 0x03, 0xE8});
    // Selector 0 must not land on the first supply, whose voltage stays 0. Neither ignored frame
    // notifies, so the count remains 1.
    Receive({0xA3, 0x01, 0x2C, 0x10, 0x2E, 0xE0, 0x03, 0xE8});
    EXPECT_EQ(Module->PsuValues().GetValue(TPSUChannel::psuChannel1).Voltage, 0);
    EXPECT_EQ(Notified, 1);

    // The time comes low byte first: 0x000164 = 356. The top bit of the last byte is the warranty
    // flag and is kept out of the time.
    Receive({0xA1, 0x64, 0x01, 0x00, 0x80});
    EXPECT_EQ(Module->OperationTime(), 356u);
    EXPECT_TRUE(Module->WarrantyExpired());
    // The same last byte also carries the time's highest bits: 0x01000164 = 16777572, with the
    // warranty flag clear.
    Receive({0xA1, 0x64, 0x01, 0x00, 0x01});
    EXPECT_EQ(Module->OperationTime(), 16777572u);
    EXPECT_FALSE(Module->WarrantyExpired());

    Receive({0xA2, 0x02, 10, 20, 30});
    EXPECT_EQ(Module->Mode(), 2);
    EXPECT_EQ(Module->PsuValues().GetValue(TPSUChannel::psuChannel2).LoadPct, 20);
    // One for the output reading, two for the operation times and one for this frame.
    EXPECT_EQ(Notified, 4);

    // Module status: alarm states, loads and the auto-send interval.
    EXPECT_FALSE(Module->HasAutoSendIntervalValue());
    // 0x05 has bits 0 and 2 set, for alarms 1 and 3; 0x80 in the next byte is alarm 16. The loads
    // follow, with the output's last, and the final byte is the interval.
    Receive({0xED, 0x05, 0x80, 40, 50, 60, 0x00, 30});
    QList<int> active;
    for (int n = 1; n <= 16; ++n)
        if (Alarm(n).IsActive())
            active << n;
    EXPECT_EQ(active, (QList<int>{1, 3, 16}));
    EXPECT_EQ(Module->PsuValues().GetValue(TPSUChannel::psuChannelOut).LoadPct, 60);
    EXPECT_EQ(Module->GetAutoSendInterval(), 30);
    EXPECT_TRUE(Module->HasAutoSendIntervalValue());

    // An alarm's own button status from its address.
    Receive({0x00, 0x02, 0x00, 0x00}, 0x21);
    EXPECT_TRUE(Alarm(10).IsActive());
    EXPECT_EQ(Alarm(10).GetPushButtonStatus(), TPushButtonStatus::bsPressed);
    EXPECT_FALSE(Alarm(9).IsActive());

    // Frames cut short must throw instead of being read past their end.
    EXPECT_THROW(Receive({0xA3, 0x31, 0x2C}), EBusError);
    EXPECT_THROW(Receive({0xA1, 0x64}), EBusError);
    EXPECT_THROW(Receive({0xED, 0x05, 0x80}), EBusError);
}

TEST_F(PowerSupplyManager, FactoryAlarmRecords)
{
    Module->FactoryDefaults();
    // Records are 20 bytes, four of settings and sixteen of name, so alarm 3 starts at 2 * 20 = 40
    // and alarm 16 at 300.
    EXPECT_EQ(Image(*Module, 40, 8), (TBytes{0x15, 60, 50, 0, 'P', 'o', 'w', 'e'}));
    EXPECT_EQ(Image(*Module, 0, 4), (TBytes{0x21, 12, 14, 0}));
    EXPECT_EQ(Image(*Module, 60, 4), (TBytes{0x79, 2, 0, 0}));    // maintenance: years, warranty expired
    EXPECT_EQ(Image(*Module, 300, 4), (TBytes{0x00, 15, 14, 0})); // alarm 16: off
    // The alarm records end at 319. The first byte here is the auto-send interval, 60 by default.
    EXPECT_EQ(Image(*Module, 320, 5), (TBytes{60, 15, 60, 15, 60}));
    EXPECT_EQ(Image(*Module, 325, 6), TBytes(6, 0xFF));
}

TEST_F(PowerSupplyManager, TheUnusedAreaStartsAfterTheLastProgramStep)
{
    // The 68th step lies at 1206 .. 1211 and is the module's; the area after it is not.
    EXPECT_FALSE(Module->Memory().WriteProtected(1211));
    EXPECT_TRUE(Module->Memory().WriteProtected(1212));
    EXPECT_TRUE(Module->Memory().WriteProtected(1975));
    EXPECT_FALSE(Module->Memory().WriteProtected(1976));
    // Stores 68 as the step count. Steps of six bytes from 804 then end at 804 + 68 * 6 - 1 =
    // 1211, the last address that must still be read.
    Module->Memory().WriteLongWord(800, 68, false);
    EXPECT_FALSE(Module->CanSkipRead(1206));
    EXPECT_FALSE(Module->CanSkipRead(1211));
    EXPECT_TRUE(Module->CanSkipRead(1212));
    EXPECT_TRUE(Module->CanSkipRead(1975));
    EXPECT_FALSE(Module->CanSkipRead(1976));
    EXPECT_TRUE(Module->CanSkipRead(2044));
}

TEST_F(PowerSupplyManager, ReadingKeepsTheModulesInterval)
{
    Module->FactoryDefaults();
    // Makes the snapshot equal to the image, so that HasChanges() below can report nothing but
    // what reading the interval causes.
    for (int32_t a = 0; a < 2048; ++a)
        Module->Memory().SetSnapshotData(a, Module->Memory().Data(a));
    Module->Memory().SetData(320, 30);
    Module->Memory().SetSnapshotData(320, 30);
    Module->Deserialize();
    EXPECT_EQ(Module->GetAutoSendInterval(), 30);
    EXPECT_TRUE(Module->HasAutoSendIntervalValue());
    EXPECT_FALSE(Module->Memory().HasChanges());
    // The interval goes out with the apply packets, the module's own one.
    const auto packets = Module->GetApplyPackets();
    // 0x1E is the 30 taken from memory, not the factory value of 60.
    EXPECT_EQ(TOnlineInstallation::Describe(*packets->Packet(packets->Count() - 1)), "FB 20: BD FF 1E");
}

namespace {

class PowerSupplyRoundTrip : public RoundTripFixture
{
};

} // namespace

TEST_F(PowerSupplyRoundTrip, TheImageComesBackWhole)
{
    auto* module = static_cast<TKMQ04_20*>(Create(TModuleType::KMQ04_20, 0x2448));
    module->SetCaption("Power supply cabinet");
    module->SetLayer(2);
    module->SetPsu1Voltage(24);
    module->SetPsu2Wattage(100);
    module->SetAutoSendInterval(45);
    // The values vary by alarm, so swapped records or fields show up. Alarm 7, for example, gets
    // channel 1, disabled, unit 3, type 0, levels 7 and 14, interval 21. The longest caption has
    // 15 characters and fits the 16 a record holds; a longer one would be cut and not come back.
    for (int n = 1; n <= 16; ++n) {
        TPSUAlarm& alarm = *module->Alarms().GetChannelBySubIdx(n - 1);
        alarm.SetCaption(QStringLiteral("Supply alarm %1").arg(n));
        alarm.SetChannel(TPSUChannel(n % 3));
        TAlarmSettings& settings = alarm.Settings();
        settings.SetEnabled(n % 2 == 0);
        settings.SetAlarmUnit(TPSUAlarmUnit(n % 4));
        settings.SetAlarmType(TPSUAlarmType((n + 1) % 4));
        settings.SetActivationLevel(uint8_t(n));
        settings.SetDeactivationLevel(uint8_t(2 * n));
        settings.SetInterval(uint8_t(3 * n));
    }
    module->GetProgramCollection().GetAlarm(0).SetGlobal(true);
    ExpectComesBackWhole(module);
}
