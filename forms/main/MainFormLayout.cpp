// The widgets of the main window: ribbon, menus, navigation, workspace and status bar.
#include "forms/main/MainForm.h"

#include "forms/main/ActionPanes.h"
#include "forms/main/DetectorPage.h"
#include "forms/main/RibbonPage.h"
#include "forms/main/TrafficMeterChart.h"
#include "forms/main/UpdateStatusWidgets.h"

#include "forms/common/ColumnWidths.h"
#include "forms/common/Labels.h"
#include "forms/common/LevelSelectionModel.h"

#include "forms/models/DetectorTreeModel.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"
#include "forms/models/ModuleTreeTexts.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxMod/ModResource.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {
// A menu item with a caption of its own that runs the command and is enabled while the command is.
QAction* AddCommandItem(QMenu* menu, const QString& caption, QAction* command)
{
    QAction* item = menu->addAction(command->icon(), caption);
    QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
    const auto follow = [item, command] { item->setEnabled(command->isEnabled()); };
    QObject::connect(command, &QAction::changed, item, follow);
    follow();
    return item;
}

// The module tree's designed widths, widened where a header or a module's cell would be cut in
// this font.
void FitTreeColumns(QTreeView& tree)
{
    const int designed[TreeColumnCount] = {250, 100, 70, 42, 42, 25};
    for (int i = 0; i < TreeColumnCount; ++i) {
        // The build column shows its firmware mark before the text.
        const QStringList texts = ModuleCellTextForms(TTreeColumn(i));
        const int cells = texts.isEmpty() ? 0 : ColumnWidthForTexts(tree, texts, TTreeColumn(i) == TTreeColumn::tcBuild);
        tree.setColumnWidth(i, std::max({designed[i], tree.header()->sectionSizeHint(i), cells}));
    }
}
} // namespace

void TMainForm::ApplyTypeSuffixes()
{
    const TDebugSettings& debug = FSettings.Debug();
    const TTypeSuffixes suffixes{debug.ShowGPxRevisionIndicator(), debug.ShowQ31TouchVersion()};
    FTreeModel->SetTypeSuffixes(suffixes);
    FDetectorPage->Model().SetTypeSuffixes(suffixes);
    FDetectorPage->Tree().viewport()->update();
    // Wide enough for the longer texts; a column the user widened stays so.
    const int type = int(TTreeColumn::tcType);
    const int needed = ColumnWidthForTexts(*FTree, ModuleCellTextForms(TTreeColumn::tcType, suffixes), false);
    FTree->setColumnWidth(type, std::max(FTree->columnWidth(type), needed));
}

void TMainForm::BuildActions()
{
    for (const TCommandInfo& info : CommandTable()) {
        auto* action = new QAction(info.Caption ? Tr("QxMain", info.Caption) : QLatin1String(info.Name), this);
        action->setObjectName(QLatin1String(info.Name));
        if (*info.Hint)
            action->setToolTip(Tr("QxMain", info.Hint));
        if (*info.Shortcut)
            action->setShortcut(QKeySequence(QLatin1String(info.Shortcut)));
        action->setIcon(CommandPicture(info.Id));
        action->setEnabled(false);
        FActions[std::size_t(info.Id)] = action;
        addAction(action);
    }
    Action(TCommandId::actToggleFilter)->setCheckable(true);
    Action(TCommandId::actShowHintMarkers)->setVisible(false);
    Action(TCommandId::actShowHintMarkers)->setCheckable(true);
    // The hot key works in every window of the program, like a system-wide one.
    Action(TCommandId::actShowHintMarkers)->setShortcutContext(Qt::ApplicationShortcut);
    auto* notation = new QActionGroup(this);
    for (TCommandId id : {TCommandId::actDecimalAddresses, TCommandId::actHexadecimalAddresses}) {
        Action(id)->setCheckable(true);
        notation->addAction(Action(id));
    }
    auto* view = new QActionGroup(this);
    for (TCommandId id : {TCommandId::actGroupedView, TCommandId::actSimpleView}) {
        Action(id)->setCheckable(true);
        view->addAction(Action(id));
    }
}

