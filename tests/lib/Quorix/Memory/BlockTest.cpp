/*
 * Checks how address ranges and memory blocks describe the layout of a module image. The factory
 * derives a block's size region and data region from a start address, a record size and a
 * capacity. A block with a size region reads its record count from the image at the time of the
 * query, so the tests write a count first and then ask which addresses are in use. Blocks without
 * a size region have no count to read.
 */
#include "Quorix/Exception.h"
#include "Quorix/Memory.h"
#include "Quorix/Memory/Block.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(MemoryRange, BoundsSizeAndMissingRegion)
{
    const TMemoryRange missing;
    EXPECT_FALSE(missing.InUse());
    // A missing region still reports size 1, so only InUse() tells it apart from a real range of
    // one byte.
    EXPECT_EQ(missing.Size(), 1);
    const TMemoryRange range(10, 12);
    // Both bounds belong to the range: 12 - 10 + 1 = 3.
    EXPECT_EQ(range.Size(), 3);
    EXPECT_TRUE(range.Contains(10));
    EXPECT_TRUE(range.Contains(12));
    EXPECT_FALSE(range.Contains(13));

    const TMemoryRanges ranges{{0, 3}, {8, 9}};
    EXPECT_TRUE(ranges.Contains(9));
    EXPECT_FALSE(ranges.Contains(5));
    EXPECT_FALSE(TMemoryRanges().Contains(0));
}

TEST(MemoryBlockFactory, Layouts)
{
    // An image of no bytes is enough here, because building a block only computes addresses and
    // reads nothing.
    TModuleMemory memory(0);
    struct Case { std::unique_ptr<TMemoryBlock> block; TMemoryRange size; TMemoryRange data; int multiplier; };
    // The first row has a four-byte count at 944 to 947, then 68 records of 5 bytes: 948 + 340 - 1
    // = 1287. The last row is bitmap 7: its two-byte count sits at 4000 + 2 * 7 = 4014, and its
    // data starts after eight such counts, at 4000 + 16 + 7 * 2048.
    Case cases[] = {
        {TMemoryBlockFactory::ConstructActionsBlock(memory, 944, 68), {944, 947}, {948, 1287}, 5},
        {TMemoryBlockFactory::ConstructActions6Block(memory, 100, 2), {100, 103}, {104, 115}, 6},
        {TMemoryBlockFactory::ConstructActions7Block(memory, 100, 2), {100, 103}, {104, 117}, 7},
        {TMemoryBlockFactory::ConstructProgramsBlock(memory, 100, 3), {100, 103}, {104, 121}, 6},
        {TMemoryBlockFactory::ConstructBlock(memory, 50, 3, 4, 2), {50, 51}, {52, 63}, 3},
        {TMemoryBlockFactory::ConstructActionsBlockWithoutLinks(memory, 200, 2), {}, {200, 209}, 5},
        {TMemoryBlockFactory::ConstructProgramsBlockWithoutLinks(memory, 200, 2), {}, {200, 211}, 6},
        {TMemoryBlockFactory::ConstructPaddingBlock(memory, 30, 39), {}, {30, 39}, 1},
        {TMemoryBlockFactory::ConstructEdgeLitBitmapBlock(memory, 4000, 7), {4014, 4015}, {4000 + 14352, 4000 + 16399}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.AddrFrom());
        EXPECT_EQ(c.block->SizeRegion().AddrFrom(), c.size.AddrFrom());
        EXPECT_EQ(c.block->SizeRegion().AddrTo(), c.size.AddrTo());
        EXPECT_EQ(c.block->DataRegion().AddrFrom(), c.data.AddrFrom());
        EXPECT_EQ(c.block->DataRegion().AddrTo(), c.data.AddrTo());
        EXPECT_EQ(c.block->Multiplier(), c.multiplier);
    }

    const TMemoryBlocks pictures = TMemoryBlockFactory::ConstructEdgeLitBitmapsBlock(memory, 4000);
    ASSERT_EQ(pictures.size(), 8u);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(pictures[n]->SizeRegion().AddrFrom(), 4000 + 2 * n);
        EXPECT_EQ(pictures[n]->DataRegion().AddrFrom(), 4016 + 2048 * n);
    }
}

TEST(MemoryBlock, CountedBlockIsInUseUpToItsCount)
{
    TModuleMemory memory(1300);
    const auto block = TMemoryBlockFactory::ConstructActionsBlock(memory, 944, 68);
    // Three records of 5 bytes use 15 bytes of data, 948 to 962, so 963 is the first free address.
    memory.WriteLongWord(944, 3, false);
    EXPECT_EQ(block->SizeInUse(), 3u);
    EXPECT_FALSE(block->IsInUse(943));
    EXPECT_TRUE(block->IsInUse(944)); // the size region is always in use
    EXPECT_TRUE(block->IsInUse(947));
    EXPECT_TRUE(block->IsInUse(948));
    EXPECT_TRUE(block->IsInUse(962));
    EXPECT_FALSE(block->IsInUse(963));
    EXPECT_FALSE(block->IsInUse(1287));
    EXPECT_FALSE(block->IsInUse(1288));
}

TEST(MemoryBlock, DamagedCountsAreBoundedByTheDataRegion)
{
    TModuleMemory memory(1300);
    const auto actions = TMemoryBlockFactory::ConstructActionsBlock(memory, 944, 68);
    // Multiplying 0x33333334 by the record size 5 gives 2^32 + 4, which would wrap to 4 in 32
    // bits. The count therefore has to be capped at 68 records before an end address is derived
    // from it.
    for (uint32_t count : {68u, 69u, 0x33333334u, 0xFFFFFFFFu}) {
        memory.WriteLongWord(944, count, false);
        EXPECT_EQ(actions->SizeInUse(), 68u) << count;
        EXPECT_TRUE(actions->IsInUse(1287)) << count;
        EXPECT_FALSE(actions->IsInUse(1288)) << count;
    }
    // 2100 bytes hold the 16 bytes of counts and the 2048 data bytes of bitmap 0.
    TModuleMemory pictures(2100);
    const auto block = TMemoryBlockFactory::ConstructEdgeLitBitmapBlock(pictures, 0, 0);
    pictures.WriteWord(0, 0xFFFF, false);
    EXPECT_EQ(block->SizeInUse(), 2048u);
    pictures.WriteWord(0, 20, false);
    EXPECT_EQ(block->SizeInUse(), 20u);
    EXPECT_TRUE(block->IsInUse(16 + 19));
    EXPECT_FALSE(block->IsInUse(16 + 20));
}

TEST(MemoryBlock, UncountedBlocksAreInUseEverywhere)
{
    TModuleMemory memory(0);
    const auto padding = TMemoryBlockFactory::ConstructPaddingBlock(memory, 30, 39);
    EXPECT_TRUE(padding->IsInUse(30));
    EXPECT_TRUE(padding->IsInUse(39));
    EXPECT_FALSE(padding->IsInUse(40));
    try {
        // Without a size region there is no count to return, so asking for one is an error
        // although IsInUse works.
        padding->SizeInUse();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid size specified");
    }
}

TEST(MemoryBlock, SizeRegionOutsideTheImageRaisesTheRangeError)
{
    TModuleMemory memory(10);
    // The count would occupy 8 to 11, but the image ends at 9. IsInUse(12) fails as well, since
    // judging a data address needs the count.
    const auto block = TMemoryBlockFactory::ConstructActionsBlock(memory, 8, 1);
    EXPECT_THROW(block->SizeInUse(), ERangeError);
    EXPECT_THROW(block->IsInUse(12), ERangeError);
}
