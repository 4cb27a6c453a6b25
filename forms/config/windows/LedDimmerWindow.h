#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <vector>

class QLabel;
class QRadioButton;
class QTabWidget;

namespace Quorix {

class TColorPaletteFrame;
class TKMQ06_20;
class TRGBWChannel;

// The window of the four-channel LED dimmer (KMQ06_20): its mode (four dimmers, an RGB channel and
// a dimmer, or one RGBW channel), the colour channel of the mode with its colour palette on "RGB",
// and one dimmer page per output. The mode and each colour channel edit go into the model at once;
// a mode change that resets an edited palette, and a save that clears the actions of the channels
// it hides, ask first. Sends nothing itself (the colour dialog of the palette previews).
// The Config rows are the window's own rows, written into the colour channel of the checked mode at
// once. The mode list is laid out by hand: each mode is a radio button with its picture of the
// outputs and its notes, and a change of mode asks first and writes into the model at once.
class TConfigFormQ06_20 : public TConfigForm
{
public:
    TConfigFormQ06_20(QWidget* owner, TModule& module, const TApplicationSettings& settings);

protected:
    bool GetIsValid() override;
    void Load() override;
    void Save() override;

private:
    QWidget* CreateGeneralPage();
    QWidget* CreateRgbPage();
    QWidget* CreateConfigPage();
    void AddDimmerTabs(QTabWidget& pages);
    // The colour channel of the checked mode; none for four dimmers.
    TRGBWChannel* EditedChannel() const;
    void ShowMode();
    void rbNormalModeClick();
    void FillInitialValues();

    TKMQ06_20& FLed;
    QTabWidget* FPages;
    QWidget* FRgbTab;
    std::vector<QWidget*> FDimmerTabs;
    QRadioButton* FNormalMode;
    QRadioButton* FRgbMode;
    QRadioButton* FRgbwMode;
    std::vector<QLabel*> FPictures;
    TColorPaletteFrame* FPalette;
};

} // namespace Quorix
