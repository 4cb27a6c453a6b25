/*
 * Checks how the OLED edge-lit panels lay out their 20480-byte memory and how that layout shifts
 * with the build number. A test typically creates a panel of a chosen type and build, changes the
 * model, calls Serialize() and compares raw bytes at fixed addresses. The opposite direction puts
 * bytes in memory and calls Deserialize(). Both directions share the installation's modules and
 * its log, so panels that exist together get different addresses and log checks look only at lines
 * added since a remembered size.
 */
#include "EdgeLitDescription.h"
#include "ModelFixture.h"

#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Models/Generation20Inputs.h"
#include "Quorix/Core/Models/ScreenPages.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/RLEncoder.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class EdgeLitOledPanels : public ModelFixture
{
protected:
    // The default address suits tests with one panel at a time; a panel that lives beside another
    // is given its own address.
    TEdgeLitOled* CreateOled(TModuleType type, int build, uint8_t address = 0x20)
    {
        return CreateEdgeLitPanel<TEdgeLitOled>(Installation(), type, build, address);
    }
    // A counter module at the address whose eight counters the panels can show.
    TKMQ60_20* Counters(uint8_t address) { return Add<TKMQ60_20>(address, 0x2500); }
    // n remote sensors: the thermostats of button panels from address 0x50 on.
    void AddRemoteSensors(TEdgeLitOled& panel, int n)
    {
        // Entries with an even index show their controls, which is what lets a later check tell
        // item 2 from item 1. Each entry points at the thermostat inside the remote panel, so that
        // panel must outlive its use through the list. The addresses are the same on every call,
        // so a test that loops has to remove these modules before adding them again.
        for (int i = 0; i < n; ++i) {
            auto* remote = Add<TKMQ48>(uint8_t(0x50 + i), 0x2310);
            remote->Addresses().SetAddress(1, uint8_t(0x60 + i));
            panel.GetRemoteSensors().Add(std::make_unique<TRemoteSensor>(TRemoteSensor{&remote->Sensor(), i % 2 == 0}));
        }
    }
    // Tests take this before the step they check and then use mid() from it, so lines logged
    // earlier do not count.
    qsizetype LogSize() { return Installation().Log().size(); }
};

} // namespace

TEST_F(EdgeLitOledPanels, MembersChannelsAndAddresses)
{
    const struct
    {
        TModuleType Type;
        const std::type_info& Class;
    } cases[] = {{TModuleType::KMQ51, typeid(TKMQ51)}, {TModuleType::KMQ51_20, typeid(TKMQ51_20)}, {TModuleType::KMQ33_20, typeid(TKMQ33_20)}};
    for (const auto& c : cases) {
        TEdgeLitOled* panel = CreateOled(c.Type, 0x2310);
        EXPECT_EQ(typeid(*panel), c.Class);
        EXPECT_EQ(panel->Memory().Size(), 20480);
        ASSERT_EQ(panel->Channels().Count(), 43);
        for (int i = 0; i < 43; ++i)
            EXPECT_EQ(panel->Channels().Item(i)->ChannelIdx(), i);
        // Buttons are spread eight to an address: index 20 is 2 x 8 + 4, hence bit 4 on address
        // index 2, while the caption counts from 1 and says 21.
        TPushButton_V2& button = *panel->PushButtons().GetChannelBySubIdx(20);
        EXPECT_EQ(button.Id(), 1 << 4);
        EXPECT_EQ(button.AddressIdx(), 2);
        EXPECT_EQ(button.GetCaption(), "Push button 21");
        EXPECT_TRUE(button.GetHasFeedback());
        // The thermostat answers on the last of the five addresses, after the main address and the
        // three further button pages.
        EXPECT_EQ(panel->Sensor().AddressIdx(), 4);
        EXPECT_EQ(panel->OpenCollector().Id(), 42);
        ASSERT_EQ(panel->Addresses().Count(), 5);
        EXPECT_EQ(panel->Addresses().Caption(3), "Pushbuttons 25-32");
        EXPECT_EQ(panel->Addresses().AddressType(2), TAddressType::atPage);
        EXPECT_EQ(panel->Addresses().AddressType(4), TAddressType::atSensor);
        EXPECT_EQ(panel->GetLocalSensor(), &panel->Sensor());
        // The next round creates its panel at the same default address, so this one is removed
        // first.
        Installation().Modules().RemoveAndFree(panel);
    }
}

