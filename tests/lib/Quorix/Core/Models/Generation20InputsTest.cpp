/*
 * Checks the generation-20 input modules, one with push buttons and one with counters, down to
 * single bytes of their memory. The tests work in both directions: fields are set and the image
 * compared, or bytes are written into the memory and the fields compared after Deserialize. Bytes
 * patched by hand have to go in after Serialize, which would otherwise write the fields over them,
 * and before Deserialize. Frames passed straight to a module cover what it reports on the bus.
 */
#include "ModelFixture.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Models/Generation20Inputs.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "support/ExceptionMessage.h"
#include "support/ImageBuilder.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class Generation20Inputs : public ModelFixture
{
protected:
    // The index counts from 0 here: Button(module, 6) is the seventh button and the first virtual
    // one.
    static TPushButton_V2& Button(const TKMQ59_20& module, int i) { return *module.PushButtons().GetChannelBySubIdx(i); }
    // Also from 0, so Input(module, 3) is the channel captioned "Input 4".
    static TPushButtonWithExtendedCounter& Input(const TKMQ60_20& module, int i)
    {
        return *module.CounterChannels().GetChannelBySubIdx(i);
    }
};

} // namespace

TEST_F(Generation20Inputs, PushButtonModuleRecordsAndSettings)
{
    TKMQ59_20* module = Add<TKMQ59_20>(0x20, 0x2501);
    module->FactoryDefaults();
    EXPECT_EQ(Button(*module, 6).GetCaption(), "Virtual button 1");
    EXPECT_EQ(Button(*module, 6).GetResponseTime(), TResponseTime::rtDisabled);
    EXPECT_FALSE(Button(*module, 6).GetHasFeedback());
    EXPECT_TRUE(Button(*module, 5).GetHasFeedback());
    EXPECT_EQ(module->GetDualModeLongPressedTime(), TLongPressedTime::lpr2s);
    module->GetLedConnection().SetValue(TLedConnectionType::lctCommonCathode);
    module->SetBacklightIntensity(9);
    // Byte 16 of the seventh 20-byte record, at 136: a disabled response time is stored as 255.
    EXPECT_EQ(Image(*module, 20 * 6 + 16, 1)[0], 255);
    module->Serialize();
    // The 9 at 162 is the backlight and the 1 at 164 the common cathode, both set above.
    EXPECT_EQ(Image(*module, 160, 8), (TBytes{23, 56, 9, 64, 1, 0, 0, 0x75}));

    // Response-time bytes in the newer codes; 5 is a first-generation code.
    const struct
    {
        uint8_t Code;
        TResponseTime Read;
    } codes[] = {{1, TResponseTime::rt65ms}, {5, TResponseTime::rt65ms}, {14, TResponseTime::rt500ms}, {84, TResponseTime::rt3s}};
    for (const auto& c : codes) {
        // Address 16 is the response time in the record of button 0, the same place as 136 for
        // button 6.
        module->Memory().SetData(16, c.Code);
        module->Deserialize(module->Build(), true);
        EXPECT_EQ(Button(*module, 0).GetResponseTime(), c.Read) << int(c.Code);
    }

    // A generation-20 frame reports the terminator; the tool never sets it.
    module->HandleModuleType(Frame(TPriority::yqLow, 0x20, {0xFF, 76, 0x01, 0x02, 0x00, 0x25, 0x01, 0x01}));
    EXPECT_TRUE(module->Terminator());
    // The serial number is the third and fourth byte of the frame, high byte first.
    EXPECT_EQ(module->Serial(), 0x0102);
    // The same frame except for its last byte, so the terminator must follow that byte alone, and
    // go off again as well as on.
    module->HandleModuleType(Frame(TPriority::yqLow, 0x20, {0xFF, 76, 0x01, 0x02, 0x00, 0x25, 0x01, 0x00}));
    EXPECT_FALSE(module->Terminator());
}

TEST_F(Generation20Inputs, UnknownLedConnectionReadsAsCommonAnode)
{
    TKMQ59_20* module = Add<TKMQ59_20>(0x20, 0x2501);
    module->FactoryDefaults();
    // Set to the other value first, so that the common anode found after the read cannot be a
    // leftover.
    module->GetLedConnection().SetValue(TLedConnectionType::lctCommonCathode);
    module->SetCaption("Stairs");
    module->Serialize();
    // Patched after Serialize, so the rest of the image stays valid and only this byte is unknown.
    module->Memory().SetData(164, 0xFF);
    // Changes the model but not the image: "Stairs" can come back only if the read gets as far as
    // the caption.
    module->SetCaption("Changed");
    module->Deserialize();
    EXPECT_EQ(module->GetLedConnection().Value(), TLedConnectionType::lctCommonAnode);
    EXPECT_EQ(module->Caption(), "Stairs") << "the read goes on behind the byte";
    // One message for one bad byte, with its value in the text.
    EXPECT_EQ(Installation().Log().filter("Unknown LED connection type 255").size(), 1);
    // The unknown 255 is not carried along: the image holds 0, the code for common anode.
    EXPECT_EQ(Image(*module, 164, 1)[0], 0);
}

