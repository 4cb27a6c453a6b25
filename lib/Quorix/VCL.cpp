/*
 * Paints arrows with an optional caption box, and the entries of a palette drop-down list, onto a
 * QPainter supplied by the caller. Each arrow shape is built around the origin from its sizes,
 * then turned and moved to its end of the line. The renderer sets the pen and brush that the
 * shapes use and draws the line after them. The caption box comes last, and its size depends on
 * the pen that the arrow leaves behind. Palette entries are drawn independently of the arrows.
 */
#include "Quorix/VCL.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Quorix {

// The entry that stands for "no colour" in a panel's palette list.
constexpr int NoFeedbackPaletteIndex = 31;

std::vector<QPoint> TArrowShape::Polygon(QPoint point, double angle)
{
    // The size setters only store numbers, so the corners are rebuilt on each call to pick up the
    // current sizes.
    BuildShape();
    std::vector<QPoint> points;
    points.reserve(FShape.size());
    for (const QPoint& p : FShape)
        points.push_back(OffsetPoint(RotatePoint(p, angle), point));
    return points;
}

void TArrowShape::DrawTo(QPainter& canvas, QPoint point, double angle)
{
    const std::vector<QPoint> points = Polygon(point, angle);
    canvas.drawPolygon(points.data(), int(points.size()));
}

QPoint TArrowShape::RotatePoint(QPoint point, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // With y growing downwards, a positive angle turns clockwise on the screen: the tip (0, -10)
    // turned by a quarter becomes (10, 0) and points right.
    return QPoint(int(Round(point.x() * c - point.y() * s)), int(Round(point.y() * c + point.x() * s)));
}

void TArrowHead::BuildShape()
{
    const int halfWidth = FWidth / 2;
    const int halfLength = FLength / 2;
    // The origin is the middle of the length, not the tip. The default sizes give (0, -10), (5,
    // 10) and (-5, 10), so the tip reaches 10 pixels beyond the point it is drawn at. Odd sizes
    // lose a pixel in the halving.
    FShape = {QPoint(0, -halfLength), QPoint(halfWidth, halfLength), QPoint(-halfWidth, halfLength)};
}

void TArrowTail::BuildShape()
{
    const int s = FSize / 2;
    // Size 10 gives a base from (-5, 5) to (5, 5), walls up to y = 0 and the roof at (0, -5); the
    // sixth corner repeats the first to close the outline.
    FShape = {QPoint(-s, s), QPoint(s, s), QPoint(s, 0), QPoint(0, -s), QPoint(-s, 0), QPoint(-s, s)};
}

QRect TArrowTail::CircleRect(QPoint point) const
{
    const int s = FSize / 2;
    return QRect(point.x() - s, point.y() - s, 2 * s, 2 * s);
}

void TArrowTail::DrawTo(QPainter& canvas, QPoint point, double angle)
{
    if (FStyle == TArrowTailStyle::atSquare)
        TArrowShape::DrawTo(canvas, point, angle);
    else
        canvas.drawEllipse(CircleRect(point));
}

double TArrowRenderer::GetAngle(QPoint fromPoint, QPoint toPoint)
{
    // atan2 gives 0 for a line to the right, but the head points up at angle 0, hence the added
    // quarter turn. y must be the first argument. Equal points give the angle of a line to the
    // right.
    return std::atan2(double(toPoint.y() - fromPoint.y()), double(toPoint.x() - fromPoint.x())) + 1.57079633;
}

void TArrowRenderer::DrawArrow(QPainter& canvas, QPoint fromPoint, bool reverse, const QColor& color, QPoint toPoint)
{
    const double angle = GetAngle(fromPoint, toPoint);
    QPen pen(color, 1, Qt::SolidLine);
    canvas.setPen(pen);
    canvas.setBrush(QBrush(color, Qt::SolidPattern));
    if (reverse) {
        FHead.DrawTo(canvas, fromPoint, -angle);
        FTail.DrawTo(canvas, toPoint, angle);
    } else {
        FHead.DrawTo(canvas, toPoint, angle);
        FTail.DrawTo(canvas, fromPoint, angle);
    }
    // The head and tail are outlined at width 1; only the line is drawn at width 2. The wider pen
    // stays set, and TArrowLabel::DrawTo reads it.
    pen.setWidth(2);
    canvas.setPen(pen);
    canvas.drawLine(fromPoint, toPoint);
}

