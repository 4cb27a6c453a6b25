/*
 * Shows and operates a DALI gateway: a tree of devices and groups beside an area where one panel
 * at a time is visible, plus tabs for settings, status and reading back. User actions go straight
 * to the module as commands, and the module's events come back through listeners to the Changed
 * methods, which read its state afresh and update the widgets. Load calls the same methods to show
 * the opening state. ShowPanel is the switch between panels and makes the two device pages release
 * their channel whenever something else takes their place. Save ends a running test mode and gives
 * addresses to the slots that lack one.
 */
#include "forms/config/windows/DaliWindow.h"

#include "forms/common/ConnectionFollower.h"
#include "forms/common/HintImageFrame.h"
#include "forms/common/Labels.h"
#include "forms/common/LinkHolder.h"
#include "forms/config/pages/DaliDevicePages.h"
#include "forms/config/rules/DaliRules.h"
#include "forms/models/DaliTreeModel.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/SilentSetters.h"
#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/TestMode.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace Quorix {

namespace {

// Below this build Load greys out the substitute group and leaves it on Disabled, the choice
// CreateSettingsTab checks beforehand.
constexpr int FirstSubstituteBuild = 0x2227;

// Has to carry the same context as the translations of this window, since every text below is
// looked up through it.
constexpr TTextContext DaliText("DaliConfigFrm");

// The tree of devices and groups: a click on a category selects nothing and keeps the selection.
class TDaliTreeView : public QTreeView
{
public:
    using QTreeView::QTreeView;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        // Categories are the rows without a parent. NoUpdate leaves the selected device selected,
        // so the page beside the tree stays as it is; an invalid index takes the normal route.
        if (index.isValid() && !index.parent().isValid())
            return QItemSelectionModel::NoUpdate;
        return QTreeView::selectionCommand(index, event);
    }
};

// These three texts stay untranslated here and pass through DaliText where a panel is built. The
// welcome panel and the panel after addressing both use them, so a change of wording shows in
// both.
const char* const IdentifyText =
    "To identify the devices, enable the DALI test mode (press the button to the bottom left). Then click on a device "
    "to make it toggle ON-OFF in a continuous pattern, and change its name so you can recognize it afterwards.\r\n"
    "After having named the first device, click on the next, and so on.";
const char* const NamingText =
    "Once all devices have been named, disable test mode. You can then change their DALI settings in this window, or "
    "close this window and create Quorix actions using the KMDALI channels as initiator or subject.";
const char* const TestModeNoteText =
    "(Test mode will be automatically disabled when this configuration window is closed, or after 15 minutes of "
    "time-out. During test mode the devices cannot be configured.)";

// Expects texts that are already translated. An empty title leaves the title line out. The panel
// comes back without a parent, so the caller has to put it into a layout, as AddDevicePanel does.
QWidget* TextPanel(const char* name, const QString& title, std::initializer_list<QString> texts)
{
    auto* panel = new QWidget;
    panel->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(panel);
    if (!title.isEmpty())
        layout->addWidget(CreateTitleLabel(title, panel));
    for (const QString& text : texts) {
        QLabel* label = CreateTextLabel(text, panel);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch();
    return panel;
}

// A device holds something that a new installation would throw away or leave on another device.
bool DaliDevicesConfigured(const TDali& dali)
{
    for (int i = 0; i < dali.DeviceChannels().Count(); ++i) {
        const TDaliChannel& device = dali.Device(i);
        // One of the three signs is enough, on any channel. A channel whose device is absent still
        // counts when it was renamed or has actions, because those would end up belonging to
        // whatever device is found there next.
        if (device.GetCaption() != device.DefaultCaption() || device.Actions().Count() > 0 ||
            device.DeviceType() != TDaliDeviceType::dtAbsent)
            return true;
    }
    return false;
}

} // namespace

