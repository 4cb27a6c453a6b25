/*
 * Offers the project's modules for a bulk read or write of their memory. The constructor only lays
 * out the widgets; the first showing fills the tree, once, with modules sorted into an active and
 * an inactive root. The check states in the tree are the selection itself: the root captions and
 * the transfer both derive it through TickedModules. A read or write hands the ticked modules to
 * the transfer dialog and then closes the window, and closing stores the "only write changes"
 * choice.
 */
#include "forms/tools/SynchronizationForm.h"

#include "forms/common/CellMark.h"
#include "forms/common/Labels.h"
#include "forms/tasks/MemoryTransferDialog.h"
#include "forms/tools/SynchronizationNotices.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/ModuleChecks.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/NodePictures.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/WindowPictures.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Format.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

// The values double as the sort order of the two roots, so the active root must keep a lower value
// than the inactive one.
enum TSyncNodeKind : int { snActiveRoot = 0, snInactiveRoot = 1, snActiveModule = 2, snInactiveModule = 3 };
// These are the tree's column indexes; they must match the order of the header labels, and the
// sort compares the header's current column with them.
enum TSyncColumn : int { scModule = 0, scType = 1, scBuild = 2 };

// A node of the list: its kind and, for a module node, the module. Module nodes sort by the
// clicked column, ties by main address; the roots keep their order.
class TSyncItem : public QTreeWidgetItem
{
public:
    // The module is null for the two roots, which is how the sort tells them from module nodes.
    TSyncItem(TSyncNodeKind kind, TModule* module) : FKind(kind), FModule(module) {}

    TModule* Module() const { return FModule; }

    // Called by the tree while it sorts siblings, so roots meet roots and module nodes meet module
    // nodes of the same root.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // The cast is unchecked: the tree may hold nothing but TSyncItem nodes.
        const auto& item = static_cast<const TSyncItem&>(other);
        if (!FModule || !item.FModule)
            return FKind < item.FKind;
        int order = 0;
        // An item outside a tree has no sort column; it then compares by caption.
        switch (treeWidget() ? treeWidget()->sortColumn() : scModule) {
        case scModule: order = QString::localeAwareCompare(FModule->FullCaption(), item.FModule->FullCaption()); break;
        case scType:
            order = QString::localeAwareCompare(QString(ModuleTypeInfo(FModule->TypeId()).Name),
                                                QString(ModuleTypeInfo(item.FModule->TypeId()).Name));
            break;
        // Builds compare as numbers and not as the hexadecimal text shown: 0x0210 against 0x0205
        // gives 11, so the first one sorts later.
        case scBuild: order = FModule->Build() - item.FModule->Build(); break;
        default: break;
        }
        if (order != 0)
            return order < 0;
        // The address decides between equal keys, so modules with the same type or build still
        // come out in a predictable order.
        return FModule->MainAddress() < item.FModule->MainAddress();
    }

private:
    TSyncNodeKind FKind;
    TModule* FModule;
};

QPushButton* PictureButton(QWidget* parent, const TWindowPicture& picture, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(WindowIcon(picture));
    button->setIconSize({48, 48});
    button->setFlat(true);
    return button;
}

} // namespace

