// The main window's construction, lifecycle, observers and always-on features.
#include "forms/main/MainForm.h"

#include "forms/common/CommandButtons.h"
#include "forms/common/ScreenRoom.h"
#include "forms/common/UnfinishedWork.h"
#include "forms/main/ActionPanes.h"
#include "forms/main/DetectorPage.h"
#include "forms/main/DownloadPage.h"
#include "forms/main/MainTexts.h"
#include "forms/main/PowerEvents.h"
#include "forms/main/RefreshNotifier.h"
#include "forms/main/SearchDialog.h"
#include "forms/main/TrafficMeterChart.h"
#include "forms/main/UnverifiedSnapshotDialog.h"
#include "forms/main/UpdateStatusWidgets.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"
#include "forms/operate/OperateRules.h"
#include "forms/operate/OperateWindow.h"
#include "forms/packetlog/LoggingForm.h"
#include "forms/packetlog/PacketCreatorForm.h"
#include "forms/project/LayerSelectorForm.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/PlainTexts.h"
#include "app/QxApp/SilentSetters.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxConfig/History.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxProj/Project.h"
#include "app/VerInfo.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Installation/ReferringModules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/IO/DomastraBus.h"
#include "Quorix/IO/SerialBus.h"
#include "Quorix/IO/TcpBus.h"
#include "Quorix/Translate.h"
#include "Quorix/UpdateCheck.h"
#include "Quorix/Utils/Address.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Quorix {

namespace {
// A published version that does not parse counts as no update.
bool IsNewerVersionText(const QString& current, const QString& published)
{
    try {
        return IsNewerVersion(current, published);
    } catch (const Exception&) {
        return false;
    }
}
} // namespace

