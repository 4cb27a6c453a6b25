/*
 * Checks the edge-lit panels against their memory image: channels, captions and limits, the exact
 * bytes that fields are stored in, the status frame, and whole panels read back. Most tests build
 * a panel through Create, set fields, serialise and compare bytes with Image. The round trips go
 * through ReadBackPanel, which hands the image of one panel to a second one and compares the two
 * as text. The build passed to Create matters throughout, because 0x2310 places the action and
 * program areas differently from 0x230F.
 */
#include "EdgeLitDescription.h"
#include "ModelFixture.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Exception.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class EdgeLitPanels : public ModelFixture
{
protected:
    // Numbers count from 1 as in the captions, while the sub index counts from 0: button 3 is sub
    // index 2.
    static TPushButton_V2& Button(const TEdgeLit& panel, int number)
    {
        return *panel.PushButtons().GetChannelBySubIdx(number - 1);
    }
    // A step at 06:00 every day on the channel, with an action its kind knows.
    static void AddEdgeLitStep(TEdgeLit& panel, TChannel& channel)
    {
        // The step is handed over with std::move below, so it must be complete before Add; the
        // pointer is empty afterwards.
        auto step = std::make_unique<TProgramStep_V2>();
        step->SetChannel(&channel);
        step->SetActionIndex(250);
        step->SetTime(QTime(6, 0));
        step->SetWeeklyRecurrence(TWeeklyRecurrence::wrEveryDay);
        panel.GetProgramCollection().ProgramSteps().Add(std::move(step));
    }
    // A panel of the type from the factory, with the build and its factory defaults.
    TEdgeLit* Create(TModuleType type, int build, uint8_t address = 0x20)
    {
        // Tests that hold two panels at once pass another address for the second, as 0x20 is then
        // taken by the first.
        return CreateEdgeLitPanel<TEdgeLit>(Installation(), type, build, address);
    }
    // The source serialised, and its image read by a new panel of its type at the address.
    TEdgeLit* ReadBackPanel(TEdgeLit& source, uint8_t address)
    {
        // Fields reach the memory only through Serialize, so without this call the copy would read
        // an image that lacks the latest changes.
        source.Serialize();
        // The copy takes the build of the source too, since the build decides where the areas lie
        // and a different one would misread the same bytes.
        TEdgeLit* copy = Create(source.TypeId(), source.Build(), address);
        copy->Memory().WriteArray(0, source.Memory().ReadArray(0, source.Memory().Size()));
        copy->Deserialize();
        return copy;
    }
};

} // namespace

TEST_F(EdgeLitPanels, TheFactoryMakesEveryButtonPanel)
{
    const struct
    {
        TModuleType Type;
        // A reference, because std::type_info cannot be copied into the table.
        const std::type_info& Class;
        // Buttons that exist on the panel; the numbers above this are virtual.
        int Physical;
    } cases[] = {
        {TModuleType::KMQ48, typeid(TKMQ48), 1},         {TModuleType::KMQ49, typeid(TKMQ49), 2},
        {TModuleType::KMQ50, typeid(TKMQ50), 4},         {TModuleType::KMQ48_20, typeid(TKMQ48_20), 1},
        {TModuleType::KMQ49_20, typeid(TKMQ49_20), 2},   {TModuleType::KMQ50_20, typeid(TKMQ50_20), 4},
        {TModuleType::KMQ30_20, typeid(TKMQ30_20), 1},   {TModuleType::KMQ31_20, typeid(TKMQ31_20), 2},
        {TModuleType::KMQ32_20, typeid(TKMQ32_20), 4},
    };
    for (const auto& c : cases) {
        const auto module = TModuleFactory::CreateModule(c.Type);
        ASSERT_TRUE(module) << int(c.Type);
        // typeid gives the class of the object itself only for an expression of a polymorphic
        // class, not for a pointer, hence the reference.
        const TModule& made = *module;
        EXPECT_EQ(typeid(made), c.Class) << int(c.Type);
        EXPECT_EQ(module->Memory().Size(), TKMQ75::MemorySize) << int(c.Type);
        // The cast to a reference throws when the factory made something else, so a wrong class
        // ends the test here.
        auto& panel = dynamic_cast<TKMQ75&>(*module);
        EXPECT_EQ(TKMQ75::PhysicalButtons(c.Type), c.Physical);
        // This line and the next test both sides of the border: with 2 physical buttons, button 2
        // is real and button 3 is virtual.
        EXPECT_FALSE(Button(panel, c.Physical).Options().Contains(TChannelOption::coVirtual)) << int(c.Type);
        EXPECT_TRUE(Button(panel, c.Physical + 1).Options().Contains(TChannelOption::coVirtual)) << int(c.Type);
        // The expectation follows the numeric order of the enum, so a type added to the table with
        // a value from KMQ30_20 up is expected to offer the interface.
        EXPECT_EQ(dynamic_cast<IBacklightIntensity*>(module.get()) != nullptr, c.Type >= TModuleType::KMQ30_20);
    }
    // A type without a button count is refused with an exception, not answered with 0.
    EXPECT_THROW(TKMQ75::PhysicalButtons(TModuleType::KMQ51), Exception);
}

