#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The colour palette file (.qzc): UTF-8 text with a byte-order mark and CR LF line ends, an
// "[Info]" section with the version and a "[Data]" section with one line per palette entry,
// "index;red;green;blue;saturation;name;remark". The data lines have no white field: the whites
// are the "[Info]" key "White=w0,w1,..." (one per palette entry), which other readers skip. Nor
// can a field hold ";" or a line break, and a reader trims it: a name or remark that its field
// cannot give back is written there with "," for ";" and a blank for a line break, and whole, as
// percent-encoded UTF-8, in the "[Info]" key "Name<index>" or "Remark<index>", which this reader
// takes where the data line still holds what the writer made of it.
namespace Quorix {

class TColorPalettes;

// One data line of a file.
struct TPaletteFileEntry
{
    int Index = 0;
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t Saturation = 0;
    QString Name;
    QString Remark;
    // Nothing in a file without whites.
    std::optional<uint8_t> White;

    bool operator==(const TPaletteFileEntry&) const = default;
};

// The file of every entry of palettes; without palettes, the header lines alone.
QByteArray WritePaletteFile(const TColorPalettes* palettes);

// The data lines of a file for a palette of paletteSize entries. Raises Exception naming the line
// for a data line of fewer than seven fields, an index outside the palette, or a colour or
// saturation that is no whole number from 0 to 255, for a "White" key without one whole number
// from 0 to 255 per palette entry, for a name or remark key of an index outside the palette, and
// for a file without a "[Data]" line. Blank lines are
// skipped; fields after the seventh are ignored.
std::vector<TPaletteFileEntry> ReadPaletteFile(const QByteArray& bytes, int paletteSize);

// Puts the entries into palettes as stored, fixed entries too: name, colours, saturation and white
// (a saturation of 128 or more, and a white the file does not hold, keep the entry's own), then
// the remark. A name is taken as a module holds it (TNamesFromFile); the result is the notice of
// the names it holds otherwise, empty when there are none.
QString ApplyPaletteFile(TColorPalettes& palettes, const std::vector<TPaletteFileEntry>& entries);

} // namespace Quorix