// The cast to TDali is unchecked, so this window may only be opened for a DALI module. The tree
// model is owned by the form; the pages and the tab widget get their parents when they are put
// into layouts below.
TConfigFormDALI::TConfigFormDALI(QWidget* owner, TModule& module, TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FDali(static_cast<TDali&>(module)), FSettings(settings),
      FTreeModel(new TDaliTreeModel(FDali, this)), FPages(new QTabWidget), FChannelFrame(new TDaliChannelFrame),
      FGroupFrame(new TDaliGroupFrame)
{
    setObjectName(QStringLiteral("TConfigFormDALI"));
    FPages->setObjectName(QStringLiteral("pcMain"));
    // AfterShow selects by position, 0 for Start and 1 for Devices, so these two have to stay
    // first and in this order.
    FPages->addTab(CreateStartTab(), DaliText("Start"));
    QWidget* devices = CreateDevicesTab();
    FPages->addTab(devices, DaliText("Devices"));
    FPages->addTab(CreateSettingsTab(), DaliText("Settings"));
    FPages->addTab(CreateStatusTab(), DaliText("Status"));
    FAdvancedTab = CreateAdvancedTab();
    FPages->addTab(FAdvancedTab, DaliText("Advanced"));
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPages);
    SetHeadPageControl(FPages);
    // Both frames belong to the one Devices tab, where they take turns, so the tab is declared
    // twice with a different part each time.
    DeclarePart(devices, FChannelFrame);
    DeclarePart(devices, FGroupFrame);

    FChannelFrame->OnCaptionChanged = [this] { FTreeModel->Repaint(); };
    FGroupFrame->OnCaptionChanged = [this] { FTreeModel->Repaint(); };
    // A change of groups reapplies which device rows are hidden, while the caption callbacks above
    // only need the tree drawn again.
    FChannelFrame->OnGroupsChanged = [this] { RefreshNodeVisibility(); };
    FChannelFrame->OnDeviceRequestChange = [this] { SelectDeviceNode(); };

    using THolder = TListenerHolder<TDali::TEvents>;
    // The handlers ignore the event's argument and read FDali again. That is what lets Load call
    // the same methods without an event having happened.
    FListeners.push_back(std::make_unique<THolder>(FDali.OnPowerSupplyChanged(), [this](TDali*) { PowerSupplyChanged(); }));
    FListeners.push_back(std::make_unique<THolder>(FDali.OnDaliConfiguringChanged(), [this](TDali*) { ConfiguringChanged(); }));
    // A device that was absent has a hidden row, so its row has to be shown as well as repainted.
    FListeners.push_back(std::make_unique<THolder>(FDali.OnDeviceDiscovered(), [this](TDali*) {
        RefreshNodeVisibility();
        FTreeModel->Repaint();
    }));
    FListeners.push_back(std::make_unique<THolder>(FDali.OnAddressingChanged(), [this](TDali*) { AddressingChanged(); }));
    FListeners.push_back(std::make_unique<THolder>(FDali.OnTestModeChanged(), [this](TDali*) { TestModeChanged(); }));
    FConnection = std::make_unique<TConnectionFollower>(this, module, [this] { ConnectionChanged(); });

    // The markers have no meta-object of their own: findChildren would take every label.
    for (QLabel* label : findChildren<QLabel*>())
        if (auto* hint = dynamic_cast<THintImageFrame*>(label))
            hint->UpdateVisibility(settings.ShowHintMarkers());
}

TConfigFormDALI::~TConfigFormDALI() = default;

