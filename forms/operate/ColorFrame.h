#pragma once

#include "forms/common/ColorPicking.h"
#include "forms/operate/OperationFrame.h"

#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace Quorix {

// The white byte for a track-bar position 0 to 100: 0 to 127.
uint8_t WhiteByte(int percentage);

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
