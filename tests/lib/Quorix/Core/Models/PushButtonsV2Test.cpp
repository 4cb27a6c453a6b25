/*
 * Checks how second-generation push-button modules lay out their settings in memory, and how that
 * layout depends on type and build. The usual path is to create a module with a build, load the
 * factory defaults, change some settings, call Serialize and compare bytes of the image at fixed
 * addresses. ReadBack then carries the image into a second module at another address, whose
 * getters must give the settings back. Other tests write bytes into the memory and call
 * Deserialize, to show how odd values are read. Setters alone do not show in the image; Serialize
 * has to run before each comparison.
 */
#include "ModelFixture.h"

#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Exception.h"
#include "support/ExceptionMessage.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class SecondGenerationPushButtons : public ModelFixture
{
protected:
    // Both helpers take an index from 0 and dereference the channel unchecked, so the index must
    // exist in the module.
    static TPushButton_V2& Button(const TKMPB_V2& module, int i) { return *module.PushButtons().GetChannelBySubIdx(i); }
    static TPushButtonWithCounter& Counter(const TKMQ34& module, int i) { return *module.CounterChannels().GetChannelBySubIdx(i); }
};

} // namespace

TEST_F(SecondGenerationPushButtons, TailFromTheMembersBuilds)
{
    // The tail starts at build 0x1409 for KMQ22 and at 0x1439 for KMQ24, and the build just below
    // each is tried too. The step limit does not follow the tail: KMQ24 at 0x141E has no tail, yet
    // its limit is already 74.
    const struct
    {
        TModuleType Type;
        int Build;
        bool Tail;
    } cases[] = {
        {TModuleType::KMQ22, 0x1408, false}, {TModuleType::KMQ22, 0x1409, true},  {TModuleType::KMQ23, 0x1409, true},
        {TModuleType::KMQ24, 0x141E, false}, {TModuleType::KMQ24, 0x1438, false}, {TModuleType::KMQ24, 0x1439, true},
    };
    // The modules all stay in the installation, so each gets an address of its own, 0x20 to 0x25
    // for the six rows.
    uint8_t address = 0x20;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 build %2").arg(int(c.Type)).arg(c.Build, 4, 16).toStdString());
        auto created = TModuleFactory::CreateModule(c.Type);
        created->Addresses().SetMainAddress(address++);
        // The installation takes over the module here; from now on only the returned pointer is
        // used.
        TModule* module = Installation().Modules().Add(std::move(created));
        // The build has to be known before the image is written, because it decides whether there
        // is a tail at all.
        module->SetBuild(c.Build);
        module->FactoryDefaults();
        module->SetCaption("Hall");
        module->SetLayer(0x0203);
        module->SetTerminatorStatus(true);
        module->Serialize();
        // The 68 bytes run from 956 to 1023 and stay 0xFF where nothing is stored. KMQ24 has the
        // layer at 956, the others a zero word there and the layer at 958; the caption is at 960
        // for all of them. Layer 0x0203 is stored low byte first, as 03 02.
        const bool zeroWord = c.Type != TModuleType::KMQ24;
        TBytes tail(68, 0xFF);
        if (c.Tail) {
            const TBytes layer{0x03, 0x02};
            std::copy(layer.begin(), layer.end(), tail.begin() + (zeroWord ? 2 : 0));
            if (zeroWord)
                tail[0] = tail[1] = 0;
            const TBytes caption{'H', 'a', 'l', 'l'};
            std::copy(caption.begin(), caption.end(), tail.begin() + 4);
        }
        EXPECT_EQ(Image(*module, 956, 68), tail);
        // The terminator byte comes and goes with the tail: without one it stays 0xFF although the
        // terminator was switched on.
        EXPECT_EQ(Image(*module, 248, 1)[0], c.Tail ? 0x01 : 0xFF);
        // From build 0x1409 on the steps leave room for the tail.
        EXPECT_EQ(dynamic_cast<IPrograms&>(*module).GetProgramCollection().ProgramSteps().Limit(), c.Build > 0x1408 ? 74 : 85);
    }
}

