#pragma once

#include "forms/config/pages/DaliLevelPages.h"

#include <array>

class QLineEdit;

namespace Quorix {

// "DALI Parameter" of a colour device: the rows of the dimmer parameter page and the colours of
// the power-on and system-failure state. Sends at once: the rows' "T" (set dim value, or the
// colour with the row's level) and the colour picker's "T".
class TDaliRGBWParametersFrame : public TDaliParametersLevelFrame
{
public:
    explicit TDaliRGBWParametersFrame(QWidget* parent = nullptr);

protected:
    void TestLevel(TDaliTestedLevel row, int position) override;

private:
    QLineEdit* FPowerOnColor;
    QLineEdit* FSystemFailureColor;
};

// "Scene Light Levels [0..100%], Colour RGBW/MASK [0..254/255] ": the 16 scenes of a colour
// device, each a level and a colour. Sends at once: each scene's "T" (its colour at its level) and
// the colour picker's "T".
class TDaliSceneRGBWFrame : public TDaliSceneLightLevelFrame
{
public:
    explicit TDaliSceneRGBWFrame(QWidget* parent = nullptr);

protected:
    void TestScene(int scene, int position) override;

private:
    std::array<QLineEdit*, 16> FColors{};
};

} // namespace Quorix
