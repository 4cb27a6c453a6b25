/*
 * Runs a two-page firmware wizard: a tree of modules to tick, then a queue that updates them group
 * by group. Next turns the chosen modules into FRows, which owns the queue rows, and
 * FUpgradeNodes, the waiting groups, which point to those rows. StartNextGroup moves one group to
 * FActiveNodes and gives it a new upgrader. Its end, a timeout or a lost bus leads to
 * GroupFinished or GroupFailed, and both return to StartNextGroup until no group waits. Work that
 * destroys the upgrader must stay out of its own calls, so its finish handler defers through the
 * event loop.
 */
#include "forms/firmware/FirmwareUpgradeForm.h"

#include "forms/common/BandedHeader.h"
#include "forms/common/CellMark.h"
#include "forms/common/Labels.h"
#include "forms/common/ModalWait.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/ModuleChecks.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/TreeIcons.h"

#include "Quorix/AdvancedCapParameters.h"
#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/MotionGlassPanels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/EnergyCounter/Power.h"
#include "Quorix/Exception.h"
#include "Quorix/Firmware.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Firmware/Upgrader.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace Quorix {

namespace {

// The data a row of the module list keeps.
enum TUpgradeRole : int {
    RoleNodeKind = Qt::UserRole,   // 0 group, 1 module
    RoleGroup = Qt::UserRole + 1,  // TUpgradeGroup of a group row
    RoleModule = Qt::UserRole + 2, // TModule* of a module row
    // Kept per column on module rows, unlike the roles above, which are stored in column 0 alone.
    RoleSortKey = Qt::UserRole + 3,
};
enum TUpgradeColumn : int { ucModule = 0, ucType = 1, ucCurrent = 2, ucUpdatable = 3 };
// The last column holds the Remove button while a row waits and the progress text while it is
// updating.
enum TQueueColumn : int { qcModule = 0, qcType = 1, qcProgress = 2, qcRemove = 3 };

// Four upper-case hex digits of the low 16 bits: 1066 is 0x42A and becomes "042A".
QString BuildText(int build)
{
    return QStringLiteral("%1").arg(build & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

// FillModuleTree stores the pointer as an integer on module rows; a group row has none and gives
// null. The tree does not own the module.
TModule* UpgradeModuleOf(const QTreeWidgetItem* item)
{
    return reinterpret_cast<TModule*>(item->data(0, RoleModule).value<quintptr>());
}

// Group rows sort by their kind; module rows by the sort column's key.
class TUpgradeTreeItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Groups compare by the number of their TUpgradeGroup, whichever column is sorted.
        if (data(0, RoleNodeKind).toInt() == 0)
            return data(0, RoleGroup).toInt() < other.data(0, RoleGroup).toInt();
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant mine = data(column, RoleSortKey);
        const QVariant theirs = other.data(column, RoleSortKey);
        // The module column's key is a caption and compares without regard to case. The other keys
        // are integers, so types and builds compare by number and not by the text shown.
        if (mine.typeId() == QMetaType::QString)
            return mine.toString().compare(theirs.toString(), Qt::CaseInsensitive) < 0;
        return mine.toInt() < theirs.toInt();
    }
};

// Called for an upgrader that ended with an error. One that gives no abort reason is treated like
// a type mismatch and reported as urFirmwareMismatch.
TUpgradeResult ResultOf(const TFirmwareUpgrader& upgrader)
{
    switch (upgrader.AbortReason().value_or(TAbortReason::arTypeMismatch)) {
    case TAbortReason::arTimeout: return TUpgradeResult::urTimedOut;
    case TAbortReason::arVerificationFailed: return TUpgradeResult::urVerificationFailed;
    case TAbortReason::arTypeMismatch: break;
    }
    return TUpgradeResult::urFirmwareMismatch;
}

// Gathers what InapplicableHint needs to tell whether something stands in the way of updating this
// module over this connection.
TInapplicableFacts InapplicableFactsOf(const TModule& module, TConnectionMethod connection)
{
    TInapplicableFacts facts;
    facts.Build = uint16_t(module.Build());
    facts.Connection = connection;
    facts.MainAddress = module.MainAddress();
    if (const auto* clock = dynamic_cast<const TKMQ54Base*>(&module)) {
        facts.ClockModule = true;
        facts.ConnectedThroughModulePort = clock->IsConnectedThroughModulePort();
    } else if (const auto* interface = dynamic_cast<const TInterfaceModule*>(&module)) {
        // True for these two types only; any other interface module still reports whether the
        // connection runs through its port.
        facts.InterfaceModule =
            module.TypeId() == TModuleType::KMQ53_20 || module.TypeId() == TModuleType::KMQ53_21;
        facts.ConnectedThroughModulePort = interface->IsConnectedThroughModulePort();
    }
    // Tested apart from the chain above, so the DALI facts are filled in whatever that chain
    // found.
    if (const auto* dali = dynamic_cast<const TDali*>(&module)) {
        facts.DaliGateway = true;
        facts.DaliPowerOk = dali->PowerOk();
    }
    return facts;
}

// A wizard page's layout with its title and subtitle.
QVBoxLayout* UpgradePageLayout(QWidget& page, const QString& title, const QString& subtitle)
{
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(CreateTitleLabel(title, &page));
    // The subtitles passed in end with a space, which is dropped here.
    auto* label = new QLabel(subtitle.trimmed(), &page);
    label->setWordWrap(true);
    layout->addWidget(label);
    return layout;
}

} // namespace