// The order of the steps matters. The project and the tree model come before the widgets that show
// them, the widgets before the observers that update them, and the commands are bound before a
// project named on the command line is opened, so that this opening runs through the same
// notifications as a later one.
TMainForm::TMainForm(const TMainFormContext& context, QWidget* parent)
    : QMainWindow(parent), FSettings(context.Settings), FVersion(context.Version), FFirmware(context.Firmware),
      FResources(context.Resources), FDiscovery(context.Discovery)
{
    setObjectName(QStringLiteral("MainForm"));
    // The address notation and the project come first: the tree and the captions read them.
    UseDecimalAddresses = FSettings.DecimalAddresses();
    ShowUnreleasedModules = FSettings.Debug().ShowUnreleasedModules();
    FProject = std::make_unique<TProject>();
    FProject->SetAllow255Packets(FSettings.Debug().DontWarnAddress255());
    FProject->SetDecodeFirmwareBytes(FSettings.Debug().DecodeFirmwarePacketsInLog());

    FTreeModel = new TModuleTreeModel(*FProject, FResources, this);
    FTreeModel->SetFirmwareLoader(FFirmware);
    FTreeModel->OnRenamed = [this] { ApplyTreeFilter(); };
    FTreeProxy = new TModuleTreeProxy(*FTreeModel, this);
    FTreeDelegate = new TModuleTreeDelegate(this);
    if (FResources)
        FTreeDelegate->SetIconSource([this](int icon) { return FResources->Icon({TImageListId::Options, icon}); });

    BuildActions();
    BuildMenus();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BuildRibbon());
    FSplitter = new QSplitter(Qt::Horizontal, central);
    FSplitter->setObjectName(QStringLiteral("splitter"));
    FSplitter->addWidget(BuildNavigator());
    FSplitter->addWidget(BuildWorkspace());
    FSplitter->setStretchFactor(1, 1);
    layout->addWidget(FSplitter, 1);
    setCentralWidget(central);
    BuildStatusBar();
    // The tool bars' commands (the project's, the action panes', the detector's) are in reach by Tab;
    // their accelerators stay the ribbon's.
    for (QToolBar* bar : findChildren<QToolBar*>())
        ReachByTab(*bar);
    ApplyTypeSuffixes();

    SetCheckedSilently(*FHideDisabled, FSettings.HideDisabledChannels());
    // setChecked emits toggled but not triggered, so restoring the stored state does not run the
    // command.
    Action(TCommandId::actToggleFilter)->setChecked(FSettings.HideDisabledChannels());
    FTreeProxy->SetHideDisabledChannels(FSettings.HideDisabledChannels());
    FRibbon->setCurrentIndex(0);
    // The actions page has nothing to show without a project; ProjectOpened brings its tab back
    // and ProjectClosed hides it again.
    FWorkspace->setTabVisible(FWorkspace->indexOf(FActionsPage), false);
    FSplitter->setSizes({FSettings.NavigationTreeWidth(), 800});
    connect(FSplitter, &QSplitter::splitterMoved, this,
            [this] { FSettings.SetNavigationTreeWidth(FSplitter->sizes().value(0)); });

    FTrafficTimer = new QTimer(this);
    // The meter's label reads bytes per second, which holds only while one tick is 1000 ms.
    FTrafficTimer->setInterval(1000);
    connect(FTrafficTimer, &QTimer::timeout, this, [this] { UpdateTrafficMeter(); });

    StartVersionCheck();
    connect(FUpdateRefresh, &QPushButton::clicked, this, [this] { StartVersionCheck(); });
    connect(FUpdateDownload, &QPushButton::clicked, this, [this] { OpenDownloadPage(); });
    UpdateAddressRegions();
    // The refresh notifier is created further down, so the callbacks registered here test it for
    // null. A status change before that point asks for no repaint.
    RegisterObservers();

    // The callbacks are set after the history is constructed, so the list is filled once by hand
    // below.
    FHistory = std::make_unique<THistory>(FRecentMenu, FSettings);
    FHistory->OnHistoryClicked = [this](THistory*, const QString& path) { OpenProject(path); };
    FHistory->OnUpdate = [this](THistory*) { FillRecentList(); };
    FillRecentList();

    connect(FTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { TreeSelectionChanged(); });
    connect(FTree, &QTreeView::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Runs the enabling pass at once instead of scheduling it, so the menu opens with the
        // states of the present selection.
        UpdateActionStates();
        // Exactly one selected channel takes precedence, even with modules selected beside it. Two
        // channels and no module open no menu; two channels and one module open the module menu.
        QMenu* menu = FSelection.Channels.size() == 1 ? FChannelMenu
            : !FSelection.Modules.empty()             ? FModuleMenu
                                                      : nullptr;
        if (menu)
            menu->popup(FTree->viewport()->mapToGlobal(pos));
    });
    connect(FTree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        // The view's indexes belong to the proxy and must be mapped to the source model before
        // NodeData can read them.
        const TTreeNodeData node = FTreeModel->NodeData(FTreeProxy->mapToSource(index));
        if (node.Kind == TTreeNodeKind::nkModule && FProject->Online())
            FProject->ThreadedRequestModuleStatus(const_cast<TModule*>(node.Module));
    });
    // Gives the search the text of a node. Nodes that are neither module nor channel yield an
    // empty string.
    FSearchDialog = new TSearchDialog(this, *FTree, [this](const QModelIndex& index) {
        const TTreeNodeData node = FTreeModel->NodeData(FTreeProxy->mapToSource(index));
        if (node.Kind == TTreeNodeKind::nkModule)
            return node.Module->Caption();
        return node.Kind == TTreeNodeKind::nkChannel ? node.Channel->GetCaption() : QString();
    });
    // Connected only after the check box and the action have their stored state. From here on a
    // click on the box runs the command as if the action itself had been triggered.
    connect(FHideDisabled, &QCheckBox::toggled, Action(TCommandId::actToggleFilter), &QAction::trigger);
    BindCommands();

    const QStringList& args = context.Arguments;
    const QString project = ProjectFromCommandLine(std::span<const QString>(args.begin(), args.end()));
    if (!project.isEmpty())
        OpenProject(project);

    UpdateOnlineState();
    FRibbon->setTabVisible(FRibbon->indexOf(findChild<QWidget*>(QStringLiteral("tabDebug"))),
                           FSettings.Debug().AllowDebugDialog());
    UpdateCaption();
    BusStatusChanged();

    FRefreshNotifier = std::make_unique<TRefreshNotifier>(500);
    FRefreshNotifier->OnNotify = [this](TRefreshNotifier*) { RefreshTree(); };
    FPowerEvents = new TPowerEvents(this);
    FPowerEvents->OnPowerEvent = [this] { DisconnectOnPowerEvent(); };
    // The usual first size where the screen has room for it, else the screen's free area less
    // room for the window's frame.
    resize(QSize(1280, 800).boundedTo(ScreenRoom(*screen())));
    ApplyHintMarkers();
    UpdateActionStates();
}

// Takes things apart in the order of their dependencies, with the project last. Stopping the
// version check and the notifier repeats what closeEvent does, for a window that is destroyed
// without having been closed.
TMainForm::~TMainForm()
{
    // The Operate windows let go of their modules before the project frees them.
    CloseOperateWindows();
    CloseToolWindows();
    StopVersionCheck();
    // A refresh that came after this point would reach a tree whose models are being deleted.
    if (FRefreshNotifier) {
        FRefreshNotifier->OnNotify = nullptr;
        FRefreshNotifier->Stop();
    }
    // The links are registered with the project, so they are released while it still exists; this
    // also keeps the teardown below from calling back into the window.
    UnregisterObservers();
    // The packet log window is not this window's to free, even while docked here.
    if (FLoggingForm)
        FLoggingForm->setParent(nullptr);
    // The views go before the project they show.
    FTree->setModel(nullptr);
    // The proxy reads from the tree model and therefore goes first. Deleting a child by hand also
    // removes it from its parent, so the window does not delete it again.
    delete FTreeProxy;
    delete FTreeModel;
    FTreeModel = nullptr;
    FTreeProxy = nullptr;
    // The page's detector is attached to the project's bus wrapper and its link to the project, so
    // it cannot be left to the base class, which deletes the remaining children after the project
    // is gone.
    delete std::exchange(FDetectorPage, nullptr);
    // The panes' rows point into the project's channels.
    FActionPanes->Clear();
    FProject.reset();
}

