/*
 * Leads the user through picking a defective module and the module to take its place, and leaves
 * the installation itself unchanged. The second list is filled from the selection in the first
 * when its page is entered, and the last page shows both captions. A page for the rotator switches
 * comes in between only if the defective module executes a certain hardware action. The choices
 * are not stored apart: both getters read the current selection of their list, so refilling a list
 * drops its choice.
 */
#include "forms/tools/ReplacementWizard.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"
#include "forms/tools/ReplacementRules.h"
#include "forms/tools/WizardPages.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/TreeIcons.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"
#include "Quorix/Utils/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace Quorix {

namespace {
// The values are the page ids for setPage and nextId; QWizard starts at the lowest id, so
// rpDefective has to stay first.
enum TReplacementPageId : int { rpDefective, rpReplacement, rpHardwareAction, rpOverview };
// "Execute action set by hardware".
constexpr int HardwareActionMap = 105;
constexpr int ModuleRole = Qt::UserRole + 1;


QTreeWidget* ModuleList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({Tr("QxReplacementWizard", "Name"), Tr("QxReplacementWizard", "Addr."),
                           Tr("QxReplacementWizard", "Type"), Tr("QxReplacementWizard", "Build")});
    list->setColumnWidth(0, 200);
    return list;
}

// The list owns the row, but the module pointer in it is borrowed, so the row must not be used
// after its module is gone. Only the low 16 bits of the build are shown: 0x12310 is formatted as
// 0x2310.
void AddRow(QTreeWidget& list, TModule* module, const TModResource* resources)
{
    auto* item = new QTreeWidgetItem(&list, {module->Caption(), FormatAddress(module->MainAddress()),
                                             QString(ModuleTypeInfo(module->TypeId()).Name),
                                             FormatHexWord(module->Build() & 0xFFFF)});
    // QVariant holds a void* without any type registration; SelectedIn has to read it back as the
    // same type.
    item->setData(0, ModuleRole, QVariant::fromValue(static_cast<void*>(module)));
    if (resources)
        item->setIcon(0, resources->Icon(GetModuleImageIndex(TImageKind::ikNormal, *module)));
}

// Gives null unless exactly one row is selected, which the first two pages use as their test for
// completeness.
TModule* SelectedIn(const QTreeWidget& list)
{
    const QList<QTreeWidgetItem*> items = list.selectedItems();
    return items.size() == 1 ? static_cast<TModule*>(items.front()->data(0, ModuleRole).value<void*>()) : nullptr;
}

} // namespace

TReplacementWizardDialog::TReplacementWizardDialog(QWidget* owner, const TQuorix& installation,
                                                   const TQuorixActionsLoader* catalogue, const TModResource* resources)
    : QWizard(owner), FInstallation(installation), FCatalogue(catalogue), FResources(resources)
{
    setObjectName(QStringLiteral("ReplacementWizardDialog"));
    setWindowTitle(Tr("QxReplacementWizard", "Replace a defective module"));
    setWizardStyle(QWizard::ModernStyle);
    SetWizardButtonTexts(*this);

    auto* first = new TCallbackWizardPage;
    first->setTitle(Tr("QxReplacementWizard", "Choose a defective module"));
    first->setSubTitle(Tr("QxReplacementWizard", "Select the defective module you wish to replace and press Next. If "
                                                 "you do not find the module, try unchecking the checkbox below."));
    auto* firstLayout = new QVBoxLayout(first);
    FDefective = ModuleList(first, "lstDefective");
    FOnlyUndetected = new QCheckBox(Tr("QxReplacementWizard", "Show only undetected modules"), first);
    FOnlyUndetected->setObjectName(QStringLiteral("chkOnlyUndetected"));
    // Ticked before toggled is connected, so this does not fill the list; the call at the end of
    // the constructor does.
    FOnlyUndetected->setChecked(true);
    firstLayout->addWidget(FDefective);
    firstLayout->addWidget(FOnlyUndetected);
    first->Complete = [this] { return SelectedIn(*FDefective) != nullptr; };
    // QWizard asks again whether a page is complete only when told of a change, so selection
    // changes are passed on to keep the Next button in step.
    connect(FDefective, &QTreeWidget::itemSelectionChanged, first, [first] { first->Changed(); });
    connect(FOnlyUndetected, &QCheckBox::toggled, this, [this] { FillDefective(); });

    auto* second = new TCallbackWizardPage;
    second->setTitle(Tr("QxReplacementWizard", "Choose a replacement module"));
    auto* secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(CreateTitleLabel(Tr("QxReplacementWizard", "Defective module"), second));
    // The defective module's type picture and full caption.
    auto* defectiveRow = new QHBoxLayout;
    FDefectivePicture = new QLabel(second);
    FDefectivePicture->setObjectName(QStringLiteral("imgDefective"));
    FDefectiveCaption = CreatePlainLabel(QString(), second);
    FDefectiveCaption->setObjectName(QStringLiteral("lblDefective"));
    defectiveRow->addWidget(FDefectivePicture);
    defectiveRow->addWidget(FDefectiveCaption, 1);
    secondLayout->addLayout(defectiveRow);
    FReplacements = ModuleList(second, "lstReplacement");
    FOnlyWithoutAddress = new QCheckBox(Tr("QxReplacementWizard", "Show only modules with address FF/255"), second);
    FOnlyWithoutAddress->setObjectName(QStringLiteral("chkOnlyWithoutAddress"));
    FOnlyWithoutAddress->setChecked(true);
    secondLayout->addWidget(FReplacements);
    secondLayout->addWidget(FOnlyWithoutAddress);
    second->Complete = [this] { return SelectedIn(*FReplacements) != nullptr; };
    // Filled on entry because the candidates depend on the defective module, which the user may go
    // back and change.
    second->Entered = [this] { FillReplacements(); };
    connect(FReplacements, &QTreeWidget::itemSelectionChanged, second, [second] { second->Changed(); });
    connect(FOnlyWithoutAddress, &QCheckBox::toggled, this, [this] { FillReplacements(); });

    auto* third = new TCallbackWizardPage;
    third->setTitle(Tr("QxReplacementWizard", "Replace hardware action"));
    auto* thirdLayout = new QFormLayout(third);
    thirdLayout->addRow(CreateTextLabel(
        Tr("QxReplacementWizard", "There is an 'Execute action set by hardware' action on the defective "
                                  "module.\r\n\r\nPlease select the position of the rotator switches on the module."),
        third));
    thirdLayout->addRow(Tr("QxReplacementWizard", "TIME:"), CreateRotarySwitchBox(third, "cmbTime"));
    thirdLayout->addRow(Tr("QxReplacementWizard", "MODE:"), CreateRotarySwitchBox(third, "cmbMode"));

    auto* fourth = new TCallbackWizardPage;
    fourth->setTitle(Tr("QxReplacementWizard", "Overview"));
    auto* fourthLayout = new QVBoxLayout(fourth);
    FOverview = CreatePlainLabel(QString(), fourth);
    FOverview->setObjectName(QStringLiteral("lblOverview"));
    FOverview->setWordWrap(true);
    fourthLayout->addWidget(FOverview);
    fourthLayout->addStretch();
    // The text can only be built on entry, as neither module is known while the constructor runs.
    fourth->Entered = [this] {
        const TModule* defective = DefectiveModule();
        const TModule* replacement = ReplacementModule();
        if (defective && replacement)
            FOverview->setText(defective->FullCaption() + QStringLiteral("  \u2192  ") + replacement->FullCaption());
    };

    // The pages were created without a parent; setPage hands them to the wizard, which then owns
    // them.
    setPage(rpDefective, first);
    setPage(rpReplacement, second);
    setPage(rpHardwareAction, third);
    setPage(rpOverview, fourth);
    resize(620, 460);
    FillDefective();
}

