#pragma once

#include "forms/config/rules/ChannelPageRules.h"

#include <QDialog>

class QLabel;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace Quorix {

// "Dimmer Presets Wizard": generates the multi-step presets of a first-generation dimmer between a
// minimum and a maximum, rising, dropping or toggling, and shows them as they change.
class TDimmerPresetsDialog : public QDialog
{
public:
    explicit TDimmerPresetsDialog(QWidget* owner);

    // NoPreset after the generated steps.
    uint8_t Preset(int index) const { return FPresets.at(std::size_t(index)); }

private:
    void Generate();

    TGeneratedPresets FPresets{};
    QSpinBox* FMinimum;
    QSpinBox* FMaximum;
    QSpinBox* FSteps;
    QRadioButton* FRising;
    QRadioButton* FDropping;
    QRadioButton* FToggle;
    QLabel* FPicture;
    QTreeWidget* FPreview;
};

} // namespace Quorix
