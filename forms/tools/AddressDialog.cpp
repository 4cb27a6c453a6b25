/*
 * Lists the modules of an installation with their addresses and lets the user rename them and
 * change, free or assign addresses. SetSelected makes a module the current one, and ShowSelected
 * builds one editor per address slot for it or shows why it cannot be edited. Typed texts stay in
 * the editors until WriteChanges has checked them and hands them to the module; AddressChanged
 * then serializes that module and those referring to it. Bus frames arrive in Received, which can
 * select the module a frame names. List and editors are refreshed separately, so code that changes
 * addresses or the selection has to look after both.
 */
#include "forms/tools/AddressDialog.h"

#include "forms/common/ColumnWidths.h"
#include "forms/common/Labels.h"
#include "forms/common/LinkHolder.h"
#include "forms/common/NameDelegate.h"
#include "forms/common/pickers/CategoryFilter.h"
#include "forms/common/pickers/CategorySelectionFrame.h"
#include "forms/models/ModuleTreeTexts.h"
#include "forms/tools/AddressRules.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/TreeIcons.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Installation/ReferringModules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

// The numbers are also the sort keys in TAddressItem, so columns and comparison must change
// together.
enum TAddressColumn : int { acName = 0, acAddress = 1, acType = 2 };
// Slots 0 to 6 form the first column of editors, the rest the second.
constexpr int SlotsPerColumn = 7;

// A row of the module list: sorts by name (case-sensitive), main address or model name.
class TAddressItem : public QTreeWidgetItem
{
public:
    explicit TAddressItem(TModule* module) : FModule(module) {}
    TModule* Module() const { return FModule; }

    // Compares the modules and not the cell texts, so addresses sort as numbers: 9 comes before
    // 10, while as text 10 would come first. An item outside a tree is compared by address.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const TModule& a = *FModule;
        const TModule& b = *static_cast<const TAddressItem&>(other).FModule;
        switch (treeWidget() ? treeWidget()->sortColumn() : acAddress) {
        case acName: return a.Caption() < b.Caption();
        case acType: return QString(ModuleTypeInfo(a.TypeId()).Name) < QString(ModuleTypeInfo(b.TypeId()).Name);
        default: return a.MainAddress() < b.MainAddress();
        }
    }

private:
    // The row does not delete the module but reads it on each sort, so it must not outlive it.
    TModule* FModule;
};

// The cast relies on FillList putting nothing but TAddressItem rows into the list. A null item
// gives a null module.
TModule* ModuleOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<const TAddressItem*>(item)->Module() : nullptr;
}

QString NoFreeAddressText()
{
    return Tr("QxAddress", "There are no free addresses left to assign");
}