TEST_F(EdgeLitPanels, ChannelsAddressesAndVirtualButtons)
{
    TEdgeLit* panel = Create(TModuleType::KMQ49, 0x2310);
    // ASSERT rather than EXPECT, since the loop below takes items by index up to 18.
    ASSERT_EQ(panel->Channels().Count(), 19);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(panel->Channels().Item(i)->ChannelIdx(), i);
    EXPECT_EQ(Button(*panel, 2).GetCaption(), "Push button 2");
    EXPECT_TRUE(Button(*panel, 2).GetHasFeedback());
    // KMQ49 has two physical buttons, so the virtual ones start at 3 and their captions count from
    // 1 again: button 3 is "Virtual button 1", button 8 is "Virtual button 6".
    for (int n = 3; n <= 8; ++n) {
        EXPECT_EQ(Button(*panel, n).GetCaption(), QStringLiteral("Virtual button %1").arg(n - 2));
        EXPECT_EQ(Button(*panel, n).GetResponseTime(), TResponseTime::rtDisabled);
        EXPECT_FALSE(Button(*panel, n).GetHasFeedback());
        // A button's id is one bit, not its number: button 3 gives 1 << 2 = 4.
        EXPECT_EQ(Button(*panel, n).Id(), 1 << (n - 1));
        // Records take 20 bytes each from 28, and byte 16 is tested: for button 3 that is 28 + 40
        // + 16 = 84. Virtual buttons hold 255 there, while button 1 holds 1 at 44.
        EXPECT_EQ(Image(*panel, 28 + 20 * (n - 1) + 16, 1)[0], 255) << n;
    }
    EXPECT_EQ(Image(*panel, 28 + 16, 1)[0], 1);
    EXPECT_EQ(panel->Sensor().Id(), 9);
    EXPECT_EQ(panel->Sensor().AddressIdx(), 1);
    EXPECT_EQ(panel->Sensor().GetCaption(), "Temp. sensor");
    EXPECT_TRUE(panel->Sensor().CanShowProgramStepsStatus());
    EXPECT_EQ(panel->Sensor().Outputs().GetChannelBySubIdx(7)->Id(), 128);
    EXPECT_EQ(panel->OpenCollector().Id(), 18);
    EXPECT_EQ(panel->OpenCollector().GetCaption(), "Output");
    EXPECT_TRUE(panel->OpenCollector().Options().Contains(TChannelOption::coLocal));
    EXPECT_EQ(panel->GetTemperatureSensor(), &panel->Sensor());
    // The sensor has the second address, in line with its AddressIdx of 1 above.
    ASSERT_EQ(panel->Addresses().Count(), 2);
    EXPECT_EQ(panel->Addresses().AddressType(1), TAddressType::atSensor);
    EXPECT_EQ(panel->Addresses().Caption(1), "Thermostat");
    EXPECT_EQ(panel->GetProgramCollection().ProgramStepGroup().Count(), 3);
}