// Reads no module yet: the list, the warning panel and the check box get their content in
// Activate, when the window is first shown.
TSynchronizationForm::TSynchronizationForm(QWidget* owner, TProject& project, TContext context)
    : QDialog(owner),
      FProject(project),
      FContext(std::move(context)),
      FModules(new QTreeWidget(this)),
      FOnlyWriteChanges(new QCheckBox(Tr("QxSynchronization", "Only write changes"), this)),
      FUndetectedPanel(new QWidget(this))
{
    setObjectName(QStringLiteral("SynchronizationForm"));
    setWindowTitle(Tr("QxSynchronization", "Synchronize Project"));

    auto* layout = new QVBoxLayout(this);
    auto* warningRow = new QHBoxLayout(FUndetectedPanel);
    warningRow->setContentsMargins(0, 0, 0, 0);
    auto* warningIcon = new QLabel(FUndetectedPanel);
    warningIcon->setPixmap(WindowPixmap(WindowPicture::Warning));
    warningRow->addWidget(warningIcon);
    warningRow->addWidget(new QLabel(
        Tr("QxSynchronization", "There are undetected modules in this project. Have you already scanned?"),
        FUndetectedPanel));
    warningRow->addStretch();
    auto* moreInfo = new QPushButton(Tr("QxSynchronization", "&More info"), FUndetectedPanel);
    moreInfo->setObjectName(QStringLiteral("btnMoreInfo"));
    warningRow->addWidget(moreInfo);
    FUndetectedPanel->setObjectName(QStringLiteral("pnlUndetected"));
    layout->addWidget(FUndetectedPanel);
    // The form is built anew for each click and lives on the stack until its modal loop ends.
    connect(moreInfo, &QPushButton::clicked, this, [this] {
        TUndetectedModulesForm form(this, FContext.Resources);
        ExecDialog(form);
    });

    auto* body = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(CreateTitleLabel(Tr("QxSynchronization", "List of available modules"), this));
    FModules->setObjectName(QStringLiteral("treeModules"));
    // Draws the icon stored under CellMarkRole, which BuildList sets on the inactive root.
    FModules->setItemDelegateForColumn(scModule, new TCellMarkDelegate(FModules));
    FModules->setHeaderLabels({Tr("QxSynchronization", "Module"), Tr("QxSynchronization", "Type"),
                               Tr("QxSynchronization", "Build")});
    FModules->setColumnWidth(scModule, 309);
    FModules->setColumnWidth(scType, 75);
    FModules->setColumnWidth(scBuild, 75);
    FModules->headerItem()->setTextAlignment(scType, Qt::AlignCenter);
    FModules->headerItem()->setTextAlignment(scBuild, Qt::AlignCenter);
    FModules->setSelectionBehavior(QAbstractItemView::SelectRows);
    FModules->setMinimumSize(480, 360);
    FModules->setSortingEnabled(true);
    FModules->sortByColumn(scModule, Qt::AscendingOrder);
    listColumn->addWidget(FModules);
    body->addLayout(listColumn, 1);
    // A tick changes only the first column, so changes in the others need no new count.
    // UpdateRootTexts writes to that same column and therefore blocks the tree's signals while it
    // does.
    connect(FModules, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == scModule)
            UpdateRootTexts();
    });
    // A double click anywhere in a checkable row toggles its box. On the active root a partly
    // checked state becomes checked, which ticks all its children through the automatic tristate.
    connect(FModules, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* item, int) {
        if (item->flags() & Qt::ItemIsUserCheckable)
            item->setCheckState(scModule, item->checkState(scModule) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });

    auto* side = new QVBoxLayout;
    // Builds one titled box whose picture and button start the same transfer. The layout is
    // returned so that the write box can take the "only write changes" check box below its button.
    const auto group = [this, side](const QString& title, const QString& caption, const char* name,
                                    const TWindowPicture& picture, bool write) {
        auto* box = new QGroupBox(title, this);
        auto* boxLayout = new QVBoxLayout(box);
        QPushButton* image = PictureButton(box, picture, write ? "imgWrite" : "imgRead");
        auto* button = new QPushButton(caption, box);
        button->setObjectName(QLatin1String(name));
        boxLayout->addWidget(image, 0, Qt::AlignHCenter);
        boxLayout->addWidget(button);
        for (QPushButton* b : {image, button})
            connect(b, &QPushButton::clicked, this, [this, write] { Synchronize(write); });
        side->addWidget(box);
        return boxLayout;
    };
    group(Tr("QxSynchronization", "Read"), Tr("QxSynchronization", "&Read"), "btnRead", WindowPicture::ReadFromModule,
          false);
    QVBoxLayout* writeBox = group(Tr("QxSynchronization", "Write"), Tr("QxSynchronization", "&Write"), "btnWrite",
                                  WindowPicture::WriteToModule, true);
    FOnlyWriteChanges->setObjectName(QStringLiteral("chkOnlyWriteChanges"));
    writeBox->addWidget(FOnlyWriteChanges);
    side->addStretch();
    auto* close = new QPushButton(Tr("QxSynchronization", "&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // Closing goes through accept and so through done, which stores the check box.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    side->addWidget(close);
    body->addLayout(side);
    layout->addLayout(body, 1);
}

void TSynchronizationForm::setVisible(bool visible)
{
    // The notice and the master-clock advice run modally: opened while the window is being shown,
    // their loop would leave it half made on a desktop without window manager (no size, no buttons).
    if (visible && !FActivated) {
        // Set before Activate runs its modal dialogs, so a nested call cannot start it again. It
        // also keeps later showings from calling BuildList a second time, which would add another
        // pair of roots.
        FActivated = true;
        Activate();
    }
    QDialog::setVisible(visible);
}

void TSynchronizationForm::Activate()
{
    // The flag holds the state of the notice's check box at "Ok", so the notice returns for each
    // new form until it is confirmed with the box ticked.
    if (!FContext.Settings.HasShownMemoryMapDifferencesPopup()) {
        // Over the window this one is opened from: this one is not on the screen yet.
        TMemoryMapDifferencesDialog notice(parentWidget(), FContext.Settings);
        ExecDialog(notice);
    }
    FUndetectedPanel->setVisible(FProject.HasUndetectedModules());
    FOnlyWriteChanges->setChecked(FContext.Settings.OnlyWriteChanges());
    BuildList();
}

// Expects an empty tree, since it adds the roots without clearing anything. The order matters:
// roots first, then the advice, then the modules, and only then sorting and the counts.
void TSynchronizationForm::BuildList()
{
    // Items go in unsorted and without change signals; the roots' texts follow at the end.
    FModules->setSortingEnabled(false);
    const QSignalBlocker blocker(FModules);
    // The tree takes ownership of both roots when they are added; the members only point to them.
    FActiveRoot = new TSyncItem(snActiveRoot, nullptr);
    FInactiveRoot = new TSyncItem(snInactiveRoot, nullptr);
    FModules->addTopLevelItems({FActiveRoot, FInactiveRoot});
    // With the automatic tristate the root's box is derived from its children: all ticked gives
    // checked, some ticked gives partly checked. Setting the root's box in turn sets the children.
    FActiveRoot->setFlags(FActiveRoot->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    FInactiveRoot->setFlags(FInactiveRoot->flags() & ~Qt::ItemIsUserCheckable);
    // The line break is replaced after translation, so the text handed to Tr keeps its "\r\n" and
    // the tooltip gets a plain newline.
    FInactiveRoot->setToolTip(
        scModule, Tr("QxSynchronization", "Inactive modules cannot be synced because they have not been detected during "
                                          "a scan,\r\nare virtual modules or require a firmware update (cfr. Tools > "
                                          "Firmware updates).")
                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (FContext.Resources)
        FInactiveRoot->setData(scModule, CellMarkRole,
                               FContext.Resources->Icon({TImageListId::Options, OptionIcon::Information}));

    // Runs before the modules are examined, so whatever the callback changes in them is already
    // reflected in the groups and ticks below.
    if (FContext.AdviseMasterClock)
        FContext.AdviseMasterClock();

    for (TModule* module : FProject.Modules()) {
        // A module without a memory image has nothing to transfer; it appears under neither root
        // and in neither count.
        if (module->Memory().Size() == 0)
            continue;
        // Without a history table the firmware cannot be judged, and the module passes as
        // supported.
        const bool supported = !FContext.Histories || IsModuleSupported(*module, *FContext.Histories);
        // All four conditions must hold. A supported and detected module that is write protected,
        // for example, still goes under the inactive root.
        const bool active = supported && module->Detected() && !module->WriteProtected() && !module->IsInBootloader();
        auto* item = new TSyncItem(active ? snActiveModule : snInactiveModule, module);
        item->setText(scModule, module->FullCaption());
        item->setText(scType, QString(ModuleTypeInfo(module->TypeId()).Name));
        item->setText(scBuild, FormatHexWord(module->Build() & 0xFFFF));
        item->setTextAlignment(scType, Qt::AlignCenter);
        item->setTextAlignment(scBuild, Qt::AlignCenter);
        if (FContext.Resources)
            item->setIcon(scModule, ModuleNodeIcon(*FContext.Resources, *module));
        if (active) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Modules with changes start out ticked, so pressing Write straight away covers those;
            // the others can be ticked by hand, for instance to read them.
            item->setCheckState(scModule, module->HasChanges() ? Qt::Checked : Qt::Unchecked);
        }
        (active ? FActiveRoot : FInactiveRoot)->addChild(item);
        // Only missing support is recorded in the state. A module that is inactive for another
        // reason, such as not being detected, gets ssNone.
        module->SetSynchronizationState(supported ? TSynchronizationState::ssNone
                                                  : TSynchronizationState::ssNotSupported);
    }
    FModules->expandAll();
    // Its check box follows its children; without children it has none.
    if (FActiveRoot->childCount() == 0)
        FActiveRoot->setFlags(FActiveRoot->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate));
    // Switching sorting back on sorts the finished list at once by the header's current column.
    FModules->setSortingEnabled(true);
    UpdateRootTexts();
}

// Must run after each change of the ticks or children. With 12 active modules of which 3 are
// ticked, the active root reads "Active (12) (Selected: 3)".
void TSynchronizationForm::UpdateRootTexts()
{
    // The roots are null until BuildList has run.
    if (!FActiveRoot)
        return;
    // Setting the texts would otherwise emit itemChanged, whose handler calls this method again.
    // When BuildList calls it with signals already blocked, they stay blocked on return.
    const QSignalBlocker blocker(FModules);
    const int ticked = int(TickedModules().size());
    FActiveRoot->setText(scModule, Format(Tr("QxSynchronization", "Active (%d) (Selected: %d)"),
                                          {FActiveRoot->childCount(), ticked}));
    FInactiveRoot->setText(scModule, Tr("QxSynchronization", "Inactive") +
                                         Format(QStringLiteral(" (%d)"), {FInactiveRoot->childCount()}));
}

// Gives an empty list before the tree is built. The order is that of the children at this moment,
// so it follows the user's current sorting, and the transfer dialog receives the modules in that
// order.
std::vector<TModule*> TSynchronizationForm::TickedModules() const
{
    std::vector<TModule*> modules;
    for (int i = 0; FActiveRoot && i < FActiveRoot->childCount(); ++i) {
        auto* item = static_cast<TSyncItem*>(FActiveRoot->child(i));
        if (item->checkState(scModule) == Qt::Checked)
            modules.push_back(item->Module());
    }
    return modules;
}

// With nothing ticked it shows an error and leaves the window open; otherwise the window closes
// after the transfer dialog, whatever result that dialog returned.
void TSynchronizationForm::Synchronize(bool write)
{
    std::vector<TModule*> modules = TickedModules();
    if (modules.empty()) {
        ShowError(Tr("QxSynchronization", "Please select one or more modules to be synchronized."));
        return;
    }
    // Clears the state of the ticked modules before the transfer. This has to come before
    // SetModules, because the vector is moved away there.
    for (TModule* module : modules)
        module->SetSynchronizationState(TSynchronizationState::ssNone);
    {
        // The dialog has no owner, so its modality is set for the whole application explicitly.
        // The inner block destroys it before the master-clock advice may open.
        TMemoryTransferDialog dialog(nullptr);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.SetModules(std::move(modules));
        dialog.SetOnlyWriteChanges(FOnlyWriteChanges->isChecked());
        dialog.SetMode(write ? TTransferMode::tmWrite : TTransferMode::tmRead);
        ExecDialog(dialog);
    }
    if (FContext.AdviseMasterClock)
        FContext.AdviseMasterClock();
    accept();
}

// Both accept and reject end here, so the check box is stored however the dialog is closed,
// including after a transfer.
void TSynchronizationForm::done(int result)
{
    FContext.Settings.SetOnlyWriteChanges(FOnlyWriteChanges->isChecked());
    QDialog::done(result);
}

} // namespace Quorix
