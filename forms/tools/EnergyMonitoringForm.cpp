/*
 * A wizard that sets up energy counters, consumers, limits and panel functions. The pages write
 * each change straight into the TEnergyMonitoringBuilder they share, and the lists are views that
 * the Fill methods rebuild from it. Changes to consumers or idle consumption go through
 * ConsumersChanged, which also refreshes the maximum, the levels and the graph. The last page
 * lists what is set up, and its validation runs Finish, which applies the builder to the
 * installation and serializes the modules. Cancelling skips that step, but the builder keeps what
 * was entered.
 */
#include "forms/tools/EnergyMonitoringForm.h"

#include "forms/common/ColumnWidths.h"
#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"
#include "forms/tools/EnergyDialogs.h"
#include "forms/tools/EnergyWiring.h"
#include "forms/tools/EnergyGraph.h"
#include "forms/tools/EnergyTexts.h"
#include "forms/tools/WizardPages.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/EnergyMonitoring/Builder.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <vector>

namespace Quorix {

namespace {

// QWizard starts at the lowest id and by default goes on to the next higher one, so this order is
// the page order.
enum TEnergyPageId : int { epWelcome, epCounters, epConsumers, epLimits, epFunctions, epComplete };

constexpr TTextContext EnergyTr("QxEnergyWizard");

// The texts arrive untranslated and are translated here. Callers wrap them in QT_TRANSLATE_NOOP,
// which returns the literal unchanged and marks it for Qt's text extraction; a bare literal would
// not be found there. The page has no parent until setPage takes it over.
TCallbackWizardPage* CreatePage(const char* title, const char* subtitle)
{
    auto* page = new TCallbackWizardPage;
    page->setTitle(EnergyTr(title));
    page->setSubTitle(EnergyTr(subtitle));
    return page;
}

QTreeWidget* CreateList(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(columns);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// The button's parent is the page, while row only arranges it. Caption and hint are translated
// here, so they too have to be marked by the caller.
QPushButton* CreateButton(QWidget* parent, QBoxLayout& row, const char* name, const char* caption, const char* hint)
{
    auto* button = new QPushButton(EnergyTr(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(EnergyTr(hint));
    row.addWidget(button);
    return button;
}

// The builder's values are unsigned and the spin box takes int, so larger values are capped:
// 3000000000 shows as 2147483647. The value is set before the caller connects valueChanged, so
// showing it does not write the capped number back to the builder.
QSpinBox* CreateWatts(QWidget* parent, const char* name, uint32_t value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, std::numeric_limits<int>::max());
    box->setSuffix(QStringLiteral(" W"));
    box->setValue(int(std::min<uint32_t>(value, std::numeric_limits<int>::max())));
    return box;
}

// With signals blocked the box still shows the new value, but the valueChanged handler does not
// run. Used for values that come from the builder and need not go back to it.
void SetWattsSilently(QSpinBox& box, uint32_t value)
{
    const QSignalBlocker blocker(box);
    box.setValue(int(std::min<uint32_t>(value, std::numeric_limits<int>::max())));
}

// A confirmation counts as given with OK or Yes.
bool Confirmed(const char* question)
{
    const TModalResult answer = AskConfirmation(EnergyTr(question), false);
    return answer == TModalResult::mrYes || answer == TModalResult::mrOk;
}

// The list row's index in its builder list; -1 without a selected row.
int SelectedRow(const QTreeWidget& list)
{
    // The index fits the builder because the Fill methods add one top-level item per entry, in the
    // same order, and sorting is off. Sorting the list or skipping an entry would make Edit and
    // Delete act on the wrong one.
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.indexOfTopLevelItem(selected.first());
}

const TEnergyFunctions EnergyDisplayFunctions = {TEnergyFunction::efShowConsumption, TEnergyFunction::efShowInjection,
                                                 TEnergyFunction::efShowProduction};
const TEnergyFunctions EnergyLightUpFunctions = {
    TEnergyFunction::efLightUpOverConsumption, TEnergyFunction::efLightUpConsumption,
    TEnergyFunction::efLightUpInjection, TEnergyFunction::efLightUpOverInjection};

// The functions a module can take: the displays on panels that show energy counters, the colours on
// edge-lit panels.
TEnergyFunctions OfferedFunctions(TModule& module)
{
    // A module that passes both tests gets both sets, and one that passes neither gets an empty
    // set, which FillFunctions takes as a reason to leave the module out.
    TEnergyFunctions offered;
    if (dynamic_cast<IEnergyCounters*>(&module))
        offered = offered + EnergyDisplayFunctions;
    if (dynamic_cast<TEdgeLit*>(&module))
        offered = offered + EnergyLightUpFunctions;
    return offered;
}

} // namespace

// The installation and the builder are held by reference and must outlive the wizard. Opening it
// already touches the builder: FillFunctions adds an entry for each module that can take functions
// and has none.
TEnergyMonitoringForm::TEnergyMonitoringForm(QWidget* owner, TQuorix& installation, TEnergyMonitoringBuilder& builder)
    : QWizard(owner), FInstallation(installation), FBuilder(builder)
{
    setObjectName(QStringLiteral("EnergyMonitoringForm"));
    setWindowTitle(EnergyTr("Energy Management"));
    setWizardStyle(QWizard::ModernStyle);
    SetWizardButtonTexts(*this);
    setOption(QWizard::NoBackButtonOnStartPage);
    setPage(epWelcome, CreateWelcomePage());
    setPage(epCounters, CreateCountersPage());
    setPage(epConsumers, CreateConsumersPage());
    setPage(epLimits, CreateLimitsPage());
    setPage(epFunctions, CreateFunctionsPage());
    setPage(epComplete, CreateCompletePage());
    // Filling waits until all pages exist. FillCounters ends in UpdateButtons, for instance, which
    // also reads the consumer list and sets the buttons of the consumers page.
    FillCounters();
    FillConsumers();
    FillLevels();
    FillFunctions();
    resize(900, 660);
}

QWizardPage* TEnergyMonitoringForm::CreateWelcomePage()
{
    auto* page = CreatePage(
        QT_TRANSLATE_NOOP("QxEnergyWizard", "Energy Management"),
        QT_TRANSLATE_NOOP("QxEnergyWizard",
                          "This wizard will guide you through setting up your Quorix Energy Management system."));
    auto* layout = new QVBoxLayout(page);
    QLabel* intro = CreateTextLabel(
        EnergyTr("Before proceeding, read the following info.\r\n\r\nThe Quorix Energy Management system requires a "
                 "working Quorix installation. \r\nThis entails that all modules in your installation are scanned "
                 "and addressed.\r\nTo start managing your energy consumption and injection you will need at least "
                 "one KMQ34.\r\n\r\nTo activate consumers based on limits you need at least one Quorix Relay module "
                 "(e.g. KMQ17).\r\nTo show the consumption, injection or production on a display you need at least "
                 "one Quorix Display module (e.g. KMQ51).\r\nTo show edge lighting based on consumption or injection "
                 "you need at least one Quorix Edge Lit module (KMELx).\r\n\r\nRefer to the manual and wire the "
                 "installation following the diagram:"),
        page);
    intro->setObjectName(QStringLiteral("lblIntroduction"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* wiring = new QLabel(page);
    wiring->setObjectName(QStringLiteral("imgWiring"));
    // Drawn once, for the pixel ratio the wizard has while it is being constructed.
    wiring->setPixmap(EnergyWiringPicture(devicePixelRatioF()));
    layout->addWidget(wiring, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

// The three columns are filled by index in FillCounters, so a change to their order has to be made
// in both places.
QWizardPage* TEnergyMonitoringForm::CreateCountersPage()
{
    auto* page = CreatePage(QT_TRANSLATE_NOOP("QxEnergyWizard", "Energy counters"),
                            QT_TRANSLATE_NOOP("QxEnergyWizard",
                                              "Specify the energy counters available in your installation. Please "
                                              "note to double the inputs for Consumption and Injection."));
    auto* layout = new QHBoxLayout(page);
    FCounters = CreateList(page, "lstCounters", {EnergyTr("Counter"), EnergyTr("Type"), EnergyTr("Channel")});
    FCounters->setColumnWidth(0, 230);
    FCounters->setColumnWidth(1, 120);
    layout->addWidget(FCounters, 1);
    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    QPushButton* add = CreateButton(page, *buttons, "btnAddCounter", QT_TRANSLATE_NOOP("QxEnergyWizard", "&Add"),
                                    QT_TRANSLATE_NOOP("QxEnergyWizard", "Add a new energy counter"));
    FEditCounter = CreateButton(page, *buttons, "btnEditCounter", QT_TRANSLATE_NOOP("QxEnergyWizard", "&Edit"),
                                QT_TRANSLATE_NOOP("QxEnergyWizard", "Edit the selected energy counter"));
    FDeleteCounter = CreateButton(page, *buttons, "btnDeleteCounter", QT_TRANSLATE_NOOP("QxEnergyWizard", "&Delete"),
                                  QT_TRANSLATE_NOOP("QxEnergyWizard", "Delete the selected energy counter"));
    buttons->addStretch(1);
    connect(add, &QPushButton::clicked, this, [this] { AddCounter(); });
    connect(FEditCounter, &QPushButton::clicked, this, [this] { EditCounter(); });
    connect(FDeleteCounter, &QPushButton::clicked, this, [this] { DeleteCounter(); });
    // UpdateButtons also uses widgets of the consumers page, which is created after this one. That
    // works because the list stays empty, and so without a selection to change, until the
    // constructor has built all pages.
    connect(FCounters, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // A double click does the same as the Edit button; EditCounter checks for a selected row
    // itself.
    connect(FCounters, &QTreeWidget::itemDoubleClicked, this, [this] { EditCounter(); });
    return page;
}

// The idle consumption sits on this page because it is handled like a consumer: a change to it
// goes through ConsumersChanged as well.
QWizardPage* TEnergyMonitoringForm::CreateConsumersPage()
{
    auto* page = CreatePage(QT_TRANSLATE_NOOP("QxEnergyWizard", "Energy consumers"),
                            QT_TRANSLATE_NOOP("QxEnergyWizard",
                                              "Specify the consumers that are in your installation. If you wish to "
                                              "not add any consumer, press the 'Next' button."));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    layout->addLayout(top, 1);
    FConsumers = CreateList(page, "lstConsumers", {EnergyTr("Name"), EnergyTr("Consumption")});
    FConsumers->setColumnWidth(0, 300);
    top->addWidget(FConsumers, 1);
    auto* buttons = new QVBoxLayout;
    top->addLayout(buttons);
    QPushButton* add = CreateButton(page, *buttons, "btnAddConsumer", QT_TRANSLATE_NOOP("QxEnergyWizard", "&Add"),
                                    QT_TRANSLATE_NOOP("QxEnergyWizard", "Add a new consumer"));
    FEditConsumer = CreateButton(page, *buttons, "btnEditConsumer", QT_TRANSLATE_NOOP("QxEnergyWizard", "&Edit"),
                                 QT_TRANSLATE_NOOP("QxEnergyWizard", "Edit the selected consumer"));
    FDeleteConsumer = CreateButton(page, *buttons, "btnDeleteConsumer", QT_TRANSLATE_NOOP("QxEnergyWizard", "&Delete"),
                                   QT_TRANSLATE_NOOP("QxEnergyWizard", "Delete the selected consumer"));
    buttons->addStretch(1);
    auto* idle = new QHBoxLayout;
    layout->addLayout(idle);
    FIdle = CreateWatts(page, "txtIdleConsumption", FBuilder.IdleConsumption());
    idle->addWidget(new QLabel(EnergyTr("Idle consumption"), page));
    idle->addWidget(FIdle);
    idle->addStretch(1);
    connect(add, &QPushButton::clicked, this, [this] { AddConsumer(); });
    connect(FEditConsumer, &QPushButton::clicked, this, [this] { EditConsumer(); });
    connect(FDeleteConsumer, &QPushButton::clicked, this, [this] { DeleteConsumer(); });
    connect(FConsumers, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(FConsumers, &QTreeWidget::itemDoubleClicked, this, [this] { EditConsumer(); });
    // Connected only after CreateWatts has set the starting value. The handler reaches FMax,
    // FLevels and FGraph through ConsumersChanged, and CreateLimitsPage has not created those yet
    // at this point.
    connect(FIdle, &QSpinBox::valueChanged, this, [this](int value) {
        FBuilder.SetIdleConsumption(uint32_t(value));
        ConsumersChanged();
    });
    return page;
}

// Holds two limits, one level per consumer and the graph that shows them together. The handlers
// store a value in the builder first and then call FGraph->Rebuild, since the graph reads the
// builder when it paints.
QWizardPage* TEnergyMonitoringForm::CreateLimitsPage()
{
    auto* page = CreatePage(
        QT_TRANSLATE_NOOP("QxEnergyWizard", "Define consumption limits"),
        QT_TRANSLATE_NOOP("QxEnergyWizard",
                          "These parameters are the working limits of your consumers.The system will automatically "
                          "activate or deactive consumers based on these limits."));
    auto* layout = new QVBoxLayout(page);
    auto* limits = new QGridLayout;
    layout->addLayout(limits);
    FMax = CreateWatts(page, "txtMaxConsumption", FBuilder.GetMaxConsumption());
    FAuto = new QCheckBox(EnergyTr("Auto"), page);
    FAuto->setObjectName(QStringLiteral("chkAutoMaxConsumption"));
    FAuto->setChecked(FBuilder.AutoMaxConsumption());
    // With Auto on the box only displays the builder's maximum, so it cannot be edited.
    FMax->setEnabled(!FAuto->isChecked());
    FMinInjection = CreateWatts(page, "txtMinInjection", FBuilder.MinInjection());
    limits->addWidget(new QLabel(EnergyTr("Max. consumption"), page), 0, 0);
    limits->addWidget(FMax, 0, 1);
    limits->addWidget(FAuto, 0, 2);
    limits->addWidget(new QLabel(EnergyTr("Min. injection"), page), 1, 0);
    limits->addWidget(FMinInjection, 1, 1);
    limits->setColumnStretch(3, 1);

    FLevels = CreateList(page, "lstLevels", {EnergyTr("Name"), EnergyTr("Activate when")});
    // The rows serve as carriers for the combo boxes that FillLevels puts into the second column,
    // so selecting or focusing a row has no use.
    FLevels->setSelectionMode(QAbstractItemView::NoSelection);
    FLevels->setFocusPolicy(Qt::NoFocus);
    FLevels->setColumnWidth(0, 260);
    FLevels->setMaximumHeight(150);
    layout->addWidget(FLevels);
    FGraph = new TEnergyGraph(FBuilder, page);
    auto* scroll = new QScrollArea(page);
    scroll->setWidget(FGraph);
    // The graph fills the area when there is room but does not shrink below its own minimum width,
    // so many consumers bring up a scroll bar.
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);

    // Connected after setChecked, so opening the wizard does not run AutoMaxChanged, which with
    // Auto off would store the displayed and possibly capped value as the maximum.
    connect(FAuto, &QCheckBox::toggled, this, [this](bool automatic) { AutoMaxChanged(automatic); });
    connect(FMax, &QSpinBox::valueChanged, this, [this](int value) {
        // With Auto on the maximum belongs to the builder, and a displayed value must not be
        // stored as if the user had entered it.
        if (!FBuilder.AutoMaxConsumption())
            FBuilder.SetMaxConsumption(uint32_t(value));
        FGraph->Rebuild();
    });
    connect(FMinInjection, &QSpinBox::valueChanged, this, [this](int value) {
        FBuilder.SetMinInjection(uint32_t(value));
        FGraph->Rebuild();
    });
    return page;
}

QWizardPage* TEnergyMonitoringForm::CreateFunctionsPage()
{
    auto* page =
        CreatePage(QT_TRANSLATE_NOOP("QxEnergyWizard", "Configure functions"),
                   QT_TRANSLATE_NOOP("QxEnergyWizard", "Configure the functions of the modules in your installation."));
    auto* layout = new QVBoxLayout(page);
    FFunctions = CreateList(page, "lstFunctions", {EnergyTr("Module name"), EnergyTr("Active")});
    FFunctions->setRootIsDecorated(true);
    FFunctions->setColumnWidth(0, 480);
    layout->addWidget(FFunctions);
    // Runs for changes to any item. A module row has no parent and so yields a null selection; for
    // a function row the parent holds the selection, and column 1 holds both the check mark and
    // the function's number. The set is read, changed by one function and stored again as a whole,
    // so the module's other functions stay as they were.
    connect(FFunctions, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* item, int column) {
        auto* selection = static_cast<TEnergyFunctionSelection*>(
            item->parent() ? item->parent()->data(0, Qt::UserRole).value<void*>() : nullptr);
        if (!selection || column != 1)
            return;
        const auto function = TEnergyFunction(item->data(1, Qt::UserRole).toInt());
        TEnergyFunctions functions = selection->Functions();
        if (item->checkState(1) == Qt::Checked)
            functions.Include(function);
        else
            functions.Exclude(function);
        selection->SetFunctions(functions);
    });
    return page;
}

// The list is filled each time the page is entered, so changes made after going Back show up.
// Finish runs as the page's validation, so returning false there keeps the wizard from closing.
QWizardPage* TEnergyMonitoringForm::CreateCompletePage()
{
    auto* page = CreatePage(
        QT_TRANSLATE_NOOP("QxEnergyWizard", "Complete"),
        QT_TRANSLATE_NOOP("QxEnergyWizard", "The setup for your Quorix Energy Monitoring system is now complete. When "
                                            "'Finish' is pressed, existing configuration will be removed from the "
                                            "associated modules and new configuration will be applied."));
    auto* layout = new QVBoxLayout(page);
    FChanges = CreateList(page, "lstChanges", {EnergyTr("Module / channel"), EnergyTr("After 'Finish'")});
    FChanges->setRootIsDecorated(true);
    FChanges->setSelectionMode(QAbstractItemView::NoSelection);
    FChanges->setColumnWidth(0, 300);
    layout->addWidget(FChanges);
    page->setFinalPage(true);
    page->Entered = [this] { FillChanges(); };
    page->Validate = [this] { return Finish(); };
    return page;
}

// What "Finish" will write, module by module in installation order: the counters, the consumers and
// the panel functions, then the limits.
void TEnergyMonitoringForm::FillChanges()
{
    FChanges->clear();
    const auto presets = EnergyCounterPresets();
    // Modules are compared by address. An entry without a channel belongs to no module and
    // therefore does not appear in the list.
    const auto onModule = [](const TChannel* channel, const TModule* module) {
        return channel && &channel->Parent() == module;
    };
    for (TModule* module : FInstallation.Modules()) {
        // The rows are gathered first, so that a module gets a node only when there is something
        // to show below it.
        std::vector<QStringList> rows;
        for (int i = 0; i < FBuilder.Counters().Count(); ++i) {
            const TEnergyCounterSelection& counter = *FBuilder.Counters().GetItem(i);
            if (!onModule(counter.Channel(), module))
                continue;
            const int preset = counter.CounterPresetIndex();
            // An index outside the presets leaves the meter's name empty, but the counter is still
            // listed.
            const QString meter = preset >= 0 && preset < int(presets.size()) ? presets[std::size_t(preset)].Caption
                                                                             : QString();
            rows.push_back({counter.Channel()->GetFullCaption(),
                            Format(EnergyTr("Energy counter %s: %s"), {meter, CounterTypeText(counter.CounterType())})});
        }
        for (int i = 0; i < FBuilder.Consumers().Count(); ++i) {
            const TEnergyConsumerSelection& consumer = *FBuilder.Consumers().GetItem(i);
            if (onModule(consumer.Channel(), module))
                rows.push_back({consumer.Channel()->GetFullCaption(),
                                Format(EnergyTr("Consumer \"%s\": %d W, %s"),
                                       {consumer.Caption(), consumer.Consumption(), ActivationLevelText(consumer.Level())})});
        }
        for (int i = 0; i < FBuilder.Functions().Count(); ++i) {
            const TEnergyFunctionSelection& selection = *FBuilder.Functions().GetItem(i);
            if (selection.Module() != module)
                continue;
            // Counts through the enumeration by number, as FillFunctions does. Both loops take
            // efLightUpOverInjection as the last value, so a function added after it would be
            // missed until both are changed.
            for (int f = 0; f <= int(TEnergyFunction::efLightUpOverInjection); ++f)
                if (selection.Functions().Contains(TEnergyFunction(f)))
                    rows.push_back({EnergyTr("Function"), EnergyFunctionText(TEnergyFunction(f))});
        }
        if (rows.empty())
            continue;
        auto* node = new QTreeWidgetItem(FChanges, {module->FullCaption()});
        node->setFirstColumnSpanned(true);
        for (const QStringList& row : rows)
            new QTreeWidgetItem(node, row);
    }
    if (FChanges->topLevelItemCount() == 0) {
        auto* nothing = new QTreeWidgetItem(FChanges, {EnergyTr("Nothing is set up: 'Finish' changes no module.")});
        nothing->setFirstColumnSpanned(true);
        return;
    }
    // Reached only when at least one module has a node; without any, the limits are left out along
    // with the rest.
    new QTreeWidgetItem(FChanges, {EnergyTr("Limits"),
                                   Format(EnergyTr("Max. consumption %d W, min. injection %d W"),
                                          {FBuilder.GetMaxConsumption(), FBuilder.MinInjection()})});
    FChanges->expandAll();
}

// The channels are fetched before the dialog opens, because it expects at least one; with none
// left the user gets a message instead.
void TEnergyMonitoringForm::AddCounter()
{
    TEnergyCounterSelections& counters = FBuilder.Counters();
    std::vector<TChannel*> channels =
        TEnergyMonitoringBuilder::GetSelectableCounterChannels(FInstallation.Modules(), counters, nullptr);
    if (channels.empty()) {
        ShowError(EnergyTr("There are no more counter channels available for use. Please add an additional KMQ34 to "
                           "the installation."));
        return;
    }
    // The vector is moved into the dialog, so channels must not be used after this line.
    TEnergyCounterSelectionDialog dialog(this, std::move(channels), nullptr);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    counters.Add(dialog.Selection());
    FillCounters();
}

// Reached from the button and from a double click, and does nothing without a selected row. The
// counter's own channel goes into the channel search, where AddCounter passes null.
void TEnergyMonitoringForm::EditCounter()
{
    const int row = SelectedRow(*FCounters);
    if (row < 0)
        return;
    TEnergyCounterSelection* counter = FBuilder.Counters().GetItem(row);
    TEnergyCounterSelectionDialog dialog(
        this,
        TEnergyMonitoringBuilder::GetSelectableCounterChannels(FInstallation.Modules(), FBuilder.Counters(),
                                                               counter->Channel()),
        counter);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    const std::unique_ptr<TEnergyCounterSelection> chosen = dialog.Selection();
    // The values are copied into the existing entry instead of replacing it, so the counter keeps
    // its place in the list. Until here the entry is untouched, and a cancelled dialog changes
    // nothing.
    counter->SetChannel(chosen->Channel());
    counter->SetCounterPresetIndex(chosen->CounterPresetIndex());
    counter->SetCounterTableIndex(chosen->CounterTableIndex());
    counter->SetCounterType(chosen->CounterType());
    FillCounters();
}

void TEnergyMonitoringForm::DeleteCounter()
{
    const int row = SelectedRow(*FCounters);
    // The row is checked first, so the question does not appear when nothing is selected.
    if (row < 0 || !Confirmed(QT_TRANSLATE_NOOP("QxEnergyWizard", "Do you wish to remove this energy counter?")))
        return;
    FBuilder.Counters().Remove(FBuilder.Counters().GetItem(row));
    FillCounters();
}

// Each entry gets a row even if its meter or channel is missing; the cell just stays empty.
// SelectedRow depends on this match between rows and entries.
void TEnergyMonitoringForm::FillCounters()
{
    FCounters->clear();
    const auto presets = EnergyCounterPresets();
    TEnergyCounterSelections& counters = FBuilder.Counters();
    for (int i = 0; i < counters.Count(); ++i) {
        const TEnergyCounterSelection& counter = *counters.GetItem(i);
        const int preset = counter.CounterPresetIndex();
        auto* item = new QTreeWidgetItem(FCounters);
        // A set-up read from a file may name a meter or channel that is not there.
        if (preset >= 0 && preset < int(presets.size()))
            item->setText(0, presets[std::size_t(preset)].Caption);
        item->setText(1, CounterTypeText(counter.CounterType()));
        if (counter.Channel())
            item->setText(2, EnergyChannelText(*counter.Channel()));
    }
    // Rebuilding the list drops the selection, so the Edit and Delete buttons have to be brought
    // in line with it.
    UpdateButtons();
}

// The dialog supplies channel, name and consumption. The activation level keeps the default of a
// new TEnergyConsumerSelection until it is chosen on the limits page.
void TEnergyMonitoringForm::AddConsumer()
{
    TEnergyConsumerSelections& consumers = FBuilder.Consumers();
    std::vector<TChannel*> channels =
        TEnergyMonitoringBuilder::GetSelectableConsumerChannels(FInstallation.Modules(), consumers, nullptr);
    if (channels.empty()) {
        ShowError(EnergyTr("There are no more consumer channels available for use. Please add an additional "
                           "KMQ16/KMQ17 to the installation."));
        return;
    }
    TEnergyConsumerSelectionDialog dialog(this, std::move(channels), nullptr);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    auto consumer = std::make_unique<TEnergyConsumerSelection>();
    consumer->SetChannel(dialog.Channel());
    consumer->SetCaption(dialog.Caption());
    consumer->SetConsumption(dialog.Consumption());
    // Ownership passes to the builder's list here, and ConsumersChanged then rebuilds the views
    // with the new entry in it.
    consumers.Add(std::move(consumer));
    ConsumersChanged();
}

void TEnergyMonitoringForm::EditConsumer()
{
    const int row = SelectedRow(*FConsumers);
    if (row < 0)
        return;
    TEnergyConsumerSelection* consumer = FBuilder.Consumers().GetItem(row);
    TEnergyConsumerSelectionDialog dialog(
        this,
        TEnergyMonitoringBuilder::GetSelectableConsumerChannels(FInstallation.Modules(), FBuilder.Consumers(),
                                                                consumer->Channel()),
        consumer);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The level is not part of the dialog and is left alone, so editing a name or a channel does
    // not reset what was chosen on the limits page.
    consumer->SetChannel(dialog.Channel());
    consumer->SetCaption(dialog.Caption());
    consumer->SetConsumption(dialog.Consumption());
    ConsumersChanged();
}

void TEnergyMonitoringForm::DeleteConsumer()
{
    const int row = SelectedRow(*FConsumers);
    if (row < 0 || !Confirmed(QT_TRANSLATE_NOOP("QxEnergyWizard", "Do you wish to remove this energy consumer?")))
        return;
    // The level editors still hold a pointer to the removed consumer at this point, so
    // ConsumersChanged has to follow directly to replace them.
    FBuilder.Consumers().Remove(FBuilder.Consumers().GetItem(row));
    ConsumersChanged();
}

void TEnergyMonitoringForm::FillConsumers()
{
    FConsumers->clear();
    TEnergyConsumerSelections& consumers = FBuilder.Consumers();
    for (int i = 0; i < consumers.Count(); ++i) {
        const TEnergyConsumerSelection& consumer = *consumers.GetItem(i);
        auto* item = new QTreeWidgetItem(FConsumers);
        item->setText(0, consumer.Caption());
        item->setText(1, Format(EnergyTr("%d W"), {consumer.Consumption()}));
    }
    UpdateButtons();
}

// To be called after any change to the consumers or the idle consumption. The maximum is read
// again from the builder, the level rows are rebuilt because they point at the consumers, and the
// graph adapts its width to their number. The limits page must exist by then.
void TEnergyMonitoringForm::ConsumersChanged()
{
    FillConsumers();
    ShowMaxConsumption();
    FillLevels();
    FGraph->Rebuild();
}

// Builds one row per consumer with a combo box as its editor. Clearing the tree also removes the
// editors of the previous fill, and with them their connections.
void TEnergyMonitoringForm::FillLevels()
{
    FLevels->clear();
    TEnergyConsumerSelections& consumers = FBuilder.Consumers();
    if (consumers.Count() == 0) {
        auto* empty = new QTreeWidgetItem(FLevels, {EnergyTr("Add a consumer to set the consumption levels")});
        // Without flags the hint appears disabled and cannot be picked like a consumer.
        empty->setFlags(Qt::NoItemFlags);
        empty->setFirstColumnSpanned(true);
        return;
    }
    std::vector<TChoice> levels;
    // The choices are the enumeration's numbers from 0 to calMinInjection, and the handler below
    // casts the chosen number back. A level added after calMinInjection would not be offered.
    for (int level = 0; level <= int(TEnergyConsumerActivationLevel::calMinInjection); ++level)
        levels.push_back({ActivationLevelText(TEnergyConsumerActivationLevel(level)), level});
    for (int i = 0; i < consumers.Count(); ++i) {
        TEnergyConsumerSelection* consumer = consumers.GetItem(i);
        auto* item = new QTreeWidgetItem(FLevels, {consumer->Caption()});
        item->setFlags(Qt::ItemIsEnabled);
        auto* editor = new QComboBox;
        editor->setObjectName(QStringLiteral("cmbLevel%1").arg(i));
        FillChoices(*editor, levels);
        SelectChoice(*editor, int(consumer->Level()));
        // The tree takes ownership of the editor, which is why it is created without a parent.
        FLevels->setItemWidget(item, 1, editor);
        // activated is sent for a choice made by the user and not for SelectChoice above, so
        // filling the list does not write to the builder. The captured consumer pointer holds as
        // long as this row does, because removing a consumer rebuilds the list.
        connect(editor, &QComboBox::activated, this, [this, editor, consumer] {
            consumer->SetLevel(TEnergyConsumerActivationLevel(editor->currentData().toInt()));
            FGraph->Rebuild();
        });
    }
}

// Shows each module that can take functions, with one checkable row per function. The rows edit
// the builder's selections directly, through the pointer kept in the module's node.
void TEnergyMonitoringForm::FillFunctions()
{
    // The itemChanged handler is already connected and must not run while rows are being set up.
    // Storing the function number in column 1 would trigger it before the check mark is set; it
    // would read the row as unchecked and remove that function from the selection.
    const QSignalBlocker blocker(FFunctions);
    FFunctions->clear();
    TEnergyFunctionSelections& selections = FBuilder.Functions();
    for (TModule* module : FInstallation.Modules()) {
        const TEnergyFunctions offered = OfferedFunctions(*module);
        if (offered.IsEmpty())
            continue;
        // Takes the module's existing selection, the first one if there were several, so functions
        // chosen earlier appear checked.
        TEnergyFunctionSelection* selection = nullptr;
        for (int i = 0; i < selections.Count() && !selection; ++i)
            if (selections.GetItem(i)->Module() == module)
                selection = selections.GetItem(i);
        // A module without a selection gets an empty one, so that its node has something for the
        // check marks to write to. The pointer returned by Add is used from here on, since added
        // has been moved from.
        if (!selection) {
            auto added = std::make_unique<TEnergyFunctionSelection>();
            added->SetModule(module);
            selection = selections.Add(std::move(added));
        }
        auto* node = new QTreeWidgetItem(FFunctions, {module->FullCaption()});
        node->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(selection)));
        for (int f = 0; f <= int(TEnergyFunction::efLightUpOverInjection); ++f) {
            const auto function = TEnergyFunction(f);
            if (!offered.Contains(function))
                continue;
            auto* row = new QTreeWidgetItem(node, {EnergyFunctionText(function)});
            // Only the check mark can be changed; the rows can be neither selected nor edited.
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            row->setData(1, Qt::UserRole, f);
            row->setCheckState(1, selection->Functions().Contains(function) ? Qt::Checked : Qt::Unchecked);
        }
    }
    FFunctions->expandAll();
    // The functions' texts whole in every language, beside their modules' indentation.
    QStringList texts;
    for (int i = 0; i < FFunctions->topLevelItemCount(); ++i)
        for (int j = 0; j < FFunctions->topLevelItem(i)->childCount(); ++j)
            texts << FFunctions->topLevelItem(i)->child(j)->text(0);
    // Two indentation steps are added to the widest text and 480 is the least width. With an
    // indentation of 20, a text width of 400 gives 440 and so 480, while a width of 500 gives 540.
    FFunctions->setColumnWidth(
        0, std::max(480, 2 * FFunctions->indentation() + ColumnWidthForTexts(*FFunctions, texts, false)));
}

// The mode is switched first, so that ShowMaxConsumption sees the new state. If the box shows 7400
// W when Auto is turned off, 7400 is stored and can then be edited; when Auto is turned on, the
// box takes over the builder's own figure.
void TEnergyMonitoringForm::AutoMaxChanged(bool automatic)
{
    FBuilder.SetAutoMaxConsumption(automatic);
    // Off: the value shown becomes the stored maximum.
    if (!automatic)
        FBuilder.SetMaxConsumption(uint32_t(FMax->value()));
    FMax->setEnabled(!automatic);
    ShowMaxConsumption();
    FGraph->Rebuild();
}

void TEnergyMonitoringForm::ShowMaxConsumption()
{
    // With Auto off the box is where the user enters the maximum, so it is not overwritten.
    if (FBuilder.AutoMaxConsumption())
        SetWattsSilently(*FMax, FBuilder.GetMaxConsumption());
}

// Looks at both lists whichever of them changed, so it needs the counters page and the consumers
// page to exist.
void TEnergyMonitoringForm::UpdateButtons()
{
    const bool counter = SelectedRow(*FCounters) >= 0;
    FEditCounter->setEnabled(counter);
    FDeleteCounter->setEnabled(counter);
    const bool consumer = SelectedRow(*FConsumers) >= 0;
    FEditConsumer->setEnabled(consumer);
    FDeleteConsumer->setEnabled(consumer);
}

// The modules are serialized only after Apply has gone through. If it throws a validation
// exception, its message is shown and the result false keeps the page open, so the user can go
// back and correct the input. Other exceptions are not caught here.
bool TEnergyMonitoringForm::Finish()
{
    try {
        FBuilder.Apply();
    } catch (const EEnergyMonitoringValidationException& e) {
        ShowError(e.Message());
        return false;
    }
    // Goes over the whole installation, not just the modules that have a counter, consumer or
    // function.
    for (TModule* module : FInstallation.Modules())
        module->Serialize();
    return true;
}

// Cancel, Escape and closing the window all arrive here. Unless the question is confirmed the base
// is not called and the wizard stays open. Nothing has to be saved for the promise in the text,
// because the pages have already written the input to the builder.
void TEnergyMonitoringForm::reject()
{
    if (Confirmed(QT_TRANSLATE_NOOP(
            "QxEnergyWizard",
            "Do you wish to close the Energy Monitoring wizard? This will keep any entered information but "
            "not apply it to your installation.")))
        QWizard::reject();
}

} // namespace Quorix
