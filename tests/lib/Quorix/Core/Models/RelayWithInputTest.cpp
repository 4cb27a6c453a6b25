/*
 * Checks the model of a module with five relays and one external input: its channels and limits,
 * the places of its settings in the image, and the decoding of input status. The image tests set
 * values, serialize them and look at exact bytes, or have ReadBack produce a second model at
 * address 0x21 to compare with. The status test feeds frames straight to TranslatePacket and reads
 * the input's status after each.
 */
#include "ModelFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/RelayWithInput.h"
#include "Quorix/Exceptions.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class RelayWithInput : public ModelFixture
{
protected:
    // The test framework builds a new fixture object for each test, so a test starts with a new
    // module and sees nothing of the changes another one made.
    TKMQ13* Module = Add<TKMQ13>(0x20, 0x1409);
};

} // namespace

TEST_F(RelayWithInput, ChannelsAndLimits)
{
    ASSERT_EQ(Module->Channels().Count(), 6);
    TQ13Input& input = Module->Input();
    EXPECT_EQ(input.Id(), 0x20);
    EXPECT_EQ(input.InternalId(), 0x20);
    EXPECT_EQ(input.ChannelIdx(), 6);
    EXPECT_EQ(input.GetActionType(), TActionTypes{TActionType::atInitiator});
    EXPECT_EQ(input.Actions().LimitType(), TActionLimitType::altNoActions);
    EXPECT_EQ(input.GetCaption(), "External input");
    // Every relay keeps room for 35 actions, whatever the build.
    for (int build : {0x0000, 0x1408, 0x1409, 0x2501}) {
        // The builds lie on both sides of 0x1409, where the limit of the plain five-relay module
        // drops from 39 to 36; here it must not move.
        Module->SetBuild(build);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Module->Relays().GetChannelBySubIdx(i)->Actions().LimitType(), TActionLimitType::altChannel);
            EXPECT_EQ(Module->Relays().GetChannelBySubIdx(i)->Actions().Limit(), 35) << std::hex << build;
        }
    }
    TChannelActions& actions = Module->Relays().GetChannelBySubIdx(1)->Actions();
    for (int i = 0; i < 35; ++i)
        actions.Add(Initiator(i % 4), i);
    // The table is full with 35 links, so the 36th is refused with an exception and not silently
    // dropped.
    EXPECT_THROW(actions.Add(Initiator(0), 99), ActionLimitException);
    EXPECT_FALSE(Module->CanSetTerminator());
}

// The module caption has 13 bytes on each page from offset 221, so 20 characters split into 13 and
// 7. The input caption has 6 bytes from offset 234, so 14 characters split into 6, 6 and 2. Unused
// places hold 0xFF. On page 2 the input's part ends at 749, because 750 and 751 hold the two
// times.
TEST_F(RelayWithInput, CaptionsSpreadOverThePages)
{
    Module->FactoryDefaults();
    Module->SetCaption("Kitchen and dining r"); // 20 characters
    Module->Input().SetCaption("Door contact 1");  // 14 characters
    Module->SetLayer(0x0305);
    Module->Serialize();
    const TModuleMemory& memory = Module->Memory();
    EXPECT_EQ(Image(*Module, 221, 13), Bytes("4B 69 74 63 68 65 6E 20 61 6E 64 20 64"));
    EXPECT_EQ(Image(*Module, 477, 13), Bytes("69 6E 69 6E 67 20 72 FF FF FF FF FF FF"));
    for (int page = 2; page < 5; ++page)
        EXPECT_EQ(Image(*Module, 256 * page + 221, 13), TBytes(13, 0xFF)) << page;
    EXPECT_EQ(Image(*Module, 234, 6), Bytes("44 6F 6F 72 20 63")); // "Door c"
    EXPECT_EQ(Image(*Module, 490, 6), Bytes("6F 6E 74 61 63 74")); // "ontact"
    EXPECT_EQ(Image(*Module, 746, 4), Bytes("20 31 FF FF"));       // " 1"
    // Page 2 keeps the layer with its low byte first: 0x0305 becomes 05 03.
    EXPECT_EQ(Image(*Module, 731, 2), Bytes("05 03"));
    // Zeros before the caption parts, except two unused bytes on page 0; the end of a full table.
    EXPECT_EQ(Image(*Module, 210, 11), Bytes("FF 00 00 00 00 00 00 00 00 FF FF"));
    EXPECT_EQ(Image(*Module, 256 + 210, 11), Bytes("FF 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(memory.Data(750), 5);  // response time 65 ms of this type
    EXPECT_EQ(memory.Data(751), 64); // one second

    TKMQ13* copy = ReadBack(*Module, 0x21);
    EXPECT_EQ(copy->Caption(), "Kitchen and dining r");
    EXPECT_EQ(copy->Input().GetCaption(), "Door contact 1");
    EXPECT_EQ(copy->Layer(), 0x0305);
}

TEST_F(RelayWithInput, RoundTrip)
{
    Module->FactoryDefaults();
    Module->SetCaption("A caption of more than thirteen characters");
    Module->SetLayer(3);
    // Both times differ from the factory values of one second and 65 ms, so a copy that merely
    // kept its defaults would fail.
    Module->SetLongPressedDelay(TLongPressedDelay::lpd2s);
    Module->Input().SetResponseTime(TResponseTime::rt2s);
    for (int r = 0; r < 5; ++r) {
        TRelay& relay = *Module->Relays().GetChannelBySubIdx(r);
        relay.SetCaption(QStringLiteral("Relay caption %1").arg(r));
        for (int i = 0; i < 4; ++i)
            relay.Actions().Add(Initiator((r + i) % 4), 10 * r + i)->SetParameters({r, i, 0x80 + i, 0});
    }
    TKMQ13* copy = ReadBack(*Module, 0x21);
    EXPECT_EQ(DescribeModelText(*copy), DescribeModelText(*Module));
    EXPECT_EQ(copy->Memory().ReadArray(0, 1280), Module->Memory().ReadArray(0, 1280));
    EXPECT_EQ(copy->GetLongPressedDelay(), TLongPressedDelay::lpd2s);
}

// Data 1 reports pressed (status 1), data 2 released (0) and data 3 the long press (2), each as a
// bit mask in which the input is 0x20. The cases share one input and their order matters: the
// fourth carries each bit but 0x20 and expects the 2 left by the third.
TEST_F(RelayWithInput, InputStatusLeavesTheLastThatApplies)
{
    TQ13Input& input = Module->Input();
    const struct
    {
        TBytes Data;
        uint8_t Status;
    } cases[] = {
        {Bytes("00 20 00 00"), 1},
        {Bytes("00 20 20 00"), 0}, // pressed and released: released
        {Bytes("00 20 00 20"), 2},
        {Bytes("00 DF DF DF"), 2}, // not the input's bit: unchanged
        {Bytes("00 00 20 00"), 0},
    };
    for (const auto& c : cases) {
        Module->TranslatePacket(Frame(TPriority::yqLow, 0x20, c.Data));
        EXPECT_EQ(input.Status(), c.Status);
    }
}
