#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <memory>

namespace Quorix {

class TEdgeLightingTabs;
class TEdgeLitOledPagesFrame;
class TEdgeLitOledScreensaverFrame;

// The edge-lit touch panels with an OLED display and the generation-20 OLED glass panel: the eight
// display pages one at a time with their pictures, button modes, settings, the screensaver, the
// feedback, the touch sensitivity, the edge lighting (the glass panel has a backlight instead),
// the thermostat with its sensors, energy counters, analog sensors and programs. Sends only the
// status request when it opens.
class TConfigFormQ51 : public TConfigForm
{
public:
    TConfigFormQ51(QWidget* owner, TModule& module, const TApplicationSettings& settings);
    ~TConfigFormQ51() override;

private:
    TEdgeLitOledPagesFrame* FPages;
    TEdgeLitOledScreensaverFrame* FScreensaver;
    // Null on the glass panel, which has a backlight instead.
    std::unique_ptr<TEdgeLightingTabs> FEdgeLighting;
};

} // namespace Quorix
