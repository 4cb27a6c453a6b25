/*
 * Checks how TPacket lays out a bus frame: start byte, priority, address, length byte with the Rtr
 * flag, up to eight data bytes, checksum and end byte. The setters change single fields, while
 * Frame from the helpers gives finished frames whose text is compared. The last test covers
 * TPacketArray, which takes over an array of packets and keeps copies of them.
 */
#include "Quorix/IO/Packet.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using QuorixTest::Frame;

TEST(Packet, NewPacketIsHighPriorityToAddressZeroWithoutData)
{
    TPacket p;
    EXPECT_EQ(p.Size(), 6);
    EXPECT_EQ(p.DataSize(), 0);
    EXPECT_EQ(p.Command(), 0);
    EXPECT_FALSE(p.HasCommand());
    EXPECT_EQ(p.Priority(), TPriority::yqHigh);
    EXPECT_EQ(p.Address(), 0);
    EXPECT_FALSE(p.Rtr());
    // Start, checksum and end byte stay zero until the frame is finalized; F8 is the high
    // priority.
    EXPECT_EQ(p.ToString(), "00 F8 00 00 00 00");
}

TEST(Packet, DataSizeAboveEightIsRefusedAndKeepsTheFrame)
{
    TPacket p;
    p.SetDataSize(8);
    EXPECT_EQ(p.Size(), 14);
    try {
        p.SetDataSize(9);
        FAIL();
    } catch (const EBusError& e) {
        EXPECT_EQ(e.Message(), "Invalid value for DataSize.");
    }
    EXPECT_EQ(p.DataSize(), 8);
}

TEST(Packet, RtrKeepsOrClearsTheLengthNibble)
{
    TPacket p;
    p.SetDataSize(3);
    p.SetRtr(true);
    // The flag 0x40 and the length share byte 3: 0x40 + 3 is 0x43. Changing the size keeps the
    // flag, and clearing the flag keeps the size.
    EXPECT_EQ(p.Raw()[3], 0x43);
    p.SetDataSize(2);
    EXPECT_EQ(p.Raw()[3], 0x42);
    p.SetRtr(false);
    EXPECT_EQ(p.Raw()[3], 0x02);
}

TEST(Packet, CommandNeedsData)
{
    TPacket p;
    // The command is the first data byte, so a packet without data has no place for it.
    EXPECT_THROW(p.SetCommand(1), EBusError);
    p.SetDataSize(1);
    p.SetCommand(0xFD);
    EXPECT_EQ(p.Command(), 0xFD);
    EXPECT_TRUE(p.HasCommand());
}

TEST(Packet, FinalizeWritesStartChecksumAndEnd)
{
    struct Case { TPriority priority; uint8_t address; std::vector<uint8_t> data; bool rtr; const char* text; };
    const Case cases[] = {
        {TPriority::yqHigh, 0x21, {0x02, 0x01}, false, "0F F8 21 02 02 01 D3 04"},
        {TPriority::yqLow, 0x01, {}, true, "0F FB 01 40 B5 04"},
        {TPriority::yqHigh, 0x00, {}, false, "0F F8 00 00 F9 04"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Frame(c.priority, c.address, c.data, c.rtr).ToString(), c.text);
}

TEST(Packet, TranslatePriorityReadsTheWireByte)
{
    EXPECT_EQ(TPacket::TranslatePriority(0xFB), TPriority::yqLow);
    EXPECT_EQ(TPacket::TranslatePriority(0xF8), TPriority::yqHigh);
    EXPECT_EQ(TPacket::TranslatePriority(0xF9), TPriority::yqFirmware);
    EXPECT_EQ(TPacket::TranslatePriority(0xFA), TPriority::yq3rdParty);
    // The values just below and just above the valid range F8 to FB.
    for (uint8_t bad : {uint8_t(0xF7), uint8_t(0xFC)}) {
        try {
            TPacket::TranslatePriority(bad);
            FAIL();
        } catch (const EBusError&) {
            // Handlers are tried in order, so a bus error lands here and fails the test before the
            // general handler can accept it.
            FAIL() << "general exception class expected";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid packet priority");
        }
    }
}

TEST(Packet, CloneCopiesTheFrame)
{
    TPacket p = Frame(TPriority::yqLow, 0x33, {0xC9, 0x00, 0x10});
    auto c = p.Clone();
    EXPECT_EQ(c->ToString(), p.ToString());
}

TEST(PacketArray, AddRangeAppendsClonesInOrderAndConsumesTheArgument)
{
    TPacketArray target(true);
    auto source = std::make_unique<TPacketArray>(true);
    for (uint8_t a : {1, 2, 3})
        source->Add(std::make_unique<TPacket>(Frame(TPriority::yqHigh, a, {})));
    const TPacket* first = source->Packet(0);
    target.AddRange(std::move(source));
    target.AddRange(nullptr);
    ASSERT_EQ(target.Count(), 3);
    // The old pointer serves as an address to compare and is not dereferenced, since AddRange has
    // consumed the source by now.
    EXPECT_NE(target.Packet(0), first);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(target.Packet(i)->Address(), i + 1);
    EXPECT_THROW(target.Packet(3), Exception);
}
