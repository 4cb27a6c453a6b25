/*
 * Transfers module memory one module at a time, driven by callbacks and queued calls on Qt's event
 * loop. BeginSynchronization starts a pass; the linked module's callbacks record progress and, on
 * completion or time-out, queue the step that leads on to NextModule. A write pass continues
 * through ApplyConfiguration and ApplyCheck, which may start a second pass that reads gateways
 * back. FIndex is the cursor into FModules, so both must change together when a module is deleted.
 * Finish and BusLost both end the work through End, whose FFinished flag NextModule and
 * AskAfterTimeout check because queued calls can arrive late.
 */
#include "forms/tasks/MemoryTransferDialog.h"

#include "forms/common/Labels.h"
#include "forms/common/UnfinishedWork.h"

#include "app/QxExceptions/ExceptionHandler.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Format.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quorix {

namespace {
bool ConnectedThroughModulePort(const TModule* module)
{
    // The cast gives null for every other module type, so those count as directly connected and
    // sort first.
    const auto* clock = dynamic_cast<const TKMQ54Base*>(module);
    return clock && clock->IsConnectedThroughModulePort();
}

QString ModelName(const TModule& module)
{
    return QString(ModuleTypeInfo(module.TypeId()).Name);
}

// What a write that the lost connection ended leaves to do.
QString LostConnectionText(int unwritten)
{
    return Tr("QxTasks", "The connection was lost; %n modules were not (fully) written. They stay marked as changed: "
                         "write them with Synchronize once connected.",
              nullptr, unwritten);
}

// The caption arrives untranslated: callers mark the literal with QT_TRANSLATE_NOOP so that it can
// be collected for translation, and the lookup happens here.
QLabel* AddSummaryRow(QFormLayout* form, const char* caption, const char* name, const QString& text)
{
    QLabel* value = CreatePlainLabel(text);
    value->setObjectName(QLatin1String(name));
    form->addRow(Tr("QxTasks", caption), value);
    return value;
}
} // namespace

void SortTransferOrder(std::vector<TModule*>& modules)
{
    // The partition is stable, so each group keeps its order: with A and C behind module ports, A,
    // B, C, D becomes B, D, A, C.
    std::stable_partition(modules.begin(), modules.end(),
                          [](const TModule* module) { return !ConnectedThroughModulePort(module); });
}

QString TransferSpeedText(int64_t elapsedMs, int progressEvents)
{
    if (elapsedMs < 1000)
        return {};
    // Scales the count to one second and rounds down: 3001 events in 2000 ms give 1500.5, shown as
    // 1500. The early return above also keeps a zero time out of the division.
    const auto perSecond = static_cast<long long>(std::floor(1000.0 / double(elapsedMs) * progressEvents));
    return Format(Tr("QxTasks", "%d bytes/sec."), {perSecond});
}