TEST_F(EdgeLitOledPanels, TheBuildChoosesLayoutLimitsAndBlocks)
{
    // Each row is one side of the layout change at build 0x2310. An empty byte list means that the
    // position is not checked for that build.
    const struct
    {
        int Build;
        int ActionLimit;
        int StepLimit;
        int Counters;
        int Truncated;
        int32_t FirstPicture;
        TBytes ActionsAt1960;
        TBytes CountAt2056;
    } cases[] = {
        {0x230F, 192, 164, 4, 20372, 3988, Bytes("30 01 0C"), {}},
        {0x2310, 184, 170, 8, 20472, 4088, {}, Bytes("01 00 00 00 30 01 0C")},
    };
    for (const auto& c : cases) {
        TEdgeLitOled* panel = CreateOled(TModuleType::KMQ51, c.Build);
        EXPECT_EQ(panel->Hub().Actions().Limit(), c.ActionLimit);
        EXPECT_EQ(panel->GetProgramCollection().ProgramSteps().Limit(), c.StepLimit);
        EXPECT_EQ(panel->GetEnergyCounters().Limit(), c.Counters);
        // The truncated size is the end of the eighth picture: 3988 + 8 x 2048 = 20372 for the
        // older build and 4088 + 8 x 2048 = 20472 for the newer one.
        EXPECT_EQ(panel->GetTruncatedMemorySize(), c.Truncated);
        EXPECT_EQ(panel->BitmapBlocks()[0]->DataRegion().AddrFrom(), c.FirstPicture);
        // This single action shows where the list starts. The older build has the record directly
        // at 1960; the newer one puts a four-byte count, low byte first, before it at 2056.
        panel->Hub().Actions().Add(Initiator(0), 12)->SetParameters({0xFF, 0xFF});
        panel->Serialize();
        if (!c.ActionsAt1960.empty()) {
            EXPECT_EQ(Image(*panel, 1960, 3), c.ActionsAt1960);
        }
        if (!c.CountAt2056.empty()) {
            EXPECT_EQ(Image(*panel, 2056, 7), c.CountAt2056);
        }
        // Page 1 is shown with its factory picture; the others are hidden and store no picture.
        EXPECT_EQ(panel->Memory().ReadWord(c.FirstPicture - 16, false), panel->Page(0).Picture().EncodedLength());
        // The eight picture lengths are two-byte words in the 16 bytes just before the first
        // picture, so -16 is page 1 and -14 is page 2. Page 2's picture area, 2048 bytes further
        // on, must also be write-protected while the page is hidden.
        EXPECT_EQ(panel->Memory().ReadWord(c.FirstPicture - 14, false), 0);
        EXPECT_TRUE(panel->Memory().WriteProtected(c.FirstPicture + 2048));

        // A picture count of 300 on page 3: the rest of its data need not be read; the counts are.
        const int32_t third = c.FirstPicture + 2 * 2048;
        // For build 0x2310 the length word of page 3 is at 4076 and its picture starts at 8184.
        // With length 300 the bytes up to 8483 are needed and those from 8484 on can be skipped.
        // The length word itself must always be read, since the skipping depends on it.
        panel->Memory().WriteWord(c.FirstPicture - 16 + 4, 300, false);
        EXPECT_FALSE(panel->CanSkipRead(third + 299));
        EXPECT_TRUE(panel->CanSkipRead(third + 300));
        EXPECT_TRUE(panel->CanSkipRead(third + 2047));
        EXPECT_FALSE(panel->CanSkipRead(c.FirstPicture - 16 + 4));
        Installation().Modules().RemoveAndFree(panel);
    }
}

