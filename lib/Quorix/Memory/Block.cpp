/*
 * Computes where counted tables lie inside a module's memory image and which of their bytes are in
 * use. The factory functions turn a start address and item counts into inclusive ranges, and they
 * all end in MakeBlock. The resulting block holds only ranges, a multiplier and a pointer to the
 * image, so the image must outlive it. The count is read from the work bytes on each query, so an
 * edit to the image shows in the next answer.
 */
#include "Quorix/Memory/Block.h"

#include "Quorix/Exception.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>

namespace Quorix {

namespace {

constexpr int32_t EdgeLitBitmapCount = 8;
constexpr int32_t EdgeLitBitmapSize = 2048;

std::unique_ptr<TMemoryBlock> MakeBlock(TModuleMemory& memory, TMemoryRange sizeRegion, TMemoryRange dataRegion,
                                        int32_t multiplier)
{
    auto block = std::make_unique<TMemoryBlock>(memory);
    block->SizeRegion() = sizeRegion;
    block->DataRegion() = dataRegion;
    block->SetMultiplier(multiplier);
    return block;
}

// A 4-byte count at s followed by n records of the given size.
std::unique_ptr<TMemoryBlock> CountedBlock(TModuleMemory& memory, int32_t s, int32_t n, int32_t recordSize)
{
    return TMemoryBlockFactory::ConstructBlock(memory, s, recordSize, n, 4);
}

// n records of the given size from d on, without a count.
std::unique_ptr<TMemoryBlock> UncountedBlock(TModuleMemory& memory, int32_t d, int32_t n, int32_t recordSize)
{
    return MakeBlock(memory, {}, {d, d + recordSize * n - 1}, recordSize);
}

} // namespace

// A region that is not there spans -1 to -1 and so has a size of 1, which raises here too; callers
// with uncounted blocks must test InUse() first.
uint32_t TMemoryBlock::SizeInUse() const
{
    uint32_t count = 0;
    switch (FSizeRegion.Size()) {
    case 2: count = FMemory->ReadWord(FSizeRegion.AddrFrom(), false); break;
    case 4: count = FMemory->ReadLongWord(FSizeRegion.AddrFrom(), false); break;
    default: throw Exception(Tr("Quorix.Memory.Block", "Invalid size specified"));
    }
    // Division drops a partial last item, and a multiplier of 0 or less gives 0 instead of
    // dividing. With 50 data bytes and a multiplier of 5, a cleared count of 0xFFFFFFFF comes out
    // as 10.
    const int64_t capacity = FMultiplier > 0 ? std::max<int64_t>(FDataRegion.Size(), 0) / FMultiplier : 0;
    return uint32_t(std::min<int64_t>(count, capacity));
}

bool TMemoryBlock::IsInUse(int32_t address) const
{
    if (!Contains(address))
        return false;
    // Without a count the whole data region is in use; this test must come before SizeInUse(),
    // which would raise.
    if (!FSizeRegion.InUse())
        return true;
    // With data from 104, a multiplier of 5 and a count of 3, the first unused address is 119.
    // Size region addresses pass even at count 0 because the factory places them below the data.
    // The 64-bit product cannot overflow.
    return int64_t(address) < int64_t(SizeInUse()) * FMultiplier + FDataRegion.AddrFrom();
}

std::unique_ptr<TMemoryBlock> TMemoryBlockFactory::ConstructBlock(TModuleMemory& memory, int32_t sizeRegionAddr,
                                                                  int32_t multiplier, int32_t numItems,
                                                                  int32_t sizeField)
{
    const int32_t s = sizeRegionAddr;
    // For s = 100, a 4-byte count and 10 items of 5 bytes, the count is at 100 to 103 and the data
    // at 104 to 153.
    return MakeBlock(memory, {s, s + sizeField - 1}, {s + sizeField, s + sizeField - 1 + numItems * multiplier},
                     multiplier);
}

std::unique_ptr<TMemoryBlock> TMemoryBlockFactory::ConstructActionsBlock(TModuleMemory& memory, int32_t sizeRegionAddr,
                                                                         int32_t numActions)
{
    return CountedBlock(memory, sizeRegionAddr, numActions, 5);
}

std::unique_ptr<TMemoryBlock> TMemoryBlockFactory::ConstructActions6Block(TModuleMemory& memory,
                                                                          int32_t sizeRegionAddr, int32_t numActions)
{
    return CountedBlock(memory, sizeRegionAddr, numActions, 6);
}

std::unique_ptr<TMemoryBlock> TMemoryBlockFactory::ConstructActions7Block(TModuleMemory& memory,
                                                                          int32_t sizeRegionAddr, int32_t numActions)
{
    return CountedBlock(memory, sizeRegionAddr, numActions, 7);
}

std::unique_ptr<TMemoryBlock> TMemoryBlockFactory::ConstructProgramsBlock(TModuleMemory& memory,
                                                                          int32_t sizeRegionAddr,
                                                                          int32_t numProgramSteps)
{
    return CountedBlock(memory, sizeRegionAddr, numProgramSteps, 6);
}

// The address is that of the first record, not of a count as in ConstructActionsBlock.
std::unique_ptr<TMemoryBlock> TMemoryBlockFactory::ConstructActionsBlockWithoutLinks(TModuleMemory& memory,
                                                                                     int32_t dataRegionAddr,
                                                                                     int32_t numActions)
{
    return UncountedBlock(memory, dataRegionAddr, numActions, 5);
}

std::unique_ptr<TMemoryBlock> TMemoryBlockFactory::ConstructProgramsBlockWithoutLinks(TModuleMemory& memory,
                                                                                      int32_t dataRegionAddr,
                                                                                      int32_t numProgramSteps)
{
    return UncountedBlock(memory, dataRegionAddr, numProgramSteps, 6);
}

// Both ends are inclusive, and every byte between them is in use.
std::unique_ptr<TMemoryBlock> TMemoryBlockFactory::ConstructPaddingBlock(TModuleMemory& memory, int32_t addrFrom,
                                                                         int32_t addrTo)
{
    return MakeBlock(memory, {}, {addrFrom, addrTo}, 1);
}

std::unique_ptr<TMemoryBlock> TMemoryBlockFactory::ConstructEdgeLitBitmapBlock(TModuleMemory& memory,
                                                                               int32_t sizeRegionAddr,
                                                                               int32_t numBitmap)
{
    const int32_t s = sizeRegionAddr;
    // The data areas start after all eight counts, whichever picture is asked for. Picture 2 has
    // its count at s + 4 and s + 5 and its data at s + 4112 to s + 6159.
    const int32_t data = s + 2 * EdgeLitBitmapCount + EdgeLitBitmapSize * numBitmap;
    return MakeBlock(memory, {s + 2 * numBitmap, s + 2 * numBitmap + 1}, {data, data + EdgeLitBitmapSize - 1}, 1);
}

// The index in the returned list is the picture number.
TMemoryBlocks TMemoryBlockFactory::ConstructEdgeLitBitmapsBlock(TModuleMemory& memory, int32_t sizeRegionAddr)
{
    TMemoryBlocks blocks;
    for (int32_t n = 0; n < EdgeLitBitmapCount; ++n)
        blocks.push_back(ConstructEdgeLitBitmapBlock(memory, sizeRegionAddr, n));
    return blocks;
}

} // namespace Quorix
