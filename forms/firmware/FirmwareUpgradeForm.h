#pragma once

#include "forms/common/LinkHolder.h"
#include "forms/firmware/FirmwareUpgradeRules.h"

#include "Quorix/Firmware/Writer.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QIcon;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace Quorix {

class TFirmwareLoader;
class TFirmwareUpgrader;
class TModResource;
class TModule;
class TQuorix;

// What the firmware wizard takes from the settings, and its time limits (ms), which tests shorten.
struct TFirmwareWizardOptions
{
    bool AdvancedMode = false;
    bool BetaMode = false;
    bool DaylightSummerTimeClockSync = false;
    bool AllowSameFirmwareUpdate = false;
    TFirmwareWriterTimings Timings;
    // A group that reports nothing for this long ends as timed out.
    int WatchdogInterval = 600000;
    // The longest wait for a DALI gateway to report its addresses after its update.
    int DaliWaitLimit = 300000;
    // Writes every writable byte of the project's image into the module after its update and
    // tells whether the write ran to its end; nothing is written without it.
    std::function<bool(TModule& module)> WriteModuleMemory;
    // The pictures of the rows; none without.
    const TModResource* Resources = nullptr;
};

// "Firmware updates": lists the modules of the installation for which the catalogue has newer
// firmware, grouped by why they are offered or cannot be updated; then updates the chosen ones
// group after group (several modules of one type at once by broadcast when asked), shows the
// progress and an estimate, keeps a log, and puts each updated module back into service. A group
// ends with the upgrader's success or failure, or when it stays silent past the watchdog; a failed
// group marks its rows and the others go on. A lost connection fails the group under way at once
// and ends the queue: no further group starts. A band names the modules whose update failed, those
// the lost connection left not updated and those whose configuration was not written back, and
// stays until the window closes. A running update is never abandoned: closing the window while one
// runs only cancels what is queued, and the window stays to show how that update ended.
class TFirmwareUpgradeSelectionForm : public QDialog
{
public:
    TFirmwareUpgradeSelectionForm(QWidget* owner, TQuorix& installation, const TFirmwareLoader& catalogue,
                                  TFirmwareWizardOptions options);
    ~TFirmwareUpgradeSelectionForm() override;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct TQueueRow;

    void BuildPage1();
    void BuildPage2();
    void FillModuleTree();
    // The module type's picture of a row; the information mark of a row with a hint.
    QIcon ModuleTypePicture(const TModule& module) const;
    QIcon InformationPicture() const;
    void ModuleTreeChanged(QTreeWidgetItem* item);
    void UpdateGroupTexts();
    void NextClicked();
    void BuildQueue();
    int64_t RowBytes(TModule& module) const;
    void RecomputeTotal();
    void StartNextGroup();
    void Progress(int position, int max);
    void GroupFinished();
    void GroupFailed(TUpgradeResult result, QString message);
    void BusLost();
    // Every row still queued ends not updated.
    void EndQueueForLostBus();
    // False when the module's configuration did not reach it again.
    bool PostUpdate(TModule& module);
    void ShowProblems();
    void AllFinished();
    void RemoveRow(TQueueRow* row);
    // Asks, and on Yes takes every queued row off the list.
    void CancelQueued();
    bool Running() const;
    void ShowRow(TQueueRow& row);
    void Log(const QString& message);
    void Log(const TQueueRow& row, const QString& message);
    void UpdateButtons();

    TQuorix& FInstallation;
    const TFirmwareLoader& FCatalogue;
    TFirmwareWizardOptions FOptions;

    bool FFirmwareUpdatesCancelled = false;
    bool FAllFinished = false;
    bool FBusLost = false;
    // From the upgrader's end of a group until the next group starts: the group is finishing.
    bool FGroupEnding = false;
    int64_t FTotalFirmwareBytes = 0;
    int64_t FRemainingFirmwareBytes = 0;
    int FRowCounter = 0;
    std::unique_ptr<TFirmwareUpgrader> FFirmwareUpgrader;
    std::vector<std::unique_ptr<TQueueRow>> FRows;
    std::deque<std::vector<TQueueRow*>> FUpgradeNodes;
    std::vector<TQueueRow*> FActiveNodes;
    TModule* FCurrentModule = nullptr;
    TUpgradeProblems FProblems;

    QStackedWidget* FPages = nullptr;
    QTreeWidget* FModuleTree = nullptr;
    QCheckBox* FBroadcast = nullptr;
    QTreeWidget* FQueueTree = nullptr;
    QLabel* FEstimate = nullptr;
    QPlainTextEdit* FLog = nullptr;
    QWidget* FFailureBanner = nullptr;
    QLabel* FFailureText = nullptr;
    QPushButton* FBack = nullptr;
    QPushButton* FNext = nullptr;
    QPushButton* FFinish = nullptr;
    QPushButton* FCancel = nullptr;
    QTimer* FWatchdog = nullptr;
    TBusLinkHolder FBusLink;
};

} // namespace Quorix
