#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <memory>

class QTabWidget;
class QTimer;

namespace Quorix {

class TEdgeLightingTabs;
class TEdgeLit;
class TEdgeLitPIR;

// The edge-lit touch panels (KMQ48, KMQ49, KMQ50 and their generation 20) and the generation-20
// glass panels built on them (KMQ30_20, KMQ31_20, KMQ32_20): buttons, button modes, key beep,
// touch sensitivity, LED feedback, the edge lighting (the glass panels have a backlight instead),
// the thermostat and programs. The bus: only what the touch pages send when they apply.
// The windows only put pages on tabs; their one page of their own ("Settings") is rows. The PIR
// "Advanced" tab holds the auto-send frame, a page of its own, and no control.
class TConfigFormEL : public TConfigForm
{
public:
    TConfigFormEL(QWidget* owner, TModule& module, const TApplicationSettings& settings);
    ~TConfigFormEL() override;

private:
    TEdgeLit& FPanel;
    // None on the panels with a backlight.
    std::unique_ptr<TEdgeLightingTabs> FEdgeLighting;
};

// The edge-lit panels with a motion and light sensor (KMQ52, KMQ61_20): the touch and edge-lighting
// pages of TConfigFormEL with a second ambient page for darkness, the motion outputs with the live
// light value, auto-send, the thermostat and programs. The bus: every LightValueInterval a
// light-value request to the panel's main address while the window is open (dropped offline), and
// what the touch pages and the auto-send frame send.
class TConfigFormQ52 : public TConfigForm
{
public:
    static constexpr int LightValueInterval = 3000;

    TConfigFormQ52(QWidget* owner, TModule& module, const TApplicationSettings& settings);
    ~TConfigFormQ52() override;

private:
    QTabWidget* MakePirTabs(const TApplicationSettings& settings);

    TEdgeLitPIR& FPanel;
    std::unique_ptr<TEdgeLightingTabs> FEdgeLighting;
    QTimer* FUpdateLight;
};

} // namespace Quorix