TEST_F(EdgeLitPanels, TheBuildPlacesTheActionAndProgramAreas)
{
    const struct
    {
        int Build;
        // The limits fit links of 5 bytes: 68 * 5 = 340 fills 988 to 1328 exactly, and with the
        // count in front 4 + 64 * 5 = 324 ends at 1312.
        int ActionLimit;
        int StepLimit;
        TBytes Actions; // from 988
        TBytes Count;   // at the programs area
        int32_t ProgramsAt;
        int32_t FirstStep;
    } cases[] = {
        // No counts: the first record at 988 and the first step at 1328.
        {0x230F, 68, 66, Bytes("30 01 0B"), {}, 1328, 1328},
        // Counts first: one link and one step.
        {0x2310, 64, 68, Bytes("01 00 00 00 30 01 0B"), Bytes("01 00 00 00"), 1312, 1316},
    };
    for (const auto& c : cases) {
        TEdgeLit* panel = Create(TModuleType::KMQ50, c.Build);
        EXPECT_EQ(panel->Hub().Actions().Limit(), c.ActionLimit);
        EXPECT_EQ(Button(*panel, 3).Actions().Limit(), c.ActionLimit);
        EXPECT_EQ(panel->OpenCollector().Actions().Limit(), c.ActionLimit);
        EXPECT_EQ(panel->GetProgramCollection().ProgramSteps().Limit(), c.StepLimit);
        // Action 11 is the 0B in the expected bytes.
        panel->Hub().Actions().Add(Initiator(0), 11)->SetParameters({0xFF, 0xFF});
        AddEdgeLitStep(*panel, Button(*panel, 1));
        panel->Serialize();
        EXPECT_EQ(Image(*panel, 988, int(c.Actions.size())), c.Actions) << std::hex << c.Build;
        // For 0x230F the expected count is empty, so this compares no bytes at all.
        EXPECT_EQ(Image(*panel, c.ProgramsAt, int(c.Count.size())), c.Count) << std::hex << c.Build;
        // The step's channel: button 1.
        EXPECT_EQ(Image(*panel, c.FirstStep + 5, 1)[0], 1) << std::hex << c.Build;
        TEdgeLit* copy = ReadBackPanel(*panel, 0x21);
        // The text comparison shows that the reader finds both areas where the writer put them for
        // this build.
        EXPECT_EQ(DescribeEdgeLitText(*copy), DescribeEdgeLitText(*panel));
        // A counted area is read only as far as its count.
        EXPECT_EQ(copy->CanSkipRead(1100), c.Build >= 0x2310) << std::hex << c.Build;
        // Address 990 lies in the count for 0x2310 and in the first record for 0x230F, so neither
        // build may skip it.
        EXPECT_FALSE(copy->CanSkipRead(990));
        // Both panels go before the next case, which creates its own at 0x20 and 0x21.
        Installation().Modules().RemoveAndFree(panel);
        Installation().Modules().RemoveAndFree(copy);
    }
}

TEST_F(EdgeLitPanels, PaletteEdgeAndIntensityBytes)
{
    TEdgeLit* plain = Create(TModuleType::KMQ50, 0x2310);
    // The factory returns the base type; the cast gives access to SetBacklightIntensity, which is
    // called on this panel only.
    auto* glass = dynamic_cast<TKMQ32_20*>(Create(TModuleType::KMQ32_20, 0x2310, 0x22));
    ASSERT_NE(glass, nullptr);
    TColorPalette& white = plain->GetColorPalettes().Item(5);
    white.SetCanEdit(true);
    white.SetRed(255);
    white.SetGreen(255);
    white.SetBlue(255);
    white.SetSaturation(0x20);
    plain->GetAmbientLightingParams() = {1, 2, 3, 4};
    plain->SetColorTime(0x01020304);
    glass->SetBacklightIntensity(5);
    glass->GetFeedbackIntensity().SetValue(3);
    plain->Serialize();
    glass->Serialize();
    // The palette at index 5 starts at 196 + 100 = 296. Its first byte is the saturation 0x20 with
    // the top bit set, and the colours follow.
    EXPECT_EQ(Image(*plain, 196 + 20 * 5, 4), Bytes("A0 FF FF FF"));
    // The last of the four members, the left edge, is stored first: {1, 2, 3, 4} becomes 04 01 02
    // 03.
    EXPECT_EQ(Image(*plain, 836, 4), Bytes("04 01 02 03"));
    EXPECT_EQ(Image(*plain, 840, 12), TBytes(12, 31));
    // The colour time fills the last four bytes, low byte first: 0x01020304 becomes 04 03 02 01.
    EXPECT_EQ(Image(*plain, 188, 8), Bytes("17 38 01 30 04 03 02 01"));
    // Two intensities share this byte: feedback 3 in the high four bits, backlight 5 in the low
    // four.
    EXPECT_EQ(Image(*glass, 191, 1)[0], 0x35);
    EXPECT_EQ(Image(*plain, 918, 2), Bytes("FF FF"));

    // An edge index beyond the palette reads as its first entry.
    plain->Memory().SetData(837, 40);
    plain->Deserialize();
    EXPECT_EQ(plain->GetAmbientLightingParams().TopEdgePaletteIndex, 0);
    // Only the index out of range is replaced; the left edge keeps the 4 stored at 836.
    EXPECT_EQ(plain->GetAmbientLightingParams().LeftEdgePaletteIndex, 4);
}

