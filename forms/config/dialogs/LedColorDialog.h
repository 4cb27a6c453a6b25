#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace Quorix {

class TColorBar;
class TColorPalette;
class TColorSwatch;
class TModule;

// Leaves out ";" and line breaks, and says so: a palette entry's name and remark are fields of one
// line of the palette file.
void AttachPaletteTextRules(QLineEdit& edit);

// "Color picker": edits one palette entry of a module (its colour with gradient bars, numbers and
// a hexadecimal field, its white or brightness, name and remark) and lights the module with the
// colour under edit. Sends at once: the preview (btnSet; online only): for the LED dimmer the
// colour to its colour channel in use, which is given back the colour it last reported when the
// dialog closes; for the panels the palette colour and the preview of it, switched off when the
// dialog closes.
class TLedColorDialog : public QDialog
{
public:
    TLedColorDialog(QWidget* owner, TModule& module, int paletteIndex, bool whiteShown, bool brightnessShown);
    ~TLedColorDialog() override;

    // Loads the dialog from the entry.
    void SetColorPalette(const TColorPalette& entry);
    // A new editable entry built from the dialog.
    std::unique_ptr<TColorPalette> ColorPalette() const;

private:
    QWidget* CreateColorRows();
    QWidget* CreateLevelRow(const QString& caption, const char* name, QSlider*& bar, QLabel*& value);
    void NumbersChanged();
    void HexChanged(const QString& text);
    void ShowColor(bool setNumbers, bool setHex);
    void Preview();
    void EndPreview();

    TModule& FModule;
    int FPaletteIndex;
    bool FWhiteShown;
    bool FLoading = true;
    bool FPreviewStarted = false;
    uint32_t FColor = 0;
    // The entry's own levels, given back while their bars are not moved off them.
    uint8_t FLoadedSaturation = 0;
    uint8_t FLoadedWhite = 0;
    TColorBar* FBars[3];
    QSpinBox* FNumbers[3];
    QLineEdit* FHex;
    TColorSwatch* FColorBox;
    QSlider* FBrightness = nullptr;
    QLabel* FBrightnessValue = nullptr;
    QSlider* FWhite = nullptr;
    QLabel* FWhiteValue = nullptr;
    QLineEdit* FName;
    QLineEdit* FRemark;
    QPushButton* FSet;
    // The colour channel of the LED dimmer's preview and what it showed before it.
    struct TChannelBefore
    {
        uint8_t Level, Red, Green, Blue, White;
    } FBefore{};
};

} // namespace Quorix
