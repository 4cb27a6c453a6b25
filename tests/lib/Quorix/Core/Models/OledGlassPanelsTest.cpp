/*
 * Checks glass panels with 32 buttons and eight picture pages of 512 bytes: their channels,
 * limits, memory layouts, page protection and screen page names. The build number selects the
 * layout, and an address slot covers eight buttons and so two pages, which is why the tests set
 * builds and addresses before they look at bytes or protection. The fixture fills a panel with
 * values its layout can store and describes a panel as text, so that a copy made from raw memory
 * can be compared with its source in one step.
 */
#include "GlassPanelTestSupport.h"

#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Models/ScreenPages.h"
#include "Quorix/Core/Module/ModuleFactory.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TOledBytes = std::vector<uint8_t>;

class OledGlassPanels : public GlassPanelFixture
{
protected:
    // A panel with all five address slots in use.
    template <typename T>
    T* AddPanel(uint8_t address, int build)
    {
        // Slots 1 to 4 get the main address plus 0x41 to 0x44, so a panel at 0x20 also uses 0x61
        // to 0x64. They are filled because the pages of an empty slot are kept out of transfers.
        T* panel = Add<T>(address, build);
        for (int a = 1; a < 5; ++a)
            panel->Addresses().SetAddress(a, uint8_t(address + 0x40 + a));
        panel->FactoryDefaults();
        return panel;
    }

    static bool PageWriteProtected(const TModule& panel, int page)
    {
        const int32_t from = TOledGlassPanel::PagePictures + OledPageBytes * page;
        // Looks at the first and the last byte of the page, and so relies on protection being set
        // for whole pages.
        return panel.Memory().WriteProtected(from) && panel.Memory().WriteProtected(from + OledPageBytes - 1);
    }

    static std::string DescribeOledPanel(TOledGlassPanel& panel)
    {
        std::string text = DescribeGlassPanel(panel);
        QStringList lines;
        for (int p = 0; p < TOledGlassPanel::PageCount; ++p) {
            std::array<uint8_t, OledPageBytes> bytes;
            // The picture enters the text as the hex of its saved bytes, so a difference in a
            // single byte shows up in the comparison.
            panel.PagePicture(p).Save(bytes);
            lines << QStringLiteral("page %1 visible=%2 memo=%3 picture=%4")
                         .arg(p)
                         .arg(panel.Pages(p).Visible())
                         .arg(panel.Pages(p).ShowMemo())
                         .arg(QString::fromLatin1(
                             QByteArray(reinterpret_cast<const char*>(bytes.data()), OledPageBytes).toHex()));
        }
        // The lowest-numbered marker left is filled by the next arg(), so these thirteen calls
        // must keep the order of the markers. A setting that is missing from the text can be lost
        // in the round trip without this comparison noticing.
        lines << QStringLiteral("infrared=%1 wake=%2 language=%3 startup=%4 clock=%5 sensors=%6 analog=%7 group=%8 "
                                "intensity=%9 hide=%10 counters=%11 remote=%12 remoteAnalog=%13")
                     .arg(panel.UseInfrared())
                     .arg(panel.WakeUpTouch())
                     .arg(panel.Language())
                     .arg(int(panel.StartupPage()))
                     .arg(panel.ShowClockPage())
                     .arg(panel.ShowSensorPages())
                     .arg(panel.ShowAnalogSensorPages())
                     .arg(panel.GroupScroll())
                     .arg(int(panel.OledIntensity()))
                     .arg(!panel.GetLocalSensorIsVisible())
                     .arg(panel.GetEnergyCounters().Count())
                     .arg(panel.GetRemoteSensors().Count())
                     .arg(panel.GetRemoteAnalogSensors().Count());
        // The other panels have none of these settings and get no such line, so two descriptions
        // can match only for panels of the same kind.
        if (auto* v2 = dynamic_cast<TOledGlassPanel_V2*>(&panel))
            lines << QStringLiteral("screensaver=%1 time=%2 page=%3 locked=%4 key=%5 sleep=%6")
                         .arg(v2->Screensaver())
                         .arg(v2->ScreensaverTime())
                         .arg(int(v2->ScreensaverPage()))
                         .arg(v2->OledThermostat().Locked)
                         .arg(int(v2->OledThermostat().KeyPress))
                         .arg(v2->OledThermostat().SleepTimer);
        return text + "\n" + lines.join('\n').toStdString();
    }

