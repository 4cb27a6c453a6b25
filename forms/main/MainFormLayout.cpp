// The widgets of the main window: ribbon, menus, navigation, workspace and status bar.
#include "forms/main/MainForm.h"

#include "forms/main/ActionPanes.h"
#include "forms/main/DetectorPage.h"
#include "forms/main/RibbonBar.h"
#include "forms/main/RibbonPage.h"
#include "forms/main/TrafficMeterChart.h"
#include "forms/main/UpdateStatusWidgets.h"

#include "forms/common/ColumnWidths.h"
#include "forms/common/CommandButtons.h"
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
    // The item is a separate action, so the menu can word the command differently from the ribbon
    // or toolbar, which use the command's own caption. The icon is taken once, here; a later icon
    // change on the command does not reach the item.
    QAction* item = menu->addAction(command->icon(), caption);
    QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
    const auto follow = [item, command] { item->setEnabled(command->isEnabled()); };
    // QAction::changed fires for a change of any property, so the handler simply reads the enabled
    // state again. The item is the context object, which ends the connection when the menu deletes
    // the item.
    QObject::connect(command, &QAction::changed, item, follow);
    // The signal reports later changes only, so the present state is copied by hand. Commands
    // leave BuildActions disabled, and an item made before anything enables its command has to
    // start disabled too.
    follow();
    return item;
}

// The module tree's designed widths, widened where a header or a module's cell would be cut in
// this font.
void FitTreeColumns(QTreeView& tree)
{
    // The widths are matched to columns by position, in the order of TTreeColumn. A column that is
    // inserted or moved there needs its width inserted or moved here as well.
    const int designed[TreeColumnCount] = {250, 100, 70, 42, 42, 25};
    for (int i = 0; i < TreeColumnCount; ++i) {
        // The build column shows its firmware mark before the text.
        const QStringList texts = ModuleCellTextForms(TTreeColumn(i));
        // A column without sample texts counts as 0, which leaves the decision to the designed
        // width and the header.
        const int cells = texts.isEmpty() ? 0 : ColumnWidthForTexts(tree, texts, TTreeColumn(i) == TTreeColumn::tcBuild);
        // The widest of the three wins. A column designed at 42 whose header needs 55 and whose
        // cells need 48 becomes 55; if both needed less than 42 it would stay at 42.
        tree.setColumnWidth(i, std::max({designed[i], tree.header()->sectionSizeHint(i), cells}));
    }
}
} // namespace

// Reads the two debug settings and hands the same suffixes to the project tree's model and to the
// detector's, so that a module's type reads alike in both trees. Both trees must exist, so
// BuildNavigator has to run first; calling it again after a settings change is fine, as it
// replaces the suffixes and adds nothing.
void TMainForm::ApplyTypeSuffixes()
{
    const TDebugSettings& debug = FSettings.Debug();
    const TTypeSuffixes suffixes{debug.ShowGPxRevisionIndicator(), debug.ShowQ31TouchVersion()};
    FTreeModel->SetTypeSuffixes(suffixes);
    FDetectorPage->Model().SetTypeSuffixes(suffixes);
    // Repaints the rows already on screen, so the detector's tree does not go on showing the
    // former texts until something else makes it paint.
    FDetectorPage->Tree().viewport()->update();
    // Wide enough for the longer texts; a column the user widened stays so.
    const int type = int(TTreeColumn::tcType);
    const int needed = ColumnWidthForTexts(*FTree, ModuleCellTextForms(TTreeColumn::tcType, suffixes), false);
    // The width can grow here but not shrink. With the column at 100 and 120 needed it becomes
    // 120; when the suffixes are switched off again and 90 would do, it stays at 120.
    FTree->setColumnWidth(type, std::max(FTree->columnWidth(type), needed));
}

