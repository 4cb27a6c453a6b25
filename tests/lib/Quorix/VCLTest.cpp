/*
 * Checks the arrow drawing and the palette list items, partly by computed geometry and partly by
 * pixels. Geometry tests compare points and rectangles exactly, without a painter. Pixel tests
 * paint on a transparent TVclCanvas and then probe single points or the bounds of all that was
 * painted. An arrow has a head at one end, a tail at the other, a line between and, in the
 * labelled renderer, a caption box painted over the middle.
 */
#include "Quorix/ColorPalette.h"
#include "Quorix/Exception.h"
#include "Quorix/VCL.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

using namespace Quorix;

namespace {

// A transparent canvas whose point (0, 0) lies at origin, so that marks left of or above the
// arrow's start can be seen.
struct TVclCanvas
{
    // With the defaults, x may run from -30 to 129 and y from -30 to 29, room for an arrow 100
    // long with its head and tail.
    explicit TVclCanvas(QSize size = QSize(160, 60), QPoint origin = QPoint(30, 30))
        : Image(size, QImage::Format_ARGB32), Origin(origin)
    {
        // A new QImage has undefined pixels; Painted and PaintedBounds depend on alpha 0 wherever
        // nothing was drawn.
        Image.fill(Qt::transparent);
    }

    // Any alpha above 0 counts, so a faint edge pixel is painted too. The point must lie inside
    // the image once Origin is added.
    bool Painted(int x, int y) const { return qAlpha(Image.pixel(Origin.x() + x, Origin.y() + y)) != 0; }
    QRgb Pixel(int x, int y) const { return Image.pixel(Origin.x() + x, Origin.y() + y); }

    template <typename Paint>
    void Draw(Paint paint)
    {
        // The painter lives only for this call, so painting has ended before the image is read. A
        // painter setting does not carry over to the next Draw.
        QPainter painter(&Image);
        painter.translate(Origin);
        paint(painter);
    }

    // The bounding box of every painted pixel, in canvas coordinates.
    QRect PaintedBounds() const
    {
        // Uniting a null rectangle with another gives the other, so the first painted pixel starts
        // the box and an empty canvas returns a null one.
        QRect bounds;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (qAlpha(Image.pixel(x, y)) != 0)
                    bounds |= QRect(x - Origin.x(), y - Origin.y(), 1, 1);
        return bounds;
    }

    QImage Image;
    QPoint Origin;
};

struct THeadCase
{
    QPoint From;
    QPoint To;
    bool Reverse;
    // Compared in this order, so a polygon with the same corners listed differently fails.
    std::vector<QPoint> Head; // tip, then the two base corners
};

} // namespace

TEST(ArrowRenderer, HeadSitsBeyondTheEndAndPointsAlongTheLine)
{
    // The head is 20 long and 10 wide, centred on the line's end: for (100, 0) the tip is at 110
    // and the base at 90, 5 to either side.
    const std::vector<THeadCase> cases = {
        {{0, 0}, {100, 0}, false, {{110, 0}, {90, 5}, {90, -5}}},
        {{0, 0}, {100, 0}, true, {{-10, 0}, {10, -5}, {10, 5}}},
        {{0, 0}, {0, 100}, false, {{0, 110}, {-5, 90}, {5, 90}}},
        {{100, 0}, {0, 0}, false, {{-10, 0}, {10, -5}, {10, 5}}},
    };
    for (const THeadCase& c : cases) {
        TArrowHead head;
        const double angle = TArrowRenderer::GetAngle(c.From, c.To);
        // Reversing moves the head to From and negates the angle. The second case thus gives the
        // same triangle as the fourth, whose line runs the other way.
        const QPoint at = c.Reverse ? c.From : c.To;
        EXPECT_EQ(head.Polygon(at, c.Reverse ? -angle : angle), c.Head)
            << c.From.x() << "," << c.From.y() << " -> " << c.To.x() << "," << c.To.y() << " reverse " << c.Reverse;
    }
}

