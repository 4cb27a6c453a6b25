#pragma once

#include "forms/common/LinkHolder.h"
#include "forms/config/overview/ProgramStepOverviewRows.h"

#include "Quorix/Core/Installation/ProjectLinks.h"

#include <QDialog>

#include <array>
#include <chrono>

class QCheckBox;
class QFrame;
class QTimer;
class QTreeView;
class QTreeWidget;

namespace Quorix {

class TModResource;
class TModalWait;
class TProgramStepOverviewModel;
class TQuorix;

// "Program steps overview": every program step of every module of the installation in one list
// that sorts on several columns and filters on kind and day, and the reasons why steps would not
// run. Each time it is shown while the installation is online it first gathers the status and
// clock of every module with steps, behind its own "please wait" box.
// Bus: the clock and status requests of that gathering, nothing else.
class TProgramStepOverviewForm : public QDialog
{
public:
    // The check runs after 500 ms ticks once a second passed without a module status.
    static constexpr int StatusTickMs = 500;
    static constexpr int StatusSilenceMs = 1000;
    // The checks run at the latest this long after the requests went out.
    static constexpr int StatusGatheringLimitMs = 60000;

    TProgramStepOverviewForm(QWidget* owner, TQuorix& installation, const TModResource* resources = nullptr);
    ~TProgramStepOverviewForm() override;

    // Lists the installation's steps anew, keeping the sorting list and the filter.
    void Fill();
    const TProgramStepOverviewModel& Model() const { return *FModel; }
    // Tests shorten the gathering's pace.
    void SetStatusTiming(int tickMs, int silenceMs);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* CreateOverviewPage();
    QWidget* CreateCheckPage(const char* listName, const QString& title, QTreeWidget*& list);
    void HeaderClicked(int column, bool addKey);
    void ApplyFilter();
    void GatherStatuses();
    void StatusTick();
    void RunChecks();
    void ProjectChanged(bool closed);
    bool SendsPending() const;

    TQuorix& FInstallation;
    TProgramStepOverviewModel* FModel;
    QTreeView* FList;
    QTreeWidget* FErrors = nullptr;
    QTreeWidget* FWarnings = nullptr;
    QFrame* FSyncClock;
    std::array<QCheckBox*, OverviewTypeBoxCount> FTypeBoxes{};
    std::array<QCheckBox*, 7> FDayBoxes{};
    QTimer* FTimerStatusTimeout;
    int FSilenceMs = StatusSilenceMs;
    std::chrono::steady_clock::time_point FLastStatus;
    TModalWait* FStatusDialog = nullptr;
    TProjectLinkHolder FProjectLink;
    // The list is filled anew when the window is shown next.
    bool FStale = false;
};

} // namespace Quorix
