/*
 * Checks the run-length coder for 128 x 128 one-colour pictures in both directions.
 * PictureFromGroups builds a picture from 2048 groups of eight pixels, sixteen to a row;
 * TRLEncoder turns it into records, and DecodeOledPicture draws stored bytes back into an image.
 * The expected bytes are written out by hand where the record format itself is tested, and
 * computed by trying each quantifier where the choice of the shortest result is tested. The
 * quantifier is state of the encoder: EncodeToRLESegments works with the value that was set, while
 * Encode tries values itself and leaves the chosen one behind.
 */
#include "Quorix/RLEncoder.h"
#include "Quorix/Exception.h"
#include "support/OledPictures.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

#include <random>

using namespace Quorix;
using QuorixTest::Bytes;
using QuorixTest::JoinBytes;
using QuorixTest::PictureFromGroups;
using QuorixTest::Pixels;

namespace {

// Appends the parsed hex bytes the given number of times, so Repeat("F8 FF", 8) gives 16 bytes;
// zero times gives an empty vector.
std::vector<uint8_t> Repeat(const char* hex, int times)
{
    std::vector<uint8_t> out;
    const auto part = Bytes(hex);
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Puts the segments' bytes together in their order. When records are shorter than the bit map, the
// result must equal what Encode returns for the same quantifier.
std::vector<uint8_t> JoinSegments(const std::vector<TRLESegment>& segments)
{
    std::vector<uint8_t> out;
    for (const auto& s : segments)
        out.insert(out.end(), s.Encoded.begin(), s.Encoded.end());
    return out;
}

// No two neighbouring groups are equal, so each run is one group, or eight pixels, long. That
// makes it the worst input for repeat records.
uint8_t Alternating(int g)
{
    return g % 2 ? 0xAA : 0x55;
}

// Pictures of runs of random length (1 to 60 groups) of a few group values, so that every
// quantifier class has runs to accept or refuse.
QImage RandomRunsPicture(unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> groups;
    // The last run may carry the list past 2048 groups, to 2107 at most. The surplus does no harm,
    // as a picture has only 2048 groups to ask for.
    while (groups.size() < 2048)
        groups.insert(groups.end(), 1 + rng() % 60, uint8_t(rng() % 4 == 0 ? 0 : rng()));
    return PictureFromGroups([&](int g) { return groups[g]; });
}

} // namespace

// Black groups up to the end of the picture need no repeat records: 00 01 alone stands for them.
// All quantifiers tie at two bytes here, and the tie goes to the lowest one, 8.
TEST(RLEncoder, AllBlackIsTheEndRecordForEveryQuantifier)
{
    TRLEncoder encoder(PictureFromGroups([](int) { return 0; }));
    for (int q = 8; q <= 48; ++q) {
        encoder.SetRepetitionQuantifier(q);
        const auto segments = encoder.EncodeToRLESegments();
        ASSERT_EQ(segments.size(), 1u) << q;
        EXPECT_EQ(segments[0].Encoded, Bytes("00 01")) << q;
    }
    EXPECT_EQ(encoder.Encode(), Bytes("00 01"));
    EXPECT_EQ(encoder.RepetitionQuantifier(), 8);
}

TEST(RLEncoder, AllWhiteIsRepeatRecordsOfAtMost248)
{
    TRLEncoder encoder(PictureFromGroups([](int) { return 0xFF; }));
    // A repeat record is a count and a value. 2048 groups are 8 x 248 + 64, hence eight times F8
    // FF and then 40 FF. The end record follows even though no group is left.
    EXPECT_EQ(encoder.Encode(), JoinBytes({Repeat("F8 FF", 8), Bytes("40 FF 00 01")}));
}

TEST(RLEncoder, LitRunToTheEndIsWrittenAndThenEnded)
{
    TRLEncoder encoder(PictureFromGroups([](int g) { return g < 1024 ? 0x00 : 0x7F; }));
    const auto segments = encoder.EncodeToRLESegments();
    ASSERT_EQ(segments.size(), 3u);
    // 1024 groups are 4 x 248 + 32, so the run needs five records (F8 four times, then 20), yet it
    // stays one segment. Black is written out here because lit groups follow it.
    EXPECT_EQ(segments[0].Encoded, JoinBytes({Repeat("F8 00", 4), Bytes("20 00")}));
    EXPECT_EQ(segments[1].Encoded, JoinBytes({Repeat("F8 7F", 4), Bytes("20 7F")}));
    EXPECT_EQ(segments[2].Encoded, Bytes("00 01"));
    EXPECT_EQ(std::pair(segments[1].X, segments[1].Y), std::pair(0, 64));
    // The end record starts at group 2048, which is row 128, one below the last row. Code that
    // uses segment positions must accept this Y.
    EXPECT_EQ(std::pair(segments[2].X, segments[2].Y), std::pair(0, 128));
}

TEST(RLEncoder, SegmentsStartAtTheirFirstPixel)
{
    TRLEncoder encoder(PictureFromGroups([](int g) { return g == 3 ? 0xFF : 0x00; }));
    // A new encoder starts at 7, below the range that Encode tries. At this value a single group
    // is still written as a repeat of one, as 01 FF shows.
    EXPECT_EQ(encoder.RepetitionQuantifier(), 7);
    const auto segments = encoder.EncodeToRLESegments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].Encoded, Bytes("03 00"));
    EXPECT_EQ(segments[1].Encoded, Bytes("01 FF"));
    // Group 3 starts at pixel 3 x 8 = 24, and the black rest at group 4, pixel 32.
    EXPECT_EQ(std::pair(segments[1].X, segments[1].Y), std::pair(24, 0));
    EXPECT_EQ(segments[2].Encoded, Bytes("00 01"));
    EXPECT_EQ(std::pair(segments[2].X, segments[2].Y), std::pair(32, 0));
}

