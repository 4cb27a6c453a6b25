#pragma once

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace Quorix {

// An edge-lit page picture: 128 x 128 pixels of one bit, 1 = white (lit), 0 = black.
constexpr int OledPictureSize = 128;
constexpr int OledPixelCount = OledPictureSize * OledPictureSize;
// The stored form is at most this long; exactly this long it is the plain bit map.
constexpr int OledRawSize = OledPixelCount / 8;

// One entry per pixel (0 or 1), index row x 128 + column.
using TPictureData = std::vector<uint8_t>;
// Stored bytes of a picture.
using TEncodedData = std::vector<uint8_t>;

// Packs pixels into bytes of eight, the first pixel of each group in bit 7.
TEncodedData ReduceArray(std::span<const uint8_t> pixels);

// The bytes of one run of the encoding and the column and row of its first pixel.
struct TRLESegment
{
    TEncodedData Encoded;
    int32_t X = 0;
    int32_t Y = 0;
};

// Turns a 128 x 128 picture into the form the edge-lit panels store: run-length records, or
// the plain bit map when the records would not be shorter than 2048 bytes.
class TRLEncoder
{
public:
    // Raises Exception when the bitmap is not 128 x 128.
    explicit TRLEncoder(const QImage& bitmap);

    const TPictureData& PictureData() const { return FArray; }
    int32_t RepetitionQuantifier() const { return FRepetitionQuantifier; }
    void SetRepetitionQuantifier(int32_t value) { FRepetitionQuantifier = value; }

    // One encoding with the current quantifier, one segment per run (and one for a trailing
    // end record).
    std::vector<TRLESegment> EncodeToRLESegments() const;
    // The shortest encoding over the quantifiers 8 to 48 (which becomes the quantifier), or the
    // plain bit map when that is not shorter than 2048 bytes.
    TEncodedData Encode();

private:
    struct SegmentStart { std::size_t Offset; int Group; };

    TEncodedData EncodeOnce(int32_t quantifier, std::vector<SegmentStart>* starts) const;

    TPictureData FArray;
    int32_t FRepetitionQuantifier = 7;
    TEncodedData FGroups;
    // Number of equal groups from each group on (the group itself included).
    std::vector<uint16_t> FRunLength;
};

// The picture stored in the given bytes: 2048 bytes are the plain bit map, any other length
// holds records. Raises Exception for data longer than 2048 bytes or a record cut off by the
// end of the data. The result is a Format_Mono image, colour 0 black and 1 white.
QImage DecodeOledPicture(std::span<const uint8_t> data);

} // namespace Quorix