void TMainForm::BuildMenus()
{
    using C = TCommandId;
    // Not "&File": Alt+F is the filter command's shortcut.
    FFileMenu = menuBar()->addMenu(Tr("QxMain", "F&ile"));
    FFileMenu->setObjectName(QStringLiteral("mnuFile"));
    FFileMenu->addAction(Action(C::actNewProject));
    FFileMenu->addAction(Action(C::actOpenProject));
    FRecentMenu = FFileMenu->addMenu(Tr("QxMain", "Open &recent"));
    FRecentMenu->setObjectName(QStringLiteral("mnuOpenRecent"));
    FFileMenu->addAction(Action(C::actOpenBackup));
    FFileMenu->addSeparator();
    FFileMenu->addAction(Action(C::actProjectInfo));
    FFileMenu->addSeparator();
    QMenu* import = FFileMenu->addMenu(Tr("QxMain", "&Import"));
    import->addAction(Action(C::actImportMemory));
    import->addAction(Action(C::actImportNames));
    FFileMenu->addSeparator();
    FFileMenu->addAction(Action(C::actSaveProject));
    QAction* saveAs = AddCommandItem(FFileMenu, Tr("QxMain", "Save &As..."), Action(C::actSaveProjectAs));
    saveAs->setObjectName(QStringLiteral("mniSaveAs"));
    saveAs->setToolTip(Tr("QxMain", "Save project under a different filename"));
    FFileMenu->addAction(Action(C::actCloseProject));
    FFileMenu->addSeparator();
    FFileMenu->addAction(Action(C::actSettings));
    FFileMenu->addAction(Action(C::actShowAboutDlg));
    FFileMenu->addAction(Action(C::actExit));

    // The project toolbar shows this menu as its "&Macro wizard" drop-down.
    auto* macro = new QMenu(Tr("QxMain", "&Macro wizard"), this);
    macro->setObjectName(QStringLiteral("mnuMacro"));
    macro->addAction(Action(C::actMacroWizard));
    macro->addSeparator();
    for (C id : {C::actMacroAllOn, C::actMacroAllOff, C::actMacroAllOffAndMonitoring, C::actMacroBlindsUp,
                 C::actMacroBlindsDown, C::actMacroMonitoring})
        macro->addAction(Action(id));

    FModuleMenu = new QMenu(this);
    FModuleMenu->setObjectName(QStringLiteral("mnuModule"));
    for (C id :
         {C::actOperateModule, C::actChangeAddress, C::actAssignLayers, C::actConfigureModule, C::actFactoryDefaults})
        FModuleMenu->addAction(Action(id));
    FModuleMenu->addSeparator();
    QMenu* moduleActions = FModuleMenu->addMenu(Tr("QxMain", "&Actions"));
    moduleActions->setObjectName(QStringLiteral("mnuModuleActions"));
    for (C id : {C::actAddAction, C::actClearActions, C::actCopyModuleActions})
        moduleActions->addAction(Action(id));
    AddCommandItem(FModuleMenu, Tr("QxMain", "&Scan this module"), Action(C::actScanModule));
    for (C id : {C::actRename, C::actRequestTime, C::actRestartModule})
        FModuleMenu->addAction(Action(id));
    QMenu* testMode = FModuleMenu->addMenu(Tr("QxMain", "&Test Mode"));
    testMode->setObjectName(QStringLiteral("mnuTestMode"));
    testMode->addAction(Tr("QxMain", "&Enable"))->setObjectName(QStringLiteral("mniTestModeEnable"));
    testMode->addAction(Tr("QxMain", "&Disable"))->setObjectName(QStringLiteral("mniTestModeDisable"));
    QMenu* protection = FModuleMenu->addMenu(Tr("QxMain", "&Write Protection"));
    protection->addAction(Action(C::actEnableWriteProtection));
    protection->addAction(Action(C::actDisableWriteProtection));
    FModuleMenu->addSeparator();
    FModuleMenu->addAction(Action(C::actRemoveModule));
    FModuleMenu->addSeparator();
    QMenu* advanced = FModuleMenu->addMenu(Tr("QxMain", "&Advanced"));
    advanced->setObjectName(QStringLiteral("mnuAdvanced"));
    advanced->addAction(Action(C::actChangeSerial));
    advanced->addAction(Action(C::actMemoryDebugger));

    FChannelMenu = new QMenu(this);
    FChannelMenu->setObjectName(QStringLiteral("mnuChannel"));
    FChannelMenu->addAction(Action(C::actOperateChannel));
    FChannelMenu->addSeparator();
    QMenu* channelActions = FChannelMenu->addMenu(Tr("QxMain", "&Actions"));
    channelActions->setObjectName(QStringLiteral("mnuChannelActions"));
    for (C id : {C::actAddAction, C::actClearActions, C::actCopyChannelActions})
        channelActions->addAction(Action(id));
    QMenu* channelMacro = FChannelMenu->addMenu(Tr("QxMain", "Macro"));
    channelMacro->addActions(macro->actions());
    FChannelMenu->addSeparator();
    FChannelMenu->addAction(Action(C::actRename));
}