// Subscribes to the project and to its bus. Notifications that can come in quick succession only
// signal the refresh notifier, which leads to RefreshTree; opening, closing, deleting and bus
// events are handled at once.
void TMainForm::RegisterObservers()
{
    // The handlers belong to the link inside the holder, so the holder is assigned first and the
    // reference taken from it afterwards.
    FProjectLink = TProjectLinkHolder(FProject->Links());
    TProjectLink& link = FProjectLink.Link();
    link.OnModuleStatusChanged = [this](TProjectLinks*, TModule*) {
        if (FRefreshNotifier)
            FRefreshNotifier->Signal();
    };
    link.OnChannelStatusChanged = [this](TProjectLinks*, TChannel*) {
        if (FRefreshNotifier)
            FRefreshNotifier->Signal();
    };
    // A repaint per scanned address would hold back the bus, which waits for this thread.
    link.OnScan = [this](TProjectLinks*, uint8_t, int, int) {
        if (FRefreshNotifier)
            FRefreshNotifier->Signal();
    };
    link.OnScanComplete = [this](TProjectLinks*) { CheckScanResult(); };
    // A scan detects module after module: the tree, the filter and the enabling pass follow them
    // once per refresh period, not once per module.
    link.OnModuleDetected = [this](TProjectLinks*, TModule* module, bool) {
        // The notifier only tells that something happened. The mark records which module it was,
        // and the flag makes RefreshTree take its fuller path.
        FTreeModel->MarkChanged(module);
        FDetectionsPending = true;
        if (FRefreshNotifier)
            FRefreshNotifier->Signal();
    };
    link.OnModuleDeleting = [this](TProjectLinks*, TModule* module) { ModuleDeleting(module); };
    link.OnOpen = [this](TProjectLinks*) { ProjectOpened(); };
    link.OnClose = [this](TProjectLinks*) { ProjectClosed(); };
    FProject->Layers().OnChange = [this](TLayers*) { ApplyTreeFilter(); };

    FBusLink = TBusLinkHolder(FProject->BusWrapper());
    TBusLink& busLink = FBusLink.Link();
    busLink.OnDisconnect = [this](TCustomBus*) { UpdateOnlineState(); };
    busLink.OnIoReady = [this](TCustomBus*) { UpdateOnlineState(); };
    busLink.OnError = [this](TCustomBus*, TBusError error) { BusError(error); };
    busLink.OnBusStatusChanged = [this](TCustomBus*) { BusStatusChanged(); };
}

void TMainForm::UnregisterObservers()
{
    if (!FProject)
        return;
    // This is a plain callback outside the two link holders, so emptying those would not clear it.
    FProject->Layers().OnChange = nullptr;
    FProjectLink = {};
    FBusLink = {};
}

// Joins a command to its handler. The FBound entry is what lets UpdateActionStates enable the
// action: without a handler it stays disabled whatever the rules say. Binding the same command
// twice would run both handlers.
void TMainForm::BindCommand(TCommandId id, std::function<void()> handler)
{
    FBound[std::size_t(id)] = true;
    connect(Action(id), &QAction::triggered, this, [this, handler = std::move(handler)] {
        handler();
        ScheduleUpdate();
    });
    ScheduleUpdate();
}

// Merges requests into one enabling pass. Three calls within one event handler, for example, queue
// a single UpdateActionStates, which runs when control is back in the event loop.
void TMainForm::ScheduleUpdate()
{
    // Whatever asks for a pass (a command, a notification) may have changed the project: the
    // next caption compares it with its reference copy again.
    FHasChanges.reset();
    if (FUpdatePending)
        return;
    FUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the pass, so that a request made during it queues another one instead of
        // being lost.
        FUpdatePending = false;
        UpdateActionStates();
    });
}