TEST_F(EdgeLitOledPanels, PresenceBitsOfTheLists)
{
    TKMQ60_20* meters = Counters(0x40);
    TEdgeLitOled* newer = CreateOled(TModuleType::KMQ51_20, 0x2310);
    AddRemoteSensors(*newer, 5);
    for (int n = 0; n < 2; ++n)
        newer->GetEnergyCounters().Add(meters->CounterChannels().GetChannelBySubIdx(n));
    newer->Serialize();
    // The two counters set bits 0 and 1 of the first byte (0x03). The five remote sensors set bits
    // 1 to 5 of the second (0x3E), leaving its bit 0 clear.
    EXPECT_EQ(Image(*newer, 689, 4), Bytes("03 3E 00 04"));

    TEdgeLitOled* older = CreateOled(TModuleType::KMQ51, 0x2000, 0x21);
    for (int counters : {3, 4}) {
        // The list is refilled from empty each round, so the byte shows three counters and then
        // four, the limit of this older build: 0x07 and 0x0F.
        older->GetEnergyCounters().Clear();
        for (int n = 0; n < counters; ++n)
            older->GetEnergyCounters().Add(meters->CounterChannels().GetChannelBySubIdx(n));
        older->Serialize();
        EXPECT_EQ(Image(*older, 677, 1)[0], counters == 4 ? 0x0F : 0x07) << counters;
    }
    // The lists come back from their records.
    TEdgeLitOled* copy = CreateOled(TModuleType::KMQ51_20, 0x2310, 0x22);
    // The copy gets only the raw image, so whatever its lists hold after Deserialize() comes from
    // the stored records and not from the first panel's objects.
    copy->Memory().WriteArray(0, Image(*newer, 0, newer->Memory().Size()));
    copy->Deserialize();
    EXPECT_EQ(copy->GetRemoteSensors().Count(), 5);
    EXPECT_EQ(copy->GetEnergyCounters().Count(), 2);
    EXPECT_TRUE(copy->GetRemoteSensors().Item(2)->ShowControls);
    EXPECT_FALSE(copy->GetRemoteSensors().Item(1)->ShowControls);
}

TEST_F(EdgeLitOledPanels, IntensityAndBacklightBytes)
{
    for (int build : {0x2000, 0x2310}) {
        TEdgeLitOled* panel = CreateOled(TModuleType::KMQ51, build);
        panel->SetOledIntensity(TOledIntensity::olLevel2);
        panel->Serialize();
        // The same level is stored as 77 in both layouts; only its address moves, from 674 to 680.
        EXPECT_EQ(Image(*panel, build < 0x2310 ? 674 : 680, 1)[0], 77) << std::hex << build;
        panel->SetOledIntensity(TOledIntensity::olLevel5);
        // The model is set to another level without serialising, so getting level 2 back proves
        // that Deserialize() took it from memory.
        panel->Deserialize();
        EXPECT_EQ(panel->OledIntensity(), TOledIntensity::olLevel2) << std::hex << build;
        Installation().Modules().RemoveAndFree(panel);
    }
    auto* glass = dynamic_cast<TKMQ33_20*>(CreateOled(TModuleType::KMQ33_20, 0x2310));
    EXPECT_EQ(glass->ScrollEffect(), TScreensaverScrollEffect::seBlank);
    EXPECT_FALSE(glass->WakeUpTouch());
    EXPECT_EQ(glass->GetBacklightIntensity(), 3);
    glass->SetBacklightIntensity(2);
    glass->GetFeedbackIntensity().SetValue(3);
    glass->Serialize();
    EXPECT_EQ(Image(*glass, 681, 3), Bytes("32 00 FE"));
    // Below build 0x2310 those bytes are the colour time's: they stay as the colour time has them.
    glass->SetBuild(0x2000);
    glass->SetColorTime(0x0A0B0C0D);
    glass->Serialize();
    // The colour time is a four-byte number stored low byte first from 680 on, over the place
    // where newer builds keep the intensity.
    EXPECT_EQ(Image(*glass, 680, 4), Bytes("0D 0C 0B 0A"));
}

