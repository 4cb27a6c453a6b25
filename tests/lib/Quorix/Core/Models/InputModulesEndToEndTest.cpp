// The push-button, receiver, LCD panel, input, keypad and clock modules on a simulated bus, one
// family per test, through the TCP bus and the loop bus: scan, full read of images written by
// hand, a change written back byte-exact, and the modules' own frames reaching the models.
#include "SimulatedModelsFixture.h"

#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Core/Models/Generation20Inputs.h"
#include "Quorix/Core/Models/InfraredReceiver.h"
#include "Quorix/Core/Models/KeypadInputs.h"
#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "support/ImageBuilder.h"
#include "support/SimulatedInputs.h"
#include "support/SimulatedInstallation.h"

#include <gtest/gtest.h>

#include <map>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

// Program status: alarms 1 and 2, sunrise and sunset steps on, daylight saving. The same flags
// as status frames carry them, with program 1 active: the background status requests leave the
// models as read.
constexpr uint8_t ProgramStatus = 0x75;
constexpr uint8_t ProgramBits = 0xD5;
// These eight bytes fill the space between the status byte and what follows it: with the status at
// 147 they take 148 to 155, and the button masks begin at 156.
const TBytes Alarms{6, 30, 22, 15, 8, 0, 23, 0};
// A step at 06:30 every day in program 1 with action 250; the channel's internal id follows.
const TBytes StepWithoutChannel{0x20, 0xB0, 0x26, 0x9E, 0xFA};

// The status byte, the alarms and the solar calendar: in a row, or (the newer generation) with
// the calendar's two-byte gap.
void PutPrograms(TImageBuilder& image, int status, int alarms, int calendar, bool gap)
{
    // Each calendar run is 26 bytes long. With the calendar at 176, sunset starts at 202 without
    // the gap and at 204 with it.
    image.Put(status, {ProgramStatus}).Put(alarms, Alarms).Put(calendar, DefaultSunriseRun).Put(calendar + (gap ? 28 : 26), DefaultSunsetRun);
}

// The second generation's compact push-button block for 8 buttons captioned format with their
// number, all single, not inverted, lit, normal feedback with all three types; 0 in the program
// and lock masks.
void PutCompactButtons(TImageBuilder& image, const QString& format, uint8_t code)
{
    // Captions fill 0 to 127 and codes 128 to 135. The mask pair gives the first and last button
    // of the mode; both name the button itself, which means single. Button 3 gets 0x04 twice, at
    // 160 and 161.
    for (int i = 0; i < 8; ++i) {
        image.Text(16 * i, format.arg(i + 1), 16);
        image.Put(128 + i, {code});
        image.Put(156 + 2 * i, {uint8_t(1u << i), uint8_t(1u << i)});
    }
    // Tests change single bytes of this block afterwards, so the block has to be put first. In
    // byte 136 a cleared bit means inverted: 0xFB inverts button 3.
    image.Put(136, {0xFF, 0xFF}).Put(139, {0xFF, 0xFF, 0xFF, 0xFF}).Put(145, {0x00, 0x00}).Put(172, {0x00, 0x00});
}

// Records of 20 bytes: caption, response-time code, single mode, flags.
void PutButtonRecords(TImageBuilder& image, int count, const QString& format, uint8_t code, uint8_t flags)
{
    for (int i = 0; i < count; ++i) {
        image.Text(20 * i, format.arg(i + 1), 16);
        // The number appears twice because the mode runs from a button to a button; equal numbers
        // make it single. Unlike in the compact block, these are plain numbers and not bit masks.
        image.Put(20 * i + 16, {code, uint8_t(i + 1), uint8_t(i + 1), flags});
    }
}

