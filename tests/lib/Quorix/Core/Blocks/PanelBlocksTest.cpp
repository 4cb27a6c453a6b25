/*
 * Writes panel settings into module memory, compares the raw bytes and reads them back into fresh
 * objects. Palettes, edge colors and touch registers go to a plain address; picture pages go
 * through memory blocks, which know where a page's length word and its data are. The page tests
 * share a fixture that lays out memory for them, and writing a page also sets the write protection
 * of its data region. Some reads start from hand-made bytes, to fix what unusable input does to
 * the target object.
 */
#include "Quorix/AdvancedCapParameters.h"
#include "Quorix/CapParameters.h"
#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Blocks/PanelBlocks.h"
#include "Quorix/Exception.h"
#include "Quorix/Memory.h"
#include "support/OledPictures.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

std::vector<uint8_t> Read(const TModuleMemory& memory, int32_t address, int size)
{
    return memory.ReadArray(address, size);
}

TEST(PanelBlocks, PalettesStoreWhiteAsBit7OfTheSaturationAndReadEveryEntry)
{
    TModuleMemory memory(64);
    memory.Clear();
    TColorPalettes palettes(2);
    // The first record byte is the saturation, with bit 7 set when there is white: 10 | 0x80 =
    // 0x8A, so the amount 7 is lost. Three color bytes and a 16-byte name follow, which makes 20
    // bytes a record and puts the second palette at 4 + 20 = 24.
    palettes.Item(0).SetInitial("White", 10, 255, 255, 255, 7);
    palettes.Item(1).SetInitial("Red", 0x7F, 255, 0, 0, 0);
    WriteColorPalettes(memory, 4, palettes);
    EXPECT_EQ(Read(memory, 4, 9), Bytes("8A FF FF FF 57 68 69 74 65"));
    EXPECT_EQ(Read(memory, 24, 4), Bytes("7F FF 00 00"));
    EXPECT_EQ(memory.Data(4 + 4 + 5), 0xFF); // the name is padded

    TColorPalettes back(2);
    ReadColorPalettes(memory, 4, back);
    EXPECT_EQ(back.Item(0).Name(), "White");
    EXPECT_EQ(back.Item(0).Saturation(), 10);
    EXPECT_EQ(back.Item(0).White(), 0); // not stored
    EXPECT_EQ(back.Item(1).Name(), "Red");
    // The color value has red in its lowest byte, while memory stores red first.
    EXPECT_EQ(back.Item(1).GetColor(), 0x0000FFu);
}

TEST(PanelBlocks, EdgeOptionIsLeftTopRightBottomAndOutOfRangeIndexesReadAsZero)
{
    TModuleMemory memory(8);
    // The initializer follows the declaration order of the fields, which is not the stored order:
    // the 4 given last is the left edge and comes first in memory.
    WriteColorEdgeOption(memory, TColorEdgeOption{1, 2, 3, 4}, 2);
    EXPECT_EQ(Read(memory, 2, 4), Bytes("04 01 02 03"));

    memory.WriteArray(2, Bytes("28 1F 20 FF"));
    // Starting at 9 shows that a refused index is overwritten with 0 and not just left alone. The
    // highest index accepted here is 31 (0x1F); 0x20 is 32 and already reads as 0.
    TColorEdgeOption option{9, 9, 9, 9};
    ReadColorEdgeOption(memory, option, 2);
    EXPECT_EQ(option.LeftEdgePaletteIndex, 0);
    EXPECT_EQ(option.TopEdgePaletteIndex, 31);
    EXPECT_EQ(option.RightEdgePaletteIndex, 0);
    EXPECT_EQ(option.BottomEdgePaletteIndex, 0);
}

