/*
 * Lists the energy counters of a whole installation and edits the list of those a display panel
 * shows. ModuleAssigned must run before Load, because it fetches the list interface that loading
 * and the commands use unchecked. Load fills FRows, and tree row i stands for FRows[i], which is
 * how the commands get from the selection to a channel. Showing, hiding and moving change the
 * panel's list first, then reorder the rows and rebuild the tree; listeners hear of it through
 * Changed.
 */
#include "forms/config/pages/EnergyCountersPage.h"

#include "forms/common/Labels.h"
#include "forms/common/NameDelegate.h"
#include "forms/config/framework/OtherModules.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/TreeIcons.h"

#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Texts/CounterTexts.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

// The values are tree column numbers: the header labels follow this order, and ShowRows greys a
// hidden row by looping from ccOrder to ccPulses.
enum TCounterColumn : int { ccOrder, ccAddress, ccName, ccPulses };

constexpr TTextContext CountersTr("QxEnergyCounters");

// Null for a channel without such settings. FillTree drops those channels, so ShowRows can use the
// result for a row's channel without a test.
IEnergyCounterSettings* CounterSettingsOf(TChannel* channel)
{
    return dynamic_cast<IEnergyCounterSettings*>(channel);
}

bool ShowsOnlyKilowattHours(const TModule& panel)
{
    return panel.TypeId() == TModuleType::KMQ38 || panel.TypeId() == TModuleType::KMQ38_2;
}

bool IsKilowattHours(IEnergyCounterSettings& counter)
{
    return counter.GetEnergyCounterSettings().UnitType() == TEnergyCounterUnit::cuKilowatt;
}

} // namespace

// A mixed selection allows both Show and Hide, while Rename and the moves need exactly one row.
// With three counters in the list, position 0 can only move down, 1 both ways and 2 only up; a
// hidden counter has position -1 and cannot move.
TEnergyCounterCommands EnergyCounterCommands(const TEnergyCounterSelectionState& state)
{
    TEnergyCounterCommands commands;
    if (state.Selected == 0)
        return commands;
    commands.Show = state.AnyHidden;
    commands.Hide = state.AnyShown;
    commands.Rename = state.Selected == 1;
    const bool movable = state.Selected == 1 && state.ListPosition >= 0 && state.ListCount > 1;
    commands.MoveUp = movable && state.ListPosition > 0;
    commands.MoveDown = movable && state.ListPosition < state.ListCount - 1;
    return commands;
}

TEnergyCountersFrame::TEnergyCountersFrame(QWidget* parent, const TModResource* resources)
    : TConfigPart(parent), FResources(resources)
{
    setObjectName(QStringLiteral("EnergyCountersFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTitleLabel(CountersTr("Adjusting your energy counters"), this));
    layout->addWidget(CreateTextLabel(CountersTr("For every selected energy counter, an extra counter page will be "
                                                 "added.\r\n\r\nThese counters can only be displayed and not "
                                                 "controlled."),
                                      this));
    FTree = new QTreeWidget(this);
    FTree->setObjectName(QStringLiteral("VTC"));
    FTree->setRootIsDecorated(false);
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view opens no editor by itself; RenameCounter starts it, and only in the name column.
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setItemDelegateForColumn(ccName, new TNameDelegate(FTree));
    FTree->setHeaderLabels({QString(), CountersTr("Address"), CountersTr("Name"), CountersTr("Pulses")});
    FTree->header()->setStretchLastSection(true);
    FTree->header()->setDefaultAlignment(Qt::AlignLeft);
    FTree->setColumnWidth(ccOrder, 30);
    FTree->setColumnWidth(ccAddress, 50);
    FTree->setColumnWidth(ccName, 150);
    FTree->setColumnWidth(ccPulses, 200);
    FTree->header()->setMinimumSectionSize(30);
    // Room for the four columns, the pulses text whole.
    FTree->setMinimumWidth(560);
    layout->addWidget(FTree, 1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    // The buttons stand in the order of these calls and take their text and enabled state from the
    // action.
    const auto makeAction = [&](const char* name, const QString& caption) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(false);
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
        return action;
    };
    FShow = makeAction("actShowCounter", CountersTr("&Show"));
    FHide = makeAction("actHideCounter", CountersTr("&Hide"));
    FRename = makeAction("actRenameCounter", CountersTr("&Edit name"));
    FMoveUp = makeAction("actMoveUp", CountersTr("Move &up"));
    FMoveDown = makeAction("actMoveDown", CountersTr("Move &down"));
    buttons->addStretch(1);

    connect(FShow, &QAction::triggered, this, [this] { ShowCounters(); });
    connect(FHide, &QAction::triggered, this, [this] { HideCounters(); });
    connect(FRename, &QAction::triggered, this, [this] { RenameCounter(); });
    connect(FMoveUp, &QAction::triggered, this, [this] { MoveCounter(-1); });
    connect(FMoveDown, &QAction::triggered, this, [this] { MoveCounter(1); });
    connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // itemChanged also fires for texts set in code, so ShowRows and NameEdited block the tree's
    // signals while they write.
    connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        NameEdited(item, column);
    });
}

