/*
 * Feeds hex streams to TPacketParser and compares the frames it gives back, as text, with the
 * expected ones. Feed puts bytes into the parser's buffer and Drain calls Next until it returns
 * null, so what Fill counts afterwards are bytes still waiting for the rest of a frame. Further
 * tests cover a frame split over two calls and the buffer's upper limit.
 */
#include "Quorix/IO/PacketParser.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using QuorixTest::Bytes;

namespace {

void Feed(TPacketParser& parser, const char* hex)
{
    const auto bytes = Bytes(hex);
    parser.Feed(bytes.data(), int(bytes.size()));
}

std::vector<QString> Drain(TPacketParser& parser)
{
    std::vector<QString> frames;
    while (auto p = parser.Next())
        frames.push_back(p->ToString());
    return frames;
}

} // namespace

TEST(PacketParser, StreamsGiveTheValidFrames)
{
    struct Case { const char* name; const char* stream; std::vector<QString> frames; int leftOver; };
    // The checksum brings the sum of the bytes before it to zero modulo 256: 0F+F8+21+02+02+01 is
    // 0x12D, and 0x2D+0xD3 is 0x100. The frame with the unknown priority has a right checksum, DB,
    // so its priority byte F0 alone gets it dropped.
    const Case cases[] = {
        {"one frame", "0F F8 21 02 02 01 D3 04", {"0F F8 21 02 02 01 D3 04"}, 0},
        {"garbage before", "AA BB CC 0F F8 21 02 02 01 D3 04", {"0F F8 21 02 02 01 D3 04"}, 0},
        {"bad checksum then good", "0F F8 21 02 02 01 D4 04 0F FB 01 40 B5 04", {"0F FB 01 40 B5 04"}, 0},
        {"0x0F inside a dropped frame", "0F F8 21 02 0F 01 00 04 0F FB 01 40 B5 04", {"0F FB 01 40 B5 04"}, 0},
        {"unknown priority then good", "0F F0 21 02 02 01 DB 04 0F F8 21 02 02 01 D3 04", {"0F F8 21 02 02 01 D3 04"}, 0},
        {"length nibble 9 fails at once", "0F F8 21 09", {}, 0},
        {"fewer than four bytes wait", "AA BB CC", {}, 3},
        {"incomplete frame waits", "0F F8 21 02 02", {}, 5},
        {"two frames", "0F FB 01 40 B5 04 0F F8 00 00 F9 04", {"0F FB 01 40 B5 04", "0F F8 00 00 F9 04"}, 0},
    };
    for (const Case& c : cases) {
        // A fresh parser per case keeps leftover bytes out of the next one.
        TPacketParser parser;
        Feed(parser, c.stream);
        EXPECT_EQ(Drain(parser), c.frames) << c.name;
        EXPECT_EQ(parser.Fill(), c.leftOver) << c.name;
    }
}

TEST(PacketParser, FrameInTwoPieces)
{
    TPacketParser parser;
    Feed(parser, "0F F8 21");
    EXPECT_EQ(parser.Next(), nullptr);
    Feed(parser, "02 02 01 D3 04");
    auto p = parser.Next();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ToString(), "0F F8 21 02 02 01 D3 04");
    EXPECT_EQ(parser.Next(), nullptr);
}

TEST(PacketParser, BufferHoldsAtMost65535Bytes)
{
    TPacketParser parser;
    std::vector<uint8_t> block(65530, 0x0F);
    parser.Feed(block.data(), int(block.size()));
    const uint8_t six[6] = {};
    try {
        // 65530 + 6 is one byte over the limit, and the whole piece is refused: Fill stays at
        // 65530, so 5 more bytes still fit.
        parser.Feed(six, 6);
        FAIL();
    } catch (const EBusError& e) {
        EXPECT_EQ(e.Message(), "Buffer overflow.");
    }
    EXPECT_EQ(parser.Fill(), 65530);
    parser.Feed(six, 5);
    EXPECT_EQ(parser.Fill(), 65535);
}

TEST(PacketParser, TakingFramesFreesRoomForMore)
{
    // A long stream fed in pieces never overflows as long as frames are taken out.
    TPacketParser parser;
    const auto frame = Bytes("0F F8 21 02 02 01 D3 04");
    std::vector<uint8_t> piece;
    for (int i = 0; i < 128; ++i)
        piece.insert(piece.end(), frame.begin(), frame.end());
    int count = 0;
    for (int round = 0; round < 200; ++round) {
        parser.Feed(piece.data(), int(piece.size()));
        count += int(Drain(parser).size());
    }
    // 200 rounds of 1024 bytes make 204800, over three times the buffer.
    EXPECT_EQ(count, 128 * 200);
}