    void FillOledPanel(TOledGlassPanel& panel)
    {
        FillGlassPanel(panel);
        std::array<uint8_t, OledPageBytes> picture{};
        // The product is cut to a byte: index 36 gives 252 and index 37 gives 259 - 256 = 3. The
        // pattern starts again after 256 bytes.
        for (std::size_t i = 0; i < picture.size(); ++i)
            picture[i] = uint8_t(i * 7);
        panel.Pages(2).SetVisible(true);
        panel.PagePicture(2).Load(picture);
        panel.SetUseInfrared(true);
        panel.SetLanguage(3);
        panel.SetStartupPage(TStartupPage::spSensor);
        panel.SetShowClockPage(true);
        panel.SetGroupScroll(true);
        panel.SetOledIntensity(TOledIntensity::olLevel4);
        panel.SetLocalSensorVisibility(false);
        auto* v2 = dynamic_cast<TOledGlassPanel_V2*>(&panel);
        // Settings that a build cannot store must stay untouched, or the copy would read back
        // something else and the round trip would fail. The thermostat assignment replaces the
        // whole structure, so the members it does not name return to their defaults.
        if (v2 && v2->Build() > TOledGlassPanel_V2::LastLayoutABuild) {
            // The second layout keeps the panel's thermostat behaviour in place of its flags.
            panel.PanelThermostat() = {.HighAlarm1 = true, .HighAlarm2 = true};
            panel.Pages(2).SetShowMemo(true);
            v2->SetScreensaver(false);
            // Time and page are stored by later builds only, while the on/off state above is part
            // of the second layout from its start.
            if (v2->Build() > TOledGlassPanel_V2::LastPlainScreensaverBuild) {
                v2->SetScreensaverTime(40);
                v2->SetScreensaverPage(TScreenPage::spClock);
            }
            v2->OledThermostat().Locked = true;
            v2->OledThermostat().KeyPress = TKeyPress::keyLongPress;
            v2->SetShowAnalogSensorPages(true);
        }
    }
};

} // namespace

TEST_F(OledGlassPanels, ChannelsAndAddresses)
{
    for (const TModuleType type : {TModuleType::KMQ33, TModuleType::KMQ37, TModuleType::KMQ38, TModuleType::KMQ38_2}) {
        SCOPED_TRACE(int(type));
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        auto& panel = dynamic_cast<TOledGlassPanel&>(*module);
        ASSERT_EQ(panel.Channels().Count(), 42);
        ASSERT_EQ(panel.Addresses().Count(), 5);
        EXPECT_EQ(panel.Addresses().Caption(3), "Pushbuttons 25-32");
        EXPECT_EQ(panel.Addresses().AddressType(3), TAddressType::atPage);
        EXPECT_EQ(panel.Addresses().AddressType(4), TAddressType::atSensor);
        // Sub-index 20 is the 21st button. The Id is a bit within its slot of eight, 20 - 2 * 8 =
        // 4, whereas the internal id runs on through all 32 buttons and is 21.
        TPushButton_V2& button = *panel.PushButtons().GetChannelBySubIdx(20);
        EXPECT_EQ(button.Id(), 1 << 4);
        EXPECT_EQ(button.InternalId(), 21);
        EXPECT_TRUE(button.GetHasFeedback());
        EXPECT_EQ(panel.Channels().Item(33), &panel.Thermostat());
        // Hub 0, buttons 1 to 32, thermostat 33 and its outputs 34 to 41.
        for (int i = 0; i < panel.Channels().Count(); ++i)
            EXPECT_EQ(panel.Channels().Item(i)->ChannelIdx(), i);
        // The pictures end at 2560 + 8 * 512 = 6656, which is the truncated size. The full size is
        // four bytes more.
        EXPECT_EQ(panel.GetMemorySize(), 6660);
        EXPECT_EQ(panel.GetTruncatedMemorySize(), 6656);
        EXPECT_EQ(panel.ProgramEditor(), type != TModuleType::KMQ33);
    }
}

