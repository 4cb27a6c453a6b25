#pragma once

#include "forms/common/LinkHolder.h"
#include "forms/main/Commands.h"
#include "forms/main/Selection.h"
#include "forms/main/TrafficMeter.h"

#include <QMainWindow>
#include <QPointer>
#include <QPersistentModelIndex>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QDialog;
class QColor;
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

class TActionPanes;
class TQuorixActionMacro;
struct TActionDialogContext;
class TApplicationSettings;
class TBusySpinner;
class TCustomBus;
class TDetectorPage;
class TFirmwareLoader;
class THistory;
class TLayerSelectorForm;
class TLoggingForm;
class TModResource;
class TChannel;
class TModule;
enum class TReplacementType : uint8_t;
class TNewControlDialog;
class TModuleTreeDelegate;
class TModuleTreeModel;
class TModuleTreeProxy;
class TPowerEvents;
class TProgramStepOverviewForm;
class TProject;
class TRefreshNotifier;
class TSearchDialog;
class TTrafficMeterChart;
class TStatusShape;
class TVersionInfo;
struct TDiscoveryTargets;
struct TFirmwareWizardOptions;
struct TReplacementOptions;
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
    // Where the connection wizard looks for gateways; none: the local network.
    const TDiscoveryTargets* Discovery = nullptr;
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
    TDetectorPage& DetectorPage() const { return *FDetectorPage; }
    TActionPanes& ActionPanes() const { return *FActionPanes; }
    // Rebuilds the action panes from the module tree's selection.
    void RefreshActionPanes();
    // The one layer manager, made at start-up after this window; "&Layers..." shows it.
    void SetLayerManager(TLayerSelectorForm* manager);

    // Project commands.
    bool CloseProject();
    bool OpenProject(const QString& fileName);
    bool OpenBackup(const QString& fileName);
    // True only when the project was written; a cancelled save-as is no save.
    bool SaveChanges();
    bool SaveProjectAs();
    // Connection commands.
    void QuickConnect();
    // The connection wizard, modal, restricted to network gateways when asked. Nothing when it was
    // cancelled, else whether the opening was attempted.
    std::optional<bool> Connect(bool onlySarnik = false);
    void GoToSarnik();
    void Disconnect();

    void UpdateCaption();
    void UpdateAddressRegions();
    void RebuildTree();
    void ApplyTreeFilter();
    void SelectModuleNode(const TModule* module);
    void SelectChannelNode(const TChannel* channel);
    // Around long transfers: the expanded module nodes are remembered and collapsed, later
    // expanded again.
    void CollapseModuleNodes();
    void RestoreModuleNodes();
    // Takes the module out of the tree and the installation, and frees it.
    void RemoveModuleFromView(TModule* module);
    // Starts editing the name of the focused node (the rename command); false when it may not be
    // renamed.
    bool EditFocusedName();
    // The computer goes to sleep or wakes up: an open bus session is ended and reported.
    void DisconnectOnPowerEvent();
    // One enabling pass now (the window also runs one after each event that can change the answer).
    void UpdateActionStates();
    TCommandState CommandState() const;

    // The window closed with the user's consent: the program ends, whatever other window is open
    // (the start-up sets it to leave the event loop).
    std::function<void()> OnClosed;

    // Tests shorten the firmware wizard's time limits here.
    std::function<void(TFirmwareWizardOptions& options)> AdjustFirmwareWizard;
    // Tests shorten the replacement's waits.
    std::function<void(TReplacementOptions& options)> AdjustReplacement;

    // A command runs this once the window that it opens exists; until then it stays disabled.
    void BindCommand(TCommandId id, std::function<void()> handler);

    // Operate windows: at most one per module; opening one for a module that has one does nothing.
    void OpenOperateWindow(TModule& module, const std::vector<TChannel*>& preselected);
    void CloseOperateWindows();
    TNewControlDialog* OperateWindowOf(const TModule& module) const;
    // Shows or hides the help markers of every open window as the setting says.
    void ApplyHintMarkers();
    // The packet log window, docked into the "Logging" page when the window is first shown. Its
    // owner frees it before this window.
    void SetLoggingForm(TLoggingForm* form);
    TLoggingForm* LoggingForm() const;
    // The memory viewer of the selected module, modal on this window.
    void ShowMemoryDebugger();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildActions();
    void BuildMenus();
    QWidget* BuildRibbon();
    QWidget* BuildNavigator();
    QWidget* BuildWorkspace();
    void BuildStatusBar();
    // The Type column's suffixes that the debug switches turn on, in both trees.
    void ApplyTypeSuffixes();
    void BindCommands();
    void RegisterObservers();
    void UnregisterObservers();

    // Closes the current project (asking to save) and opens the file; the error box on a failure.
    bool OpenProjectFile(const QString& fileName);
    // Closes the current project and runs the new-project wizard.
    void NewProject();
    void ScheduleUpdate();
    // The refresh notification: the modules detected since the last one, then a repaint.
    void RefreshTree();
    // The caption with the change mark remembered since the last command or notification.
    void ShowCaption();
    void TreeSelectionChanged();
    // Selects the node of the tree model alone, scrolls to it and shows the action panes.
    void SelectTreeNode(const QModelIndex& node);
    void FillRecentList();
    void OpenRecentEntry();
    void ClearRecentList();
    void ShowActionsPage();
    void SetAddressNotation(bool decimal);
    // The explanation of the address notation, modal; true when it was closed with OK.
    bool ShowAddressHelp();
    // The address warning's "&More info": once the explanation was read, the warning is not shown again.
    void ShowAddressWarningInfo();
    void ToggleFilter();
    void ToggleAdvancedMode();
    void ImportNames();
    void OpenProjectFromDialog();
    void OpenBackupFromDialog();
    void ShowTroubleshooting();
    // Project and layer windows.
    void ShowProjectInfo();
    void ShowSettings();
    void EditRemark();
    void EditModuleRemark();
    void ShowLayerManager();
    void AssignLayers();
    void OperateModule();
    void OperateChannel();
    void ToggleHintMarkers();
    // Module and bus commands (MainFormModuleCommands.cpp).
    void BindModuleCommands();
    // The detector page's commands and events (MainFormDetector.cpp).
    void BindDetectorCommands();
    void FillModuleCommandState(TCommandState& state) const;
    void RemoveModules();
    void ToggleTerminator();
    void SetWriteProtection(bool value);
    void SetTestMode(bool enable);
    void UnassignAddresses();
    // Tool commands and their windows (MainFormToolCommands.cpp).
    void BindToolCommands();
    // Adding action links: the action dialog and the macro wizard (MainFormActions.cpp).
    void BindActionCommands();
    TActionDialogContext ActionDialogContext();
    // Refills the panes and repaints the tree after links changed.
    void ActionsChanged();
    void AddAction();
    void EditAction();
    void DeleteActions();
    void ClearActions();
    // Only the channel's links, in both panes.
    void ShowChannelActions(TChannel& channel);
    // Copies the source's links to channels the user picks.
    void CopyActionsOf(TChannel& source);
    // Drag and drop of tree nodes onto each other (MainFormDragDrop.cpp).
    void InstallTreeDragDrop();
    bool TreeDragEvent(QEvent* event);
    void FinishTreeDrop();
    // Action macros (MainFormMacros.cpp).
    void BindMacroCommands();
    // The macro wizard on the prepared macro (or on none); on OK the macro takes the wizard's
    // choice. False when it was cancelled.
    bool RunMacroWizard(TQuorixActionMacro& macro, bool prepared);
    void RunMacroCommand(TCommandId id);
    void SetClock();
    void ResetToFactoryDefaults();
    void ShowFirmwareUpdates();
    void ShowModuleTime();
    void ShowManuals();
    void ShowProgramStepOverview();
    // The debug window, for developers and service engineers (MainFormDebugWindow.cpp).
    void ShowDebugWindow();
    // The module-time windows and the program-step overview let go of their modules.
    void CloseToolWindows();
    // Installation tools: synchronising, addresses, serial numbers, adding and replacing modules
    // (MainFormInstallationCommands.cpp).
    void BindInstallationCommands();
    void Synchronize();
    void ChangeAddress();
    void ChangeSerial();
    void AddModule();
    void ShowReplacementDialog(TReplacementType type);
    void ShowDimmerReplacementWizard();
    void ShowReplacementWizard();
    TReplacementOptions ReplacementOptions() const;
    // The "Logging" tab shows while a project is open and the packet log window is docked.
    void UpdateLoggingTab();
    // Bus and memory commands that run the progress windows (MainFormTasks.cpp).
    void Scan();
    void ScanModule();
    // The transfer with the module nodes collapsed around it, as every bulk transfer does.
    void QuickTransfer(TTransferMode mode, bool onlyChanges);
    void RunQuickTransfer(TTransferMode mode, bool onlyChanges);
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
    void OpenDownloadPage();
    void StopVersionCheck();
    // The status shape's colour, the text and the panel's colour.
    void SetUpdateStatus(const QColor& color, const QString& text, const QColor& panelColor);
    void OpenBus(std::unique_ptr<TCustomBus> bus);

    TApplicationSettings& FSettings;
    const TVersionInfo& FVersion;
    const TFirmwareLoader* FFirmware;
    const TModResource* FResources;
    const TDiscoveryTargets* FDiscovery;

    std::unique_ptr<TProject> FProject;
    TProjectLinkHolder FProjectLink;
    TBusLinkHolder FBusLink;
    std::unique_ptr<THistory> FHistory;
    std::unique_ptr<TRefreshNotifier> FRefreshNotifier;
    TSelection FSelection;
    QList<QPersistentModelIndex> FCollapsedModuleNodes; // of the tree model
    TTrafficMeter FTrafficMeter;
    bool FCreatingProject = false;
    bool FUpdatePending = false;
    bool FDetectionsPending = false;
    // TProject::HasChanges compares every module with the reference copy: asked once per change.
    std::optional<bool> FHasChanges;
    std::vector<const TModule*> FOperatedModules;

    std::array<QAction*, CommandCount> FActions{};
    std::array<bool, CommandCount> FBound{};
    // The picture "Synchronize" shows (TCommandStates::SynchronizeImage).
    int FSynchronizeImage = 8;

    TModuleTreeModel* FTreeModel = nullptr;
    TModuleTreeProxy* FTreeProxy = nullptr;
    TModuleTreeDelegate* FTreeDelegate = nullptr;
    QTreeView* FTree = nullptr;
    TSearchDialog* FSearchDialog = nullptr;
    QPointer<TLayerSelectorForm> FLayerManager;
    QPointer<QDialog> FManualDialog;
    QPointer<TProgramStepOverviewForm> FProgramStepOverview;
    QList<QPointer<QWidget>> FModuleTimeWindows;
    TPowerEvents* FPowerEvents = nullptr;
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
    TDetectorPage* FDetectorPage = nullptr;
    TActionPanes* FActionPanes = nullptr;
    // The drop that the timer carries out once the drag has ended.
    TChannel* FDragSource = nullptr;
    TChannel* FDragTarget = nullptr;
    Qt::DropAction FDragEffect = Qt::IgnoreAction;
    QTimer* FFixDragAndDrop = nullptr;
    QWidget* FOpenBackupPanel = nullptr;
    QWidget* FAddressWarningPanel = nullptr;
    QListWidget* FRecentList = nullptr;
    QPushButton* FClearRecent = nullptr;
    QCheckBox* FHideDisabled = nullptr;
    QSplitter* FSplitter = nullptr;
    QLabel* FStatusTarget = nullptr;
    QLabel* FStatusBus = nullptr;
    QWidget* FUpdatePanel = nullptr;
    TStatusShape* FUpdateShape = nullptr;
    TBusySpinner* FUpdateSpinner = nullptr;
    QLabel* FUpdateStatus = nullptr;
    QPushButton* FUpdateRefresh = nullptr;
    QPushButton* FUpdateDownload = nullptr;
    QWidget* FTrafficPanel = nullptr;
    QLabel* FTrafficLabel = nullptr;
    TTrafficMeterChart* FTrafficChart = nullptr;
    QTimer* FTrafficTimer = nullptr;
    QThread* FVersionThread = nullptr;
    QString FLatestVersion;
    QPointer<TLoggingForm> FLoggingForm;
    QWidget* FLoggingPage = nullptr;
    bool FLoggingDocked = false;
};

} // namespace Quorix