// Gathers in one place the facts from which ComputeCommandStates derives the enabling rules,
// without changing anything. Fields that describe a selected module or channel keep their defaults
// when FSelection names none.
TCommandState TMainForm::CommandState() const
{
    TCommandState s;
    const TProject& project = *FProject;
    s.Online = project.Online();
    s.Active = project.Active();
    s.Connecting = project.BusWrapper().IsConnecting();
    s.HasModules = !project.Modules().IsEmpty();
    s.AdvancedMode = FSettings.AdvancedMode();
    s.AutoBackup = FSettings.AutoBackup();
    // The comparison is made only for an active project; the && skips it otherwise.
    s.HasSyncChanges = s.Active && project.HasSyncChanges();
    s.SelectedModules = int(FSelection.Modules.size());
    s.SelectedChannels = int(FSelection.Channels.size());
    // The history is created late in the constructor and the packet log window may not exist at
    // all, so both are tested before use.
    s.RecentCount = FHistory ? FHistory->Count() : 0;
    s.LoggingDocked = FLoggingForm && !FLoggingForm->IsDetached();
    if (const TModule* module = FSelection.Module()) {
        s.ModuleDetected = module->Detected();
        s.ModuleCanSetTerminator = module->CanSetTerminator();
        s.ModuleWriteProtected = module->WriteProtected();
        s.ModuleOperable = CanOperate(*module);
        // Needs both a list entry for the module's type and a value in it that is not null.
        s.ModuleHasModuleActions = ActionsLoader && ActionsLoader->HubActions().ContainsKey(module->TypeId())
                                   && ActionsLoader->HubActions().Items(module->TypeId());
        // Starts as true and is only ever lowered. With three modules selected of which the second
        // has main address 0xFF, it turns false there and the third cannot raise it again.
        s.SelectedModulesResettable = true;
        for (const TModule* m : FSelection.Modules)
            s.SelectedModulesResettable =
                s.SelectedModulesResettable && m->MainAddress() != 0xFF && m->GetMemorySize() > 0;
    }
    FillModuleCommandState(s);
    if (const TChannel* channel = FSelection.Channel()) {
        s.ChannelRenamable = channel->Options().Contains(TChannelOption::coCanEditName);
        s.ChannelModuleDetected = channel->Parent().Detected();
        s.ChannelOperable = CanOperate(*channel);
        s.ChannelTakesActions = channel->IsType(TActionType::atSubject) || channel->IsType(TActionType::atInitiator);
        s.ChannelHasActions = channel->Actions().Count() > 0;
    }
    if (const TModule* module = FSelection.Module()) {
        const TChannel* hub = HubChannel(*module);
        s.ModuleHubHasActions = hub && hub->Actions().Count() > 0;
    }
    s.ActionSelected = FActionPanes->CommandPane().has_value();
    s.ActionPanesHaveNodes = FActionPanes->HasNodes();
    return s;
}

// Carries the computed states over to the actions, menus and panels. It acts at once; code that
// has merely changed something calls ScheduleUpdate instead, so that several changes share one
// pass.
void TMainForm::UpdateActionStates()
{
    const TCommandStates states = ComputeCommandStates(CommandState());
    for (const TCommandInfo& info : CommandTable()) {
        QAction* action = Action(info.Id);
        const TCommandEnabling& rule = states[info.Id];
        // A missing handler only disables the command. Its visibility follows the rule alone.
        action->setEnabled(rule.Enabled && FBound[std::size_t(info.Id)]);
        action->setVisible(rule.Visible);
    }
    // The menus are found by object name, so renaming one in the code that builds it would
    // silently end its updates here.
    if (auto* macro = findChild<QMenu*>(QStringLiteral("mnuMacro")))
        macro->menuAction()->setEnabled(states.MacroButtonEnabled);
    if (auto* advanced = findChild<QMenu*>(QStringLiteral("mnuAdvanced")))
        advanced->menuAction()->setVisible(states.AdvancedMenu.Visible);
    if (auto* testMode = findChild<QMenu*>(QStringLiteral("mnuTestMode"))) {
        testMode->menuAction()->setVisible(states.TestModeMenu.Visible);
        testMode->menuAction()->setEnabled(states.TestModeMenu.Enabled);
        // Both entries must exist under these names whenever the menu does, as the result is used
        // without a test.
        findChild<QAction*>(QStringLiteral("mniTestModeEnable"))->setEnabled(states.TestModeEnableEnabled);
        findChild<QAction*>(QStringLiteral("mniTestModeDisable"))->setEnabled(states.TestModeDisableEnabled);
    }
    FOpenBackupPanel->setVisible(states.OpenBackupPanelVisible);
    FClearRecent->setVisible(states.ClearRecentVisible);
    // Set only on a change: every enabling pass would repaint the ribbon otherwise.
    if (states.SynchronizeImage != FSynchronizeImage) {
        FSynchronizeImage = states.SynchronizeImage;
        Action(TCommandId::actSynchronize)->setIcon(SynchronizePicture(FSynchronizeImage));
    }
    ShowCaption();
}

