#pragma once

#include "forms/common/LinkHolder.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QTimer;

namespace Quorix {

class TBusWrapper;
class TCustomBus;

// The steps of the timed wait: the bar (0 to 100) moves by Step every 250 ms tick and the window
// closes once it is full. Step is 100 / (seconds * 4) rounded halves to even; a wait so long that
// this gives 0 moves the bar in proportion to the ticks instead, so it still closes after
// seconds * 4 ticks; a wait of 0 seconds or less closes at the first tick.
struct TWaitSteps
{
    int Step = 0;  // 0: in proportion to the ticks
    int Ticks = 1; // ticks until the window closes
};
TWaitSteps WaitSteps(int seconds);
// The bar's position after the tick (from 1).
int WaitPosition(const TWaitSteps& steps, int tick);

// "Please wait": counts the waiting time down on a progress bar, then closes itself.
class TDelayWaitingOperationForm : public QDialog
{
public:
    static constexpr int TickMs = 250;

    explicit TDelayWaitingOperationForm(QWidget* parent = nullptr);
    void SetDuration(int seconds);
    void SetOperationText(const QString& text);
    // Tests shorten the ticks.
    void SetTickInterval(int ms);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Tick();

    QLabel* FInformation;
    QProgressBar* FProgress;
    QTimer* FTimer;
    TWaitSteps FSteps;
    int FTick = 0;
};

// "Establishing connection": opens the bus when shown and closes with OK 100 ms after the first
// connect, I/O-ready, error or (once opened) disconnect event; errors are reported by the main
// window. Escape and the close box do not end it: the attempt would go on unseen.
class TMakingNetworkConnectionDialog : public QDialog
{
public:
    TMakingNetworkConnectionDialog(QWidget* parent, TBusWrapper& busWrapper);
    ~TMakingNetworkConnectionDialog() override;
    void AssignBus(std::unique_ptr<TCustomBus> bus);
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    TBusWrapper& FBusWrapper;
    std::unique_ptr<TCustomBus> FBus;
    bool FOpened = false;
    TBusLinkHolder FBusLink;
    QTimer* FTimer;
};

// The modal "Please wait" window of the given length, with an optional message.
void ShowDelayWaitingForm(int seconds, const QString& message = {});
// Opens the bus on the wrapper behind the modal "Establishing connection" window (window-modal on
// owner). An error while opening is reported through the wrapper's links like any bus error.
void ShowConnectingDialog(QWidget* owner, TBusWrapper& busWrapper, std::unique_ptr<TCustomBus> bus);

} // namespace Quorix
