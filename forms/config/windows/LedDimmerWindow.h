#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace Quorix {

class TColorPaletteFrame;
class TKMQ06_20;
class TLevelSettingRows;
class TRGBWChannel;

// The window of the four-channel LED dimmer (KMQ06_20): its mode (four dimmers, an RGB channel and
// a dimmer, or one RGBW channel), the colour channel of the mode with its colour palette on "RGB",
// and one dimmer page per output. The mode and each colour channel edit go into the model at once;
// a mode change that resets an edited palette, and a save that clears the actions of the channels
// it hides, ask first. Sends nothing itself (the colour dialog of the palette previews).
// Written by hand: the mode and the Config rows write into the model as they change, and the
// channel the Config rows edit follows the mode.
class TConfigFormQ06_20 : public TConfigForm
{
public:
    TConfigFormQ06_20(QWidget* owner, TModule& module, const TApplicationSettings& settings);
    ~TConfigFormQ06_20() override;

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
    QLineEdit* FName;
    std::unique_ptr<TLevelSettingRows> FRows;
    TColorPaletteFrame* FPalette;
};

} // namespace Quorix
