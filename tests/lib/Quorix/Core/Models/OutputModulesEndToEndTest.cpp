// Dimmer, blind, LED PWM, DALI and power-supply modules on a simulated bus, through the TCP bus and
// the loop bus: scan, full read of an image written by hand, a change written back byte-exact, and
// one command with the status it brings.
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Installation/ChannelCommands.h"
#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/Dimmers.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Core/Models/PowerSupplyManager.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "SimulatedModelsFixture.h"
#include "support/ImageBuilder.h"
#include "support/SimulatedBlinds.h"
#include "support/SimulatedDali.h"
#include "support/SimulatedDimmers.h"
#include "support/SimulatedInstallation.h"
#include "support/SimulatedLedPwm.h"
#include "support/SimulatedPowerSupply.h"

#include <gtest/gtest.h>

#include <map>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

// Last byte of the 2048-byte images and of the DALI image. For module types with a change marker,
// ExpectWritten checks that a write replaces the last byte.
constexpr uint8_t ImageMarker = 0x5A;
// No simulated module takes this address, so an action that names it stays unresolved after a
// scan.
constexpr uint8_t MissingModuleAddress = 0x77;

// The common run of a newer module: its zero bytes, the program-status byte, alarm 1 07:00-22:00
// and alarm 2 08:00-23:00, the default solar calendar, empty actions and programs blocks, the tail.
void PutCommonRun(TImageBuilder& image, const TCommonRunLayout& run, uint8_t status, uint16_t layer, const QString& caption)
{
    // A layout whose ZeroTo lies below ZeroFrom has no zero bytes. Both ends count, so equal
    // values still fill one byte.
    if (run.ZeroTo >= run.ZeroFrom)
        image.Fill(run.ZeroFrom, run.ZeroTo, 0);
    image.Put(run.StatusByte, {status});
    image.Put(run.Alarm1, {7, 0, 22, 0});
    image.Put(run.Alarm2, {8, 0, 23, 0});
    image.Put(run.SolarCalendar, DefaultSunriseRun);
    image.Put(run.SolarCalendar + 28, DefaultSunsetRun);
    image.Long(run.ActionsBlock, 0);
    image.Long(run.ProgramsBlock, 0);
    // The tail is two words, the layer and a zero, in either order. For the DALI image, with its
    // tail at 6056 and the zero first, the zero goes to 6056 and layer 6 to 6058.
    const bool layerFirst = run.TailForm == TTailForm::tfLayerFirst;
    image.Word(run.Tail + (layerFirst ? 0 : 2), layer);
    image.Word(run.Tail + (layerFirst ? 2 : 0), 0);
    image.Text(run.Caption, caption, 64);
}

// Daylight saving on, alarms and sun steps off.
constexpr uint8_t DaylightSavingOnly = 0x40;

// Carries each test from a hand-made image to the simulated module and back. Simulate stores the
// image as the baseline, ConnectAndScan lets the installation find the module, ExpectReadAsItIs
// compares the read memory with the baseline, and ExpectWritten compares the simulated module with
// the baseline plus the listed changes. Nothing here updates the baseline after a write, so a
// second ExpectWritten on the same module would have to list the earlier changes too.
class OutputModulesEndToEnd : public SimulatedModelsFixture
{
protected:
    template <typename T>
    T& Simulate(std::unique_ptr<T> module)
    {
        // The image is copied before the move, since the pointer is empty afterwards. The copy
        // keeps the initial bytes while the simulated module's own memory changes.
        Images[module->Address] = module->Memory;
        // The bus takes ownership. The returned reference lets a test set the simulated state
        // before the scan or look at it later.
        return Bus.Simulated.Add(std::move(module));
    }
    // Both ends of the address range are scanned: the LED test passes 0x30 twice and expects one
    // module. The modules must have been added with Simulate before this call.
    void ConnectAndScan(uint8_t from, uint8_t to, int count)
    {
        ASSERT_TRUE(Bus.Connect(0));
        ASSERT_TRUE(Bus.Detect(from, to, count, 10000));
    }

