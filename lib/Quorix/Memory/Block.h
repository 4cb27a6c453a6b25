#pragma once

#include "Quorix/Memory/Range.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorix {

class TModuleMemory;

// A counted table inside a memory image: a size region holding the count (2 or 4 bytes,
// little-endian, or none) and a data region of Multiplier() bytes per counted item.
class TMemoryBlock
{
public:
    explicit TMemoryBlock(TModuleMemory& memory) : FMemory(&memory) {}

    TModuleMemory& Memory() const { return *FMemory; }
    TMemoryRange& SizeRegion() { return FSizeRegion; }
    const TMemoryRange& SizeRegion() const { return FSizeRegion; }
    TMemoryRange& DataRegion() { return FDataRegion; }
    const TMemoryRange& DataRegion() const { return FDataRegion; }
    int32_t Multiplier() const { return FMultiplier; }
    void SetMultiplier(int32_t value) { FMultiplier = value; }

    // The address lies in the size region or in the data region.
    bool Contains(int32_t address) const { return FSizeRegion.Contains(address) || FDataRegion.Contains(address); }
    // The stored count, in items (bytes for a multiplier of 1), bounded by the items the data
    // region holds, so that a damaged count never reaches beyond the block. Raises Exception
    // ("Invalid size specified") for a size region that is neither 2 nor 4 bytes long.
    uint32_t SizeInUse() const;
    // The address lies in the block and, when the block is counted, in its size region or in
    // the counted part of its data region.
    bool IsInUse(int32_t address) const;

private:
    TModuleMemory* FMemory;
    TMemoryRange FSizeRegion;
    TMemoryRange FDataRegion;
    int32_t FMultiplier = 1;
};

using TMemoryBlocks = std::vector<std::unique_ptr<TMemoryBlock>>;

// Builds the blocks of the module models' memory layouts.
class TMemoryBlockFactory
{
public:
    TMemoryBlockFactory() = delete;

    static std::unique_ptr<TMemoryBlock> ConstructBlock(TModuleMemory& memory, int32_t sizeRegionAddr,
                                                        int32_t multiplier, int32_t numItems, int32_t sizeField);
    static std::unique_ptr<TMemoryBlock> ConstructActionsBlock(TModuleMemory& memory, int32_t sizeRegionAddr,
                                                               int32_t numActions);
    static std::unique_ptr<TMemoryBlock> ConstructActions6Block(TModuleMemory& memory, int32_t sizeRegionAddr,
                                                                int32_t numActions);
    static std::unique_ptr<TMemoryBlock> ConstructActions7Block(TModuleMemory& memory, int32_t sizeRegionAddr,
                                                                int32_t numActions);
    static std::unique_ptr<TMemoryBlock> ConstructProgramsBlock(TModuleMemory& memory, int32_t sizeRegionAddr,
                                                                int32_t numProgramSteps);
    static std::unique_ptr<TMemoryBlock> ConstructActionsBlockWithoutLinks(TModuleMemory& memory,
                                                                           int32_t dataRegionAddr, int32_t numActions);
    static std::unique_ptr<TMemoryBlock> ConstructProgramsBlockWithoutLinks(TModuleMemory& memory,
                                                                            int32_t dataRegionAddr,
                                                                            int32_t numProgramSteps);
    static std::unique_ptr<TMemoryBlock> ConstructPaddingBlock(TModuleMemory& memory, int32_t addrFrom, int32_t addrTo);
    // Picture numBitmap (0 to 7) of an edge-lit picture area at sizeRegionAddr: eight 16-bit
    // byte counts first, then eight data areas of 2048 bytes.
    static std::unique_ptr<TMemoryBlock> ConstructEdgeLitBitmapBlock(TModuleMemory& memory, int32_t sizeRegionAddr,
                                                                     int32_t numBitmap);
    static TMemoryBlocks ConstructEdgeLitBitmapsBlock(TModuleMemory& memory, int32_t sizeRegionAddr);
};

} // namespace Quorix