TModule* TReplacementWizardDialog::DefectiveModule() const
{
    return SelectedIn(*FDefective);
}

TModule* TReplacementWizardDialog::ReplacementModule() const
{
    return SelectedIn(*FReplacements);
}

void TReplacementWizardDialog::FillDefective()
{
    FDefective->clear();
    // A virtual module is listed even with the box ticked, whatever its address, which
    // IsListedAsSource does not do. Any other module must then be undetected and have a main
    // address.
    for (TModule* module : FInstallation.Modules())
        if (!FOnlyUndetected->isChecked() || module->IsVirtual() ||
            (!module->Detected() && module->MainAddress() != EmptyAddress))
            AddRow(*FDefective, module, FResources);
}

void TReplacementWizardDialog::FillReplacements()
{
    // Clearing comes before the early return, so a candidate chosen for another defective module
    // cannot stay selected.
    FReplacements->clear();
    const TModule* defective = DefectiveModule();
    if (!defective)
        return;
    FDefectiveCaption->setText(defective->FullCaption());
    if (FResources)
        FDefectivePicture->setPixmap(
            FResources->Icon(GetModuleImageIndex(TImageKind::ikNormal, *defective)).pixmap(QSize(16, 16)));
    // The candidate rule also keeps out the defective module itself. With the box ticked, only
    // compatible modules still at EmptyAddress remain.
    for (TModule* module : FInstallation.Modules())
        if (IsReplacementCandidate(TReplacementType::rtReplace, *defective, *module, FOnlyWithoutAddress->isChecked()))
            AddRow(*FReplacements, module, FResources);
}

// Looks through the links of the defective module's channels and stops at the first match; nextId
// uses the answer to show or skip the switch page.
bool TReplacementWizardDialog::HasHardwareAction() const
{
    const TModule* defective = DefectiveModule();
    if (!defective)
        return false;
    for (const TChannel* channel : defective->Channels())
        for (const TChannelAction* link : channel->Actions()) {
            // A channel's actions also include links it initiates. Those are carried out by
            // another channel, so they do not count here.
            if (&link->Subject() != channel)
                continue;
            // Link numbers depend on the module type, so the number is first looked up in the
            // catalogue and the action's map id is compared instead. A link with no known action
            // or no map counts as no match.
            const TQuorixAction* action = FindChannelAction(FCatalogue, *channel, link->Id());
            if (action && action->ActionMap() && action->ActionMap()->Id() == HardwareActionMap)
                return true;
        }
    return false;
}

// Replaces QWizard's default of going to the next higher id, which would show the switch page
// every time. QWizard may call this repeatedly while one page is shown, so it must stay free of
// side effects.
int TReplacementWizardDialog::nextId() const
{
    switch (currentId()) {
    case rpDefective: return rpReplacement;
    // With a hardware action the ids run 0, 1, 2, 3; without one they run 0, 1, 3.
    case rpReplacement: return HasHardwareAction() ? rpHardwareAction : rpOverview;
    case rpHardwareAction: return rpOverview;
    // QWizard takes -1 as "no page follows", which makes the overview the final page.
    default: return -1;
    }
}

} // namespace Quorix
