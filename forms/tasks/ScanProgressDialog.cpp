#include "forms/tasks/ScanProgressDialog.h"

#include "forms/common/Labels.h"
#include "forms/common/UnfinishedWork.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Translate.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Quorix {

TScanProgressDialog::TScanProgressDialog(QWidget* owner, TQuorix& project)
    : TTaskDialog(owner), FProject(project), FProjectLink(project.Links())
{
    setObjectName(QStringLiteral("ScanProgressDialog"));
    setWindowTitle(Tr("QxTasks", "Scanning..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTitleLabel(Tr("QxTasks", "Scanning for modules..."), this));
    FProgress = new QProgressBar(this);
    FProgress->setObjectName(QStringLiteral("pbScan"));
    FProgress->setRange(0, 255);
    FProgress->setValue(0);
    FProgress->setMinimumWidth(380);
    layout->addWidget(FProgress);
    auto* text = new QLabel(
        Tr("QxTasks", "Please wait while we're trying to detect which modules are currently installed.."), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* stop = buttons->addButton(Tr("QxTasks", "&Stop"), QDialogButtonBox::RejectRole);
    stop->setObjectName(QStringLiteral("btnStop"));
    stop->setDefault(true);
    connect(stop, &QPushButton::clicked, this, [this] { Stop(); });
    layout->addWidget(buttons);

    TProjectLink& link = FProjectLink.Link();
    link.OnScanStart = [this](TProjectLinks*) {
        FPosition = 0;
        ScheduleRefresh();
    };
    link.OnScan = [this](TProjectLinks*, uint8_t, int progress, int count) {
        FPosition = progress;
        FCount = count;
        ScheduleRefresh();
    };
    link.OnScanComplete = [this](TProjectLinks*) { Stop(); };
    link.OnBusStatusChanged = [this](TProjectLinks*, bool busActive, bool bufferFull) {
        BusStatusChanged(busActive, bufferFull);
    };
}

TScanProgressDialog::~TScanProgressDialog()
{
    // The abort reports the scan complete: not to this window any more.
    FProjectLink = {};
    FProject.AbortScan();
}

void TScanProgressDialog::SetRange(uint8_t addrFrom, uint8_t addrTo)
{
    FAddrFrom = addrFrom;
    FAddrTo = addrTo;
}

void TScanProgressDialog::TaskStart()
{
    SetRunning(true);
    if (!FBusLink) {
        // The main window reports the error itself. A peer that ends the session reports no error,
        // and the scan would wait for ever for requests that can no longer be sent.
        FBusLink = TBusLinkHolder(FProject.BusWrapper());
        FBusLink.Link().OnError = [this](TCustomBus*, TBusError) { BusLost(); };
        FBusLink.Link().OnDisconnect = [this](TCustomBus*) { BusLost(); };
    }
    FProject.Scan(FAddrFrom, FAddrTo);
}

void TScanProgressDialog::Refresh()
{
    FProgress->setRange(0, FCount - 1);
    FProgress->setValue(FPosition);
}

void TScanProgressDialog::Stop()
{
    FlushRefresh();
    SetRunning(false);
    // At once, not only when the window is freed: a scan left running on a bus that has gone
    // would send its next request into a closed port.
    FProject.AbortScan();
    reject();
}

void TScanProgressDialog::BusLost()
{
    // Told before the stop, whose end of the scan the main window hears of.
    if (Running())
        ReportUnfinished(Tr("QxTasks", "The connection was lost; the scan did not finish. The modules it did not "
                                       "reach are shown as not detected: scan again once connected."));
    Stop();
}

void TScanProgressDialog::BusStatusChanged(bool busActive, bool bufferFull)
{
    if (busActive && !bufferFull)
        return;
    Stop();
    // Never a message box inside a model notification.
    QTimer::singleShot(0, [] {
        ShowWarning(Tr("QxTasks", "A bus error occured during scanning, please re-scan your installation."));
    });
}

void ScanBus(QWidget* owner, TQuorix& project, uint8_t addrFrom, uint8_t addrTo)
{
    for (TModule* module : project.Modules())
        module->SetUndetected();
    TScanProgressDialog dialog(owner, project);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.SetRange(addrFrom, addrTo);
    ExecDialog(dialog);
}

} // namespace Quorix