// Makes one QAction for each row of the command table and files it under its id. The menus,
// ribbon, navigator and workspace fetch these same objects through Action(id), so this must run
// before the other Build methods, and one change of state shows wherever the command is placed.
void TMainForm::BuildActions()
{
    for (const TCommandInfo& info : CommandTable()) {
        // A row without a caption falls back to its internal name, untranslated, so the action
        // still has a text.
        auto* action = new QAction(info.Caption ? Tr("QxMain", info.Caption) : QLatin1String(info.Name), this);
        action->setObjectName(QLatin1String(info.Name));
        // Unlike the caption, the hint is read without a null check: a row that has none must hold
        // an empty string, not a null pointer. The same goes for the shortcut below.
        if (*info.Hint)
            action->setToolTip(Tr("QxMain", info.Hint));
        if (*info.Shortcut)
            action->setShortcut(QKeySequence(QLatin1String(info.Shortcut)));
        action->setIcon(CommandPicture(info.Id));
        // Every command starts disabled, and nothing in this method enables one. A new command
        // stays grey until the code that updates the command states turns it on.
        action->setEnabled(false);
        // The id's numeric value is the index, so FActions must have a slot for each id in the
        // table.
        FActions[std::size_t(info.Id)] = action;
        // Adding the action to the window itself lets its shortcut work even where the command
        // sits in a context menu or on a ribbon page that is not showing.
        addAction(action);
    }
    Action(TCommandId::actToggleFilter)->setCheckable(true);
    Action(TCommandId::actShowHintMarkers)->setVisible(false);
    Action(TCommandId::actShowHintMarkers)->setCheckable(true);
    // The hot key works in every window of the program, like a system-wide one.
    Action(TCommandId::actShowHintMarkers)->setShortcutContext(Qt::ApplicationShortcut);
    // An action group is exclusive by default: checking one notation unchecks the other. Neither
    // is checked yet, so the initial choice has to be set elsewhere. The view group below works
    // the same way.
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

// Fills the menus with the shared actions from BuildActions. The file menu goes on the menu bar;
// the macro, module and channel menus belong to the window but hang on no bar, ready to be popped
// up or attached. The order inside counts: the channel menu borrows the macro menu's entries, so
// the macro menu is filled first.
void TMainForm::BuildMenus()
{
    using C = TCommandId;
    // Not "&File": Alt+F is the filter command's shortcut.
    FFileMenu = menuBar()->addMenu(Tr("QxMain", "F&ile"));
    FFileMenu->setObjectName(QStringLiteral("mnuFile"));
    FFileMenu->addAction(Action(C::actNewProject));
    FFileMenu->addAction(Action(C::actOpenProject));
    // The submenu is created empty and kept in a member, since its entries depend on the recent
    // projects and are not known here.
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
    // An item of its own rather than the command's action, because caption and tool tip differ
    // here from the command's. AddCommandItem keeps it enabled in step with the command.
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
    // BuildNavigator finds the menu by this name, so the two spellings must stay the same.
    macro->setObjectName(QStringLiteral("mnuMacro"));
    macro->addAction(Action(C::actMacroWizard));
    macro->addSeparator();
    for (C id : {C::actMacroAllOn, C::actMacroAllOff, C::actMacroAllOffAndMonitoring, C::actMacroBlindsUp,
                 C::actMacroBlindsDown, C::actMacroMonitoring})
        macro->addAction(Action(id));

    // Without a title, since it is not attached to a bar or to another menu where a title would
    // show.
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
    // Worded for one module, while the action behind it keeps its own caption in the other places
    // that show it.
    AddCommandItem(FModuleMenu, Tr("QxMain", "&Scan this module"), Action(C::actScanModule));
    for (C id : {C::actRename, C::actRequestTime, C::actRestartModule})
        FModuleMenu->addAction(Action(id));
    QMenu* testMode = FModuleMenu->addMenu(Tr("QxMain", "&Test Mode"));
    testMode->setObjectName(QStringLiteral("mnuTestMode"));
    // The two test mode entries are plain actions, not rows of the command table. They have no
    // slot in FActions, so the object name is the way to find them.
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
    // The add and clear actions are the very objects that the module menu holds. Enabling one for
    // a channel enables it in the module menu as well, so their state has to fit whichever
    // selection is current.
    for (C id : {C::actAddAction, C::actClearActions, C::actCopyChannelActions})
        channelActions->addAction(Action(id));
    QMenu* channelMacro = FChannelMenu->addMenu(Tr("QxMain", "Macro"));
    // Copies the list of entries as it stands now, separator included, and shares the actions
    // themselves. An entry added to the macro menu after this line would not appear here.
    channelMacro->addActions(macro->actions());
    FChannelMenu->addSeparator();
    FChannelMenu->addAction(Action(C::actRename));
}

// Builds the pages first, then the corner beside them, and returns the bar for the caller to
// place. It needs the actions from BuildActions and fills the members for the update panel and
// traffic meter, which may not be used before this has run.
QWidget* TMainForm::BuildRibbon()
{
    using C = TCommandId;
    auto* bar = new TRibbonBar(this);
    // Points into the bar, which owns the pages, so the pointer is good for as long as the bar
    // lives.
    FRibbon = &bar->Pages();
    // What gives way where a page lacks room: the corner first (TRibbonBar), then the labels wrap,
    // then the commands by rank (TRibbonPage). The ranks are decided here: kept are the
    // installer's main commands (connecting, scanning, synchronising the modules and their clock)
    // and those that messages send him to ("Tools > Firmware updates").
    const auto command = [this](C id, TRibbonRank rank) { return TRibbonCommand{Action(id), rank}; };
    constexpr TRibbonRank Kept = TRibbonRank::rrKept;
    constexpr TRibbonRank Usual = TRibbonRank::rrUsual;
    constexpr TRibbonRank Seldom = TRibbonRank::rrSeldom;
    TRibbonPage* home = bar->AddPage(Tr("QxMain", "Home"), "tabHome");
    home->AddGroup(Tr("QxMain", "Project"), {command(C::actCloseProject, Seldom), command(C::actNewProject, Seldom),
                                             command(C::actOpenProject, Usual), command(C::actSaveProject, Usual)});
    // The group is kept in a member because its title states the connection, which changes while
    // the program runs; "Working offline" is the text for the start. Connect ranks below
    // Disconnect and Quick connect, so it gives way before them.
    FConnectionGroup = home->AddGroup(Tr("QxMain", "Working offline"),
                                      {command(C::actConnect, Usual), command(C::actDisconnect, Kept),
                                       command(C::actQuickConnect, Kept)});
    FConnectionGroup->setObjectName(QStringLiteral("grpConnection"));
    home->AddGroup(Tr("QxMain", "Modules"),
                   {command(C::actScan, Kept), command(C::actSynchronize, Kept), command(C::actSetClock, Kept)});

    TRibbonPage* tools = bar->AddPage(Tr("QxMain", "Tools"), "tabTools");
    tools->AddGroup(Tr("QxMain", "Project"),
                    {command(C::actPowerUsage, Seldom), command(C::actAdvancedMode, Usual),
                     command(C::actEnergyManagement, Usual), command(C::actProgramStepOverview, Usual)});
    tools->AddGroup(Tr("QxMain", "Modules"),
                    {command(C::actReplaceModule, Usual), command(C::actCopyModule, Usual),
                     command(C::actDimmerReplacementWizard, Seldom), command(C::actFirmwareUpdates, Kept)});
    tools->AddGroup(Tr("QxMain", "Help"), {command(C::actManuals, Usual)});

    TRibbonPage* debug = bar->AddPage(Tr("QxMain", "Debug"), "tabDebug");
    debug->AddGroup(Tr("QxMain", "Debug"), {command(C::actReplaceModuleWizard, Usual),
                                            command(C::actUnassignAddresses, Usual),
                                            command(C::actEnableFeedbackLeds, Usual)});

    // The corner, one column as narrow as its widest part, so that the pages keep their room in
    // every language: the help buttons one above the other, the program-update panel and the
    // traffic meter below them.
    auto* corner = new QWidget(bar);
    // The corner's parts are children of this widget, so the bar can place them as one block.
    corner->setObjectName(QStringLiteral("pnlRibbonCorner"));
    auto* cornerLayout = new QVBoxLayout(corner);
    cornerLayout->setContentsMargins(2, 2, 2, 2);
    cornerLayout->setSpacing(0);
    auto* help = new QVBoxLayout;
    help->setSpacing(0);
    // Collects the buttons for SetCorner at the end, which needs them one by one to save room in
    // the corner.
    std::vector<QToolButton*> helpButtons;
    for (C id : {C::actTroubleshooting, C::actGoToSarnik}) {
        auto* button = new QToolButton(corner);
        // With a default action the button takes its text, icon, tool tip and enabled state from
        // the command and follows their changes, so no connection is needed.
        button->setDefaultAction(Action(id));
        // Replaces the first three letters of the command's name: a command named actXyz gives a
        // button named btnXyz. A command whose name lacks the three-letter prefix would lose part
        // of its real name.
        button->setObjectName(QStringLiteral("btn") + Action(id)->objectName().mid(3));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        ShowCommandCaption(*button);
        help->addWidget(button, 0, Qt::AlignLeft);
        helpButtons.push_back(button);
    }
    cornerLayout->addLayout(help);
    auto* update = new QWidget(corner);
    update->setObjectName(QStringLiteral("pnlUpdate"));
    // A plain QWidget does not paint its background by itself as a child. With this set, a colour
    // put in the panel's palette becomes visible.
    update->setAutoFillBackground(true);
    FUpdatePanel = update;
    auto* updateLayout = new QHBoxLayout(update);
    updateLayout->setContentsMargins(4, 0, 4, 0);
    FUpdateShape = new TStatusShape(update);
    FUpdateShape->setObjectName(QStringLiteral("shpUpdateStatus"));
    updateLayout->addWidget(FUpdateShape);
    FUpdateSpinner = new TBusySpinner(update);
    FUpdateSpinner->setObjectName(QStringLiteral("spnUpdate"));
    // Hidden until there is something to wait for. A layout gives a hidden widget no room, so the
    // status text and the buttons close up around it.
    FUpdateSpinner->hide();
    FUpdateStatus = CreatePlainLabel(QString(), update);
    FUpdateStatus->setObjectName(QStringLiteral("lblUpdateStatus"));
    FUpdateRefresh = new QPushButton(Tr("QxMain", "Refresh"), update);
    FUpdateRefresh->setObjectName(QStringLiteral("btnUpdateRefresh"));
    FUpdateDownload = new QPushButton(Tr("QxMain", "Download"), update);
    FUpdateDownload->setObjectName(QStringLiteral("btnUpdateDownload"));
    updateLayout->addWidget(FUpdateStatus);
    updateLayout->addWidget(FUpdateSpinner);
    updateLayout->addWidget(FUpdateRefresh);
    updateLayout->addWidget(FUpdateDownload);
    // Takes up the spare width at the right, so that the status and buttons stay together at the
    // left when some of them are hidden.
    updateLayout->addStretch(1);
    cornerLayout->addWidget(update);
    FTrafficPanel = new QWidget(corner);
    auto* trafficLayout = new QVBoxLayout(FTrafficPanel);
    trafficLayout->setContentsMargins(0, 0, 0, 0);
    trafficLayout->setSpacing(0);
    FTrafficLabel = new QLabel(Tr("QxMain", "0 bytes/sec"), FTrafficPanel);
    FTrafficLabel->setObjectName(QStringLiteral("lblTraffic"));
    FTrafficChart = new TTrafficMeterChart(FTrafficPanel);
    // As wide as seven digits or the chart: a changing count never widens the window.
    FTrafficLabel->setFixedWidth(std::max(
        FTrafficChart->width(),
        FTrafficLabel->fontMetrics().horizontalAdvance(Format(Tr("QxMain", "%d bytes/sec"), {9999999}))));
    // Aligned right within the fixed width, so that the unit stays put while the number gains or
    // loses digits. The chart below is aligned to the same edge.
    FTrafficLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    trafficLayout->addWidget(FTrafficLabel);
    trafficLayout->addWidget(FTrafficChart, 0, Qt::AlignRight);
    cornerLayout->addWidget(FTrafficPanel, 0, Qt::AlignLeft);
    // Keeps the parts at the top; without it the extra height of a taller ribbon would be spread
    // between them.
    cornerLayout->addStretch(1);
    // Comes last, when the corner is complete. The help buttons and the status label are passed
    // separately because they are the parts whose text can give way when the bar is short of room.
    bar->SetCorner(corner, helpButtons, {FUpdateStatus});
    return bar;
}

// Builds the project tree's page and the detector page. BuildActions and BuildMenus must have run,
// and the tree's proxy and delegate, the project and the resources must exist, since all of them
// are used here without a check.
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
        // The button does not exist until the toolbar has been given the action, so this follows
        // addAction. For an ordinary action the toolbar makes a QToolButton, which the cast relies
        // on. InstantPopup opens the menu on a click anywhere on the button, as the menu action
        // has nothing of its own to run.
        static_cast<QToolButton*>(toolbar->widgetForAction(menu->menuAction()))
            ->setPopupMode(QToolButton::InstantPopup);
    };
    // The menu was made by BuildMenus as a child of the window. The result is used unchecked, so
    // that method has to come first and the name has to match.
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
    // Its own item, as the question reads differently from the command's caption.
    AddCommandItem(notation, Tr("QxMain", "What is this?..."), Action(C::actAddressHelp))
        ->setObjectName(QStringLiteral("mniAddressHelp"));
    addDropDown(notation);
    for (C id : {C::actAssignLayers, C::actTerminator, C::actEditLayers})
        toolbar->addAction(Action(id));
    layout->addWidget(toolbar);

    FTree = new QTreeView(page);
    FTree->setObjectName(QStringLiteral("VT"));
    // Must precede the selection model: setModel installs a fresh default one and would throw out
    // ours if it came later.
    FTree->setModel(FTreeProxy);
    // The selected nodes stand on one level: modules or channels, never both.
    QItemSelectionModel* initial = FTree->selectionModel();
    // The new model works on the proxy, the same model the view shows; the view refuses a
    // selection model made for another one. Whatever listens to the selection must connect after
    // this line, or it would be listening to the model deleted next.
    FTree->setSelectionModel(new TLevelSelectionModel(FTreeProxy, FTree));
    // The view does not delete the selection model it is relieved of, so it is done here, after
    // the exchange, when the view no longer uses it.
    delete initial;
    FTree->setItemDelegate(FTreeDelegate);
    // Several rows can be selected with Ctrl and Shift; TLevelSelectionModel then holds the
    // selection to one level.
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->setSortingEnabled(true);
    // Names change only through the rename command.
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one row and reuse the height for the rest, which keeps large projects
    // quick. It requires that the delegate draws all rows equally high.
    FTree->setUniformRowHeights(true);
    FTree->setIconSize(QSize(16, 16));
    // Done before the serial column is hidden, because the header reports a size hint of 0 for a
    // hidden section. The column so gets a proper width for the time it is shown.
    FitTreeColumns(*FTree);
    FTree->setColumnHidden(int(TTreeColumn::tcSerial), true);
    // Sets the starting order explicitly, as enabling sorting above sorts by whatever column the
    // header happens to indicate.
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
    connect(moreInfo, &QPushButton::clicked, this, [this] { ShowAddressWarningInfo(); });
    warning->addWidget(moreInfo);
    // Hidden at the start; the panel takes no room below the tree until it is shown.
    FAddressWarningPanel->hide();
    layout->addWidget(FAddressWarningPanel);
    FNavigation->addTab(page, Tr("QxMain", "Navigator"));

    // Created here along with the tab, so code that uses FDetectorPage, such as ApplyTypeSuffixes,
    // has to wait for this method.
    FDetectorPage = new TDetectorPage(*FProject, FResources, FNavigation);
    FDetectorPage->SetCommands(Action(C::actClearDetectedChannels), Action(C::actRenameDetected),
                               Action(C::actDetectorJumpToProject));
    FNavigation->addTab(FDetectorPage, Tr("QxMain", "Detector"));
    return FNavigation;
}