TEST(RLEncoder, LiteralRunOf2048PixelsEndsWithARepeatOfOne)
{
    TRLEncoder encoder(PictureFromGroups([](int g) { return g < 256 ? Alternating(g) : 0x00; }));
    // A run of one group has eight pixels, so 9 is the lowest quantifier that refuses it as a
    // repeat and makes it part of a literal.
    encoder.SetRepetitionQuantifier(9);
    const auto segments = encoder.EncodeToRLESegments();
    ASSERT_EQ(segments.size(), 2u);
    // A literal is 00, a count and that many values. The count is one byte, so 255 of the 256
    // groups fit: 127 pairs and one 55. The AA left over becomes a repeat of one.
    EXPECT_EQ(segments[0].Encoded, JoinBytes({Bytes("00 FF"), Repeat("55 AA", 127), Bytes("55 01 AA")}));
    EXPECT_EQ(segments[1].Encoded, Bytes("00 01"));
    // 256 groups at sixteen to a row fill rows 0 to 15, so the rest starts at row 16.
    EXPECT_EQ(std::pair(segments[1].X, segments[1].Y), std::pair(0, 16));
}

TEST(RLEncoder, PictureWithoutRunsIsStoredAsTheBitMap)
{
    const QImage picture = PictureFromGroups(Alternating);
    TRLEncoder encoder(picture);
    encoder.SetRepetitionQuantifier(8);
    // At 8 each group costs two bytes, 4096 in all plus the end record, twice the size of the bit
    // map.
    EXPECT_EQ(JoinSegments(encoder.EncodeToRLESegments()), JoinBytes({Repeat("01 55 01 AA", 1024), Bytes("00 01")}));

    const auto stored = encoder.Encode();
    // Even the shortest record form is longer than 2048 bytes, so Encode returns the plain bit
    // map. It has no marker: the decoder knows it by its length of 2048.
    EXPECT_EQ(stored, Repeat("55 AA", 1024));
    // The quantifier tells which record form was shortest, even though the bit map was returned
    // instead of it.
    EXPECT_EQ(encoder.RepetitionQuantifier(), 9);
    EXPECT_EQ(Pixels(DecodeOledPicture(stored)), Pixels(picture));
}