// "Address changed": the hardware of a module without dynamic addressing must follow by hand.
void ShowAddressChangedNotice(QWidget* owner)
{
    QDialog notice(owner);
    notice.setObjectName(QStringLiteral("AddressChangedNotice"));
    notice.setWindowTitle(Tr("QxAddress", "Address changed"));
    auto* layout = new QVBoxLayout(&notice);
    layout->addWidget(CreateTitleLabel(
        Tr("QxAddress", "You have just changed the address of a module that does not support dynamic addressing."),
        &notice));
    layout->addWidget(new QLabel(Tr("QxAddress", "Please change the address on the hardware before continuing.."), &notice));
    auto* buttons = new QDialogButtonBox(&notice);
    QPushButton* ok = buttons->addButton(Tr("QxAddress", "&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &notice, &QDialog::accept);
    layout->addWidget(buttons);
    // The notice lives on the stack, so it has to run modally and be closed before this function
    // returns.
    ExecDialog(notice);
}

} // namespace

// resources may be null, which leaves the rows without icons. The check box text is looked up with
// the line break its translation key contains, and the break is reduced to a plain newline
// afterwards; changing the key itself would miss the translation.
TAddressDialog::TAddressDialog(QWidget* owner, TQuorix& installation, const TModResource* resources)
    : QDialog(owner),
      FInstallation(installation),
      FResources(resources),
      FBusLink(installation.BusWrapper()),
      FModules(new QTreeWidget(this)),
      FSlotPanel(new QWidget(this)),
      FSlotGrid(new QGridLayout(FSlotPanel)),
      FErrorLine(CreatePlainLabel(QString(), this)),
      FWrite(new QPushButton(Tr("QxAddress", "Write changes"), this)),
      FCategories(new TCategorySelectionFrame(this)),
      FAutoSelect(new QCheckBox(Tr("QxAddress", "Automatically select \r\ndetected modules")
                                    .replace(QStringLiteral(" \r\n"), QStringLiteral("\n")),
                                this))
{
    setObjectName(QStringLiteral("AddressDialog"));
    setWindowTitle(Tr("QxAddress", "Address management"));

    FModules->setObjectName(QStringLiteral("lstModules"));
    FModules->setHeaderLabels({Tr("QxAddress", "Name"), Tr("QxAddress", "Address"), Tr("QxAddress", "Type")});
    FModules->setRootIsDecorated(false);
    FModules->setColumnWidth(acName, 220);
    FModules->setColumnWidth(acAddress, 110);
    FModules->setMinimumSize(420, 240);
    FModules->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Only the name is edited in place.
    FModules->setItemDelegate(new TNameDelegate(FModules));
    FModules->setSortingEnabled(true);
    FModules->sortByColumn(acAddress, Qt::AscendingOrder);
    // An empty selection changes nothing, so the current module and its editors survive when
    // automatic selection clears the rows. The comparison keeps typed texts from being lost when
    // the current module's row is selected again.
    connect(FModules, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> items = FModules->selectedItems();
        if (!items.isEmpty() && ModuleOf(items.front()) != FSelected)
            SetSelected(ModuleOf(items.front()));
    });
    // Takes over a name edited in place. RefreshList writes cells too, but with the signals of the
    // tree blocked, so its writes do not arrive here as renames.
    connect(FModules, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* item, int column) {
        TModule* module = ModuleOf(item);
        if (column != acName || item->text(acName) == module->Caption())
            return;
        module->SetCaption(item->text(acName));
        // Modules that keep their name in memory: without this the next read or write loses it.
        module->Serialize();
    });

    FSlotPanel->setObjectName(QStringLiteral("pnlSlots"));
    FSlotGrid->setContentsMargins(0, 0, 0, 0);
    FSlotGrid->setVerticalSpacing(6);
    FErrorLine->setObjectName(QStringLiteral("lblError"));
    FErrorLine->setWordWrap(true);
    FErrorLine->setStyleSheet(QStringLiteral("color: #b00000;"));
    FErrorLine->hide();
    FWrite->setObjectName(QStringLiteral("btnWriteChanges"));
    FWrite->hide();
    connect(FWrite, &QPushButton::clicked, this, [this] { WriteChanges(); });

    auto* left = new QVBoxLayout;
    left->addWidget(FModules, 1);
    left->addWidget(FSlotPanel);
    left->addWidget(FErrorLine);
    auto* writeRow = new QHBoxLayout;
    writeRow->addStretch();
    writeRow->addWidget(FWrite);
    left->addLayout(writeRow);

    auto* right = new QVBoxLayout;
    FCategories->setObjectName(QStringLiteral("frmCategories"));
    FCategories->SetCategories(AllModuleCategories);
    // Set after the first SetCategories, so that the list cannot be filled from here while the
    // window is still being built.
    FCategories->OnChange = [this] { FillList(); };
    right->addWidget(FCategories);
    FAutoSelect->setObjectName(QStringLiteral("chkAutoSelect"));
    // Clears the highlight to leave the next choice to the bus. RefreshList does not restore it as
    // long as the box is checked.
    connect(FAutoSelect, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked)
            FModules->clearSelection();
    });
    right->addWidget(FAutoSelect);
    auto* autoAssign = new QPushButton(Tr("QxAddress", "Auto-assi&gn"), this);
    autoAssign->setObjectName(QStringLiteral("btnAutoAssign"));
    connect(autoAssign, &QPushButton::clicked, this, [this] { AutoAssign(); });
    right->addWidget(autoAssign);
    right->addStretch();
    auto* close = new QPushButton(Tr("QxAddress", "&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    right->addWidget(close);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    // The slot editors come only once a module is shown: room for the list and a full column of
    // them from the start, within a 1366x768 screen.
    resize(820, 620);

    // Connected after the widgets are made, because Received reads the check box, the filter and
    // the list.
    FBusLink.Link().OnReceive = [this](TCustomBus*, const TPacket& packet) { Received(packet); };
    FillList();
}

// The constructor fills just the list. This brings up the editors, or the line saying why there
// are none, when the window appears.
void TAddressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ShowSelected();
}