// For callers that know the project may have changed: it drops the remembered answer, while
// ShowCaption alone reuses it.
void TMainForm::UpdateCaption()
{
    FHasChanges.reset();
    ShowCaption();
}

void TMainForm::ShowCaption()
{
    TCaptionState s;
    s.ProductName = FVersion.ProductName();
    s.PrettyVersion = FVersion.GetPrettyFileVersion();
    s.AdvancedMode = FSettings.AdvancedMode();
    s.ProjectActive = FProject->Active();
    s.FileName = FProject->FileName();
    // Comparing the project with its reference copy is not repeated for each caption. The answer
    // is kept until UpdateCaption or ScheduleUpdate resets it.
    if (!FHasChanges)
        FHasChanges = FProject->HasChanges();
    s.HasChanges = *FHasChanges;
    setWindowTitle(PlainWindowTitle(MainCaption(s)));
}

// Shows the addresses anew after UseDecimalAddresses has changed. The flag is global and announces
// nothing, so whoever sets it must call this afterwards, and a new view that shows addresses has
// to be added here.
void TMainForm::UpdateAddressRegions()
{
    FTree->viewport()->update();
    // The column range is inclusive, hence the last index is the count less one.
    FTreeModel->headerDataChanged(Qt::Horizontal, 0, TreeColumnCount - 1);
    FActionPanes->RefreshAddresses();
    FDetectorPage->Tree().viewport()->update();
    QAction* notation =
        Action(UseDecimalAddresses ? TCommandId::actDecimalAddresses : TCommandId::actHexadecimalAddresses);
    // Checking the action does not trigger it, so the notation command is not run a second time
    // from here.
    notation->setChecked(true);
    // The drop-down shows the picture of the notation in use.
    findChild<QMenu*>(QStringLiteral("mnuAddressNotation"))->menuAction()->setIcon(notation->icon());
    if (FLoggingForm) {
        FLoggingForm->RefreshLog();
        FLoggingForm->PacketCreator().SwitchHexDec();
    }
}

// Runs inside the project's open notification. The tree is rebuilt first, so that what follows
// works with nodes of the new project.
void TMainForm::ProjectOpened()
{
    RebuildTree();
    FWorkspace->setTabVisible(FWorkspace->indexOf(FActionsPage), true);
    UpdateLoggingTab();
    // The warning concerns the decimal notation, so it needs both the user's setting and that
    // notation in use.
    FAddressWarningPanel->setVisible(FSettings.ShowAddressWarning() && UseDecimalAddresses);
    UpdateCaption();
    ScheduleUpdate();
    if (FProject->SnapshotUnverified()) {
        // Never a modal window inside the open notification.
        QTimer::singleShot(0, this, [this] {
            TUnverifiedSnapshotDialog notice(this);
            notice.setWindowModality(Qt::WindowModal);
            ExecDialog(notice);
        });
    }
}

// The selection and the panes hold pointers into the project, so they are emptied before anything
// else reacts to the closing.
void TMainForm::ProjectClosed()
{
    FSelection.Clear();
    FActionPanes->Clear();
    FAddressWarningPanel->hide();
    FWorkspace->setTabVisible(FWorkspace->indexOf(FActionsPage), false);
    UpdateLoggingTab();
    // The actions page has just been hidden, so the welcome page is chosen explicitly.
    FWorkspace->setCurrentWidget(FWelcomePage);
    if (FLayerManager)
        FLayerManager->hide();
    UpdateCaption();
    ScheduleUpdate();
}

// Called while the module still exists. Whatever here could still lead to it must let go before
// this returns.
void TMainForm::ModuleDeleting(TModule* module)
{
    // The tree model has taken the module's rows out already; the selection lets go of it too.
    FSelection.Forget(module);
    // The panes may show links of the module's channels.
    FActionPanes->Clear();
    // An open Operate window works on this module, so it is closed before the module is freed.
    if (TNewControlDialog* window = OperateWindowOf(*module))
        window->close();
    ScheduleUpdate();
}

// Builds the tree from the project again and leaves the root expanded, current and in view. If the
// proxy has no root to show, the view is left alone.
void TMainForm::RebuildTree()
{
    FTreeModel->Rebuild();
    const QModelIndex root = FTreeProxy->mapFromSource(FTreeModel->RootIndex());
    if (root.isValid()) {
        FTree->expand(root);
        FTree->setCurrentIndex(root);
        FTree->scrollToTop();
    }
}