TEST_F(EdgeLitPanels, ModuleStatusFrame)
{
    TEdgeLit* panel = Create(TModuleType::KMQ48, 0x2310);
    int changes = 0;
    TModuleLink link;
    link.OnStatusChanged = [&](TModule*) { ++changes; };
    panel->ModuleLinks().Add(&link);
    // The flags come from the fourth byte. 0x98 and the 0x60 of the next frame have no bit in
    // common, and each flag tested must turn over between the two frames.
    panel->TranslatePacket(Frame(TPriority::yqLow, 0x20, {Cmd::InputSwitchStatus, 0, 0, 0x98, 0, 0, 0, 0}));
    EXPECT_TRUE(panel->ColorInhibited());
    EXPECT_FALSE(panel->Sensor().ProgramStepsActive());
    EXPECT_EQ(panel->OpenCollector().Status(), TOpenCollectorStatus::ocOn);
    EXPECT_TRUE(panel->OpenCollector().ProgramStepsEnabled());
    EXPECT_FALSE(panel->OpenCollector().Locked());
    panel->TranslatePacket(Frame(TPriority::yqLow, 0x20, {Cmd::InputSwitchStatus, 0, 0, 0x60, 0, 0, 0, 0}));
    EXPECT_FALSE(panel->ColorInhibited());
    EXPECT_TRUE(panel->Sensor().ProgramStepsActive());
    EXPECT_EQ(panel->OpenCollector().Status(), TOpenCollectorStatus::ocOff);
    EXPECT_FALSE(panel->OpenCollector().ProgramStepsEnabled());
    EXPECT_TRUE(panel->OpenCollector().Locked());
    // A short frame is reported, not read beyond its end.
    EXPECT_THROW(panel->TranslatePacket(Frame(TPriority::yqLow, 0x20, {Cmd::InputSwitchStatus, 0, 0})), Exception);
    // The link is a local object and the panel outlives it, so it has to be taken out before the
    // test returns.
    panel->ModuleLinks().Remove(&link);
    // A lower bound, one call for each full frame, so that extra notifications do not fail the
    // test.
    EXPECT_GE(changes, 2);
}

TEST_F(EdgeLitPanels, WholePanelsComeBackFromTheirImages)
{
    const struct
    {
        TModuleType Type;
        int Build;
    } cases[] = {
        {TModuleType::KMQ49, 0x230F}, {TModuleType::KMQ50_20, 0x2310}, {TModuleType::KMQ31_20, 0x2310},
        {TModuleType::KMQ52, 0x230F}, {TModuleType::KMQ61_20, 0x2325},
    };
    for (const auto& c : cases) {
        TEdgeLit* panel = Create(c.Type, c.Build);
        FillEdgeLit(*panel, Initiator(0), Initiator(1));
        // Taken after the filling, so that only messages from the write and the read back count.
        const qsizetype logged = Installation().Log().size();
        TEdgeLit* copy = ReadBackPanel(*panel, 0x21);
        EXPECT_EQ(DescribeEdgeLitText(*copy), DescribeEdgeLitText(*panel)) << int(c.Type);
        const int size = panel->Memory().Size();
        // The bytes are compared as well as the text, to catch a stored value that the description
        // does not print.
        EXPECT_EQ(Image(*copy, 0, size), Image(*panel, 0, size)) << int(c.Type);
        EXPECT_TRUE(Installation().Log().mid(logged).isEmpty()) << Installation().Log().mid(logged).join('\n').toStdString();
        // Something changed, so the change marker turned.
        EXPECT_NE(panel->Memory().Data(size - 1), panel->Memory().SnapshotData(size - 1)) << int(c.Type);
        Installation().Modules().RemoveAndFree(panel);
        Installation().Modules().RemoveAndFree(copy);
    }
}
