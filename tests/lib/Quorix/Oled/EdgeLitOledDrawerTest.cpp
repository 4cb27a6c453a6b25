/*
 * Checks where the drawer puts pictures and texts on the 128 by 128 one-bit page. Each test fills
 * lines of a picture object, renders it and compares the rectangle of lit pixels with a position
 * computed independently here. Pictures are compared exactly. Texts are only required to light
 * something inside their box, since the glyphs depend on the font in use. The box is measured with
 * metrics that must match the drawer's own font, size and resolution.
 */
#include "Quorix/Oled/EdgeLitOledDrawer.h"
#include "Quorix/Oled/EdgeLitOledPicture.h"
#include "Quorix/Rounding.h"
#include "support/OledPictures.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

using namespace Quorix;
using QuorixTest::WhiteIcon;

namespace {

// Vertical reference position of each of the nine lines, used for the text boxes.
constexpr int Anchor[] = {2, 18, 34, 50, 64, 80, 96, 112, 128};

// The smallest rectangle that holds every lit pixel of the area (null when none is lit).
QRect LitBounds(const QImage& image, const QRect& area = QRect(0, 0, 128, 128))
{
    // A null rectangle united with the first lit pixel gives just that pixel, so no special start
    // case is needed.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelIndex(x, y) == 1)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Metrics of the page font as the panel renders it: OledFontName, 92 pixels per inch.
QFontMetrics PageMetrics(const TEdgeLitOledPicture& picture)
{
    // Metrics depend on the resolution of the paint device, so a one-pixel image stands in for the
    // page: 92 / 0.0254 is about 3622 dots per metre.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(3622);
    device.setDotsPerMeterY(3622);
    QFont font(OledFontName);
    font.setPointSize(picture.Size());
    font.setBold(picture.Bold());
    font.setStyleStrategy(QFont::NoAntialias);
    return QFontMetrics(font, &device);
}

// Top of the text box of line n: lines 0 to 3 hang from the anchor, line 4 is centred on it,
// lines 5 to 8 stand on it.
int TextTop(int n, int th)
{
    return n < 4 ? Anchor[n] : n == 4 ? Anchor[n] - int(Round(th / 2.0)) : Anchor[n] - th;
}

QImage Render(const TEdgeLitOledPicture& picture)
{
    return TEdgeLitOledDrawer(picture).Bitmap();
}

} // namespace

TEST(EdgeLitOledDrawer, EmptyPageIsBlack)
{
    const QImage page = Render(TEdgeLitOledPicture());
    EXPECT_EQ(page.size(), QSize(128, 128));
    EXPECT_EQ(page.format(), QImage::Format_Mono);
    EXPECT_TRUE(LitBounds(page).isNull());
}

TEST(EdgeLitOledDrawer, PicturesSitAtTheirLinePositions)
{
    enum Slot { Left, Middle, Right };
    struct Case { int line; Slot slot; int w; int h; QPoint topLeft; };
    const Case cases[] = {
        {0, Middle, 17, 8, {56, 4}},
        {2, Left, 3, 3, {2, 36}},
        {3, Right, 6, 5, {120, 52}},
        {4, Left, 5, 9, {2, 60}},
        {4, Left, 5, 11, {2, 58}},
        {4, Middle, 16, 10, {56, 59}},
        {6, Middle, 16, 6, {56, 88}},
        {8, Right, 7, 10, {119, 116}},
    };
    for (const Case& c : cases) {
        TEdgeLitOledPicture picture;
        TEdgeLitOledLine& line = picture.Lines(c.line);
        const QImage icon = WhiteIcon(c.w, c.h);
        c.slot == Left ? line.SetPictureLeft(icon) : c.slot == Middle ? line.SetPictureMiddle(icon) : line.SetPictureRight(icon);
        EXPECT_EQ(LitBounds(Render(picture)), QRect(c.topLeft, QSize(c.w, c.h))) << c.line << " " << c.slot;
    }
}

TEST(EdgeLitOledDrawer, TextsStayInsideTheirBoxes)
{
    // One letter with an ascender and one with a descender, so that both the top and the bottom of
    // the box are tested.
    const QString text = QStringLiteral("Hg");
    for (int n = 0; n < TEdgeLitOledPicture::LineCount; ++n) {
        for (int slot = 0; slot < 3; ++slot) {
            TEdgeLitOledPicture picture;
            TEdgeLitOledLine& line = picture.Lines(n);
            slot == 0 ? line.SetTextLeft(text) : slot == 1 ? line.SetTextMiddle(text) : line.SetTextRight(text);
            const QFontMetrics metrics = PageMetrics(picture);
            const int tw = metrics.horizontalAdvance(text);
            const int th = metrics.height();
            // Left texts start at 2, right texts end before 126, and middle texts are centred on
            // 64.
            const int x = slot == 0 ? 2 : slot == 1 ? 64 - tw / 2 : 126 - tw;
            const QRect box(x, TextTop(n, th), tw, th);

            const QRect lit = LitBounds(Render(picture));
            EXPECT_FALSE(lit.isNull()) << n << " " << slot;
            EXPECT_TRUE(box.contains(lit)) << n << " " << slot;
        }
    }
}

TEST(EdgeLitOledDrawer, TextsMakeRoomForPicturesOfTheirSlot)
{
    const QString text = QStringLiteral("H");
    struct Case { const char* name; int line; int slot; QSize icon; };
    const Case cases[] = {
        {"left text after a 20-pixel picture", 0, 0, {20, 4}},
        {"middle text below the picture", 1, 1, {10, 6}},
        {"middle text above the picture", 7, 1, {10, 6}},
        {"right text before a 10-pixel picture", 5, 2, {10, 4}},
    };
    for (const Case& c : cases) {
        TEdgeLitOledPicture picture;
        TEdgeLitOledLine& line = picture.Lines(c.line);
        const QFontMetrics metrics = PageMetrics(picture);
        const int tw = metrics.horizontalAdvance(text);
        const int th = metrics.height();
        int x = 0;
        int top = TextTop(c.line, th);
        if (c.slot == 0) {
            line.SetPictureLeft(WhiteIcon(c.icon.width(), c.icon.height()));
            line.SetTextLeft(text);
            // The left margin of 2, the 20-pixel picture and a gap of 5.
            x = 27;
        } else if (c.slot == 1) {
            line.SetPictureMiddle(WhiteIcon(c.icon.width(), c.icon.height()));
            line.SetTextMiddle(text);
            x = 64 - tw / 2;
            // The text gives way by the picture height plus a gap of 5, here 11 pixels: downwards
            // on the upper lines, upwards on the lower ones.
            top += c.line < 4 ? c.icon.height() + 5 : -(c.icon.height() + 5);
        } else {
            line.SetPictureRight(WhiteIcon(c.icon.width(), c.icon.height()));
            line.SetTextRight(text);
            // The right margin at 126 less the gap of 5 is 121, from which the picture and text
            // widths are taken.
            x = 121 - tw - c.icon.width();
        }
        const QRect box(x, top, tw, th);
        QImage page = Render(picture);
        // Blank out the picture, then only the text is left.
        TEdgeLitOledPicture iconOnly;
        // Draws the same picture without the text to find out which pixels belong to it.
        if (c.slot == 0)
            iconOnly.Lines(c.line).SetPictureLeft(line.PictureLeft());
        else if (c.slot == 1)
            iconOnly.Lines(c.line).SetPictureMiddle(line.PictureMiddle());
        else
            iconOnly.Lines(c.line).SetPictureRight(line.PictureRight());
        const QRect iconRect = LitBounds(Render(iconOnly));
        // This also makes the blanking below valid: if the rectangles overlapped, it could erase
        // text pixels and hide a misplaced text.
        EXPECT_FALSE(iconRect.intersects(box)) << c.name;
        for (int y = iconRect.top(); y <= iconRect.bottom(); ++y)
            for (int xx = iconRect.left(); xx <= iconRect.right(); ++xx)
                page.setPixel(xx, y, 0);
        const QRect lit = LitBounds(page);
        EXPECT_FALSE(lit.isNull()) << c.name;
        EXPECT_TRUE(box.contains(lit)) << c.name;
    }
}

TEST(EdgeLitOledDrawer, SizeAndBoldChangeTheText)
{
    // Renders one text and returns the number of lit pixels, with their bounds passed back through
    // the pointer. On a one-bit page the pixel index is 0 or 1, so the sum is the count.
    const auto render = [](int size, bool bold, QRect* bounds) {
        TEdgeLitOledPicture picture;
        picture.SetSize(size);
        picture.SetBold(bold);
        picture.Lines(0).SetTextLeft(QStringLiteral("Living"));
        const QImage page = Render(picture);
        *bounds = LitBounds(page);
        int lit = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                lit += page.pixelIndex(x, y);
        return lit;
    };
    QRect plain, bold, large;
    const int plainLit = render(11, false, &plain);
    const int boldLit = render(11, true, &bold);
    render(20, false, &large);
    // Boldness is judged by the amount of lit pixels, size by the extent of the text.
    EXPECT_GT(boldLit, plainLit);
    EXPECT_GT(large.height(), plain.height());
    EXPECT_GT(large.width(), plain.width());
}
