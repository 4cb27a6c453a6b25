/*
 * Draws the four button labels of a display page into a monochrome bitmap and stores it run-length
 * encoded at a prescribed length. SetEdgeLitFactoryPicture chooses the labels, paints them with
 * FPDraw and hands the bitmap to EncodeOledPictureToLength. There FPParse breaks the encoder's
 * output into records, FPSplit and FPGrow lengthen them without changing the groups they decode
 * to, and FPJoin turns them back into bytes. Those bytes are then decoded again, so the bitmap
 * kept in the picture comes from what is stored and not from the drawing.
 */
#include "Quorix/Core/Models/EdgeLitOledFactoryPictures.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Oled/EdgeLitOledPicture.h"
#include "Quorix/Translate.h"

#include <algorithm>
#include <vector>

namespace Quorix {

namespace {

// Indexed by page, from 0. A change to the type or to a label's place changes the encoded size,
// and a picture already larger than its entry here makes the encoding throw.
constexpr std::array<int, 8> FPLengthsA{452, 458, 524, 568, 560, 528, 552, 562};
constexpr std::array<int, 8> FPLengthsB{332, 328, 357, 369, 366, 372, 368, 367};

constexpr int FPGlyphWidth = 5;
constexpr int FPGlyphHeight = 7;
constexpr int FPAdvance = FPGlyphWidth + 1;
constexpr int FPMargin = 2;
// The count of a literal record has to fit in one byte.
constexpr int FPMaxLiteral = 255;

// Rows of the built-in type, bit 4 the leftmost pixel; characters it lacks stay blank.
struct TFPGlyph
{
    char Character;
    std::array<uint8_t, FPGlyphHeight> Rows;
};

constexpr TFPGlyph FPGlyphs[] = {
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}}, {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}}, {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}}, {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
};

enum class TFPAlign : uint8_t { faLeft, faMiddle, faRight };

struct TFPLabel
{
    int Line;
    TFPAlign Align;
    QString Text;
};

// The top row of a label on a line: lines 0 to 3 hang from their row, line 4 is centred on the
// middle of the picture, lines 5 to 8 stand on theirs.
int FPTop(int line)
{
    if (line < 4)
        return FPMargin + 16 * line;
    if (line == 4)
        return OledPictureSize / 2 - FPGlyphHeight / 2;
    return OledPictureSize - 16 * (8 - line) - FPGlyphHeight;
}

void FPDraw(QImage& bitmap, const TFPLabel& label)
{
    // The last character needs no gap behind it: "Ch. 1" is 5 * 6 - 1 = 29 pixels wide, so in a
    // 128-pixel picture it starts at 49 when centred and at 97 when right-aligned.
    const int width = int(label.Text.size()) * FPAdvance - 1;
    const int left = label.Align == TFPAlign::faLeft     ? FPMargin
                     : label.Align == TFPAlign::faMiddle ? (OledPictureSize - width) / 2
                                                         : OledPictureSize - FPMargin - width;
    const int top = FPTop(label.Line);
    for (qsizetype i = 0; i < label.Text.size(); ++i) {
        const auto* glyph = std::find_if(std::begin(FPGlyphs), std::end(FPGlyphs),
                                         [&](const TFPGlyph& g) { return QLatin1Char(g.Character) == label.Text[i]; });
        // A character without a glyph still uses up its cell, so the leading space of " Ch.1"
        // moves the visible text 6 pixels inwards.
        if (glyph == std::end(FPGlyphs))
            continue;
        for (int y = 0; y < FPGlyphHeight; ++y)
            for (int x = 0; x < FPGlyphWidth; ++x)
                if (glyph->Rows[std::size_t(y)] & (0x10 >> x))
                    bitmap.setPixel(left + int(i) * FPAdvance + x, top + y, 1);
    }
}

// One record of the encoded form: a run of one group, or literal groups; the end record fills the
// rest of the picture with dark groups.
struct TFPRecord
{
    enum { Repeat, Literal, End } Kind;
    int Count;
    // One group for a run, Count groups for a literal, none for the end record.
    std::vector<uint8_t> Groups;

    int Size() const { return Kind == Literal ? Count + 2 : 2; }
};

// A non-zero first byte is the count of a run and its group follows. After a zero, 1 means the end
// and another number counts the literal groups behind it: 05 AA 00 02 11 22 00 01 gives a run of
// 5, a literal of 2 and the end.
std::vector<TFPRecord> FPParse(const TEncodedData& data)
{
    std::vector<TFPRecord> records;
    for (std::size_t pos = 0; pos + 1 < data.size();) {
        if (data[pos] != 0) {
            records.push_back({TFPRecord::Repeat, data[pos], {data[pos + 1]}});
            pos += 2;
        } else if (data[pos + 1] == 1) {
            records.push_back({TFPRecord::End, 0, {}});
            pos += 2;
        } else {
            const int count = data[pos + 1];
            records.push_back({TFPRecord::Literal, count, {data.begin() + long(pos) + 2, data.begin() + long(pos) + 2 + count}});
            pos += std::size_t(2 + count);
        }
    }
    return records;
}

