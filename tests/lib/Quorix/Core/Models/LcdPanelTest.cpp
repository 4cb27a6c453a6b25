/*
 * Tests the LCD panel's model: its text helpers, its buttons spread over four bus addresses, its
 * pages, and the energy counters it borrows from 7-input modules. Most tests set up a panel with
 * factory defaults, change it, and compare the bytes written at fixed addresses with what a later
 * read restores. Counters belong to other modules in the same installation, so those modules have
 * to exist when a panel is read and the panel has to let go of them when they leave.
 */
#include "ModelFixture.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "support/ExceptionMessage.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class LcdPanel : public ModelFixture
{
protected:
    // The main address comes from Add; the other three slots get their own addresses before the
    // defaults are applied. For 0x20 they are 0x61, 0x62 and 0x63.
    TKMQ19* AddPanel(uint8_t address = 0x20)
    {
        TKMQ19* panel = Add<TKMQ19>(address, 0x1300);
        for (int slot = 1; slot < 4; ++slot)
            panel->Addresses().SetAddress(slot, uint8_t(address + 0x40 + slot));
        panel->FactoryDefaults();
        return panel;
    }
    // Takes the button's number from 1 to ButtonCount and turns it into a sub-index.
    static TPushButton_V2& Button(const TKMQ19& panel, int number) { return *panel.PushButtons().GetChannelBySubIdx(number - 1); }
};

} // namespace

TEST(LcdTexts, PaddedAndJoinedLines)
{
    // Surrounding white space is removed before the text is cut or filled up to the width, so
    // leading blanks never shift a line.
    EXPECT_EQ(PadLcdText("  Hall  ", 16), "Hall            ");
    EXPECT_EQ(PadLcdText("\tKitchen lights and more\r\n", 16), "Kitchen lights a");
    EXPECT_EQ(PadLcdText("", 4), "    ");
    EXPECT_EQ(JoinLcdLine("CH1", "CH2", 16), "CH1          CH2");
    // When both texts do not fit, the right one stays whole and the left one is cut: 16 places
    // less the 10 of "Right side" leave 6 for "Left s".
    EXPECT_EQ(JoinLcdLine("Left side", "Right side", 16), "Left sRight side");
    EXPECT_EQ(JoinLcdLine("", "", 3), "   ");
}

TEST_F(LcdPanel, ButtonsOnFourAddressesAndEightPages)
{
    TKMQ19* panel = AddPanel();
    // With eight buttons to an address, 17 = 2 * 8 + 1, so it is the first button in slot 2.
    TPushButton_V2& seventeen = Button(*panel, 17);
    EXPECT_EQ(seventeen.Id(), 1);
    EXPECT_EQ(seventeen.AddressIdx(), 2);
    EXPECT_EQ(seventeen.ChannelIdx(), 17);
    EXPECT_EQ(seventeen.InternalId(), 17);
    EXPECT_EQ(panel->Addresses().Caption(2), "Pushbuttons 17-24");
    EXPECT_EQ(panel->Addresses().AddressType(2), TAddressType::atPage);
    // A press from the third address reaches button 17 alone.
    panel->TranslatePacket(Frame(TPriority::yqLow, 0x62, {Cmd::ButtonStatus, 0x01, 0x00, 0x00}));
    for (int number = 1; number <= TKMQ19::ButtonCount; ++number)
        EXPECT_EQ(Button(*panel, number).Status() == TPushButtonStatus::bsPressed, number == 17) << number;

    // Factory pages: the first always visible, the first two visible, four buttons each.
    const TLcdPage& third = panel->LcdPages()[2];
    // Page index 2 starts at button 2 * 4 + 1 = 9. The four buttons run clockwise, which puts CH12
    // at the lower left and CH11 at the lower right.
    EXPECT_EQ(third.Line1, "CH9         CH10");
    EXPECT_EQ(third.Line2, "CH12        CH11");
    EXPECT_TRUE(panel->LcdPages()[0].AlwaysVisible);
    EXPECT_TRUE(panel->LcdPages()[1].GetVisible());
    EXPECT_FALSE(third.GetVisible());
    EXPECT_EQ(Button(*panel, 5).GetBacklight(), 0);
    EXPECT_EQ(panel->DayTimer().Time(), QTime(7, 0));
    EXPECT_EQ(panel->DayTimer().Value(), 51);
    EXPECT_EQ(panel->LedIntensity(), 58);
}

