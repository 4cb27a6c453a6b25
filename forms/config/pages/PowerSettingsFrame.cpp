/*
 * Shows a module's energy counters and their alarms as a two-level tree, with a toolbar and
 * dialogs that edit them, beside a tab for auto-send. ModuleAssigned collects the counters, and
 * FillTree then rebuilds the rows from the model, so ModuleAssigned has to run first. Each row
 * carries its channel and its kind, and the commands find their target through the selected row.
 * Most commands follow the same path: check the selection, run a dialog on the channel, refill the
 * tree. FillTree, NameEdited and the tree's signals depend on each other, because changing a row
 * from code emits the same signal as an edit by the user.
 */
#include "forms/config/pages/PowerSettingsFrame.h"

#include "forms/common/NameDelegate.h"
#include "forms/config/dialogs/CounterAlarmDialogs.h"
#include "forms/config/dialogs/CounterSettingsDialogs.h"
#include "forms/config/pages/AutoSendFrame.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/rules/CounterRules.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/CounterChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Texts/AlarmTexts.h"
#include "Quorix/Core/Texts/CounterTexts.h"
#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

const char* const PowerSettingsContext = "PowerSettingsFrame";
// Qt::UserRole itself holds the row's channel pointer, so the kind takes the next role.
constexpr int RowKindRole = Qt::UserRole + 1;
// Counter names, pulses and alarms are kept from this build of the 7-input module on.
constexpr int FirstCounterTextsBuild = 0x1324;
// Alarm rows show their sentence on several lines of at most this many characters.
constexpr int AlarmTextColumns = 48;

// A disabled action serves as a plain text label in the toolbar, heading the group of commands
// that follows it.
QAction* CaptionAction(QObject* owner, const QString& caption)
{
    auto* action = new QAction(caption, owner);
    action->setEnabled(false);
    return action;
}

} // namespace

TPowerSettingsFrame::TPowerSettingsFrame(QWidget* parent)
    : TConfigPart(parent), FAutoSend(new TAutoSendFrame),
      FTree(CreateChannelList("VT", {Tr(PowerSettingsContext, "Name"), Tr(PowerSettingsContext, "Pulses")},
                              QAbstractItemView::SingleSelection)),
      // The bar's two "&Edit" are apart in the translations, which give each its own letter.
      FCounterEdit(CreateNamedAction(this, Tr(PowerSettingsContext, "&Edit", "counter"), "actCounterEdit")),
      FEditName(CreateNamedAction(this, Tr(PowerSettingsContext, "&Name"), "actEditName")),
      FSetConsumption(CreateNamedAction(this, Tr(PowerSettingsContext, "&Consumption"), "actSetConsumption")),
      FAlarmAdd(CreateNamedAction(this, Tr(PowerSettingsContext, "&Add"), "actAlarmAdd")),
      FAlarmEdit(CreateNamedAction(this, Tr(PowerSettingsContext, "&Edit", "alarm"), "actAlarmEdit")),
      FAlarmDelete(CreateNamedAction(this, Tr(PowerSettingsContext, "&Delete"), "actAlarmDelete"))
{
    setObjectName(QStringLiteral("TPowerSettingsFrame"));
    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("QuickBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(CaptionAction(this, Tr(PowerSettingsContext, "Counters")));
    bar->addActions({FCounterEdit, FEditName, FSetConsumption});
    bar->addSeparator();
    bar->addAction(CaptionAction(this, Tr(PowerSettingsContext, "Alarms")));
    bar->addActions({FAlarmAdd, FAlarmEdit, FAlarmDelete});
    // Nothing is selected yet; UpdateActions enables the commands that fit the selected row.
    for (QAction* action : {FCounterEdit, FEditName, FSetConsumption, FAlarmAdd, FAlarmEdit, FAlarmDelete})
        action->setEnabled(false);

    FTree->setRootIsDecorated(true);
    FTree->setWordWrap(false);
    // With uniform heights Qt would give every row the height of the first, and alarm rows of
    // several lines would be cut off.
    FTree->setUniformRowHeights(false);
    FTree->setContextMenuPolicy(Qt::PreventContextMenu);
    // Double click is left out of the triggers because DoubleClicked decides by column between
    // editing the name and opening a dialog.
    FTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Only the names are edited in place: the other columns show what the dialogs set.
    FTree->setItemDelegate(new TNameDelegate(FTree));
    FTree->header()->resizeSection(0, 240);
    ShowGridLines(*FTree);

    auto* counters = new QWidget;
    auto* countersLayout = new QVBoxLayout(counters);
    countersLayout->addWidget(bar);
    countersLayout->addWidget(FTree, 1);
    auto* reporting = new QWidget;
    auto* reportingLayout = new QVBoxLayout(reporting);
    reportingLayout->addWidget(FAutoSend);
    reportingLayout->addStretch(1);
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pcCounters"));
    // The first "&" marks the shortcut letter; the doubled one shows as a single ampersand.
    pages->addTab(counters, Tr(PowerSettingsContext, "&Counters && alarms"));
    pages->addTab(reporting, Tr(PowerSettingsContext, "&Reporting"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    AddNestedPart(reporting, FAutoSend);

    connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // This also fires when code changes a row, which is why FillTree and NameEdited block the
    // tree's signals.
    connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) { NameEdited(item, column); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int column) { DoubleClicked(item, column); });
    connect(FCounterEdit, &QAction::triggered, this, [this] { EditCounter(); });
    // The current item can be an unselected one, so the check keeps this command on the same row
    // that SelectedChannel reports.
    connect(FEditName, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem* item = FTree->currentItem(); item && item->isSelected())
            FTree->editItem(item, 0);
    });
    connect(FSetConsumption, &QAction::triggered, this, [this] { SetConsumption(); });
    connect(FAlarmAdd, &QAction::triggered, this, [this] { AddAlarm(); });
    connect(FAlarmEdit, &QAction::triggered, this, [this] { EditAlarm(); });
    connect(FAlarmDelete, &QAction::triggered, this, [this] { DeleteAlarm(); });
}