    // Reads the module: its image is the module's, apart from the bytes the model never writes, and
    // nothing is left to write.
    void ExpectReadAsItIs(TModule& module)
    {
        ASSERT_TRUE(Transfer(module, false)) << module.FullCaption().toStdString();
        EXPECT_FALSE(module.Memory().HasChanges()) << module.FullCaption().toStdString();
        EXPECT_EQ(WritableBytes(module, module.Memory().ReadArray(0, module.Memory().Size())),
                  WritableBytes(module, Images[module.MainAddress()]))
            << module.FullCaption().toStdString();
        EXPECT_TRUE(Installation().Log().filter("Failed").isEmpty()) << Installation().Log().join('\n').toStdString();
    }
    // Serialises the model and writes its changes; the simulated module then holds its image with
    // the changed bytes and, where the type has one, the change marker that the model set.
    void ExpectWritten(TModule& module, const std::map<int, TBytes>& changes)
    {
        module.Serialize();
        module.SetOnlyWriteChanges(true);
        ASSERT_TRUE(Transfer(module, true)) << module.FullCaption().toStdString();
        TBytes expected = Images[module.MainAddress()];
        // Each entry is a start address with the bytes that replace the image from there on. The
        // vector does not grow, so address plus length must stay inside the image.
        for (const auto& [address, bytes] : changes)
            std::copy(bytes.begin(), bytes.end(), expected.begin() + address);
        // The test does not know the marker in advance: the last byte must differ from the one in
        // the image, and then the model's value is taken into the expectation, so that the
        // comparison below can cover the whole memory.
        if (module.HasChangeMarker()) {
            EXPECT_NE(module.Memory().Data(module.Memory().Size() - 1), expected.back());
            expected.back() = module.Memory().Data(module.Memory().Size() - 1);
        }
        EXPECT_EQ(Simulated(module.MainAddress()), expected) << module.FullCaption().toStdString();
    }
};

// ---- Dimmers -------------------------------------------------------------------------------------

constexpr uint8_t TwoChannelAddress = 0x10; // KMQ36-20, build 2538
constexpr uint8_t FourDimmerAddress = 0x11; // KMQ18, build 1915: the second layout

// Holds two 16-byte captions, the common run, one action and two channel records of 100 bytes from
// 1844 on. The action goes in after PutCommonRun, which writes an empty actions block.
TBytes TwoChannelImage()
{
    TImageBuilder image(2048);
    image.Text(0, "Stairs", 16);
    image.Text(16, "Landing", 16);
    PutCommonRun(image, CommonRuns::KMQ36_20, DaylightSavingOnly, 1, "Hall dimmers");
    // Channel 2 dims up and down from dimmer 1 of the four-dimmer module.
    image.Long(100, 1);
    image.Put(104, {FourDimmerAddress, 0x01, 20, 0xFF, 0xFF, 0x01});
    for (int k = 0; k < 2; ++k) {
        // Records start at 1844 and 1944. The second byte is the minimum level, 10 + k, so the
        // landing channel has 11 and its byte lies at 1945.
        const int r = 1844 + 100 * k;
        image.Put(r, {5, uint8_t(10 + k), 240, 0x87});
        // Each scene takes five bytes, of which only the first, the level, is set: scene 3 gets
        // 90, scene 7 gets 210 and scenes 8 to 15 get 255.
        for (int s = 0; s < 16; ++s)
            image.Put(r + 4 + 5 * s, {uint8_t(s < 8 ? 30 * s : 255)});
        image.Put(r + 94, {0, 0, 150});
    }
    image.Put(2047, {ImageMarker});
    return image.Bytes();
}

TBytes FourDimmerImage()
{
    TImageBuilder image(1024);
    const QString caption = "Upstairs dimmer pack";
    for (int k = 0; k < 4; ++k) {
        const int p = 256 * k;
        image.Put(p + 192, {25, 50, 75, 100, 75, 50, 25, 255, 255, 255, 255, 255, 255, 255});
        image.Put(p + 206, {uint8_t(k == 1 ? 0 : 255), 0, uint8_t(k), 2, 0, 153});
        image.Fill(p + 214, p + 221, 0x00); // the module's own bytes
        // The module caption is spread over the four 256-byte blocks, 16 characters in each. Block
        // 0 holds "Upstairs dimmer " with its closing space, block 1 holds "pack", and mid returns
        // an empty string for blocks 2 and 3.
        image.Text(p + 224, caption.mid(16 * k), 16);
        image.Text(p + 240, QStringLiteral("Kitchen %1").arg(k + 1), 16);
    }
    // Dimmer 1 is switched on by channel 1 of the two-channel module.
    image.Put(0, {TwoChannelAddress, 0x01, 0x00, 0xFF, 0xFF, 0xFF});
    image.Put(212, {2, 1});
    image.Word(222, 2);
    return image.Bytes();
}

} // namespace