// Moves the dialog to another module, or to none when module is null. Texts typed for the former
// module and not written are dropped with its editors.
void TAddressDialog::SetSelected(TModule* module)
{
    // The holder for the former module is emptied first, so that its address changes are no longer
    // followed here. With a null module it stays empty.
    FModuleLink = {};
    FSelected = module;
    if (module) {
        FModuleLink = TModuleLinkHolder(module->ModuleLinks());
        FModuleLink.Link().OnAddressChanged = [this](TModule* sender, uint8_t, uint8_t) { AddressChanged(sender); };
    }
    RefreshList();
    ShowSelected();
}

// Builds the rows that pass the category filter. A current module that the filter hides stays
// current and keeps its editors, since FSelected is not touched here.
void TAddressDialog::FillList()
{
    const QSignalBlocker blocker(FModules);
    // Sorting is off while rows are added, so the list is not put in order again for each of them.
    FModules->setSortingEnabled(false);
    FModules->clear();
    for (TModule* module : FInstallation.Modules()) {
        if (!FCategories->IsFilterActiveFor(*module))
            continue;
        auto* item = new TAddressItem(module);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // One delegate serves the whole list, so each row carries the name size of its own module.
        item->setData(acName, NameSizeRole, module->CaptionSize());
        FModules->addTopLevelItem(item);
    }
    FModules->setSortingEnabled(true);
    RefreshList();
}

// Rewrites the cells of the rows that exist from their modules. It neither adds nor removes rows,
// so a change of the filter needs FillList.
void TAddressDialog::RefreshList()
{
    // Without this, setText would count as a rename and setCurrentItem as a choice made by the
    // user.
    const QSignalBlocker blocker(FModules);
    // A sorted list moves a row as soon as one of its cells changes, and the rows are gone through
    // by position: one would be passed over, its cells left stale. The list sorts once, at the end.
    FModules->setSortingEnabled(false);
    QTreeWidgetItem* selected = nullptr;
    for (int row = 0; row < FModules->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = FModules->topLevelItem(row);
        const TModule& module = *ModuleOf(item);
        item->setText(acName, module.Caption());
        item->setText(acAddress, module.Addresses().ToString(false));
        item->setText(acType, QString(ModuleTypeInfo(module.TypeId()).Name));
        const QString problem = ModuleCellHint(module, TTreeColumn::tcAddress, FInstallation.Modules());
        item->setToolTip(acAddress, problem);
        if (FResources) {
            item->setIcon(acName, FResources->Icon(GetModuleImageIndex(TImageKind::ikNormal, module)));
            item->setIcon(acAddress, problem.isEmpty() ? QIcon()
                                                       : FResources->Icon({TImageListId::Options, OptionIcon::AddressProblem}));
        }
        QFont font = item->font(acName);
        // Bold marks the current module even while automatic selection has cleared the highlight.
        font.setBold(&module == FSelected);
        for (int column : {acName, acAddress, acType})
            item->setFont(column, font);
        if (&module == FSelected)
            selected = item;
    }
    FModules->setSortingEnabled(true);
    WidenColumnToContents(*FModules, acAddress);
    // While automatic selection is on, the cleared highlight stays cleared and the list is not
    // scrolled away under the user.
    if (selected && !FAutoSelect->isChecked()) {
        FModules->setCurrentItem(selected);
        FModules->scrollToItem(selected);
    }
}

// Gathers the refreshes of a burst: ten frames handled before the event loop comes round to the
// timer cause one RefreshList, not ten.
void TAddressDialog::ScheduleRefresh()
{
    if (FRefreshPending)
        return;
    FRefreshPending = true;
    // The timer call is bound to this dialog, so it is dropped if the dialog is deleted first.
    QTimer::singleShot(0, this, [this] {
        // Reset before the refresh, so that a request made while it runs schedules another one and
        // is not lost.
        FRefreshPending = false;
        RefreshList();
    });
}

// An empty text hides the line, so a state without a message takes up no room.
void TAddressDialog::ShowErrorLine(const QString& text)
{
    FErrorLine->setText(text);
    FErrorLine->setVisible(!text.isEmpty());
}