TEST(ArrowRenderer, DrawsHeadTailAndLineInTheColour)
{
    TVclCanvas canvas;
    TArrowRenderer renderer;
    canvas.Draw([&](QPainter& p) { renderer.DrawArrow(p, QPoint(0, 0), false, Qt::red, QPoint(100, 0)); });
    EXPECT_EQ(canvas.Pixel(110, 0), qRgb(255, 0, 0)); // the tip
    EXPECT_FALSE(canvas.Painted(112, 0));
    // The circle has radius 5 about the start. The unpainted probes here stay 2 beyond the
    // outline, which leaves room for the pen's width.
    EXPECT_TRUE(canvas.Painted(-5, 0)); // the tail's circle
    EXPECT_FALSE(canvas.Painted(-7, 0));
    EXPECT_TRUE(canvas.Painted(50, 0)); // the line

    TVclCanvas reversed;
    reversed.Draw([&](QPainter& p) { renderer.DrawArrow(p, QPoint(0, 0), true, Qt::red, QPoint(100, 0)); });
    EXPECT_TRUE(reversed.Painted(-10, 0));
    EXPECT_FALSE(reversed.Painted(-12, 0));
    // Reversed, head and tail change places: the circle about (100, 0) reaches 105, and nothing is
    // painted at 110.
    EXPECT_TRUE(reversed.Painted(105, 0));
    EXPECT_FALSE(reversed.Painted(110, 0));
}

TEST(ArrowTail, CircleKeepsItsPlaceWhateverTheAngleAndSquareTurns)
{
    TArrowTail tail;
    EXPECT_EQ(tail.CircleRect(QPoint(20, 20)), QRect(15, 15, 10, 10));
    QRect first;
    for (double angle : {0.0, 0.7, 2.5}) {
        TVclCanvas canvas;
        canvas.Draw([&](QPainter& p) {
            p.setPen(Qt::black);
            p.setBrush(Qt::black);
            tail.DrawTo(p, QPoint(0, 0), angle);
        });
        const QRect bounds = canvas.PaintedBounds();
        EXPECT_EQ(bounds.center(), QPoint(0, 0)) << angle;
        // One pixel of tolerance, since the outline's width and rasterising can shift the edge.
        EXPECT_NEAR(bounds.width(), 10, 1) << angle;
        // The first angle sets the reference that the later ones must match exactly.
        if (first.isNull())
            first = bounds;
        EXPECT_EQ(bounds, first) << angle;
    }

    tail.SetStyle(TArrowTailStyle::atSquare);
    // Five corners with a point at the top; the first is repeated to close the outline.
    const std::vector<QPoint> upright = {{-5, 5}, {5, 5}, {5, 0}, {0, -5}, {-5, 0}, {-5, 5}};
    EXPECT_EQ(tail.Polygon(QPoint(0, 0), 0), upright);
    // Half a turn about (10, 20) maps (x, y) to (10 - x, 20 - y), so (-5, 5) becomes (15, 15).
    // Points are rounded, so the inexact pi leaves no trace.
    const std::vector<QPoint> turned = {{15, 15}, {5, 15}, {5, 20}, {10, 25}, {15, 20}, {15, 15}};
    EXPECT_EQ(tail.Polygon(QPoint(10, 20), 3.14159265358979), turned);
}

TEST(ArrowLabel, SitsInTheMiddleOfTheLine)
{
    // Coordinates are halved toward zero, also below zero.
    EXPECT_EQ(TLabeledArrowRenderer::GetLabelPoint(QPoint(0, 0), QPoint(101, 51)), QPoint(50, 25));
    // Rounding down would give -51 and -26 instead.
    EXPECT_EQ(TLabeledArrowRenderer::GetLabelPoint(QPoint(0, 0), QPoint(-101, -51)), QPoint(-50, -25));

    // Half the size, 10 and 5, is taken off the centre and then doubled, so an odd size loses one:
    // 21 by 11 becomes 20 by 10.
    EXPECT_EQ(TArrowLabel::TextRect(QPoint(50, 25), QSize(21, 11)), QRect(40, 20, 20, 10));
    // Each side moves out by the amounts named below, here 8 and 2: 40 - 8 = 32 and 20 + 16 = 36
    // across, 20 - 2 = 18 and 10 + 4 = 14 down.
    TArrowLabel label;
    // After an arrow the pen is 2 wide: the box grows by Padding + 6 and Padding.
    EXPECT_EQ(label.BoxRect(QPoint(50, 25), QSize(21, 11), 2), QRect(32, 18, 36, 14));
    label.SetPadding(0);
    // A pen one narrower takes 1 off each side: 5 outward across, and 1 inward down, so the box is
    // lower than the text rectangle.
    EXPECT_EQ(label.BoxRect(QPoint(50, 25), QSize(21, 11), 1), QRect(35, 21, 30, 8));
}