// The two modules name each other in their actions, so both must be simulated and found before an
// initiator can be compared with the other module's channel.
TEST_P(OutputModulesEndToEnd, Dimmers)
{
    Simulate(std::make_unique<TSimulatedDimmerModule>(TModuleType::KMQ36_20, TwoChannelAddress, 0x0110, 0x2538, TwoChannelImage()));
    Simulate(std::make_unique<TSimulatedDimmerModule>(TModuleType::KMQ18, FourDimmerAddress, 0x0111, 0x1915, FourDimmerImage()));
    ConnectAndScan(TwoChannelAddress, FourDimmerAddress, 2);
    auto& two = Model<TKMQ36_20>(TwoChannelAddress);
    auto& four = Model<TKMQ18>(FourDimmerAddress);
    ExpectReadAsItIs(two);
    ExpectReadAsItIs(four);

    TDimChannel& landing = *two.DimChannels().GetChannelBySubIdx(1);
    EXPECT_EQ(landing.GetCaption(), "Landing");
    EXPECT_EQ(landing.MinimumLevel(), 11);
    EXPECT_EQ(landing.Scenes().Item(3).Level, 90);
    EXPECT_EQ(two.Caption(), "Hall dimmers");
    ASSERT_EQ(landing.Actions().OwnCount(), 1);
    EXPECT_EQ(landing.Actions().GetAction(0)->Initiator(), four.Dimmers().GetChannelBySubIdx(0));
    TVariableDimmer& second = *four.Dimmers().GetChannelBySubIdx(1);
    EXPECT_EQ(second.DimCurve(), TDimCurve::dcLog);
    EXPECT_EQ(second.MinControlFactor(), 40);
    EXPECT_EQ(four.Caption(), "Upstairs dimmer pack");
    EXPECT_EQ(four.Layer(), 2);
    EXPECT_TRUE(four.Terminator());
    EXPECT_EQ(four.Dimmers().GetChannelBySubIdx(0)->Actions().OwnCount(), 1);

    landing.SetMinimumLevel(20);
    ExpectWritten(two, {{1944 + 1, {20}}});

    SetDimValue({two.DimChannels().GetChannelBySubIdx(0)}, 200, 0);
    SetDimValue({four.Dimmers().GetChannelBySubIdx(2)}, 80, 0);
    EXPECT_TRUE(WaitUntil([&] { return two.DimChannels().GetChannelBySubIdx(0)->ActualLevel().Level == 200; }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return four.Dimmers().GetChannelBySubIdx(2)->Value() == 80; }, 5000));
    // Checked after both waits: the command to channel 1 must not move channel 2.
    EXPECT_EQ(landing.ActualLevel().Level, 0);
}

// ---- Blinds --------------------------------------------------------------------------------------

namespace {

constexpr uint8_t SecondBlindAddress = 0x20; // KMQ29, build 2205
constexpr uint8_t TwentyBlindAddress = 0x21; // KMQ29-20, build 2516
constexpr uint8_t BlindStatus = 0x71;        // alarm 1, sunrise and sunset steps, daylight saving

TBytes SecondBlindImage()
{
    TImageBuilder image(512);
    image.Text(0, "Kitchen blind", 16);
    image.Text(16, "Patio door", 16);
    image.Put(32, {23, 0x51, 0x03, 30, 0x8B, 0x02}); // travel times and their reload values
    image.Put(38, {2, 0, 1, 0, 0, 4});                // unwind, collapse and slat times
    for (int i = 0; i < 2; ++i) {
        image.Word(62 + 8 * i, 2);
        // As a signed byte 0xF6 is 246 - 256 = -10, the SunriseOffset that the test expects.
        image.Put(140 + 2 * i, {0xF6, 0x0A}); // sunrise 10 minutes earlier, sunset 10 later
        image.Put(144 + 8 * i, {5});
        image.Put(146 + 8 * i, {0});
        image.Put(148 + 8 * i, {0});
        image.Put(150 + 8 * i, {0});
        image.Put(160 + 8 * i, {7, 0, 22, 0, 8, 0, 23, 0});
    }
    image.Text(76, "Ground floor blinds", 64);
    image.Put(176, DefaultSunriseRun);
    image.Put(176 + 26, DefaultSunsetRun);
    image.Put(228, {0xFF, 0x01});
    image.Fill(230, 255, 0x00); // the module's own bytes, the modes among them
    // Must follow the fill from 230 to 255, which would otherwise wipe these bytes. The leading 1
    // is the mode of blind 1, read back as amOne.
    image.Put(244, {1, BlindStatus, 0, BlindStatus});
    // Blind 1 goes up for a module that is not in the installation.
    image.Put(256, {MissingModuleAddress, 0x01, 0x00, 10, 0});
    return image.Bytes();
}

// Starts with two 28-byte records, each a 16-byte caption with the travel time behind it at offset
// 16: 25 for the first blind and 26 for the second.
TBytes TwentyBlindImage()
{
    TImageBuilder image(2048);
    for (int i = 0; i < 2; ++i) {
        image.Text(28 * i, QStringLiteral("Bedroom %1").arg(i + 1), 16);
        image.Put(28 * i + 16, {uint8_t(25 + i), 1, 2, 0});
        image.Word(28 * i + 22, 3);
    }
    image.Put(56, {0xFF});
    PutCommonRun(image, CommonRuns::KMQ29_20, DaylightSavingOnly, 3, "Upstairs blinds");
    image.Put(2047, {ImageMarker});
    return image.Bytes();
}

} // namespace

