// The glass panels and the OLED glass panels on a simulated bus, through the TCP bus and the loop
// bus: scan, the addresses of the thermostat and the pages, a full read, a change written back
// byte-exact (a page and its picture for the OLED panel), and a touch reaching the model.
#include "SimulatedModelsFixture.h"

#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "support/ImageBuilder.h"
#include "support/SimulatedGlassPanels.h"
#include "support/SimulatedInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TPanelBytes = std::vector<uint8_t>;

class GlassPanelsEndToEnd : public SimulatedModelsFixture
{
protected:
    // The image a panel of the type writes with its factory defaults at the build: the base the
    // tests write their own bytes over.
    static TImageBuilder FactoryImage(TModuleType type, int build)
    {
        std::unique_ptr<TModule> model = TModuleFactory::CreateModule(type);
        for (int a = 0; a < model->Addresses().Count(); ++a)
            model->Addresses().SetAddress(a, uint8_t(0x70 + a));
        model->SetBuild(build);
        model->FactoryDefaults();
        model->Serialize();
        TImageBuilder image(model->Memory().Size());
        image.Put(0, model->Memory().ReadArray(0, model->Memory().Size()));
        return image;
    }

    // A text over the factory image's: the rest of the field padded.
    static void PutText(TImageBuilder& image, int address, const QString& text, int length)
    {
        image.Fill(address, address + length - 1, 0xFF).Text(address, text, length);
    }

    TSimulatedGlassPanel& Add(TModuleType type, uint8_t address, uint16_t build, const TImageBuilder& image,
                              std::vector<uint8_t> slots)
    {
        Images[address] = image.Bytes();
        auto& panel = Bus.Simulated.Add(
            std::make_unique<TSimulatedGlassPanel>(type, address, uint16_t(0x0200 + address), build, image.Bytes()));
        panel.PageAddresses = std::move(slots);
        return panel;
    }

    // Connects, scans the main address and passes on the other addresses.
    template <typename T>
    T& Start(TSimulatedGlassPanel& panel)
    {
        EXPECT_TRUE(Bus.Connect(0));
        EXPECT_TRUE(Bus.Detect(panel.Address, panel.Address, 1, 10000));
        T& model = Model<T>(panel.Address);
        const int last = int(panel.PageAddresses.size());
        Bus.Simulated.Send({panel.SubtypeFrame()});
        EXPECT_TRUE(WaitUntil([&] { return model.Addresses().Address(last) == panel.PageAddresses.back(); }, 5000));
        return model;
    }

    void Read(TModule& module)
    {
        ASSERT_TRUE(Transfer(module, false));
        EXPECT_FALSE(module.Memory().HasChanges());
        EXPECT_EQ(WritableBytes(module, module.Memory().ReadArray(0, module.GetTruncatedMemorySize())),
                  WritableBytes(module, TPanelBytes(Images[module.MainAddress()].begin(),
                                                    Images[module.MainAddress()].begin() + module.GetTruncatedMemorySize())));
        EXPECT_TRUE(Installation().Log().isEmpty()) << Installation().Log().join('\n').toStdString();
    }

    void WriteChanges(TModule& module, const std::map<int, TPanelBytes>& changes)
    {
        module.Serialize();
        module.SetOnlyWriteChanges(true);
        ASSERT_TRUE(Transfer(module, true));
        TPanelBytes expected = Images[module.MainAddress()];
        for (const auto& [address, bytes] : changes)
            std::copy(bytes.begin(), bytes.end(), expected.begin() + address);
        // The change marker goes with every write that the module receives whole.
        const int marker = module.Memory().Size() - 1;
        if (module.HasChangeMarker() && marker < module.GetTruncatedMemorySize())
            expected[std::size_t(marker)] = module.Memory().Data(marker);
        const TPanelBytes& written = Simulated(module.MainAddress());
        const auto differs = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
        EXPECT_EQ(differs.first, written.end()) << "first difference at " << (differs.first - written.begin());
    }
};

} // namespace

