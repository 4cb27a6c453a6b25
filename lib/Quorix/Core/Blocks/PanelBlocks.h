#pragma once

#include "Quorix/Oled/EdgeLitOledPicture.h"
#include "Quorix/Memory/Block.h"

#include <cstdint>

// The memory blocks that the display panels share: palettes, edge colours, touch-controller
// registers and the pictures of the edge-lit pages. The models pass the block addresses.
namespace Quorix {

class TColorPalettes;
class TModuleMemory;
struct TAdvancedCapParameters;
struct TCapParameters;
struct TColorEdgeOption;

// 20 bytes per palette: saturation (bit 7 set for pure white), red, green, blue, 16-byte name.
void WriteColorPalettes(TModuleMemory& memory, int32_t address, const TColorPalettes& palettes);
// Reading keeps each entry's remark, which the image does not hold.
void ReadColorPalettes(const TModuleMemory& memory, int32_t address, TColorPalettes& palettes);

// 4 bytes: left, top, right, bottom. Reading turns an index of 32 or more into 0.
void WriteColorEdgeOption(TModuleMemory& memory, const TColorEdgeOption& option, int32_t address);
void ReadColorEdgeOption(const TModuleMemory& memory, TColorEdgeOption& option, int32_t address);

// The registers byte for byte in their field order.
void WriteCapParameters(TModuleMemory& memory, const TCapParameters& parameters, int32_t address);
void ReadCapParameters(const TModuleMemory& memory, TCapParameters& parameters, int32_t address);
void WriteAdvancedCapParameters(TModuleMemory& memory, const TAdvancedCapParameters& parameters, int32_t address);
void ReadAdvancedCapParameters(const TModuleMemory& memory, TAdvancedCapParameters& parameters, int32_t address);

// A visible page stores its encoded picture with its length in the size region; the data bytes
// past it, or the whole data region of a hidden page, are write-protected.
void WriteEdgeLitPage(TModuleMemory& memory, const TMemoryBlock& block, const TEdgeLitOledPage& page);
// A stored length of 0 or above 2048 leaves the page as it is. Damaged picture data raises
// Exception and leaves the page as it is.
void ReadEdgeLitPage(const TModuleMemory& memory, const TMemoryBlock& block, TEdgeLitOledPage& page);
// Every page into the block of the same index.
void WriteOledPages(TModuleMemory& memory, const TMemoryBlocks& blocks, const TEdgeLitOledPages& pages);
// Pages 0 to 7 (as many as both lists hold).
void ReadOledPages(const TModuleMemory& memory, const TMemoryBlocks& blocks, TEdgeLitOledPages& pages);

} // namespace Quorix
