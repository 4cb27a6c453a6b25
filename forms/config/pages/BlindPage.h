#pragma once

#include "forms/config/framework/BoundPart.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QWidget;

namespace Quorix {

class TBlind_V2;
class TChannelAction;

// One blind of a blind module: name, total running time, calibration delays and slats mode.
// Saved with the window; turning slats mode on removes the blind's "Go to position" actions and
// serialises the module at once. Sends nothing.
class TConfigFormBlindV2 : public TBoundPart
{
public:
    explicit TConfigFormBlindV2(TBlind_V2& blind, QWidget* parent = nullptr);

    void Load() override;
    void Save() override;

protected:
    void BindFields() override;

private:
    // The blind's links of the two "Go to position" actions.
    std::vector<TChannelAction*> GoToPositionActions() const;
    // The slats check box over its long-pressed duration: one value, bound as one row.
    QWidget* SlatsControls();
    void SlatsClicked(bool checked);

    TBlind_V2& FBlind;
    QCheckBox* FSlatsEnabled;
    QComboBox* FSlatsTime;
    QSpinBox* FUnwind = nullptr;
    QSpinBox* FCollapse = nullptr;
    QLabel* FFirmwareNote = nullptr;
};

} // namespace Quorix
