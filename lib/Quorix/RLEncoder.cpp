/*
 * Converts 128 x 128 one-bit pictures to and from their stored bytes. The encoder reduces a
 * picture to pixels, packs these into 2048 groups of eight, measures the runs of equal groups and
 * writes records from them. A record is a count with a group to repeat, 0x00 with a count and that
 * many literal groups, or 0x00 0x01 for an end that leaves the rest black. The decoder goes by
 * length: 2048 bytes are plain groups, fewer are records.
 */
#include "Quorix/RLEncoder.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace Quorix {

namespace {

// Pixels are handled eight at a time as 64-bit words, pixel k in byte k.
static_assert(std::endian::native == std::endian::little);

constexpr int GroupsPerRow = OledPictureSize / 8;
constexpr int MaxRepeatCount = 248;
constexpr int MaxLiteralCount = 255;

// Eight pixels (entries 0 or 1, first pixel in byte 0) for each packed group.
const std::array<uint64_t, 256>& GroupPixels()
{
    // Built on the first call and kept. Group 0xA0 has pixels 0 and 2 set, so its entry is
    // 0x10001.
    static const std::array<uint64_t, 256> table = [] {
        std::array<uint64_t, 256> t{};
        for (int group = 0; group < 256; ++group)
            for (int i = 0; i < 8; ++i)
                if (group & (0x80 >> i))
                    t[group] |= uint64_t(1) << (8 * i);
        return t;
    }();
    return table;
}

// Turns the bit order of Format_MonoLSB, first pixel in bit 0, into that of Format_Mono, first
// pixel in bit 7: 0x01 becomes 0x80.
uint8_t ReverseBits(uint8_t b)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        r = uint8_t(r << 1 | ((b >> i) & 1));
    return r;
}

// Only pure white counts as lit; every other colour, 0xFEFEFE included, becomes black, and alpha
// is ignored. The size must have been checked before, as the loops read 128 rows of 128 pixels.
TPictureData BitmapToPictureData(const QImage& bitmap)
{
    TPictureData pixels(OledPixelCount);
    const QImage::Format format = bitmap.format();
    if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
        // The colour table decides which index means white; an index without an entry counts as
        // black.
        bool white[2] = {false, false};
        for (int i = 0; i < std::min(2, bitmap.colorCount()); ++i)
            white[i] = (bitmap.color(i) & 0xFFFFFF) == 0xFFFFFF;
        const auto& groupPixels = GroupPixels();
        for (int y = 0; y < OledPictureSize; ++y) {
            const uchar* line = bitmap.constScanLine(y);
            for (int g = 0; g < GroupsPerRow; ++g) {
                const uint8_t indexes = format == QImage::Format_Mono ? line[g] : ReverseBits(line[g]);
                // With only index 0 white, indexes 0xF0 give group 0x0F; with both white the two
                // parts join to 0xFF.
                const uint8_t group = uint8_t((white[1] ? indexes : 0) | (white[0] ? ~indexes : 0));
                std::memcpy(&pixels[(y * GroupsPerRow + g) * 8], &groupPixels[group], 8);
            }
        }
        return pixels;
    }
    const QImage argb = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < OledPictureSize; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < OledPictureSize; ++x)
            pixels[y * OledPictureSize + x] = (line[x] & 0xFFFFFF) == 0xFFFFFF;
    }
    return pixels;
}

void MakeEndMarker(TEncodedData& out)
{
    out.push_back(0x00);
    out.push_back(0x01);
}

void MakeRepeatRecord(TEncodedData& out, int count, uint8_t group)
{
    // A longer run is split: 300 equal groups become records of 248 and 52.
    while (count > 0) {
        const int d = std::min(count, MaxRepeatCount);
        out.push_back(uint8_t(d));
        out.push_back(group);
        count -= d;
    }
}

// Literal records for `count` groups from `first` on. A single group goes out as a repeat
// record of one, since 0x00 0x01 is the end record.
void Unique(TEncodedData& out, const TEncodedData& groups, int first, int count)
{
    while (count > 0) {
        const int chunk = std::min(count, MaxLiteralCount);
        // Tested on what is left, so a remainder after full chunks is covered too: 256 groups give
        // a literal record of 255 and a repeat record of one.
        if (count == 1) {
            out.push_back(0x01);
            out.push_back(groups[first]);
        } else {
            out.push_back(0x00);
            out.push_back(uint8_t(chunk));
            out.insert(out.end(), groups.begin() + first, groups.begin() + first + chunk);
        }
        first += chunk;
        count -= chunk;
    }
}

