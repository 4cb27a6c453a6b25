/*
 * Shows and edits the entries and sensors of an infrared receiver. One list holds the entries,
 * each of which can point to a push button anywhere in the installation; the other holds the
 * sensors with their LED feedback. Assign, Unassign and the two dialogs change the model directly
 * when the user confirms, and the lists are then repainted from it. UpdateEnabling follows the
 * selection, while the handlers check their conditions again because a double click reaches them
 * without passing through an action.
 */
#include "forms/config/windows/InfraredReceiverWindow.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"
#include "forms/common/pickers/ChannelSelectionDialog.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/framework/OtherModules.h"
#include "forms/config/framework/PageRows.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/ModuleChecks.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/InfraredReceiver.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const IrContext = "ConfigFormIR";
// Ids count from 0, so ids 0 to 7 are the fixed entries, shown as 01 to 08.
constexpr int FixedEntries = 8;
// The name length limit in the button property dialog.
constexpr int IrNameSize = 15;

// The order must match the titles given to the entry list in the constructor. Column colId also
// carries the entry's index as user data.
enum TEntryColumn { colId, colChannel, colResponseTime };

const QColor IdColour(215, 227, 235);

// The modules whose buttons may be switched off from an entry.
bool OffersDisabled(const TModule& module)
{
    const TModuleType type = module.TypeId();
    return type == TModuleType::KMQ10 || type == TModuleType::KMQ22 || type == TModuleType::KMQ23 ||
           type == TModuleType::KMQ24;
}

QString EntryNumber(const TIrButton& entry)
{
    // Turns the zero-based id into a two-digit number counted from one: id 0 gives "01" and id 39
    // gives "40".
    return QStringLiteral("%1").arg(entry.Id() + 1, 2, 10, QLatin1Char('0'));
}

QString YesNo(bool value)
{
    return value ? Tr(IrContext, "Yes") : Tr(IrContext, "No");
}

} // namespace

