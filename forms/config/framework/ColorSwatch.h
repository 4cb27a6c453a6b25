#pragma once

#include "forms/common/ColorPicking.h"

#include <QColor>
#include <QFrame>

// How the colour pages show one colour: the colour framed black, pure black as a checkerboard of
// single black and white pixels so that it stands out from "nothing" (PaintColorSwatch).
namespace Quorix {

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