QWidget* TConfigFormDALI::CreateStartTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(CreateTitleLabel(DaliText("Notice for DALI devices"), tab));
    QLabel* notice = CreateTextLabel(
        DaliText("The Quorix DALI Gateway KMDALI allows you to communicate with 64 DALI individual devices.\r\n"
                 "However due to DALI restrictions the communication is limited to max. 12 individual devices "
                 "simultaneously.\r\n"
                 "To interact with more than 12 individual devices simultaneously, use DALI groups or atmospheres.  "
                 "Check DALI manuals for more information on this."),
        tab);
    notice->setWordWrap(true);
    layout->addWidget(notice);
    layout->addSpacing(12);
    layout->addWidget(CreateTitleLabel(DaliText("Getting started"), tab));
    QLabel* start = CreateTextLabel(DaliText("To start, click on the 'Devices' tab, press 'DALI Addressing' and follow "
                                             "the instructions on screen to find your DALI devices."),
                                    tab);
    start->setWordWrap(true);
    layout->addWidget(start);
    layout->addStretch();
    FDontShowStart = new QCheckBox(DaliText("don't show this screen at start-up"));
    FDontShowStart->setObjectName(QStringLiteral("chkDontShowStart"));
    layout->addWidget(FDontShowStart);
    return tab;
}

QWidget* TConfigFormDALI::CreateDevicesTab()
{
    auto* tab = new QWidget;
    auto* left = new QVBoxLayout;
    FTree = new TDaliTreeView;
    FTree->setObjectName(QStringLiteral("VST"));
    FTree->setModel(FTreeModel);
    FTree->setHeaderHidden(true);
    // The user cannot fold a category; Load opens them all once with expandAll, and they stay
    // open.
    FTree->setItemsExpandable(false);
    FTree->setRootIsDecorated(false);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setFixedWidth(220);
    connect(FTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // Clearing the selection also arrives here, with nothing newly selected, and is
                // ignored. Without this test, ShowPanel and AddressingClicked, which both clear
                // the selection, would lead into NodeSelected with no index to take.
                if (!selected.indexes().isEmpty())
                    NodeSelected(selected.indexes().first(),
                                 deselected.indexes().isEmpty() ? QModelIndex() : deselected.indexes().first());
            });
    left->addWidget(FTree, 1);
    FAddressing = new QPushButton(DaliText("DALI Addressing"));
    FAddressing->setObjectName(QStringLiteral("btnAddressing"));
    connect(FAddressing, &QPushButton::clicked, this, [this] { AddressingClicked(); });
    left->addWidget(FAddressing);
    FTestMode = new QPushButton(DaliText("Enable DALI test mode"));
    FTestMode->setObjectName(QStringLiteral("btnTestMode"));
    connect(FTestMode, &QPushButton::clicked, this, [this] { TestModeClicked(); });
    left->addWidget(FTestMode);
    auto* status = new QHBoxLayout;
    FTestModeStatus = new QLabel;
    FTestModeStatus->setObjectName(QStringLiteral("lblTestModeStatus"));
    status->addWidget(FTestModeStatus, 1);
    status->addWidget(new THintImageFrame(
        tab, true,
        DaliText("Enabling test mode will make the selected device or group blink, this is particulary useful to find "
                 "it in a building.\r\n\r\nTest mode will end after closing the configuration window or after 15 "
                 "minutes (timer restarted each time a new device/group is selected).\r\n\r\nTo test groups, "
                 "synchronise (write) first.")));
    left->addLayout(status);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("pnlDevice"));
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(720, 560);
    FDeviceArea = new QWidget;
    // The pages keep their height and scroll rather than shrink into the box.
    (new QVBoxLayout(FDeviceArea))->setSizeConstraint(QLayout::SetMinimumSize);
    scroll->setWidget(FDeviceArea);
    // From here on the panels go into the same scroll area, each hidden as it is added. None shows
    // until Load runs the Changed methods.
    AddDevicePanel(FChannelFrame);
    AddDevicePanel(FGroupFrame);
    FWelcome = AddDevicePanel(TextPanel("pnlWelcome", DaliText("KMDALI configuration"),
                                        {DaliText(IdentifyText), DaliText(NamingText), DaliText(TestModeNoteText),
                                         DaliText("Discover your DALI devices by using Addressing (press the button to "
                                                  "the bottom left).")}));

    FAddressingPanel = new QWidget;
    FAddressingPanel->setObjectName(QStringLiteral("pnlAddressing"));
    auto* addressing = new QVBoxLayout(FAddressingPanel);
    addressing->addWidget(new QLabel(DaliText("Select the addressing type that is most suited for your installation.")));
    FNewInstallation = new QRadioButton(DaliText("New installation"));
    FNewInstallation->setObjectName(QStringLiteral("radioNewInstallation"));
    // The two radio buttons exclude each other as children of one panel, so StartAddressingClicked
    // only asks this one: unchecked means an existing installation.
    FNewInstallation->setChecked(true);
    auto* existing = new QRadioButton(DaliText("Existing installation"));
    existing->setObjectName(QStringLiteral("chkExistingInstallation"));
    addressing->addWidget(FNewInstallation);
    addressing->addWidget(CreateTextLabel(DaliText("Select this option if this is the first time you are configuring "
                                                   "your installation.\r\nYou can also use this option if you want to "
                                                   "start from scratch.")));
    addressing->addWidget(existing);
    addressing->addWidget(CreateTextLabel(DaliText("Select this option if you are extending your current installation "
                                                   "\r\n(e.g. installed a new DALI device).")));
    auto* start = new QPushButton(DaliText("Start", "button"));
    start->setObjectName(QStringLiteral("btnStartAddressing"));
    connect(start, &QPushButton::clicked, this, [this] { StartAddressingClicked(); });
    addressing->addWidget(start, 0, Qt::AlignLeft);
    addressing->addStretch();
    AddDevicePanel(FAddressingPanel);

    FInfoAddressing = new QWidget;
    FInfoAddressing->setObjectName(QStringLiteral("pnlInfoAddressing"));
    auto* info = new QVBoxLayout(FInfoAddressing);
    info->addWidget(new QLabel(DaliText("Addressing or configuration in progress, please wait until it is complete")));
    auto* spinner = new QProgressBar;
    // An empty range makes Qt show a moving bar without a percentage, as no measure of progress is
    // available here.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    info->addWidget(spinner);
    info->addStretch();
    AddDevicePanel(FInfoAddressing);
    FInfoAfterAddressing = AddDevicePanel(
        TextPanel("pnlInfoAfterAddressing", DaliText("DALI addressing complete"),
                  {DaliText(IdentifyText), DaliText(NamingText), DaliText(TestModeNoteText)}));

    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(left);
    layout->addWidget(scroll, 1);
    return tab;
}