QWidget* TMainForm::BuildRibbon()
{
    using C = TCommandId;
    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    FRibbon = new QTabWidget(bar);
    FRibbon->setObjectName(QStringLiteral("pageControlRibbon"));
    FRibbon->setDocumentMode(true);
    barLayout->addWidget(FRibbon, 1);

    const auto addPage = [this](const QString& title, const char* name) {
        auto* page = new TRibbonPage(name, FRibbon);
        FRibbon->addTab(page, title);
        return page;
    };
    TRibbonPage* home = addPage(Tr("QxMain", "Home"), "tabHome");
    home->AddGroup(Tr("QxMain", "Project"), {Action(C::actCloseProject), Action(C::actNewProject),
                                             Action(C::actOpenProject), Action(C::actSaveProject)});
    FConnectionGroup = home->AddGroup(Tr("QxMain", "Working offline"),
                                      {Action(C::actConnect), Action(C::actDisconnect), Action(C::actQuickConnect)});
    FConnectionGroup->setObjectName(QStringLiteral("grpConnection"));
    home->AddGroup(Tr("QxMain", "Modules"), {Action(C::actScan), Action(C::actSynchronize), Action(C::actSetClock)});

    TRibbonPage* tools = addPage(Tr("QxMain", "Tools"), "tabTools");
    tools->AddGroup(Tr("QxMain", "Project"), {Action(C::actPowerUsage), Action(C::actAdvancedMode),
                                              Action(C::actEnergyManagement), Action(C::actProgramStepOverview)});
    tools->AddGroup(Tr("QxMain", "Modules"), {Action(C::actReplaceModule), Action(C::actCopyModule),
                                              Action(C::actDimmerReplacementWizard), Action(C::actFirmwareUpdates)});
    tools->AddGroup(Tr("QxMain", "Help"), {Action(C::actManuals)});

    TRibbonPage* debug = addPage(Tr("QxMain", "Debug"), "tabDebug");
    debug->AddGroup(Tr("QxMain", "Debug"), {Action(C::actReplaceModuleWizard), Action(C::actUnassignAddresses),
                                            Action(C::actEnableFeedbackLeds)});

    // On the right: help buttons, the program-update panel and the traffic meter.
    auto* side = new QWidget(bar);
    auto* sideLayout = new QHBoxLayout(side);
    sideLayout->setContentsMargins(2, 2, 2, 2);
    for (C id : {C::actTroubleshooting, C::actGoToSarnik}) {
        auto* button = new QToolButton(side);
        button->setDefaultAction(Action(id));
        button->setObjectName(QStringLiteral("btn") + Action(id)->objectName().mid(3));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        sideLayout->addWidget(button);
    }
    auto* update = new QWidget(side);
    update->setObjectName(QStringLiteral("pnlUpdate"));
    update->setAutoFillBackground(true);
    FUpdatePanel = update;
    auto* updateLayout = new QHBoxLayout(update);
    updateLayout->setContentsMargins(4, 0, 4, 0);
    FUpdateShape = new TStatusShape(update);
    FUpdateShape->setObjectName(QStringLiteral("shpUpdateStatus"));
    updateLayout->addWidget(FUpdateShape);
    FUpdateSpinner = new TBusySpinner(update);
    FUpdateSpinner->setObjectName(QStringLiteral("spnUpdate"));
    FUpdateSpinner->hide();
    FUpdateStatus = new QLabel(update);
    FUpdateStatus->setObjectName(QStringLiteral("lblUpdateStatus"));
    FUpdateRefresh = new QPushButton(Tr("QxMain", "Refresh"), update);
    FUpdateRefresh->setObjectName(QStringLiteral("btnUpdateRefresh"));
    FUpdateDownload = new QPushButton(Tr("QxMain", "Download"), update);
    FUpdateDownload->setObjectName(QStringLiteral("btnUpdateDownload"));
    updateLayout->addWidget(FUpdateStatus);
    updateLayout->addWidget(FUpdateSpinner);
    updateLayout->addWidget(FUpdateRefresh);
    updateLayout->addWidget(FUpdateDownload);
    sideLayout->addWidget(update);
    FTrafficPanel = new QWidget(side);
    auto* trafficLayout = new QHBoxLayout(FTrafficPanel);
    trafficLayout->setContentsMargins(0, 0, 0, 0);
    FTrafficLabel = new QLabel(Tr("QxMain", "0 bytes/sec"), FTrafficPanel);
    FTrafficLabel->setObjectName(QStringLiteral("lblTraffic"));
    // As wide as seven digits: a changing count never widens the window.
    FTrafficLabel->setFixedWidth(
        FTrafficLabel->fontMetrics().horizontalAdvance(Format(Tr("QxMain", "%d bytes/sec"), {9999999})));
    FTrafficLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FTrafficChart = new TTrafficMeterChart(FTrafficPanel);
    trafficLayout->addWidget(FTrafficLabel);
    trafficLayout->addWidget(FTrafficChart);
    sideLayout->addWidget(FTrafficPanel);
    barLayout->addWidget(side, 0, Qt::AlignTop);
    return bar;
}