TEST_F(EdgeLitOledPanels, ScreenPageCodes)
{
    // Layout A with the second table: clock 29 and the current page 31 in five bits each.
    TEdgeLitOled* older = CreateOled(TModuleType::KMQ51, 0x2000);
    older->SetLanguage(2);
    older->SetScreensaverPage(TScreenPage::spClock);
    older->SetScrollEffect(TScreensaverScrollEffect::seSlats);
    older->Serialize();
    // The screensaver page sits in the upper five bits and the language in the lower three: 29 x 8
    // + 2 = 234.
    EXPECT_EQ(Image(*older, 672, 1)[0], 29 << 3 | 2);
    // Three settings share this byte: the scroll effect in the top two bits, wake-up touch in bit
    // 5 and the startup page in the lower five. Here all bits end up set, 0xFF.
    EXPECT_EQ(Image(*older, 675, 1)[0], 0xC0 | 0x20 | 31);
    // Layout B with the third table: the codes whole.
    TEdgeLitOled* newer = CreateOled(TModuleType::KMQ51, 0x2310, 0x21);
    newer->SetStartupPage(TScreenPage::spEnergy7);
    newer->Serialize();
    // In order: the screensaver page, still the current page (127), 15 seconds, the scroll effect,
    // and the startup page, energy 7 as code 14.
    EXPECT_EQ(Image(*newer, 676, 4), Bytes("7F 0F 01 0E"));

    // A page the table lacks is written as the current page, with a log line, and the rest of
    // the image is written.
    qsizetype logged = LogSize();
    older->SetStartupPage(TScreenPage::spEnergy6);
    older->SetCaption("Hall");
    older->Serialize();
    EXPECT_EQ(Image(*older, 675, 1)[0] & 0x1F, 31);
    EXPECT_EQ(Installation().Log().mid(logged).size(), 1);
    // The caption lies far behind the page byte, so finding it here shows that the unknown page
    // did not stop the writing.
    EXPECT_EQ(older->Memory().ReadString(3908, 64, QString()), "Hall");

    // A stored code the table lacks reads as the current page, with a log line; the rest is read.
    logged = LogSize();
    // Code 30 is not in this panel's table. Bit 5 is set beside it to show that the wake-up flag
    // survives the replaced page.
    older->Memory().SetData(675, 0x20 | 30);
    older->Memory().WriteString("Kitchen", 3908, 64, 0);
    older->Deserialize(older->Build(), true);
    EXPECT_EQ(older->StartupPage(), TScreenPage::spCurrentPage);
    EXPECT_TRUE(older->WakeUpTouch());
    EXPECT_EQ(older->Caption(), "Kitchen");
    EXPECT_EQ(Installation().Log().mid(logged).size(), 1);

    // The generation-20 panels have the third table also in layout A: a code beyond five bits is
    // cut to them with a log line and leaves the wake-up and scroll bits alone.
    TEdgeLitOled* g20 = CreateOled(TModuleType::KMQ51_20, 0x2000, 0x22);
    // Blank scrolling and no wake-up touch leave the upper three bits at zero, so any bit spilling
    // over from the page code would show.
    g20->SetScrollEffect(TScreensaverScrollEffect::seBlank);
    g20->SetWakeUpTouch(false);
    logged = LogSize();
    g20->Serialize();
    // The current page is 127 (0x7F) in the third table; its lower five bits are 0x1F. The
    // screensaver page in byte 672 is cut the same way, which makes the two log lines.
    EXPECT_EQ(Image(*g20, 675, 1)[0], 0x1F);
    EXPECT_EQ(Image(*g20, 672, 1)[0], 0x1F << 3);
    EXPECT_EQ(Installation().Log().mid(logged).size(), 2);
}

