#pragma once

#include "forms/config/framework/ConfigForm.h"

namespace Quorix {

// The window of the 4-channel 0-10 V dimmer (KMQ18): per dimmer its general settings, multi-step
// presets, delays and master option; one dim speed for the whole module. Sends nothing.
class TConfigFormDC : public TConfigForm
{
public:
    TConfigFormDC(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

// The window of the single-channel dimmers (VIZ21, KMQ44): operation, minimal dimming value, dim
// speed, multi-step presets and the master option. Sends nothing.
class TConfigFormQ21 : public TConfigForm
{
public:
    TConfigFormQ21(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

} // namespace Quorix
