#pragma once

#include "forms/config/framework/ConfigForm.h"
#include "forms/config/windows/GlassPanelTabs.h"

class QTabWidget;

namespace Quorix {

class TGlassPanel;

// The glass touch panels without display (KMQ30, KMQ31, KMQ32 and their second touch-print
// revisions): buttons, button modes, LED feedback, backlight, the touch sensitivity and registers,
// the panel's thermostat, the mode-cycle button, sensor feedback, key beep and programs. The bus:
// only what the touch pages send when they apply. Load only passes on to the touch controls the
// glass panel windows share (TGlassTouchTabs), whose flags are rows of the window.
// The window only puts pages on tabs and lays out no control of its own: there is nothing here for
// rows to draw.
class TConfigFormGP : public TConfigForm
{
public:
    TConfigFormGP(QWidget* owner, TModule& module, const TApplicationSettings& settings);

protected:
    bool HasOwnAdvancedMode() const override { return true; }
    void ApplyAdvancedMode() override;
    void Load() override;

private:
    TGlassPanel& FPanel;
    QTabWidget* FTouchPages;
    TGlassTouchTabs FTouch;
};

} // namespace Quorix
