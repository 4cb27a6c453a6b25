/*
 * Moves palettes, edge colours, touch-controller registers and page pictures between the model
 * objects and a module's memory image. Palettes and edge colours are laid out byte by byte, the
 * register structs are copied whole, and each picture goes into a counted block whose size region
 * holds the encoded length. The page list functions pair pages with blocks by index and leave the
 * work to the single-page functions. Reading fills objects that already exist; it adds and removes
 * no entries.
 */
#include "Quorix/Core/Blocks/PanelBlocks.h"

#include "Quorix/AdvancedCapParameters.h"
#include "Quorix/CapParameters.h"
#include "Quorix/ColorPalette.h"
#include "Quorix/Memory.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Quorix {

namespace {

constexpr int PaletteRecordSize = 20;
constexpr uint8_t PureWhiteBit = 0x80;
constexpr uint8_t PaletteCount = 32;
constexpr int OledPageCount = 8;

uint8_t EdgeIndex(const TModuleMemory& memory, int32_t address)
{
    const uint8_t index = memory.Data(address);
    // A byte of 0xFF, for example, gives palette 0, so an index taken from the image always stays
    // below the palette count.
    return index < PaletteCount ? index : 0;
}

template <typename R>
void WriteRecord(TModuleMemory& memory, const R& record, int32_t address)
{
    // The cast compiles only for a trivially copyable struct and copies it as it lies in memory,
    // so the order and size of its fields are the stored format: moving or widening a field
    // changes the image.
    const auto bytes = std::bit_cast<std::array<uint8_t, sizeof(R)>>(record);
    memory.WriteArray(address, bytes);
}

template <typename R>
void ReadRecord(const TModuleMemory& memory, R& record, int32_t address)
{
    std::array<uint8_t, sizeof(R)> bytes{};
    memory.ReadIntoArray(address, bytes, int(bytes.size()));
    record = std::bit_cast<R>(bytes);
}

} // namespace

void WriteColorPalettes(TModuleMemory& memory, int32_t address, const TColorPalettes& palettes)
{
    for (int i = 0; i < palettes.Count(); ++i) {
        const TColorPalette& p = palettes.Item(i);
        const int32_t a = address + PaletteRecordSize * i;
        const bool white = p.Red() == 0xFF && p.Green() == 0xFF && p.Blue() == 0xFF;
        // The white mark shares the byte with the saturation: pure white with saturation 100 is
        // stored as 100 | 0x80 = 228. Reading masks bit 7 off again, as the three colour bytes
        // already tell white.
        memory.SetData(a, uint8_t(p.Saturation() | (white ? PureWhiteBit : 0)));
        memory.SetData(a + 1, p.Red());
        memory.SetData(a + 2, p.Green());
        memory.SetData(a + 3, p.Blue());
        memory.WriteString(p.Name(), a + 4, TColorPalette::NameSize, 0);
    }
}

void ReadColorPalettes(const TModuleMemory& memory, int32_t address, TColorPalettes& palettes)
{
    for (int i = 0; i < palettes.Count(); ++i) {
        const int32_t a = address + PaletteRecordSize * i;
        // The remark lives in the project file only; the image must not wipe it.
        const QString remark = palettes.Item(i).Remark();
        palettes.Item(i).SetInitial(memory.ReadString(a + 4, TColorPalette::NameSize, QString()),
                                    uint8_t(memory.Data(a) & ~PureWhiteBit), memory.Data(a + 1), memory.Data(a + 2),
                                    memory.Data(a + 3), 0);
        palettes.Item(i).SetRemark(remark);
    }
}

void WriteColorEdgeOption(TModuleMemory& memory, const TColorEdgeOption& option, int32_t address)
{
    memory.SetData(address, option.LeftEdgePaletteIndex);
    memory.SetData(address + 1, option.TopEdgePaletteIndex);
    memory.SetData(address + 2, option.RightEdgePaletteIndex);
    memory.SetData(address + 3, option.BottomEdgePaletteIndex);
}

void ReadColorEdgeOption(const TModuleMemory& memory, TColorEdgeOption& option, int32_t address)
{
    option.LeftEdgePaletteIndex = EdgeIndex(memory, address);
    option.TopEdgePaletteIndex = EdgeIndex(memory, address + 1);
    option.RightEdgePaletteIndex = EdgeIndex(memory, address + 2);
    option.BottomEdgePaletteIndex = EdgeIndex(memory, address + 3);
}