// Throws for a module without the interface, so that loading and the commands need no null test.
void TEnergyCountersFrame::ModuleAssigned()
{
    FEnergyCounters = dynamic_cast<IEnergyCounters*>(Module());
    if (!FEnergyCounters)
        throw Exception(CountersTr("Module does not support energy counters"));
}

void TEnergyCountersFrame::Load()
{
    FillTree();
}

void TEnergyCountersFrame::FillTree()
{
    TEnergyCounters& list = FEnergyCounters->GetEnergyCounters();
    const bool kilowattHoursOnly = ShowsOnlyKilowattHours(*Module());
    // Counters in other units are taken out of the panel's own list, not just left off the page.
    // Going backwards keeps the indexes still to be visited valid after a Delete.
    if (kilowattHoursOnly)
        for (int i = list.Count() - 1; i >= 0; --i)
            if (IEnergyCounterSettings* counter = CounterSettingsOf(list.Item(i)); counter && !IsKilowattHours(*counter))
                list.Delete(i);

    // The rows hold plain channel pointers until the next Load, so the channels must live that
    // long.
    FRows.clear();
    if (TQuorix* installation = Module()->Quorix())
        for (TModule* module : installation->Modules())
            for (TChannel* channel : module->Channels()) {
                IEnergyCounterSettings* counter = CounterSettingsOf(channel);
                // A counter with 0 pulses gets no row even if the panel's list holds it; its list
                // entry stays.
                if (!counter || counter->GetEnergyCounterSettings().Pulses() == 0
                    || (kilowattHoursOnly && !IsKilowattHours(*counter)))
                    continue;
                FRows.push_back({channel, list.Contains(channel)});
            }
    OrderRows();
    ShowRows();
}

// Sorts by module address, equal addresses keeping their order, then lifts the shown counters to
// the front. With rows A B C D and the list D, B, the first pass gives D A B C and the second D B
// A C: rotate moves the rows in between down by one, so the hidden ones stay sorted.
void TEnergyCountersFrame::OrderRows()
{
    std::stable_sort(FRows.begin(), FRows.end(), [](const TCounterRow& a, const TCounterRow& b) {
        return a.Channel->Parent().MainAddress() < b.Channel->Parent().MainAddress();
    });
    // The shown counters on top, in the panel's page order.
    auto next = FRows.begin();
    for (TChannel* channel : FEnergyCounters->GetEnergyCounters()) {
        // The search starts behind the rows already placed; a listed channel without a row is
        // skipped.
        const auto row = std::find_if(next, FRows.end(), [channel](const TCounterRow& r) { return r.Channel == channel; });
        if (row == FRows.end())
            continue;
        std::rotate(next, row, row + 1);
        ++next;
    }
}

void TEnergyCountersFrame::ShowRows()
{
    // Without this, filling the items would be handled as renaming.
    const QSignalBlocker blocker(FTree);
    FTree->clear();
    const QColor hidden = palette().color(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < int(FRows.size()); ++i) {
        const TCounterRow& row = FRows[std::size_t(i)];
        TModule& module = row.Channel->Parent();
        auto* item = new QTreeWidgetItem(FTree);
        // RenameCounter's editItem needs ItemIsEditable. The flag covers the whole row, so
        // NameEdited checks the column.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        item->setTextAlignment(ccOrder, Qt::AlignCenter);
        item->setText(ccOrder, row.Shown ? QString::number(i + 1) : QString());
        item->setText(ccAddress, FormatAddress(module.MainAddress()));
        item->setText(ccName, row.Channel->GetCaption());
        item->setData(ccName, NameSizeRole, row.Channel->CaptionSize());
        item->setText(ccPulses, FormatPulsesPerUnit(CounterSettingsOf(row.Channel)->GetEnergyCounterSettings()));
        if (FResources) {
            item->setIcon(ccName, FResources->Icon(GetModuleImageIndex(TImageKind::ikNormal, module)));
            if (!row.Shown)
                item->setIcon(ccOrder, FResources->Icon({TImageListId::Options, OptionIcon::HiddenCounter}));
        }
        if (!row.Shown)
            for (int column = ccOrder; column <= ccPulses; ++column)
                item->setForeground(column, hidden);
    }
    // Clearing the tree dropped the selection while signals were blocked, so the actions are
    // refreshed by hand.
    UpdateActions();
}

// The numbers fit FRows only until OrderRows runs, and they come in the order Qt returns the
// selection, not necessarily from top to bottom.
std::vector<int> TEnergyCountersFrame::SelectedRows() const
{
    std::vector<int> rows;
    for (QTreeWidgetItem* item : FTree->selectedItems())
        rows.push_back(FTree->indexOfTopLevelItem(item));
    return rows;
}

