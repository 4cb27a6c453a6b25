/*
 * Checks how an OLED picture turns page bytes into pixels and back, how icons travel as
 * hexadecimal BMP text, and what a factory reset leaves alone. Load builds the bitmap from the
 * bytes and Save derives the bytes from the bitmap by comparing pixels with the current fore
 * colour, so a picture needs a bitmap before pixels are set or saved. The icon tests build BMP
 * images by hand, damage single header fields and expect a refusal that also empties the icon
 * position.
 */
#include "Quorix/Oled/OledPicture.h"
#include "Quorix/Exception.h"
#include "support/OledPictures.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QtEndian>

#include <array>
#include <climits>
#include <functional>

using namespace Quorix;
using QuorixTest::WhiteIcon;

namespace {

using TPageBytes = std::array<uint8_t, OledPageBytes>;

// A header field of a BMP file image, little-endian.
void SetBmpField(QByteArray& bytes, int at, int32_t value)
{
    // Writes four bytes without a bounds check, so the array must already reach at + 4. The byte
    // order is fixed here and does not depend on the host.
    qToLittleEndian<qint32>(value, bytes.data() + at);
}

// A BMP file image of a width x 16 picture with a colour table of the given colours (index 0
// black, the others white), whose pixel array follows.
QByteArray IconBmp(int width, int bits, int compression, int colours, const QByteArray& pixels)
{
    constexpr int headers = 14 + 40;
    // Header fields that are not set below stay zero.
    QByteArray bytes(headers, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The pixel array starts after the headers and the colour table, four bytes per colour: with
    // two colours 54 + 8 = 62.
    SetBmpField(bytes, 10, headers + 4 * colours);
    SetBmpField(bytes, 14, 40);
    SetBmpField(bytes, 18, width);
    SetBmpField(bytes, 22, 16);
    // Two 16-bit fields are written as one 32-bit value: planes in the low half, bit count in the
    // high half. The shift binds tighter than the or, so 1 | 8 << 16 means one plane and 8 bits.
    SetBmpField(bytes, 26, 1 | bits << 16); // planes, bit count
    SetBmpField(bytes, 30, compression);
    SetBmpField(bytes, 46, colours);
    // The explicit length 4 keeps the closing zero byte of a colour entry, which a plain C string
    // would drop.
    for (int i = 0; i < colours; ++i)
        bytes += i == 0 ? QByteArray(4, '\0') : QByteArray("\xFF\xFF\xFF\0", 4);
    bytes += pixels;
    // The file length can only be filled in once the colours and pixels have been appended.
    SetBmpField(bytes, 2, int32_t(bytes.size()));
    return bytes;
}

QString HexOf(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// Compares against the picture's present fore colour, so the answer changes when that colour is
// changed, even if the bitmap does not.
bool IsLit(const TOledPicture& picture, int x, int y)
{
    return picture.Bitmap().pixel(x, y) == picture.ForeColor().rgb();
}

} // namespace

TEST(OledPicture, NewPictureIsEmptyWhiteOnBlack)
{
    const TOledPicture picture;
    EXPECT_TRUE(picture.Bitmap().isNull());
    EXPECT_EQ(picture.ForeColor(), QColor(255, 255, 255));
    EXPECT_EQ(picture.BackColor(), QColor(0, 0, 0));
    EXPECT_FALSE(picture.Bold() || picture.HorizontalDivider() || picture.VerticalDivider() || picture.ModuleRead());
    EXPECT_TRUE(picture.GetText(TTextPosition::tpTopRight).isEmpty());
    EXPECT_TRUE(picture.GetLcdIcon(TImagePosition::ipBottomRight).isNull());
}

// A byte holds eight pixels of one column, bit 0 on top, and 128 bytes make a band of eight rows.
// Byte 130 is therefore band 1, column 2, and its bit 3 is row 8 + 3 = 11; byte 384 starts band 3,
// so its bit 7 is row 24 + 7 = 31.
TEST(OledPicture, BandsColumnsAndBitsMapToPixels)
{
    struct Case { int byte; int bit; int x; int y; };
    const Case cases[] = {{0, 0, 0, 0}, {127, 7, 127, 7}, {384, 7, 0, 31}, {511, 7, 127, 31}, {130, 3, 2, 11}};
    for (const Case& c : cases) {
        TPageBytes bytes{};
        bytes[c.byte] = uint8_t(1 << c.bit);
        TOledPicture picture;
        picture.Load(bytes);
        ASSERT_EQ(picture.Bitmap().size(), QSize(128, 32));
        // Counting over the whole bitmap shows that the bit lights its own pixel and no other.
        int lit = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 128; ++x)
                lit += IsLit(picture, x, y);
        EXPECT_EQ(lit, 1) << c.byte;
        EXPECT_TRUE(IsLit(picture, c.x, c.y)) << c.byte;
    }
}

TEST(OledPicture, AllOnesAndAllZerosAndAnyContentRoundTrip)
{
    TPageBytes ones;
    ones.fill(0xFF);
    TPageBytes random;
    for (uint8_t& b : random)
        b = uint8_t(QRandomGenerator::global()->bounded(256));
    for (const TPageBytes& bytes : {ones, TPageBytes{}, random}) {
        TOledPicture picture;
        picture.Load(bytes);
        TPageBytes saved;
        // The filler makes a byte that Save does not write show up, above all in the round trip of
        // zeros.
        saved.fill(0xAA);
        picture.Save(saved);
        EXPECT_EQ(saved, bytes);
    }
    TOledPicture picture;
    picture.Load(ones);
    EXPECT_TRUE(IsLit(picture, 64, 16));
    // A second Load must also darken pixels that the first one lit.
    picture.Load(TPageBytes{});
    EXPECT_EQ(picture.Bitmap().pixel(64, 16), picture.BackColor().rgb());
}

TEST(OledPicture, OnlyExactlyTheForeColourIsLit)
{
    TOledPicture picture;
    // A new picture has a null bitmap, so Load comes first to give setPixel something to write to.
    picture.Load(TPageBytes{});
    picture.Bitmap().setPixel(0, 0, qRgb(254, 254, 254));
    picture.Bitmap().setPixel(1, 0, qRgb(255, 255, 255));
    TPageBytes saved;
    picture.Save(saved);
    EXPECT_EQ(saved[0], 0);
    EXPECT_EQ(saved[1], 1);

    // Changing the fore colour does not recolour the bitmap. The white pixel stays white and just
    // stops matching, so Save writes it as dark.
    picture.SetForeColor(QColor(0, 255, 0));
    picture.Save(saved);
    EXPECT_EQ(saved[1], 0) << "white is dark while the fore colour is green";
}

TEST(OledPicture, ShortBuffersAreRefused)
{
    TOledPicture picture;
    // One byte less than the 128 x 32 / 8 = 512 that a page takes.
    std::array<uint8_t, 511> tooShort{};
    EXPECT_THROW(picture.Load(tooShort), Exception);
    // The picture gets a bitmap first, so that the refusal by Save comes from the short buffer and
    // not from having nothing to save.
    picture.Load(TPageBytes{});
    EXPECT_THROW(picture.Save(tooShort), Exception);
}

TEST(OledPicture, IconTextFormRoundTripsAsTheSameStream)
{
    TOledPicture picture;
    QImage icon = WhiteIcon(12, 9);
    // One dark pixel away from the edges and off the centre shows a flipped or shifted icon after
    // the round trip.
    icon.setPixel(3, 4, qRgb(0, 0, 0));
    picture.SetLcdIcon(TImagePosition::ipTopLeft, icon);
    const QString text = picture.LcdIconToString(TImagePosition::ipTopLeft);
    ASSERT_TRUE(text.startsWith("424D")) << "a BMP file";
    EXPECT_EQ(text, text.toUpper());

    TOledPicture copy;
    EXPECT_TRUE(copy.StringToLcdIcon(text, TImagePosition::ipBottomRight));
    EXPECT_EQ(copy.LcdIconToString(TImagePosition::ipBottomRight), text);
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(copy.GetLcdIcon(TImagePosition::ipBottomRight).pixel(3, 4) & RGB_MASK, 0u);

    EXPECT_TRUE(copy.StringToLcdIcon("", TImagePosition::ipBottomRight)) << "an empty text keeps the icon";
    EXPECT_EQ(copy.LcdIconToString(TImagePosition::ipBottomRight), text);
    EXPECT_TRUE(TOledPicture().LcdIconToString(TImagePosition::ipNone).isEmpty());
}

TEST(OledPicture, DamagedOrOversizedIconsAreLeftEmpty)
{
    TOledPicture picture;
    picture.SetLcdIcon(TImagePosition::ipTopRight, WhiteIcon(4, 4));
    const QString good = picture.LcdIconToString(TImagePosition::ipTopRight);

    // One pixel wider than the limit. The icon can be set directly and turned into text; the limit
    // is met when that text is read back.
    QImage huge(OledIconMaxSide + 1, 1, QImage::Format_Mono);
    huge.fill(0);
    TOledPicture large;
    large.SetLcdIcon(TImagePosition::ipNone, huge);

    const QString damaged[] = {
        "GG",                                          // no hexadecimal pair: the byte 2
        good.left(good.size() - 3),                    // cut short, odd length
        "424D" + QString(8, 'Z'),                      // a header that holds nothing
        large.LcdIconToString(TImagePosition::ipNone), // wider than an icon can be
        QString(2 * OledIconMaxBytes + 2, '0'),        // longer than the limit
    };
    for (const QString& text : damaged) {
        // A sound icon is put back before each text, so a null icon afterwards proves that the
        // refusal emptied the position. An empty text is different: it succeeds and keeps the
        // icon.
        picture.SetLcdIcon(TImagePosition::ipTopRight, WhiteIcon(4, 4));
        EXPECT_FALSE(picture.StringToLcdIcon(text, TImagePosition::ipTopRight)) << text.left(20).toStdString();
        EXPECT_TRUE(picture.GetLcdIcon(TImagePosition::ipTopRight).isNull());
    }
}

TEST(OledPicture, AnIconWhoseHeadersDisagreeWithItsBytesIsRefused)
{
    // 16 x 16, one bit: rows of 4 bytes, the pixel array from byte 62 to the end (126).
    const QByteArray good = IconBmp(16, 1, 0, 2, QByteArray(4 * 16, '\x55'));
    // Shortens the pixel array but corrects the length field, so the row tests the check on the
    // pixels and not the one on the file length.
    const auto cut = [](int count) {
        return [count](QByteArray& bytes) {
            bytes.chop(count);
            SetBmpField(bytes, 2, int32_t(bytes.size())); // the length field agrees with the bytes
        };
    };
    // The inner lambda copies the offset and value, since it runs long after this call has
    // returned.
    const auto field = [](int at, int32_t value) { return [=](QByteArray& bytes) { SetBmpField(bytes, at, value); }; };
    struct Row
    {
        const char* Case;
        std::function<void(QByteArray&)> Damage;
        bool Sound;
    };
    // The sound image needs 62 + 16 * 4 = 126 bytes and has exactly that many. Moving the offset
    // to 63 asks for 127, and 17 top-down rows ask for 68 pixel bytes where 64 exist. Writing 1 at
    // offset 26 leaves one plane and a bit count of zero.
    const Row rows[] = {
        {"sound", [](QByteArray&) {}, true},
        {"pixel array one row short", cut(4), false},
        {"pixel array one byte short", cut(1), false},
        {"pixel offset past the end of the pixels it needs", field(10, 63), false},
        {"pixel offset beyond the data", field(10, 1 << 20), false},
        {"negative width", field(18, -16), false},
        {"huge width", field(18, INT_MAX), false},
        {"huge height", field(22, INT_MAX), false},
        {"more rows running top down than given", field(22, -17), false},
        {"most negative height", field(22, INT_MIN), false},
        {"zero stride: no width", field(18, 0), false},
        {"zero stride: no bits", field(26, 1), false},
        {"run-length coded: runs need not reach every pixel",
         [](QByteArray& bytes) {
             // These rows still add up to the 64 bytes present, so the size alone gives no reason
             // to refuse; the compression field has to.
             SetBmpField(bytes, 18, 4);           // 4 x 16 at 8 bits: rows of 4 bytes
             SetBmpField(bytes, 26, 1 | 8 << 16);
             SetBmpField(bytes, 30, 1);
         },
         false},
        {"header longer than the data", field(14, 0x7FFFFFF0), false},
        {"length field beyond the data", field(2, 127), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        // Each row damages a fresh copy, so damage does not add up.
        QByteArray bytes = good;
        row.Damage(bytes);
        const std::optional<QImage> icon = HexTextToBitmap(HexOf(bytes));
        // A mismatch ends the test here, which keeps the access to the icon below from reading an
        // empty optional.
        ASSERT_EQ(icon.has_value(), row.Sound);
        if (row.Sound) {
            EXPECT_EQ(icon->size(), QSize(16, 16));
        }

        TOledPicture picture;
        picture.SetLcdIcon(TImagePosition::ipTopLeft, WhiteIcon(4, 4));
        EXPECT_EQ(picture.StringToLcdIcon(HexOf(bytes), TImagePosition::ipTopLeft), row.Sound);
        EXPECT_EQ(picture.GetLcdIcon(TImagePosition::ipTopLeft).isNull(), !row.Sound);
    }
}

TEST(OledPicture, FactoryDefaultsKeepPixelsAndColours)
{
    TOledPicture picture;
    TPageBytes bytes{};
    // Bits 0 and 7 of column 5 light the pixels (5, 0) and (5, 7), which the Save at the end must
    // give back.
    bytes[5] = 0x81;
    picture.Load(bytes);
    picture.SetBackColor(QColor(1, 2, 3));
    for (int i = 0; i < TextPositionCount; ++i)
        picture.SetText(TTextPosition(i), "x");
    picture.SetLcdIcon(TImagePosition::ipBottomLeft, WhiteIcon(2, 2));
    picture.SetBold(true);
    picture.SetHorizontalDivider(true);
    picture.SetVerticalDivider(true);
    picture.SetModuleRead(true);

    picture.FactoryDefaults();
    for (int i = 0; i < TextPositionCount; ++i)
        EXPECT_TRUE(picture.GetText(TTextPosition(i)).isEmpty());
    EXPECT_TRUE(picture.GetLcdIcon(TImagePosition::ipBottomLeft).isNull());
    EXPECT_FALSE(picture.Bold() || picture.HorizontalDivider() || picture.VerticalDivider() || picture.ModuleRead());
    EXPECT_EQ(picture.BackColor(), QColor(1, 2, 3));
    TPageBytes saved;
    picture.Save(saved);
    EXPECT_EQ(saved, bytes);

    TOledPage page;
    page.SetVisible(true);
    page.SetShowMemo(true);
    page.Picture().SetBold(true);
    // Resetting the page resets its picture and the memo flag too, but a visible page stays
    // visible.
    page.FactoryDefaults();
    EXPECT_TRUE(page.Visible());
    EXPECT_FALSE(page.ShowMemo());
    EXPECT_FALSE(page.Picture().Bold());
}
