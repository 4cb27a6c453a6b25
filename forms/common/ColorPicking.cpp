/*
 * Converts colour words to and from text and paints the swatch and gradient bars for picking
 * colours. A bar draws its gradient from the current colour and reports a dragged position through
 * OnPick, without changing that colour itself. The owner has to call SetColor for the mark to
 * move.
 */
#include "forms/common/ColorPicking.h"

#include "Quorix/Rounding.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace Quorix {

namespace {

// Replaces one byte of the word: component 1 of 0x112233 set to 0x80 gives 0x118033. The value
// must lie within 0 to 255, or it spills into the bytes above.
uint32_t ColorBarWithComponent(uint32_t color, int component, int value)
{
    const uint32_t mask = 0xFFu << (8 * component);
    return (color & ~mask) | (uint32_t(value) << (8 * component));
}

constexpr int ColorBarMarkHeight = 10;
constexpr int ColorBarMarkHalfWidth = 5;

QImage ColorSwatchCheckerboard()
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
    // Ties the checkerboard to the swatch's corner, so the pattern looks the same wherever the
    // swatch stands.
    painter.setBrushOrigin(rect.topLeft());
    const bool black = color.red() == 0 && color.green() == 0 && color.blue() == 0;
    if (black)
        painter.fillRect(rect, QBrush(ColorSwatchCheckerboard()));
    else
        painter.fillRect(rect, QColor(color.red(), color.green(), color.blue()));
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's size, hence the smaller
    // rectangle.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

QColor ColorOf(uint32_t color)
{
    return QColor(ColorComponent(color, 0), ColorComponent(color, 1), ColorComponent(color, 2));
}

// The text has red first but the word has red lowest, so the bytes are swapped: "FF8000h" gives
// 0x0080FF. Empty text or a number beyond 32 bits gives 0, the same as black.
uint32_t ParseHexColor(const QString& text)
{
    QString word = text.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (word.endsWith(QLatin1Char('H'), Qt::CaseInsensitive))
        word.chop(1);
    bool ok = false;
    const uint32_t number = word.isEmpty() ? 0 : word.toUInt(&ok, 16);
    if (!ok)
        return 0;
    const int blue = int(number & 0xFF);
    const int green = int((number >> 8) & 0xFF);
    const int red = int((number >> 16) & 0xFF);
    return ColorWord(red, green, blue);
}

QString HexColorText(uint32_t color)
{
    return QStringLiteral("%1%2%3")
        .arg(ColorComponent(color, 0), 2, 16, QLatin1Char('0'))
        .arg(ColorComponent(color, 1), 2, 16, QLatin1Char('0'))
        .arg(ColorComponent(color, 2), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Column 93 of a bar 185 wide gives 93 / 185 * 255, rounded to 128. Column 185, one past the last
// pixel, gives 255.
int BarComponent(int x, int width)
{
    if (width <= 0)
        return 0;
    const int clamped = std::clamp(x, 0, width);
    return int(Round(double(clamped) / width * 255));
}

TColorBar::TColorBar(QWidget* parent, int component) : QWidget(parent), FComponent(component)
{
    // Half a mark is left free on both sides, so the triangle has room at 0 and 255. The mouse
    // handlers subtract this offset again.
    setFixedSize(BarWidth + 2 * ColorBarMarkHalfWidth, BarHeight + ColorBarMarkHeight);
    setCursor(Qt::CrossCursor);
}

void TColorBar::SetColor(uint32_t color)
{
    FColor = color;
    update();
}

void TColorBar::paintEvent(QPaintEvent*)
{
    // One row of pixels is enough, as drawImage stretches it to the bar's height.
    QImage bar(BarWidth, 1, QImage::Format_RGB32);
    for (int x = 0; x < BarWidth; ++x)
        bar.setPixelColor(x, 0, ColorOf(ColorBarWithComponent(FColor, FComponent, BarComponent(x, BarWidth))));
    QPainter painter(this);
    painter.drawImage(QRect(ColorBarMarkHalfWidth, 0, BarWidth, BarHeight), bar);
    // The mark: a small triangle pointing up at the chosen value.
    const int x = ColorBarMarkHalfWidth + int(Round(ColorComponent(FColor, FComponent) / 255.0 * BarWidth));
    const QPoint mark[] = {{x, BarHeight + 1},
                           {x - ColorBarMarkHalfWidth, BarHeight + ColorBarMarkHeight - 1},
                           {x + ColorBarMarkHalfWidth, BarHeight + ColorBarMarkHeight - 1}};
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(mark, 3);
}

// Only starts the drag; the value is reported on a move or on release, so a plain click picks when
// the button comes up.
void TColorBar::mousePressEvent(QMouseEvent*)
{
    FLocked = true;
}

void TColorBar::mouseMoveEvent(QMouseEvent* event)
{
    if (FLocked)
        Pick(event->position().toPoint().x() - ColorBarMarkHalfWidth);
}

void TColorBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!FLocked)
        return;
    FLocked = false;
    Pick(event->position().toPoint().x() - ColorBarMarkHalfWidth);
}

void TColorBar::Pick(int x)
{
    if (OnPick)
        OnPick(BarComponent(x, BarWidth));
}

} // namespace Quorix
