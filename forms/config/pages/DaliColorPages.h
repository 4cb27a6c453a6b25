#pragma once

#include "forms/config/pages/DaliLevelPages.h"

#include <array>

namespace Quorix {

class TDaliColorRow;

// "DALI Parameter" of a colour device: the rows of the dimmer parameter page and the colours of
// the power-on and system-failure state. Sends at once: the rows' "T" (set dim value, or the
// colour with the row's level) and the colour picker's "T".
// Written by hand like the other DALI device pages (TDaliDevicePart): the colour rows save only
// after the user edited their text or chose a colour.
class TDaliRGBWParametersFrame : public TDaliParametersLevelFrame
{
public:
    explicit TDaliRGBWParametersFrame(QWidget* parent = nullptr);

    void Save() override;
    // Every colour text is four numbers.
    bool GetIsValid() override;
    void ShowError() override;

protected:
    void ShowDevice() override;

private:
    TDaliColorRow* FPowerOnColor;
    TDaliColorRow* FSystemFailureColor;
};

// "Scene Light Levels [0..100%], Colour RGBW/MASK [0..254/255] ": the 16 scenes of a colour
// device, each a level and a colour. Sends at once: each scene's "T" (its colour at its level) and
// the colour picker's "T".
class TDaliSceneRGBWFrame : public TDaliSceneLightLevelFrame
{
public:
    explicit TDaliSceneRGBWFrame(QWidget* parent = nullptr);

    void Save() override;
    bool GetIsValid() override;
    void ShowError() override;

protected:
    void ShowDevice() override;

private:
    std::array<TDaliColorRow*, 16> FColors{};
};

} // namespace Quorix