// Each test adds its modules, starts the bus, reads, checks the models and then writes. Images
// keeps the bytes as first given, by main address, as the reference for both the read and the
// write comparison, while the simulated module holds its own copy that writes alter. The test
// parameter selects the transport.
class InputModulesEndToEnd : public SimulatedModelsFixture
{
protected:
    // The bus takes ownership and the returned reference lets a test set status frames, page
    // addresses or a transmitter before Start. The number after the address is 0x0100 plus the
    // address, so it differs between modules; images that contain it must agree with it.
    TSimulatedInputModule& Add(TModuleType type, uint8_t address, uint16_t build, TImageBuilder image, uint8_t flags = 0)
    {
        Images[address] = image.Bytes();
        return Bus.Simulated.Add(
            std::make_unique<TSimulatedInputModule>(type, address, uint16_t(0x0100 + address), build, image.Bytes(), flags));
    }
    // Connects and scans the modules' addresses.
    void Start(uint8_t from, uint8_t to)
    {
        ASSERT_TRUE(Bus.Connect(0));
        // The expected number comes from the simulated bus, so a test that adds a module only has
        // to widen the address range it passes.
        const int count = Bus.Simulated.Modules().Count();
        ASSERT_TRUE(Bus.Detect(from, to, count, 10000));
        ASSERT_EQ(Installation().Modules().Count(), count);
    }
    // Reads every module; then each image is the module's apart from the bytes its model never
    // writes, and there is nothing to write.
    void ReadAll()
    {
        for (TModule* module : Installation().Modules()) {
            ASSERT_TRUE(Transfer(*module, false)) << module->FullCaption().toStdString();
            EXPECT_FALSE(module->Memory().HasChanges()) << module->FullCaption().toStdString();
            // Both sides go through the same filter, so bytes the model never writes cannot cause
            // a difference, while a byte it would write differently from the image does.
            EXPECT_EQ(WritableBytes(*module, module->Memory().ReadArray(0, module->Memory().Size())),
                      WritableBytes(*module, Images[module->MainAddress()]))
                << module->FullCaption().toStdString();
        }
        // Reading must also leave no message in the log; joining the lines shows them in the
        // failure text.
        EXPECT_TRUE(Installation().Log().isEmpty()) << Installation().Log().join('\n').toStdString();
    }
    // Serialises the changed model and writes the changes; the simulated image is then the old
    // one with the changes.
    void WriteChanges(TModule& module, const std::map<int, TBytes>& changes)
    {
        // Serialising comes first, since it puts the changed model into the memory that the
        // transfer compares and sends. Limiting the transfer to changes must precede the transfer
        // too.
        module.Serialize();
        module.SetOnlyWriteChanges(true);
        ASSERT_TRUE(Transfer(module, true)) << module.FullCaption().toStdString();
        // The reference image is not updated here. A second call for the same module would have to
        // list the earlier changes as well.
        TBytes expected = Images[module.MainAddress()];
        // Keys are offsets into the image. Offset plus length must stay inside it, because the
        // copy overwrites existing elements and does not grow the vector.
        for (const auto& [address, bytes] : changes)
            std::copy(bytes.begin(), bytes.end(), expected.begin() + address);
        // The whole image is compared, so a byte written outside the listed changes fails the test
        // as well.
        EXPECT_EQ(Simulated(module.MainAddress()), expected) << module.FullCaption().toStdString();
    }
    // Sends frames of the module and waits until the model shows them.
    bool Receive(const std::vector<TPacket>& frames, const std::function<bool()>& shown)
    {
        // The condition should be false before the frames are sent, otherwise the wait succeeds
        // without showing that they arrived.
        Bus.Simulated.Send(frames);
        return WaitUntil(shown, 5000);
    }

    TSimulatedInputModule& Input(uint8_t address)
    {
        return dynamic_cast<TSimulatedInputModule&>(*Bus.Simulated.Modules().Module(address));
    }
};

} // namespace

TEST_P(InputModulesEndToEnd, FirstGenerationPushButtons)
{
    // In this image a caption has 15 characters and the 16th byte of each entry is the
    // response-time code; 76 on button 2 is what the model later reports as one second.
    TImageBuilder image(256);
    for (int i = 0; i < 8; ++i)
        image.Text(16 * i, QStringLiteral("Key %1").arg(i + 1), 15).Put(16 * i + 15, {uint8_t(i == 1 ? 76 : 5)});
    image.Text(128, "Good morning", 16).Text(144, "Lunch at noon", 16).Text(176, "Evening", 16);
    // Step 1: working days at 07:30 on buttons 1 and 2, with button 1's timer flag; the others
    // never. The flags of bytes 247 and 250 are set, labels are shown.
    for (int k = 0; k < 20; ++k)
        image.Put(192 + 3 * k, {0x60, 0x80, 0x00});
    // This has to follow the loop, which would overwrite it. Bytes 247 and 250 are the middle
    // bytes of steps 19 and 20 (192 + 3 * 18 + 1 = 247), so 0xC0 keeps the 0x80 of "never" and
    // adds the flag 0x40.
    image.Put(192, {0x07, 0x80 | 0x40 | 30, 0x03}).Put(247, {0xC0}).Put(250, {0xC0});
    image.Put(252, {0xE7, 0x35, 0xE5, 0x10});
    Add(TModuleType::KMQ11, 0x10, 0x0500, image);
    Start(0x10, 0x10);
    ReadAll();

    TKMQ11& module = Model<TKMQ11>(0x10);
    EXPECT_EQ(module.LcdLine(0), "Good morning");
    EXPECT_EQ(module.TimerStep(0).Recurrence(), TTimerStepRecurrence::tsWeekday);
    EXPECT_EQ(module.TimerStep(0).Time(), QTime(7, 30));
    EXPECT_TRUE(module.Timer(0));
    EXPECT_TRUE(module.ShowLabels());
    EXPECT_TRUE(module.GetMasterClock().IsMasterClock());
    EXPECT_EQ(module.LcdContrast(), 5);
    EXPECT_EQ(module.PushButtons().GetChannelBySubIdx(1)->GetResponseTime(), TResponseTime::rt1s);

    module.PushButtons().GetChannelBySubIdx(1)->SetCaption("Porch");
    WriteChanges(module, {{16, {'P', 'o', 'r', 'c', 'h', 0xFF, 0xFF}}});

    TPushButton& third = *module.PushButtons().GetChannelBySubIdx(2);
    // Buttons travel as bits: 0x04 is bit 2, hence button 3. In the release frame below, the same
    // bit stands in the second mask instead of the first.
    EXPECT_TRUE(Receive({Input(0x10).Press(0x04)}, [&] { return third.Status() == TPushButtonStatus::bsPressed; }));
    EXPECT_TRUE(Receive({TSimulatedInputModule::ButtonFrame(0x10, 0x00, 0x04, 0x00)},
                        [&] { return third.Status() == TPushButtonStatus::bsReleased; }));
}