QRect TArrowLabel::TextRect(QPoint point, QSize textSize)
{
    const int halfWidth = textSize.width() / 2;
    const int halfHeight = textSize.height() / 2;
    // Doubling the halves keeps the rectangle symmetrical about the point, so a text 25 wide gets
    // 24.
    return QRect(point.x() - halfWidth, point.y() - halfHeight, 2 * halfWidth, 2 * halfHeight);
}

QRect TArrowLabel::BoxRect(QPoint point, QSize textSize, int penWidth) const
{
    const int dx = FPadding + penWidth + 4;
    const int dy = FPadding + penWidth - 2;
    return TextRect(point, textSize).adjusted(-dx, -dy, dx, dy);
}

void TArrowLabel::DrawTo(QPainter& canvas, QPoint point, const QString& caption, const QColor& color)
{
    // The width must be read before the next line replaces the pen. After an arrow it is 2, so
    // with the default padding the box extends 8 pixels beyond the text at each side and 2 above
    // and below.
    const int penWidth = canvas.pen().width();
    canvas.setPen(QPen(color, 1, Qt::SolidLine));
    canvas.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    const QFontMetrics metrics(canvas.font());
    const QSize textSize(metrics.horizontalAdvance(caption), metrics.height());
    // Right and bottom of the box are exclusive, as a stroked QRect covers one pixel more.
    const QRect box = BoxRect(point, textSize, penWidth);
    canvas.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect text = TextRect(point, textSize);
    canvas.setPen(QPen(Qt::black));
    // drawText places the baseline at the given point, so the ascent is added to reach it from the
    // top of the text.
    canvas.drawText(QPoint(text.left() - 1, text.top() - 1 + metrics.ascent()), caption);
}

QPoint TLabeledArrowRenderer::GetLabelPoint(QPoint fromPoint, QPoint toPoint)
{
    return QPoint((fromPoint.x() + toPoint.x()) / 2, (fromPoint.y() + toPoint.y()) / 2);
}

void TLabeledArrowRenderer::DrawArrow(QPainter& canvas, QPoint fromPoint, bool reverse, const QString& caption,
                                      const QColor& color, QPoint toPoint)
{
    // The arrow must come first: the label's white box then covers the middle of the line, and its
    // size follows from the pen left here.
    TArrowRenderer::DrawArrow(canvas, fromPoint, reverse, color, toPoint);
    FLabel.DrawTo(canvas, GetLabelPoint(fromPoint, toPoint), caption, color);
}

QString ColorPaletteItemText(const TColorPalettes& palettes, int index)
{
    // The lookup precedes the test for the special entry, so that entry must exist in the list as
    // well.
    const TColorPalette& entry = palettes.Item(index);
    if (index == NoFeedbackPaletteIndex)
        return Tr("Quorix.VCL", "No feedback");
    return Format(Tr("Quorix.VCL", "%d. %s"), {index + 1, entry.Name()});
}

namespace {

// Black and white pixels, black first, switching after every pixel down each column and once more
// at the end of each column.
QImage BlackSwatchPattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    bool black = true;
    for (int x = 0; x < size.width(); ++x) {
        for (int y = 0; y < size.height(); ++y) {
            image.setPixel(x, y, black ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            black = !black;
        }
        // The extra switch starts the next column in the other colour when the height is even,
        // which gives a checkerboard. With an odd height each column starts black, which gives
        // horizontal stripes.
        black = !black;
    }
    return image;
}

} // namespace

void DrawColorPaletteItem(QPainter& canvas, const QRect& rect, const TColorPalettes& palettes, int index)
{
    // Both lookups come before save, so an index that raises leaves no saved state behind on the
    // painter.
    const QString text = ColorPaletteItemText(palettes, index);
    const TColorPalette& entry = palettes.Item(index);
    const int left = rect.x();
    const int top = rect.y();
    // This is one past the last row, unlike QRect::bottom. The swatch height is thus the row
    // height less 6, held at 0 for very low rows.
    const int bottom = rect.y() + rect.height();
    const QRect swatch(left + 3, top + 3, 12, std::max(0, bottom - 3 - (top + 3)));

    canvas.save();
    if (entry.GetColor() != 0)
        canvas.fillRect(swatch, QColor(entry.Red(), entry.Green(), entry.Blue()));
    else
        canvas.drawImage(swatch.topLeft(), BlackSwatchPattern(swatch.size()));
    canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(swatch.adjusted(0, 0, -1, -1));
    // Restoring brings back the caller's pen, which the text below is drawn in, instead of the
    // black one of the frame.
    canvas.restore();

    canvas.drawText(QRect(left + 22, top, 90, rect.height()), Qt::AlignLeft | Qt::AlignTop, text);
}

} // namespace Quorix
