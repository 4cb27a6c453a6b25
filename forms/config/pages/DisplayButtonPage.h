#pragma once

#include "forms/config/framework/BoundPart.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace Quorix {

class TKMQ11;
class TTimerStep;

// The first three tabs of the push-button module with display: "LCD Display", "Timers" and
// "Backlight/Contrast". The timer flags and the timer steps go into the model as the user edits;
// the rest at save. Sends nothing.
class TDisplayButtonPage : public TBoundPart
{
public:
    static constexpr int ButtonCount = 8;
    static constexpr int MaxContrast = 16;

    // Adds its three tabs to pages.
    explicit TDisplayButtonPage(QTabWidget& pages);

    void Load() override;
    void Save() override;
    void UpdateActions() override;

protected:
    void BindFields() override;

private:
    TTimerStep* SelectedStep() const;
    void FillTimerSteps();
    void RepaintTimerSteps();
    void EditStep();
    void ClearStep();
    void ClearAll();
    void ShowContrast();

    TKMQ11* FModule = nullptr;
    QLineEdit* FLines[4];
    QLineEdit* FNames[ButtonCount];
    QComboBox* FResponseTimes[ButtonCount];
    QCheckBox* FTimers[ButtonCount];
    QTreeWidget* FSteps;
    QAction* FEdit;
    QAction* FReset;
    QAction* FResetAll;
    QComboBox* FLcdBacklight;
    QCheckBox* FTimersEnabled;
    QComboBox* FTimerValues[2];
    QSpinBox* FTimerHours[2];
    QSlider* FContrast;
    QLabel* FContrastText;
    bool FContrastEdited = false;
    QComboBox* FButtonBacklight;
};

} // namespace Quorix
