/*
 * Keeps one colour and repaints the whole box with it through PaintColorSwatch whenever Qt asks
 * for a paint.
 */
#include "forms/config/framework/ColorSwatch.h"

#include <QPainter>

namespace Quorix {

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
