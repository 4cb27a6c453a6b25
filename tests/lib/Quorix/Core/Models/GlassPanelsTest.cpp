/*
 * Checks how the glass panel models turn their type and build number into channels, limits and the
 * bytes of a memory image. A test sets a build, often applies factory defaults and changes a few
 * properties, then compares image bytes at fixed offsets or reads the image into a second panel.
 * The build has to be set before the rest, because step limits and offsets depend on it. Panels
 * come from the fixture or from the module factory, and a copy needs an address of its own.
 */
#include "GlassPanelTestSupport.h"

#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TGlassBytes = std::vector<uint8_t>;

class GlassPanels : public GlassPanelFixture
{
};

} // namespace

TEST_F(GlassPanels, ChannelsAddressesAndVirtualButtons)
{
    const struct
    {
        TModuleType Type;
        int FirstVirtual;
    } cases[] = {{TModuleType::KMQ30, 2}, {TModuleType::KMQ31, 3}, {TModuleType::KMQ32, 5},
                 {TModuleType::KMQ30_2, 2}, {TModuleType::KMQ31_2, 3}, {TModuleType::KMQ32_2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        std::unique_ptr<TModule> created = TModuleFactory::CreateModule(c.Type);
        auto& panel = dynamic_cast<TGlassPanel&>(*created);
        panel.SetBuild(0x1415);
        panel.FactoryDefaults();
        ASSERT_EQ(panel.Channels().Count(), 1 + 8 + 1 + 8);
        EXPECT_EQ(panel.Addresses().Count(), 2);
        EXPECT_EQ(panel.Addresses().AddressType(1), TAddressType::atSensor);
        EXPECT_EQ(panel.Thermostat().Id(), 9);
        EXPECT_EQ(panel.Thermostat().InternalId(), 128);
        EXPECT_EQ(panel.CaptionSize(), 63);
        EXPECT_EQ(panel.GetMemorySize(), 1024);
        // Hub 0, buttons 1 to 8, thermostat 9 and its outputs 10 to 17.
        for (int i = 0; i < panel.Channels().Count(); ++i)
            EXPECT_EQ(panel.Channels().Item(i)->ChannelIdx(), i);
        // This relies on the order of the enumerators: the three revision types must not compare
        // below KMQ30_2, and the three plain types must.
        const int limit = c.Type >= TModuleType::KMQ30_2 ? 46 : 48;
        for (TChannel* channel : panel.Channels())
            EXPECT_EQ(channel->Actions().Limit(), limit) << channel->GetCaption().toStdString();
        panel.Serialize();
        for (int i = 0; i < 8; ++i) {
            TPushButton_V2& button = *panel.PushButtons().GetChannelBySubIdx(i);
            // For KMQ31 the first virtual button is 3, so i = 2 is captioned "Virtual button 1" (2
            // + 2 - 3) and i = 7 "Virtual button 6", while the internal ids run on from 1 to 8.
            const bool isVirtual = i + 1 >= c.FirstVirtual;
            EXPECT_EQ(button.InternalId(), i + 1);
            EXPECT_EQ(button.GetHasFeedback(), !isVirtual);
            EXPECT_EQ(button.GetCaption(), isVirtual ? QStringLiteral("Virtual button %1").arg(i + 2 - c.FirstVirtual)
                                                  : QStringLiteral("Push button %1").arg(i + 1));
            // Button records lie 20 bytes apart and byte 16 follows the caption, so button 8 is
            // checked at 156. The value comes from the Serialize call before the loop.
            EXPECT_EQ(panel.Memory().Data(20 * i + 16), isVirtual ? 255 : 1);
        }
    }
}

TEST_F(GlassPanels, TargetBuildChoosesThermostatBlockKeyBeepAndTail)
{
    TKMQ32* panel = Add<TKMQ32>(0x20, 0x1408);
    panel->FactoryDefaults();
    panel->SetCaption("Hall");
    panel->SetTerminatorStatus(true);

    panel->Serialize(0x1408);
    EXPECT_EQ(Image(*panel, 268, 4), (TGlassBytes{0x40, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Image(*panel, 960, 4), (TGlassBytes{0xFF, 0xFF, 0xFF, 0xFF}));

    panel->SetBuild(0x1415);
    panel->Serialize(0x1415);
    // Compared with build 0x1408 the 0x40 has moved from 268 to 270. Byte 271 is the terminator,
    // and the caption now fills an area from 960 that the older layout left at 0xFF.
    EXPECT_EQ(Image(*panel, 270, 2), (TGlassBytes{0x40, 0x01}));
    EXPECT_EQ(Image(*panel, 956, 8), (TGlassBytes{0x00, 0x00, 0x00, 0x00, 'H', 'a', 'l', 'l'}));
    EXPECT_EQ(panel->Memory().Data(1022), 0xFF) << "63 caption characters end before the change marker";
}

TEST_F(GlassPanels, StepLimitsAndTheOverlapOfStepsAndTail)
{
    TKMQ30* panel = Add<TKMQ30>(0x20, 0x1414);
    EXPECT_EQ(panel->GetProgramCollection().ProgramSteps().Limit(), 85);
    panel->SetBuild(0x1415);
    // A step takes 6 bytes from 512 on, so 74 steps end at 955, right before the tail at 956; 85
    // steps would reach 1021.
    EXPECT_EQ(panel->GetProgramCollection().ProgramSteps().Limit(), 74);

    // Builds 0x1409 to 0x1414 keep 85 steps (512 to 1021) and a tail from 956: the steps are
    // written last and win.
    panel->SetBuild(0x1409);
    panel->FactoryDefaults();
    panel->SetCaption("Hall");
    TProgramCollection& programs = panel->GetProgramCollection();
    const TProgramStepType& kind = programs.ProgramStepGroup().GetProgramStepType(0);
    for (int s = 0; s < 85; ++s) {
        auto step = std::make_unique<TProgramStep_V2>();
        step->SetChannel(kind.SubChannels().Channels().Item(kind.SubChannels().FromIdx()));
        step->SetActionIndex(250);
        // There are more steps than minutes in an hour. The modulo keeps the time valid, so step
        // index 60 is at 06:00 again.
        step->SetTime(QTime(6, s % 60));
        programs.ProgramSteps().Add(std::move(step));
    }
    panel->Serialize();
    TKMQ30* copy = ReadBack(*panel, 0x21);
    EXPECT_EQ(copy->GetProgramCollection().ProgramSteps().Count(), 85);
    // Step index 74 covers 956 to 961 and the next one starts at 962, so the steps replace the
    // caption that would begin at 960.
    EXPECT_NE(Image(*panel, 960, 4), (TGlassBytes{'H', 'a', 'l', 'l'}));
}

TEST_F(GlassPanels, TwoPanePanelKnowsItsPcb)
{
    TKMQ31* panel = Add<TKMQ31>(0x20, 0x1319);
    EXPECT_TRUE(panel->IsNewPcb());
    // The builds on both sides of 0x1319 must answer false, which rules out a "from this build on"
    // comparison.
    for (const int build : {0x1318, 0x131A}) {
        panel->SetBuild(build);
        EXPECT_FALSE(panel->IsNewPcb()) << build;
    }
}

TEST_F(GlassPanels, RevisionReadsTerminatorAndTouchPrintFromTheTypeFrame)
{
    TKMQ32_2* panel = Add<TKMQ32_2>(0x20, 0x1415);
    const struct
    {
        uint8_t Flags;
        bool Terminator;
        int Revision;
    } cases[] = {{0x05, true, 2}, {0x0E, false, 7}};
    // Bit 0 of the flags is the terminator and the bits above it are the revision: 0x05 gives true
    // and 2, 0x0E gives false and 7.
    for (const auto& c : cases) {
        panel->TranslatePacket(Frame(TPriority::yqLow, 0x20, {0xFF, 60, 0x01, 0x02, 0x00, 0x14, 0x15, c.Flags}));
        EXPECT_EQ(panel->Terminator(), c.Terminator);
        EXPECT_EQ(panel->GetTouchPrintRevision(), c.Revision);
        EXPECT_EQ(panel->Build(), 0x1415);
    }
    EXPECT_TRUE(SupportsCapParameters(panel));
    EXPECT_FALSE(SupportsCapParameters(Add<TKMQ32>(0x21, 0x1415)));
}

TEST_F(GlassPanels, RevisionWritesNoTerminatorAndItsTouchRegisters)
{
    TKMQ30_2* panel = Add<TKMQ30_2>(0x20, 0x1409);
    panel->FactoryDefaults();
    panel->SetTerminatorStatus(true);
    panel->SetCapParameters({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    panel->Serialize();
    // Byte 271 stays 0 although the terminator was set above; on the plain KMQ32 the same byte
    // became 1.
    EXPECT_EQ(panel->Memory().Data(271), 0);
    // The ten registers take 502 to 511 and so end right before the program steps at 512.
    EXPECT_EQ(Image(*panel, 502, 10), (TGlassBytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(ReadBack(*panel, 0x21)->GetCapParameters(), (TCapParameters{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(GlassPanels, EveryLayoutComesBackWhole)
{
    const struct
    {
        TModuleType Type;
        int Build;
    } cases[] = {{TModuleType::KMQ32, 0x1408}, {TModuleType::KMQ30, 0x1415}, {TModuleType::KMQ31_2, 0x1415}};
    // One counter serves the whole table. Each case uses three addresses, two for the panel and
    // one for its copy: 0x20, 0x21 and 0x22, then 0x23 onwards.
    uint8_t address = 0x20;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        auto created = TModuleFactory::CreateModule(c.Type);
        created->Addresses().SetMainAddress(address++);
        created->Addresses().SetAddress(1, address++);
        auto* panel = dynamic_cast<TGlassPanel*>(Installation().Modules().Add(std::move(created)));
        panel->SetBuild(c.Build);
        panel->FactoryDefaults();
        FillGlassPanel(*panel);
        if (auto* revision = dynamic_cast<ICapParameters*>(panel))
            revision->SetCapParameters({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
        // The helper is called with the concrete type. A new type in the table needs its own
        // branch, because the default casts to TKMQ31_2 and a failed reference cast throws.
        switch (c.Type) {
        case TModuleType::KMQ32: ExpectPanelComesBackWhole(dynamic_cast<TKMQ32&>(*panel), address++); break;
        case TModuleType::KMQ30: ExpectPanelComesBackWhole(dynamic_cast<TKMQ30&>(*panel), address++); break;
        default: ExpectPanelComesBackWhole(dynamic_cast<TKMQ31_2&>(*panel), address++); break;
        }
    }
}
