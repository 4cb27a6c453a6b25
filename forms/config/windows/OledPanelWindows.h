#pragma once

#include "forms/config/framework/ConfigForm.h"

class QTabWidget;

namespace Quorix {

class TOledTouchPanelFrame;
class TOledTouchPanelFrameV2;

// The glass panels with an OLED display on their older firmware: the eight display pages one at a
// time, illumination, preferences, feedback, touch sensitivity, the panel's thermostat with its
// remote sensors, energy counters and programs. Sends only the status request when it opens.
// The windows only put pages on tabs and lay out no control of their own: there is nothing here for
// rows to draw (the display pages are rows where a row kind draws them).
class TConfigFormOLED : public TConfigForm
{
public:
    TConfigFormOLED(QWidget* owner, TModule& module, const TApplicationSettings& settings);

private:
    TOledTouchPanelFrame* FTouchPanel;
};

// The glass panels with an OLED display on their newer firmware: as the older window, with memo
// texts, button modes, the startup page and screensaver, the thermostat's local control, analog
// sensors, the touch calibration (a debug setting) and the swap of display pages.
class TConfigFormOLED_V2 : public TConfigForm
{
public:
    TConfigFormOLED_V2(QWidget* owner, TModule& module, const TApplicationSettings& settings);

private:
    TOledTouchPanelFrameV2* FTouchPanel;
};

} // namespace Quorix