TEST_F(SecondGenerationPushButtons, ModeBytesOfTheCompactBlock)
{
    TKMQ22* module = Add<TKMQ22>(0x20, 0x1409);
    module->FactoryDefaults();
    TPushButton_V2& third = Button(*module, 2);
    third.SetMode(TPushButtonMode::pbmMulti);
    third.SetMultiModeFrom(3);
    third.SetMultiModeTo(5);
    module->Serialize();
    // Each button has two bytes from 156, so index 2 is at 160. The ends of the range are stored
    // as bits: 3 is 1 << 2 = 0x04, and 5 is 1 << 4 = 0x10.
    EXPECT_EQ(Image(*module, 156 + 4, 2), (TBytes{0x04, 0x10}));
    EXPECT_EQ(Image(*module, 173, 1)[0], 0x00);
    TKMQ22* copy = ReadBack(*module, 0x21);
    EXPECT_EQ(Button(*copy, 2).GetMode(), TPushButtonMode::pbmMulti);
    EXPECT_EQ(Button(*copy, 2).GetMultiModeFrom(), 3);
    EXPECT_EQ(Button(*copy, 2).GetMultiModeTo(), 5);

    // Equal mode bytes are single mode whatever the dual-mode bit says.
    copy->Memory().SetData(156 + 4, 0x10);
    // Byte 161 still holds 0x10 from the image read back, so the change to byte 160 alone made the
    // pair equal. Setting every bit of 173 makes sure that the third button's dual-mode bit is set
    // as well.
    copy->Memory().SetData(173, 0xFF);
    copy->Deserialize();
    EXPECT_EQ(Button(*copy, 2).GetMode(), TPushButtonMode::pbmSingle);
    // The start of the range is 3 here, not the 5 that 0x10 gives in multi mode.
    EXPECT_EQ(Button(*copy, 2).GetMultiModeFrom(), 3);
}

TEST_F(SecondGenerationPushButtons, ModuleSettingsAndLimits)
{
    TKMQ24* module = Add<TKMQ24>(0x20, 0x1203);
    module->FactoryDefaults();
    // Buttons 3 to 8 are virtual: no LED, numbered from 1, off.
    EXPECT_TRUE(Button(*module, 1).GetHasFeedback());
    // Index 2 is the first virtual button, so the caption's number is the index less 1: index 7 is
    // "Virtual button 6".
    EXPECT_FALSE(Button(*module, 2).GetHasFeedback());
    EXPECT_EQ(Button(*module, 2).GetCaption(), "Virtual button 1");
    EXPECT_EQ(Button(*module, 7).GetCaption(), "Virtual button 6");
    EXPECT_EQ(Button(*module, 7).GetResponseTime(), TResponseTime::rtDisabled);
    EXPECT_TRUE(Button(*module, 7).Options().Contains(TChannelOption::coVirtual));
    EXPECT_EQ(module->Hub().Actions().Limit(), 51);
    EXPECT_EQ(module->GetFeedbackIntensity().Value(), 64);
    EXPECT_EQ(module->GetBacklightMaxRange(), 255);

    // The feedback intensity is kept from build 0x1204 on; a backlight intensity of 0 reads as 1.
    module->SetDualModeLongPressedTime(TLongPressedTime::lpr3s);
    module->SetLongPressedDelay(TLongPressedDelay::lpd2s);
    module->Serialize();
    EXPECT_EQ(Image(*module, 143, 1)[0], 0xFF);
    // Byte 174 holds the dual-mode time, 224 for 3 s, and byte 175 the long-press delay, 128 for 2
    // s.
    EXPECT_EQ(Image(*module, 174, 2), (TBytes{224, 128}));
    module->SetBuild(0x1204);
    // The settings are the same as before; only the build differs, and now byte 143 takes the
    // intensity of 64.
    module->Serialize();
    EXPECT_EQ(Image(*module, 143, 1)[0], 64);
    module->Memory().SetData(138, 0);
    module->Memory().SetData(143, 20);
    module->Deserialize();
    EXPECT_EQ(module->GetBacklightIntensity(), 1);
    EXPECT_EQ(module->GetFeedbackIntensity().Value(), 20);
    EXPECT_EQ(module->GetDualModeLongPressedTime(), TLongPressedTime::lpr3s);
    EXPECT_EQ(module->GetLongPressedDelay(), TLongPressedDelay::lpd2s);

    // What the module keeps itself is never written.
    for (int a : {144, 145, 146, 249, 253, 254, 255})
        EXPECT_TRUE(module->Memory().WriteProtected(a)) << a;
    // One frame clears the LEDs, with the mask FF for all eight buttons.
    module->Tx_ClearLeds();
    EXPECT_EQ(Online.Written(1), QStringList{"FB 20: F5 FF"});
}

