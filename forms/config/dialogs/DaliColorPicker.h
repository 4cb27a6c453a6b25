#pragma once

#include <QColor>
#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace Quorix {

class TDaliChannel;

// A hue and saturation disc with a crosshair; the colour's value stays as it was set. The user's
// clicks and drags change the colour and call Changed; SetColor does not.
class THsvColorWheel : public QWidget
{
public:
    explicit THsvColorWheel(QWidget* parent = nullptr);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    std::function<void()> Changed;

    QSize sizeHint() const override { return {160, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PickAt(const QPointF& position);

    QColor FColor = Qt::black;
};

// "DALI Colour picker": a colour of red, green, blue and white bytes, 255 masking a channel. The
// caller sets Device, then R, G, B and W in this order, runs the dialog and, after OK, reads R, G,
// B and W. Sends at once: "T" (the colour at level 254 to Device).
class TDaliColorPickerDialog : public QDialog
{
public:
    explicit TDaliColorPickerDialog(QWidget* owner);

    TDaliChannel* Device() const { return FDevice; }
    void SetDevice(TDaliChannel* device) { FDevice = device; }
    uint8_t R() const { return FRed; }
    uint8_t G() const { return FGreen; }
    uint8_t B() const { return FBlue; }
    uint8_t W() const { return FWhite; }
    void SetR(uint8_t value);
    void SetG(uint8_t value);
    void SetB(uint8_t value);
    void SetW(uint8_t value);

private:
    void SetColorByte(QCheckBox& mask, uint8_t& stored, uint8_t value);
    void WheelChanged();
    void RgbEdited(const QString& text);
    void WhiteEdited(const QString& text);
    void WhiteBarChanged(int value);
    void RgbMaskClicked();
    void WhiteMaskClicked();
    void Recompute();

    TDaliChannel* FDevice = nullptr;
    uint8_t FRed = 0;
    uint8_t FGreen = 0;
    uint8_t FBlue = 0;
    uint8_t FWhite = 0;
    THsvColorWheel* FWheel;
    QSlider* FWhiteBar;
    QLabel* FPreview;
    QLineEdit* FRgb;
    QLineEdit* FWhiteText;
    QCheckBox* FRMasked;
    QCheckBox* FGMasked;
    QCheckBox* FBMasked;
    QCheckBox* FWhiteMasked;
    QLineEdit* FRgbw;
};

} // namespace Quorix