TEST_F(OledGlassPanels, LimitsByBuild)
{
    // Layout B from 0x1351 keeps its actions at 1120 and its steps at 1536 up to 2489: 83 actions
    // and 159 steps at every build of it.
    const struct
    {
        TModuleType Type;
        int Build;
        int Actions;
        int Steps;
    } cases[] = {
        {TModuleType::KMQ37, 0x1350, 96, 170}, {TModuleType::KMQ37, 0x1351, 83, 159}, {TModuleType::KMQ37, 0x1414, 83, 159},
        {TModuleType::KMQ37, 0x1415, 83, 159}, {TModuleType::KMQ33, 0x1350, 96, 170}, {TModuleType::KMQ38, 0x1350, 83, 170},
        {TModuleType::KMQ38, 0x1640, 83, 159}, {TModuleType::KMQ38_2, 0x1640, 81, 159},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 build %2").arg(int(c.Type)).arg(c.Build, 4, 16).toStdString());
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(c.Type);
        auto& panel = dynamic_cast<TOledGlassPanel&>(*module);
        // The build is set twice because the second call must arrive at the same limits and not
        // build on the result of the first.
        panel.SetBuild(c.Build);
        panel.SetBuild(c.Build);
        // In layout B the actions have 1536 - 1120 = 416 bytes, room for 83 entries of five bytes
        // with one left over. The steps have 954 bytes, which is exactly 159 entries of six. The
        // thermostat outputs get the same limit as the hub.
        EXPECT_EQ(panel.Hub().Actions().Limit(), c.Actions);
        EXPECT_EQ(panel.Thermostat().Outputs().GetChannelBySubIdx(7)->Actions().Limit(), c.Actions);
        EXPECT_EQ(panel.GetProgramCollection().ProgramSteps().Limit(), c.Steps);
    }
}

TEST_F(OledGlassPanels, AFreshPanelShowsOnlyItsFirstPage)
{
    TKMQ38* panel = AddPanel<TKMQ38>(0x20, 0x1640);
    panel->Serialize();
    // Page 0 is the visible one, and bit 0 is the one set in this byte.
    EXPECT_EQ(panel->Memory().Data(755), 0x01);
    EXPECT_FALSE(PageWriteProtected(*panel, 0));
    // Serialize protects the hidden pages, which spares the transfer of seven unused pictures.
    for (int p = 1; p < 8; ++p)
        EXPECT_TRUE(PageWriteProtected(*panel, p)) << p;
    std::array<uint8_t, OledPageBytes> first;
    panel->PagePicture(0).Save(first);
    EXPECT_EQ(first, DefaultOledPageBytes(0));
    EXPECT_EQ(Image(*panel, 2560, OledPageBytes), TOledBytes(first.begin(), first.end()));
    // A page shows four buttons, so page 5 covers 21 to 24 and the 24th sits at the bottom left.
    EXPECT_EQ(panel->PagePicture(5).GetText(TTextPosition::tpBottomLeft), "Chan. 24");
    EXPECT_TRUE(panel->PagePicture(5).Bold());
    EXPECT_NE(DefaultOledPageBytes(0), DefaultOledPageBytes(1));
}

TEST_F(OledGlassPanels, PagesOfAnEmptyAddressSlotTakeNoPartInTransfers)
{
    TKMQ33* panel = AddPanel<TKMQ33>(0x20, 0x1350);
    // Slot 1 serves buttons 9 to 16, shown on pages 2 and 3. Their pictures fill the 1024 bytes
    // from 3584 to 4607, and the bytes on either side of that range must stay readable.
    panel->Addresses().SetAddress(1, EmptyAddress);
    const int32_t from = 2560 + 1024;
    for (const int32_t a : {from, from + 1023}) {
        EXPECT_TRUE(panel->Memory().ReadProtected(a));
        EXPECT_TRUE(panel->Memory().WriteProtected(a));
    }
    EXPECT_FALSE(panel->Memory().ReadProtected(from - 1));
    EXPECT_FALSE(panel->Memory().ReadProtected(from + 1024));
    panel->Pages(2).SetVisible(true);
    panel->Serialize();
    EXPECT_TRUE(panel->Memory().WriteProtected(from)) << "a visible page of an empty slot is not written";
    // Filling the slot again lifts both protections over its whole range at once, with no
    // Serialize in between.
    panel->Addresses().SetAddress(1, 0x61);
    EXPECT_FALSE(panel->Memory().ReadProtected(from));
    EXPECT_FALSE(panel->Memory().WriteProtected(from + 1023));
}