// One module on the progress page.
struct TFirmwareUpgradeSelectionForm::TQueueRow
{
    // Not owned; the module must live as long as the row, since log lines and problem lists read
    // its caption.
    TModule* Module = nullptr;
    // Belongs to the queue tree; RemoveRow deletes it to take the row off the page.
    QTreeWidgetItem* Item = nullptr;
    // Null unless the row is updating. The tree owns the bar, and ShowRow creates and removes it.
    QProgressBar* Bar = nullptr;
    // Null once the row has left rsQueued, because a started update cannot be taken out.
    QPushButton* Remove = nullptr;
    TUpgradeRowState State = TUpgradeRowState::rsQueued;
    TUpgradeResult Result = TUpgradeResult::urSuccess;
    // Counts from 1 and serves to name the row's widgets, such as btnRemove1 and pbRow1.
    int Number = 0;
    // Goes up each time StartNextGroup prepares the row; the row's log lines carry it.
    int Attempts = 0;
    int Rate = 0;
    int Position = 0;
    int Max = 0;
    // The size of the row's images as RowBytes sums it, used for the time estimate.
    int64_t Bytes = 0;
};

TFirmwareUpgradeSelectionForm::TFirmwareUpgradeSelectionForm(QWidget* owner, TQuorix& installation,
                                                             const TFirmwareLoader& catalogue,
                                                             TFirmwareWizardOptions options)
    : QDialog(owner), FInstallation(installation), FCatalogue(catalogue), FOptions(std::move(options)),
      FPages(new QStackedWidget(this)), FWatchdog(new QTimer(this))
{
    setObjectName(QStringLiteral("FirmwareUpgradeSelectionForm"));
    setWindowTitle(Tr("QxFirmware", "Firmware updates"));
    // Each progress call starts the timer anew, so it fires only after the upgrader has been
    // silent for a whole interval.
    FWatchdog->setSingleShot(true);
    FWatchdog->setInterval(FOptions.WatchdogInterval);
    connect(FWatchdog, &QTimer::timeout, this, [this] {
        GroupFailed(TUpgradeResult::urTimedOut, Tr("QxFirmware", "The module did not answer in time."));
    });

    auto* layout = new QVBoxLayout(this);
    auto* beta = new QLabel(
        Tr("QxFirmware", "Upgrading firmwares will make them unusable in older, non-beta versions of QuorixLink"), this);
    beta->setObjectName(QStringLiteral("lblBetaWarning"));
    beta->setStyleSheet(QStringLiteral("background: #FFE08A; padding: 4px;"));
    beta->setVisible(FOptions.BetaMode);
    layout->addWidget(beta);
    layout->addWidget(FPages, 1);
    BuildPage1();
    BuildPage2();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FBack = new QPushButton(Tr("QxFirmware", "< &Back"), this);
    FNext = new QPushButton(Tr("QxFirmware", "&Next >"), this);
    FFinish = new QPushButton(Tr("QxFirmware", "&Finish"), this);
    FCancel = new QPushButton(Tr("QxFirmware", "Cancel"), this);
    FBack->setObjectName(QStringLiteral("btnBack"));
    FNext->setObjectName(QStringLiteral("btnNext"));
    FFinish->setObjectName(QStringLiteral("btnFinish"));
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {FBack, FNext, FFinish, FCancel}) {
        // Push buttons in a dialog are auto-default, so Enter could press one of them without
        // this.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(FNext, &QPushButton::clicked, this, [this] { NextClicked(); });
    connect(FFinish, &QPushButton::clicked, this, [this] { accept(); });
    connect(FCancel, &QPushButton::clicked, this, [this] { reject(); });

    // Both calls need what was built above: the tree of the first page, the page stack and all
    // four buttons.
    FillModuleTree();
    UpdateButtons();
    resize(900, 600);
    // Hooked up last, so a loss is reported only to a window that is fully built.
    FBusLink = TBusLinkHolder(installation.BusWrapper());
    FBusLink.Link().OnDisconnect = [this](TCustomBus*) { BusLost(); };
}

TFirmwareUpgradeSelectionForm::~TFirmwareUpgradeSelectionForm()
{
    // The upgrader's handlers point into this window.
    if (FFirmwareUpgrader) {
        FFirmwareUpgrader->OnProgress = nullptr;
        FFirmwareUpgrader->OnFinish = nullptr;
    }
}