// The reference cast throws if the module is of another class. The four actions are created here
// so that the buttons and the enabling code share them.
TConfigFormIR::TConfigFormIR(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FModule(dynamic_cast<TKMQ10&>(module)),
      FEntries(CreateChannelList("VTI", {Tr(IrContext, "ID"), Tr(IrContext, "Assigned channel"),
                                         Tr(IrContext, "Response Time")},
                                 QAbstractItemView::SingleSelection)),
      FSensors(CreateChannelList("VTF", {Tr(IrContext, "Channel"), Tr(IrContext, "Enable feedback"),
                                         Tr(IrContext, "Slow blinking"), Tr(IrContext, "Fast blinking")},
                                 QAbstractItemView::SingleSelection)),
      FAssign(CreateNamedAction(this, Tr(IrContext, "&Assign..."), "actEdit")),
      FUnassign(CreateNamedAction(this, Tr(IrContext, "&Unassign"), "actClear")),
      FProperties(CreateNamedAction(this, Tr(IrContext, "&Properties"), "actProperties")),
      FEditSensor(CreateNamedAction(this, Tr(IrContext, "&Edit"), "actEditSensor")),
      FHideModuleNames(new QCheckBox(Tr(IrContext, "Hide module names"))),
      FHideUnassigned(new QCheckBox(Tr(IrContext, "Hide unassigned channels")))
{
    setObjectName(QStringLiteral("TConfigFormIR"));
    FHideModuleNames->setObjectName(QStringLiteral("chkHideModuleNames"));
    FHideUnassigned->setObjectName(QStringLiteral("chkHideUnassigned"));
    // Set before the signal is connected, so the default causes no repaint of a list that has no
    // rows yet.
    FHideModuleNames->setChecked(true);
    FEntries->header()->resizeSection(colId, 60);
    FEntries->header()->resizeSection(colChannel, 300);
    FEntries->setMinimumSize(520, 320);
    FSensors->header()->resizeSection(0, 200);

    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl"));
    auto* remote = new QWidget;
    auto* remoteLayout = new QVBoxLayout(remote);
    remoteLayout->addWidget(CreateTitleLabel(Tr(IrContext, "Assigning a channel"), remote));
    remoteLayout->addWidget(CreateTextLabel(Tr(IrContext,
        "The KMQ10 has a total of 40 entries. Each entry can simulate button presses for an existing channel.\r\n\r\n"
        "The first 8 entries are fixed, the other entries can be assigned freely.")));
    remoteLayout->addWidget(new QLabel(Tr(IrContext, "List of entries:")));
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(FEntries, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CreateActionButton(FAssign, "btnAssign"));
    buttons->addWidget(CreateActionButton(FUnassign, "btnUnassign"));
    buttons->addWidget(CreateActionButton(FProperties, "btnProperties"));
    buttons->addStretch(1);
    listRow->addLayout(buttons);
    remoteLayout->addLayout(listRow);
    auto* checks = new QHBoxLayout;
    checks->addWidget(FHideModuleNames);
    checks->addWidget(FHideUnassigned);
    checks->addStretch(1);
    remoteLayout->addLayout(checks);
    remoteLayout->addWidget(CreateTitleLabel(Tr(IrContext, "Response time"), remote));
    auto* responseText = new QLabel(Tr(IrContext, "The response time of an assigned channel determines the delay "
                                                  "before the channel is activated with the remote control."));
    responseText->setWordWrap(true);
    remoteLayout->addWidget(responseText);
    pages->addTab(remote, Tr(IrContext, "&Remote"));

    auto* feedback = new QWidget;
    auto* feedbackLayout = new QVBoxLayout(feedback);
    feedbackLayout->addWidget(CreateTitleLabel(Tr(IrContext, "Control LED feedback for each IR sensor"), feedback));
    auto* sensorRow = new QHBoxLayout;
    sensorRow->addWidget(FSensors, 1);
    auto* sensorButtons = new QVBoxLayout;
    sensorButtons->addWidget(CreateActionButton(FEditSensor, "btnEditSensor"));
    sensorButtons->addStretch(1);
    sensorRow->addLayout(sensorButtons);
    feedbackLayout->addLayout(sensorRow);
    feedbackLayout->addWidget(CreateTitleLabel(Tr(IrContext, "Feedback"), feedback));
    feedbackLayout->addWidget(
        new QLabel(Tr(IrContext, "Control the behavior of the feedback LEDs on the front of the KMQ10 module.")));
    pages->addTab(feedback, Tr(IrContext, "Feedback"));

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);

    // Rows are created once, in index order, and get their texts in Load. RepaintEntries and
    // HideUnassigned take the row number as the entry index, so this list must not be sorted or
    // have rows removed.
    for (int i = 0; i < FModule.IrButtons().Count(); ++i) {
        auto* item = new QTreeWidgetItem(FEntries);
        item->setData(colId, Qt::UserRole, i);
    }
    // Each row is tied to its sensor channel, which ChannelOfRow and SingleSelectedChannel give
    // back later.
    for (int i = 0; i < FModule.IrSensors().Count(); ++i)
        AddChannelRow(*FSensors, FModule.IrSensors().GetChannelBySubIdx(i), Resources());

    connect(FAssign, &QAction::triggered, this, [this] { Assign(); });
    connect(FUnassign, &QAction::triggered, this, [this] { Unassign(); });
    connect(FProperties, &QAction::triggered, this, [this] { Properties(); });
    connect(FEditSensor, &QAction::triggered, this, [this] { EditSensor(); });
    // Reaches Assign even for a fixed entry, whose assign action is disabled. Assign then opens
    // the properties if the entry has a channel, and otherwise does nothing.
    connect(FEntries, &QTreeWidget::itemDoubleClicked, this, [this] { Assign(); });
    connect(FSensors, &QTreeWidget::itemDoubleClicked, this, [this] { EditSensor(); });
    connect(FEntries, &QTreeWidget::itemSelectionChanged, this, [this] {
        RepaintEntries();
        UpdateEnabling();
    });
    connect(FSensors, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateEnabling(); });
    connect(FHideModuleNames, &QCheckBox::toggled, this, [this] { RepaintEntries(); });
    connect(FHideUnassigned, &QCheckBox::toggled, this, [this] { HideUnassigned(); });
    // Nothing is selected yet, so the four actions start out disabled.
    UpdateEnabling();
}