// FDeviceArea must already have its layout. Only panels registered here are hidden by ShowPanel,
// so one added to the area by another way would stay visible beside the chosen one. The panel is
// handed back so that the caller can keep it in a member.
QWidget* TConfigFormDALI::AddDevicePanel(QWidget* panel)
{
    FDeviceArea->layout()->addWidget(panel);
    panel->hide();
    FDevicePanels.push_back(panel);
    return panel;
}

QWidget* TConfigFormDALI::CreateSettingsTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* power = new QGroupBox(DaliText("Internal Power Supply"));
    auto* powerLayout = new QVBoxLayout(power);
    powerLayout->addWidget(CreateTextLabel(DaliText("This option allows you to enable the internal DALI power supply, "
                                                    "\r\nin case you have a power supply of your own, leave this "
                                                    "disabled.")));
    // Said only while it is true: online the gateway takes the command at once.
    FPowerSupplyOffline = CreateTextLabel(DaliText("Requires an active bus connection to set."));
    FPowerSupplyOffline->setObjectName(QStringLiteral("lblPowerSupplyOffline"));
    powerLayout->addWidget(FPowerSupplyOffline);
    // A provisional caption: PowerSupplyChanged sets the right one from the module's state during
    // Load.
    FSetPowerSupply = new QPushButton(DaliText("Enable"));
    FSetPowerSupply->setObjectName(QStringLiteral("btnSetPowerSupply"));
    connect(FSetPowerSupply, &QPushButton::clicked, this, [this] { PowerSupplyClicked(); });
    powerLayout->addWidget(FSetPowerSupply, 0, Qt::AlignLeft);
    layout->addWidget(power);

    FSubstitute = new QGroupBox(DaliText("Substitute Last Active Level"));
    FSubstitute->setObjectName(QStringLiteral("gbSubstituteLastActiveLevel"));
    auto* substitute = new QVBoxLayout(FSubstitute);
    substitute->addWidget(CreateTextLabel(DaliText("This option provides an alternative for devices that do not "
                                                   "support the\r\n'Go to last active level' command.")));
    FSubstituteDisabled = new QRadioButton(DaliText("Disabled (default)"));
    FSubstituteDisabled->setObjectName(QStringLiteral("radioSubstituteDisabled"));
    FSubstituteDisabled->setChecked(true);
    FSubstituteEnabled = new QRadioButton(DaliText("Enabled"));
    FSubstituteEnabled->setObjectName(QStringLiteral("radioSubstituteEnabled"));
    substitute->addWidget(FSubstituteDisabled);
    substitute->addWidget(FSubstituteEnabled);
    // The choice is passed on at the click and does not wait for Save. The clicked signal comes
    // from the user and not from setChecked, so showing the stored value in Load sends nothing.
    connect(FSubstituteDisabled, &QRadioButton::clicked, this, [this] { FDali.Tx_SubstituteLastActiveLevelEnabled(false); });
    connect(FSubstituteEnabled, &QRadioButton::clicked, this, [this] { FDali.Tx_SubstituteLastActiveLevelEnabled(true); });
    layout->addWidget(FSubstitute);
    layout->addStretch();
    return tab;
}