// Picks the counters by interface, in the module's channel order. The pulse type of the first one
// stands for the whole module and later decides which dialogs open; a module without counters
// leaves the previous value in place.
void TPowerSettingsFrame::ModuleAssigned()
{
    FCounters.clear();
    FCounterAlarms.clear();
    for (TChannel* channel : Module()->Channels())
        if (dynamic_cast<IEnergyCounterSettings*>(channel)) {
            FCounters.push_back(channel);
            // The bare subscript creates an empty alarm list. FillTree accepts alarms only for
            // counters that already have an entry here.
            FCounterAlarms[channel];
        }
    if (!FCounters.empty())
        FPulseType = dynamic_cast<IEnergyCounterSettings&>(*FCounters.front()).GetPulseType();
    FAutoSend->SetInterface(*Module());
}

void TPowerSettingsFrame::Load()
{
    FillTree();
}

TChannel* TPowerSettingsFrame::SelectedChannel() const
{
    const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
    return selected.isEmpty() ? nullptr : ChannelOfRow(*selected.front());
}

// Without a selection the result is -1, which equals neither rkCounter (0) nor rkAlarm (1), so
// callers can compare it directly.
int TPowerSettingsFrame::SelectedKind() const
{
    const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(0, RowKindRole).toInt();
}

QTreeWidgetItem* TPowerSettingsFrame::AddRow(QTreeWidgetItem* parent, TRowKind kind, TChannel* channel)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(channel));
    item->setData(0, RowKindRole, int(kind));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, NameSizeRole, channel->CaptionSize());
    item->setIcon(0, ChannelPicture(Resources(), *channel));
    // Below that build both columns read "N/A" and the row keeps its default height, since the
    // size hint is set only further down.
    if (!ReachesBuild(FirstCounterTextsBuild)) {
        item->setText(0, Tr(PowerSettingsContext, "N/A"));
        item->setText(1, Tr(PowerSettingsContext, "N/A"));
        return item;
    }
    if (kind == rkCounter) {
        const TEnergyCounterSettings& settings = CounterSettingsOf(*channel);
        item->setText(0, dynamic_cast<IEnergyCounterChannelCaption&>(*channel).GetCounterCaption());
        // Zero pulses means the counter is switched off; UpdateActions uses the same test to lock
        // consumption and new alarms.
        item->setText(1, settings.Pulses() != 0 ? FormatPulsesPerUnit(settings) : Tr(PowerSettingsContext, "Disabled"));
    } else {
        item->setText(0, dynamic_cast<IEnergyCounterAlarmChannelCaption&>(*channel).GetAlarmCaption());
        const TEnergyCounterAlarm& alarm = dynamic_cast<IEnergyCounterAlarm&>(*channel).GetEnergyCounterAlarm();
        TChannel* counter = CounterOfAlarm(*channel);
        // A disabled alarm, or one without a counter, shows "-". Otherwise the sentence is wrapped
        // and its line breaks become bare "\n", which the height calculation below counts.
        item->setText(1, alarm.Enabled() && counter ? WrapAtBlanks(DescribeEnergyCounterAlarm(*counter, alarm), AlarmTextColumns)
                                                          .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                                    : QStringLiteral("-"));
    }
    // The height the row's text needs, plus 10 pixels.
    const int lines = int(std::max(item->text(0).count(QLatin1Char('\n')), item->text(1).count(QLatin1Char('\n')))) + 1;
    // For example, an alarm text with two line breaks has 3 lines; at a line spacing of 16 pixels
    // the row becomes 3 * 16 + 10 = 58 pixels high.
    item->setSizeHint(0, QSize(1, lines * FTree->fontMetrics().lineSpacing() + 10));
    return item;
}

