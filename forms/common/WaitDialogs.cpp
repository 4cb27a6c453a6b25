/*
 * Two modal waits and the arithmetic of the timed one. The timed window takes its length before it
 * is shown; then a repeating timer counts ticks, WaitPosition turns the count into a bar position,
 * and at 100 the window accepts itself. The connecting dialog is given its bus before it runs and
 * opens it from a queued call once shown. Bus events coming back through the link start a
 * single-shot timer, and that timer closes the dialog.
 */
#include "forms/common/WaitDialogs.h"

#include "forms/common/Labels.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Exception.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

TWaitSteps WaitSteps(int seconds)
{
    if (seconds <= 0)
        return {100, 1};
    // 3 seconds are 12 ticks: 100 / 12 = 8.33 gives a step of 8. 50 seconds are 200 ticks: 0.5
    // rounds to the even 0 and takes the proportional way.
    const int step = int(Round(100.0 / (double(seconds) * 4.0)));
    if (step == 0)
        return {0, seconds * 4};
    // Rounded up, as the last step may overshoot: with a step of 8, 12 ticks reach only 96, so it
    // takes (100 + 7) / 8 = 13.
    return {step, (100 + step - 1) / step};
}

int WaitPosition(const TWaitSteps& steps, int tick)
{
    // 64 bits keep tick * 100 from overflowing on long waits. With 200 ticks the bar stands at 0
    // after the first tick and at 1 after the second. The default steps (0, 1) give 100 at once,
    // so a form without SetDuration closes at its first tick.
    if (steps.Step == 0)
        return int(std::min<int64_t>(100, int64_t(tick) * 100 / steps.Ticks));
    return std::min(100, tick * steps.Step);
}

TDelayWaitingOperationForm::TDelayWaitingOperationForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("DelayWaitingOperationForm"));
    setWindowTitle(Tr("QxMain", "Please wait"));
    auto* layout = new QVBoxLayout(this);
    FInformation = CreatePlainLabel(Tr("QxMain", "Please wait while the operation is performed"), this);
    FInformation->setObjectName(QStringLiteral("lblInformation"));
    FInformation->setMinimumWidth(320);
    layout->addWidget(FInformation);
    FProgress = new QProgressBar(this);
    FProgress->setRange(0, 100);
    FProgress->setValue(0);
    layout->addWidget(FProgress);
    FTimer = new QTimer(this);
    FTimer->setInterval(TickMs);
    connect(FTimer, &QTimer::timeout, this, [this] { Tick(); });
}

void TDelayWaitingOperationForm::SetDuration(int seconds)
{
    FSteps = WaitSteps(seconds);
}

void TDelayWaitingOperationForm::SetOperationText(const QString& text)
{
    FInformation->setText(text);
}

void TDelayWaitingOperationForm::SetTickInterval(int ms)
{
    FTimer->setInterval(ms);
}

void TDelayWaitingOperationForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The count starts at the show, so time spent between construction and show is not taken off
    // the wait.
    FTick = 0;
    FTimer->start();
}

void TDelayWaitingOperationForm::Tick()
{
    const int position = WaitPosition(FSteps, ++FTick);
    FProgress->setValue(position);
    if (position >= 100) {
        FTimer->stop();
        accept();
    }
}

TMakingNetworkConnectionDialog::TMakingNetworkConnectionDialog(QWidget* parent, TBusWrapper& busWrapper)
    : QDialog(parent), FBusWrapper(busWrapper), FBusLink(busWrapper)
{
    setObjectName(QStringLiteral("MakingNetworkConnectionDialog"));
    setWindowTitle(Tr("QxMain", "Establishing connection"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Tr("QxMain", "Please wait..."), this));
    layout->addWidget(new QLabel(Tr("QxMain", "Establishing connection"), this));
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(100);
    connect(FTimer, &QTimer::timeout, this, [this] { accept(); });
    const auto start = [this](TCustomBus*) {
        // Later events must not restart a running timer, or a burst of them would keep pushing the
        // closing back.
        if (!FTimer->isActive())
            FTimer->start();
    };
    TBusLink& link = FBusLink.Link();
    link.OnConnect = start;
    link.OnIoReady = start;
    link.OnError = [start](TCustomBus* bus, TBusError) { start(bus); };
    // A server that closes the connection before the session is made reports no error; the
    // disconnect of a bus freed by the opening is not this bus's.
    link.OnDisconnect = [this, start](TCustomBus* bus) {
        // FOpened turns true only after Open has returned, so a disconnect raised inside Open is
        // ignored here.
        if (FOpened)
            start(bus);
    };
}

TMakingNetworkConnectionDialog::~TMakingNetworkConnectionDialog()
{
    FTimer->stop();
}

void TMakingNetworkConnectionDialog::AssignBus(std::unique_ptr<TCustomBus> bus)
{
    FBus = std::move(bus);
}

void TMakingNetworkConnectionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!FBus)
        return;
    // Opened from a queued call, so that the dialog is up before the first bus event.
    QTimer::singleShot(0, this, [this] {
        // A second show before the queued call runs queues another one; the first moves the bus
        // out and the next finds none.
        if (!FBus)
            return;
        try {
            FBusWrapper.Open(std::move(FBus));
            FOpened = true;
        } catch (const Exception& e) {
            // FOpened stays false on this path, so a later disconnect would not close the dialog;
            // this start does.
            FTimer->start();
            ShowError(e.Message());
        }
    });
}

void ShowDelayWaitingForm(int seconds, const QString& message)
{
    TDelayWaitingOperationForm form;
    form.SetDuration(seconds);
    if (!message.isEmpty())
        form.SetOperationText(message);
    ExecDialog(form);
}

void ShowConnectingDialog(QWidget* owner, TBusWrapper& busWrapper, std::unique_ptr<TCustomBus> bus)
{
    TMakingNetworkConnectionDialog dialog(owner, busWrapper);
    dialog.setWindowModality(Qt::WindowModal);
    // Must come before ExecDialog: showEvent queues the opening only if it finds a bus.
    dialog.AssignBus(std::move(bus));
    ExecDialog(dialog);
}

} // namespace Quorix