TMemoryTransferDialog::TMemoryTransferDialog(QWidget* owner)
    : TTaskDialog(owner)
{
    setObjectName(QStringLiteral("MemoryTransferDialog"));
    setWindowTitle(Tr("QxTasks", "Reading settings from module.."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    FReadPicture = new QLabel(this);
    FReadPicture->setObjectName(QStringLiteral("imgRead"));
    FReadPicture->setPixmap(WindowPixmap(WindowPicture::ReadFromModule));
    FWritePicture = new QLabel(this);
    FWritePicture->setObjectName(QStringLiteral("imgWrite"));
    FWritePicture->setPixmap(WindowPixmap(WindowPicture::WriteToModule));
    // Matches the default read mode; BeginSynchronization picks the picture again for each pass.
    FWritePicture->hide();
    top->addWidget(FReadPicture);
    top->addWidget(FWritePicture);
    FMessage = new QLabel(Tr("QxTasks", "Please wait..."), this);
    FMessage->setObjectName(QStringLiteral("lblMessage"));
    top->addWidget(FMessage, 1);
    layout->addLayout(top);

    auto* bars = new QFormLayout;
    FModuleBar = new QProgressBar(this);
    FModuleBar->setObjectName(QStringLiteral("pbModule"));
    FModuleBar->setMinimumWidth(360);
    FTotalBar = new QProgressBar(this);
    FTotalBar->setObjectName(QStringLiteral("pbTotal"));
    bars->addRow(Tr("QxTasks", "This module"), FModuleBar);
    bars->addRow(Tr("QxTasks", "Sync total"), FTotalBar);
    layout->addLayout(bars);

    auto* summary = new QFormLayout;
    FModuleCaption = AddSummaryRow(summary, QT_TRANSLATE_NOOP("QxTasks", "Module:"), "lblModule", Tr("QxTasks", "N/A"));
    FMemorySize = AddSummaryRow(summary, QT_TRANSLATE_NOOP("QxTasks", "Memory size:"), "lblMemorySize", QString());
    FModuleType = AddSummaryRow(summary, QT_TRANSLATE_NOOP("QxTasks", "Type:"), "lblType", QString());
    FAddress = AddSummaryRow(summary, QT_TRANSLATE_NOOP("QxTasks", "Address:"), "lblAddress", QString());
    FBuild = AddSummaryRow(summary, QT_TRANSLATE_NOOP("QxTasks", "Build:"), "lblBuild", QString());
    FSpeed = AddSummaryRow(summary, QT_TRANSLATE_NOOP("QxTasks", "Speed:"), "lblSpeed", QStringLiteral("-"));
    layout->addLayout(summary);

    auto* buttons = new QDialogButtonBox(this);
    // ActionRole ties the button to neither accepting nor rejecting, so CancelClicked alone
    // decides whether a click closes the window or only asks for a stop.
    FCancel = buttons->addButton(Tr("QxTasks", "&Cancel"), QDialogButtonBox::ActionRole);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(FCancel, &QPushButton::clicked, this, [this] { CancelClicked(); });
    layout->addWidget(buttons);

    // The timer repeats: once started it calls ApplyCheck at each interval until something stops
    // it.
    FApplyTimer = new QTimer(this);
    connect(FApplyTimer, &QTimer::timeout, this, [this] { ApplyCheck(); });
}

TMemoryTransferDialog::~TMemoryTransferDialog()
{
    // Covers a window freed without passing through End; after a normal end both calls find
    // nothing left to stop.
    FApplyTimer->stop();
    StopModule();
}

void TMemoryTransferDialog::TaskStart()
{
    // Each show of the window queues a TaskStart, so a set FInstallation marks the work as already
    // begun. An empty list starts nothing, and front() below relies on that.
    if (FModules.empty() || FInstallation)
        return;
    FHold.emplace();
    FInstallation = FModules.front()->Quorix();
    if (FInstallation) {
        // A peer that ends the session reports no error; the modules would only time out one by one.
        FBusLink = TBusLinkHolder(FInstallation->BusWrapper());
        FBusLink.Link().OnDisconnect = [this](TCustomBus*) { BusLost(); };
        FBusLink.Link().OnError = [this](TCustomBus*, TBusError) { BusLost(); };
        FProjectLink = TProjectLinkHolder(FInstallation->Links());
        FProjectLink.Link().OnBusStatusChanged = [this](TProjectLinks*, bool, bool) { ++FBusStatusChanges; };
        FProjectLink.Link().OnModuleDeleting = [this](TProjectLinks*, TModule* module) { ModuleDeleting(module); };
    }
    // Set before the online check, so that an immediate BusLost goes through the same end as a
    // loss halfway.
    SetRunning(true);
    // Started without a bus, every module would time out in turn.
    if (FInstallation && !FInstallation->Online()) {
        BusLost();
        return;
    }
    BeginSynchronization();
}

void TMemoryTransferDialog::BeginSynchronization()
{
    // Runs once per pass, so a read-back after a write starts with fresh counters and totals.
    // FWritten is deliberately not among them: Written must still answer for the write after the
    // read-back.
    FIndex = 0;
    FErrorCount = FFailCount = FBusStatusChanges = 0;
    FApplying = false;
    // A stop asked for during the write ends the write only: every gateway written is read back.
    FAbort = false;
    FTotalSize = FCompletedSize = 0;
    for (const TModule* module : FModules)
        FTotalSize += module->GetMemorySize();
    // Sorts the member list itself, since FIndex walks it in this order.
    SortTransferOrder(FModules);
    const bool write = FMode == TTransferMode::tmWrite;
    setWindowTitle(write ? Tr("QxTasks", "Writing settings to module..")
                         : Tr("QxTasks", "Reading settings from module.."));
    FWritePicture->setVisible(write);
    FReadPicture->setVisible(!write);
    // The bar takes an int while sizes are summed in 64 bits; Refresh clamps the position the same
    // way so that both stay comparable.
    FTotalBar->setRange(0, int(std::min<int64_t>(FTotalSize, INT32_MAX)));
    FTotalBar->setValue(0);
    StartModule();
}

void TMemoryTransferDialog::StartModule()
{
    TModule* module = FModules[std::size_t(FIndex)];
    // Linked before the transfer is started below, so that no callback of this module is missed.
    LinkModule(module);
    const int size = module->GetMemorySize();
    // Addresses run from 0, so a module of 256 bytes fills its bar at 255. The lower bound of 0
    // keeps an empty module from giving a negative maximum.
    FModuleBar->setRange(0, std::max(0, size - 1));
    FModulePosition = 0;
    // Starts from completed modules only, so a retry drops the partial progress of the failed
    // attempt.
    FTotalPosition = FCompletedSize;
    FTextsChanged = true;
    ScheduleRefresh();
    FSpeedClock.start();
    FProgressEvents = 0;
    module->SetOnlyWriteChanges(FOnlyWriteChanges);
    // Clears the failed state that a timed-out attempt left, as a retry comes through here too.
    module->SetSynchronizationState(TSynchronizationState::ssNone);
    if (FMode == TTransferMode::tmWrite)
        module->WriteMemory();
    else
        module->ReadMemory();
}

void TMemoryTransferDialog::NextModule()
{
    // This call is usually queued, and the window may have ended in the meantime; starting another
    // module then would leave a transfer running behind a closed window.
    if (FFinished)
        return;
    ++FIndex;
    // A stop is honoured here, between modules. In a write it still leads to the apply phase,
    // because modules already written need their apply packets; in a read it finishes as accepted.
    if (FIndex < int(FModules.size()) && !FAbort)
        StartModule();
    else if (FMode == TTransferMode::tmWrite)
        ApplyConfiguration();
    else
        Finish(Accepted);
}

void TMemoryTransferDialog::TransferProgress(int address)
{
    // Only records the values; drawing waits for the refresh tick. With a first module of 256
    // bytes completed, address 100 of the second gives a total position of 356.
    FTotalPosition = FCompletedSize + address;
    FModulePosition = address;
    ++FProgressEvents;
    ScheduleRefresh();
}

void TMemoryTransferDialog::Refresh()
{
    FModuleBar->setValue(FModulePosition);
    FTotalBar->setValue(int(std::min<int64_t>(FTotalPosition, INT32_MAX)));
    // Counted over a second or more, read on the tick rather than per progress event.
    const int64_t elapsed = FSpeedClock.elapsed();
    if (elapsed >= 1000) {
        FSpeed->setText(TransferSpeedText(elapsed, FProgressEvents));
        // Restarting the clock together with the counter makes each speed cover its own interval
        // instead of an average since the module started.
        FSpeedClock.start();
        FProgressEvents = 0;
    }
    // Past the last module, the texts of the last one.
    const int index = std::min(FIndex, int(FModules.size()) - 1);
    // The flag is cleared even when the index is negative, which happens when deletions emptied
    // the list or removed the current first module; StartModule sets it again.
    if (!std::exchange(FTextsChanged, false) || index < 0)
        return;
    const TModule& module = *FModules[std::size_t(index)];
    // The user's stop and the apply phase keep their own message.
    if (!FAbort && !FApplying)
        FMessage->setText(Format(Tr("QxTasks", "Performing task %d/%d"), {index + 1, int(FModules.size())}));
    FModuleCaption->setText(module.FullCaption());
    FMemorySize->setText(QString::number(module.GetMemorySize()) + Tr("QxTasks", " bytes"));
    FModuleType->setText(ModelName(module));
    // Four hexadecimal digits, padded with zeros and in capitals: 418 shows as 01A2.
    FBuild->setText(QStringLiteral("%1").arg(module.Build(), 4, 16, QLatin1Char('0')).toUpper());
    FAddress->setText(FormatAddress(module.MainAddress()));
    // Painted now: a transfer that floods the event queue would hold back their posted repaints.
    for (QWidget* widget : {static_cast<QWidget*>(FMessage), static_cast<QWidget*>(FModuleCaption),
                            static_cast<QWidget*>(FMemorySize), static_cast<QWidget*>(FModuleType),
                            static_cast<QWidget*>(FAddress), static_cast<QWidget*>(FBuild)})
        widget->repaint();
}

void TMemoryTransferDialog::TransferComplete(TModule* module)
{
    module->SetSynchronizationState(TSynchronizationState::ssComplete);
    // Only completed modules add their size, so after a skipped module the total bar stops short
    // of its maximum.
    FCompletedSize += module->GetMemorySize();
    if (FMode == TTransferMode::tmWrite)
        FWritten.insert(module);
    UnlinkModule();
    // The next transfer starts after the module's own notification has run to its end.
    QTimer::singleShot(0, this, [this] { NextModule(); });
}

void TMemoryTransferDialog::TransferTimeout(TModule* module)
{
    // Unlinked first, so nothing the module reports from here on reaches this window; StartModule
    // links it again on a retry.
    UnlinkModule();
    module->SetSynchronizationState(TSynchronizationState::ssFailed);
    // The two counters part on a retry: FFailCount counts every time-out of the pass, while
    // FErrorCount is taken back by AskAfterTimeout. A module that times out twice and then
    // succeeds leaves 2 and 0.
    ++FFailCount;
    ++FErrorCount;
    // Never a message box inside a model notification.
    QTimer::singleShot(0, this, [this] { AskAfterTimeout(); });
}

void TMemoryTransferDialog::AskAfterTimeout()
{
    // The question was queued, so the work may have ended or the list may have shrunk since the
    // time-out.
    if (FFinished || FIndex >= int(FModules.size()))
        return;
    const TModule& module = *FModules[std::size_t(FIndex)];
    const QString text =
        Format(Tr("QxTasks",
                  "Synchronization failed for module %s.\r\n\r\nAddress: %s\r\nType: %s\r\n\r\nThe module did "
                  "not respond in a timely manner."),
               {module.Caption(), FormatAddress(module.MainAddress()), ModelName(module)});
    switch (AskRetrySkipCancel(Tr("QxTasks", "Synchronization failed"), text)) {
    case TModalResult::mrYes:
        --FErrorCount;
        StartModule();
        break;
    case TModalResult::mrNo:
        NextModule();
        break;
    default:
        // Ends without the apply phase: modules written earlier in this pass get no apply packets
        // from here.
        Finish(Rejected);
        break;
    }
}

void TMemoryTransferDialog::CancelClicked()
{
    if (FApplying) {
        // The wait for the DALI gateways ends here; what was written stays written.
        FApplyTimer->stop();
        Finish(Rejected);
        return;
    }
    if (!Running()) {
        Finish(Rejected);
        return;
    }
    FMessage->setText(Tr("QxTasks", "Stopping..."));
    // Only a request: the current module runs on to its completion or time-out, and NextModule
    // then reads the flag. Refresh also reads it, to leave the "Stopping..." text in place.
    FAbort = true;
}

void TMemoryTransferDialog::reject()
{
    // Escape and the title-bar box act as the Cancel button: a running transfer is never cut off.
    if (Running() && !FFinished)
        CancelClicked();
    else
        Finish(Rejected);
}

void TMemoryTransferDialog::ApplyConfiguration()
{
    FApplying = true;
    FMessage->setText(Tr("QxTasks", "Applying configuration"));
    int totalWait = 0;
    // Only a module whose new settings arrived in full is told to take them.
    for (TModule* module : FModules) {
        // The wait grows with the packets of all written modules together: 3 packets at 50 ms each
        // make 150 ms before the first check.
        if (FWritten.contains(module))
            totalWait += module->SendApplyPackets() * ApplyWaitPerPacket;
    }
    FApplyClock.start();
    // With no packets there is nothing to wait for, and a timer interval of 0 would fire on every
    // pass of the event loop.
    if (totalWait == 0) {
        ApplyCheck();
        return;
    }
    FApplyTimer->setInterval(totalWait);
    FApplyTimer->start();
}

void TMemoryTransferDialog::ApplyCheck()
{
    // Narrows the list to the written DALI gateways. This makes the static_cast below valid and
    // leaves exactly the modules that the read-back pass will handle; repeating it on later ticks
    // changes nothing.
    std::erase_if(FModules,
                  [this](TModule* module) { return !dynamic_cast<TDali*>(module) || !FWritten.contains(module); });
    const bool configuring = std::any_of(FModules.begin(), FModules.end(), [](TModule* module) {
        return static_cast<TDali*>(module)->InConfiguration();
    });
    if (configuring && FApplyClock.elapsed() < FDaliWaitLimit) {
        // The timer is idle when ApplyConfiguration called straight in with no wait. Its interval
        // may then be 0, so at least 50 ms is used; an active timer simply ticks again.
        if (!FApplyTimer->isActive())
            FApplyTimer->start(std::max(FApplyTimer->interval(), ApplyWaitPerPacket));
        return;
    }
    FApplyTimer->stop();
    if (configuring) {
        // Has no context object, so the warning still appears when the dialog has been destroyed
        // by then.
        QTimer::singleShot(0, [] {
            ShowWarning(Tr("QxTasks", "The DALI gateway did not finish applying its configuration in time. Please read "
                                     "its settings again later."));
        });
        Finish(Accepted);
        return;
    }
    // A bus status change during the pass also skips the read-back; the write is still reported as
    // accepted.
    if (FModules.empty() || FBusStatusChanges > 0) {
        Finish(Accepted);
        return;
    }
    // The mode must change before the new pass starts, as it selects the transfer direction and,
    // in NextModule, the way the pass ends.
    FMode = TTransferMode::tmRead;
    BeginSynchronization();
}

void TMemoryTransferDialog::ModuleDeleting(TModule* module)
{
    // Keeps FIndex on the same module after the erase. With A, B, C and B running at index 1,
    // deleting A moves the index to 0, still B. Deleting B also gives 0, and the queued NextModule
    // steps to C. Deleting C changes nothing.
    const auto found = std::find(FModules.begin(), FModules.end(), module);
    if (found == FModules.end())
        return;
    const int index = int(found - FModules.begin());
    const bool current = module == FLinkedModule;
    if (current)
        UnlinkModule();
    FModules.erase(found);
    // The set holds bare pointers, so an entry left behind could later match a new module at the
    // same address.
    FWritten.erase(module);
    if (index < FIndex || current)
        --FIndex;
    if (current)
        QTimer::singleShot(0, this, [this] { NextModule(); });
}

void TMemoryTransferDialog::LinkModule(TModule* module)
{
    UnlinkModule();
    FModuleLink = TModuleLinkHolder(module->ModuleLinks());
    TModuleLink& link = FModuleLink.Link();
    link.OnTransfer = [this](TModule*, TTransferMode, int address) { TransferProgress(address); };
    link.OnTransferComplete = [this](TModuleLinks*, TModule* completed) { TransferComplete(completed); };
    link.OnTransferTimeout = [this](TModuleLinks*, TModule* timedOut) { TransferTimeout(timedOut); };
    // Remembered beside the link because StopModule and ModuleDeleting need to know which module
    // is being transferred, or that none is.
    FLinkedModule = module;
}

void TMemoryTransferDialog::UnlinkModule()
{
    FModuleLink = {};
    FLinkedModule = nullptr;
}

void TMemoryTransferDialog::StopModule()
{
    // Taken before UnlinkModule clears the field; unlinking comes before the stop so that what the
    // module reports while stopping does not come back into this window.
    TModule* module = FLinkedModule;
    UnlinkModule();
    // Left running, its time-outs would send its requests again, over this bus or a later one.
    if (module && module->TransferRunning()) {
        module->StopTransfer();
        module->SetSynchronizationState(TSynchronizationState::ssFailed);
    }
}

void TMemoryTransferDialog::BusLost()
{
    // False in the apply phase and during the read-back, where the write itself is already over
    // and no modules are reported as unwritten.
    const bool writing = FMode == TTransferMode::tmWrite && !FApplying;
    // An error and a disconnect can both report the same loss; the second finds the work ended and
    // adds no second message.
    if (!End())
        return;
    // Counted after the stop, which keeps what the module confirmed: a module that has nothing left
    // to write is not said to stay changed.
    const int unwritten =
        writing ? int(std::count_if(FModules.begin(), FModules.end(),
                                    [this](const TModule* module) { return LeftToWrite(*module); }))
                : 0;
    // Never a message box inside the bus's notification.
    QTimer::singleShot(0, this, [this, unwritten] {
        if (unwritten > 0)
            ReportUnfinished(LostConnectionText(unwritten));
        // Calls done directly: Finish would do nothing here, since End has already run.
        done(Rejected);
    });
}

bool TMemoryTransferDialog::LeftToWrite(const TModule& module) const
{
    return !Written(module) && module.HasChanges();
}

bool TMemoryTransferDialog::End()
{
    if (FFinished)
        return false;
    // Set before the steps below, so a call that re-enters through them gets false and cannot end
    // the work twice.
    FFinished = true;
    FApplyTimer->stop();
    // What the window shows at its end is the last state, not one a tick behind.
    FlushRefresh();
    StopModule();
    SetRunning(false);
    return true;
}

void TMemoryTransferDialog::done(int result)
{
    TTaskDialog::done(result);
    // What the end left unfinished is told once the window has gone.
    FHold.reset();
}

void TMemoryTransferDialog::Finish(DialogCode result)
{
    // Closes only for the caller that really ended the work. While BusLost has its own closing
    // queued, a Cancel or Escape does nothing here.
    if (End())
        done(result);
}

namespace {

bool RunMemoryWrite(QWidget* owner, TModule& module, bool onlyChanges)
{
    TMemoryTransferDialog dialog(owner);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.SetModules({&module});
    dialog.SetMode(TTransferMode::tmWrite);
    dialog.SetOnlyWriteChanges(onlyChanges);
    ExecDialog(dialog);
    // The dialog's result would not do: skipping the module still gives Accepted, and cancelling
    // the apply wait gives Rejected although the write completed.
    return dialog.Written(module);
}

} // namespace

bool WriteAllMemory(QWidget* owner, TModule& module)
{
    return RunMemoryWrite(owner, module, false);
}

bool WriteChangedMemory(QWidget* owner, TModule& module)
{
    return RunMemoryWrite(owner, module, true);
}

} // namespace Quorix