// Rebuilds all rows from the model and restores the selection by channel, because the old row
// objects are deleted on the way.
void TPowerSettingsFrame::FillTree()
{
    // Must be read before clear() deletes the rows. The pointer is only compared afterwards, so a
    // channel that no longer has a row does no harm.
    TChannel* remembered = SelectedChannel();
    // Without this, filling in the texts would call NameEdited for the new rows and write their
    // names back into the model.
    const QSignalBlocker silent(FTree);
    FTree->clear();
    // Only the lists are emptied; the keys stay, as they are the set of counters found by
    // ModuleAssigned.
    for (auto& [counter, alarms] : FCounterAlarms)
        alarms.clear();
    // Alarms whose counter has no entry are skipped. The lookup with count() also keeps the
    // subscript from adding new keys.
    for (TChannel* channel : Module()->Channels())
        if (TChannel* counter = CounterOfAlarm(*channel); counter && FCounterAlarms.count(counter))
            FCounterAlarms[counter].push_back(channel);
    QTreeWidgetItem* selected = nullptr;
    for (TChannel* counter : FCounters) {
        QTreeWidgetItem* row = AddRow(nullptr, rkCounter, counter);
        if (counter == remembered)
            selected = row;
        // The row is created in the initialiser for each alarm; the condition after it only
        // decides whether that row is selected again.
        for (TChannel* alarm : FCounterAlarms[counter])
            if (QTreeWidgetItem* alarmRow = AddRow(row, rkAlarm, alarm); alarm == remembered)
                selected = alarmRow;
    }
    FTree->expandAll();
    if (selected) {
        FTree->setCurrentItem(selected);
        selected->setSelected(true);
    }
    // The blocked signals also hid the change of selection, so the commands have to be updated by
    // hand.
    UpdateActions();
}

void TPowerSettingsFrame::UpdateActions()
{
    TChannel* channel = SelectedChannel();
    const int kind = SelectedKind();
    // The counter of the selected row's own channel: alarm rows above it shift its position.
    const bool counting = channel && kind == rkCounter && CounterSettingsOf(*channel).Pulses() != 0;
    FEditName->setEnabled(channel != nullptr);
    FAlarmEdit->setEnabled(kind == rkAlarm);
    FAlarmDelete->setEnabled(kind == rkAlarm);
    FCounterEdit->setEnabled(kind == rkCounter);
    FSetConsumption->setEnabled(counting);
    FAlarmAdd->setEnabled(counting);
}

// Writes the edited name into the model, then reads it back and shows what was actually stored,
// which may differ from what was typed.
void TPowerSettingsFrame::NameEdited(QTreeWidgetItem* item, int column)
{
    TChannel* channel = ChannelOfRow(*item);
    if (column != 0 || !channel)
        return;
    QString stored;
    if (item->data(0, RowKindRole).toInt() == rkAlarm) {
        auto& caption = dynamic_cast<IEnergyCounterAlarmChannelCaption&>(*channel);
        caption.SetAlarmCaption(item->text(0));
        stored = caption.GetAlarmCaption();
    } else {
        auto& caption = dynamic_cast<IEnergyCounterChannelCaption&>(*channel);
        caption.SetCounterCaption(item->text(0));
        stored = caption.GetCounterCaption();
    }
    {
        // Setting the text would otherwise emit itemChanged and enter NameEdited again.
        const QSignalBlocker silent(FTree);
        item->setText(0, stored);
    }
    // Calling an empty std::function throws, so the handler is optional only thanks to this test.
    if (OnChannelNameChanged)
        OnChannelNameChanged();
}

// The dialogs work on the selected row, not on the item passed in. This route also bypasses the
// disabled state of the toolbar actions, so the Edit methods check the selection themselves.
void TPowerSettingsFrame::DoubleClicked(QTreeWidgetItem* item, int column)
{
    if (column == 0)
        FTree->editItem(item, 0);
    else if (item->data(0, RowKindRole).toInt() == rkAlarm)
        EditAlarm();
    else
        EditCounter();
}