TEST_P(InputModulesEndToEnd, SecondGenerationPushButtons)
{
    TImageBuilder buttons(1024);
    PutCompactButtons(buttons, QStringLiteral("Button %1"), 5);
    // These bytes replace defaults of the block just put: 0xFB at 136 clears the bit of button 3,
    // and 10 at 138 is the backlight intensity checked below.
    buttons.Put(129, {153}).Put(136, {0xFB}).Put(138, {10}).Put(143, {40});
    buttons.Put(156, {0x01, 0x02}).Put(173, {0x01}); // button 1 dual with button 2
    PutPrograms(buttons, 147, 148, 176, false);
    buttons.Put(174, {153, 64});
    // Bytes 253 to 255 repeat the module's address and the number Add derives from it: 0x11, then
    // 0x0111 with the high byte first.
    buttons.Put(248, {0x01}).Put(253, {0x11, 0x01, 0x11});
    buttons.Put(256, {0x12, 0x01, 12, 0xFF, 0xFF}); // program 1 by input 1 of the counter module
    // The channel byte completes the step to 6 bytes. In this generation it is a bit mask, so 0x04
    // is button 3, the channel at index 2.
    buttons.Put(512, JoinBytes({StepWithoutChannel, {0x04}}));
    buttons.Put(956, {0x00, 0x00, 0x03, 0x00}).Text(960, "Hall", 64);
    Add(TModuleType::KMQ22, 0x11, 0x1409, buttons);

    TImageBuilder meters(1024);
    PutCompactButtons(meters, QStringLiteral("Meter %1"), 5);
    meters.Put(135, {255}).Put(137, {0x00}).Put(138, {32}).Put(139, {0x00}).Put(143, {255});
    PutPrograms(meters, 147, 148, 176, false);
    meters.Put(174, {153, 64});
    // Input 1: 10 pulses, factor 1.00; input 2: 20 pulses, factor 2.50; the reported interval 15.
    meters.Put(228, {0x0A}).Put(233, {0x54}).Put(238, {0x00}).Put(243, {0x00});
    meters.Put(248, {15}).Put(253, {0x12, 0x01, 0x12});
    meters.Put(936, {0x00, 0x00, 0x02, 0x00}).Text(940, "Meters", 64);
    // Alarm of input 1: on at period 1000, off at period 2000. Units kWh, m3, litres, kWh.
    meters.Word(1004, 1000).Word(1006, 2000).Put(1020, {0x00, 0x01, 0xDB, 0x01});
    // The status frame is the module's answer to a status request. Its 0x02 locks input 2, which
    // stays unseen until RequestStatus is called further down.
    Add(TModuleType::KMQ34, 0x12, 0x1424, meters).Status = {{Cmd::InputSwitchStatus, 0x00, 0, 0, 0x02, 0x00, ProgramBits, 0x00}};
    Start(0x11, 0x12);
    ReadAll();

    TKMQ22& pushButtons = Model<TKMQ22>(0x11);
    TKMQ34& counters = Model<TKMQ34>(0x12);
    EXPECT_EQ(pushButtons.Caption(), "Hall");
    EXPECT_TRUE(pushButtons.Terminator());
    EXPECT_EQ(pushButtons.GetBacklightIntensity(), 10);
    EXPECT_EQ(pushButtons.PushButtons().GetChannelBySubIdx(0)->GetMode(), TPushButtonMode::pbmDual);
    EXPECT_EQ(pushButtons.PushButtons().GetChannelBySubIdx(0)->GetMultiModeTo(), 2);
    EXPECT_TRUE(pushButtons.PushButtons().GetChannelBySubIdx(2)->GetInverted());
    // The text is the address, the channel and the action of the link, taken from the bytes 0x12,
    // 0x01 and 12 at 256.
    EXPECT_EQ(OwnLinks(pushButtons.Hub()), QStringList{"12.1:12"});
    ASSERT_EQ(pushButtons.GetProgramCollection().ProgramSteps().Count(), 1);
    EXPECT_EQ(pushButtons.GetProgramCollection().ProgramSteps().Item(0)->Channel(), pushButtons.PushButtons().GetChannelBySubIdx(2));
    EXPECT_EQ(counters.Caption(), "Meters");
    EXPECT_TRUE(counters.HasAutoSendIntervalValue());
    EXPECT_EQ(counters.GetAutoSendInterval(), 15);
    TPushButtonWithCounter& first = *counters.CounterChannels().GetChannelBySubIdx(0);
    EXPECT_TRUE(first.GetEnergyCounterAlarm().Enabled());
    // The image holds a period and the model a converted value: the word 1000 at 1004 is read as
    // 2194.
    EXPECT_EQ(first.GetEnergyCounterAlarm().OnValue(), 2194u);
    EXPECT_EQ(counters.CounterChannels().GetChannelBySubIdx(1)->GetEnergyCounterSettings().UnitType(), TEnergyCounterUnit::cuCubicMeter);

    pushButtons.PushButtons().GetChannelBySubIdx(3)->SetCaption("Stairs");
    WriteChanges(pushButtons, {{48, {'S', 't', 'a', 'i', 'r', 's', 0xFF, 0xFF}}});
    counters.CounterChannels().GetChannelBySubIdx(1)->GetEnergyCounterSettings().SetPulses(25);
    // The pulses share their byte with the factor. 0x54 is 20 (0x14) plus the factor bit 0x40; 25
    // is 0x19, so the byte becomes 0x59 and the factor survives.
    WriteChanges(counters, {{233, {0x59}}});

    TPushButton_V2& fourth = *pushButtons.PushButtons().GetChannelBySubIdx(3);
    EXPECT_TRUE(Receive({Input(0x11).Press(0x08)}, [&] { return fourth.Status() == TPushButtonStatus::bsPressed; }));
    // Counter 1: pulses field 10, count 1500, period 3600: 1.5 kWh at 1000 W.
    EXPECT_TRUE(Receive({Frame(TPriority::yqLow, 0x12, {Cmd::EnergyCounterStatus, 0x28, 0, 0, 0x05, 0xDC, 0x0E, 0x10})},
                        [&] { return counters.CounterChannels().GetChannelBySubIdx(0)->GetEnergyCounterPower().Energy() == 1.5; }));
    counters.RequestStatus();
    // The answer arrives later over the bus, so the lock has to be waited for. The active program
    // is checked after it because the same frame carries both.
    EXPECT_TRUE(WaitUntil([&] { return counters.CounterChannels().GetChannelBySubIdx(1)->GetLockStatus(); }, 5000));
    EXPECT_EQ(counters.GetProgramCollection().ActiveProgram(), TProgram::prgSummer);
}

