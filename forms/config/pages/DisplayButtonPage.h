#pragma once

#include "forms/config/framework/BoundPart.h"

class QAction;
class QHBoxLayout;
class QTabWidget;
class QTreeWidget;

namespace Quorix {

class TKMQ11;
class TTimerStep;

// The first three tabs of the push-button module with display: "LCD Display", "Timers" and
// "Backlight/Contrast". The names, response times and timer flags go into the model as the user
// edits them; the rest at save. The timer-step list and its commands are laid out by hand (no row
// kind draws a list). Sends nothing.
class TDisplayButtonPage : public TBoundPart
{
public:
    static constexpr int ButtonCount = 8;
    static constexpr int MaxContrast = 16;

    // Adds its three tabs to pages.
    explicit TDisplayButtonPage(QTabWidget& pages);

    void Load() override;
    void UpdateActions() override;

protected:
    void BindFields() override;

private:
    // The rows of each tab.
    void BindDisplay(TKMQ11& module);
    void BindTimerFlags(TKMQ11& module);
    void BindBacklight(TKMQ11& module);
    TTimerStep* SelectedStep() const;
    void FillTimerSteps();
    void RepaintTimerSteps();
    void EditStep();
    void ClearStep();
    void ClearAll();

    TKMQ11* FModule = nullptr;
    QWidget* FDisplay;
    QHBoxLayout* FTimerBoxes;
    QWidget* FBacklight;
    QTreeWidget* FSteps;
    QAction* FEdit;
    QAction* FReset;
    QAction* FResetAll;
};

} // namespace Quorix
