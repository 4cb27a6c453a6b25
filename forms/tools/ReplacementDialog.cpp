/*
 * Lets the user pair a source module on the left with a target on the right, then either replaces
 * the first by the second or copies it. Refills run one way: FillLeft calls FillRight, which calls
 * UpdateButtons, and on that path the selected rows become FDefective and FReplacement. A copy
 * runs straight through, but a replacement is spread over several events: StartHandover moves the
 * address, ReplacementAddressChanged waits for it, and the timer then starts RunReplacementSteps.
 * FHandoverStarted freezes the pair meanwhile, and UndoHandover gives the old address back if the
 * dialog closes before the steps begin.
 */
#include "forms/tools/ReplacementDialog.h"

#include "forms/common/Labels.h"
#include "forms/common/LinkHolder.h"
#include "forms/common/ModalWait.h"
#include "forms/common/UnfinishedWork.h"
#include "forms/tasks/MemoryTransferDialog.h"
#include "forms/tools/ReplacementSteps.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/TreeIcons.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace Quorix {

namespace {

// The values are column positions and must match the order of the header labels in MakeList.
enum TReplacementColumn : int { rcName = 0, rcAddress = 1, rcType = 2 };

// A row of either list: sorts by caption (case-insensitive), main address or type code.
class TReplacementItem : public QTreeWidgetItem
{
public:
    // The row borrows the module and does not own it, so the lists must be refilled once a module
    // has been freed.
    explicit TReplacementItem(TModule* module) : FModule(module) {}
    TModule* Module() const { return FModule; }

    bool operator<(const QTreeWidgetItem& other) const override
    {
        const TModule& a = *FModule;
        const TModule& b = *static_cast<const TReplacementItem&>(other).FModule;
        // An item outside a tree has no sort column and is compared by address. The modules are
        // compared, not the cell texts, so addresses sort as numbers: 9 comes before 10.
        switch (treeWidget() ? treeWidget()->sortColumn() : rcAddress) {
        case rcName: return a.Caption().compare(b.Caption(), Qt::CaseInsensitive) < 0;
        case rcType: return a.TypeId() < b.TypeId();
        default: return a.MainAddress() < b.MainAddress();
        }
    }

private:
    TModule* FModule;
};

TModule* SelectedModule(const QTreeWidget& list)
{
    const QList<QTreeWidgetItem*> items = list.selectedItems();
    // Anything but exactly one selected row counts as no selection. The cast holds because MakeRow
    // creates the rows of both lists.
    return items.size() == 1 ? static_cast<TReplacementItem*>(items.front())->Module() : nullptr;
}

QString ConfirmText()
{
    return Tr("QxReplacement", "Are you sure you want to continue?");
}

} // namespace