TEST_F(OledGlassPanels, ScreensaverTimeAndPage)
{
    TKMQ38* panel = AddPanel<TKMQ38>(0x20, 0x1640);
    const struct
    {
        int Set;
        int Kept;
    } times[] = {{30, 30}, {14, 30}, {15, 15}, {127, 127}, {200, 127}};
    // The time carries over from one entry to the next, so the order of the table matters. 14 and
    // 200 lie outside 15 to 127, and after them the time is what the entry before had left, 30 and
    // 127.
    for (const auto& t : times) {
        panel->SetScreensaverTime(t.Set);
        EXPECT_EQ(panel->ScreensaverTime(), t.Kept) << t.Set;
    }
    panel->SetScreensaverTime(30);
    panel->SetTerminatorStatus(true);
    panel->SetLanguage(2);
    panel->SetScreensaverPage(TScreenPage::spRemoteTemp2);
    panel->Serialize(0x1640);
    // The time sits above the terminator bit: 30 << 1 | 1 = 61 = 0x3D.
    EXPECT_EQ(panel->Memory().Data(750), 0x3D);
    // The language takes the low three bits and the page the bits above them: 2 + 14 * 8 = 114.
    EXPECT_EQ(panel->Memory().Data(754), 2 | 14 << 3);
    TKMQ38* copy = ReadBack(*panel, 0x21);
    EXPECT_EQ(copy->ScreensaverTime(), 30);
    EXPECT_EQ(copy->ScreensaverPage(), TScreenPage::spRemoteTemp2);
    EXPECT_EQ(copy->Language(), 2);

    // For a build below 0x1640 the same two bytes hold just the terminator bit and the language,
    // although the panel still has its time and page.
    panel->Serialize(0x163F);
    EXPECT_EQ(panel->Memory().Data(750), 0x01) << "older builds keep neither time nor page";
    EXPECT_EQ(panel->Memory().Data(754), 2);
}