TEST_P(OutputModulesEndToEnd, Blinds)
{
    Simulate(std::make_unique<TSimulatedBlindModule>(TModuleType::KMQ29, SecondBlindAddress, 0x0120, 0x2205, SecondBlindImage()));
    Simulate(std::make_unique<TSimulatedBlindModule>(TModuleType::KMQ29_20, TwentyBlindAddress, 0x0121, 0x2516, TwentyBlindImage()));
    ConnectAndScan(SecondBlindAddress, TwentyBlindAddress, 2);
    auto& second = Model<TKMQ29>(SecondBlindAddress);
    auto& twenty = Model<TKMQ29_20>(TwentyBlindAddress);
    ExpectReadAsItIs(second);
    ExpectReadAsItIs(twenty);

    TBlind_V2& patio = *second.Blinds().GetChannelBySubIdx(1);
    EXPECT_EQ(patio.Timeout(), 30);
    EXPECT_EQ(patio.SlatsRotateTime(), 4);
    EXPECT_EQ(second.Blinds().GetChannelBySubIdx(0)->Mode(), TBlindMode::amOne);
    EXPECT_EQ(second.SunriseOffset(), -10);
    EXPECT_EQ(second.GetAlarm1().WakeUpTime().Offset(), 5u);
    EXPECT_TRUE(second.GetAlarm1().Enabled());
    EXPECT_TRUE(second.LedFeedback());
    EXPECT_TRUE(second.Terminator());
    EXPECT_EQ(second.Layer(), 2);
    EXPECT_EQ(second.Blinds().GetChannelBySubIdx(0)->Actions().Unresolved().size(), 1u);
    EXPECT_EQ(twenty.Blinds().GetChannelBySubIdx(1)->Timeout(), 26);
    EXPECT_EQ(twenty.Layer(), 3);

    patio.SetCaption("Patio");
    // Writing "Patio" over "Patio door" leaves five old characters, a space and "door", so five
    // 0xFF bytes follow the new text; the rest of the 16-byte field stays as it was.
    ExpectWritten(second, {{16, {'P', 'a', 't', 'i', 'o', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}});
    twenty.Blinds().GetChannelBySubIdx(0)->SetTimeout(40);
    ExpectWritten(twenty, {{16, {40}}});

    MoveBlind({&patio}, 2);
    MoveBlind({twenty.Blinds().GetChannelBySubIdx(0)}, 1);
    EXPECT_TRUE(WaitUntil([&] { return patio.Status() == TBlindStatus::blDown && patio.Position() == 100; }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return twenty.Blinds().GetChannelBySubIdx(0)->Status() == TBlindStatus::blUp; }, 5000));
    // This blind got no command, so moving its neighbour must leave it halted.
    EXPECT_EQ(twenty.Blinds().GetChannelBySubIdx(1)->Status(), TBlindStatus::blHalt);
}

// ---- LED PWM -------------------------------------------------------------------------------------