void TConfigFormIR::Load()
{
    RepaintEntries();
    RepaintSensors();
}

// Gives null unless exactly one row is selected, so callers must check the result. The index comes
// from the row's user data.
TIrButton* TConfigFormIR::SelectedEntry() const
{
    const QList<QTreeWidgetItem*> selected = FEntries->selectedItems();
    if (selected.size() != 1)
        return nullptr;
    return &FModule.IrButtons().Button(selected.front()->data(colId, Qt::UserRole).toInt());
}

TIrSensor* TConfigFormIR::SelectedSensor() const
{
    // The cast holds because this list is filled from the module's IR sensors alone; a null result
    // stays null.
    return static_cast<TIrSensor*>(SingleSelectedChannel(*FSensors));
}

// Rewrites each row completely from the model, including icons and colours, so that nothing
// remains of an earlier assignment.
void TConfigFormIR::RepaintEntries()
{
    const QIcon fixed = WindowIcon(WindowPicture::IrFixedEntry);
    for (int row = 0; row < FEntries->topLevelItemCount(); ++row) {
        QTreeWidgetItem& item = *FEntries->topLevelItem(row);
        const TIrButton& entry = FModule.IrButtons().Button(row);
        TPushButton* channel = entry.Channel();
        item.setText(colId, EntryNumber(entry));
        item.setIcon(colId, entry.Id() < FixedEntries ? fixed : QIcon());
        item.setBackground(colId, IdColour);
        // These two texts stand for an entry without a channel and are replaced below when there
        // is one.
        QString assigned = Tr(IrContext, "<Click to select>");
        QString responseTime = QStringLiteral("-");
        if (channel) {
            const TModule& module = channel->Parent();
            // With module names hidden the text is the main address, a dot and the channel
            // caption; otherwise the module caption, a comma and the channel caption. Both values
            // go into one arg call, so a "%1" or "%2" inside a caption is not taken for a
            // placeholder.
            assigned = FHideModuleNames->isChecked()
                           ? QStringLiteral("%1. %2").arg(FormatAddress(module.Addresses().MainAddress()),
                                                          channel->GetFullCaption())
                           : QStringLiteral("%1, %2").arg(module.FullCaption(), channel->GetFullCaption());
            responseTime = ResponseTimeText(channel->GetResponseTime());
        }
        item.setText(colChannel, assigned);
        item.setIcon(colChannel, channel ? ChannelPicture(Resources(), *channel) : QIcon());
        item.setText(colResponseTime, responseTime);
        // A default brush restores the normal text colour, so a row that was grey turns normal
        // once it has a channel.
        for (int column = colId; column <= colResponseTime; ++column)
            item.setForeground(column, channel ? QBrush() : QBrush(QColor(192, 192, 192)));
        // Has to follow the loop, which would otherwise overwrite the red in the response time
        // column.
        if (channel && channel->GetResponseTime() == TResponseTime::rtDisabled)
            item.setForeground(colResponseTime, Qt::red);
    }
}

void TConfigFormIR::HideUnassigned()
{
    // Rows are hidden and not removed, so row numbers remain equal to entry indexes.
    for (int row = 0; row < FEntries->topLevelItemCount(); ++row)
        FEntries->topLevelItem(row)->setHidden(FHideUnassigned->isChecked() &&
                                               !FModule.IrButtons().Button(row).Channel());
}

void TConfigFormIR::RepaintSensors()
{
    for (int row = 0; row < FSensors->topLevelItemCount(); ++row) {
        QTreeWidgetItem& item = *FSensors->topLevelItem(row);
        auto& sensor = static_cast<TIrSensor&>(*ChannelOfRow(item));
        item.setText(0, sensor.GetFullCaption());
        item.setIcon(0, ChannelPicture(Resources(), sensor));
        // Feedback type 0 goes to column 1, type 1 to column 2 and type 2 to column 3, since
        // column 0 holds the channel. The column titles and the check boxes in TIrSensorDialog
        // follow the same order.
        for (int bit = 0; bit < 3; ++bit)
            item.setText(bit + 1, YesNo(sensor.Feedback().Contains(TFeedbackType(bit))));
        QFont bold = item.font(1);
        bold.setBold(true);
        item.setFont(1, bold);
    }
}