TReplacementDialog::TReplacementDialog(QWidget* owner, TQuorix& installation, TReplacementType type, TReplacementOptions options)
    : QDialog(owner),
      FInstallation(installation),
      FType(type),
      FOptions(options),
      FDefectiveAddresses(std::make_unique<TBusAddresses>()),
      FTimer(new QTimer(this)),
      FLeft(MakeList("lstDefective")),
      FRight(MakeList("lstReplacement")),
      FOnlyUndetected(new QCheckBox(Tr("QxReplacement", "Show only undetected modules"), this)),
      FOnlyWithoutAddress(new QCheckBox(Tr("QxReplacement", "Show only modules with address FF/255"), this)),
      FRightPages(new QStackedWidget(this)),
      FNoCandidates(new QLabel(this)),
      FAction(new QPushButton(this))
{
    const bool replace = type == TReplacementType::rtReplace;
    setObjectName(QStringLiteral("ReplacementDialog"));
    setWindowTitle(replace ? Tr("QxReplacement", "Replace a defective module") : Tr("QxReplacement", "Copy a module"));
    // Single shot, so one start leads to one run of the replacement steps.
    FTimer->setSingleShot(true);
    FTimer->setInterval(FOptions.HandoverDelay);
    connect(FTimer, &QTimer::timeout, this, [this] { RunReplacementSteps(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTextLabel(
        replace ? Tr("QxReplacement",
                     "First select to the left the defective module you wish to replace, then select to the right the "
                     "replacement module and press OK. \r\nIf you do not find the module, try unchecking the "
                     "checkboxes below.\r\n\r\nThe replacement module will be given the address of the defective "
                     "module. \r\nThe option will then be presented to write all settings and actions from the "
                     "defective module to the replacement module. \r\nThe defective module will be removed from the "
                     "project.")
                : Tr("QxReplacement",
                     "First select to the left the module you wish to copy, then select to the right the module to "
                     "copy to and press OK.\r\nMake sure the module that you want to copy to has been assigned an "
                     "address.\r\n\r\nThe option will then be presented to write all settings and actions from the "
                     "base module to the copied module."),
        this));

    auto* lists = new QHBoxLayout;
    auto* leftBox = new QGroupBox(replace ? Tr("QxReplacement", "Defective module")
                                          : Tr("QxReplacement", "Module to copy from"),
                                  this);
    auto* leftLayout = new QVBoxLayout(leftBox);
    leftLayout->addWidget(FLeft);
    FOnlyUndetected->setObjectName(QStringLiteral("chkOnlyUndetected"));
    // When copying, this box stays unchecked and hidden, so the left list is not narrowed to
    // undetected modules.
    FOnlyUndetected->setChecked(replace);
    FOnlyUndetected->setVisible(replace);
    leftLayout->addWidget(FOnlyUndetected);
    lists->addWidget(leftBox);

    auto* rightBox = new QGroupBox(replace ? Tr("QxReplacement", "Replacement module")
                                           : Tr("QxReplacement", "Module to copy to"),
                                   this);
    auto* rightLayout = new QVBoxLayout(rightBox);
    auto* hint = new QLabel(replace ? Tr("QxReplacement", "Please select on the left a defective module to replace ")
                                    : Tr("QxReplacement", "Please select on the left the module to copy from"),
                            this);
    hint->setObjectName(QStringLiteral("lblSelectLeft"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    FNoCandidates->setObjectName(QStringLiteral("lblNoCandidates"));
    FNoCandidates->setWordWrap(true);
    FNoCandidates->setAlignment(Qt::AlignCenter);
    FNoCandidates->setText(
        replace ? Tr("QxReplacement", "There are no suitable replacement modules found (Try unchecking the checkbox below)")
                : Tr("QxReplacement",
                     "There are no suitable modules found to copy to (try unchecking the checkbox below)"));
    // The order of these pages is what FillRight relies on: 0 is the hint, 1 the message that
    // nothing fits, 2 the list.
    FRightPages->addWidget(hint);
    FRightPages->addWidget(FNoCandidates);
    FRightPages->addWidget(FRight);
    rightLayout->addWidget(FRightPages);
    FOnlyWithoutAddress->setObjectName(QStringLiteral("chkOnlyWithoutAddress"));
    FOnlyWithoutAddress->setChecked(true);
    FOnlyWithoutAddress->hide();
    rightLayout->addWidget(FOnlyWithoutAddress);
    lists->addWidget(rightBox);
    layout->addLayout(lists, 1);

    auto* buttons = new QHBoxLayout;
    auto* refresh = new QPushButton(Tr("QxReplacement", "&Refresh"), this);
    refresh->setObjectName(QStringLiteral("btnRefresh"));
    buttons->addWidget(refresh);
    buttons->addStretch();
    FAction->setObjectName(QStringLiteral("btnAction"));
    FAction->setText(replace ? Tr("QxReplacement", "Replace") : Tr("QxReplacement", "Copy"));
    buttons->addWidget(FAction);
    auto* close = new QPushButton(Tr("QxReplacement", "&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // Connected only after the check boxes have their starting states, so setting those does not
    // trigger a fill while the dialog is half built.
    connect(refresh, &QPushButton::clicked, this, [this] { FillLeft(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(FAction, &QPushButton::clicked, this, [this] { Act(); });
    connect(FOnlyUndetected, &QCheckBox::toggled, this, [this] { FillLeft(); });
    connect(FOnlyWithoutAddress, &QCheckBox::toggled, this, [this] { FillRight(); });
    connect(FLeft, &QTreeWidget::itemSelectionChanged, this, [this] { FillRight(); });
    connect(FRight, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });

    TProjectLink link;
    link.OnModuleDetected = [this](TProjectLinks*, TModule* module, bool) { ModuleDetected(module); };
    FProjectLink = TProjectLinkHolder(installation.Links(), std::move(link));
    resize(760, 480);
    // The first fill also picks the hint page and disables the action button, as nothing is
    // selected yet.
    FillLeft();
}

TReplacementDialog::~TReplacementDialog()
{
    // Covers a dialog destroyed without passing through done(); after done() this second call
    // finds FHandoverStarted false and changes no address.
    UndoHandover();
}

// Called from the constructor's initializer list, so it may use the dialog as a parent but must
// not touch members that may not be initialized yet.
QTreeWidget* TReplacementDialog::MakeList(const char* name)
{
    auto* list = new QTreeWidget(this);
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels({Tr("QxReplacement", "Name"), Tr("QxReplacement", "Addr."), Tr("QxReplacement", "Type")});
    list->setRootIsDecorated(false);
    list->setColumnWidth(rcName, 180);
    list->setColumnWidth(rcAddress, 50);
    list->setSortingEnabled(true);
    list->sortByColumn(rcAddress, Qt::AscendingOrder);
    return list;
}

QTreeWidgetItem* TReplacementDialog::MakeRow(TModule* module) const
{
    // The caller takes over the new row; both callers hand it to a tree at once, which then owns
    // it.
    auto* item = new TReplacementItem(module);
    item->setText(rcName, module->Caption());
    item->setText(rcAddress, FormatAddress(module->MainAddress()));
    item->setText(rcType, QString(ModuleTypeInfo(module->TypeId()).Name));
    // Resources may be null; the rows then simply have no icon.
    if (FOptions.Resources)
        item->setIcon(rcName, FOptions.Resources->Icon(GetModuleImageIndex(TImageKind::ikNormal, *module)));
    return item;
}

void TReplacementDialog::FillLeft()
{
    {
        // Without the blocker, clearing a list with a selected row would start FillRight in the
        // middle of the fill; it is called once below instead. The left selection is not restored,
        // so outside a handover a refill also resets FDefective to null.
        const QSignalBlocker blocker(FLeft);
        FLeft->clear();
        for (TModule* module : FInstallation.Modules()) {
            if (!IsListedAsSource(*module, FOnlyUndetected->isChecked()))
                continue;
            FLeft->addTopLevelItem(MakeRow(module));
        }
    }
    FillRight();
}

void TReplacementDialog::FillRight()
{
    // The pair of a running handover stays whatever the lists show.
    if (!FHandoverStarted)
        FDefective = SelectedModule(*FLeft);
    // Read before the clear below, which deletes the rows. Only the pointer is kept, to find the
    // same module again among the new rows.
    const TModule* selected = SelectedModule(*FRight);
    {
        const QSignalBlocker blocker(FRight);
        FRight->clear();
        for (TModule* module : FInstallation.Modules()) {
            // The null test has to come first, because the candidate check dereferences
            // FDefective. With no source chosen the list stays empty.
            if (!FDefective ||
                !IsReplacementCandidate(FType, *FDefective, *module, FOnlyWithoutAddress->isChecked()))
                continue;
            QTreeWidgetItem* item = MakeRow(module);
            FRight->addTopLevelItem(item);
            // Selected only after being added, since an item outside a tree ignores setSelected.
            // If the former choice is no longer a candidate, nothing is selected.
            item->setSelected(module == selected);
        }
    }
    FOnlyWithoutAddress->setVisible(FType == TReplacementType::rtReplace && FDefective);
    // With no source the page is 0; with a source and 0 rows it is 1; with a source and 3 rows it
    // is 2.
    FRightPages->setCurrentIndex(!FDefective ? 0 : FRight->topLevelItemCount() == 0 ? 1 : 2);
    UpdateButtons();
}

void TReplacementDialog::UpdateButtons()
{
    if (!FHandoverStarted)
        FReplacement = SelectedModule(*FRight);
    // The button stays disabled during a handover, so a second one cannot be started on top of it.
    FAction->setEnabled(FDefective && FReplacement && !FHandoverStarted);
}

void TReplacementDialog::Act()
{
    // The test is repeated here because showEvent calls this directly, without going through the
    // button's enabled state.
    if (!FDefective || !FReplacement || FHandoverStarted)
        return;
    if (FType == TReplacementType::rtReplace)
        Replace();
    else
        Copy();
}

void TReplacementDialog::Replace()
{
    if (dynamic_cast<TDali*>(FDefective) && !FInstallation.Online()) {
        ShowError(Tr("QxReplacement", "Unable to replace a Quorix DALI module when you are not connected to the bus"));
        return;
    }
    // Different builds do not stop a replacement, they only change the question to a warning; Copy
    // refuses them outright.
    const TModalResult answer =
        FDefective->Build() == FReplacement->Build()
            ? AskConfirmation(ConfirmText(), false)
            : AskWarningYesNo(Tr("QxReplacement",
                                 "Caution: the replacement module and defective module have different firmware builds. "
                                 "Replacement may result in the alteration or removal of certain settings and "
                                 "functions. Please review the module's configuration after the replacement.") +
                              QStringLiteral("\r\n\r\n") + ConfirmText());
    if (answer != TModalResult::mrYes)
        return;
    StartHandover();
}

void TReplacementDialog::StartHandover()
{
    // Set before any address changes, so a refill caused by those changes can no longer swap
    // FDefective or FReplacement.
    FHandoverStarted = true;
    UpdateButtons();
    // Copied while the defective module still has its addresses: the copy is what the replacement
    // receives and what UndoHandover restores from.
    FDefectiveAddresses->CopyFrom(FDefective->Addresses());
    // The replacement already has the address, so there is no change to wait for. The defective
    // module keeps its own address in this case.
    if (FReplacement->MainAddress() == FDefectiveAddresses->MainAddress()) {
        FTimer->start();
        return;
    }
    TModuleLink link;
    link.OnAddressChanged = [this](TModule*, uint8_t, uint8_t) { ReplacementAddressChanged(); };
    // The handler is registered before ChangeAddress is called, so a notification raised during
    // that call is not missed.
    FModuleLink = TModuleLinkHolder(FReplacement->ModuleLinks(), std::move(link));
    // The defective module lets go of the address, so the installation takes the replacement's
    // answer from it as the replacement's.
    FDefective->SetMainAddress(0);
    FReplacement->ChangeAddress(*FDefectiveAddresses);
}

void TReplacementDialog::ReplacementAddressChanged()
{
    // Passes only the first notification that brings the wanted address. If the defective module
    // had 33, a change to 40 is ignored and a change to 33 starts the timer; later ones are
    // dropped while the timer or the steps run.
    if (FTimer->isActive() || FStepsStarted || FReplacement->MainAddress() != FDefectiveAddresses->MainAddress())
        return;
    // Removed once the notification is over: the holder is this very handler's record.
    QTimer::singleShot(0, this, [this] { FModuleLink = {}; });
    FTimer->start();
}

void TReplacementDialog::RunReplacementSteps()
{
    // A lost bus is told once, with what it left undone.
    const TUnfinishedWorkHold hold;
    // Set before the waits and questions below, which let other events in: from here on
    // UndoHandover no longer gives the defective module its address back.
    FStepsStarted = true;
    FModuleLink = {};
    // Local references, because both members are cleared below while the modules are still needed.
    TModule& defective = *FDefective;
    TModule& replacement = *FReplacement;
    const bool converting = IsConvertingPair(defective.TypeId(), replacement.TypeId());
    if (converting)
        ConvertModule(FInstallation, defective, replacement, FOptions.Catalogue);
    else
        TakeOverModule(FInstallation, defective, replacement);
    // Sent while both modules still exist; the defective one is freed further down.
    FInstallation.Tx_ModuleReplaceInfo(defective, replacement);
    // A bus lost while the new gateway addresses leaves its memory unwritten as well.
    bool written = true;
    // Waits only for a DALI replacement that was taken over without conversion. The tests run left
    // to right, so other modules never reach the wait.
    if (auto* dali = dynamic_cast<TDali*>(&replacement);
        dali && !converting && WaitForDaliAddresses(this, *dali, FOptions.DaliWaitLimit) == TModalWait::TOutcome::BusLost) {
        ReportUnfinished(DaliAddressingLostText());
        written = false;
    }
    // Writing is offered only online and to a module that has an address. Answering no leaves the
    // flag as it was, so a declined write still ends with the success message.
    if (FInstallation.Online() && replacement.MainAddress() != EmptyAddress &&
        AskConfirmation(Tr("QxReplacement", "Replacement is complete. Do you want to write the module's memory?"),
                        false) == TModalResult::mrYes)
        written = WriteAllMemory(this, replacement);
    FInstallation.Tx_DateTime(QDate::currentDate(), QTime::currentTime(), FOptions.DaylightSummerTimeClockSync);
    // Cleared before the module is freed, so nothing called during the removal finds a member
    // pointing to it.
    FDefective = nullptr;
    FReplacement = nullptr;
    FInstallation.Modules().RemoveAndFree(&defective);
    // Both flags must be down before FillLeft, otherwise the fill would keep the old pair and
    // leave the button disabled. The fill also drops the row that still points to the freed
    // module.
    FHandoverStarted = false;
    FStepsStarted = false;
    FillLeft();
    if (written)
        ShowInformation(Tr("QxReplacement", "Successfully completed"));
    else
        ReportUnfinished(Tr("QxReplacement", "Replaced; the module's memory was not (fully) written: write it with "
                                             "Synchronize"));
}

void TReplacementDialog::Copy()
{
    if (FDefective->Build() != FReplacement->Build()) {
        ShowError(Tr("QxReplacement", "The original module and the copy module have different firmware builds. Please "
                                      "upgrade both to the same build to continue."));
        return;
    }
    if (AskConfirmation(ConfirmText(), false) != TModalResult::mrYes)
        return;
    // Lives until the end of the method, so it spans both the memory write and the closing report.
    const TUnfinishedWorkHold hold;
    // A copy does not freeze the pair, so a refill while the question below is open can change
    // FReplacement; the reference keeps the write on the module that was copied to.
    TModule& target = *FReplacement;
    CopyModule(*FDefective, target);
    bool written = true;
    if (FInstallation.Online() &&
        AskConfirmation(Tr("QxReplacement", "Copy is complete. Do you want to write the module's memory?"), false) ==
            TModalResult::mrYes)
        written = WriteAllMemory(this, target);
    // Shows the target's new caption and clears the selection, so another copy needs a fresh
    // choice.
    FillLeft();
    if (written)
        ShowInformation(Tr("QxReplacement", "Successfully completed"));
    else
        ReportUnfinished(Tr("QxReplacement", "Copied; the module's memory was not (fully) written: write it with "
                                             "Synchronize"));
}

void TReplacementDialog::ModuleDetected(TModule* module)
{
    if (!FAutoSelect || FHandoverStarted)
        return;
    // Refilled first, since a module just detected may not have a row yet.
    FillRight();
    for (int row = 0; row < FRight->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = FRight->topLevelItem(row);
        if (static_cast<TReplacementItem*>(item)->Module() != module)
            continue;
        // These calls do emit the selection signal, and through it UpdateButtons takes the module
        // as FReplacement.
        FRight->clearSelection();
        item->setSelected(true);
        FRight->scrollToItem(item);
        // Switched off only after a match: a detected module that is not a candidate leaves the
        // automatic selection ready for the next one.
        FAutoSelect = false;
        return;
    }
}

void TReplacementDialog::ReplaceWhenShown(TModule* defective, TModule* replacement)
{
    // Only stores the pair; showEvent acts on it, and only when both pointers are set, so call
    // this before the dialog is shown.
    FPendingDefective = defective;
    FPendingReplacement = replacement;
}

void TReplacementDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!FPendingDefective || !FPendingReplacement)
        return;
    const auto select = [](QTreeWidget& list, const TModule* module) {
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            list.topLevelItem(row)->setSelected(static_cast<TReplacementItem*>(list.topLevelItem(row))->Module() == module);
    };
    // The filter is lifted first so that the module has a row to select. Selecting it runs
    // FillRight, which sets FDefective and builds the right list that the next two steps depend
    // on.
    FOnlyUndetected->setChecked(false);
    select(*FLeft, std::exchange(FPendingDefective, nullptr));
    FOnlyWithoutAddress->setChecked(false);
    // Both pending pointers are null by now, so a later show event does not start the action
    // again. If a module was not listed, its member is null and Act returns at once.
    select(*FRight, std::exchange(FPendingReplacement, nullptr));
    Act();
}

void TReplacementDialog::UndoHandover()
{
    // Stopped first, so the steps cannot start after the dialog has been closed.
    FTimer->stop();
    FModuleLink = {};
    // Address 0 is the mark left by StartHandover: a module moved from 33 to 0 gets 33 back, while
    // one that was never moved is left alone.
    if (FHandoverStarted && !FStepsStarted && FDefective && FDefective->MainAddress() == 0)
        FDefective->SetMainAddress(FDefectiveAddresses->MainAddress());
    FHandoverStarted = false;
}

void TReplacementDialog::done(int result)
{
    // Accepting, rejecting and closing the window all end in done(), so undoing here covers each
    // of them.
    UndoHandover();
    QDialog::done(result);
}

} // namespace Quorix
