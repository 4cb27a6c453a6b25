#include "forms/config/rules/ColorPaletteFile.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Exception.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes are a palette file or a refused one. A file read names only entries of the palette, and
// the palette it fills, written again, reads back the same colours, names and remarks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int Size = 32;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<Quorix::TPaletteFileEntry> entries;
    try {
        entries = Quorix::ReadPaletteFile(bytes, Size);
    } catch (const Quorix::Exception&) {
        return 0;
    }
    for (const Quorix::TPaletteFileEntry& entry : entries)
        if (entry.Index < 0 || entry.Index >= Size)
            __builtin_trap();
    Quorix::TColorPalettes palettes(Size);
    palettes.FactoryDefaults();
    Quorix::ApplyPaletteFile(palettes, entries);
    std::vector<Quorix::TPaletteFileEntry> again;
    try {
        again = Quorix::ReadPaletteFile(Quorix::WritePaletteFile(&palettes), Size);
    } catch (const Quorix::Exception&) {
        __builtin_trap();
    }
    if (int(again.size()) != Size)
        __builtin_trap();
    for (int i = 0; i < Size; ++i) {
        const Quorix::TColorPalette& entry = palettes.Item(i);
        const Quorix::TPaletteFileEntry& read = again[std::size_t(i)];
        if (read.Index != i || read.Red != entry.Red() || read.Green != entry.Green() || read.Blue != entry.Blue()
            || read.Saturation != entry.Saturation() || read.Name != entry.Name() || read.Remark != entry.Remark())
            __builtin_trap();
    }
    return 0;
}