// A fixed entry can neither be assigned nor unassigned, but its properties are open as soon as it
// has a channel. An entry from id 8 on can be assigned, and unassigned only while it has a
// channel.
void TConfigFormIR::UpdateEnabling()
{
    TIrButton* entry = SelectedEntry();
    const bool free = entry && entry->Id() >= FixedEntries;
    FProperties->setEnabled(entry && entry->Channel());
    FAssign->setEnabled(free);
    FUnassign->setEnabled(free && entry->Channel());
    FEditSensor->setEnabled(SelectedSensor() != nullptr);
}

void TConfigFormIR::Assign()
{
    TIrButton* entry = SelectedEntry();
    if (!entry)
        return;
    // An assigned entry is never reassigned here; its properties open instead, and the user has to
    // unassign it first. This comes before the fixed-entry test so that fixed entries reach their
    // properties too.
    if (entry->Channel()) {
        Properties();
        return;
    }
    // Choosing a channel needs an installation whose modules can be listed, so a module without
    // one stops here.
    if (entry->Id() < FixedEntries || !FModule.Quorix())
        return;
    const TModules& modules = FModule.Quorix()->Modules();
    // An entry presses a push button; other initiators cannot be bound.
    std::vector<TChannel*> pushButtons;
    for (TModule* module : modules)
        for (TChannel* channel : module->Channels())
            if (dynamic_cast<TPushButton*>(channel))
                pushButtons.push_back(channel);
    TChannelSelectionDialog picker(modules, this, TActionType::atInitiator);
    picker.SetEligibleChannels(&pushButtons);
    // The entry has no channel at this point, because the assigned case returned above.
    picker.SetChannel(entry->Channel());
    if (ExecDialog(picker) != QDialog::Accepted)
        return;
    // The cast also turns a missing choice into null, so accepting the dialog without a usable
    // channel leaves the entry as it was.
    auto* chosen = dynamic_cast<TPushButton*>(picker.Channel());
    if (!chosen)
        return;
    // Done before the question about the disabled channel: answering no still keeps the
    // assignment.
    entry->SetChannel(chosen);
    if (chosen->GetResponseTime() == TResponseTime::rtDisabled &&
        AskWarningYesNo(Tr(IrContext, "This channel is currently disabled and will not function. Do you want to "
                                      "enable it?")) == TModalResult::mrYes)
        ChangeChannel(FModule, *chosen, [chosen] { chosen->SetResponseTime(TResponseTime::rt65ms); });
    RepaintEntries();
    UpdateEnabling();
}

void TConfigFormIR::Unassign()
{
    TIrButton* entry = SelectedEntry();
    // Repeats the conditions of the action's enabling, and the channel test also protects the
    // caption lookup in the question below.
    if (!entry || !entry->Channel() || entry->Id() < FixedEntries)
        return;
    if (AskConfirmation(Tr(IrContext, "Unassign '%1' for entry %2?").arg(entry->Channel()->GetFullCaption(),
                                                                          EntryNumber(*entry)),
                        false) != TModalResult::mrYes)
        return;
    entry->Reset();
    RepaintEntries();
    UpdateEnabling();
}

void TConfigFormIR::Properties()
{
    TIrButton* entry = SelectedEntry();
    // The dialog dereferences the entry's channel in its constructor, so an entry without one must
    // not get that far.
    if (!entry || !entry->Channel())
        return;
    TIrButtonPropertyDialog dialog(this, *entry, FModule);
    if (ExecDialog(dialog) == QDialog::Accepted)
        RepaintEntries();
}

void TConfigFormIR::EditSensor()
{
    TIrSensor* sensor = SelectedSensor();
    if (!sensor)
        return;
    TIrSensorDialog dialog(this, *sensor);
    // The dialog has already written to the sensor when it returns accepted; after a cancel there
    // is nothing to redraw.
    if (ExecDialog(dialog) == QDialog::Accepted)
        RepaintSensors();
}