void TPowerSettingsFrame::EditCounter()
{
    TChannel* channel = SelectedChannel();
    if (!channel || SelectedKind() != rkCounter ||
        !(dynamic_cast<TPushButtonWithCounter*>(channel) || dynamic_cast<TPushButtonWithExtendedCounter*>(channel)))
        return;
    // Remembered because the dialog may turn the channel from push button into counter or back;
    // the owner is notified only if the type really differs afterwards.
    const TChannelType before = channel->GetChannelType();
    if (FPulseType == TEnergyCounterPulseType::cptRegular) {
        TPowerSettingsDialog dialog;
        dialog.SetChannel(channel);
        ExecDialog(dialog);
    } else {
        TPowerSettingsExtendedDialog dialog;
        dialog.SetChannel(channel);
        ExecDialog(dialog);
    }
    if (channel->GetChannelType() != before && OnChannelTypeChanged)
        OnChannelTypeChanged();
    FillTree();
}

// Unlike the other dialogs, this one is not followed by FillTree, so anything it came to change in
// the rows would not show until the next refill.
void TPowerSettingsFrame::SetConsumption()
{
    TChannel* channel = SelectedChannel();
    if (!channel || SelectedKind() != rkCounter)
        return;
    TSetConsumptionDialog dialog;
    dialog.SetChannel(channel);
    ExecDialog(dialog);
}

void TPowerSettingsFrame::AddAlarm()
{
    TChannel* counter = SelectedChannel();
    if (!counter || SelectedKind() != rkCounter)
        return;
    // A 7-input module's input is its own and only alarm: it never has a free one.
    if (FPulseType != TEnergyCounterPulseType::cptExtended || !HasFreeAlarmChannel(*Module())) {
        ShowWarning(Tr(PowerSettingsContext, "No more alarms can be added."));
        return;
    }
    TCounterAlarmExtendedDialog dialog;
    // Only the preparation is guarded: if a channel cannot be set, its message is shown and the
    // dialog never opens. The null alarm channel marks a new alarm, where EditAlarm passes the
    // existing one.
    try {
        dialog.SetCounterChannel(counter);
        dialog.SetAlarmChannel(nullptr);
    } catch (const Exception& e) {
        ShowWarning(e.Message());
        return;
    }
    ExecDialog(dialog);
    FillTree();
    SelectCounter(counter);
}

void TPowerSettingsFrame::EditAlarm()
{
    TChannel* channel = SelectedChannel();
    if (!channel || SelectedKind() != rkAlarm)
        return;
    if (FPulseType == TEnergyCounterPulseType::cptRegular) {
        TCounterAlarmDialog dialog;
        dialog.SetAlarmChannel(channel);
        ExecDialog(dialog);
    } else {
        TCounterAlarmExtendedDialog dialog;
        try {
            dialog.SetCounterChannel(CounterOfAlarm(*channel));
            dialog.SetAlarmChannel(channel);
        } catch (const Exception& e) {
            ShowWarning(e.Message());
            return;
        }
        ExecDialog(dialog);
    }
    FillTree();
}

// Resets the alarm's settings, then tries to uncouple it from its counter. Uncoupling does not
// succeed for every channel, so the outcome is read back from the link.
void TPowerSettingsFrame::DeleteAlarm()
{
    TChannel* channel = SelectedChannel();
    if (!channel || SelectedKind() != rkAlarm)
        return;
    // Fetched before the link is cut, as the counter is needed at the end to move the selection to
    // it.
    TChannel* counter = CounterOfAlarm(*channel);
    dynamic_cast<IEnergyCounterAlarm&>(*channel).GetEnergyCounterAlarm().Reset();
    auto& link = dynamic_cast<IEnergyCounterAlarmChannel&>(*channel);
    link.SetCoupledChannel(nullptr);
    FillTree();
    // The link belongs to the channel, not to the row, so it can still be used after FillTree. A
    // remaining coupling means the alarm keeps its place and the user is told that it was only
    // disabled.
    if (link.GetCoupledChannel())
        ShowWarning(Tr(PowerSettingsContext, "The alarm cannot be removed, instead it has been disabled."));
    SelectCounter(counter);
}

// Searches the top level only, since counters are never nested. Signals are not blocked here, so a
// changed selection updates the commands through UpdateActions.
void TPowerSettingsFrame::SelectCounter(TChannel* counter)
{
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* row = FTree->topLevelItem(i); ChannelOfRow(*row) == counter) {
            FTree->setCurrentItem(row);
            row->setSelected(true);
            row->setExpanded(true);
        }
}

} // namespace Quorix