[[noreturn]] void RaiseTruncated(std::size_t recordStart, std::size_t length)
{
    throw Exception(Format(Tr("Quorix.RLEncoder", "Picture data is cut off: the record at byte %d runs past the end of the %d bytes"),
                           {recordStart, length}));
}

void DecodeRLEPicture(std::span<const uint8_t> data, std::array<uint8_t, OledRawSize>& groups)
{
    // The group position may run past the picture; such groups are not drawn.
    std::size_t group = 0;
    const auto set = [&](std::size_t count, const uint8_t* values, bool repeat) {
        const std::size_t inside = group < groups.size() ? std::min(count, groups.size() - group) : 0;
        for (std::size_t i = 0; i < inside; ++i)
            groups[group + i] = repeat ? values[0] : values[i];
        group += count;
    };
    std::size_t pos = 0;
    while (pos < data.size()) {
        // Each record has at least two bytes, so a lone last byte is a cut-off record.
        if (pos + 1 >= data.size())
            RaiseTruncated(pos, data.size());
        const uint8_t first = data[pos];
        const uint8_t second = data[pos + 1];
        if (first != 0) {
            set(first, &data[pos + 1], true);
            pos += 2;
        } else if (second == 1) {
            // The end record blackens what remains but neither moves the position nor stops the
            // loop; reading goes on with the next record.
            if (group < groups.size())
                std::fill(groups.begin() + group, groups.end(), 0);
            pos += 2;
        } else {
            if (pos + 2 + second > data.size())
                RaiseTruncated(pos, data.size());
            set(second, data.data() + pos + 2, false);
            pos += 2 + second;
        }
    }
}

} // namespace

TEncodedData ReduceArray(std::span<const uint8_t> pixels)
{
    if (pixels.size() % 8 != 0)
        throw Exception(Tr("Quorix.RLEncoder", "Can not reduce array, length is ") + QString::number(pixels.size()));
    TEncodedData packed(pixels.size() / 8);
    for (std::size_t i = 0; i < packed.size(); ++i) {
        uint64_t eight;
        std::memcpy(&eight, &pixels[8 * i], 8);
        // The mask keeps all but the lowest bit of each byte, so one test finds a value above 1
        // among eight pixels; the search then picks the first for the message.
        if (eight & ~uint64_t(0x0101010101010101)) {
            const auto bad = std::find_if(&pixels[8 * i], &pixels[8 * i] + 8, [](uint8_t v) { return v > 1; });
            throw Exception(Format(Tr("Quorix.RLEncoder", "Can not reduce array, value of byte is %d"), {int(*bad)}));
        }
        // Moves bit 0 of byte k (pixel k) to bit 63 - k without carries; the top byte is the group.
        packed[i] = uint8_t((eight * 0x8040201008040201) >> 56);
    }
    return packed;
}

TRLEncoder::TRLEncoder(const QImage& bitmap)
{
    if (bitmap.width() != OledPictureSize || bitmap.height() != OledPictureSize)
        throw Exception(Format(Tr("Quorix.RLEncoder", "The picture is %d x %d pixels; it must be 128 x 128"),
                               {bitmap.width(), bitmap.height()}));
    FArray = BitmapToPictureData(bitmap);
    FGroups = ReduceArray(FArray);
    FRunLength.resize(OledRawSize);
    // Filled from the back, as each length builds on its right neighbour: groups A A B give 2, 1,
    // 1.
    FRunLength[OledRawSize - 1] = 1;
    for (int g = OledRawSize - 2; g >= 0; --g)
        FRunLength[g] = FGroups[g] == FGroups[g + 1] ? uint16_t(FRunLength[g + 1] + 1) : 1;
}

