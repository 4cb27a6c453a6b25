// The edge-lit panels on a simulated bus, through the TCP bus and the loop bus: scan, full read of
// an image written by hand, a change written back byte-exact, and the panel's own frames (touch,
// status, thermostat) reaching the model.
#include "EdgeLitDescription.h"
#include "SimulatedModelsFixture.h"

#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "support/ImageBuilder.h"
#include "support/SimulatedEdgeLit.h"
#include "support/SimulatedInstallation.h"

#include <gtest/gtest.h>

#include <map>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

// Program status: alarms 1 and 2, sunrise and sunset steps on, daylight saving; the status frames
// carry the same flags with program 1 active.
constexpr uint8_t EdgeLitProgramStatus = 0x75;
constexpr uint8_t EdgeLitProgramBits = 0xD5;
const TBytes EdgeLitAlarms{6, 30, 22, 15, 8, 0, 23, 0};
// The thermostat block after its caption: calibration, hysteresis, boost, pump and valve times,
// sleep time, heater and cooler ranges and sets, alarms, flags (unjam pump, dependent alarms).
const TBytes EdgeLitThermostat = Bytes("00 FD 80 01 04 03 04 05 2C 01 00 00 00 0A 00 3C 20 22 24 2B 00 24 00 46 34 36 38 3A "
                                       "14 16 18 1A 05 A1 43");

// The parts every edge-lit panel keeps in its own places: touch registers, button records
// captioned format with their number (the first `physical` with an LED, code 1, the others
// virtual, code 255), palettes, the program run, the thermostat block, the output caption and the
// tail with layer 2.
struct TEdgeLitPlaces
{
    int Buttons;
    int Physical;
    int32_t Palettes;
    int32_t ProgramsRun;
    int32_t Thermostat;
    int32_t OutputCaption;
    int32_t Tail;
};

TImageBuilder EdgeLitImage(int size, const TEdgeLitPlaces& at, const QString& caption)
{
    TImageBuilder image(size);
    for (int r = 0; r < 28; ++r)
        image.Put(r, {uint8_t(0x10 + r)});
    for (int i = 0; i < at.Buttons; ++i) {
        image.Text(28 + 20 * i, QStringLiteral("Key %1").arg(i + 1), 16);
        image.Put(28 + 20 * i + 16, {uint8_t(i < at.Physical ? 1 : 255), uint8_t(i + 1), uint8_t(i + 1), 0xFC});
    }
    for (int c = 0; c < 32; ++c) {
        image.Put(at.Palettes + 20 * c, {uint8_t(3 * c), uint8_t(8 * c), uint8_t(255 - 8 * c), uint8_t(c)});
        image.Text(at.Palettes + 20 * c + 4, QStringLiteral("Colour %1").arg(c), 16);
    }
    image.Put(at.ProgramsRun, {0, 0, 0, EdgeLitProgramStatus}).Put(at.ProgramsRun + 4, EdgeLitAlarms);
    image.Put(at.ProgramsRun + 12, DefaultSunriseRun).Put(at.ProgramsRun + 12 + 28, DefaultSunsetRun);
    image.Text(at.Thermostat, "Hall", 16).Put(at.Thermostat + 16, EdgeLitThermostat);
    image.Text(at.OutputCaption, "Gate", 16);
    image.Put(at.Tail, {0, 0, 2, 0}).Text(at.Tail + 4, caption, 64);
    return image;
}