// Rebuilds the part below the list from the addresses the module holds now. The old editors go
// first, so a module that cannot be edited is left with the message and no editors.
void TAddressDialog::ShowSelected()
{
    ClearSlotEditors();
    FWrite->hide();
    const TAddressEditState state = AddressEditState(FSelected, FInstallation);
    ShowErrorLine(AddressEditStateText(state));
    // BuildSlotEditors uses FSelected without a test, so aeEditable must imply that there is a
    // module.
    if (state != TAddressEditState::aeEditable)
        return;
    FWrite->show();
    // New editors show the addresses the module already has, so there is nothing to write yet.
    FWrite->setEnabled(false);
    BuildSlotEditors();
}

// Deleting a widget also takes it out of the panel and its grid. The vector is emptied straight
// after, since its pointers are dangling by then.
void TAddressDialog::ClearSlotEditors()
{
    for (const TSlotEditor& editor : FSlots) {
        delete editor.Caption;
        delete editor.Enabled;
        delete editor.Edit;
        delete editor.Auto;
    }
    FSlots.clear();
}

void TAddressDialog::BuildSlotEditors()
{
    const TBusAddresses& addresses = FSelected->Addresses();
    const bool decimal = UseDecimalAddresses;
    const auto* validator = new QRegularExpressionValidator(
        QRegularExpression(decimal ? QStringLiteral("[0-9]{0,3}") : QStringLiteral("[0-9A-Fa-f]{0,2}")), FSlotPanel);
    for (int slot = 0; slot < addresses.Count(); ++slot) {
        const uint8_t present = addresses.Address(slot);
        TSlotEditor editor;
        editor.Caption = new QLabel(addresses.Caption(slot), FSlotPanel);
        editor.Enabled = new QCheckBox(FSlotPanel);
        editor.Enabled->setObjectName(QStringLiteral("chkSlot%1").arg(slot));
        // The main address has no box to switch it off; it is freed by typing the empty address.
        editor.Enabled->setVisible(slot != 0);
        editor.Enabled->setChecked(present != EmptyAddress);
        editor.Edit = new QLineEdit(FormatAddress(present), FSlotPanel);
        editor.Edit->setObjectName(QStringLiteral("edtSlot%1").arg(slot));
        editor.Edit->setValidator(validator);
        editor.Edit->setMaxLength(decimal ? 3 : 2);
        editor.Edit->setToolTip(decimal ? QStringLiteral("1-255") : QStringLiteral("01-FF"));
        editor.Edit->setFixedWidth(48);
        editor.Edit->setEnabled(slot == 0 || present != EmptyAddress);
        editor.Auto = new QPushButton(Tr("QxAddress", "Auto"), FSlotPanel);
        editor.Auto->setObjectName(QStringLiteral("btnAutoSlot%1").arg(slot));
        // Auto is offered from the start where an address needs attention: a main address that is
        // missing, or an address that another module holds as well. The count includes this
        // module, hence more than 1.
        editor.Auto->setVisible((slot == 0 && present == EmptyAddress) ||
                                (present != EmptyAddress && ModulesHolding(present) > 1));
        const int row = slot % SlotsPerColumn;
        // A block of editors takes five grid columns, four for its widgets and one as a gap. Slot
        // 9 gets row 9 % 7 = 2 and first column 9 / 7 * 5 = 5, which puts its edit in column 7.
        const int column = (slot / SlotsPerColumn) * 5;
        FSlotGrid->addWidget(editor.Caption, row, column);
        FSlotGrid->addWidget(editor.Enabled, row, column + 1);
        FSlotGrid->addWidget(editor.Edit, row, column + 2);
        FSlotGrid->addWidget(editor.Auto, row, column + 3);
        // A layout shows what it is given only later; the editors are there at once.
        editor.Caption->show();
        editor.Edit->show();
        // setText and setChecked do not raise textEdited and clicked, so the handlers can set the
        // widgets without starting one another. They are given the slot number, which is also the
        // editor's position in FSlots.
        connect(editor.Edit, &QLineEdit::textEdited, this, [this, slot] { SlotEdited(slot); });
        connect(editor.Enabled, &QCheckBox::clicked, this, [this, slot](bool checked) { SlotChecked(slot, checked); });
        connect(editor.Auto, &QPushButton::clicked, this, [this, slot] { SlotAuto(slot); });
        FSlots.push_back(editor);
    }
    // The empty fifth column takes the spare width and so keeps the widgets of the first block
    // together.
    FSlotGrid->setColumnStretch(4, 1);
}

// The address the module holds now, as opposed to the text in the editor. The handlers compare the
// two to tell what has changed.
uint8_t TAddressDialog::PresentAddress(int slot) const
{
    return FSelected->Addresses().Address(slot);
}