namespace {

constexpr uint8_t LedAddress = 0x30; // KMQ06-20, build 2614, as one RGBW channel

// Describes four outputs that act as one RGBW channel: all four captions are equal, and only the
// first record starts with 8, the others with 255.
TBytes LedImage()
{
    TImageBuilder image(2048);
    for (int k = 0; k < 4; ++k)
        image.Text(16 * k, "Terrace", 16);
    PutCommonRun(image, CommonRuns::KMQ06_20, DaylightSavingOnly, 0, "Garden LEDs");
    for (int k = 0; k < 4; ++k) {
        const int r = 1644 + 100 * k;
        image.Put(r, {uint8_t(k == 0 ? 8 : 255), 1, 254, 0x87});
        // The pattern depends on the scene alone and is the same in all four records. Scene 3 has
        // 48 in its second byte and 255 - 48 = 207 in its third, and 207 is the green of palette 3
        // in the test.
        for (int s = 0; s < 16; ++s)
            image.Put(r + 4 + 5 * s, {255, uint8_t(16 * s), uint8_t(255 - 16 * s), uint8_t(s), uint8_t(s % 2 ? 255 : 0)});
        image.Put(r + 94, {0, 0});
    }
    image.Put(2047, {ImageMarker});
    return image.Bytes();
}

} // namespace

TEST_P(OutputModulesEndToEnd, LedPwm)
{
    Simulate(std::make_unique<TSimulatedLedPwmModule>(LedAddress, 0x0130, 0x2614, LedImage()));
    ConnectAndScan(LedAddress, LedAddress, 1);
    auto& led = Model<TKMQ06_20>(LedAddress);
    ExpectReadAsItIs(led);

    TRGBWChannel& rgbw = led.RGBWChannel();
    EXPECT_TRUE(led.RGBWEnabled());
    EXPECT_TRUE(rgbw.Visible());
    EXPECT_FALSE(led.DimChannels().GetChannelBySubIdx(3)->Visible());
    EXPECT_EQ(rgbw.GetCaption(), "Terrace");
    EXPECT_EQ(led.GetColorPalettes().Item(3).Green(), 255 - 48);

    rgbw.SetCaption("Pergola");
    const TBytes caption{'P', 'e', 'r', 'g', 'o', 'l', 'a', 0xFF};
    // One caption change writes all four 16-byte caption fields. "Terrace" and "Pergola" both have
    // seven letters, so no old characters need clearing and one 0xFF closes the text.
    ExpectWritten(led, {{0, caption}, {16, caption}, {32, caption}, {48, caption}});

    SetChannelsColor({&rgbw}, 0, 0x10, 0x20, 0x30, 0x40);
    EXPECT_TRUE(WaitUntil([&] { return rgbw.GetColor() == "#102030_40%"; }, 5000));
}

// ---- DALI gateway --------------------------------------------------------------------------------

namespace {

constexpr uint8_t DaliAddress = 0x40; // KMDALI-20, build 2526

TBytes DaliImage()
{
    TImageBuilder image(0x3000);
    // Every channel named: devices A0 to A63, groups G0 to G15, the broadcast.
    for (int n = 1; n <= 81; ++n) {
        // The special names are tested before the ranges. Numbers count from one: 1 to 64 are A0
        // to A63, 65 to 80 are G0 to G15 and 81 is the broadcast. The 81 captions of 16 bytes end
        // at 1296, where the next byte is put.
        const QString caption = n == 1    ? QStringLiteral("Reception")
                                : n == 3  ? QStringLiteral("Meeting room")
                                : n == 65 ? QStringLiteral("Ground floor")
                                : n <= 64 ? QStringLiteral("Channel A%1").arg(n - 1)
                                : n <= 80 ? QStringLiteral("Group G%1").arg(n - 65)
                                          : QStringLiteral("Broadcast");
        image.Text(16 * (n - 1), caption, 16);
    }
    image.Put(1296, {0x01});                  // the line's power supply on
    // The offsets must join up without overlap: the alarms at 1300 and 1304 take four bytes each,
    // the calendar takes 56 from 1308 on, and the tail's two words at 6056 end where the caption
    // starts, at 6060.
    PutCommonRun(image, {1297, 1298, 1299, 1300, 1304, 1308, 1364, 632, 5, 4528, 254, TTailForm::tfZeroFirst, 6056, 6060},
                 DaylightSavingOnly, 6, "DALI ground floor");
    // Device A0 an LED module, A1 absent (the rest of its record the gateway's), A2 a colour device;
    // A0 and A2 in group G0; the others absent.
    for (const int device : {0, 2}) {
        // A record is 96 bytes long: 4 at the start, 16 scenes of 5, and 12 at the end. A2
        // therefore starts at 6140 + 192 = 6332.
        const int r = 6140 + 96 * device;
        image.Put(r, {uint8_t(device == 0 ? 6 : 8), 1, 254, 0x07});
        for (int s = 0; s < 16; ++s)
            image.Put(r + 4 + 5 * s, {uint8_t(10 * s), uint8_t(s), 0, uint8_t(device), 0});
        // The last two bytes are the group membership; 0x01 sets the bit for G0.
        image.Put(r + 84, {254, 255, 255, 255, 255, 254, 255, 255, 255, 255, 0x01, 0x00});
    }
    image.Put(6140 + 96, {255});
    image.Fill(6140 + 97, 6140 + 191, 0x00);
    image.Put(0x3000 - 1, {ImageMarker});
    return image.Bytes();
}

} // namespace