void WriteCapParameters(TModuleMemory& memory, const TCapParameters& parameters, int32_t address)
{
    WriteRecord(memory, parameters, address);
}

void ReadCapParameters(const TModuleMemory& memory, TCapParameters& parameters, int32_t address)
{
    ReadRecord(memory, parameters, address);
}

void WriteAdvancedCapParameters(TModuleMemory& memory, const TAdvancedCapParameters& parameters, int32_t address)
{
    WriteRecord(memory, parameters, address);
}

void ReadAdvancedCapParameters(const TModuleMemory& memory, TAdvancedCapParameters& parameters, int32_t address)
{
    ReadRecord(memory, parameters, address);
}

void WriteEdgeLitPage(TModuleMemory& memory, const TMemoryBlock& block, const TEdgeLitOledPage& page)
{
    const int32_t sizeAddr = block.SizeRegion().AddrFrom();
    const int32_t dataFrom = block.DataRegion().AddrFrom();
    const int32_t dataTo = block.DataRegion().AddrTo();
    if (!page.Visible()) {
        // The count of 0 makes ReadEdgeLitPage pass over the block, so the old data bytes can stay
        // where they are.
        memory.WriteWord(sizeAddr, 0, false);
        memory.WriteProtect(dataFrom, dataTo, true);
        return;
    }
    const TEdgeLitOledPicture& picture = page.Picture();
    // Bounded by the data region, so that the write cannot run into the memory behind the block.
    const int32_t length = std::min(picture.EncodedLength(), block.DataRegion().Size());
    memory.WriteWord(sizeAddr, uint16_t(length), false);
    memory.WriteArray(dataFrom, std::span(picture.EncodedBytes()).first(std::size_t(length)));
    // The picture's own bytes get no protection here: for 300 encoded bytes it starts at dataFrom
    // + 300.
    memory.WriteProtect(dataFrom + length, dataTo, true);
}

void ReadEdgeLitPage(const TModuleMemory& memory, const TMemoryBlock& block, TEdgeLitOledPage& page)
{
    // The stored count itself, not bounded by the block: a count beyond a picture's size marks
    // a page that was never written.
    const int32_t length = memory.ReadWord(block.SizeRegion().AddrFrom(), false);
    // This test has to come before the read: the length must fit the local buffer of OledRawSize
    // bytes as well as the block.
    if (length == 0 || length > OledRawSize || length > block.DataRegion().Size())
        return;
    const int32_t dataFrom = block.DataRegion().AddrFrom();
    std::array<uint8_t, OledRawSize> encoded{};
    memory.ReadIntoArray(dataFrom, encoded, length);
    // Decoding comes before the first change to the page, so that an exception leaves its old
    // bytes, length and bitmap matching one another.
    QImage bitmap = DecodeOledPicture(std::span(encoded).first(std::size_t(length)));
    TEdgeLitOledPicture& picture = page.Picture();
    // The whole buffer is taken over; the bytes past the length are 0 from its initialization.
    picture.EncodedBytes() = encoded;
    picture.SetEncodedLength(length);
    picture.Bitmap() = std::move(bitmap);
    picture.SetModuleRead(memory.SnapshotVerified(dataFrom));
}

void WriteOledPages(TModuleMemory& memory, const TMemoryBlocks& blocks, const TEdgeLitOledPages& pages)
{
    for (std::size_t i = 0; i < pages.size() && i < blocks.size(); ++i)
        WriteEdgeLitPage(memory, *blocks[i], *pages[i]);
}

void ReadOledPages(const TModuleMemory& memory, const TMemoryBlocks& blocks, TEdgeLitOledPages& pages)
{
    // The limit of 8 pages holds for reading only; WriteOledPages goes on to the end of the
    // shorter list.
    const std::size_t count = std::min({std::size_t(OledPageCount), blocks.size(), pages.size()});
    for (std::size_t i = 0; i < count; ++i)
        ReadEdgeLitPage(memory, *blocks[i], *pages[i]);
}

} // namespace Quorix