// Adds the welcome page first and the actions page second; SetLoggingForm appends the log's tab
// later. It needs the commands from BuildActions.
QWidget* TMainForm::BuildWorkspace()
{
    using C = TCommandId;
    FWorkspace = new QTabWidget(this);
    FWorkspace->setObjectName(QStringLiteral("tabctrlWorkspace"));

    FWelcomePage = new QWidget(FWorkspace);
    FWelcomePage->setObjectName(QStringLiteral("tabWelcome"));
    auto* welcome = new QVBoxLayout(FWelcomePage);
    welcome->setContentsMargins(24, 16, 24, 16);
    // Makes one large button that triggers an existing command, so starting from this page runs
    // the same code as the menu does. It returns the button for callers that need to keep it.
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
    // Kept in a member, unlike the two buttons above, so that it can be changed after the page is
    // built.
    FOpenBackupPanel = link("btnWelcomeOpenBackup", Tr("QxMain", "Open back-up"),
                            Tr("QxMain", "Open a backed-up project file."), Action(C::actOpenBackup));
    welcome->addWidget(CreateTitleLabel(Tr("QxMain", "Recent projects"), FWelcomePage));
    FRecentList = new QListWidget(FWelcomePage);
    FRecentList->setObjectName(QStringLiteral("lstRecent"));
    welcome->addWidget(FRecentList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Without accelerators: beside this page the ribbon's Close and Open answer theirs, which these would share.
    FClearRecent = new QPushButton(Tr("QxMain", "Clear"), FWelcomePage);
    FClearRecent->setObjectName(QStringLiteral("btnRecentClear"));
    auto* openRecent = new QPushButton(Tr("QxMain", "Open"), FWelcomePage);
    openRecent->setObjectName(QStringLiteral("btnRecentOpen"));
    buttons->addWidget(FClearRecent);
    buttons->addWidget(openRecent);
    welcome->addLayout(buttons);
    // Double click and the Open button end in the same method. Neither passes the entry along, so
    // OpenRecentEntry has to find it for itself.
    connect(FRecentList, &QListWidget::itemDoubleClicked, this, [this] { OpenRecentEntry(); });
    connect(openRecent, &QPushButton::clicked, this, [this] { OpenRecentEntry(); });
    connect(FClearRecent, &QPushButton::clicked, this, [this] { ClearRecentList(); });
    FWorkspace->addTab(FWelcomePage, Tr("QxMain", "Welcome"));

    // The four commands are matched by position: delete, edit, add, clear. Changing the order here
    // would put them behind the wrong controls.
    FActionPanes = new TActionPanes(FSettings, FResources,
                                    {Action(C::actDeleteAction), Action(C::actEditAction), Action(C::actAddAction),
                                     Action(C::actClearActions)},
                                    FWorkspace);
    // The same widget under a second member, for code that treats it as just a page of the
    // workspace.
    FActionsPage = FActionPanes;
    FActionsPage->setObjectName(QStringLiteral("tabActions"));
    FWorkspace->addTab(FActionsPage, Tr("QxMain", "Actions"));
    return FWorkspace;
}

// Both labels start empty. Their minimum widths hold the places, so a bus text does not jump when
// a target text of up to 200 pixels appears. Widgets added with addWidget may be covered for a
// while by a temporary status message.
void TMainForm::BuildStatusBar()
{
    FStatusTarget = CreatePlainLabel(QString(), this);
    FStatusTarget->setObjectName(QStringLiteral("lblStatusTarget"));
    FStatusTarget->setMinimumWidth(200);
    FStatusBus = CreatePlainLabel(QString(), this);
    FStatusBus->setObjectName(QStringLiteral("lblStatusBus"));
    FStatusBus->setMinimumWidth(100);
    statusBar()->addWidget(FStatusTarget);
    statusBar()->addWidget(FStatusBus);
}

} // namespace Quorix