TEST_P(OutputModulesEndToEnd, DaliGateway)
{
    auto& gateway = Simulate(std::make_unique<TSimulatedDaliModule>(TModuleType::KMDALI_20, DaliAddress, 0x0140, 0x2526, DaliImage()));
    // Set before the scan, because the status is requested as soon as the gateway is found.
    gateway.StatusBits = 0x03;
    // Keys count from one here, so 2 is device A1. The image still calls it absent; type 6 reaches
    // the model only through Rx_DeviceSettings at the end of the test.
    gateway.DeviceTypes[2] = 6;
    ConnectAndScan(DaliAddress, DaliAddress, 1);
    auto& dali = Model<TKMDALI_20>(DaliAddress);
    // The gateway was asked for its status when it was found.
    EXPECT_TRUE(WaitUntil([&] { return dali.PowerOk(); }, 5000));
    ExpectReadAsItIs(dali);

    EXPECT_EQ(dali.Device(0).DeviceType(), TDaliDeviceType::dtLedModule);
    EXPECT_EQ(dali.Device(1).DeviceType(), TDaliDeviceType::dtAbsent);
    EXPECT_EQ(dali.Device(2).DeviceType(), TDaliDeviceType::dtColorControl);
    EXPECT_EQ(dali.Device(2).Scenes().Item(5), (TDaliColorLevel{50, 5, 0, 2, 0}));
    // Links hold channel numbers that count from one, so 1 and 3 are A0 and A2.
    EXPECT_EQ(QList<int>(dali.GroupChannels().GetChannelBySubIdx(0)->Links().begin(),
                         dali.GroupChannels().GetChannelBySubIdx(0)->Links().end()),
              (QList<int>{1, 3}));
    EXPECT_EQ(dali.GroupChannels().GetChannelBySubIdx(0)->GetCaption(), "Ground floor");
    EXPECT_TRUE(dali.PowerSupplyEnabled());
    EXPECT_EQ(dali.Caption(), "DALI ground floor");

    dali.Device(0).SetMaximumLevel(200);
    ExpectWritten(dali, {{6140 + 2, {200}}});
    EXPECT_TRUE(dali.Device(0).RequireApply());
    EXPECT_FALSE(dali.Device(2).RequireApply());

    dali.Device(0).Tx_SetDimValue(150);
    EXPECT_TRUE(WaitUntil([&] { return dali.Device(0).ActualLevel().Level == 150; }, 5000));
    // The group command must reach both members, A0, which stood at 150, and A2, and must leave
    // the absent A1 at 0.
    dali.GroupChannels().GetChannelBySubIdx(0)->Tx_SetDimValue(80);
    EXPECT_TRUE(WaitUntil([&] { return dali.Device(2).ActualLevel().Level == 80; }, 5000));
    EXPECT_EQ(dali.Device(0).ActualLevel().Level, 80);
    EXPECT_EQ(dali.Device(1).ActualLevel().Level, 0);

    // An absent device the gateway has found since.
    int discovered = 0;
    dali.OnDeviceDiscovered().Add([&](TDali*) { ++discovered; });
    dali.Rx_DeviceSettings(1);
    EXPECT_TRUE(WaitUntil([&] { return discovered == 1; }, 5000));
    EXPECT_EQ(dali.Device(1).DeviceType(), TDaliDeviceType::dtLedModule);
}

// ---- Power-supply manager ------------------------------------------------------------------------