void TFirmwareUpgradeSelectionForm::BuildPage1()
{
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("tsSelectModules"));
    QVBoxLayout* layout = UpgradePageLayout(
        *page, Tr("QxFirmware", "Select modules"),
        Tr("QxFirmware", "For the modules listed below new firmware is available. Please select the modules you want to "
                         "update and push \"Next\". QuorixLink will then update the selected modules one by one. During "
                         "the firmware updates you will not be able to use QuorixLink for other tasks. "));
    FModuleTree = new QTreeWidget(page);
    FModuleTree->setObjectName(QStringLiteral("VTM"));
    auto* header = new TBandedHeader(ucCurrent, ucUpdatable, Tr("QxFirmware", "Build"), FModuleTree);
    header->setObjectName(QStringLiteral("hdrModules"));
    // This replaces the tree's own header, so the section modes have to be set after it or they
    // would be lost.
    FModuleTree->setHeader(header);
    FModuleTree->setHeaderLabels({Tr("QxFirmware", "Module"), Tr("QxFirmware", "Type"), Tr("QxFirmware", "Current"),
                                  Tr("QxFirmware", "Updatable")});
    FModuleTree->setItemDelegateForColumn(ucModule, new TCellMarkDelegate(FModuleTree));
    FModuleTree->setSelectionMode(QAbstractItemView::NoSelection);
    FModuleTree->setFocusPolicy(Qt::NoFocus);
    FModuleTree->header()->setSectionResizeMode(ucModule, QHeaderView::Stretch);
    FModuleTree->header()->setStretchLastSection(false);
    for (int column : {ucType, ucCurrent, ucUpdatable})
        FModuleTree->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    layout->addWidget(FModuleTree, 1);
    FBroadcast = new QCheckBox(Tr("QxFirmware", "Use broadcast updating where applicable (experimental)"), page);
    FBroadcast->setObjectName(QStringLiteral("chkBroadcast"));
    // Outside advanced mode the box stays hidden and unticked, so BuildQueue asks for groups
    // without broadcast.
    FBroadcast->setVisible(FOptions.AdvancedMode);
    layout->addWidget(FBroadcast);
    FPages->addWidget(page);
    connect(FModuleTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { ModuleTreeChanged(item); });
}

void TFirmwareUpgradeSelectionForm::BuildPage2()
{
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("tsFirmwareUpdates"));
    QVBoxLayout* layout = UpgradePageLayout(
        *page, Tr("QxFirmware", "Firmware updates"),
        Tr("QxFirmware", "Once a firmware update has started on a module, it cannot be cancelled. Firmware updates "
                         "typically take 2-5 minutes per module for most modules and 15 minutes per module for glass "
                         "control modules, but depending on bus traffic they make take (much) longer. "));

    FFailureBanner = new QFrame(page);
    FFailureBanner->setObjectName(QStringLiteral("pnlFailure"));
    // The selector keeps the colour on the frame itself; a bare rule would also reach the label
    // and button inside.
    FFailureBanner->setStyleSheet(QStringLiteral("#pnlFailure { background: #F8D7D4; }"));
    auto* banner = new QHBoxLayout(FFailureBanner);
    FFailureText = CreatePlainLabel(QString(), FFailureBanner);
    FFailureText->setObjectName(QStringLiteral("lblFailure"));
    FFailureText->setWordWrap(true);
    banner->addWidget(FFailureText, 1);
    auto* moreInfo = new QPushButton(Tr("QxFirmware", "&More info"), FFailureBanner);
    moreInfo->setObjectName(QStringLiteral("btnMoreInfo"));
    banner->addWidget(moreInfo);
    connect(moreInfo, &QPushButton::clicked, this, [] {
        ShowWarning(Tr("QxFirmware", "If a module times out, restart it by powering it down and then back up again, and "
                                     "try updating again.\r\n\r\nIf the problem persists, contact your installer."));
    });
    // Stays hidden until ShowProblems has a text for it.
    FFailureBanner->hide();
    layout->addWidget(FFailureBanner);

    auto* splitter = new QSplitter(Qt::Vertical, page);
    auto* top = new QWidget(splitter);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    FQueueTree = new QTreeWidget(top);
    FQueueTree->setObjectName(QStringLiteral("VTP"));
    FQueueTree->setHeaderLabels({Tr("QxFirmware", "Module"), Tr("QxFirmware", "Type"), Tr("QxFirmware", "Progress"),
                                 QString()});
    FQueueTree->setRootIsDecorated(false);
    FQueueTree->setSelectionMode(QAbstractItemView::NoSelection);
    FQueueTree->header()->setStretchLastSection(false);
    FQueueTree->header()->setSectionResizeMode(qcModule, QHeaderView::Stretch);
    FQueueTree->setColumnWidth(qcType, 110);
    FQueueTree->setColumnWidth(qcProgress, 200);
    FQueueTree->setColumnWidth(qcRemove, 130);
    topLayout->addWidget(FQueueTree, 1);
    FEstimate = new QLabel(top);
    FEstimate->setObjectName(QStringLiteral("lblEstimate"));
    topLayout->addWidget(FEstimate);
    FLog = new QPlainTextEdit(splitter);
    FLog->setObjectName(QStringLiteral("memLog"));
    FLog->setReadOnly(true);
    // Extra height is shared three to one between the queue and the log.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    FPages->addWidget(page);
}

// The options may come without resources; here and in InformationPicture an empty icon is then
// used.
QIcon TFirmwareUpgradeSelectionForm::ModuleTypePicture(const TModule& module) const
{
    const TModResource* resources = FOptions.Resources;
    return resources ? resources->Icon(GetModuleImageIndex(TImageKind::ikNormal, module)) : QIcon();
}

QIcon TFirmwareUpgradeSelectionForm::InformationPicture() const
{
    const TModResource* resources = FOptions.Resources;
    return resources ? resources->Icon({TImageListId::Options, OptionIcon::Information}) : QIcon();
}