QWidget* TMainForm::BuildNavigator()
{
    using C = TCommandId;
    FNavigation = new QTabWidget(this);
    FNavigation->setObjectName(QStringLiteral("pcNavigation"));

    auto* page = new QWidget(FNavigation);
    page->setObjectName(QStringLiteral("tabNavigator"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(CreateTitleLabel(Tr("QxMain", "Project navigation"), page));

    auto* toolbar = new QToolBar(page);
    toolbar->setObjectName(QStringLiteral("tbProject"));
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (C id : {C::actAddModule, C::actExpandAll, C::actRemoveModule, C::actCollapseAll, C::actSearchModule,
                 C::actRename, C::actFactoryDefaults, C::actChangeAddress, C::actConfigureModule})
        toolbar->addAction(Action(id));
    // The drop-downs are menu actions, not widgets: the toolbar's overflow menu shows only actions.
    const auto addDropDown = [toolbar](QMenu* menu) {
        toolbar->addAction(menu->menuAction());
        static_cast<QToolButton*>(toolbar->widgetForAction(menu->menuAction()))
            ->setPopupMode(QToolButton::InstantPopup);
    };
    QMenu* macro = findChild<QMenu*>(QStringLiteral("mnuMacro"));
    macro->menuAction()->setIcon(CommandPicture(C::actMacroWizard));
    addDropDown(macro);
    for (C id : {C::actOperate, C::actEditRemark})
        toolbar->addAction(Action(id));
    auto* notation = new QMenu(Tr("QxMain", "Address notation"), toolbar);
    notation->setObjectName(QStringLiteral("mnuAddressNotation"));
    notation->addAction(Action(C::actDecimalAddresses));
    notation->addAction(Action(C::actHexadecimalAddresses));
    notation->addSeparator();
    AddCommandItem(notation, Tr("QxMain", "What is this?..."), Action(C::actAddressHelp))
        ->setObjectName(QStringLiteral("mniAddressHelp"));
    addDropDown(notation);
    for (C id : {C::actAssignLayers, C::actTerminator, C::actEditLayers})
        toolbar->addAction(Action(id));
    layout->addWidget(toolbar);

    FTree = new QTreeView(page);
    FTree->setObjectName(QStringLiteral("VT"));
    FTree->setModel(FTreeProxy);
    // The selected nodes stand on one level: modules or channels, never both.
    QItemSelectionModel* initial = FTree->selectionModel();
    FTree->setSelectionModel(new TLevelSelectionModel(FTreeProxy, FTree));
    delete initial;
    FTree->setItemDelegate(FTreeDelegate);
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->setSortingEnabled(true);
    // Names change only through the rename command.
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setUniformRowHeights(true);
    FTree->setIconSize(QSize(16, 16));
    FitTreeColumns(*FTree);
    FTree->setColumnHidden(int(TTreeColumn::tcSerial), true);
    FTree->sortByColumn(int(TTreeColumn::tcAddress), Qt::AscendingOrder);
    layout->addWidget(FTree, 1);

    auto* bottom = new QHBoxLayout;
    // Not "&Hide": Alt+H is the hexadecimal notation's shortcut.
    FHideDisabled = new QCheckBox(Tr("QxMain", "Hide disa&bled channels"), page);
    FHideDisabled->setObjectName(QStringLiteral("chkHideDisabled"));
    bottom->addWidget(FHideDisabled, 1);
    auto* legend = new QToolButton(page);
    legend->setDefaultAction(Action(C::actLegend));
    bottom->addWidget(legend);
    layout->addLayout(bottom);

    FAddressWarningPanel = new QWidget(page);
    FAddressWarningPanel->setObjectName(QStringLiteral("pnlAddressWarning"));
    auto* warning = new QHBoxLayout(FAddressWarningPanel);
    warning->addWidget(
        new QLabel(Tr("QxMain", "Help, the addresses in my project have changed!"), FAddressWarningPanel), 1);
    auto* moreInfo = new QPushButton(Tr("QxMain", "&More info"), FAddressWarningPanel);
    moreInfo->setObjectName(QStringLiteral("btnMoreInfo"));
    warning->addWidget(moreInfo);
    FAddressWarningPanel->hide();
    layout->addWidget(FAddressWarningPanel);
    FNavigation->addTab(page, Tr("QxMain", "Navigator"));

    FDetectorPage = new TDetectorPage(*FProject, FResources, FNavigation);
    FDetectorPage->SetCommands(Action(C::actClearDetectedChannels), Action(C::actRenameDetected),
                               Action(C::actDetectorJumpToProject));
    FNavigation->addTab(FDetectorPage, Tr("QxMain", "Detector"));
    return FNavigation;
}

QWidget* TMainForm::BuildWorkspace()
{
    using C = TCommandId;
    FWorkspace = new QTabWidget(this);
    FWorkspace->setObjectName(QStringLiteral("tabctrlWorkspace"));

    FWelcomePage = new QWidget(FWorkspace);
    FWelcomePage->setObjectName(QStringLiteral("tabWelcome"));
    auto* welcome = new QVBoxLayout(FWelcomePage);
    welcome->setContentsMargins(24, 16, 24, 16);
    auto link = [this, welcome](const char* name, const QString& title, const QString& text, QAction* action) {
        auto* button = new QCommandLinkButton(title, text, FWelcomePage);
        button->setObjectName(QLatin1String(name));
        button->setIcon(action->icon());
        button->setIconSize(QSize(32, 32));
        connect(button, &QCommandLinkButton::clicked, action, &QAction::trigger);
        welcome->addWidget(button);
        return button;
    };
    link("btnWelcomeNew", Tr("QxMain", "New project"), Tr("QxMain", "Start a new project with the New Project Wizard."),
         Action(C::actNewProject));
    link("btnWelcomeOpen", Tr("QxMain", "Open project"), Tr("QxMain", "Open an existing QuorixLink project file."),
         Action(C::actOpenProject));
    FOpenBackupPanel = link("btnWelcomeOpenBackup", Tr("QxMain", "Open back-up"),
                            Tr("QxMain", "Open a backed-up project file."), Action(C::actOpenBackup));
    welcome->addWidget(CreateTitleLabel(Tr("QxMain", "Recent projects"), FWelcomePage));
    FRecentList = new QListWidget(FWelcomePage);
    FRecentList->setObjectName(QStringLiteral("lstRecent"));
    welcome->addWidget(FRecentList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FClearRecent = new QPushButton(Tr("QxMain", "&Clear"), FWelcomePage);
    FClearRecent->setObjectName(QStringLiteral("btnRecentClear"));
    auto* openRecent = new QPushButton(Tr("QxMain", "&Open"), FWelcomePage);
    openRecent->setObjectName(QStringLiteral("btnRecentOpen"));
    buttons->addWidget(FClearRecent);
    buttons->addWidget(openRecent);
    welcome->addLayout(buttons);
    connect(FRecentList, &QListWidget::itemDoubleClicked, this, [this] { OpenRecentEntry(); });
    connect(openRecent, &QPushButton::clicked, this, [this] { OpenRecentEntry(); });
    connect(FClearRecent, &QPushButton::clicked, this, [this] { ClearRecentList(); });
    FWorkspace->addTab(FWelcomePage, Tr("QxMain", "Welcome"));

    FActionPanes = new TActionPanes(FSettings, FResources,
                                    {Action(C::actDeleteAction), Action(C::actEditAction), Action(C::actAddAction),
                                     Action(C::actClearActions)},
                                    FWorkspace);
    FActionsPage = FActionPanes;
    FActionsPage->setObjectName(QStringLiteral("tabActions"));
    FWorkspace->addTab(FActionsPage, Tr("QxMain", "Actions"));
    return FWorkspace;
}

void TMainForm::BuildStatusBar()
{
    FStatusTarget = new QLabel(this);
    FStatusTarget->setObjectName(QStringLiteral("lblStatusTarget"));
    FStatusTarget->setMinimumWidth(200);
    FStatusBus = new QLabel(this);
    FStatusBus->setObjectName(QStringLiteral("lblStatusBus"));
    FStatusBus->setMinimumWidth(100);
    statusBar()->addWidget(FStatusTarget);
    statusBar()->addWidget(FStatusBus);
}

} // namespace Quorix