TEST_F(EdgeLitOledPanels, AvailablePagesFollowVisiblePagesAndLists)
{
    using enum TScreenPage;
    TKMQ60_20* meters = Counters(0x40);
    TEdgeLitOled* panel = CreateOled(TModuleType::KMQ51, 0x2000);
    // Pages count from 0 here, so this shows button page 3. Page 1 is visible from the start,
    // which is why both appear in the first list.
    panel->Page(2).SetVisible(true);
    panel->GetEnergyCounters().Add(meters->CounterChannels().GetChannelBySubIdx(0));
    AddRemoteSensors(*panel, 2);
    dynamic_cast<IRemoteSensors&>(*panel).SetLocalSensorVisibility(true);
    EXPECT_EQ(TScreenPageHelperModule::GetAvailablePages(*panel, false),
              (std::vector<TScreenPage>{spButtonPage1, spButtonPage3, spEnergy1, spLocalTemp, spRemoteTemp1,
                                        spRemoteTemp2, spClock, spCurrentPage}));

    // All button pages on request; the local sensor's page follows its visibility.
    dynamic_cast<IRemoteSensors&>(*panel).SetLocalSensorVisibility(false);
    EXPECT_FALSE(panel->GetLocalSensorIsVisible());
    EXPECT_EQ(TScreenPageHelperModule::GetAvailablePages(*panel, true),
              (std::vector<TScreenPage>{spButtonPage1, spButtonPage2, spButtonPage3, spButtonPage4, spButtonPage5,
                                        spButtonPage6, spButtonPage7, spButtonPage8, spEnergy1, spRemoteTemp1,
                                        spRemoteTemp2, spClock, spCurrentPage}));
    EXPECT_EQ(dynamic_cast<IRemoteSensors&>(*panel).GetLocalSensor(), &panel->Sensor());
}

TEST_F(EdgeLitOledPanels, FlagsReadByBuild)
{
    TEdgeLitOled* panel = CreateOled(TModuleType::KMQ51, 0x1940);
    // Every bit but the top one is set and the byte stays untouched below. A flag that turns from
    // false to true does so because of the build alone.
    panel->Memory().SetData(670, 0x7F);
    panel->Deserialize(panel->Build(), true);
    EXPECT_FALSE(panel->EdgeLitDuringScreensaver());
    EXPECT_TRUE(panel->OnlyGroupNavigation());
    // The priority bits from build 0x1950 on, the memo-screens bit from 0x2113 on.
    EXPECT_FALSE(panel->EdgeLitDuringActionHighPrio());
    EXPECT_FALSE(panel->ShowMemoTextOnSpecificScreens());
    // Changing the build does not by itself refresh the flags here; the same memory is
    // deserialised again under the new number.
    panel->SetBuild(0x1950);
    panel->Deserialize(panel->Build(), true);
    EXPECT_TRUE(panel->EdgeLitDuringActionHighPrio());
    EXPECT_FALSE(panel->ShowMemoTextOnSpecificScreens());
    panel->SetBuild(0x2113);
    panel->Deserialize(panel->Build(), true);
    EXPECT_TRUE(panel->ShowMemoTextOnSpecificScreens());
}

