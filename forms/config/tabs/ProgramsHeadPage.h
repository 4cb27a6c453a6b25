#pragma once

#include "forms/config/framework/ConfigForm.h"

class QTabWidget;
class QWidget;

namespace Quorix {

class TConfigFormClockAlarms;
class TModule;
class TProgramStepFrame;
class TSunriseSunsetForm;

// The standard "Programs" tab of a window: the program steps, and an "Advanced" tab with the clock
// alarms and the sun calendar. The "Advanced" tab shows from the window's creation until the
// first click of "Show advanced features", then follows that box. It has no load or save step:
// its panels write into the model as the user edits.
class TProgramsHeadForm : public TProgramsTab
{
public:
    // Adds the "Programs" tab as the last page of pages; the page control owns what it makes.
    TProgramsHeadForm(QTabWidget& pages, TModule& module);

    void SetAdvancedMode(bool value) override;
    void SetResources(const TModResource* resources) override;

    QWidget* MainTabSheet() const { return FMainTabSheet; }
    QTabWidget* PageControlPrograms() const { return FPageControlPrograms; }
    TProgramStepFrame* ProgramSteps() const { return FProgramSteps; }
    TConfigFormClockAlarms* ClockAlarms() const { return FClockAlarms; }
    TSunriseSunsetForm* SunriseSunset() const { return FSunriseSunset; }

private:
    QWidget* FMainTabSheet;
    QTabWidget* FPageControlPrograms;
    QWidget* FAdvancedTabSheet;
    TProgramStepFrame* FProgramSteps;
    TConfigFormClockAlarms* FClockAlarms;
    TSunriseSunsetForm* FSunriseSunset;
};

} // namespace Quorix