TEST_P(InputModulesEndToEnd, Receivers)
{
    TImageBuilder rf(768);
    for (int i = 0; i < 4; ++i)
        rf.Text(16 * i, QStringLiteral("Gate %1").arg(i + 1), 16).Put(64 + i, {uint8_t(i == 3 ? 38 : 5)});
    // The mask 0x02 at byte 70 locks receiver 2.
    rf.Put(69, {0x00, 0x02}).Put(71, {ProgramStatus}).Put(72, Alarms);
    // A transmitter takes 16 bytes: one info byte, four code bytes and a name of 11. The code is
    // shown in another order than stored: 01 A2 FF 00 becomes "01,A2,FF,00" only because the info
    // byte 0x11 in front is left out.
    rf.Put(80, {0x11, 0x01, 0xA2, 0xFF, 0x00}).Text(85, "Car", 11);
    rf.Put(243, {0x00, 0x00, 0x00, 0x01, 0x00}).Put(248, {0x0F, 0x0F, 0x0F, 0x0F, 30, 0x13, 0x01, 0x13});
    rf.Put(256, DefaultSunriseRun).Put(282, DefaultSunsetRun);
    rf.Put(308, {0x14, 0x01, 12, 0xFF, 0xFF}); // program 1 by button 1 of the 8-channel receiver
    rf.Text(704, "Driveway", 64);
    // This is the transmitter the receiver reports once learning starts; its first byte, 0x22,
    // comes back as Info.
    Add(TModuleType::KMQ26, 0x13, 0x1409, rf).Transmitter = {0x22, 0x05, 0x06, 0x07, 0x08};

    TImageBuilder eight(1024);
    PutCompactButtons(eight, QStringLiteral("Remote %1"), 5);
    PutPrograms(eight, 147, 148, 176, false);
    eight.Put(174, {153, 64}).Put(248, {0x00});
    eight.Put(956, {0x00, 0x00, 0x00, 0x00}).Text(960, "Remote control", 64);
    Add(TModuleType::kmQ45, 0x14, 0x1500, eight);

    TImageBuilder infrared(256);
    // Each key has three bytes: response-time code, target address and button mask. The first
    // eight keys name this module's own address 0x15.
    for (int i = 0; i < 8; ++i)
        infrared.Text(16 * i, QStringLiteral("IR %1").arg(i + 1), 16).Put(128 + 3 * i, {5, 0x15, uint8_t(1u << i)});
    infrared.Put(128 + 3 * 8, {5, 0x14, 0x02}); // key 9 presses button 2 of the 8-channel receiver
    infrared.Put(248, {0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x15, 0x01, 0x15});
    Add(TModuleType::KMQ10, 0x15, 0x1400, infrared);
    Start(0x13, 0x15);
    ReadAll();

    TKMQ26& receiver = Model<TKMQ26>(0x13);
    TKMQ45& eightChannels = Model<TKMQ45>(0x14);
    TKMQ10& keys = Model<TKMQ10>(0x15);
    EXPECT_EQ(receiver.Caption(), "Driveway");
    EXPECT_EQ(receiver.Layer(), 1);
    ASSERT_EQ(receiver.Transmitters().Count(), 1);
    EXPECT_EQ(receiver.Transmitters().Item(0)->Name(), "Car");
    EXPECT_EQ(receiver.Transmitters().Item(0)->Code().ToString(), "01,A2,FF,00");
    EXPECT_TRUE(receiver.Receivers().GetChannelBySubIdx(1)->Locked());
    EXPECT_EQ(receiver.Receivers().GetChannelBySubIdx(3)->GetResponseTime(), TResponseTime::rt500ms);
    EXPECT_EQ(OwnLinks(receiver.Hub()), QStringList{"14.1:12"});
    EXPECT_EQ(eightChannels.Caption(), "Remote control");
    // The key must lead to the very channel object of the other module, so the 8-channel receiver
    // has to be in the installation as well.
    EXPECT_EQ(keys.IrButtons().Button(8).Channel(), eightChannels.PushButtons().GetChannelBySubIdx(1));

    receiver.Transmitters().Item(0)->SetName("Van");
    // The name starts at 85, after the 5 bytes of info and code that begin at 80.
    WriteChanges(receiver, {{85, {'V', 'a', 'n', 0xFF}}});

    TRFReceiver& second = *receiver.Receivers().GetChannelBySubIdx(1);
    EXPECT_TRUE(Receive({Input(0x13).Press(0x02)}, [&] { return second.Status() == TPushButtonStatus::bsPressed; }));
    // Learning: the receiver reports the transmitter it heard; the 8-channel one its learn state.
    receiver.Tx_LearnMode();
    EXPECT_TRUE(WaitUntil([&] { return receiver.Transmitters().Count() == 2; }, 5000));
    EXPECT_EQ(receiver.Transmitters().Item(1)->Info(), 0x22);
    eightChannels.Tx_EnterLearnMode(3);
    EXPECT_TRUE(WaitUntil([&] { return eightChannels.LearnMode() == TLearnMode::lmLearning; }, 5000));
    EXPECT_EQ(eightChannels.LearnIdx(), 3);
    TIrSensor& sensor = *keys.IrSensors().GetChannelBySubIdx(4);
    // The mask 0x10 is bit 4, the sensor at index 4. This status counts as a long press.
    EXPECT_TRUE(Receive({Frame(TPriority::yqLow, 0x15, {Cmd::IRModuleStatus, 0x10})},
                        [&] { return sensor.Status() == TPushButtonStatus::bsLongPressed; }));
}

