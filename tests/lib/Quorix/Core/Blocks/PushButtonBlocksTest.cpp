/*
 * Writes the settings of push buttons to module memory and reads them back, in two layouts chosen
 * by the module type. The compact block spreads a button over captions, response times, bit masks
 * and id pairs; the other layout keeps a button together in a 20-byte record. In the fixture Make
 * has to come first, since it creates the module that Button, View and Memory reach into. The
 * tests then fill buttons or raw memory, call the block functions and compare the result. Text
 * pages of an LCD are checked at the end.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Blocks/PushButtonBlocks.h"
#include "Quorix/Memory.h"
#include "support/PacketHelpers.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using enum TPushButtonMode;

// Settings of a button in one of the modes, the others at their defaults.
TPushButtonSettings Mode(TPushButtonMode mode, int from, int to)
{
    TPushButtonSettings s;
    s.Mode = mode;
    s.MultiModeFrom = from;
    s.MultiModeTo = to;
    return s;
}

class PushButtonBlocks : public ::testing::Test
{
protected:
    // A module of the type with count push buttons, ids 1, 2, 4, ... at main address 0x30.
    void Make(TModuleType type, int count = 8)
    {
        Module = TModule::CreateNew<TTestModel>(type, 512);
        Module->Addresses().SetMainAddress(0x30);
        // The ids are single bits of one byte, so eight buttons are the most: a ninth would get id
        // 0.
        for (int i = 0; i < count; ++i)
            Module->Channels().AddNew(std::make_unique<TTestPushButton>(Module->Channels(), uint8_t(1u << i)));
        Module->Memory().Clear();
    }

    TTestPushButton& Button(int index) { return *static_cast<TTestPushButton*>(Module->Channels().Item(index)); }
    TPushButtonView View() const { return TPushButtonView(Module->Channels()); }
    TModuleMemory& Memory() { return Module->Memory(); }

    std::unique_ptr<TTestModel> Module;
};

TEST_F(PushButtonBlocks, CompactMasksCarryOneBitPerButton)
{
    Make(TModuleType::KMQ22);
    // With both ends set to the button itself, the buttons start as plain single ones. The lines
    // below then change different settings on different buttons, so a wrong mask shows which
    // button it came from.
    for (int i = 0; i < 8; ++i)
        Button(i).Settings.MultiModeFrom = Button(i).Settings.MultiModeTo = i + 1;
    Button(2).Settings.Inverted = true;
    Button(0).Settings.Backlight = true;
    Button(1).Settings.FeedbackTypes = {TFeedbackType::pftSlow};
    Button(3).Settings.ProgramStepsEnabled = false;
    Button(4).Settings.Locked = true;
    Button(5).Settings.FeedbackMode = TFeedbackMode::pfMonitoring;
    Button(6).Settings = Mode(pbmDual, 7, 8);
    Button(7).SetCaption("Hall");
    Button(7).ResponseTime = TResponseTime::rt2s;
    Memory().SetData(10 + 138, 0x5A); // not the block's
    WritePushButtonBlock(Memory(), View(), 10);

    const auto at = [&](int offset) { return Memory().Data(10 + offset); };
    // Bit n stands for button n. Two masks are inverse: 0xFB has bit 2 clear for the inverted
    // button 2, and 0xDF at 139 has bit 5 clear for the monitoring button 5. At 145 a set bit
    // means that program steps are off, 0x08 for button 3.
    EXPECT_EQ(at(136), 0xFB);
    EXPECT_EQ(at(137), 0x01);
    EXPECT_EQ(at(138), 0x5A);
    EXPECT_EQ(at(139), 0xDF);
    EXPECT_EQ(at(140), 0x00);
    EXPECT_EQ(at(141), 0x02);
    EXPECT_EQ(at(145), 0x08);
    EXPECT_EQ(at(146), 0x10);
    EXPECT_EQ(at(173), 0x40);
    EXPECT_EQ(at(128 + 7), 153); // rt2s of an input module
    EXPECT_EQ(Memory().ReadArray(10 + 16 * 7, 5), Bytes("48 61 6C 6C FF"));
    // The pairs hold channel ids and not numbers: button 6 goes from 7 to 8, stored as 1 << 6 =
    // 0x40 and 1 << 7 = 0x80 at 156 + 2 * 6.
    EXPECT_EQ(Memory().ReadArray(10 + 156, 4), Bytes("01 01 02 02"));
    EXPECT_EQ(Memory().ReadArray(10 + 156 + 12, 2), Bytes("40 80"));
}

TEST_F(PushButtonBlocks, CompactRoundTripResolvesPairsAndRanges)
{
    Make(TModuleType::KMQ23, 4);
    Button(0).Settings = Mode(pbmDual, 1, 2);
    Button(0).Settings.Inverted = Button(0).Settings.AutoReset = true;
    Button(1).Settings = Mode(pbmMulti, 3, 4);
    Button(1).Settings.FeedbackTypes = {TFeedbackType::pftNormal, TFeedbackType::pftFast};
    // A single button uses just its own number, so the 1 given as the end is not kept and comes
    // back as 3.
    Button(2).Settings = Mode(pbmSingle, 3, 1);
    Button(3).Settings = Mode(pbmSingle, 4, 4);
    Button(3).Settings.Locked = true;
    for (int i = 0; i < 4; ++i)
        Button(i).ResponseTime = TResponseTime(i + 1);
    WritePushButtonBlock(Memory(), View(), 0);

    for (int i = 0; i < 4; ++i) {
        // Back to defaults, so that the values checked below must come from memory.
        Button(i).Settings = {};
        Button(i).ResponseTime = TResponseTime::rt65ms;
    }
    ReadPushButtonBlock(Memory(), View(), 0);
    const auto& b0 = Button(0).Settings;
    EXPECT_TRUE(b0.Inverted && b0.AutoReset);
    EXPECT_EQ(b0.Mode, pbmDual);
    EXPECT_EQ(b0.MultiModeTo, 2);
    const auto& b1 = Button(1).Settings;
    EXPECT_EQ(b1.Mode, pbmMulti);
    EXPECT_EQ(b1.MultiModeFrom, 3);
    EXPECT_EQ(b1.MultiModeTo, 4);
    EXPECT_EQ(b1.FeedbackTypes, (TFeedbackTypes{TFeedbackType::pftNormal, TFeedbackType::pftFast}));
    EXPECT_EQ(Button(2).Settings.Mode, pbmSingle);
    EXPECT_EQ(Button(2).Settings.MultiModeTo, 3);
    EXPECT_TRUE(Button(3).Settings.Locked);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Button(i).ResponseTime, TResponseTime(i + 1));
}

TEST_F(PushButtonBlocks, CompactModeBytesDecideSingleAndUnknownIdsReadAsSingle)
{
    Make(TModuleType::KMQ24, 4);
    Memory().WriteArray(156, Bytes("02 02 01 40 01 02 01 08"));
    Memory().SetData(173, 0x0F); // every dual bit set
    ReadPushButtonBlock(Memory(), View(), 0);
    EXPECT_EQ(Button(0).Settings.Mode, pbmSingle); // equal bytes, whatever the dual bit says
    // The stored id 02 belongs to the second button, but a single button reads as its own number.
    EXPECT_EQ(Button(0).Settings.MultiModeFrom, 1);
    EXPECT_EQ(Button(1).Settings.Mode, pbmSingle); // 0x40 names no channel
    EXPECT_EQ(Button(1).Settings.MultiModeTo, 2);
    // In a dual pair the button itself is the first end and the second byte names the partner: 01
    // 02 gives 3 to 2, and the stored 01 is not used.
    EXPECT_EQ(Button(2).Settings.Mode, pbmDual);
    EXPECT_EQ(Button(2).Settings.MultiModeFrom, 3);
    EXPECT_EQ(Button(2).Settings.MultiModeTo, 2);
    // Dual to itself would write back as single (equal bytes): it reads as single at once.
    EXPECT_EQ(Button(3).Settings.Mode, pbmSingle);
    EXPECT_EQ(Button(3).Settings.MultiModeFrom, 4);
}

TEST_F(PushButtonBlocks, CompactCaptionStartingWithZeroKeepsTheCurrentCaption)
{
    Make(TModuleType::KMQ22, 1);
    Button(0).SetCaption("Door");
    // A leading zero counts as no caption in the compact block, while the 20-byte records read the
    // same bytes as an empty caption.
    Memory().WriteArray(0, Bytes("00 41 FF"));
    ReadPushButtonBlock(Memory(), View(), 0);
    EXPECT_EQ(Button(0).GetCaption(), "Door");
}

TEST_F(PushButtonBlocks, RecordsHoldTwentyBytesPerButton)
{
    Make(TModuleType::KMQ48, 2);
    Button(0).SetCaption("ABCDEFGHIJKLMNOPQRS");
    Button(0).ResponseTime = TResponseTime::rt1s;
    Button(0).Settings = Mode(pbmSingle, 1, 2);
    Button(0).Settings.Backlight = Button(0).Settings.AutoReset = true;
    Button(0).Settings.FeedbackTypes = {TFeedbackType::pftSlow};
    Button(1).Settings = Mode(pbmDual, 2, 1);
    Button(1).Settings.Inverted = true;
    Button(1).Settings.FeedbackMode = TFeedbackMode::pfMonitoring;
    WritePushButtonBlock(Memory(), View(), 4);
    // The 19 letters are cut to 16, without an end mark. The pair is 01 01 although the end was 2,
    // because the button is single. In the last byte bit 0 means dual; 0xAE has five other bits
    // set, for backlight, automatic reset, slow feedback and two inverse ones, not inverted and
    // not monitoring.
    EXPECT_EQ(Memory().ReadArray(4, 20), Bytes("41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 1C 01 01 AE"));
    // An empty caption is filled with FF. Inverted and monitoring clear their bits, so the dual
    // bit is left alone in 01.
    EXPECT_EQ(Memory().ReadArray(24, 20), Bytes("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 1C 02 01 01"));

    ReadPushButtons20(Memory(), View(), 4);
    EXPECT_EQ(Button(0).GetCaption(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Button(0).ResponseTime, TResponseTime::rt1s);
    EXPECT_TRUE(Button(0).Settings.AutoReset && Button(0).Settings.Backlight && !Button(0).Settings.Inverted);
    EXPECT_EQ(Button(0).Settings.FeedbackTypes, TFeedbackTypes{TFeedbackType::pftSlow});
    EXPECT_EQ(Button(1).Settings.Mode, pbmDual);
    EXPECT_TRUE(Button(1).Settings.Inverted);
    EXPECT_EQ(Button(1).Settings.FeedbackMode, TFeedbackMode::pfMonitoring);
}

TEST_F(PushButtonBlocks, RecordModesComeFromTheStoredIndexes)
{
    Make(TModuleType::KMQ49, 3);
    Memory().WriteArray(0, Bytes("00 41"));
    // Records store plain numbers, so 03 05 is taken as it stands, though this is the first button
    // and the module has three. Bit 0 of the last byte then separates dual from multi, and equal
    // numbers mean single whatever that bit says.
    Memory().WriteArray(17, Bytes("03 05 01"));
    Memory().WriteArray(20 + 17, Bytes("03 05 00"));
    Memory().WriteArray(40 + 17, Bytes("04 04 01"));
    Button(0).SetCaption("Old");
    ReadPushButtons20(Memory(), View(), 0);
    EXPECT_EQ(Button(0).GetCaption(), "");
    EXPECT_EQ(Button(0).Settings.Mode, pbmDual);
    EXPECT_EQ(Button(0).Settings.MultiModeFrom, 3);
    EXPECT_EQ(Button(0).Settings.MultiModeTo, 5);
    EXPECT_EQ(Button(1).Settings.Mode, pbmMulti);
    EXPECT_EQ(Button(2).Settings.Mode, pbmSingle);
}

TEST(LcdPages, ThirtyTwoBytesPerPage)
{
    TModuleMemory memory(200);
    memory.Clear();
    // A line has 16 bytes. The long one has 17 characters and loses its exclamation mark, which
    // would otherwise run into the second line at 8 + 48.
    TLcdPages pages{{"Welcome", "Home"}, {"Page two is long!", "x"}, {"Third", ""}};
    WriteLcdPages(memory, pages, 8);
    EXPECT_EQ(memory.ReadArray(8 + 64, 2), Bytes("54 68"));
    EXPECT_EQ(memory.Data(8 + 80), 0xFF);
    EXPECT_EQ(memory.ReadArray(8 + 32, 2), Bytes("50 61"));
    EXPECT_EQ(memory.Data(8 + 48), 'x');
    TLcdPages back(3);
    ReadLcdPages(memory, back, 8);
    EXPECT_EQ(back[0].Line1, "Welcome");
    EXPECT_EQ(back[0].Line2, "Home");
    EXPECT_EQ(back[1].Line1, "Page two is long");
    EXPECT_EQ(back[2].Line1, "Third");
    EXPECT_EQ(back[2].Line2, "");
}

} // namespace