// Requires an entry with a channel. The dialog edits that push button and not the entry, so the
// new name and response time apply to the button itself.
TIrButtonPropertyDialog::TIrButtonPropertyDialog(QWidget* owner, TIrButton& irButton, const TModule& receiver)
    : QDialog(owner), FChannel(*irButton.Channel()), FReceiver(receiver)
{
    setObjectName(QStringLiteral("TIrButtonPropertyDialog"));
    setWindowTitle(Tr(IrContext, "IR Button Properties"));
    TPushButton& channel = FChannel;
    auto* box = new QGroupBox(Tr(IrContext, "IR Button Properties"));
    TPageRows rows(*box, FBinder);
    rows.ButtonTitles(Tr(IrContext, "Name"), Tr(IrContext, "Response time"));
    // Whether "disabled" is offered depends on the module that owns the button, not on the
    // receiver.
    rows.Button(1, QString(), &channel,
                {.Names = {.Label = "lblName", .Name = "txtName", .Numbered = false},
                 .NameLength = IrNameSize,
                 .OffersDisabled = OffersDisabled(channel.Parent())});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(CreateOkCancelRow(*this));
    // Comes last, because the binder can fill only rows that have been added to it.
    FBinder.Load();
}

// QDialog sends both OK and Cancel through done, so this one override sees either result. Saving
// happens before the base call, while the dialog is still open; on Cancel the edits stay in the
// fields and are dropped.
void TIrButtonPropertyDialog::done(int result)
{
    if (result == QDialog::Accepted)
        ChangeChannel(FReceiver, FChannel, [this] { FBinder.Save(); });
    QDialog::done(result);
}

// Works on the sensor itself, but only the check boxes change until done accepts them.
TIrSensorDialog::TIrSensorDialog(QWidget* owner, TIrSensor& sensor)
    : QDialog(owner), FSensor(sensor),
      FBoxes{new QCheckBox(Tr(IrContext, "Enable feedback")), new QCheckBox(Tr(IrContext, "Slow blinking")),
             new QCheckBox(Tr(IrContext, "Fast blinking"))}
{
    setObjectName(QStringLiteral("TIrSensorDialog"));
    setWindowTitle(Tr(IrContext, "IR Sensor Properties"));
    FBoxes[0]->setObjectName(QStringLiteral("chkEnableFeedback"));
    FBoxes[1]->setObjectName(QStringLiteral("chkSlowBlinking"));
    FBoxes[2]->setObjectName(QStringLiteral("chkFastBlinking"));
    auto* box = new QGroupBox(Tr(IrContext, "LED Feedback"));
    auto* boxLayout = new QVBoxLayout(box);
    // The box index is also the feedback type, so the order in the initialiser list must agree
    // with TFeedbackType.
    for (int bit = 0; bit < 3; ++bit) {
        FBoxes[bit]->setChecked(sensor.Feedback().Contains(TFeedbackType(bit)));
        boxLayout->addWidget(FBoxes[bit]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(CreateOkCancelRow(*this));
    connect(FBoxes[0], &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    // Covers a sensor that opens with feedback off, where no toggle has occurred yet.
    UpdateEnabling();
}

// The blinking boxes can be used only while feedback is enabled. Disabling them keeps their ticks,
// and done reads the ticks whether or not a box is enabled.
void TIrSensorDialog::UpdateEnabling()
{
    FBoxes[1]->setEnabled(FBoxes[0]->isChecked());
    FBoxes[2]->setEnabled(FBoxes[0]->isChecked());
}

void TIrSensorDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        // Starts from an empty set, so a cleared box drops its type: with the first and third
        // boxes ticked the sensor gets types 0 and 2. After Cancel the sensor is left untouched.
        TFeedbackTypes types;
        for (int bit = 0; bit < 3; ++bit)
            if (FBoxes[bit]->isChecked())
                types.Include(TFeedbackType(bit));
        FSensor.SetFeedback(types);
    }
    QDialog::done(result);
}

} // namespace Quorix