TEST_P(InputModulesEndToEnd, LcdPanel)
{
    TImageBuilder image(2560);
    // The 32 records of 20 bytes fill 0 to 639, which is why the general settings begin at 640.
    PutButtonRecords(image, 32, QStringLiteral("PB %1"), 1, 0xF8);
    image.Put(16 + 20 * 4, {38}).Put(19, {0xFC}); // button 5 at 500 ms, button 1 lit
    image.Put(640, {64, 153, 5, 58});
    // Without the gap the two calendar runs take 653 to 704, right up to the settings put at 705.
    PutPrograms(image, 644, 645, 653, false);
    // The night timer checked below at 23:00 comes from the 23 and 0 in this row. The 0x03 at 784
    // makes pages 1 and 2 visible and leaves the others hidden.
    image.Put(705, {0x05, 7, 0, 51, 23, 0, 20}).Put(784, {0x03, 0x00});
    image.Put(800, {0x56, 0x01, 12, 0xFF, 0xFF}); // program 1 by button 9, on the second address
    // The step area is zeroed first and the one step put over its beginning. The channel byte is a
    // plain number here: 17 is the button at index 16.
    image.Fill(1280, 2299, 0x00).Put(1280, JoinBytes({StepWithoutChannel, {17}}));
    for (int p = 0; p < 8; ++p)
        image.Text(2304 + 32 * p, QStringLiteral("Page %1").arg(p + 1), 16).Text(2320 + 32 * p, "Second line", 16);
    // The change marker is also the last byte of page 8's second line (2304 + 32 * 7 + 31 = 2559),
    // so it must be put after the page texts.
    image.Text(2304, "Welcome", 16).Put(2559, {0x3C});
    TSimulatedInputModule& panel = Add(TModuleType::KMQ19, 0x16, 0x1300, image);
    // Button frames carry eight bits, so the 32 buttons need four addresses: the main one and
    // these three.
    panel.PageAddresses = {0x56, 0x57, 0x58};
    Start(0x16, 0x16);
    TKMQ19& model = Model<TKMQ19>(0x16);
    // The module tells its other addresses.
    ASSERT_TRUE(Receive({panel.SubtypeFrame()}, [&] { return model.Addresses().Address(3) == 0x58; }));
    // The read comes after the page addresses are known, since the link in the image names 0x56,
    // which is one of them.
    ReadAll();

    EXPECT_EQ(model.LcdPages()[0].Line1, "Welcome");
    EXPECT_EQ(model.LcdPages()[7].Line2, "Second line");
    EXPECT_TRUE(model.LcdPages()[1].GetVisible());
    EXPECT_FALSE(model.LcdPages()[2].GetVisible());
    EXPECT_TRUE(model.LcdPages().AutoReturn);
    EXPECT_TRUE(model.GetMasterClock().IsMasterClock());
    EXPECT_EQ(model.NightTimer().Time(), QTime(23, 0));
    EXPECT_EQ(model.LedBacklightIntensity(), 5);
    EXPECT_EQ(model.PushButtons().GetChannelBySubIdx(4)->GetResponseTime(), TResponseTime::rt500ms);
    EXPECT_EQ(OwnLinks(model.Hub()), QStringList{"56.1:12"});
    ASSERT_EQ(model.GetProgramCollection().ProgramSteps().Count(), 1);
    EXPECT_EQ(model.GetProgramCollection().ProgramSteps().Item(0)->Channel(), model.PushButtons().GetChannelBySubIdx(16));

    // A changed page line; the change marker tells the module.
    model.LcdPages()[2].Line1 = "Garden";
    // Page 3 starts at 2304 + 32 * 2 = 2368. Besides the text, the marker changes from 0x3C to
    // 0xC3.
    WriteChanges(model, {{2368, {'G', 'a', 'r', 'd', 'e', 'n', 0xFF}}, {2559, {0xC3}}});

    TPushButton_V2& seventeen = *model.PushButtons().GetChannelBySubIdx(16);
    // Address 0x57 is the third of the panel, so its bit 0 means button 1 + 2 * 8 = 17.
    EXPECT_TRUE(Receive({TSimulatedInputModule::ButtonFrame(0x57, 0x01, 0x00, 0x00)},
                        [&] { return seventeen.Status() == TPushButtonStatus::bsPressed; }));
    // The same bit on the main address would be button 1, so this shows that the address took part
    // in choosing the button.
    EXPECT_EQ(model.PushButtons().GetChannelBySubIdx(0)->Status(), TPushButtonStatus::bsReleased);
}

