#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace Quorix {

class TColorPalettes;

// A polygon in its own coordinates, drawn turned by an angle around a point.
class TArrowShape
{
public:
    virtual ~TArrowShape() = default;

    // Fills the shape, turned by angle (radians) and moved to point, with the painter's pen and
    // brush.
    virtual void DrawTo(QPainter& canvas, QPoint point, double angle);
    // The corners that DrawTo fills.
    std::vector<QPoint> Polygon(QPoint point, double angle);

protected:
    explicit TArrowShape(int numPoints) : FShape(std::size_t(numPoints)) {}

    // Fills FShape from the shape's sizes.
    virtual void BuildShape() = 0;
    // x' = x cos a - y sin a, y' = y cos a + x sin a, each rounded halves to even.
    static QPoint RotatePoint(QPoint point, double angle);
    static QPoint OffsetPoint(QPoint point, QPoint offset) { return point + offset; }

    std::vector<QPoint> FShape;
};

// A triangle whose tip points to negative y at angle 0.
class TArrowHead : public TArrowShape
{
public:
    TArrowHead() : TArrowShape(3) {}

    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    int Length() const { return FLength; }
    void SetLength(int value) { FLength = value; }

protected:
    void BuildShape() override;

private:
    int FWidth = 10;
    int FLength = 20;
};

enum class TArrowTailStyle : uint8_t { atCircle = 0, atSquare = 1 };

// The mark at the start of an arrow: a circle, or a small house shape that turns with the arrow.
class TArrowTail : public TArrowShape
{
public:
    TArrowTail() : TArrowShape(6) {}

    int Size() const { return FSize; }
    void SetSize(int value) { FSize = value; }
    TArrowTailStyle Style() const { return FStyle; }
    void SetStyle(TArrowTailStyle value) { FStyle = value; }

    // A circle does not turn: the ellipse of the square whose corners lie Size div 2 from the point.
    void DrawTo(QPainter& canvas, QPoint point, double angle) override;
    QRect CircleRect(QPoint point) const;

protected:
    void BuildShape() override;

private:
    int FSize = 10;
    TArrowTailStyle FStyle = TArrowTailStyle::atCircle;
};

// The arrow from an initiator to a subject: a head at one end, a tail at the other and a line
// between them.
class TArrowRenderer
{
public:
    virtual ~TArrowRenderer() = default;

    TArrowHead& Head() { return FHead; }
    TArrowTail& Tail() { return FTail; }

    // The head at toPoint and the tail at fromPoint; reversed, the head at fromPoint, turned by the
    // negated angle (which points along the line for horizontal arrows), and the tail at toPoint.
    // Leaves the pen at width 2.
    void DrawArrow(QPainter& canvas, QPoint fromPoint, bool reverse, const QColor& color, QPoint toPoint);

    // The direction of the line plus a quarter turn: the angle at which the head points from
    // fromPoint to toPoint.
    static double GetAngle(QPoint fromPoint, QPoint toPoint);

private:
    TArrowHead FHead;
    TArrowTail FTail;
};

// The caption box in the middle of a labelled arrow.
class TArrowLabel
{
public:
    void SetPadding(int value) { FPadding = value; }

    // A white box framed in the colour with the caption in black, centred on the point. The box
    // grows with the pen's width at entry.
    void DrawTo(QPainter& canvas, QPoint point, const QString& caption, const QColor& color);

    // The caption's rectangle: the point widened by half the text's width and height.
    static QRect TextRect(QPoint point, QSize textSize);
    // The box: the caption's rectangle widened by Padding + penWidth + 4 horizontally and
    // Padding + penWidth - 2 vertically.
    QRect BoxRect(QPoint point, QSize textSize, int penWidth) const;

private:
    int FPadding = 2;
};

class TLabeledArrowRenderer : public TArrowRenderer
{
public:
    TArrowLabel& Label() { return FLabel; }

    // The arrow, then the caption box at the label point.
    void DrawArrow(QPainter& canvas, QPoint fromPoint, bool reverse, const QString& caption, const QColor& color,
                   QPoint toPoint);

    // The middle of the line, each coordinate halved toward zero.
    static QPoint GetLabelPoint(QPoint fromPoint, QPoint toPoint);

private:
    TArrowLabel FLabel;
};

// The text of a palette drop-down entry: "No feedback" for entry 31, else "%d. %s" of the entry's
// number (index + 1) and name. Raises for an index outside the list.
QString ColorPaletteItemText(const TColorPalettes& palettes, int index);

// One entry of a palette drop-down list: a framed colour swatch (black entries as a black and white
// pattern) and the entry's text in the painter's pen, without background.
void DrawColorPaletteItem(QPainter& canvas, const QRect& rect, const TColorPalettes& palettes, int index);

} // namespace Quorix