TEST_P(GlassPanelsEndToEnd, GlassPanel)
{
    TImageBuilder image = FactoryImage(TModuleType::KMQ32, 0x1415);
    PutText(image, 20, "Light", 16);
    PutText(image, 960, "Hall", 63);
    image.Put(36, {76}).Put(162, {12}).Put(270, {0x00, 0x01}); // button 2: 1 s
    auto& panel = Add(TModuleType::KMQ32, 0x21, 0x1415, image, {0x22});
    TKMQ32& model = Start<TKMQ32>(panel);
    Read(model);

    EXPECT_EQ(model.Caption(), "Hall");
    EXPECT_TRUE(model.Terminator());
    EXPECT_FALSE(model.KeyBeep());
    EXPECT_EQ(model.GetBacklightIntensity(), 12);
    TPushButton_V2& second = *model.PushButtons().GetChannelBySubIdx(1);
    EXPECT_EQ(second.GetCaption(), "Light");
    EXPECT_EQ(second.GetResponseTime(), TResponseTime::rt1s);
    EXPECT_EQ(model.Thermostat().Address(), 0x22);

    second.SetCaption("Lamp");
    model.SetKeyBeep(true);
    WriteChanges(model, {{20, {'L', 'a', 'm', 'p', 0xFF}}, {270, {0x40}}});

    Bus.Simulated.Send({TSimulatedGlassPanel::Touch(0x21, 0x02)});
    EXPECT_TRUE(WaitUntil([&] { return second.GetPushButtonStatus() == TPushButtonStatus::bsPressed; }, 5000));
}

TEST_P(GlassPanelsEndToEnd, OledGlassPanel)
{
    TImageBuilder image = FactoryImage(TModuleType::KMQ38, 0x1640);
    PutText(image, 0, "Door", 16);
    PutText(image, 2494, "Hall", 64);
    image.Put(754, {uint8_t(0x01 | 29 << 3)}); // language 1, screensaver page: the clock
    image.Put(755, {0x05});                      // pages 1 and 3
    TPanelBytes picture(OledPageBytes);
    for (int i = 0; i < OledPageBytes; ++i)
        picture[std::size_t(i)] = uint8_t(i);
    image.Put(2560 + 1024, picture);
    auto& panel = Add(TModuleType::KMQ38, 0x31, 0x1640, image, {0x32, 0x33, 0x34, 0x35});
    TKMQ38& model = Start<TKMQ38>(panel);
    EXPECT_FALSE(model.Memory().ReadProtected(2560 + 3 * 1024));
    Read(model);

    EXPECT_EQ(model.Caption(), "Hall");
    EXPECT_EQ(model.Language(), 1);
    EXPECT_EQ(model.ScreensaverPage(), TScreenPage::spClock);
    EXPECT_TRUE(model.Pages(2).Visible());
    EXPECT_FALSE(model.Pages(1).Visible());
    EXPECT_TRUE(model.PagePicture(2).ModuleRead());
    std::array<uint8_t, OledPageBytes> saved;
    model.PagePicture(2).Save(saved);
    EXPECT_EQ(TPanelBytes(saved.begin(), saved.end()), picture);
    EXPECT_EQ(model.PushButtons().GetChannelBySubIdx(0)->GetCaption(), "Door");

    // Page 2 shown, with its top-left pixel dark; the rest of its picture as the module has it.
    model.Pages(1).SetVisible(true);
    model.PagePicture(1).Bitmap().setPixel(0, 0, qRgb(0, 0, 0));
    WriteChanges(model, {{755, {0x07}}, {2560 + 512, {uint8_t(Images[0x31][2560 + 512] & 0xFE)}}});

    TPushButton_V2& eleventh = *model.PushButtons().GetChannelBySubIdx(10);
    Bus.Simulated.Send({TSimulatedGlassPanel::Touch(0x32, 0x04)});
    EXPECT_TRUE(WaitUntil([&] { return eleventh.GetPushButtonStatus() == TPushButtonStatus::bsPressed; }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Transports, GlassPanelsEndToEnd,
                         ::testing::Values(TSimulatedTransport::stTcp, TSimulatedTransport::stLoop),
                         [](const auto& info) { return info.param == TSimulatedTransport::stTcp ? "Tcp" : "Loop"; });