// Called by the refresh notifier, so one run may stand for many notifications. After detections it
// filters and refreshes the marked modules; otherwise it only brings the caption up to date. Both
// paths end in a repaint.
void TMainForm::RefreshTree()
{
    // Reads and clears the flag in one step, before the work, so that a detection reported during
    // it counts for the next refresh.
    if (std::exchange(FDetectionsPending, false)) {
        ApplyTreeFilter();
        FTreeModel->RefreshChanged();
        ScheduleUpdate();
    } else {
        // A status answer may have changed a module's image (the program switches it runs).
        UpdateCaption();
    }
    FTree->viewport()->update();
}

// Filtering can take selected rows out of the view, so the selection is read anew right after it
// rather than left to a signal.
void TMainForm::ApplyTreeFilter()
{
    FTreeProxy->ApplyFilter();
    TreeSelectionChanged();
}

void TMainForm::SelectModuleNode(const TModule* module)
{
    SelectTreeNode(FTreeModel->IndexOfModule(module));
}

void TMainForm::SelectChannelNode(const TChannel* channel)
{
    SelectTreeNode(FTreeModel->IndexOfChannel(channel));
}

// Makes a node of the source model the one selected node and brings the actions page forward.
void TMainForm::SelectTreeNode(const QModelIndex& node)
{
    // A node that the filter hides has no proxy index, so the jump does nothing and the present
    // selection stays.
    const QModelIndex index = FTreeProxy->mapFromSource(node);
    if (!index.isValid())
        return;
    FTree->selectionModel()->clearSelection();
    FTree->setCurrentIndex(index);
    // Selects the whole row, since TreeSelectionChanged reads selectedRows, which leaves out rows
    // that are selected only in part.
    FTree->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FTree->scrollTo(index);
    ShowActionsPage();
}

void TMainForm::CollapseModuleNodes()
{
    const QModelIndex root = FTreeProxy->mapFromSource(FTreeModel->RootIndex());
    for (int row = 0; row < FTreeProxy->rowCount(root); ++row) {
        const QModelIndex node = FTreeProxy->index(row, 0, root);
        if (!FTree->isExpanded(node))
            continue;
        // Only nodes that were open are remembered, so RestoreModuleNodes does not open others.
        // The persistent index is taken on the source model, so it stays usable when the proxy
        // filters rows in or out meanwhile.
        FCollapsedModuleNodes << QPersistentModelIndex(FTreeProxy->mapToSource(node));
        FTree->collapse(node);
    }
}

void TMainForm::RestoreModuleNodes()
{
    // A node whose module went in the meantime is no longer valid and is left out.
    for (const QPersistentModelIndex& node : std::as_const(FCollapsedModuleNodes))
        if (node.isValid())
            FTree->expand(FTreeProxy->mapFromSource(node));
    FCollapsedModuleNodes.clear();
}

// Removes the module from the project and frees it, so the caller must not use the pointer
// afterwards.
void TMainForm::RemoveModuleFromView(TModule* module)
{
    // Its links and the references to it go first, so that the modules that held them are written
    // anew; the removal then finds none left to clear.
    ChangeLinks({module}, [this, module] {
        module->ClearActions();
        FProject->ClearModuleConnections(module);
    });
    // The deleting notification takes the module's rows and selection entries out first.
    FProject->Modules().RemoveAndFree(module);
    // ModuleDeleting has emptied the panes; this fills them again from what is still selected.
    TreeSelectionChanged();
}

// Starts editing the name of the current node, whichever column is current. Returns false when
// there is no current node or its name may not be changed.
bool TMainForm::EditFocusedName()
{
    const QModelIndex name = FTree->currentIndex().siblingAtColumn(int(TTreeColumn::tcName));
    if (!name.isValid() || !(FTreeProxy->flags(name) & Qt::ItemIsEditable))
        return false;
    FTree->edit(name);
    return true;
}

// Builds FSelection anew from the view instead of following single changes. With the root, one
// module and two of its channels selected it holds one module and two channels, as the root is
// neither.
void TMainForm::TreeSelectionChanged()
{
    FSelection.Clear();
    for (const QModelIndex& index : FTree->selectionModel()->selectedRows()) {
        const TTreeNodeData node = FTreeModel->NodeData(FTreeProxy->mapToSource(index));
        if (node.Kind == TTreeNodeKind::nkModule)
            FSelection.Modules.push_back(const_cast<TModule*>(node.Module));
        else if (node.Kind == TTreeNodeKind::nkChannel)
            FSelection.Channels.push_back(const_cast<TChannel*>(node.Channel));
    }
    RefreshActionPanes();
}

void TMainForm::ShowActionsPage()
{
    // Without an open project the tab is hidden, and a jump must not switch to it.
    if (FWorkspace->isTabVisible(FWorkspace->indexOf(FActionsPage)))
        FWorkspace->setCurrentWidget(FActionsPage);
}