class EdgeLitEndToEnd : public SimulatedModelsFixture
{
protected:
    TSimulatedEdgeLitPanel& Add(TModuleType type, uint8_t address, uint16_t build, const TImageBuilder& image,
                                uint8_t sensor, TBytes pages = {})
    {
        Images[address] = image.Bytes();
        auto& panel = Bus.Simulated.Add(std::make_unique<TSimulatedEdgeLitPanel>(
            type, address, uint16_t(0x0200 + address), build, image.Bytes(), sensor, std::move(pages)));
        panel.ProgramBits = EdgeLitProgramBits;
        return panel;
    }
    // Connects, scans the panel, takes its other addresses from its subtype frame and reads it;
    // then its image is the module's apart from the bytes the model never writes.
    void StartAndRead(TSimulatedEdgeLitPanel& panel)
    {
        ASSERT_TRUE(Bus.Connect(0));
        ASSERT_TRUE(Bus.Detect(panel.Address, panel.Address, 1, 10000));
        TModule& module = *Installation().Modules().GetByAddress(panel.Address);
        ASSERT_TRUE(Receive({panel.SubtypeFrame()}, [&] { return module.Addresses().Address(module.Addresses().Count() - 1) == panel.SensorAddress; }));
        ASSERT_TRUE(Transfer(module, false));
        EXPECT_FALSE(module.Memory().HasChanges());
        EXPECT_EQ(WritableBytes(module, module.Memory().ReadArray(0, module.Memory().Size())),
                  WritableBytes(module, Images[panel.Address]));
        EXPECT_TRUE(Installation().Log().isEmpty()) << Installation().Log().join('\n').toStdString();
    }
    // Serialises the changed model and writes the changes; the simulated image is then the old
    // one with the changes.
    void WriteChanges(TModule& module, const std::map<int, TBytes>& changes)
    {
        module.Serialize();
        module.SetOnlyWriteChanges(true);
        ASSERT_TRUE(Transfer(module, true));
        TBytes expected = Images[module.MainAddress()];
        for (const auto& [address, bytes] : changes)
            std::copy(bytes.begin(), bytes.end(), expected.begin() + address);
        EXPECT_EQ(Simulated(module.MainAddress()), expected);
    }
    bool Receive(const std::vector<TPacket>& frames, const std::function<bool()>& shown)
    {
        Bus.Simulated.Send(frames);
        return WaitUntil(shown, 5000);
    }
};

} // namespace

TEST_P(EdgeLitEndToEnd, ButtonPanel)
{
    TImageBuilder image = EdgeLitImage(1796, {8, 4, 196, 852, 920, 972, 1724}, "Hall panel");
    image.Put(188, {23, 56, 1, 0x30}).Long(192, 60);
    image.Put(836, {1, 2, 3, 4}).Fill(840, 851, 31);
    // One module-level action: button 1 of the panel selects program 1. No program steps: the
    // count 0 and the end mark of these builds.
    image.Long(988, 1).Put(992, {0x24, 0x01, 12, 0xFF, 0xFF}).Long(1312, 0).Put(1316, {0x00});
    TSimulatedEdgeLitPanel& simulated = Add(TModuleType::KMQ50, 0x24, 0x2310, image, 0x64);
    StartAndRead(simulated);

    TKMQ50& panel = Model<TKMQ50>(0x24);
    EXPECT_EQ(panel.Caption(), "Hall panel");
    EXPECT_EQ(panel.Addresses().Address(1), 0x64);
    EXPECT_EQ(panel.GetCapParameters().Threshold1, 0x1D);
    EXPECT_EQ(panel.PushButtons().GetChannelBySubIdx(5)->GetResponseTime(), TResponseTime::rtDisabled);
    EXPECT_EQ(panel.GetColorPalettes().Item(2).Name(), "Colour 2");
    EXPECT_EQ(panel.GetColorPalettes().Item(2).Green(), 239);
    EXPECT_EQ(DescribeEdgeOption(panel.GetAmbientLightingParams()), "1/2/3/4");
    EXPECT_EQ(panel.Sensor().GetCaption(), "Hall");
    EXPECT_EQ(panel.OpenCollector().GetCaption(), "Gate");
    EXPECT_EQ(OwnLinks(panel.Hub()), QStringList{"24.1:12"});

    // A new top edge colour at rest goes out as that byte and the turned change marker.
    panel.GetAmbientLightingParams().TopEdgePaletteIndex = 9;
    WriteChanges(panel, {{837, {9}}, {1795, {0x00}}});

    // A touch of button 2, the output switched on and the thermostat's temperature.
    TPushButton_V2& second = *panel.PushButtons().GetChannelBySubIdx(1);
    EXPECT_TRUE(Receive({simulated.Touch(0, 0x02, 0x00)}, [&] { return second.Status() == TPushButtonStatus::bsPressed; }));
    simulated.OutputFlags = 0x88;
    simulated.Temperature = 43;
    EXPECT_TRUE(Receive(simulated.StatusFrames(), [&] {
        return panel.OpenCollector().IsActive() && panel.Sensor().GetTemperature() == 21.5;
    }));
    EXPECT_TRUE(panel.ColorInhibited());
}

