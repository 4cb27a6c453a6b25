#pragma once

#include <QColor>
#include <QFrame>

class QPainter;
class QRect;

// How the colour pages show one colour: the colour framed black, pure black as a checkerboard of
// single black and white pixels so that it stands out from "nothing".
namespace Quorix {

// Fills rect with color (the checkerboard for black) and frames it with a black line inside rect.
void PaintColorSwatch(QPainter& painter, const QRect& rect, const QColor& color);

// A box that shows one colour as a swatch.
class TColorSwatch : public QFrame
{
public:
    explicit TColorSwatch(QWidget* parent = nullptr);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);

    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FColor = Qt::black;
};

} // namespace Quorix