namespace {

constexpr uint8_t SupplyAddress = 0x50; // KMQ04-20, build 2448

// Sixteen alarm records of 20 bytes, four of settings and 16 of caption, end at 320, where the
// interval and the supply ratings begin. The first four have their own settings and names; the
// rest share one set of settings.
TBytes SupplyImage()
{
    TImageBuilder image(2048);
    const QStringList names{"PSU 1 offline", "PSU 2 offline", "Power maxed out", "Maintenance due"};
    const std::vector<TBytes> records{{0x21, 12, 14, 0}, {0x23, 12, 14, 0}, {0x15, 60, 50, 0}, {0x79, 2, 0, 0}};
    for (int n = 1; n <= 16; ++n) {
        const int r = 20 * (n - 1);
        image.Put(r, n <= 4 ? records[std::size_t(n - 1)] : TBytes{0x00, 15, 14, 0});
        image.Text(r + 4, n <= 4 ? names[n - 1] : QStringLiteral("Alarm %1").arg(n), 16);
    }
    image.Put(320, {30, 24, 100, 24, 100}); // the module's interval, the rated supplies
    PutCommonRun(image, CommonRuns::KMQ04_20, DaylightSavingOnly, 4, "Power supply");
    image.Fill(1212, 1975, 0x00); // the unused area, the module's
    image.Put(2044, {0x00, 0x00, 0x00, ImageMarker});
    return image.Bytes();
}

} // namespace

TEST_P(OutputModulesEndToEnd, PowerSupplyManager)
{
    auto& simulated = Simulate(std::make_unique<TSimulatedPowerSupplyModule>(SupplyAddress, 0x0150, 0x2448, SupplyImage()));
    // Bit 2 is the only one set in 0x04. It stands for the third alarm, sub-index 2, which the
    // test later waits to see active.
    simulated.Alarms1to8 = 0x04;
    simulated.OperationTime = 8640;
    simulated.OutputMilliwatts = 76816;
    simulated.OutputMillivolts = 12000;
    simulated.OutputMilliamperes = 1000;
    ConnectAndScan(SupplyAddress, SupplyAddress, 1);
    auto& supply = Model<TKMQ04_20>(SupplyAddress);
    ExpectReadAsItIs(supply);

    EXPECT_EQ(supply.GetAutoSendInterval(), 30);
    EXPECT_EQ(supply.Psu1Voltage(), 24);
    EXPECT_EQ(supply.Psu2Wattage(), 100);
    EXPECT_EQ(supply.Layer(), 4);
    TPSUAlarm& fifth = *supply.Alarms().GetChannelBySubIdx(4);
    EXPECT_EQ(fifth.GetCaption(), "Alarm 5");
    EXPECT_EQ(supply.Alarms().GetChannelBySubIdx(3)->Settings().AlarmType(), TPSUAlarmType::psuAlarmTypeWarrantyExpired);

    fifth.SetCaption("Door contact");
    // The fifth record starts at 20 * 4 = 80, and its caption follows the four settings bytes, at
    // 84.
    ExpectWritten(supply, {{84, {'D', 'o', 'o', 'r', ' ', 'c', 'o', 'n', 't', 'a', 'c', 't'}}});

    supply.SetAutoSendInterval(20);
    supply.Send(*Tx_ModuleAutoSendInterval(supply));
    EXPECT_TRUE(WaitUntil([&] { return simulated.Interval == 20 && supply.Alarms().GetChannelBySubIdx(2)->IsActive(); }, 5000));
    supply.RequestStatus();
    EXPECT_TRUE(WaitUntil([&] { return supply.OperationTime() == 8640; }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return supply.PsuValues().GetValue(TPSUChannel::psuChannelOut).Wattage == 76816; }, 5000));
    // The model keeps the simulated millivolts and milliwatts unscaled, so 12 V reads as 12000.
    EXPECT_EQ(supply.PsuValues().GetValue(TPSUChannel::psuChannelOut).Voltage, 12000);
    EXPECT_EQ(supply.GetAutoSendInterval(), 20);
}

// Runs each TEST_P above twice, over TCP and over the loop bus. The lambda supplies the ending of
// the test names, so its strings must differ from each other.
INSTANTIATE_TEST_SUITE_P(Transports, OutputModulesEndToEnd,
                         ::testing::Values(TSimulatedTransport::stTcp, TSimulatedTransport::stLoop),
                         [](const auto& info) { return info.param == TSimulatedTransport::stTcp ? "Tcp" : "Loop"; });