QWidget* TConfigFormDALI::CreateStatusTab()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    // Puts a caption in the first column and an empty value label in the second, and returns the
    // label. ShowGatewayStatus fills the first and last of the three rows, PowerSupplyChanged the
    // middle one.
    const auto row = [&](int index, const QString& caption, const char* name) {
        auto* value = new QLabel;
        value->setObjectName(QString::fromLatin1(name));
        grid->addWidget(new QLabel(caption), index, 0);
        grid->addWidget(value, index, 1);
        return value;
    };
    FConfigurationMode = row(0, DaliText("Configuration mode"), "lblConfigurationMode");
    FPowerSupplyStatus = row(1, DaliText("Internal power supply"), "lblInternalPowerSupply");
    FBusPower = row(2, DaliText("Bus power"), "lblBusPower");
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return tab;
}

QWidget* TConfigFormDALI::CreateAdvancedTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(CreateTitleLabel(DaliText("Read all devices"), tab));
    layout->addWidget(new QLabel(
        DaliText("Reads the settings of all the currently connected DALI devices straight from the devices themselves.")));
    auto* read = new QPushButton(DaliText("Read"));
    read->setObjectName(QStringLiteral("btnReadDevices"));
    connect(read, &QPushButton::clicked, this, [this] { ReadDevicesClicked(); });
    layout->addWidget(read, 0, Qt::AlignLeft);
    layout->addStretch();
    return tab;
}

void TConfigFormDALI::ApplyAdvancedMode()
{
    // The tab is found by its widget and not by a number, so tabs may be added before it without
    // touching this line.
    FPages->setTabVisible(FPages->indexOf(FAdvancedTab), ShowAdvanced()->isChecked());
}