TEST_F(Generation20Inputs, CounterModuleChannelsAndAddresses)
{
    TKMQ60_20* module = Add<TKMQ60_20>(0x20, 0x2501);
    // The extra alarms start at channel 9, so channel 20 is at sub index 11. With eight channels
    // to an address it falls on address index (20 - 1) / 8 = 2 and bit (20 - 1) % 8 = 3, which
    // gives the id 8.
    TCounterAlarm& twenty = *module->AlarmChannels().GetChannelBySubIdx(20 - 9);
    EXPECT_EQ(twenty.AddressIdx(), 2);
    EXPECT_EQ(twenty.Id(), 8);
    EXPECT_EQ(twenty.ChannelIdx(), 20);
    EXPECT_EQ(twenty.GetCaption(), "Alarm 20");
    EXPECT_EQ(module->Addresses().Count(), 4);
    EXPECT_EQ(module->Addresses().Caption(0), "Inputs/Alarms 1-8");
    EXPECT_EQ(module->Addresses().Caption(3), "Alarms 25-32");
    EXPECT_EQ(Input(*module, 3).GetCaption(), "Input 4");
    EXPECT_EQ(Input(*module, 3).GetAlarmCaption(), "Cntr alarm ch 4");

    // The module reports its auto-send interval in its status frame.
    int changes = 0;
    TModuleLink link;
    link.OnStatusChanged = [&](TModule*) { ++changes; };
    module->ModuleLinks().Add(&link);
    // The interval is the last data byte of the frame, 30 here.
    module->TranslatePacket(Frame(TPriority::yqLow, 0x20, {Cmd::InputSwitchStatus, 0, 0, 0, 0, 0, 0, 30}));
    // Taken out before the link goes out of scope, as the module lives on.
    module->ModuleLinks().Remove(&link);
    EXPECT_TRUE(module->HasAutoSendIntervalValue());
    EXPECT_EQ(module->GetAutoSendInterval(), 30);
    EXPECT_GE(changes, 1);
    EXPECT_EQ(module->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitReportType), 2);
    // An option that the module has no value for throws instead of returning a default.
    EXPECT_EQ(MessageOf([&] { module->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitMemoryMapValue); }),
              "Invalid AutoIntervalOption");
}

TEST_F(Generation20Inputs, CounterAlarmRecords)
{
    const struct
    {
        int Build;
        // First byte of the record as the module might hold it: the top bit is the enabled flag,
        // the low bits the condition.
        uint8_t Head;
        // Build 0x2602 keeps two condition bits and 0x2603 three, so 0x87 reads as 0x87 & 3 = 3 on
        // the first and 0x87 & 7 = 7 on the second.
        uint8_t Flag;
    } cases[] = {{0x2602, 0x82, 2}, {0x2602, 0x87, 3}, {0x2603, 0x87, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("build %1 byte %2").arg(c.Build, 4, 16).arg(c.Head, 2, 16).toStdString());
        TKMQ60_20* module = Add<TKMQ60_20>(0x20, c.Build);
        module->FactoryDefaults();
        module->Serialize();
        // The alarm of channel 12 (an extra alarm) watches input 4.
        TImageBuilder record(12);
        // Byte 1 is the watched input counted from 0, so 3 means input 4. The two times follow,
        // then the on value at 4 and the off value at 8.
        record.Put(0, {c.Head, 0x03, 10, 20}).Long(4, 1000).Long(8, 500);
        // Records of 12 bytes run from 776 in channel order, so channel 12 is at 776 + 132 = 908.
        module->Memory().WriteArray(776 + 12 * 11, record.Bytes());
        module->Deserialize();
        // Sub index 3, because the extra alarms begin at channel 9: 12 - 9 = 3.
        TCounterAlarm& alarm = *module->AlarmChannels().GetChannelBySubIdx(3);
        const TEnergyCounterAlarm& settings = alarm.GetEnergyCounterAlarm();
        EXPECT_TRUE(settings.Enabled());
        EXPECT_EQ(settings.ConditionFlag(), c.Flag);
        EXPECT_EQ(alarm.GetCoupledChannel(), &Input(*module, 3));
        EXPECT_EQ(settings.ActivationTime(), 10);
        EXPECT_EQ(settings.DeactivationTime(), 20);
        EXPECT_EQ(settings.OnValue(), 1000u);
        EXPECT_EQ(settings.OffValue(), 500u);
        // Written back with the flag bits of the build.
        TBytes written = record.Bytes();
        // A bit that the build does not know is lost on the way: on 0x2602 a 0x87 goes back as
        // 0x83.
        written[0] = uint8_t(0x80 | c.Flag);
        EXPECT_EQ(Image(*module, 776 + 12 * 11, 12), written);
        // Frees address 0x20 for the module of the next case.
        Installation().Modules().RemoveAndFree(module);
    }
}