TEST(PanelBlocks, TouchRegistersAreStoredInFieldOrder)
{
    TModuleMemory memory(64);
    const TCapParameters cap{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    WriteCapParameters(memory, cap, 3);
    EXPECT_EQ(Read(memory, 3, 10), Bytes("01 02 03 04 05 06 07 08 09 0A"));
    TCapParameters capBack;
    ReadCapParameters(memory, capBack, 3);
    EXPECT_EQ(capBack, cap);

    const TAdvancedCapParameters advanced =
        TAdvancedCapParameterProvider::Provide(TModuleType::KMQ48, TTouchSensitivity::tsNormal);
    WriteAdvancedCapParameters(memory, advanced, 20);
    // The round trip below would also pass if writer and reader swapped the same two fields, so
    // the bytes are compared first.
    EXPECT_EQ(Read(memory, 20, 28),
              Bytes("C0 3F 28 FF F0 00 38 FF FF 00 00 00 0A 3C 28 3C 28 3C 28 3C 28 01 00 39 02 40 40 FF"));
    TAdvancedCapParameters advancedBack;
    ReadAdvancedCapParameters(memory, advancedBack, 20);
    EXPECT_EQ(advancedBack, advanced);
}

class EdgeLitPages : public ::testing::Test
{
protected:
    static constexpr int32_t Area = 16;

    // Room for eight length words of 2 bytes and then eight data regions of 2048 bytes.
    EdgeLitPages() : Memory(Area + 16 + 8 * 2048) { Memory.Clear(); }

    std::unique_ptr<TMemoryBlock> Block(int page)
    {
        return TMemoryBlockFactory::ConstructEdgeLitBitmapBlock(Memory, Area, page);
    }

    TModuleMemory Memory;
};

TEST_F(EdgeLitPages, AVisiblePageStoresItsLengthAndBytesAndProtectsTheRest)
{
    const auto block = Block(1);
    const int32_t data = block->DataRegion().AddrFrom();
    TEdgeLitOledPage page;
    page.SetVisible(true);
    // The whole buffer is filled, but the length makes 300 bytes count: 0x012C, stored low byte
    // first. Bytes 0 to 299 stay writable; protection starts at 300 and ends with AddrTo, the last
    // byte of the region, so that the next page is not locked.
    page.Picture().EncodedBytes().fill(0x5A);
    page.Picture().SetEncodedLength(300);
    WriteEdgeLitPage(Memory, *block, page);

    EXPECT_EQ(Read(Memory, Area + 2, 2), Bytes("2C 01"));
    EXPECT_EQ(Memory.Data(data + 299), 0x5A);
    EXPECT_FALSE(Memory.WriteProtected(data + 299));
    EXPECT_TRUE(Memory.WriteProtected(data + 300));
    EXPECT_TRUE(Memory.WriteProtected(block->DataRegion().AddrTo()));
    EXPECT_FALSE(Memory.WriteProtected(block->DataRegion().AddrTo() + 1));
}

TEST_F(EdgeLitPages, AHiddenPageStoresLengthZeroAndProtectsItsWholeData)
{
    const auto block = Block(0);
    // A new page is hidden until SetVisible is called. The length of 300 is set on purpose:
    // visibility decides, and 0 is stored in its place.
    TEdgeLitOledPage page;
    page.Picture().SetEncodedLength(300);
    WriteEdgeLitPage(Memory, *block, page);
    EXPECT_EQ(Read(Memory, Area, 2), Bytes("00 00"));
    EXPECT_TRUE(Memory.WriteProtected(block->DataRegion().AddrFrom()));
    EXPECT_TRUE(Memory.WriteProtected(block->DataRegion().AddrTo()));
}

TEST_F(EdgeLitPages, PagesRoundTripThroughTheirBlocksWithTheModuleReadFlag)
{
    const TMemoryBlocks blocks = TMemoryBlockFactory::ConstructEdgeLitBitmapsBlock(Memory, Area);
    const QImage stripes = PictureFromGroups([](int g) { return uint8_t(g % 16 == 0 ? 0xF0 : 0x00); });
    const QImage noise = PictureFromGroups([](int g) { return uint8_t(g * 37 + g / 7); });
    TEdgeLitOledPages pages;
    for (const QImage* image : {&stripes, &noise}) {
        auto page = std::make_unique<TEdgeLitOledPage>();
        page->SetVisible(true);
        const TEncodedData encoded = TRLEncoder(*image).Encode();
        std::copy(encoded.begin(), encoded.end(), page->Picture().EncodedBytes().begin());
        // Copying into the buffer does not change the length, so it has to be set separately.
        page->Picture().SetEncodedLength(int32_t(encoded.size()));
        pages.push_back(std::move(page));
    }
    ASSERT_EQ(pages[1]->Picture().EncodedLength(), 2048); // stored as the plain bit map
    WriteOledPages(Memory, blocks, pages);
    // A snapshot value for just the first data byte of the second page is enough to make its
    // ModuleRead true. The first page gets none and stays false.
    Memory.SetSnapshotData(blocks[1]->DataRegion().AddrFrom(), Memory.Data(blocks[1]->DataRegion().AddrFrom()));

    TEdgeLitOledPages back;
    for (int i = 0; i < 3; ++i)
        back.push_back(std::make_unique<TEdgeLitOledPage>());
    ReadOledPages(Memory, blocks, back);
    for (int i = 0; i < 2; ++i) {
        const TEdgeLitOledPicture& picture = back[i]->Picture();
        EXPECT_EQ(picture.EncodedLength(), pages[i]->Picture().EncodedLength());
        EXPECT_EQ(Pixels(picture.Bitmap()), Pixels(i == 0 ? stripes : noise));
    }
    EXPECT_FALSE(back[0]->Picture().ModuleRead());
    EXPECT_TRUE(back[1]->Picture().ModuleRead());
    EXPECT_EQ(back[2]->Picture().EncodedLength(), 0); // a page whose block holds nothing
}

TEST_F(EdgeLitPages, UnusableLengthsAndDamagedDataLeaveThePageAsItIs)
{
    const auto block = Block(0);
    const int32_t data = block->DataRegion().AddrFrom();
    TEdgeLitOledPage page;
    page.Picture().SetEncodedLength(5);
    page.Picture().EncodedBytes()[0] = 0x42;
    // A data region has 2048 bytes, so 2049 is the first length that is too long. These lengths
    // are passed over without an exception.
    for (uint16_t length : {0, 3000, 2049}) {
        Memory.WriteWord(Area, length, false);
        ReadEdgeLitPage(Memory, *block, page);
        EXPECT_EQ(page.Picture().EncodedLength(), 5) << length;
    }
    // A record cut off by the end of the data.
    Memory.WriteWord(Area, 1, false);
    // Length 1 passes the range check, but 0x80 opens a record that needs more bytes, so decoding
    // throws. A failed read must not leave a half-changed page behind, hence the checks of the old
    // length and first byte.
    Memory.SetData(data, 0x80);
    EXPECT_THROW(ReadEdgeLitPage(Memory, *block, page), Exception);
    EXPECT_EQ(page.Picture().EncodedLength(), 5);
    EXPECT_EQ(page.Picture().EncodedBytes()[0], 0x42);
}

} // namespace