// The order of the closing calls decides what the user sees first. AddressingChanged picks the
// panel for finished addressing when none is running, then ConfiguringChanged replaces it with the
// addressing choice. Swapped, the window would open on the message that addressing is complete.
void TConfigFormDALI::Load()
{
    // The box says "don't show" while the setting says "show", so the value is negated here and
    // again in Save.
    SetCheckedSilently(*FDontShowStart, !FSettings.ShowDaliStartScreen());
    if (!ReachesBuild(FirstSubstituteBuild)) {
        FSubstitute->setEnabled(false);
    } else {
        // Both calls are needed. Qt refuses to uncheck the checked button of an exclusive pair, so
        // going from Enabled to Disabled only takes effect when the second call checks the other
        // one.
        SetCheckedSilently(*FSubstituteEnabled, FDali.SubstituteGoToLastActiveLevelEnabled());
        SetCheckedSilently(*FSubstituteDisabled, !FDali.SubstituteGoToLastActiveLevelEnabled());
    }
    FAddressing->setEnabled(!FDali.InConfiguration());
    FTreeModel->SetResources(Resources());
    FTree->expandAll();
    RefreshNodeVisibility();
    TestModeChanged();
    AddressingChanged();
    PowerSupplyChanged();
    ConfiguringChanged();
    ConnectionChanged();
}

void TConfigFormDALI::Save()
{
    FSettings.SetShowDaliStartScreen(!FDontShowStart->isChecked());
    // The command goes out only if the mode is on, so saving with test mode off sends none.
    if (LightTestModeOn())
        FDali.Tx_TestMode(false);
    AssignAddresses();
}

// Gives addresses to the devices and groups that have none. It needs an online installation,
// because that is what suggests the addresses; offline, or with no slot lacking one, it leaves
// quietly and the next Save tries again.
void TConfigFormDALI::AssignAddresses()
{
    const TQuorix* installation = FDali.Quorix();
    if (!installation || !installation->Online())
        return;
    const std::vector<int> slots = DaliSlotsWithoutAddress(FDali);
    if (slots.empty())
        return;
    // The work is done on a copy. If the assignment fails, the user gets a message and the module
    // keeps its old addresses, rather than a set that is only partly filled.
    TBusAddresses addresses;
    addresses.CopyFrom(FDali.Addresses());
    if (!AssignDaliAddresses(addresses, slots, [installation](int n) { return installation->SuggestAddress(n); })) {
        Quorix::ShowError(DaliText("Could not to assign addresses for the module, certain devices and/or groups may not "
                                   "be available."));
        return;
    }
    FDali.ChangeAddress(addresses);
}

void TConfigFormDALI::StatusChanged(const TStatusSource&)
{
    ShowGatewayStatus();
}

// Until the gateway has reported, the state it reports is not known.
void TConfigFormDALI::ShowGatewayStatus()
{
    const bool reported = FDali.GatewayStatusReported();
    const QString unknown = QStringLiteral("-");
    // A dash stands for "not reported yet". Without it, a gateway that has said nothing would be
    // shown as having a bus short or as inactive, depending on what the model holds at the start.
    FBusPower->setText(!reported ? unknown : FDali.PowerOk() ? DaliText("Voltage OK") : DaliText("Bus short"));
    FConfigurationMode->setText(!reported                ? unknown
                                : FDali.InConfiguration() ? DaliText("Active")
                                                          : DaliText("Inactive"));
}

void TConfigFormDALI::ConnectionChanged()
{
    const TQuorix* installation = FDali.Quorix();
    // A module without an installation counts as offline, so the note shows in that case too.
    FPowerSupplyOffline->setVisible(!installation || !installation->Online());
}

void TConfigFormDALI::AfterShow()
{
    // With the start screen switched off the window opens on the Devices tab.
    FPages->setCurrentIndex(FSettings.ShowDaliStartScreen() ? 0 : 1);
}

bool TConfigFormDALI::LightTestModeOn() const
{
    // FDali is a reference, so this method being const does not make the module const;
    // std::as_const does. A module without an entry for the light test mode counts as off.
    const TTestMode* light = FindTestMode(std::as_const(FDali.TestModes()), TTestModeType::tmLight);
    return light && light->Enabled;
}

