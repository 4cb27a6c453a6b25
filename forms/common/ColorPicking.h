#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPainter;
class QRect;

// The pieces the colour pickers share: colour words, their hexadecimal text, the gradient bars
// with their slider marks, and the swatch that shows one colour.
namespace Quorix {

// A colour word: red in the lowest byte, then green, then blue; the top byte 0.
constexpr uint32_t ColorWord(int red, int green, int blue)
{
    return uint32_t(red) + 256u * uint32_t(green) + 65536u * uint32_t(blue);
}
// The first word of the text as a hexadecimal number read red, green, blue ("FF8000" is red 255,
// green 128); a trailing "H" is dropped, and a word that is not hexadecimal gives 0.
uint32_t ParseHexColor(const QString& text);
// Six hexadecimal digits, red first.
QString HexColorText(uint32_t color);
// The component at pixel column x of a bar of the width; x is clamped to the bar.
int BarComponent(int x, int width);
// Component 0 red, 1 green, 2 blue of a colour word.
constexpr int ColorComponent(uint32_t color, int component)
{
    return int((color >> (8 * component)) & 0xFF);
}
QColor ColorOf(uint32_t color);

// Fills rect with color and frames it with a black line inside rect; pure black is drawn as a
// checkerboard of single black and white pixels so that it stands out from "nothing".
void PaintColorSwatch(QPainter& painter, const QRect& rect, const QColor& color);

// One gradient bar of the colour picker with its slider mark below it: the bar's component runs
// from 0 at the left to 255 at the right, the other two are those of the colour.
class TColorBar : public QWidget
{
public:
    static constexpr int BarWidth = 185;
    static constexpr int BarHeight = 17;

    // component: 0 red, 1 green, 2 blue.
    TColorBar(QWidget* parent, int component);

    void SetColor(uint32_t color);
    // Raised while the user drags on the bar, with the new component value.
    std::function<void(int value)> OnPick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Pick(int x);

    int FComponent;
    uint32_t FColor = 0;
    bool FLocked = false;
};

} // namespace Quorix