void TMainForm::CheckScanResult()
{
    // A scan that the lost bus cut short says so in that loss's box; what it found proves nothing.
    if (UnfinishedWorkKept())
        return;
    TScanResultState s;
    s.CreatingProject = FCreatingProject;
    s.DontWarnAddress255 = FSettings.Debug().DontWarnAddress255();
    // A module at 0xFF is not tested for collisions. Two modules at that address therefore lead to
    // the address 255 warning and not, by themselves, to the conflict warning.
    for (const TModule* module : FProject->Modules()) {
        if (module->MainAddress() == 0xFF)
            s.HasAddress255 = true;
        else if (FProject->Modules().HasCollisions(module->Addresses()))
            s.HasCollisions = true;
    }
    // The lambda below runs after this method has returned, so it takes the warnings by value.
    const TScanWarnings warnings = ScanWarnings(s);
    // Message boxes never open inside a model notification.
    QTimer::singleShot(0, this, [warnings] {
        if (warnings.Address255)
            ShowWarning(Address255WarningText());
        if (warnings.Collisions)
            ShowWarning(AddressConflictWarningText());
    });
}

// Brings the parts that depend on the connection in line with it. It reads the state from the
// project and not from the event, so it serves connecting, disconnecting and the first display
// alike and may be called repeatedly.
void TMainForm::UpdateOnlineState()
{
    const bool online = FProject->Online();
    FTreeModel->SetOnline(online);
    FTree->viewport()->update();
    FDetectorPage->SetOnline(online);
    if (online) {
        // Starting a running timer would begin its interval afresh, and repeated calls could then
        // hold back the next tick.
        if (!FTrafficTimer->isActive())
            FTrafficTimer->start();
    } else {
        FTrafficTimer->stop();
    }
    FTrafficPanel->setVisible(online);
    BusStatusChanged();
    ScheduleUpdate();
}

void TMainForm::BusStatusChanged()
{
    TBusStatusState s;
    const TBusWrapper& wrapper = FProject->BusWrapper();
    s.Online = FProject->Online();
    // Offline or without a bus, the method, host and port keep their defaults, and BusStatusTexts
    // chooses its wording from those.
    if (s.Online && wrapper.BusAssigned()) {
        s.Method = wrapper.ConnectionMethod();
        // The kind of bus decides which details exist: a TTcpBus gives host and host name, a
        // TDomastraBus only a host, a TSerialBus its port.
        if (const auto* tcp = dynamic_cast<const TTcpBus*>(wrapper.Bus())) {
            s.Host = tcp->Host();
            s.HostName = tcp->HostName();
        } else if (const auto* relay = dynamic_cast<const TDomastraBus*>(wrapper.Bus())) {
            s.Host = relay->Host();
        } else if (const auto* serial = dynamic_cast<const TSerialBus*>(wrapper.Bus())) {
            s.SerialPort = serial->Port();
        }
    }
    s.BusActive = FProject->BusActive();
    s.BufferFull = FProject->BufferFull();
    const TBusStatusTexts texts = BusStatusTexts(s);
    FConnectionGroup->setTitle(texts.ConnectionGroup);
    FStatusTarget->setText(texts.Target);
    FStatusBus->setText(texts.Bus);
}

// Called from within a bus notification. KeepBusError returns true when a running task has taken
// the text over; otherwise the box is queued, so that it opens after the notification has
// returned.
void TMainForm::BusError(TBusError error)
{
    const QString text = BusErrorText(error);
    // A task that the error cuts short tells it in one box with what it could not finish.
    if (!KeepBusError(text))
        QTimer::singleShot(0, this, [text] { ShowError(text); });
}

void TMainForm::DisconnectOnPowerEvent()
{
    if (!FProject->Online())
        return;
    // The connection is closed before the message appears, as the box may stay open for as long as
    // the user leaves it.
    Disconnect();
    ScheduleUpdate();
    if (!KeepBusError(BusErrorText(TBusError::beUnexpectedError)))
        ShowError(BusErrorText(TBusError::beUnexpectedError));
}

void TMainForm::UpdateTrafficMeter()
{
    const TPacketLog& log = FProject->PacketLog();
    // The meter gets the number of logged packets and a way to ask for the size of one by its
    // index, so it does not depend on the log's type.
    const int64_t sum = FTrafficMeter.Tick(log.Count(), [&log](int i) { return log.Item(i).Packet().Size(); });
    FTrafficLabel->setText(Format(Tr("QxMain", "%d bytes/sec"), {static_cast<long long>(sum)}));
    FTrafficChart->SetPoints(FTrafficMeter.Points());
}