// Hides every registered panel and then shows the given one. Null leaves the area empty, which
// NodeSelected uses: it has to give a frame its channel before showing that frame itself.
void TConfigFormDALI::ShowPanel(QWidget* panel)
{
    for (QWidget* child : FDevicePanels)
        child->hide();
    if (!panel)
        return;
    // Another panel in place of a page (addressing, its progress, its end): the pages save their
    // edits and let go of their device, so that what addressing or a read-back brings is never
    // overwritten at close; a click on the tree shows the device again.
    if (panel != FChannelFrame && panel != FGroupFrame) {
        FChannelFrame->SetDevice(nullptr);
        FGroupFrame->SetDevice(nullptr);
        // This also makes a later click on the same device count as a change; with the row still
        // selected, the click would bring no selection signal and the page would not return.
        FTree->clearSelection();
    }
    panel->show();
}

// Hides the rows of absent devices in the view and leaves the model complete, so a row appears as
// soon as its type is known. If 3 of 64 rows have a type, 61 are hidden. Groups are not touched.
// Updates are held back during the loop so that the tree is not painted row by row.
void TConfigFormDALI::RefreshNodeVisibility()
{
    const QModelIndex devices = FTreeModel->CategoryIndex(TDaliTreeModel::dcDevices);
    FTree->setUpdatesEnabled(false);
    for (int row = 0; row < FTreeModel->rowCount(devices); ++row)
        FTree->setRowHidden(row, devices,
                            FTreeModel->Channel(FTreeModel->index(row, 0, devices))->DeviceType() ==
                                TDaliDeviceType::dtAbsent);
    FTree->setUpdatesEnabled(true);
}

// Shows the page for the newly selected channel; the earlier index is not used. A row without a
// channel is ignored.
void TConfigFormDALI::NodeSelected(const QModelIndex& current, const QModelIndex&)
{
    TDaliChannel* channel = FTreeModel->Channel(current);
    if (!channel)
        return;
    // The wizard's candidate blinks for the wizard alone, which ends as the page changes.
    if (LightTestModeOn() && !FChannelFrame->ResolvingAddressConflict()) {
        // Ending the mode and starting it on the new channel makes the blinking follow the
        // selection.
        FDali.Tx_TestMode(false);
        channel->Tx_TestMode(true);
    }
    ShowPanel(nullptr);
    // Any channel that is not a single device goes to the group page. The other frame lets go of
    // its channel at the end, so that only one page at a time holds something to save.
    if (channel->DaliType() != TDaliType::dtDevice) {
        FGroupFrame->SetDevice(channel);
        FGroupFrame->show();
        FChannelFrame->SetDevice(nullptr);
    } else {
        FChannelFrame->SetDevice(channel);
        FChannelFrame->show();
        FGroupFrame->SetDevice(nullptr);
    }
}

// Brings the tree in line with the channel the device page has moved to. The new selection runs
// through NodeSelected like a click; if the row is already selected, no signal comes and nothing
// is reloaded.
void TConfigFormDALI::SelectDeviceNode()
{
    if (TDaliChannel* channel = FChannelFrame->Channel())
        FTree->selectionModel()->setCurrentIndex(FTreeModel->ChannelIndex(*channel),
                                                 QItemSelectionModel::ClearAndSelect);
}

void TConfigFormDALI::AddressingClicked()
{
    // Makes the button a toggle between the addressing choice and the welcome panel. This must be
    // read before ShowPanel, which hides all panels. isHidden looks at the panel's own flag, so it
    // does not depend on whether the surrounding tab is visible.
    const bool addressingHidden = FAddressingPanel->isHidden();
    FTree->clearSelection();
    ShowPanel(addressingHidden ? FAddressingPanel : FWelcome);
}

void TConfigFormDALI::StartAddressingClicked()
{
    const bool full = FNewInstallation->isChecked();
    // The question comes only for a full addressing of a module that holds something to lose, and
    // any answer but Yes stops it. Extending an existing installation starts at once. No panel is
    // changed here: AddressingChanged does that when the module reports.
    if (full && DaliDevicesConfigured(FDali) &&
        AskWarningYesNo(DaliText("A new installation resets the DALI settings and the group membership of every "
                                 "device of this gateway, and the devices may be found at other addresses: names and "
                                 "actions may then belong to another device.\r\n\r\nDo you want to continue?")) !=
            TModalResult::mrYes)
        return;
    FDali.Tx_Address(full);
}