TEST_F(SecondGenerationPushButtons, SevenInputModuleStepsAndLayoutByBuild)
{
    // Two builds change the layout, and each is tried with the build just before it. 0x1324 brings
    // the terminator byte and lowers the step limit to 82; 0x1424 brings the caption at 940 and
    // lowers it to 70.
    const struct
    {
        int Build;
        int Steps;
        bool Terminator;
        bool Tail;
    } cases[] = {
        {0x1323, 85, false, false}, {0x1324, 82, true, false}, {0x1414, 82, true, false},
        {0x1423, 82, true, false},  {0x1424, 70, true, true},  {0x1450, 70, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("build %1").arg(c.Build, 4, 16).toStdString());
        TKMQ34* module = Add<TKMQ34>(0x20, c.Build);
        module->FactoryDefaults();
        module->SetCaption("Meters");
        module->SetTerminatorStatus(true);
        module->Serialize();
        EXPECT_EQ(module->GetProgramCollection().ProgramSteps().Limit(), c.Steps);
        EXPECT_EQ(Image(*module, 1023, 1)[0], c.Terminator ? 0x01 : 0xFF);
        EXPECT_EQ(Image(*module, 940, 6), c.Tail ? Bytes("4D 65 74 65 72 73") : TBytes(6, 0xFF));
        EXPECT_EQ(Image(*module, 956, 4), TBytes(4, 0xFF)); // not the tail of the push-button modules
        // The next row adds its module at 0x20 again, so this one has to leave the installation
        // first. The pointer is dead after this.
        Installation().Modules().RemoveAndFree(module);
    }
}

