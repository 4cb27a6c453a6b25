/*
 * Paints a colour as a framed swatch, both for TColorSwatch, which repaints itself from its stored
 * colour, and for callers with a painter of their own.
 */
#include "forms/config/pages/ColorSwatch.h"

#include <QImage>
#include <QPainter>
#include <QRect>

namespace Quorix {

namespace {

QImage SwatchCheckerboard()
{
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.setPixel(0, 0, qRgb(0, 0, 0));
    tile.setPixel(1, 1, qRgb(0, 0, 0));
    tile.setPixel(1, 0, qRgb(255, 255, 255));
    tile.setPixel(0, 1, qRgb(255, 255, 255));
    return tile;
}

} // namespace

void PaintColorSwatch(QPainter& painter, const QRect& rect, const QColor& color)
{
    painter.save();
    // Starts the checkerboard at the swatch's own corner, wherever the swatch lies.
    painter.setBrushOrigin(rect.topLeft());
    const bool black = color.red() == 0 && color.green() == 0 && color.blue() == 0;
    if (black)
        painter.fillRect(rect, QBrush(SwatchCheckerboard()));
    else
        painter.fillRect(rect, QColor(color.red(), color.green(), color.blue()));
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so a 48 by 48 swatch is
    // outlined as 47 by 47 to stay inside.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

TColorSwatch::TColorSwatch(QWidget* parent) : QFrame(parent) {}

void TColorSwatch::SetColor(const QColor& color)
{
    FColor = color;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintColorSwatch(painter, rect(), FColor);
}

} // namespace Quorix
