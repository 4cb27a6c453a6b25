#pragma once

#include "forms/common/LinkHolder.h"
#include "forms/common/UnfinishedWork.h"
#include "forms/tasks/TaskDialog.h"

#include "Quorix/Core/Module/Transfer.h"

#include <QElapsedTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace Quorix {

class TModule;
class TQuorix;

// Modules connected through another module's module port go after all others; the order among
// the rest is kept.
void SortTransferOrder(std::vector<TModule*>& modules);
// The transfer speed text for the progress events counted over the elapsed time, or an empty
// text while less than a second has passed.
QString TransferSpeedText(int64_t elapsedMs, int progressEvents);

// The modal progress window of every interactive read or write of module memory: it transfers the
// listed modules one after the other, lets the user retry or skip a module that stops answering,
// and after a write sends the apply packets of the modules written, waits for them to take effect
// and reads DALI gateways back. Accepted when every module was handled, rejected when the user
// cancelled at a time-out or the bus failed (or was not there). Whatever ends the window stops the
// transfer it started; a write ended by a lost connection says how many modules that had changes
// were not (fully) written, in the one box of that loss.
class TMemoryTransferDialog : public TTaskDialog
{
public:
    // Per apply packet sent, the wait before the DALI gateways are asked whether they are done.
    static constexpr int ApplyWaitPerPacket = 50;
    // The longest wait for DALI gateways that are still configuring.
    static constexpr int DefaultDaliWaitLimit = 300000;

    explicit TMemoryTransferDialog(QWidget* owner);
    ~TMemoryTransferDialog() override;

    // Before showing: the modules (all of one installation), the mode and whether a write sends
    // only the changed bytes.
    void SetModules(std::vector<TModule*> modules) { FModules = std::move(modules); }
    const std::vector<TModule*>& Modules() const { return FModules; }
    void SetMode(TTransferMode mode) { FMode = mode; }
    TTransferMode Mode() const { return FMode; }
    void SetOnlyWriteChanges(bool value) { FOnlyWriteChanges = value; }
    void SetDaliWaitLimit(int ms) { FDaliWaitLimit = ms; }

    int ErrorCount() const { return FErrorCount; }
    int FailCount() const { return FFailCount; }
    // The module's write ran to its end in this window.
    bool Written(const TModule& module) const { return FWritten.contains(&module); }
    // Not written here and with bytes still to write: it stays marked as changed.
    bool LeftToWrite(const TModule& module) const;

    void reject() override;
    void done(int result) override;

protected:
    void TaskStart() override;
    // The bars, the speed once a second has passed, and the module's texts when another module started.
    void Refresh() override;
    virtual void StartModule();

private:
    void BeginSynchronization();
    void NextModule();
    void TransferProgress(int address);
    void TransferComplete(TModule* module);
    void TransferTimeout(TModule* module);
    void AskAfterTimeout();
    void CancelClicked();
    void ApplyConfiguration();
    void ApplyCheck();
    void ModuleDeleting(TModule* module);
    void LinkModule(TModule* module);
    void UnlinkModule();
    // Unlinks the current module and stops its transfer, if one still runs.
    void StopModule();
    void BusLost();
    // Ends the work once; false when it had ended already.
    bool End();
    void Finish(DialogCode result);

    std::vector<TModule*> FModules;
    TTransferMode FMode = TTransferMode::tmRead;
    bool FOnlyWriteChanges = false;
    int FDaliWaitLimit = DefaultDaliWaitLimit;

    int FIndex = 0;
    bool FAbort = false;
    bool FApplying = false;
    bool FFinished = false;
    int FErrorCount = 0;
    int FFailCount = 0;
    int FBusStatusChanges = 0;
    int64_t FTotalSize = 0;
    int64_t FCompletedSize = 0;
    int FModulePosition = 0;
    int64_t FTotalPosition = 0;
    QElapsedTimer FSpeedClock;
    int FProgressEvents = 0;
    bool FTextsChanged = false;
    QElapsedTimer FApplyClock;
    // The modules whose write completed in this run: only they are sent their apply packets.
    std::unordered_set<const TModule*> FWritten;

    TModule* FLinkedModule = nullptr;
    TModuleLinkHolder FModuleLink;
    TQuorix* FInstallation = nullptr;
    TProjectLinkHolder FProjectLink;
    TBusLinkHolder FBusLink;
    // From the start of the work until the window closes.
    std::optional<TUnfinishedWorkHold> FHold;

    QTimer* FApplyTimer;
    QLabel* FMessage;
    QLabel* FReadPicture;
    QLabel* FWritePicture;
    QProgressBar* FModuleBar;
    QProgressBar* FTotalBar;
    QLabel* FModuleCaption;
    QLabel* FMemorySize;
    QLabel* FModuleType;
    QLabel* FAddress;
    QLabel* FBuild;
    QLabel* FSpeed;
    QPushButton* FCancel;
};

// Writes every writable byte of the module's image through the transfer window, modal to owner;
// true when the write ran to its end. Bytes the module did not confirm stay changed.
bool WriteAllMemory(QWidget* owner, TModule& module);
// The same for only the bytes that changed since the module last confirmed them.
bool WriteChangedMemory(QWidget* owner, TModule& module);

} // namespace Quorix
