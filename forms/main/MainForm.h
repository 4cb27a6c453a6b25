#pragma once

#include "forms/main/Commands.h"
#include "forms/main/Selection.h"
#include "forms/main/TrafficMeter.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QThread;
class QTimer;
class QTreeView;
class QWidget;

namespace Quorix {

class TApplicationSettings;
class TCustomBus;
class TFirmwareLoader;
class THistory;
class TModResource;
class TModule;
class TModuleTreeDelegate;
class TModuleTreeModel;
class TModuleTreeProxy;
class TProject;
class TRefreshNotifier;
class TSearchDialog;
class TVersionInfo;
struct TBusLink;
struct TProjectLink;
enum class TBusError : uint8_t;
enum class TTransferMode : uint8_t;

// What the main window is built on: the process-wide objects of the start-up and the command line.
struct TMainFormContext
{
    TApplicationSettings& Settings;
    const TVersionInfo& Version;
    const TFirmwareLoader* Firmware = nullptr;
    const TModResource* Resources = nullptr;
    QStringList Arguments; // the program's command line, the program first
};

// The program's main window: it owns the one project, shows the installation as the module tree,
// hosts the workspace pages, the ribbon and the status bar, and routes every command.
class TMainForm : public QMainWindow
{
public:
    explicit TMainForm(const TMainFormContext& context, QWidget* parent = nullptr);
    ~TMainForm() override;

    TProject& Project() const { return *FProject; }
    const TSelection& Selection() const { return FSelection; }
    QAction* Action(TCommandId id) const { return FActions[std::size_t(id)]; }
    TModuleTreeModel& TreeModel() const { return *FTreeModel; }
    TModuleTreeProxy& TreeProxy() const { return *FTreeProxy; }
    QTreeView& Tree() const { return *FTree; }
    TSearchDialog& SearchDialog() const { return *FSearchDialog; }

    // Project commands.
    bool CloseProject();
    bool OpenProject(const QString& fileName);
    bool OpenBackup(const QString& fileName);
    bool SaveChanges();
    bool SaveProjectAs();
    // Connection commands.
    void QuickConnect();
    void Disconnect();

    void UpdateCaption();
    void UpdateAddressRegions();
    void RebuildTree();
    void ApplyTreeFilter();
    void SelectModuleNode(const TModule* module);
    // One enabling pass now (the window also runs one after each event that can change the answer).
    void UpdateActionStates();
    TCommandState CommandState() const;

    // A command runs this once the window that it opens exists; until then it stays disabled.
    void BindCommand(TCommandId id, std::function<void()> handler);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildActions();
    void BuildMenus();
    QWidget* BuildRibbon();
    QWidget* BuildNavigator();
    QWidget* BuildWorkspace();
    void BuildStatusBar();
    void BindCommands();
    void RegisterObservers();
    void UnregisterObservers();

    // Closes the current project (asking to save) and opens the file; the error box on a failure.
    bool OpenProjectFile(const QString& fileName);
    void ScheduleUpdate();
    void TreeSelectionChanged();
    void FillRecentList();
    void OpenRecentEntry();
    void ClearRecentList();
    void ShowActionsPage();
    void SetAddressNotation(bool decimal);
    void ToggleFilter();
    void ToggleAdvancedMode();
    void ImportNames();
    void OpenProjectFromDialog();
    void OpenBackupFromDialog();
    void ShowTroubleshooting();
    // Bus and memory commands that run the progress windows (MainFormTasks.cpp).
    void Scan();
    void ScanModule();
    void QuickTransfer(TTransferMode mode, bool onlyChanges);
    void ImportMemory();
    void ExportMemory();

    void ProjectOpened();
    void ProjectClosed();
    void ModuleDeleting(TModule* module);
    void CheckScanResult();
    void UpdateOnlineState();
    void BusStatusChanged();
    void BusError(TBusError error);
    void UpdateTrafficMeter();
    void StartVersionCheck();
    void VersionCheckDone(const QString& latest);
    void StopVersionCheck();
    void OpenBus(std::unique_ptr<TCustomBus> bus);

    TApplicationSettings& FSettings;
    const TVersionInfo& FVersion;
    const TFirmwareLoader* FFirmware;
    const TModResource* FResources;

    std::unique_ptr<TProject> FProject;
    std::unique_ptr<TProjectLink> FProjectLink;
    std::unique_ptr<TBusLink> FBusLink;
    std::unique_ptr<THistory> FHistory;
    std::unique_ptr<TRefreshNotifier> FRefreshNotifier;
    TSelection FSelection;
    TTrafficMeter FTrafficMeter;
    bool FCreatingProject = false;
    bool FUpdatePending = false;
    bool FClosing = false;

    std::array<QAction*, CommandCount> FActions{};
    std::array<bool, CommandCount> FBound{};

    TModuleTreeModel* FTreeModel = nullptr;
    TModuleTreeProxy* FTreeProxy = nullptr;
    TModuleTreeDelegate* FTreeDelegate = nullptr;
    QTreeView* FTree = nullptr;
    TSearchDialog* FSearchDialog = nullptr;
    QMenu* FFileMenu = nullptr;
    QMenu* FRecentMenu = nullptr;
    QMenu* FModuleMenu = nullptr;
    QMenu* FChannelMenu = nullptr;
    QTabWidget* FRibbon = nullptr;
    QGroupBox* FConnectionGroup = nullptr;
    QTabWidget* FNavigation = nullptr;
    QTabWidget* FWorkspace = nullptr;
    QWidget* FWelcomePage = nullptr;
    QWidget* FActionsPage = nullptr;
    QWidget* FDetectorPage = nullptr;
    QWidget* FOpenBackupPanel = nullptr;
    QWidget* FAddressWarningPanel = nullptr;
    QListWidget* FRecentList = nullptr;
    QPushButton* FClearRecent = nullptr;
    QCheckBox* FHideDisabled = nullptr;
    QSplitter* FSplitter = nullptr;
    QLabel* FStatusTarget = nullptr;
    QLabel* FStatusBus = nullptr;
    QLabel* FUpdateStatus = nullptr;
    QPushButton* FUpdateRefresh = nullptr;
    QPushButton* FUpdateDownload = nullptr;
    QLabel* FTrafficLabel = nullptr;
    QTimer* FTrafficTimer = nullptr;
    QThread* FVersionThread = nullptr;
    QString FLatestVersion;
};

} // namespace Quorix