TEST_P(EdgeLitEndToEnd, OledPanel)
{
    TImageBuilder image = EdgeLitImage(20480, {32, 32, 700, 1440, 1508, 1560, 4004}, "Office");
    // Layout B: button settings with key beep and wake-up touch, no memos, the current page for
    // screensaver and startup, 15 s, vertical scroll, middle intensity, page 1 shown, the menu.
    image.Put(672, {23, 56, 0x81, 0x00, 127, 15, 1, 127, 155, 0x30, 0x00});
    image.Put(688, {0x01, 0x00, 0x00, 0x00, 0x04, 0, 0, 0}).Long(696, 60);
    image.Put(1340, {4, 3, 2, 1}).Fill(1344, 1439, 31);
    for (int n = 0; n < 8; ++n)
        image.Put(1576 + 20 * n + 2, {0x00, 0x03});
    image.Long(2056, 0).Long(2980, 0).Put(2984, {0x00});
    // Page 1's picture: its top row lit, the rest dark.
    const TBytes topRow{0x10, 0xFF, 0x00, 0x01};
    image.Word(4072, 4).Put(4088, topRow).Fill(4074, 4087, 0x00);
    TSimulatedEdgeLitPanel& simulated = Add(TModuleType::KMQ51, 0x30, 0x2310, image, 0x70, {0x31, 0x32, 0x33});
    StartAndRead(simulated);

    TKMQ51& panel = Model<TKMQ51>(0x30);
    EXPECT_EQ(panel.Caption(), "Office");
    EXPECT_EQ(panel.Addresses().Address(2), 0x32);
    EXPECT_EQ(panel.ScreensaverPage(), TScreenPage::spCurrentPage);
    EXPECT_EQ(panel.Page(0).Picture().EncodedLength(), 4);
    EXPECT_TRUE(panel.Page(0).Picture().ModuleRead());
    EXPECT_EQ(panel.Page(0).Picture().Bitmap().pixelIndex(127, 0), 1);
    EXPECT_EQ(panel.Page(0).Picture().Bitmap().pixelIndex(0, 1), 0);
    EXPECT_FALSE(panel.Page(1).Visible());

    // Page 2 shown with a picture of its own (its top-left pixel lit), and a new edge colour of page 1.
    TEdgeLitOledPage& second = panel.Page(1);
    second.SetVisible(true);
    const TBytes corner{0x00, 0x02, 0x80, 0x00, 0x00, 0x01};
    std::copy(corner.begin(), corner.end(), second.Picture().EncodedBytes().begin());
    second.Picture().SetEncodedLength(int(corner.size()));
    panel.Page(0).ContinuousFeedbackParams().TopEdgePaletteIndex = 9;
    // The change marker lies beyond the bytes a read takes: it becomes the complement of a byte
    // never read (0xFF), which the module already holds.
    WriteChanges(panel, {{688, {0x03}}, {1345, {9}}, {4074, {6, 0}}, {4088 + 2048, corner}});

    // A touch of button 19 on the third page address.
    TPushButton_V2& button = *panel.PushButtons().GetChannelBySubIdx(18);
    EXPECT_TRUE(Receive({simulated.Touch(2, 0x04, 0x00)}, [&] { return button.Status() == TPushButtonStatus::bsPressed; }));
}

INSTANTIATE_TEST_SUITE_P(Transports, EdgeLitEndToEnd,
                         ::testing::Values(TSimulatedTransport::stTcp, TSimulatedTransport::stLoop),
                         [](const auto& info) { return info.param == TSimulatedTransport::stTcp ? "Tcp" : "Loop"; });