TEST(ArrowLabel, BoxHidesTheLineUnderTheCaption)
{
    TVclCanvas canvas(QSize(200, 80), QPoint(20, 20));
    TLabeledArrowRenderer renderer;
    canvas.Draw([&](QPainter& p) { renderer.DrawArrow(p, QPoint(0, 20), false, QStringLiteral("On"), Qt::blue, QPoint(140, 20)); });
    // The box depends on the text's size, so it is measured with a painter's default font on the
    // same image.
    const QFontMetrics metrics(QPainter(&canvas.Image).font());
    const QRect box = renderer.Label().BoxRect(QPoint(70, 20), QSize(metrics.horizontalAdvance(QStringLiteral("On")), metrics.height()), 2);
    // The box has a border in the line's colour and a white inside; on row 20 the line would
    // otherwise show through.
    EXPECT_EQ(canvas.Pixel(box.left(), 20), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(box.left() + 1, 20), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(box.left() - 3, 20), qRgb(0, 0, 255)); // the line outside the box
}

TEST(ColorPaletteItem, TextNamesTheEntryOrNoFeedback)
{
    TColorPalettes palettes(32);
    // The last of the 32 entries reads as no feedback; the others are numbered from 1, so index 5
    // shows 6.
    EXPECT_EQ(ColorPaletteItemText(palettes, 31), QStringLiteral("No feedback"));
    EXPECT_EQ(ColorPaletteItemText(palettes, 0), QStringLiteral("1. ") + palettes.Item(0).Name());
    EXPECT_EQ(ColorPaletteItemText(palettes, 5), QStringLiteral("6. ") + palettes.Item(5).Name());
    EXPECT_THROW(ColorPaletteItemText(palettes, 32), Exception);
}

TEST(ColorPaletteItem, SwatchShowsTheColourOrAPatternForBlack)
{
    TColorPalettes palettes(16);
    palettes.Item(0).SetInitial(QStringLiteral("Black"), 0, 0, 0, 0, 0);
    palettes.Item(1).SetInitial(QStringLiteral("Red"), 32, 255, 0, 0, 0);
    const QRect item(0, 0, 120, 20); // swatch from (3, 3) to (14, 16)

    TVclCanvas red(QSize(120, 20), QPoint(0, 0));
    red.Draw([&](QPainter& p) { DrawColorPaletteItem(p, item, palettes, 1); });
    EXPECT_EQ(red.Pixel(3, 3), qRgb(0, 0, 0)); // frame
    EXPECT_EQ(red.Pixel(14, 16), qRgb(0, 0, 0));
    // The frame includes column 14, so column 15 is the first one outside the swatch.
    EXPECT_FALSE(red.Painted(15, 10));
    EXPECT_EQ(red.Pixel(8, 10), qRgb(255, 0, 0));

    TVclCanvas black(QSize(120, 20), QPoint(0, 0));
    black.Draw([&](QPainter& p) { DrawColorPaletteItem(p, item, palettes, 0); });
    // Fourteen rows a column give a chequer pattern, black where the swatch starts.
    EXPECT_EQ(black.Pixel(4, 4), qRgb(0, 0, 0));
    // The neighbours below and to the right are white and the diagonal one is black again, which
    // tells a chequer from stripes.
    EXPECT_EQ(black.Pixel(4, 5), qRgb(255, 255, 255));
    EXPECT_EQ(black.Pixel(5, 4), qRgb(255, 255, 255));
    EXPECT_EQ(black.Pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(black.Pixel(14, 10), qRgb(0, 0, 0)); // frame
}