void TFirmwareUpgradeSelectionForm::FillModuleTree()
{
    // Without this, each check state set below would raise itemChanged and recount all groups
    // again.
    const QSignalBlocker block(FModuleTree);
    std::map<TUpgradeGroup, QTreeWidgetItem*> groups;
    // All groups are made first so that each module finds its parent row; those left empty are
    // deleted at the end.
    for (TUpgradeGroup group : UpgradeGroupOrder) {
        auto* item = new TUpgradeTreeItem(FModuleTree);
        item->setData(0, RoleNodeKind, 0);
        item->setData(0, RoleGroup, int(group));
        item->setToolTip(ucModule, UpgradeGroupHint(group));
        item->setData(ucModule, CellMarkRole, InformationPicture());
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        if (IsSelectableGroup(group)) {
            // An auto-tristate group takes its check state from its children, and ticking it ticks
            // them all.
            flags |= Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate;
            item->setCheckState(ucModule, Qt::Unchecked);
        }
        item->setFlags(flags);
        groups[group] = item;
    }

    // The wizard opens while connected; without a bus no connection is through a module interface.
    const TCustomBus* bus = FInstallation.BusWrapper().Bus();
    const TConnectionMethod connection = bus ? bus->ConnectionMethod() : TConnectionMethod::cnDirectCable;
    for (TModule* module : FInstallation.Modules()) {
        const TFirmwareTable& images = FCatalogue.Firmwares();
        TUpgradeFacts facts;
        facts.Supported = IsModuleSupported(*module, FCatalogue.HistoryTable());
        facts.CanUpgrade = FCatalogue.CanUpgrade(module->TypeId(), uint16_t(module->Build()));
        // The count must be tested before the offered build is read, since Item(0) needs at least
        // one image.
        if (!facts.Supported || !facts.CanUpgrade || images[module->TypeId()].Count() == 0)
            continue;
        facts.Type = module->TypeId();
        facts.Build = uint16_t(module->Build());
        facts.OfferedBuild = images[module->TypeId()].Item(0).Build();
        facts.InBootloader = module->IsInBootloader();
        facts.Critical = !FCatalogue.GetCriticalUpgradesFromCurrentBuild(module->TypeId(), facts.Build).empty();
        facts.AllowSameFirmwareUpdate = FOptions.AllowSameFirmwareUpdate;
        facts.Detected = module->Detected();
        facts.HasChanges = module->HasChanges();
        // An empty hint means that nothing stands in the way; any other text also becomes the
        // row's tooltip and gives it the information picture.
        const QString hint = InapplicableHint(InapplicableFactsOf(*module, connection));
        facts.Inapplicable = !hint.isEmpty();
        const TUpgradeOffer offer = ClassifyUpgrade(facts);
        if (!offer.Listed)
            continue;

        auto* item = new TUpgradeTreeItem(groups[offer.Group]);
        item->setData(0, RoleNodeKind, 1);
        item->setData(0, RoleModule, QVariant::fromValue(reinterpret_cast<quintptr>(module)));
        item->setText(ucModule, module->FullCaption());
        item->setText(ucType, QString(ModuleTypeInfo(module->TypeId()).Name));
        item->setText(ucCurrent, BuildText(facts.Build));
        item->setText(ucUpdatable, BuildText(facts.OfferedBuild));
        item->setData(ucModule, RoleSortKey, module->FullCaption());
        item->setData(ucType, RoleSortKey, int(module->TypeId()));
        item->setData(ucCurrent, RoleSortKey, int(facts.Build));
        item->setData(ucUpdatable, RoleSortKey, int(facts.OfferedBuild));
        item->setIcon(ucModule, ModuleTypePicture(*module));
        if (!hint.isEmpty()) {
            item->setToolTip(ucModule, hint);
            item->setData(ucModule, CellMarkRole, InformationPicture());
        }
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        // A row that gets no check state shows no box and reads as unchecked, so UpdateGroupTexts
        // and UpdateButtons do not count it.
        if (IsSelectableGroup(offer.Group)) {
            flags |= Qt::ItemIsUserCheckable;
            item->setCheckState(ucModule, offer.Checked ? Qt::Checked : Qt::Unchecked);
        }
        item->setFlags(flags);
    }
    // Deleting an item also takes it out of the tree. The map keeps the dead pointers and must not
    // be used after this loop.
    for (auto& [group, item] : groups)
        if (item->childCount() == 0)
            delete item;
    // Sorting is switched on only when the rows are complete; earlier, rows would be moved while
    // they are still being filled.
    FModuleTree->setSortingEnabled(true);
    FModuleTree->sortByColumn(ucModule, Qt::AscendingOrder);
    FModuleTree->expandAll();
    // Signals are still blocked here, so no itemChanged does this for us.
    UpdateGroupTexts();
}

void TFirmwareUpgradeSelectionForm::ModuleTreeChanged(QTreeWidgetItem*)
{
    UpdateGroupTexts();
    UpdateButtons();
}

