#pragma once

#include "forms/config/framework/ConfigForm.h"

class QTabBar;
class QTabWidget;

namespace Quorix {

class TDimChannel;
class TKMQ73_20;
class TScenesMultistepDimmer;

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

// The window of the generation-20 0-10 V dimmers (KMQ36_20, KMQ58_20): one channel tab per dim
// channel over one editor of its name, minimum dim voltage, level range, fade time and rate, and its
// multi-step presets. Each edit is written into the channel at once; "Copy" gives the settings to
// channels of other 0-10 V dimmers, serialising each module it changed. Sends nothing.
class TConfigFormQ58_20 : public TConfigForm
{
public:
    TConfigFormQ58_20(QWidget* owner, TModule& module, const TApplicationSettings& settings);

protected:
    void Load() override;

private:
    QWidget* CreateConfigPage();
    TDimChannel& Selected() const;
    void ShowChannel();
    void CopyToOtherChannels();

    TKMQ73_20& FDimmer;
    QTabBar* FChannels;
    QTabWidget* FPages;
    TScenesMultistepDimmer* FPresets;
};

} // namespace Quorix