TEST_P(InputModulesEndToEnd, Generation20Inputs)
{
    TImageBuilder buttons(1024);
    PutButtonRecords(buttons, 8, QStringLiteral("Key %1"), 1, 0xFC);
    // Code 255 replaces the response time of buttons 7 and 8, which the model shows as disabled.
    buttons.Put(16 + 20 * 6, {255}).Put(16 + 20 * 7, {255});
    buttons.Put(160, {23, 56, 1, 64, 0, 0, 0});
    PutPrograms(buttons, 167, 168, 176, true);
    // In this layout the link list and the step list each follow a four-byte number; the 1 here
    // and at 576 matches the single entry put behind it.
    buttons.Long(232, 1).Put(236, {0x18, 0x01, 12, 0xFF, 0xFF}); // program 1 by input 1 of the counter module
    buttons.Long(576, 1).Put(580, JoinBytes({StepWithoutChannel, {0x02}}));
    buttons.Put(952, {0x00, 0x00, 0x02, 0x00}).Text(956, "Bedroom", 64);
    Add(TModuleType::KMQ59_20, 0x17, 0x2501, buttons, 0x01);

    TImageBuilder counters(2048);
    PutButtonRecords(counters, 8, QStringLiteral("Meter %1"), 1, 0xFC);
    counters.Put(160, {23, 56}).Put(164, {0, 0, 0});
    PutPrograms(counters, 167, 168, 176, true);
    for (int j = 0; j < 32; ++j) {
        // The 32 captions of 16 bytes take 232 to 743. Their 12-byte alarm records start at 776,
        // and the first eight belong to the counter inputs.
        counters.Text(232 + 16 * j, j < 8 ? QStringLiteral("Cntr alarm ch %1").arg(j + 1) : QStringLiteral("Alarm %1").arg(j + 1), 16);
        counters.Put(776 + 12 * j, {0x00});
    }
    for (int i = 0; i < 8; ++i)
        counters.Put(744 + 4 * i, {0x00, 0x00, 0x03});
    // The word must come after the loop, which has zeroed the same two bytes; it sets the pulses
    // of input 1 to 1000.
    counters.Word(744, 1000);
    // The alarm of input 3 watches input 1: flag 2, 10 and 20, on at 1000, off at 500.
    counters.Put(776 + 24, {0x82, 0x00, 10, 20}).Long(776 + 28, 1000).Long(776 + 32, 500);
    counters.Long(1160, 0).Long(1564, 0);
    counters.Put(1976, {0x00, 0x00, 0x01, 0x00}).Text(1980, "Meters", 64);
    TSimulatedInputModule& meters = Add(TModuleType::KMQ60_20, 0x18, 0x2603, counters);
    meters.PageAddresses = {0x61, 0x62, 0x63};
    Start(0x17, 0x18);
    TKMQ60_20& counterModel = Model<TKMQ60_20>(0x18);
    // The wait is for 0x62 because the alarm frame sent near the end uses that address.
    ASSERT_TRUE(Receive({meters.SubtypeFrame()}, [&] { return counterModel.Addresses().Address(2) == 0x62; }));
    ReadAll();

    TKMQ59_20& buttonModel = Model<TKMQ59_20>(0x17);
    EXPECT_EQ(buttonModel.Caption(), "Bedroom");
    EXPECT_TRUE(buttonModel.Terminator());
    EXPECT_EQ(buttonModel.PushButtons().GetChannelBySubIdx(6)->GetResponseTime(), TResponseTime::rtDisabled);
    EXPECT_EQ(OwnLinks(buttonModel.Hub()), QStringList{"18.1:12"});
    EXPECT_EQ(buttonModel.GetProgramCollection().ProgramSteps().Item(0)->Channel(), buttonModel.PushButtons().GetChannelBySubIdx(1));
    TPushButtonWithExtendedCounter& third = *counterModel.CounterChannels().GetChannelBySubIdx(2);
    EXPECT_TRUE(third.GetEnergyCounterAlarm().Enabled());
    EXPECT_EQ(third.GetEnergyCounterAlarm().ConditionFlag(), 2);
    EXPECT_EQ(third.GetCoupledChannel(), counterModel.CounterChannels().GetChannelBySubIdx(0));
    // An input with a counter has two captions: its alarm's, from the list at 232, and its
    // counter's, from the 20-byte record.
    EXPECT_EQ(third.GetCaption(), "Cntr alarm ch 3");
    EXPECT_EQ(third.GetCounterCaption(), "Meter 3");
    EXPECT_EQ(counterModel.CounterChannels().GetChannelBySubIdx(0)->GetEnergyCounterSettings().Pulses(), 1000);

    counterModel.AlarmChannels().GetChannelBySubIdx(11)->SetCaption("Leak");
    // The first eight captions belong to the counter inputs, so alarm channel index 11 is caption
    // 19, at 232 + 16 * 19 = 536. The four 0xFF clear the rest of "Alarm 20", and byte 2047 is
    // written along with the caption.
    WriteChanges(counterModel, {{232 + 16 * 19, {'L', 'e', 'a', 'k', 0xFF, 0xFF, 0xFF, 0xFF}}, {2047, {0x00}}});

    TPushButton_V2& first = *buttonModel.PushButtons().GetChannelBySubIdx(0);
    EXPECT_TRUE(Receive({Input(0x17).Press(0x01)}, [&] { return first.Status() == TPushButtonStatus::bsPressed; }));
    TCounterAlarm& twenty = *counterModel.AlarmChannels().GetChannelBySubIdx(11);
    // Address 0x62 is the third of the module and 0x08 its bit 3: 2 * 8 + 4 gives channel 20.
    EXPECT_TRUE(Receive({TSimulatedInputModule::ButtonFrame(0x62, 0x08, 0x00, 0x00)}, [&] { return twenty.IsActive(); }));
    EXPECT_TRUE(Receive({Frame(TPriority::yqLow, 0x18, {Cmd::InputSwitchStatus, 0, 0, 0, 0, 0, 0, 30})},
                        [&] { return counterModel.HasAutoSendIntervalValue(); }));
    EXPECT_EQ(counterModel.GetAutoSendInterval(), 30);
}