void TFirmwareUpgradeSelectionForm::UpdateGroupTexts()
{
    // Writing a group's text raises itemChanged too, which would lead back here through
    // ModuleTreeChanged.
    const QSignalBlocker block(FModuleTree);
    for (int i = 0; i < FModuleTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = FModuleTree->topLevelItem(i);
        int checked = 0;
        // Each comparison adds 1 for a ticked module and 0 otherwise.
        for (int c = 0; c < group->childCount(); ++c)
            checked += group->child(c)->checkState(ucModule) == Qt::Checked;
        group->setText(ucModule, UpgradeGroupText(TUpgradeGroup(group->data(0, RoleGroup).toInt()),
                                                  group->childCount(), checked));
    }
}

void TFirmwareUpgradeSelectionForm::UpdateButtons()
{
    const bool selecting = FPages->currentIndex() == 0;
    bool anyChecked = false;
    // Only module rows count, and the search ends at the first ticked one.
    for (QTreeWidgetItemIterator it(FModuleTree); *it && !anyChecked; ++it)
        anyChecked = (*it)->data(0, RoleNodeKind).toInt() == 1 && (*it)->checkState(ucModule) == Qt::Checked;
    FBack->hide();
    FNext->setVisible(selecting);
    FNext->setEnabled(anyChecked);
    // Finish and Cancel are never shown together: Cancel stays until the queue has ended, then
    // Finish takes over.
    FFinish->setVisible(!selecting && FAllFinished);
    FCancel->setVisible(selecting || !FAllFinished);
}

void TFirmwareUpgradeSelectionForm::NextClicked()
{
    if (AskWarningYesNo(Tr("QxFirmware", "Because of differences between firmware builds, a firmware update may result "
                                         "in the alteration or removal of certain settings and functions.\r\nPlease "
                                         "review the module's configuration after the update.\r\n\r\nPlease only update "
                                         "in case of problems. Do you wish to continue?")) != TModalResult::mrYes)
        return;
    // The page has to change before the queue starts, because Running and UpdateButtons tell a
    // running queue by the page index.
    FPages->setCurrentIndex(1);
    UpdateButtons();
    BuildQueue();
    StartNextGroup();
}

// An upgrade may take several images, and all their write ranges count: images of 30000 and 12000
// bytes give 42000. Without an image the row weighs 0.
int64_t TFirmwareUpgradeSelectionForm::RowBytes(TModule& module) const
{
    int64_t bytes = 0;
    for (const TFirmware* image : FCatalogue.FindUpgrade(module))
        bytes += image->WriteRangesSize();
    return bytes;
}