TEST_F(SecondGenerationPushButtons, CounterSettingsAndAlarms)
{
    TKMQ34* module = Add<TKMQ34>(0x20, 0x1388);
    module->FactoryDefaults();
    TEnergyCounterSettings& second = Counter(*module, 1).GetEnergyCounterSettings();
    second.SetPulses(10);
    second.SetFactor(TEnergyCounterFactor::ef2_50);
    second.SetUnitType(TEnergyCounterUnit::cuCubicMeter);
    // More pulses than 6 bits hold are stored as 63, the factor bits left alone.
    TEnergyCounterSettings& first = Counter(*module, 0).GetEnergyCounterSettings();
    first.SetPulses(100);
    first.SetFactor(TEnergyCounterFactor::ef0_05);
    // Alarm of input 3 with condition flag 1: off value first. Input 4: no pulses, so its powers
    // cannot be periods.
    TEnergyCounterSettings& third = Counter(*module, 2).GetEnergyCounterSettings();
    // The single pulse is a factor of the divisor in the period worked out below.
    third.SetPulses(1);
    TEnergyCounterAlarm& alarm = Counter(*module, 2).GetEnergyCounterAlarm();
    alarm.SetEnabled(true);
    alarm.SetConditionFlag(1);
    alarm.SetOnValue(1);
    alarm.SetOffValue(0);
    TEnergyCounterAlarm& fourth = Counter(*module, 3).GetEnergyCounterAlarm();
    fourth.SetEnabled(true);
    fourth.SetOnValue(500);
    module->Serialize();

    EXPECT_EQ(Image(*module, 228, 1)[0], 0x80 | 0x3F);
    // The counter bytes are five apart, at 228 and 233. The low 6 bits hold the pulses and the top
    // 2 the factor: 10 is 0x0A, and the factor 2.50 adds 0x40.
    EXPECT_EQ(Image(*module, 233, 1)[0], 0x4A);
    // Each counter has two bits for its unit, those of the second being bits 2 and 3; cubic metre
    // is code 2.
    EXPECT_EQ(Image(*module, 1022, 1)[0] >> 2 & 0x03, 2);
    // One bit for each input: 0x04 is the condition flag of input 3 alone, 0x0C the enabled alarms
    // of inputs 3 and 4.
    EXPECT_EQ(Image(*module, 1020, 2), (TBytes{0x04, 0x0C}));
    // 153,600,000 / (100 x 7 / 100 x 1 x 1) does not fit 16 bits: 0xFFFF; a power of 0: 0xFFFF.
    EXPECT_EQ(Image(*module, 1012, 4), (TBytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Image(*module, 1016, 4), (TBytes{0xFF, 0xFF, 0xFF, 0xFF}));
    // The bytes beside each counter and the auto-send interval are the module's.
    EXPECT_TRUE(module->Memory().WriteProtected(229));
    EXPECT_TRUE(module->Memory().WriteProtected(248));
    EXPECT_EQ(Image(*module, 137, 3), (TBytes{0x00, 32, 0x00}));

    TKMQ34* copy = ReadBack(*module, 0x21);
    // The limit loses the original value: 100 pulses were set, 63 come back.
    EXPECT_EQ(Counter(*copy, 0).GetEnergyCounterSettings().Pulses(), 63);
    EXPECT_EQ(Counter(*copy, 0).GetEnergyCounterSettings().Factor(), TEnergyCounterFactor::ef0_05);
    EXPECT_EQ(Counter(*copy, 1).GetEnergyCounterSettings().UnitType(), TEnergyCounterUnit::cuCubicMeter);
    EXPECT_TRUE(Counter(*copy, 2).GetEnergyCounterAlarm().Enabled());
    EXPECT_EQ(Counter(*copy, 2).GetEnergyCounterAlarm().ConditionFlag(), 1);
    EXPECT_FALSE(Counter(*copy, 1).GetEnergyCounterAlarm().Enabled());

    // A unit code that names no unit reads as kWh.
    copy->Memory().SetData(1022, 0x00);
    copy->Deserialize();
    EXPECT_EQ(Counter(*copy, 1).GetEnergyCounterSettings().UnitType(), TEnergyCounterUnit::cuKilowatt);
}

TEST_F(SecondGenerationPushButtons, CounterByteAtItsLimits)
{
    TKMQ34* module = Add<TKMQ34>(0x20, 0x1324);
    module->FactoryDefaults();
    TEnergyCounterSettings& settings = Counter(*module, 0).GetEnergyCounterSettings();
    settings.SetFactor(TEnergyCounterFactor::ef0_01);
    const struct
    {
        uint16_t Pulses;
        uint8_t Stored;
        uint16_t Read;
    } cases[] = {{0, 0xC0, 0}, {1, 0xC1, 1}, {63, 0xFF, 63}, {64, 0xFF, 63}, {0xFFFF, 0xFF, 63}};
    // Factor 0.01 sets both top bits, so 1 pulse gives 0xC0 | 1 = 0xC1. Cutting 64 down to 6 bits
    // would give 0; it is limited to 63 instead. The reference to the settings stays good across
    // Deserialize, which updates the same object.
    for (const auto& c : cases) {
        settings.SetPulses(c.Pulses);
        module->Serialize();
        EXPECT_EQ(Image(*module, 228, 1)[0], c.Stored) << c.Pulses;
        module->Deserialize();
        EXPECT_EQ(settings.Pulses(), c.Read) << c.Pulses;
        EXPECT_EQ(settings.Factor(), TEnergyCounterFactor::ef0_01) << c.Pulses;
    }
    // Below build 0x1324 the byte holds the pulses alone.
    module->SetBuild(0x1323);
    // The limit of 63 still holds, but the factor bits 0xC0 are gone from the byte.
    settings.SetPulses(64);
    module->Serialize();
    EXPECT_EQ(Image(*module, 228, 1)[0], 0x3F);
}

TEST_F(SecondGenerationPushButtons, SevenInputModuleReportsItsAutoSendInterval)
{
    TKMQ34* module = Add<TKMQ34>(0x20, 0x1400);
    int changes = 0;
    TModuleLink link;
    link.OnStatusChanged = [&](TModule*) { ++changes; };
    module->ModuleLinks().Add(&link);
    // A value only edited here is not the module's; one the module confirmed is.
    module->Memory().SetData(248, 12);
    EXPECT_FALSE(module->HasAutoSendIntervalValue());
    // The snapshot stands for what the module itself confirmed. The edit and this call together
    // lead to a single status notification.
    module->Memory().SetSnapshotData(248, 12);
    EXPECT_TRUE(module->HasAutoSendIntervalValue());
    EXPECT_EQ(module->GetAutoSendInterval(), 12);
    EXPECT_EQ(changes, 1);
    // The link and the counter it captures are locals, so it is taken off the module before they
    // go out of scope.
    module->ModuleLinks().Remove(&link);

    // An option is answered with a number: 248 is the address of the interval in memory. An option
    // this module does not have raises an exception.
    EXPECT_EQ(module->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitMemoryMapValue), 248);
    EXPECT_EQ(module->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitReportType), 2);
    EXPECT_EQ(MessageOf([&] { module->GetAutoSendIntervalOptionValue(TAutoIntervalOption::aitPacketE5); }),
              "Unknown AutoIntervalIOption for implementation");

    // The module's status, then the readings of all counters; the interval goes out with the
    // configuration.
    module->RequestStatus();
    EXPECT_EQ(Online.Written(2), (QStringList{"FB 20: FA FF", "FB 20: BD FF 00"}));
    const std::unique_ptr<TPacketArray> packets = module->GetApplyPackets();
    // The last byte is the interval: 0x0C is the 12 confirmed above, where the plain request sent
    // 00.
    EXPECT_EQ(TOnlineInstallation::Describe(*packets->Packet(packets->Count() - 1)), "FB 20: BD FF 0C");
}
