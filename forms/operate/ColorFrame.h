#pragma once

#include "forms/operate/OperationFrame.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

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
// The white byte for a track-bar position 0 to 100: 0 to 127.
uint8_t WhiteByte(int percentage);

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

// The colour preview: the colour, or black and white pixels for black, in a black frame.
class TColorPreview : public QWidget
{
public:
    explicit TColorPreview(QWidget* parent);
    void SetColor(uint32_t color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t FColor = 0;
};

// The frame of the colour channels: a small colour picker, a white level for RGBW channels, and
// "Preview color", which sends the colour to the checked colour channels.
class TRGBOperationDialog : public TBaseOperationDialog
{
public:
    TRGBOperationDialog(QWidget* parent, bool whiteEnabled);

    void ExecuteOperation(const TChannelArray& channels) override;
    bool ChannelSupported(TChannel& channel) const override;
    uint32_t Color() const { return FColor; }

private:
    void NumbersChanged();
    void HexChanged(const QString& text);
    void ShowColor(bool setNumbers, bool setHex);

    uint32_t FColor = 0;
    bool FWhiteEnabled;
    bool FLoading = true;
    TColorBar* FBars[3];
    QSpinBox* FNumbers[3];
    QLineEdit* FHex;
    TColorPreview* FPreview;
    QSlider* FWhite;
    QLabel* FWhiteValue;
};

} // namespace Quorix