TEST_P(InputModulesEndToEnd, KeypadAndInputModules)
{
    // Returns the part that the three images share by value, so each caller can go on to replace
    // bytes in its own copy.
    const auto family = [](const QString& format, uint8_t flags) {
        TImageBuilder image(1024);
        PutButtonRecords(image, 8, format, 1, flags);
        image.Put(160, {23, 56, 0, 0, 0, 0, 0});
        PutPrograms(image, 167, 168, 176, true);
        image.Put(952, {0x00, 0x00, 0x00, 0x00});
        return image;
    };
    TImageBuilder keypad = family(QStringLiteral("Zone %1"), 0x80);
    // Record 3 starts at 40. Its flags lose the 0x80 that the other records have, and the missing
    // bit is what makes the input inverted.
    keypad.Put(16 + 40, {1, 3, 3, 0x00}); // the tamper input, inverted
    for (int i = 3; i < 8; ++i)
        keypad.Put(20 * i + 16, {255});
    keypad.Text(956, "Keypad", 64);
    Add(TModuleType::KMKP, 0x19, 0x2000, keypad, 0x01);

    TImageBuilder inputs = family(QStringLiteral("Contact %1"), 0xFC);
    inputs.Put(162, {1, 64});
    for (int i = 1; i < 8; ++i)
        inputs.Put(20 * i + 16, {255});
    inputs.Text(956, "Window contact", 64);
    Add(TModuleType::KMIN, 0x1A, 0x2000, inputs);

    TImageBuilder interface = family(QStringLiteral("Button %1"), 0xFC);
    for (int i = 4; i < 8; ++i)
        interface.Put(20 * i + 16, {255});
    interface.Put(162, {1, 64, 2});
    for (int k = 0; k < 4; ++k)
        interface.Text(232 + 16 * k, QStringLiteral("Out %1").arg(k + 1), 16);
    interface.Put(596, JoinBytes({StepWithoutChannel, {9}})); // output 1
    interface.Text(956, "Garage", 64);
    // The frame carries the state of output 1 as well as the program bits; nothing shows it in the
    // model until the status request below.
    Add(TModuleType::KMQ56, 0x1B, 0x2000, interface).Status = {{Cmd::InputSwitchStatus, 0, 0, 0x10, 0, 0, ProgramBits, 0x01}};
    Start(0x19, 0x1B);
    ReadAll();

    TKMKP& keypadModel = Model<TKMKP>(0x19);
    TKMIN& inputModel = Model<TKMIN>(0x1A);
    TKMQ56& interfaceModel = Model<TKMQ56>(0x1B);
    EXPECT_TRUE(keypadModel.Terminator());
    EXPECT_TRUE(keypadModel.PushButtons().GetChannelBySubIdx(2)->GetInverted());
    EXPECT_EQ(keypadModel.PushButtons().GetChannelBySubIdx(2)->GetMultiModeFrom(), 3);
    EXPECT_EQ(inputModel.Caption(), "Window contact");
    // This reads byte 164, which is 2 in this image and 0 in the other two.
    EXPECT_EQ(interfaceModel.GetLedConnection().Value(), TLedConnectionType::lctOutput);
    TOpenCollector& output = *interfaceModel.OpenCollectors().GetChannelBySubIdx(0);
    EXPECT_FALSE(output.GetDisabled());
    EXPECT_EQ(output.GetCaption(), "Out 1");
    EXPECT_EQ(interfaceModel.GetProgramCollection().ProgramSteps().Item(0)->Channel(), &output);

    interfaceModel.OpenCollectors().GetChannelBySubIdx(1)->SetCaption("Blinds");
    // Output 2 has its caption at 232 + 16 = 248; byte 1023 is written along with it.
    WriteChanges(interfaceModel, {{248, {'B', 'l', 'i', 'n', 'd', 's', 0xFF}}, {1023, {0x00}}});

    TPushButton_V2& contact = *inputModel.PushButtons().GetChannelBySubIdx(0);
    EXPECT_TRUE(Receive({Input(0x1A).Press(0x01)}, [&] { return contact.Status() == TPushButtonStatus::bsPressed; }));
    interfaceModel.RequestStatus();
    EXPECT_TRUE(WaitUntil([&] { return output.IsActive(); }, 5000));
    // No second wait is needed, because the same status frame brings the active and the locked
    // state.
    EXPECT_TRUE(output.Locked());
}