// Counts modules, not slots: an address that one module holds twice counts once. Callers rule out
// EmptyAddress first, because many modules can hold it without a clash.
int TAddressDialog::ModulesHolding(uint8_t address) const
{
    int count = 0;
    for (const TModule* module : FInstallation.Modules())
        count += module->Addresses().Contains(address) ? 1 : 0;
    return count;
}

// Gives the texts in slot order, leaving out the slot named by except. Leaving one out shifts the
// positions behind it, so such a result serves for a look at the addresses in use, while
// WriteChanges needs the full list to index it by slot.
std::vector<QString> TAddressDialog::SlotTexts(int except) const
{
    std::vector<QString> texts;
    for (int slot = 0; slot < int(FSlots.size()); ++slot)
        if (slot != except)
            texts.push_back(FSlots[std::size_t(slot)].Edit->text());
    return texts;
}

void TAddressDialog::SlotEdited(int slot)
{
    const TSlotEditor& editor = FSlots[std::size_t(slot)];
    const QString text = editor.Edit->text();
    // A bad text is coloured at once but raises no message; the refusal waits for the write, so
    // the user can finish typing.
    editor.Edit->setStyleSheet(IsAddressTextAcceptable(text) ? QString()
                                                            : QStringLiteral("QLineEdit { background: #ff8080; }"));
    const int typed = AddressTextValue(text);
    const uint8_t present = PresentAddress(slot);
    // Auto appears when there is something to bring back or to replace: a value that differs from
    // the present one, or a present address shared with another module.
    editor.Auto->setVisible(typed != present || (present != EmptyAddress && ModulesHolding(present) > 1));
    UpdateWriteButton();
}

// Switching a slot off shows the empty address and locks the edit. Switching it on brings back the
// present address or, where there is none, a suggested one. The module itself is not changed
// before WriteChanges.
void TAddressDialog::SlotChecked(int slot, bool checked)
{
    const TSlotEditor& editor = FSlots[std::size_t(slot)];
    const QSignalBlocker blocker(editor.Edit);
    const uint8_t present = PresentAddress(slot);
    if (!checked) {
        editor.Edit->setEnabled(false);
        editor.Auto->hide();
        editor.Edit->setText(FormatAddress(EmptyAddress));
    } else if (present == EmptyAddress) {
        // The texts of the other editors are passed along because addresses typed there are not
        // yet part of the installation.
        const int suggestion = SuggestSlotAddress(FInstallation, SlotTexts(slot));
        if (suggestion == EmptyAddress) {
            ShowError(NoFreeAddressText());
            const QSignalBlocker boxBlocker(editor.Enabled);
            // With no address left to suggest, the box goes back to unchecked so that it agrees
            // with the locked edit.
            editor.Enabled->setChecked(false);
            editor.Edit->setEnabled(false);
        } else {
            editor.Edit->setText(FormatAddress(suggestion));
            editor.Edit->setEnabled(true);
        }
    } else {
        editor.Edit->setText(FormatAddress(present));
        editor.Edit->setEnabled(true);
    }
    UpdateWriteButton();
}

void TAddressDialog::SlotAuto(int slot)
{
    const TSlotEditor& editor = FSlots[std::size_t(slot)];
    const uint8_t present = PresentAddress(slot);
    // An address that no other module holds is restored; a shared or missing one is replaced by a
    // suggestion. If two modules hold 20 the count is 2, so another address is proposed and 20
    // does not come back.
    if (present != EmptyAddress && ModulesHolding(present) == 1) {
        editor.Edit->setText(FormatAddress(present));
    } else {
        const int suggestion = SuggestSlotAddress(FInstallation, SlotTexts(slot));
        editor.Edit->setText(FormatAddress(suggestion));
        if (suggestion == EmptyAddress)
            ShowError(NoFreeAddressText());
    }
    // setText does not run SlotEdited, so the colour left by a bad text, the Auto button and the
    // write button are brought up to date here.
    editor.Edit->setStyleSheet(QString());
    editor.Auto->hide();
    UpdateWriteButton();
}

// Compares values and not texts, so typing another address and then the former one again disables
// the button.
void TAddressDialog::UpdateWriteButton()
{
    bool changed = false;
    for (int slot = 0; slot < int(FSlots.size()); ++slot)
        changed = changed || AddressTextValue(FSlots[std::size_t(slot)].Edit->text()) != PresentAddress(slot);
    FWrite->setEnabled(changed);
}