TEST_F(OledGlassPanels, LayoutFollowsTheModuleBuild)
{
    TKMQ37* panel = AddPanel<TKMQ37>(0x20, 0x1350);
    panel->SetCaption("Hall");
    panel->Serialize();
    EXPECT_EQ(Image(*panel, 2494, 4), (TOledBytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(panel->Memory().Data(752) & 0x80, 0x80) << "layout A: the program editor";
    panel->SetBuild(0x1351);
    // Bit 7 was set under layout A, so switching the screensaver off makes the bit change and
    // proves that it has taken on its new meaning.
    panel->SetScreensaver(false);
    panel->Serialize();
    // Layout B puts the caption at 2494, where layout A left FF. The four bytes before it are
    // written as 0 and are protected.
    EXPECT_EQ(Image(*panel, 2490, 8), (TOledBytes{0, 0, 0, 0, 'H', 'a', 'l', 'l'}));
    EXPECT_EQ(panel->Memory().Data(752) & 0x80, 0) << "layout B: the screensaver";
    EXPECT_TRUE(panel->Memory().WriteProtected(2490));
}

TEST_F(OledGlassPanels, StartupPageFromTheLowestBit)
{
    const struct
    {
        uint8_t Bits;
        TStartupPage Page;
    } cases[] = {{0x06, TStartupPage::spEnergyCounter}, {0x07, TStartupPage::spFirstPage},
                 {0x04, TStartupPage::spSensor}, {0x00, TStartupPage::spLastPageVisited}};
    TKMQ33* panel = AddPanel<TKMQ33>(0x20, 0x1350);
    for (const auto& c : cases) {
        panel->Serialize();
        // Only this byte differs from a freshly serialized image. The lowest set bit decides: 0x06
        // has bits 1 and 2 and yields the energy counter of bit 1, 0x07 yields bit 0, and with no
        // bit set the last visited page is used.
        panel->Memory().SetData(752, c.Bits);
        panel->Deserialize();
        EXPECT_EQ(panel->StartupPage(), c.Page) << int(c.Bits);
    }
}

TEST_F(OledGlassPanels, EveryLayoutComesBackWholeWithItsPictures)
{
    const struct
    {
        TModuleType Type;
        int Build;
    } cases[] = {{TModuleType::KMQ33, 0x1350}, {TModuleType::KMQ37, 0x1415}, {TModuleType::KMQ38, 0x1640},
                 {TModuleType::KMQ38_2, 0x1845}};
    uint8_t address = 0x20;
    // A panel of the type with its factory defaults, all five address slots in use.
    const auto create = [this, &address](TModuleType type, int build) {
        auto* panel = dynamic_cast<TOledGlassPanel*>(Installation().Modules().Add(TModuleFactory::CreateModule(type)));
        for (int a = 0; a < 5; ++a)
            panel->Addresses().SetAddress(a, uint8_t(address + a));
        // A panel takes five addresses in a row, so the source at 0x20 to 0x24 is followed by its
        // copy at 0x25 to 0x29 and the two do not overlap.
        address += 5;
        panel->SetBuild(build);
        panel->FactoryDefaults();
        return panel;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        TOledGlassPanel* panel = create(c.Type, c.Build);
        FillOledPanel(*panel);
        panel->Serialize();
        TOledGlassPanel* copy = create(c.Type, c.Build);
        // Raw memory is all that passes from the source to the copy, so a value that Serialize or
        // Deserialize drops appears as a difference in the text.
        copy->Memory().WriteArray(0, panel->Memory().ReadArray(0, panel->Memory().Size()));
        copy->Deserialize();
        EXPECT_EQ(DescribeOledPanel(*copy), DescribeOledPanel(*panel));
        copy->Serialize();
        // Writing the copy out again must give the same bytes, which also covers what the text
        // does not mention. The comparison stops at the end of the pictures.
        EXPECT_EQ(Image(*copy, 0, 6656), Image(*panel, 0, 6656));
    }
}

TEST_F(OledGlassPanels, APageOutsideThePanelIsRefused)
{
    TKMQ38* panel = AddPanel<TKMQ38>(0x20, 0x1640);
    // Pages run from 0 to 7, so 8 is the first index past the end.
    EXPECT_THROW(panel->Pages(8), Exception);
}

TEST_F(OledGlassPanels, AvailablePagesAndTheirNames)
{
    TKMQ38* panel = AddPanel<TKMQ38>(0x20, 0x1640);
    TEnergyCounters& counters = panel->GetEnergyCounters();
    counters.Add(Initiator(0));
    counters.Add(Initiator(1));
    for (int i = 0; i < 3; ++i) {
        auto sensor = std::make_unique<TRemoteSensor>();
        sensor->Sensor = Initiator(i);
        panel->GetRemoteSensors().Add(std::move(sensor));
    }
    Initiator(1)->SetCaption("Kitchen");
    using enum TScreenPage;
    // Two counters, the local sensor, three remote sensors, the clock and the current page make
    // eight entries, in this order.
    EXPECT_EQ(TScreenPageHelperModule::GetAvailablePages(*panel, false),
              (std::vector<TScreenPage>{spEnergy1, spEnergy2, spLocalTemp, spRemoteTemp1, spRemoteTemp2, spRemoteTemp3,
                                        spClock, spCurrentPage}));
    panel->SetLocalSensorVisibility(false);
    EXPECT_EQ(TScreenPageHelperModule::GetAvailablePages(*panel, true).size(), 7u);

    // Page numbers start at 1 and list entries at 0, so the second remote sensor is Initiator(1),
    // whose caption is "Kitchen". Without a panel there is no list to look in, and the number
    // stands in for the caption.
    EXPECT_EQ(TScreenPageHelperModule::GetPageName(panel, spRemoteTemp2), "Temp. sensor \"Kitchen\"");
    EXPECT_EQ(TScreenPageHelperModule::GetPageName(nullptr, spRemoteTemp2), "Temp. sensor 2");
    EXPECT_EQ(TScreenPageHelperModule::GetPageName(panel, spEnergy2), "Pulse counter \"Kitchen\"");
    // Pages beyond the lists have no entry to name.
    EXPECT_EQ(TScreenPageHelperModule::GetPageName(panel, spRemoteTemp12), "Temp. sensor 12");
    EXPECT_EQ(TScreenPageHelperModule::GetPageName(panel, spAnalogSensor4), "Analog sensor 4");
    // For a module that is not such a panel the name is empty, while asking for its list of pages
    // is an error.
    EXPECT_EQ(TScreenPageHelperModule::GetPageName(Initiators, spEnergy1), "");
    EXPECT_THROW(TScreenPageHelperModule::GetAvailablePages(*Initiators, false), Exception);
}

TEST_F(OledGlassPanels, ARepeatedSetBuildKeepsLinksAndPageProtection)
{
    TKMQ38* panel = AddPanel<TKMQ38>(0x20, 0x1640);
    const std::unique_ptr<TQuorixActionsList> actions = GetChannelActions(ActionsLoader, panel->Hub());
    // The link below uses the first action, so the test stops here if the loader has supplied
    // none.
    ASSERT_TRUE(actions && actions->Count() > 0);
    panel->Hub().Actions().Add(Initiator(0), actions->Items(0)->Number());
    // Slot 3 serves pages 6 and 7. Page 5 belongs to slot 2, which is still filled, so its picture
    // must stay readable.
    panel->Addresses().SetAddress(3, EmptyAddress);
    for (int n = 0; n < 2; ++n) {
        // Setting the build works out limits and protection anew; the existing link and the
        // protection of the empty slot must both survive that, on the second pass as well.
        panel->SetBuild(0x1640);
        EXPECT_EQ(panel->Hub().Actions().Count(), 1);
        EXPECT_EQ(panel->Hub().Actions().Limit(), 83);
        EXPECT_TRUE(panel->Memory().ReadProtected(2560 + 6 * 512));
        EXPECT_FALSE(panel->Memory().ReadProtected(2560 + 5 * 512));
    }
}
