#pragma once

#include "forms/common/LinkHolder.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QTableView;
class QTabWidget;
class QTimer;

namespace Quorix {

class TApplicationSettings;
class TLogFilterDialog;
class TPacketCreatorForm;
class TPacketLogEvent;
class TPacketLogModel;
class TProject;
class TTrafficChart;

// The packet log window: every logged bus frame, live, with a display filter, counters and the
// traffic chart; saves and loads the log, re-sends a frame and hands one to the packet creator.
// It lives for the whole run, docked in the main window's "Logging" page or detached as a window
// of its own.
class TLoggingForm : public QWidget
{
public:
    TLoggingForm(TProject& project, TApplicationSettings& settings, QWidget* parent = nullptr);
    ~TLoggingForm() override;

    // The page that hosts the window while docked.
    void SetTabControl(QWidget* host) { FTabControl = host; }
    void Attach();
    void Detach();
    bool IsDetached() const { return FDetached; }
    // Told after every Attach and Detach (the main window shows or hides its page).
    std::function<void()> OnDockChanged;

    // Repaints the rows (the address notation changed).
    void RefreshLog();
    // Applies the filter box's text.
    void ApplyFilter();
    // Takes in the events added to the log since the last time (runs by itself after they arrive).
    void FlushLog();
    // One tick of the traffic chart (runs every second by itself).
    void RefreshTraffic();

    void Pause();
    void Resume();
    bool Paused() const { return FLogPaused; }
    void ClearLog();
    void SaveLog();
    void LoadLog();

    TPacketLogModel& Model() const { return *FModel; }
    TPacketCreatorForm& PacketCreator() const { return *FPacketCreator; }
    TTrafficChart& Chart() const { return *FChart; }
    QTableView& List() const { return *FList; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* BuildToolbar();
    QWidget* BuildFilterBar();
    // Why the filter text was refused, beside the box and as its tip; nothing for an accepted one.
    void ShowFilterReason(const QString& reason);
    QWidget* BuildPages();
    QWidget* BuildCounters();
    void ScheduleFlush();
    // Rows, counters and chart anew from the whole log.
    void ResetRows();
    void RebuildChart();
    void UpdateCounters();
    void SelectionChanged();
    void ApplyTextOptions();
    // The frame of the one selected row, or nullptr.
    const TPacketLogEvent* SelectedEvent() const;
    void UseSelected();
    void ResendSelected();
    void ShowNew();
    void OpenLogsFolder();

    TProject& FProject;
    TApplicationSettings& FSettings;
    TProjectLinkHolder FProjectLink;
    TBusLinkHolder FBusLink;
    std::unique_ptr<TLogFilterDialog> FLoggingFilterDialog;
    TPacketCreatorForm* FPacketCreator = nullptr;
    TPacketLogModel* FModel = nullptr;
    bool FLogPaused = false;
    // New events are taken in at most this often, however fast they arrive.
    QTimer* FFlushTimer = nullptr;
    bool FDetached = false;
    QWidget* FTabControl = nullptr;
    QTimer* FRefreshTraffic = nullptr;

    QAction* FPause = nullptr;
    QAction* FResume = nullptr;
    QAction* FNew = nullptr;
    QAction* FUse = nullptr;
    QAction* FResend = nullptr;
    QAction* FClear = nullptr;
    QComboBox* FFilter = nullptr;
    QLabel* FFilterReason = nullptr;
    QTabWidget* FPages = nullptr;
    QTableView* FList = nullptr;
    QCheckBox* FCompletePacket = nullptr;
    QCheckBox* FBinary = nullptr;
    TTrafficChart* FChart = nullptr;
    QLabel* FPausedBar = nullptr;
    QLabel* FReceived = nullptr;
    QLabel* FSent = nullptr;
    QMenu* FContextMenu = nullptr;
};

} // namespace Quorix
