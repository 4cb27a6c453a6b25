#include "forms/config/dialogs/PictureFace.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QStringList>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

namespace Quorix {

namespace {

QByteArray ReadPictureFaceFile(const char* name)
{
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray& PictureFaceFile(bool bold)
{
    static const QByteArray regular = ReadPictureFaceFile(":/fonts/LiberationSans-Regular.ttf");
    static const QByteArray boldFace = ReadPictureFaceFile(":/fonts/LiberationSans-Bold.ttf");
    return bold ? boldFace : regular;
}

// The library's memory comes from the C heap, as FT_Init_FreeType's would; the library is made
// without FT_Init_FreeType so that FREETYPE_PROPERTIES is never read.
void* PictureFaceAlloc(FT_Memory, long size)
{
    return std::malloc(std::size_t(size));
}
void PictureFaceFree(FT_Memory, void* block)
{
    std::free(block);
}
void* PictureFaceRealloc(FT_Memory, long, long size, void* block)
{
    return std::realloc(block, std::size_t(size));
}
FT_MemoryRec_ PictureFaceMemory{nullptr, &PictureFaceAlloc, &PictureFaceFree, &PictureFaceRealloc};

// The glyph program's hinting for black and white, never the auto-hinter, never an embedded
// bitmap. The first TrueType interpreter places accents and strokes on whole pixels, as a
// one-bit picture needs; the later one leaves composite glyphs' accents off centre.
constexpr FT_Int32 PictureGlyphLoad = FT_LOAD_TARGET_MONO | FT_LOAD_NO_AUTOHINT | FT_LOAD_NO_BITMAP;
constexpr FT_UInt PictureInterpreter = TT_INTERPRETER_VERSION_35;

// The outlines as the font draws them, unhinted, at a size where a pixel is a few font units: what
// the font keeps apart is told from them.
constexpr FT_Int32 DesignGlyphLoad = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
constexpr int DesignPixelSize = 256;

// One glyph as drawn: its index in the face, its lit pixels, their place from the pen on the
// baseline, its advance, and its side bearings in font units.
struct TFaceGlyph
{
    FT_UInt Index = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Rows = 0;
    int Advance = 0;
    long DesignLeft = 0;
    long DesignRight = 0;
    std::vector<uint8_t> Lit;

    // Whether the pixel at column x, row y (down from the baseline) from the glyph's pen is lit.
    bool LitAt(int x, int y) const
    {
        const int column = x - Left;
        const int row = y + Top;
        return column >= 0 && column < Width && row >= 0 && row < Rows && Lit[std::size_t(row * Width + column)];
    }
};

struct TPlacedGlyph
{
    const TFaceGlyph* Glyph;
    int X;
};

// Whether a lit pixel of the second glyph, its pen at x2, lies on or beside (diagonals too) a lit
// pixel of the first, its pen at x1.
bool GlyphsTouch(const TFaceGlyph& first, int x1, const TFaceGlyph& second, int x2)
{
    // Only the second glyph's columns up to the one beside the first's last column can touch it.
    const int columns = std::min(second.Width, x1 + first.Left + first.Width + 1 - x2 - second.Left);
    if (first.Lit.empty() || columns <= 0)
        return false;
    for (int row = 0; row < second.Rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (!second.Lit[std::size_t(row * second.Width + column)])
                continue;
            const int x = x2 + second.Left + column - x1;
            const int y = row - second.Top;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (first.LitAt(x + dx, y + dy))
                        return true;
        }
    return false;
}

// Where a run of `length` pixels that starts at `start` stands: moved in by as many pixels as it
// would leave pixels low to high - 1, when it fits there.
int KeepWithin(int start, int length, int low, int high)
{
    return length <= high - low ? std::clamp(start, low, high - length) : start;
}

// The box of the lit pixels of glyphs laid out: columns from the first pen, rows from the baseline
// (above it negative); empty when none is lit.
QRect InkBox(const std::vector<TPlacedGlyph>& placed)
{
    QRect box;
    for (const auto& [glyph, x] : placed)
        if (glyph->Width > 0 && glyph->Rows > 0)
            box |= QRect(x + glyph->Left, -glyph->Top, glyph->Width, glyph->Rows);
    return box;
}

// The glyph loaded with the flags given and rendered one bit deep; without pixels when FreeType
// cannot draw it.
TFaceGlyph RenderGlyph(FT_Face face, FT_UInt index, FT_Int32 load)
{
    TFaceGlyph glyph;
    glyph.Index = index;
    if (FT_Load_Glyph(face, index, load) != 0)
        return glyph;
    const FT_GlyphSlot slot = face->glyph;
    glyph.Advance = int((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.Left = slot->bitmap_left;
    glyph.Top = slot->bitmap_top;
    glyph.Width = int(bitmap.width);
    glyph.Rows = int(bitmap.rows);
    glyph.Lit.resize(std::size_t(glyph.Width) * std::size_t(glyph.Rows));
    for (int row = 0; row < glyph.Rows; ++row) {
        const unsigned char* line = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
        for (int column = 0; column < glyph.Width; ++column)
            glyph.Lit[std::size_t(row * glyph.Width + column)] = (line[column / 8] >> (7 - column % 8)) & 1;
    }
    return glyph;
}

} // namespace

struct TPictureFace::TData
{
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    FT_Face DesignFace = nullptr;
    int Ascent = 0;
    int Descent = 0;
    mutable std::map<FT_UInt, TFaceGlyph> Glyphs;
    mutable std::map<FT_UInt, TFaceGlyph> DesignGlyphs;

    ~TData()
    {
        if (Library)
            FT_Done_Library(Library);
    }

    const TFaceGlyph& Glyph(char32_t character) const
    {
        const FT_UInt index = FT_Get_Char_Index(Face, character);
        const auto [found, added] = Glyphs.try_emplace(index);
        TFaceGlyph& glyph = found->second;
        if (!added)
            return glyph;
        glyph = RenderGlyph(Face, index, PictureGlyphLoad);
        if (FT_Load_Glyph(Face, index, FT_LOAD_NO_SCALE) == 0) {
            const FT_Glyph_Metrics& design = Face->glyph->metrics;
            glyph.DesignLeft = design.horiBearingX;
            glyph.DesignRight = design.horiAdvance - design.horiBearingX - design.width;
        }
        return glyph;
    }

    // Whether the font keeps the two neighbours apart: their boxes leave a gap, or their outlines
    // do not touch though the boxes overlap (the circumflex of "î" stands out over a "t" beside it,
    // above the "t").
    bool FontKeepsApart(const TFaceGlyph& first, const TFaceGlyph& second) const
    {
        if (first.DesignRight + second.DesignLeft > 0)
            return true;
        if (!DesignFace)
            return false;
        const TFaceGlyph& outline = DesignGlyph(first.Index);
        return !GlyphsTouch(outline, 0, DesignGlyph(second.Index), outline.Advance);
    }

    const TFaceGlyph& DesignGlyph(FT_UInt index) const
    {
        const auto [found, added] = DesignGlyphs.try_emplace(index);
        if (added)
            found->second = RenderGlyph(DesignFace, index, DesignGlyphLoad);
        return found->second;
    }

    // The glyphs of the text and their pens from x = 0; the end is the last pen plus its advance.
    std::vector<TPlacedGlyph> LayOut(const QString& text, int& end) const
    {
        std::vector<TPlacedGlyph> placed;
        end = 0;
        if (!Face)
            return placed;
        for (const char32_t character : text.toUcs4()) {
            const TFaceGlyph& glyph = Glyph(character);
            int x = end;
            if (!placed.empty()) {
                const TPlacedGlyph& before = placed.back();
                // Hinting can widen two neighbours onto each other ("12" in bold at small sizes);
                // where the font keeps them apart, so does the picture.
                if (GlyphsTouch(*before.Glyph, before.X, glyph, x) && FontKeepsApart(*before.Glyph, glyph))
                    while (x < end + glyph.Width + before.Glyph->Width && GlyphsTouch(*before.Glyph, before.X, glyph, x))
                        ++x;
            }
            placed.push_back({&glyph, x});
            end = x + glyph.Advance;
        }
        return placed;
    }
};

TPictureFace::TPictureFace(bool bold, int pixelSize) : FData(std::make_unique<TData>())
{
    const QByteArray& file = PictureFaceFile(bold);
    TData& data = *FData;
    if (file.isEmpty() || FT_New_Library(&PictureFaceMemory, &data.Library) != 0) {
        data.Library = nullptr;
        return;
    }
    FT_Add_Default_Modules(data.Library);
    FT_UInt interpreter = PictureInterpreter;
    if (FT_Property_Set(data.Library, "truetype", "interpreter-version", &interpreter) != 0)
        return;
    const auto open = [&](FT_Face& face, int pixels) {
        if (FT_New_Memory_Face(data.Library, reinterpret_cast<const FT_Byte*>(file.constData()), FT_Long(file.size()), 0,
                               &face)
                != 0
            || FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(pixels, 1))) != 0)
            face = nullptr;
        return face != nullptr;
    };
    if (!open(data.Face, pixelSize))
        return;
    open(data.DesignFace, DesignPixelSize);
    // Whole pixels: the TrueType driver rounds the scaled ascender and descender.
    const FT_Size_Metrics& metrics = data.Face->size->metrics;
    data.Ascent = int((metrics.ascender + 32) >> 6);
    data.Descent = int((-metrics.descender + 32) >> 6);
}

TPictureFace::~TPictureFace() = default;

int TPictureFace::Height() const
{
    return FData->Ascent + FData->Descent;
}

int TPictureFace::TextWidth(const QString& text) const
{
    int end = 0;
    FData->LayOut(text, end);
    return end;
}

int TPictureFace::RowMove(const QStringList& texts, int y, int top, int bottom, int pageHeight) const
{
    QRect ink;
    for (const QString& text : texts) {
        int end = 0;
        ink |= InkBox(FData->LayOut(text, end));
    }
    if (ink.isEmpty())
        return 0;
    const int first = y + FData->Ascent + ink.top();
    const int length = ink.height();
    const int moved = length <= bottom - top ? KeepWithin(first, length, top, bottom)
                                             : KeepWithin(first, length, 0, pageHeight);
    return moved - first;
}

void TPictureFace::DrawText(QPainter& painter, QPoint topLeft, const QString& text) const
{
    int end = 0;
    const std::vector<TPlacedGlyph> placed = FData->LayOut(text, end);
    const QRect ink = InkBox(placed);
    if (ink.isEmpty())
        return;
    QImage layer(ink.size(), QImage::Format_Mono);
    layer.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 255, 255)});
    layer.fill(0);
    for (const auto& [glyph, x] : placed)
        for (int row = 0; row < glyph->Rows; ++row) {
            uchar* line = layer.scanLine(-ink.top() - glyph->Top + row);
            for (int column = 0; column < glyph->Width; ++column)
                if (glyph->Lit[std::size_t(row * glyph->Width + column)]) {
                    const int at = x + glyph->Left + column - ink.left();
                    line[at / 8] |= uchar(0x80 >> (at % 8));
                }
        }

    const QPaintDevice& page = *painter.device();
    painter.drawImage(QPoint(KeepWithin(topLeft.x() + ink.left(), ink.width(), 0, page.width()),
                             KeepWithin(topLeft.y() + FData->Ascent + ink.top(), ink.height(), 0, page.height())),
                      layer);
}

} // namespace Quorix