// Asks for the latest version on a thread of its own, so that a slow network does not hold up the
// window. The result goes through FLatestVersion to VersionCheckDone.
void TMainForm::StartVersionCheck()
{
    // A running check is left to finish. FVersionThread being set is the sign of it, and it is
    // cleared again when the thread ends or is stopped.
    if (FVersionThread)
        return;
    FUpdateRefresh->hide();
    FUpdateDownload->hide();
    const QStringList endpoints = FSettings.VersionCheckEndpoints();
    // Until the user names an address nothing is asked, and there is nothing to report.
    if (std::all_of(endpoints.begin(), endpoints.end(), [](const QString& e) { return e.trimmed().isEmpty(); })) {
        FUpdateStatus->clear();
        FUpdatePanel->setToolTip(QString());
        FUpdateShape->hide();
        return;
    }
    FUpdateShape->show();
    SetUpdateStatus(palette().color(QPalette::Highlight), Tr("QxMain", "Checking for update"), Qt::white);
    FUpdateSpinner->show();
    // The thread works on its own copy of the addresses and does not touch the settings. It writes
    // FLatestVersion, which this window reads only after the thread has finished.
    FVersionThread = QThread::create([this, endpoints] { FLatestVersion = GetLatestVersion(endpoints); });
    // With the window as context the handler runs in the window's thread, where widgets may be
    // changed.
    connect(FVersionThread, &QThread::finished, this, [this] {
        FVersionThread->deleteLater();
        FVersionThread = nullptr;
        VersionCheckDone(FLatestVersion);
    });
    FVersionThread->start();
}

void TMainForm::StopVersionCheck()
{
    if (!FVersionThread)
        return;
    // Closing never waits for the network: the fetch under way is abandoned and no further
    // address is asked, so the thread ends at once.
    FVersionThread->disconnect(this);
    FVersionThread->requestInterruption();
    FVersionThread->quit();
    FVersionThread->wait();
    // A QThread must not be destroyed while it runs, so the deletion has to come after wait.
    delete FVersionThread;
    FVersionThread = nullptr;
}

// An empty text means the check failed. Failure and an up-to-date version both offer the refresh
// button for another try; a newer version offers the download instead. StartVersionCheck has
// hidden both buttons, so only the fitting one is shown here.
void TMainForm::VersionCheckDone(const QString& latest)
{
    FUpdateSpinner->hide();
    if (latest.isEmpty()) {
        SetUpdateStatus(QColor(0x80, 0x00, 0x00), Tr("QxMain", "Failed to fetch update status"), Qt::white);
        FUpdateRefresh->show();
    } else if (IsNewerVersionText(FVersion.FileVersion(), latest)) {
        SetUpdateStatus(QColor(0x80, 0x80, 0x00), Format(Tr("QxMain", "Update available (%s)"), {latest}),
                        palette().color(QPalette::ToolTipBase));
        FUpdateDownload->show();
    } else {
        SetUpdateStatus(QColor(0x00, 0x80, 0x00), Tr("QxMain", "Latest version"), Qt::white);
        FUpdateRefresh->show();
    }
}

void TMainForm::OpenDownloadPage()
{
    // No page is built in: the user names it, as the version check's addresses.
    const QUrl page = DownloadPageUrl(FSettings);
    if (page.isEmpty())
        ShowWarning(Format(
            Tr("QxMain", "No https address of the download page is set. Set it as \"DownloadPage\" in %s."),
            {FSettings.StoreFileName()}));
    else
        OpenDownloadPageUrl(page);
}

void TMainForm::SetUpdateStatus(const QColor& color, const QString& text, const QColor& panelColor)
{
    FUpdateShape->SetColor(color);
    FUpdateStatus->setText(text);
    // Where the ribbon's corner has shrunk, the status shows only its colour; the text stays in reach.
    FUpdatePanel->setToolTip(PlainToolTip(text));
    QPalette panel = FUpdatePanel->palette();
    panel.setColor(QPalette::Window, panelColor);
    FUpdatePanel->setPalette(panel);
}

// Copies the history into the welcome list in the same order and selects the first entry, if there
// is one. The update at the end lets the commands that depend on the number of entries follow.
void TMainForm::FillRecentList()
{
    FRecentList->clear();
    for (int i = 0; i < FHistory->Count(); ++i)
        FRecentList->addItem(FHistory->GetHistoryItem(i));
    if (FRecentList->count() > 0)
        FRecentList->setCurrentRow(0);
    ScheduleUpdate();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // CloseProject may refuse. The window then stays open, and as nothing has been stopped or
    // stored yet, it goes on working unchanged.
    if (!CloseProject()) {
        event->ignore();
        return;
    }
    FSettings.SetDecimalAddresses(UseDecimalAddresses);
    StopVersionCheck();
    if (FRefreshNotifier) {
        FRefreshNotifier->OnNotify = nullptr;
        FRefreshNotifier->Stop();
    }
    event->accept();
    // Comes last, when the version check and the refresh notifier have been stopped.
    if (OnClosed)
        OnClosed();
}

} // namespace Quorix