TEST_F(Generation20Inputs, AnAlarmWithoutItsCounterIsStoredOff)
{
    TKMQ60_20* module = Add<TKMQ60_20>(0x20, 0x2603);
    module->FactoryDefaults();
    // The alarm is switched on but nothing in this test turns on the counter of input 2, which is
    // the case under test.
    TEnergyCounterAlarm& own = Input(*module, 1).GetEnergyCounterAlarm();
    own.SetEnabled(true);
    own.SetOnValue(7);
    TCounterAlarm& extra = *module->AlarmChannels().GetChannelBySubIdx(0);
    extra.GetEnergyCounterAlarm().SetEnabled(true);
    extra.SetCoupledChannel(&Input(*module, 6));
    module->Serialize();
    EXPECT_TRUE(Installation().Log().isEmpty()) << Installation().Log().join('\n').toStdString();
    // The record of input 2, at 788, has its enabled bit clear and 0xFF in place of a watched
    // input, although the model's alarm is on.
    EXPECT_EQ(Image(*module, 776 + 12, 2), (TBytes{0x00, 0xFF}));
    EXPECT_TRUE(module->Memory().WriteProtected(776 + 12 + 11));
    // The extra alarm of channel 9, at 776 + 96 = 872, stays enabled and names input 7 as 6.
    EXPECT_EQ(Image(*module, 776 + 12 * 8, 2), (TBytes{0x80, 0x06}));
    // An input shows its alarm while only the alarm is on, but its record keeps its own caption.
    EXPECT_EQ(Input(*module, 1).GetCaption(), "Cntr alarm ch 2");
    EXPECT_EQ(Image(*module, 20, 7), Bytes("49 6E 70 75 74 20 32"));
    // The alarm caption has a place of its own at 248, apart from the input record at 20, so
    // neither text overwrites the other.
    EXPECT_EQ(Image(*module, 232 + 16, 15), Bytes("43 6E 74 72 20 61 6C 61 72 6D 20 63 68 20 32"));
}

TEST_F(Generation20Inputs, CounterSettingsAndTheProgramStatusByte)
{
    TKMQ60_20* module = Add<TKMQ60_20>(0x20, 0x2603);
    module->FactoryDefaults();
    TEnergyCounterSettings& settings = Input(*module, 2).GetEnergyCounterSettings();
    settings.SetPulses(1000);
    settings.SetUnitType(TEnergyCounterUnit::cuLiter);
    module->Serialize();
    // Four bytes for each input from 744: the pulses low byte first, 1000 = 0x03E8 as E8 03, then
    // the unit, 1 for litre.
    EXPECT_EQ(Image(*module, 744 + 8, 4), (TBytes{0xE8, 0x03, 0x01, 0xFF}));
    // Alarm 1 on and global, sunset steps on, daylight saving.
    module->Memory().SetData(167, 0x63);
    // 0x63 has four bits set, matching the four flags expected on below; alarm 2 and the sunrise
    // steps are checked to stay off.
    module->Deserialize();
    const TProgramCollection& programs = module->GetProgramCollection();
    EXPECT_TRUE(programs.GetAlarm(0).Enabled());
    EXPECT_TRUE(programs.GetAlarm(0).Global());
    EXPECT_FALSE(programs.GetAlarm(1).Enabled());
    EXPECT_FALSE(programs.SolarCalendar().Sunrise());
    EXPECT_TRUE(programs.SolarCalendar().Sunset());
    EXPECT_TRUE(module->GetTimeCollection().DaylightSavigns());
    // The pulses survive because Serialize had already put them into the image that is read here.
    EXPECT_EQ(Input(*module, 2).GetEnergyCounterSettings().Pulses(), 1000);
}