void TEnergyCountersFrame::UpdateActions()
{
    TEnergyCounterSelectionState state;
    const std::vector<int> rows = SelectedRows();
    state.Selected = int(rows.size());
    // Before a module is assigned there are no rows either, so the loop below needs no such test.
    if (FEnergyCounters)
        state.ListCount = FEnergyCounters->GetEnergyCounters().Count();
    for (int row : rows) {
        const TCounterRow& counter = FRows[std::size_t(row)];
        state.AnyShown = state.AnyShown || counter.Shown;
        state.AnyHidden = state.AnyHidden || !counter.Shown;
        if (rows.size() == 1 && counter.Shown)
            state.ListPosition = FEnergyCounters->GetEnergyCounters().IndexOf(counter.Channel);
    }
    const TEnergyCounterCommands commands = EnergyCounterCommands(state);
    FShow->setEnabled(commands.Show);
    FHide->setEnabled(commands.Hide);
    FRename->setEnabled(commands.Rename);
    FMoveUp->setEnabled(commands.MoveUp);
    FMoveDown->setEnabled(commands.MoveDown);
}

void TEnergyCountersFrame::ShowCounters()
{
    TEnergyCounters& list = FEnergyCounters->GetEnergyCounters();
    // The rows are reordered only after the loop; doing it inside would make the collected numbers
    // point at other counters.
    for (int row : SelectedRows()) {
        TCounterRow& counter = FRows[std::size_t(row)];
        if (!list.CanAdd()) {
            Quorix::ShowError(Format(CountersTr("Maximum number of counters (%d) reached"), {list.Limit()}));
            // Counters added before the limit was reached stay added.
            break;
        }
        if (counter.Shown)
            continue;
        const uint8_t address = counter.Channel->Parent().MainAddress();
        // Addresses 0 and 255 count as unassigned. Only this counter is skipped; the rest of the
        // selection goes on.
        if (address == 0 || address == 255) {
            Quorix::ShowError(CountersTr("This analog sensor can not be added because it has not been given a valid address "
                                 "yet.\r\nPlease assign an address to the sensor in the address management dialog."));
            continue;
        }
        counter.Shown = true;
        list.Add(counter.Channel);
    }
    OrderRows();
    ShowRows();
    Changed(TListNotifyType::lntRefresh, -1);
}

void TEnergyCountersFrame::HideCounters()
{
    TEnergyCounters& list = FEnergyCounters->GetEnergyCounters();
    for (int row : SelectedRows()) {
        TCounterRow& counter = FRows[std::size_t(row)];
        counter.Shown = false;
        // The index the counter has in the list now: the listeners drop that page.
        const int index = list.IndexOf(counter.Channel);
        // Already hidden, as happens in a mixed selection: there is no page to drop or report.
        if (index < 0)
            continue;
        list.Delete(index);
        // Reported per removal, so that each index fits the list after the earlier ones: hiding A
        // and then C of A, B, C reports 0 and then 1.
        Changed(TListNotifyType::lntRemove, index);
    }
    OrderRows();
    ShowRows();
}

void TEnergyCountersFrame::RenameCounter()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.size() == 1)
        FTree->editItem(FTree->topLevelItem(rows.front()), ccName);
}

void TEnergyCountersFrame::NameEdited(QTreeWidgetItem* item, int column)
{
    const int row = FTree->indexOfTopLevelItem(item);
    if (column != ccName || row < 0)
        return;
    TChannel* channel = FRows[std::size_t(row)].Channel;
    const QString name = item->text(ccName);
    ChangeChannel(*Module(), *channel, [&] { channel->SetCaption(name); });
    {
        const QSignalBlocker blocker(FTree);
        // Shows the caption the channel now holds instead of the typed text; the blocker keeps
        // this write from calling NameEdited again.
        item->setText(ccName, channel->GetCaption());
    }
    Changed(TListNotifyType::lntRefresh, row);
}

void TEnergyCountersFrame::MoveCounter(int delta)
{
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    TChannel* channel = FRows[std::size_t(rows.front())].Channel;
    TEnergyCounters& list = FEnergyCounters->GetEnergyCounters();
    const int index = list.IndexOf(channel);
    if (index < 0 || index + delta < 0 || index + delta >= list.Count())
        return;
    // The target index applies after the removal: moving A down in A, B, C leaves B, C and inserts
    // at 1, giving B, A, C. Moving C up also inserts at 1, giving A, C, B.
    list.Delete(index);
    list.Insert(index + delta, channel);
    OrderRows();
    ShowRows();
    const auto moved = std::find_if(FRows.begin(), FRows.end(), [channel](const TCounterRow& r) { return r.Channel == channel; });
    // The rebuild lost the selection; selecting the moved row again lets the user move it further
    // at once.
    FTree->setCurrentItem(FTree->topLevelItem(int(moved - FRows.begin())));
    // Listeners get the index from before the move; the type tells the direction.
    Changed(delta < 0 ? TListNotifyType::lntMoveUp : TListNotifyType::lntMoveDown, index);
}

void TEnergyCountersFrame::Changed(TListNotifyType type, int index)
{
    UpdateActions();
    // OnChange may be left unset, and calling an empty std::function would throw.
    if (OnChange)
        OnChange(this, type, index);
}

} // namespace Quorix