TEST_F(LcdPanel, ModuleSettingsInTheImage)
{
    TKMQ19* panel = AddPanel();
    panel->GetMasterClock().SetIsMasterClock(true);
    panel->LcdPages().AutoReturn = true;
    panel->LcdPages()[3].AlwaysVisible = true;
    // Set against AlwaysVisible on purpose: the copy below is expected to have Visible true, so
    // the always-visible flag wins in the round trip.
    panel->LcdPages()[3].Visible = false;
    panel->SetLongPressedDelay(TLongPressedDelay::lpd2s);
    panel->SetLanguage(2);
    panel->NightTimer().SetTo(22, 30, 7);
    // Two counters of 7-input modules.
    TKMQ34* meters = Add<TKMQ34>(0x40, 0x1400);
    panel->AddEnergyCounter(meters->CounterChannels().GetChannelBySubIdx(0));
    panel->AddEnergyCounter(meters->CounterChannels().GetChannelBySubIdx(2));
    panel->Serialize();
    EXPECT_EQ(Image(*panel, 640, 4), (TBytes{128, 153, 1, 58}));
    // The last three bytes are the night timer as set above, 22, 30 and 7, directly behind the day
    // timer's 7, 0 and 51.
    EXPECT_EQ(Image(*panel, 705, 7), (TBytes{0x35, 7, 0, 51, 22, 30, 7}));
    // Counter records are 18 bytes apart and begin with the module's address and a bit for the
    // channel: sub-index 0 gives 0x01, sub-index 2 gives 0x04 in the record at 730. The unused
    // third record, at 748, begins with 0xFF.
    EXPECT_EQ(Image(*panel, 712, 2), (TBytes{0x40, 0x01}));
    EXPECT_EQ(Image(*panel, 730, 2), (TBytes{0x40, 0x04}));
    EXPECT_EQ(Image(*panel, 748, 1)[0], 0xFF);
    EXPECT_EQ(Image(*panel, 784, 2), (TBytes{0x0B, 2}));
    // Fewer steps than 170: the rest of the area is 0, not 0xFF.
    EXPECT_EQ(Image(*panel, 1280, 6), TBytes(6, 0));
    // The last of the 170 six-byte step records: 1280 + 169 * 6 = 2294.
    EXPECT_EQ(Image(*panel, 2294, 6), TBytes(6, 0));

    TKMQ19* copy = ReadBack(*panel, 0x21);
    EXPECT_TRUE(copy->LcdPages()[3].Visible);
    EXPECT_TRUE(copy->LcdPages().AutoReturn);
    EXPECT_TRUE(copy->GetMasterClock().IsMasterClock());
    EXPECT_EQ(copy->LongPressedDelay(), TLongPressedDelay::lpd2s);
    EXPECT_EQ(copy->NightTimer().Time(), QTime(22, 30));
    ASSERT_EQ(copy->GetEnergyCounters().Count(), 2);
    // The copy finds the very same channel object, since a counter is stored as a reference to its
    // module and not as a copy.
    EXPECT_EQ(copy->GetEnergyCounters().Item(1), meters->CounterChannels().GetChannelBySubIdx(2));
    EXPECT_EQ(Image(*copy, 0, 2560), Image(*panel, 0, 2560));

    // The counters' module leaves: the panel shows none of its counters.
    Installation().Modules().RemoveAndFree(meters);
    EXPECT_EQ(panel->GetEnergyCounters().Count(), 0);
}

TEST_F(LcdPanel, EnergyCountersAreCountersOfSevenInputModules)
{
    TKMQ19* panel = AddPanel();
    TKMQ34* meters = Add<TKMQ34>(0x40, 0x1400);
    EXPECT_EQ(MessageOf([&] { panel->AddEnergyCounter(Initiator(0)); }), "Channel does not have PowerSettings");
    for (int i = 0; i < 4; ++i)
        panel->AddEnergyCounter(meters->CounterChannels().GetChannelBySubIdx(i));
    // The limit of four counts before anything else: the fifth call is refused with this message
    // even though it names a counter that is already shown.
    EXPECT_EQ(MessageOf([&] { panel->AddEnergyCounter(meters->CounterChannels().GetChannelBySubIdx(0)); }), "Exceeded");

    // Records that name no counter of a 7-input module are dropped when the image is read.
    panel->Serialize();
    panel->Memory().WriteArray(712 + 18, Bytes("30 01")); // a channel of another module type
    panel->Memory().WriteArray(712 + 36, Bytes("77 01")); // no module there
    panel->Deserialize();
    // Records 1 and 2 are spoiled and 0 and 3 survive. The list closes up, so the fourth counter
    // becomes item 1.
    ASSERT_EQ(panel->GetEnergyCounters().Count(), 2);
    EXPECT_EQ(panel->GetEnergyCounters().Item(1), meters->CounterChannels().GetChannelBySubIdx(3));
    EXPECT_EQ(Image(*panel, 705, 1)[0] & 0xF0, 0x30);
}

TEST_F(LcdPanel, ChangeMarkerKeepsTheLastPlaceOfTheLastPage)
{
    TKMQ19* panel = AddPanel();
    panel->Serialize();
    // As read from the module: every byte confirmed, the marker 0x5A.
    panel->Memory().SetData(2559, 0x5A);
    // Makes the snapshot equal to the data, so that any difference HasChanges finds below would
    // come from Deserialize.
    for (int a = 0; a < panel->Memory().Size(); ++a)
        panel->Memory().SetSnapshotData(a, panel->Memory().Data(a));
    panel->Deserialize();
    // The factory line ends in CH31, as the page holds buttons 29 to 32; its last digit gives way
    // to the marker.
    EXPECT_EQ(panel->LcdPages()[7].Line2, "CH32        CH3") << "the marker is no character of the line";
    EXPECT_FALSE(panel->Memory().HasChanges());

    // The line keeps 15 characters; the 16th place stays the marker's, which tells of the change.
    panel->LcdPages()[7].Line2 = "Garage and porch";
    panel->Serialize();
    // The text fills all 16 places, so the final h is dropped and 2544 + 15 = 2559 holds the
    // marker, now 0xA5 instead of 0x5A.
    EXPECT_EQ(Image(*panel, 2544, 16), JoinBytes({Bytes("47 61 72 61 67 65 20 61 6E 64 20 70 6F 72 63"), {0xA5}}));
    panel->Deserialize();
    EXPECT_EQ(panel->LcdPages()[7].Line2, "Garage and porc");
    EXPECT_EQ(Image(*panel, 2559, 1)[0], 0xA5);
}