TEST_F(EdgeLitOledPanels, FactoryPictures)
{
    const struct
    {
        TModuleType Type;
        std::array<int, 8> Lengths;
        int Line;
        QString First; // page 2, first label
    } cases[] = {
        {TModuleType::KMQ51, {452, 458, 524, 568, 560, 528, 552, 562}, 4, "Ch. 5"},
        {TModuleType::KMQ33_20, {332, 328, 357, 369, 366, 372, 368, 367}, 1, " Ch.5"},
    };
    for (const auto& c : cases) {
        TEdgeLitOled* panel = CreateOled(c.Type, 0x2310);
        for (int p = 0; p < 8; ++p) {
            // The byte buffer can be longer than the picture, so only the first EncodedLength()
            // bytes are decoded. The result must equal the bitmap the page holds, pixel for pixel.
            const TEdgeLitOledPicture& picture = panel->Page(p).Picture();
            EXPECT_EQ(picture.EncodedLength(), c.Lengths[std::size_t(p)]) << p;
            EXPECT_EQ(panel->Page(p).Visible(), p == 0);
            const QImage decoded =
                DecodeOledPicture(std::span(picture.EncodedBytes()).first(std::size_t(picture.EncodedLength())));
            EXPECT_EQ(decoded, picture.Bitmap()) << p;
            // Something is drawn.
            EXPECT_NE(decoded, DecodeOledPicture(TEncodedData{0x00, 0x01})) << p;
            EXPECT_EQ(DescribeEdgeOption(panel->Page(p).SlowFeedbackParams()), "31/31/31/31");
        }
        // Factory labels run four to a page, so page 2 begins with channel 5 and page 8 ends with
        // channel 32. The glass panel has its first label on another line and in a shorter form.
        EXPECT_EQ(panel->Page(1).Picture().Lines(c.Line).TextLeft(), c.First);
        Installation().Modules().RemoveAndFree(panel);
    }
    TEdgeLitOled* a = CreateOled(TModuleType::KMQ51_20, 0x2310);
    EXPECT_EQ(a->Page(7).Picture().Lines(8).TextMiddle(), "Ch. 32");
    EXPECT_EQ(a->Page(0).Picture().Lines(0).TextMiddle(), "Ch. 2");
    EXPECT_EQ(a->Page(0).Picture().Lines(4).TextRight(), "Ch. 3");
}

TEST_F(EdgeLitOledPanels, WholePanelsComeBackFromTheirImages)
{
    TKMQ60_20* meters = Counters(0x40);
    const struct
    {
        TModuleType Type;
        int Build;
    } cases[] = {{TModuleType::KMQ51, 0x2200}, {TModuleType::KMQ51, 0x2310}, {TModuleType::KMQ33_20, 0x2325}};
    for (const auto& c : cases) {
        TEdgeLitOled* panel = CreateOled(c.Type, c.Build);
        FillEdgeLit(*panel, Initiator(0), Initiator(1));
        FillEdgeLitOled(*panel);
        AddRemoteSensors(*panel, 3);
        panel->GetEnergyCounters().Add(meters->CounterChannels().GetChannelBySubIdx(1));
        // Taken after the panel is filled, so only lines from writing and reading back count
        // against the round trip.
        const qsizetype logged = LogSize();
        panel->Serialize();
        TEdgeLitOled* copy = CreateOled(c.Type, c.Build, 0x21);
        const int size = panel->Memory().Size();
        copy->Memory().WriteArray(0, Image(*panel, 0, size));
        copy->Deserialize();
        EXPECT_EQ(DescribeEdgeLitText(*copy), DescribeEdgeLitText(*panel)) << int(c.Type) << " " << c.Build;
        // The copy is not serialised again, so this checks that the image arrived whole and that
        // reading it changed nothing.
        EXPECT_EQ(Image(*copy, 0, size), Image(*panel, 0, size)) << int(c.Type) << " " << c.Build;
        EXPECT_TRUE(Installation().Log().mid(logged).isEmpty()) << Installation().Log().mid(logged).join('\n').toStdString();
        Installation().Modules().RemoveAndFree(panel);
        Installation().Modules().RemoveAndFree(copy);
        // The remote modules go last, after both panels whose lists refer to them, and free their
        // addresses for the next round. The counter module stays for all rounds.
        for (int i = 0; i < 3; ++i)
            Installation().Modules().RemoveAndFree(Installation().Modules().GetByAddress(uint8_t(0x50 + i)));
    }
}