TEST(RLEncoder, EncodeKeepsTheShortestQuantifierFrom8To48)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        TRLEncoder encoder(RandomRunsPicture(seed));
        std::vector<uint8_t> best;
        int bestQ = 0;
        for (int q = 8; q <= 48; ++q) {
            encoder.SetRepetitionQuantifier(q);
            auto joined = JoinSegments(encoder.EncodeToRLESegments());
            // The comparison is strict, so the lowest of several equally good quantifiers is kept.
            // Encode must settle ties the same way for the last check to hold.
            if (q == 8 || joined.size() < best.size()) {
                best = std::move(joined);
                bestQ = q;
            }
        }
        // Makes sure that records win for this seed; otherwise Encode would return the bit map and
        // the comparison with best would mean nothing.
        ASSERT_LT(best.size(), 2048u) << seed;
        EXPECT_EQ(encoder.Encode(), best) << seed;
        EXPECT_EQ(encoder.RepetitionQuantifier(), bestQ) << seed;
    }
}

TEST(RLEncoder, RoundTripGivesThePictureBack)
{
    std::mt19937 rng(7);
    // The set covers the extremes: one record, one long run, no runs, noise, sparse groups, and a
    // picture whose only lit pixel is the very last one.
    std::vector<QImage> pictures = {
        PictureFromGroups([](int) { return 0; }),
        PictureFromGroups([](int) { return 0xFF; }),
        PictureFromGroups(Alternating),
        PictureFromGroups([&](int) { return uint8_t(rng()); }),
        PictureFromGroups([&](int) { return rng() % 16 == 0 ? uint8_t(rng()) : 0; }),
        PictureFromGroups([](int g) { return g == 2047 ? 0x01 : 0; }),
    };
    for (unsigned seed = 1; seed <= 5; ++seed)
        pictures.push_back(RandomRunsPicture(seed));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto stored = TRLEncoder(pictures[i]).Encode();
        // The bit map is the upper bound, so no picture may need more than 2048 bytes.
        ASSERT_LE(stored.size(), 2048u) << i;
        EXPECT_EQ(Pixels(DecodeOledPicture(stored)), Pixels(pictures[i])) << i;
    }
}

TEST(RLEncoder, ReadsOnlyPureWhiteAsLit)
{
    QImage rgb(128, 128, QImage::Format_ARGB32);
    // Red is FE, one step short of white, so the whole background must count as dark. Pixel 2 is
    // white at half opacity and must count as lit: alpha plays no part.
    rgb.fill(0xFFFEFFFF);
    rgb.setPixel(1, 0, 0xFFFFFFFF);
    rgb.setPixel(2, 0, 0x80FFFFFF);

    QImage mono(128, 128, QImage::Format_Mono);
    // Index 0 is white and index 1 black, so the lit pixel is the one whose bit is clear. Reading
    // the bits without the colour table would turn the picture round.
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.fill(1);
    mono.setPixel(1, 0, 0);
    // The same picture with the bits of each byte in the opposite order; it must give the same
    // data.
    QImage lsb = mono.convertToFormat(QImage::Format_MonoLSB);

    for (const QImage* image : {&rgb, &mono, &lsb}) {
        const TRLEncoder encoder(*image);
        const TPictureData& data = encoder.PictureData();
        ASSERT_EQ(data.size(), 16384u);
        std::vector<uint8_t> expected(16384, 0);
        expected[1] = 1;
        if (image == &rgb)
            expected[2] = 1;
        EXPECT_EQ(data, expected) << image->format();
    }
}

TEST(RLEncoder, RefusesPicturesOfAnotherSize)
{
    EXPECT_THROW(TRLEncoder(QImage(128, 127, QImage::Format_Mono)), Exception);
    EXPECT_THROW(TRLEncoder(QImage(256, 128, QImage::Format_Mono)), Exception);
    // The braces are needed: with parentheses the statement would declare a function named QImage
    // instead of building an encoder.
    EXPECT_THROW(TRLEncoder{QImage()}, Exception);
}