void TConfigFormDALI::TestModeClicked()
{
    const QModelIndexList selected = FTree->selectionModel()->selectedIndexes();
    TDaliChannel* channel = selected.isEmpty() ? nullptr : FTreeModel->Channel(selected.first());
    // If the mode is on, it is switched off whatever is selected. Otherwise the selected device or
    // group is tested, and with nothing selected the command goes to the gateway as a whole.
    if (LightTestModeOn())
        FDali.Tx_TestMode(false);
    else if (channel)
        channel->Tx_TestMode(true);
    else
        FDali.Tx_TestMode(true);
}

void TConfigFormDALI::PowerSupplyClicked()
{
    // The packet asks for the opposite of the last known state. The button stays disabled until
    // PowerSupplyChanged enables it, so a second click cannot be worked out from a state that is
    // about to change.
    FSetPowerSupply->setEnabled(false);
    FDali.Send(*BuildSetDaliPowerSupplyPacket(FDali.MainAddress(), !FDali.PowerSupplyEnabled()));
}

void TConfigFormDALI::ReadDevicesClicked()
{
    for (int i = 0; i < FDali.DeviceChannels().Count(); ++i) {
        TDaliChannel& device = FDali.Device(i);
        // Channels whose device is absent are passed over, so requests go only to devices that
        // were found.
        if (device.DaliType() == TDaliType::dtDevice && device.DeviceType() != TDaliDeviceType::dtAbsent)
            device.Rx_DeviceSettings();
    }
}

void TConfigFormDALI::PowerSupplyChanged()
{
    // The button names the action and the status label the state: while the supply is enabled they
    // read "Disable" and "Enabled".
    FSetPowerSupply->setText(FDali.PowerSupplyEnabled() ? DaliText("Disable") : DaliText("Enable"));
    FSetPowerSupply->setEnabled(true);
    FPowerSupplyStatus->setText(FDali.PowerSupplyEnabled() ? DaliText("Enabled") : DaliText("Disabled"));
}

void TConfigFormDALI::ConfiguringChanged()
{
    const bool configuring = FDali.InConfiguration();
    FTestMode->setEnabled(!configuring);
    FAddressing->setEnabled(!configuring);
    FTree->setEnabled(!configuring);
    ShowGatewayStatus();
    // While the device page is resolving an address conflict the panel is left alone. Switching it
    // would take the device away from the page in the middle of that work. AddressingChanged keeps
    // to the same rule.
    if (!FChannelFrame->ResolvingAddressConflict())
        ShowPanel(configuring ? FInfoAddressing : FAddressingPanel);
}

void TConfigFormDALI::AddressingChanged()
{
    // When addressing ends, the panel with the next steps appears. ConfiguringChanged picks a
    // panel as well, so whichever of the two runs last decides what is shown.
    if (!FChannelFrame->ResolvingAddressConflict())
        ShowPanel(FDali.Addressing() ? FInfoAddressing : FInfoAfterAddressing);
}

void TConfigFormDALI::TestModeChanged()
{
    const bool on = LightTestModeOn();
    FTestMode->setText(on ? DaliText("Disable DALI test mode") : DaliText("Enable DALI test mode"));
    FTestModeStatus->setText(on ? DaliText("Test mode enabled") : DaliText("Test mode disabled"));
    QPalette palette = FTestModeStatus->palette();
    // Dark red while the mode is on; otherwise the form's own text colour, which undoes the red.
    // The local variable hides the palette() method, hence the explicit this.
    palette.setColor(QPalette::WindowText, on ? QColor(0x80, 0, 0) : this->palette().color(QPalette::WindowText));
    FTestModeStatus->setPalette(palette);
}

} // namespace Quorix