TEncodedData FPJoin(const std::vector<TFPRecord>& records)
{
    TEncodedData data;
    for (const TFPRecord& r : records) {
        if (r.Kind == TFPRecord::Repeat) {
            data.push_back(uint8_t(r.Count));
            data.push_back(r.Groups[0]);
        } else if (r.Kind == TFPRecord::End) {
            data.push_back(0x00);
            data.push_back(0x01);
        } else {
            data.push_back(0x00);
            data.push_back(uint8_t(r.Count));
            data.insert(data.end(), r.Groups.begin(), r.Groups.end());
        }
    }
    return data;
}

// Two bytes more: the longest run splits in two.
bool FPSplit(std::vector<TFPRecord>& records)
{
    auto longest = records.end();
    for (auto it = records.begin(); it != records.end(); ++it)
        if (it->Kind == TFPRecord::Repeat && it->Count >= 2 && (longest == records.end() || it->Count > longest->Count))
            longest = it;
    if (longest == records.end())
        return false;
    // A run of 10 becomes runs of 9 and 1, four bytes instead of two for the same ten groups. The
    // group is copied out before the insert, which invalidates the iterator.
    TFPRecord one{TFPRecord::Repeat, 1, longest->Groups};
    --longest->Count;
    records.insert(longest + 1, one);
    return true;
}

// One byte more: a literal record takes the first group of the run behind it.
bool FPGrow(std::vector<TFPRecord>& records)
{
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        TFPRecord& literal = records[i];
        TFPRecord& run = records[i + 1];
        // The run must keep at least one group, because a count byte of 0 would be read as the
        // start of a literal or end record.
        if (literal.Kind == TFPRecord::Literal && literal.Count < FPMaxLiteral && run.Kind == TFPRecord::Repeat && run.Count >= 2) {
            literal.Groups.push_back(run.Groups[0]);
            ++literal.Count;
            --run.Count;
            return true;
        }
    }
    return false;
}

} // namespace

const std::array<int, 8>& EdgeLitFactoryPictureLengths(TEdgeLitFactoryPictureSet set)
{
    return set == TEdgeLitFactoryPictureSet::fpsA ? FPLengthsA : FPLengthsB;
}

TEncodedData EncodeOledPictureToLength(const QImage& bitmap, int length)
{
    TRLEncoder encoder(bitmap);
    std::vector<TFPRecord> records = FPParse(encoder.Encode());
    int size = 0;
    for (const TFPRecord& r : records)
        size += r.Size();
    // Splits close the gap two bytes at a time and growing a literal covers an odd byte: 5 missing
    // bytes take two splits and one grow. Once no run has two groups left, neither step works and
    // the loop ends short.
    while (size < length) {
        if (length - size >= 2 && FPSplit(records))
            size += 2;
        else if (FPGrow(records))
            size += 1;
        else
            break;
    }
    // Catches a picture that was too long from the start as well as one that could not be
    // stretched far enough.
    if (size != length)
        throw Exception(Format(Tr("Quorix.Core", "The picture takes %d bytes, not %d"), {size, length}));
    return FPJoin(records);
}

void SetEdgeLitFactoryPicture(TEdgeLitOledPicture& picture, TEdgeLitFactoryPictureSet set, int page)
{
    // Page 0 labels buttons 1 to 4, page 7 buttons 29 to 32.
    const int n = 4 * page;
    std::vector<TFPLabel> labels;
    if (set == TEdgeLitFactoryPictureSet::fpsA) {
        const QString format = QStringLiteral("Ch. %d");
        labels = {{4, TFPAlign::faLeft, Format(format, {n + 1})},
                  {0, TFPAlign::faMiddle, Format(format, {n + 2})},
                  {4, TFPAlign::faRight, Format(format, {n + 3})},
                  {8, TFPAlign::faMiddle, Format(format, {n + 4})}};
    } else {
        const QString left = QStringLiteral(" Ch.%d");
        const QString right = QStringLiteral("Ch.%d ");
        labels = {{1, TFPAlign::faLeft, Format(left, {n + 1})},
                  {1, TFPAlign::faRight, Format(right, {n + 2})},
                  {7, TFPAlign::faRight, Format(right, {n + 3})},
                  {7, TFPAlign::faLeft, Format(left, {n + 4})}};
    }
    QImage bitmap(OledPictureSize, OledPictureSize, QImage::Format_Mono);
    bitmap.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // QImage leaves new pixels uninitialised, and FPDraw touches only the lit ones.
    bitmap.fill(0);
    for (const TFPLabel& label : labels) {
        FPDraw(bitmap, label);
        TEdgeLitOledLine& line = picture.Lines(label.Line);
        switch (label.Align) {
        case TFPAlign::faLeft: line.SetTextLeft(label.Text); break;
        case TFPAlign::faMiddle: line.SetTextMiddle(label.Text); break;
        case TFPAlign::faRight: line.SetTextRight(label.Text); break;
        }
    }
    // When this throws, the stored bytes are still the old ones, but the line texts have already
    // been replaced.
    const TEncodedData encoded = EncodeOledPictureToLength(bitmap, EdgeLitFactoryPictureLengths(set)[std::size_t(page)]);
    // The buffer must already have room for the encoded bytes. Whatever lies behind them stays, so
    // the length set next is what marks the end of the picture.
    std::copy(encoded.begin(), encoded.end(), picture.EncodedBytes().begin());
    picture.SetEncodedLength(int(encoded.size()));
    picture.Bitmap() = DecodeOledPicture(encoded);
}

} // namespace Quorix