// Works with positions. UpgradeQueueOrder gives positions in chosen, FRows is filled in that
// order, and GroupUpgradeQueue gives positions in queueTypes, which match those in FRows as long
// as FRows starts empty. With the order 2, 0, 1, FRows[0] is chosen[2], and a group of 0 and 1
// means chosen[2] and chosen[0].
void TFirmwareUpgradeSelectionForm::BuildQueue()
{
    std::vector<TModule*> chosen;
    for (QTreeWidgetItemIterator it(FModuleTree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (item->data(0, RoleNodeKind).toInt() != 1)
            continue;
        const auto group = TUpgradeGroup(item->parent()->data(0, RoleGroup).toInt());
        // Modules of the required group are taken whether they are ticked or not.
        if (item->checkState(ucModule) == Qt::Checked || group == TUpgradeGroup::ugRequired)
            chosen.push_back(UpgradeModuleOf(item));
    }
    std::vector<TModuleType> types;
    for (TModule* module : chosen)
        types.push_back(module->TypeId());
    const std::vector<int> order = UpgradeQueueOrder(types);
    std::vector<TModuleType> queueTypes;
    for (int index : order) {
        TModule* module = chosen[std::size_t(index)];
        auto row = std::make_unique<TQueueRow>();
        row->Module = module;
        row->Number = ++FRowCounter;
        row->Bytes = RowBytes(*module);
        row->Item = new QTreeWidgetItem(FQueueTree);
        row->Item->setText(qcModule, module->FullCaption());
        row->Item->setIcon(qcModule, ModuleTypePicture(*module));
        row->Item->setText(qcType, QString(ModuleTypeInfo(module->TypeId()).Name));
        row->Remove = new QPushButton(Tr("QxFirmware", "Remove"));
        row->Remove->setObjectName(QStringLiteral("btnRemove%1").arg(row->Number));
        FQueueTree->setItemWidget(row->Item, qcRemove, row->Remove);
        // Every row as high as its button, whether it still has one or shows a bar.
        row->Item->setSizeHint(qcModule, QSize(0, row->Remove->sizeHint().height()));
        // Moving the unique_ptr into FRows leaves the row where it is, so this pointer stays valid
        // until RemoveRow erases the row.
        TQueueRow* raw = row.get();
        connect(row->Remove, &QPushButton::clicked, this, [this, raw] { RemoveRow(raw); });
        queueTypes.push_back(module->TypeId());
        FRows.push_back(std::move(row));
        ShowRow(*raw);
    }
    for (const std::vector<int>& group : GroupUpgradeQueue(queueTypes, FBroadcast->isChecked())) {
        std::vector<TQueueRow*> rows;
        for (int index : group)
            rows.push_back(FRows[std::size_t(index)].get());
        FUpgradeNodes.push_back(std::move(rows));
    }
    RecomputeTotal();
}

// Rows of every state count, finished ones too; a row leaves the total only when it is removed.
void TFirmwareUpgradeSelectionForm::RecomputeTotal()
{
    FTotalFirmwareBytes = 0;
    for (const auto& row : FRows)
        FTotalFirmwareBytes += row->Bytes;
}

// Brings the row's cells in line with its fields, so it has to be called after each change of
// state, result or progress. Calling it again without a change just writes the same values.
void TFirmwareUpgradeSelectionForm::ShowRow(TQueueRow& row)
{
    // The view shows every cell widget it has: a bar or button that a row no longer needs goes.
    const bool updating = row.State == TUpgradeRowState::rsUpdating;
    row.Item->setText(qcProgress, updating ? QString() : UpgradeRowStateText(row.State, row.Result));
    if (updating && !row.Bar) {
        row.Bar = new QProgressBar;
        row.Bar->setObjectName(QStringLiteral("pbRow%1").arg(row.Number));
        FQueueTree->setItemWidget(row.Item, qcProgress, row.Bar);
    } else if (!updating && row.Bar) {
        // The tree disposes of the widget it owns, so the pointer is cleared to keep later calls
        // away from it.
        FQueueTree->removeItemWidget(row.Item, qcProgress);
        row.Bar = nullptr;
    }
    if (row.Bar) {
        // A range from 0 to 0 would turn the bar into a busy indicator. With a max of 0 the range
        // becomes 0 to 1 and the value stays 0.
        row.Bar->setRange(0, std::max(row.Max, 1));
        row.Bar->setValue(std::min(row.Position, row.Max));
    }
    if (row.State != TUpgradeRowState::rsQueued && row.Remove) {
        FQueueTree->removeItemWidget(row.Item, qcRemove);
        row.Remove = nullptr;
    }
    row.Item->setText(qcRemove, updating ? UpgradeRowProgressText(row.Position, row.Max, row.Rate) : QString());
}

// Clears away the group that ended, then starts the next one or closes the queue. The reset
// destroys the upgrader, so this must not run inside one of the upgrader's own calls.
void TFirmwareUpgradeSelectionForm::StartNextGroup()
{
    FFirmwareUpgrader.reset();
    FWatchdog->stop();
    FGroupEnding = false;
    for (TQueueRow* row : FActiveNodes) {
        row->State = TUpgradeRowState::rsDone;
        ShowRow(*row);
    }
    FActiveNodes.clear();
    // This empties FUpgradeNodes, so the test below then ends the queue.
    if (FBusLost)
        EndQueueForLostBus();
    if (FUpgradeNodes.empty()) {
        AllFinished();
        return;
    }
    // From here the rows are active. Their state leaves rsQueued below, after which RemoveRow
    // refuses them.
    FActiveNodes = std::move(FUpgradeNodes.front());
    FUpgradeNodes.pop_front();
    FFirmwareUpgrader = std::make_unique<TFirmwareUpgrader>(FCatalogue, FOptions.Timings);
    FFirmwareUpgrader->OnProgress = [this](TFirmwareUpgrader*, int position, int max) { Progress(position, max); };
    // The rest of a group's end opens modal windows: it runs after the upgrader's call.
    FFirmwareUpgrader->OnFinish = [this](TFirmwareUpgrader* sender) {
        // Stopped at once, so that the timer cannot fail a finished group before the deferred call
        // runs. In the same gap FGroupEnding makes BusLost leave the group to GroupFinished.
        FWatchdog->stop();
        FGroupEnding = true;
        QTimer::singleShot(0, this, [this, sender] {
            // The upgrader may have been replaced or dropped by now. sender may then be dangling,
            // so it is only compared and not used.
            if (sender == FFirmwareUpgrader.get())
                GroupFinished();
        });
    };
    try {
        for (TQueueRow* row : FActiveNodes) {
            row->State = TUpgradeRowState::rsPreparing;
            ++row->Attempts;
            ShowRow(*row);
            FFirmwareUpgrader->AddModule(row->Module);
        }
        for (TQueueRow* row : FActiveNodes)
            Log(*row, Tr("QxFirmware", "Starting update"));
        // Armed before the start, so an upgrader that never reports anything is caught as well.
        FWatchdog->start();
        FFirmwareUpgrader->Start();
    } catch (const std::exception& e) {
        // Either AddModule or Start can end up here. GroupFailed calls StartNextGroup again, so
        // groups that fail at once nest until one starts or none is left.
        GroupFailed(TUpgradeResult::urFirmwareMismatch, QString::fromUtf8(e.what()));
    }
}

// The figures are for the group as a whole, so each of its rows shows the same position, maximum
// and rate.
void TFirmwareUpgradeSelectionForm::Progress(int position, int max)
{
    FWatchdog->start();
    TUpgradeProgress progress;
    progress.Position = position;
    progress.Max = max;
    progress.Rate = FFirmwareUpgrader ? FFirmwareUpgrader->TransferRate() : 0;
    for (TQueueRow* row : FActiveNodes) {
        row->State = TUpgradeRowState::rsUpdating;
        row->Position = position;
        row->Max = max;
        row->Rate = progress.Rate;
        ShowRow(*row);
    }
    // Only waiting rows count as remaining. With rows of 40, 30 and 30 bytes and the first one
    // updating, the total is 100, the queued bytes are 60 and QueuedRows is 2.
    FRemainingFirmwareBytes = 0;
    for (const auto& row : FRows) {
        if (row->State != TUpgradeRowState::rsQueued)
            continue;
        FRemainingFirmwareBytes += row->Bytes;
        ++progress.QueuedRows;
    }
    progress.TotalBytes = FTotalFirmwareBytes;
    progress.QueuedBytes = FRemainingFirmwareBytes;
    FEstimate->setText(UpgradeEstimateText(progress));
}

// Runs from the event loop after OnFinish. An error message is the sign of failure; without one
// the group still has its follow-up steps to do before the next group starts.
void TFirmwareUpgradeSelectionForm::GroupFinished()
{
    if (!FFirmwareUpgrader->ErrorMessage().isEmpty()) {
        GroupFailed(ResultOf(*FFirmwareUpgrader), FFirmwareUpgrader->ErrorMessage());
        return;
    }
    // The whole group is shown as finalizing first, because PostUpdate takes the modules one by
    // one and may wait on each.
    for (TQueueRow* row : FActiveNodes) {
        Log(*row, Tr("QxFirmware", "Finalizing firmware update"));
        row->State = TUpgradeRowState::rsFinalizing;
        ShowRow(*row);
    }
    // A false result means that the firmware is in but the steps after it did not complete, so the
    // module is listed under NotWrittenBack and not under Failed.
    for (TQueueRow* row : FActiveNodes)
        row->Result = PostUpdate(*row->Module) ? TUpgradeResult::urSuccess : TUpgradeResult::urNotWrittenBack;
    for (TQueueRow* row : FActiveNodes) {
        if (row->Result == TUpgradeResult::urSuccess) {
            Log(*row, Tr("QxFirmware", "Firmware update complete"));
        } else {
            Log(*row, NotWrittenBackText());
            row->Item->setToolTip(qcProgress, NotWrittenBackText());
            FProblems.NotWrittenBack << row->Module->FullCaption();
        }
        row->State = TUpgradeRowState::rsDone;
        ShowRow(*row);
    }
    ShowProblems();
    StartNextGroup();
}

// Gives all rows of the active group the same result and goes on with the queue, so one failed
// group does not hold up the others. The message is taken by value because the upgrader it may
// come from is destroyed below.
void TFirmwareUpgradeSelectionForm::GroupFailed(TUpgradeResult result, QString message)
{
    FWatchdog->stop();
    // A silent upgrader is stopped here: its writer's timers and bus link go with it.
    FFirmwareUpgrader.reset();
    for (TQueueRow* row : FActiveNodes) {
        if (!message.isEmpty())
            Log(*row, message);
        row->Result = result;
        row->State = TUpgradeRowState::rsDone;
        ShowRow(*row);
        FProblems.Failed << row->Module->FullCaption();
    }
    ShowProblems();
    StartNextGroup();
}

void TFirmwareUpgradeSelectionForm::BusLost()
{
    // Stays set from here on: StartNextGroup starts no further group, and PostUpdate skips the
    // memory write.
    FBusLost = true;
    // A group that finishes meets the loss in its last steps; the next group does not start.
    if (!FFirmwareUpgrader || FGroupEnding)
        return;
    // Its modules would only time out one after the other. Out of the bus's notification: the
    // upgrader goes with the group.
    QTimer::singleShot(0, this, [this] {
        // Tested again because the group may have ended since the notification; FBusLost keeps
        // another one from having started in between.
        if (FFirmwareUpgrader && !FGroupEnding)
            GroupFailed(TUpgradeResult::urConnectionLost, Tr("QxFirmware", "The connection was lost."));
    });
}

void TFirmwareUpgradeSelectionForm::EndQueueForLostBus()
{
    // StartNextGroup has already marked the active rows as done, so the rows still queued are
    // those that never started.
    for (const auto& row : FRows) {
        if (row->State != TUpgradeRowState::rsQueued)
            continue;
        row->State = TUpgradeRowState::rsDone;
        row->Result = TUpgradeResult::urNotUpdated;
        ShowRow(*row);
        Log(*row, Tr("QxFirmware", "Not updated: the connection was lost"));
        FProblems.NotUpdated << row->Module->FullCaption();
    }
    FUpgradeNodes.clear();
    ShowProblems();
}

// FProblems gathers over all groups, so each call shows the whole list so far; an empty text hides
// the band.
void TFirmwareUpgradeSelectionForm::ShowProblems()
{
    const QString text = UpgradeProblemsText(FProblems);
    FFailureText->setText(text);
    // A band already shown grows for more lines only when the page hears it from the band itself.
    FFailureBanner->updateGeometry();
    FFailureBanner->setVisible(!text.isEmpty());
}

// Does what has to follow a firmware update: sends calibration data, counter values, the time and
// touch settings, then has the memory written. An Exception in any step skips the steps after it,
// is logged and gives false.
bool TFirmwareUpgradeSelectionForm::PostUpdate(TModule& module)
{
    FCurrentModule = &module;
    // Stays true for a module without memory or when the options give no write function: having
    // nothing to write is no failure.
    bool written = true;
    try {
        if (auto* analog = dynamic_cast<TKMQ46*>(&module))
            analog->SendCalibrationData();
        for (TChannel* channel : module.Channels())
            if (auto* counter = dynamic_cast<IEnergyCounterPower*>(channel))
                Tx_SetCounterValue(*channel, counter->GetEnergyCounterPower().Energy());
        // The wait can end because the bus was lost; throwing then skips the remaining steps,
        // which need the bus. Any other outcome goes on.
        if (auto* dali = dynamic_cast<TDali*>(&module);
            dali && WaitForDaliAddresses(this, *dali, FOptions.DaliWaitLimit) == TModalWait::TOutcome::BusLost)
            throw Exception(DaliAddressingLostText());
        const QDateTime now = QDateTime::currentDateTime();
        FInstallation.Tx_DateTime(now.date(), now.time(), FOptions.DaylightSummerTimeClockSync);
        // Only one of the two branches runs, and both set the parameters for normal sensitivity of
        // this module type.
        if (auto* edgeLit = dynamic_cast<TEdgeLit*>(&module))
            edgeLit->SetTouchSettings(
                TAdvancedCapParameterProvider::Provide(module.TypeId(), TTouchSensitivity::tsNormal));
        else if (auto* glass = dynamic_cast<TKMQ42_20*>(&module))
            glass->SetCapParameters(
                TAdvancedCapParameterProvider::Provide(module.TypeId(), TTouchSensitivity::tsNormal));
        // Comes before the size test and the write, so that whatever it puts into the memory is
        // included.
        module.Serialize();
        // Without the bus, the write would only say so once more.
        if (module.Memory().Size() > 0 && FOptions.WriteModuleMemory)
            written = !FBusLost && FOptions.WriteModuleMemory(module);
    } catch (const Exception& e) {
        Log(module.FullCaption() + QStringLiteral(": ") + e.Message());
        written = false;
    }
    FCurrentModule = nullptr;
    return written;
}

void TFirmwareUpgradeSelectionForm::AllFinished()
{
    // Set before UpdateButtons, which shows Finish by it. It also makes Running false, so the
    // window can be closed again.
    FAllFinished = true;
    FEstimate->clear();
    Log(UpgradeFinishedText(FProblems));
    UpdateButtons();
}

void TFirmwareUpgradeSelectionForm::RemoveRow(TQueueRow* row)
{
    // A started row must stay, because FActiveNodes points to it.
    if (row->State != TUpgradeRowState::rsQueued)
        return;
    for (auto group = FUpgradeNodes.begin(); group != FUpgradeNodes.end(); ++group) {
        std::erase(*group, row);
        if (group->empty()) {
            // Erasing the group invalidates the iterator, so the loop has to end here. Nothing is
            // missed, as a row belongs to one group.
            FUpgradeNodes.erase(group);
            break;
        }
    }
    // Deleting the item takes the row off the page; it has to happen while row still exists.
    delete row->Item;
    // This frees the row itself, so row must not be used afterwards.
    std::erase_if(FRows, [row](const auto& r) { return r.get() == row; });
    RecomputeTotal();
}

// True from Next until AllFinished, including the time between two groups.
bool TFirmwareUpgradeSelectionForm::Running() const
{
    return !FAllFinished && FPages->currentIndex() == 1;
}

void TFirmwareUpgradeSelectionForm::CancelQueued()
{
    if (AskWarningYesNo(Tr("QxFirmware", "Are you sure you want to cancel updating the firmware(s)?\r\n\r\nChoosing "
                                         "\"Yes\" will remove all pending updates from the list.\r\nCaution: A running "
                                         "update will NOT be cancelled!")) != TModalResult::mrYes)
        return;
    // Gathered after the answer, since a row may have started while the question was open. The
    // separate list is needed because RemoveRow erases from FRows, which a loop over FRows would
    // not survive.
    std::vector<TQueueRow*> queued;
    for (const auto& row : FRows)
        if (row->State == TUpgradeRowState::rsQueued)
            queued.push_back(row.get());
    for (TQueueRow* row : queued)
        RemoveRow(row);
    FUpgradeNodes.clear();
    // The active group carries on; when it ends, StartNextGroup finds no group waiting and
    // finishes the queue.
    FFirmwareUpdatesCancelled = true;
    Log(Tr("QxFirmware", "Cancelled all queued updates"));
}

void TFirmwareUpgradeSelectionForm::reject()
{
    // Cancel, Escape and the close box: a running update is never abandoned, and its result,
    // whatever it is, stays to be seen.
    if (Running()) {
        CancelQueued();
        return;
    }
    QDialog::reject();
}

void TFirmwareUpgradeSelectionForm::closeEvent(QCloseEvent* event)
{
    if (Running()) {
        // The window stays open whatever the user answers; reject then asks about the waiting
        // updates just as Cancel does.
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

void TFirmwareUpgradeSelectionForm::Log(const QString& message)
{
    FLog->appendPlainText(UpgradeLogLine(QTime::currentTime(), message));
}

// Adds the module's caption and the attempt number, which the other overload leaves out.
void TFirmwareUpgradeSelectionForm::Log(const TQueueRow& row, const QString& message)
{
    FLog->appendPlainText(UpgradeRowLogLine(QTime::currentTime(), row.Module->FullCaption(), row.Attempts, message));
}

} // namespace Quorix