TEST(RLEncoder, ReduceArrayPacksFirstPixelIntoBit7AndRefusesOtherInput)
{
    // Eight bytes of 0 or 1 become one. The first eight set bits 7, 1 and 0, giving 83; the next
    // eight set bit 6, giving 40.
    EXPECT_EQ(ReduceArray(Bytes("01 00 00 00 00 00 01 01 00 01 00 00 00 00 00 00")), Bytes("83 40"));
    try {
        ReduceArray(Bytes("00 00 00 00 00 00 00"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Can not reduce array, length is 7");
    }
    try {
        ReduceArray(Bytes("00 00 02 00 00 00 00 00"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Can not reduce array, value of byte is 2");
    }
}

TEST(DecodeOledPicture, RecordsSetGroupsFromTheTop)
{
    struct Case { const char* name; std::vector<uint8_t> data; std::function<uint8_t(int)> groups; };
    // A count of zero, 00 00, is a valid literal without values. The end record does not stop the
    // decoder: later records go on at the group reached so far, here group 3. Groups beyond 2048
    // are dropped without an error.
    const Case cases[] = {
        {"repeat", Bytes("03 81"), [](int g) { return g < 3 ? 0x81 : 0; }},
        {"empty data", {}, [](int) { return 0; }},
        {"literal", Bytes("00 02 F0 0F 01 33"), [](int g) { return g == 0 ? 0xF0 : g == 1 ? 0x0F : g == 2 ? 0x33 : 0; }},
        {"literal of none", Bytes("00 00 01 11"), [](int g) { return g == 0 ? 0x11 : 0; }},
        {"records after the end record go on from there", Bytes("03 FF 00 01 01 0F"),
         [](int g) { return g < 3 ? 0xFF : g == 3 ? 0x0F : 0; }},
        {"groups past the picture are not drawn", JoinBytes({Repeat("F8 FF", 8), Bytes("FF 01 00 03 01 02 03")}),
         [](int g) { return g < 1984 ? 0xFF : 0x01; }},
        {"bit map", Repeat("C3", 2048), [](int) { return 0xC3; }},
    };
    for (const Case& c : cases) {
        const QImage image = DecodeOledPicture(c.data);
        EXPECT_EQ(image.size(), QSize(128, 128)) << c.name;
        EXPECT_EQ(Pixels(image), Pixels(PictureFromGroups(c.groups))) << c.name;
    }
    // Both sides of the comparison above use the same helpers, so this pins the real positions: 81
    // lights the first and last pixel of each of three groups.
    const auto pixels = Pixels(DecodeOledPicture(Bytes("03 81")));
    std::vector<int> lit;
    for (int p = 0; p < 16384; ++p)
        if (pixels[p])
            lit.push_back(p);
    EXPECT_EQ(lit, (std::vector<int>{0, 7, 8, 15, 16, 23}));
}

TEST(DecodeOledPicture, RefusesCutOffAndOverlongData)
{
    struct Case { const char* name; std::vector<uint8_t> data; };
    // Each record must be complete, also after an end record. The fourth literal promises three
    // values and has one. 2049 bytes are one more than the bit map, the longest form accepted.
    const Case cases[] = {
        {"count without value", Bytes("03 81 05")},
        {"lone zero", Bytes("00")},
        {"literal cut off", Bytes("00 05 01 02 03 04")},
        {"literal cut off after the end record", Bytes("00 01 00 03 01")},
        {"longer than the data area", Repeat("00", 2049)},
    };
    for (const Case& c : cases) {
        try {
            DecodeOledPicture(c.data);
            ADD_FAILURE() << c.name;
        } catch (const Exception& e) {
            EXPECT_FALSE(e.Message().isEmpty()) << c.name;
        }
    }
}

TEST(DecodeOledPicture, DamagedDataGivesAPictureOrAnError)
{
    std::mt19937 rng(11);
    for (int i = 0; i < 2000; ++i) {
        // Lengths run from 0 to 2099 and so cross the 2048 limit. About a third of the bytes are
        // zero, which makes literals and end records frequent.
        std::vector<uint8_t> data(rng() % 2100);
        for (auto& b : data)
            b = rng() % 3 == 0 ? 0 : uint8_t(rng());
        try {
            EXPECT_EQ(DecodeOledPicture(data).size(), QSize(128, 128));
        } catch (const Exception&) {
        }
    }
}