void TAddressDialog::WriteChanges()
{
    // The main address is read through texts.front() below, which needs at least one editor.
    if (!FSelected || FSlots.empty())
        return;
    // A module without main address keeps no sub-address.
    std::vector<QString> texts = SlotTexts();
    const bool withoutAddress = AddressTextValue(texts.front()) == EmptyAddress;
    if (withoutAddress)
        std::fill(texts.begin() + 1, texts.end(), FormatAddress(EmptyAddress));
    // Works on the copied texts. The editors are left alone until the check has passed and the
    // question about lost links is answered, so a user who backs out finds the input unchanged.
    const TAddressWriteCheck check = CheckNewAddresses(texts, *FSelected, FInstallation.Modules());
    if (!check.Error.isEmpty()) {
        ShowError(check.Error);
        FSlots[std::size_t(check.Slot)].Edit->setFocus();
        return;
    }
    // An installer types FF to free a module; the links it would lose must not go without a word.
    const int lostLinks = LinksLostByAddresses(*FSelected, check.Addresses);
    if (lostLinks > 0 &&
        AskWarningYesNo(Tr("QxAddress", "Channels without an address lose their action links: %n links of this module "
                                        "will be deleted.\r\nAre you sure you want to continue?",
                           nullptr, lostLinks)) != TModalResult::mrYes)
        return;
    // Brings the editors into line with the texts that were checked: the sub-slots show the empty
    // address, unchecked and locked.
    if (withoutAddress) {
        for (std::size_t slot = 1; slot < FSlots.size(); ++slot) {
            const TSlotEditor& editor = FSlots[slot];
            editor.Edit->setText(FormatAddress(EmptyAddress));
            const QSignalBlocker blocker(editor.Enabled);
            editor.Enabled->setChecked(false);
            editor.Edit->setEnabled(false);
            editor.Auto->hide();
        }
    }
    TBusAddresses newAddresses;
    newAddresses.SetCount(int(check.Addresses.size()));
    for (int slot = 0; slot < newAddresses.Count(); ++slot)
        newAddresses.SetInitialAddress(slot, check.Addresses[std::size_t(slot)]);
    TModule* module = FSelected;
    module->ChangeAddress(newAddresses);
    // Nothing is left to write until the next edit, and the Auto buttons offered for the old
    // values no longer apply.
    FWrite->setEnabled(false);
    for (const TSlotEditor& editor : FSlots)
        editor.Auto->hide();
    RefreshList();
    // Comes after the refresh, so the list behind the notice is already up to date.
    if (!module->DynamicAddress())
        ShowAddressChangedNotice(this);
}

void TAddressDialog::AddressChanged(TModule* module)
{
    module->Serialize();
    // Modules that refer to this one are serialized as well, since their references concern the
    // address that has just changed. The list is refreshed later and not here, so several changes
    // in a row cost one refresh.
    for (TModule* other : ModulesReferringTo(*module, FInstallation.Modules()))
        other->Serialize();
    ScheduleRefresh();
}

void TAddressDialog::AutoAssign()
{
    if (AskConfirmation(Tr("QxAddress", "Are you sure you want to automatically assign an address to all modules?"),
                        false) != TModalResult::mrYes)
        return;
    // A failure may leave some modules with new addresses and others without, so list and editors
    // are refreshed in either case. Otherwise the editors would go on showing the former addresses
    // of the current module.
    if (!FInstallation.AutoAssignAddresses())
        ShowError(Tr("QxAddress", "The maxiumum amount of addresses (253 in total) has been reached. Some modules have "
                                  "not been assigned a valid address."));
    RefreshList();
    ShowSelected();
}

void TAddressDialog::Received(const TPacket& packet)
{
    if (FAutoSelect->isChecked()) {
        // The category filter applies here too, so a frame does not select a module whose row is
        // hidden.
        TModule* module = ModuleNamedByFrame(packet, FInstallation.Modules(), [this](const TModule& candidate) {
            return FCategories->IsFilterActiveFor(candidate);
        });
        if (module) {
            // Unchecked before SetSelected, because the RefreshList it calls highlights and
            // scrolls to the row only while the box is off. It also ends the search: later frames
            // do not move the selection until the user checks the box again.
            FAutoSelect->setChecked(false);
            SetSelected(module);
        }
    }
    ScheduleRefresh();
}

} // namespace Quorix