// Cuts the groups into repeat runs and literal stretches, noting in starts, when given, where each
// begins. Quantifier 9 asks for (9 + 7) / 8 = 2 groups and 17 for 3; at 8 or less every run is a
// repeat run.
TEncodedData TRLEncoder::EncodeOnce(int32_t quantifier, std::vector<SegmentStart>* starts) const
{
    // A run of k equal groups (8k pixels) is a repeat run when 8k >= quantifier.
    const int minGroups = quantifier <= 8 ? 1 : (quantifier + 7) / 8;
    const auto isRepeat = [&](int g) { return FRunLength[g] >= minGroups; };
    TEncodedData out;
    out.reserve(2 * OledRawSize + 2);
    bool endOfBitmapSet = false;
    int g = 0;
    while (g < OledRawSize) {
        if (starts)
            starts->push_back({out.size(), g});
        if (isRepeat(g)) {
            const int count = FRunLength[g];
            // A black run up to the last group needs no repeat record; an all-black picture
            // becomes just 0x00 0x01.
            if (FGroups[g] == 0 && g + count == OledRawSize) {
                MakeEndMarker(out);
                endOfBitmapSet = true;
            } else {
                MakeRepeatRecord(out, count, FGroups[g]);
            }
            g += count;
        } else {
            // Lengths fall by one along a run, so a run too short at its first group stays too
            // short. The stretch thus ends at the first group of a repeat run or with the picture.
            int count = 1;
            while (g + count < OledRawSize && !isRepeat(g + count))
                ++count;
            Unique(out, FGroups, g, count);
            g += count;
        }
    }
    if (!endOfBitmapSet) {
        if (starts)
            starts->push_back({out.size(), g});
        MakeEndMarker(out);
    }
    return out;
}

std::vector<TRLESegment> TRLEncoder::EncodeToRLESegments() const
{
    std::vector<SegmentStart> starts;
    const TEncodedData joined = EncodeOnce(FRepetitionQuantifier, &starts);
    std::vector<TRLESegment> segments(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1].Offset : joined.size();
        segments[i].Encoded.assign(joined.begin() + starts[i].Offset, joined.begin() + end);
        // Group 37 starts at column 37 % 16 x 8 = 40 of row 2. A separate end record has group
        // 2048 and so row 128, one below the picture.
        segments[i].X = starts[i].Group % GroupsPerRow * 8;
        segments[i].Y = starts[i].Group / GroupsPerRow;
    }
    return segments;
}

TEncodedData TRLEncoder::Encode()
{
    // Quantifiers 8k+1 .. 8k+8 accept the same runs, so their encodings are equal and the first
    // of each such class wins a tie: trying one of each gives the result of trying 8 to 48.
    static constexpr int32_t Quantifiers[] = {8, 9, 17, 25, 33, 41};
    TEncodedData best;
    for (const int32_t q : Quantifiers) {
        TEncodedData result = EncodeOnce(q, nullptr);
        // The empty best would beat any result on size, so the first is taken unconditionally; the
        // strict comparison then keeps the earlier quantifier on a tie.
        if (q == Quantifiers[0] || result.size() < best.size()) {
            best = std::move(result);
            FRepetitionQuantifier = q;
        }
    }
    // Records of exactly 2048 bytes are rejected too, because the decoder takes that length for
    // the plain bit map.
    if (best.size() < std::size_t(OledRawSize))
        return best;
    return FGroups;
}

QImage DecodeOledPicture(std::span<const uint8_t> data)
{
    if (data.size() > std::size_t(OledRawSize))
        throw Exception(Format(Tr("Quorix.RLEncoder", "Picture data of %d bytes is longer than the %d bytes a picture can hold"),
                               {data.size(), OledRawSize}));
    // Starts black, so empty data or records that stop early leave the rest black.
    std::array<uint8_t, OledRawSize> groups{};
    if (data.size() == std::size_t(OledRawSize))
        std::copy(data.begin(), data.end(), groups.begin());
    else
        DecodeRLEPicture(data, groups);
    QImage image(OledPictureSize, OledPictureSize, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Copied row by row because QImage determines the stride of its lines; the groups already have
    // the bit order of Format_Mono.
    for (int y = 0; y < OledPictureSize; ++y)
        std::memcpy(image.scanLine(y), groups.data() + y * GroupsPerRow, GroupsPerRow);
    return image;
}

} // namespace Quorix