TEST_P(InputModulesEndToEnd, ClockModules)
{
    TImageBuilder newer(1024);
    newer.Text(0, "Main clock", 64).Put(64, {3, 0, 0x01, 0, 0x01, 0, 0x01, 0x01});
    // The flags 0x11 join the 0x01 that marks the terminator in the tests above with 0x10; this
    // clock is then expected to be connected through the module port, while the older one, added
    // without flags, is not.
    Add(TModuleType::KMQ54, 0x1C, 0x1948, newer, 0x11);
    TImageBuilder older(1024);
    older.Text(0, "Old clock", 64).Put(64, {4, 30, 0xFF, 0x01});
    Add(TModuleType::KMQ53, 0x1D, 0x1908, older);
    Start(0x1C, 0x1D);
    ReadAll();

    TKMQ54& clock = Model<TKMQ54>(0x1C);
    TKMQ53& oldClock = Model<TKMQ53>(0x1D);
    EXPECT_TRUE(clock.IsConnectedThroughModulePort());
    EXPECT_TRUE(clock.Terminator());
    EXPECT_EQ(clock.Caption(), "Main clock");
    EXPECT_EQ(clock.TimezoneHour(), 1);
    EXPECT_TRUE(clock.DSTActive());
    EXPECT_TRUE(clock.GetMasterClock().IsMasterClock());
    EXPECT_FALSE(oldClock.IsConnectedThroughModulePort());
    EXPECT_EQ(oldClock.GetMasterClock().UpdateTime(), QTime(4, 30));
    EXPECT_TRUE(oldClock.GetMasterClock().IsMasterClock());

    clock.SetTimezoneHour(-1);
    // Byte 66 is the time zone hour as a signed byte: it held 1, and -1 is stored as 0xFF.
    WriteChanges(clock, {{66, {0xFF}}});
    oldClock.GetMasterClock().SetIsMasterClock(false);
    // Byte 67 is the master clock flag of the older layout only; in the newer image it is 0
    // although that clock is a master.
    WriteChanges(oldClock, {{67, {0x00}}});
}

// Runs each test once per transport. The name function gives "Loop" to whatever is not TCP, so a
// third transport needs its own name, as GoogleTest requires the names to be unique.
INSTANTIATE_TEST_SUITE_P(Transports, InputModulesEndToEnd,
                         ::testing::Values(TSimulatedTransport::stTcp, TSimulatedTransport::stLoop),
                         [](const auto& info) { return info.param == TSimulatedTransport::stTcp ? "Tcp" : "Loop"; });
