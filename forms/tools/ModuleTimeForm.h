#pragma once

#include "forms/common/LinkHolder.h"

#include <QWidget>

#include <memory>

class QLabel;
class QStackedWidget;
class QTimer;

namespace Quorix {

class IMasterClock;
class ITime;
class TModule;
class TQuorix;

// "Module Time": asks one module for its clock and shows the answer, or why there is none (offline,
// not the master clock, no answer in time). Modeless; it closes itself when its module is deleted.
class TModuleTimeForm : public QWidget
{
public:
    static constexpr int SpinnerInterval = 200;
    static constexpr int TimeoutInterval = 65000;

    // Raises Exception "Module does not support time" for a module without a clock.
    TModuleTimeForm(QWidget* owner, TQuorix& installation, TModule& module);
    ~TModuleTimeForm() override;

    QTimer& TimeoutTimer() const { return *FTimeout; }

private:
    // Shows the waiting panel, restarts both timers and asks the module again.
    void RequestTime();
    void ShowAnswer();
    void TimedOut();
    // The module or the project goes: the window lets go of the module and closes.
    void Detach();

    TQuorix& FInstallation;
    TModule* FModule;
    ITime* FTime;
    IMasterClock* FMasterClock;
    TModuleLinkHolder FModuleLink;
    TProjectLinkHolder FProjectLink;
    QStackedWidget* FPanels;
    QWidget* FWaiting;
    QWidget* FTimedOut;
    QWidget* FNoMasterClock;
    QWidget* FOffline;
    QWidget* FAnswer;
    QWidget* FSpinner;
    QLabel* FTimeText;
    QLabel* FDstText;
    QTimer* FSpinnerTimer;
    QTimer* FTimeout;
    int FAngle = -90;
};

} // namespace Quorix
