#pragma once

#include "Quorix/Enums.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QListWidget;
class QSpinBox;

namespace Quorix {

class TKMQ14;
class TModule;
class TProgramStep;
class TTimerStep;
class TTimeBox;

// "Program Steps Settings": one zone program step of the thermostat controller. Accept shows a
// step, Apply writes the controls back; the caller applies after OK.
class TProgramStepDialog : public QDialog
{
public:
    // controller: its wake-up and bed times fill the time picker for those time modes.
    TProgramStepDialog(QWidget* owner, const TKMQ14& controller);

    void Accept(const TProgramStep& step);
    void Apply(TProgramStep& step) const;
    void accept() override;

private:
    void TimeModeChosen();
    void ShowTimeOf(TProgramStepTimeMode mode);
    void ShowRelativeTime();

    const TKMQ14& FController;
    QButtonGroup* FMode;
    QComboBox* FSchedule;
    QComboBox* FTimeMode;
    TTimeBox* FTime;
    QSpinBox* FRelativeTime;
    QWidget* FRelativePart; // "+-", the minutes and their unit
    TProgramStepTimeMode FShownMode = TProgramStepTimeMode::tmAbsolute; // the mode the time was last set for
};

// "Timer Step": one timer step of the push-button module with display, changed in place on OK.
class TTimerStepDialog : public QDialog
{
public:
    TTimerStepDialog(QWidget* owner, const TModule& module, TTimerStep& step);

    void accept() override;

private:
    TTimerStep& FStep;
    QComboBox* FSchedule;
    TTimeBox* FTime;
    QListWidget* FButtons;
};

} // namespace Quorix
