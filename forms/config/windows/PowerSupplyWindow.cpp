/*
 * Shows and edits a power-supply manager: ratings on a setup page, live readings on a reporting
 * tab and alarms in a list. The window's constructor builds the tabs and starts a timer that keeps
 * asking the module for its status; StatusChanged then copies the model's values into labels the
 * constructor made. The setup page binds its fields to the module's properties, while the alarm
 * list writes names into the model itself and is refilled after its dialog. Readings are matched
 * by array position, so the supply and row orders in the constructor and in StatusChanged must
 * stay the same.
 */
#include "forms/config/windows/PowerSupplyWindow.h"

#include "forms/common/ColumnWidths.h"
#include "forms/common/NameDelegate.h"
#include "forms/config/dialogs/PSUAlarmDialog.h"
#include "forms/config/framework/BoundPart.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/framework/PageRows.h"

#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Alarm/Settings.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/PowerSupplyManager.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Quorix {

namespace {

constexpr TTextContext PsuText("ConfigFormQ77_20");

// Stands both for a reading that has not arrived yet and for a list cell that has nothing to tell.
const QString NoPsuValue = QStringLiteral("-");

// The values are positions in the header texts that TPSUAlarmFrame passes to CreateChannelList; a
// change of order has to be made in both places.
enum TPsuAlarmColumn { pacName = 0, pacStatus = 1, pacSupply = 2, pacCondition = 3 };

// The switch has no default, so a value outside the enumeration falls through to the dash.
QString PsuSupplyText(TPSUChannel channel)
{
    switch (channel) {
    case TPSUChannel::psuChannel1: return PsuText("PSU 1");
    case TPSUChannel::psuChannel2: return PsuText("PSU 2");
    case TPSUChannel::psuChannelOut: return PsuText("PSU out");
    }
    return NoPsuValue;
}

// A peak alarm gives an empty text on purpose of its own case, unlike the dash, which FillList
// also uses for a disabled alarm.
QString PsuConditionText(TPSUAlarmType type)
{
    switch (type) {
    case TPSUAlarmType::psuAlarmTypeLargerThan: return PsuText("Current power usage is equal to the activation level");
    case TPSUAlarmType::psuAlarmTypeSmallerThan: return PsuText("Current power usage is less than the activation level");
    case TPSUAlarmType::psuAlarmTypePeakDetected: return {};
    case TPSUAlarmType::psuAlarmTypeWarrantyExpired: return PsuText("Time passed");
    }
    return NoPsuValue;
}

// A mode outside the table shows its number.
QString PsuModeText(uint8_t mode)
{
    switch (mode) {
    case 1: return PsuText("Load balance");
    case 2: return PsuText("Boost");
    case 3: return PsuText("Backup");
    default: return QString::number(mode);
    }
}

QLabel* PsuValueLabel(const QString& name)
{
    auto* label = new QLabel(NoPsuValue);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Ten digits are as many as the largest uint32_t has (4294967295), so the layout does not
    // shift when a reading grows from, say, 950 to 12000.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    return label;
}

// The two supplies' voltage and wattage, for the load percentages the module reports.
class TPsuSetupPage : public TBoundPart
{
public:
    // Passing this installs the layout on the page, which is why the pointer is not kept.
    TPsuSetupPage() { new QVBoxLayout(this); }

protected:
    // Runs the same two number fields over a table with one entry per supply. The module must be a
    // TKMQ04_20, or the reference cast throws std::bad_cast.
    void BindFields() override
    {
        auto& psu = dynamic_cast<TKMQ04_20&>(*Module());
        TPageRows rows(*this, Binder());
        rows.Note(PsuText("Set the PSU properties for proper reporting of load percentages"));
        // Each entry ties object names to the getter and setter of the same supply; a mixed-up
        // pair would store one supply's rating in the other.
        const struct
        {
            QString Title;
            const char* Voltage;
            TProperty<int> VoltageValue;
            const char* Wattage;
            TProperty<int> WattageValue;
        } supplies[] = {
            {PsuText("PSU 1"), "txtPsu1Voltage", Prop(psu, &TKMQ04_20::Psu1Voltage, &TKMQ04_20::SetPsu1Voltage),
             "txtPsu1Wattage", Prop(psu, &TKMQ04_20::Psu1Wattage, &TKMQ04_20::SetPsu1Wattage)},
            {PsuText("PSU 2"), "txtPsu2Voltage", Prop(psu, &TKMQ04_20::Psu2Voltage, &TKMQ04_20::SetPsu2Voltage),
             "txtPsu2Wattage", Prop(psu, &TKMQ04_20::Psu2Wattage, &TKMQ04_20::SetPsu2Wattage)},
        };
        // Each rating says what it is, not only its unit.
        for (const auto& supply : supplies) {
            TPageRows box = rows.Group(nullptr, supply.Title);
            // Ratings are whole volts and watts, while the reporting tab shows thousandths: a
            // supply rated 24 V that delivers exactly that reads 24000 mV there.
            box.Number(supply.Voltage, PsuText("Voltage"), 0, 255, supply.VoltageValue).Unit(QStringLiteral("V"));
            box.Number(supply.Wattage, PsuText("Wattage"), 0, 255, supply.WattageValue).Unit(QStringLiteral("W"));
        }
        rows.StretchBelow();
    }
};

} // namespace

// ---- TPSUAlarmFrame ----------------------------------------------------------------------------

TPSUAlarmFrame::TPSUAlarmFrame(QWidget* parent)
    : TConfigPart(parent),
      FList(CreateChannelList("lvAlarms", {PsuText("Name"), PsuText("Status"), PsuText("PSU"), PsuText("Condition")},
                              QAbstractItemView::SingleSelection)),
      FEditName(CreateNamedAction(this, PsuText("&Name"), "actEditName")),
      FAlarmEdit(CreateNamedAction(this, PsuText("&Edit"), "actAlarmEdit"))
{
    setObjectName(QStringLiteral("TPSUAlarmFrame"));
    // The list is still empty, so nothing can be edited; UpdateActions enables both actions once a
    // row is selected.
    FEditName->setEnabled(false);
    FAlarmEdit->setEnabled(false);
    QToolBar* bar = CreateActionBar({FEditName, FAlarmEdit});
    // Only "&Name" and a double click edit, and only the name.
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setItemDelegateForColumn(pacName, new TNameDelegate(FList));
    FList->setUniformRowHeights(false);
    ShowGridLines(*FList);
    FList->header()->resizeSection(pacName, 160);
    // Status and supply as wide as their longest text in the interface's language.
    FList->header()->resizeSection(
        pacStatus, std::max(80, ColumnWidthForTexts(*FList, {PsuText("Enabled"), PsuText("Disabled")}, false)));
    // The 70 pixels are a floor: texts needing 50 give a column of 70, texts needing 95 give one
    // of 95.
    FList->header()->resizeSection(
        pacSupply, std::max(70, ColumnWidthForTexts(*FList,
                                                    {PsuSupplyText(TPSUChannel::psuChannel1),
                                                     PsuSupplyText(TPSUChannel::psuChannel2),
                                                     PsuSupplyText(TPSUChannel::psuChannelOut), NoPsuValue},
                                                    false)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(FList, 1);

    connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // itemChanged also fires when code changes a cell, not only after typing, so code that writes
    // to the rows has to block the list's signals first, as FillList and NameEdited do.
    connect(FList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) { NameEdited(item, column); });
    // The clicked column is ignored: a double click anywhere in a row edits its name.
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] { EditName(); });
    connect(FEditName, &QAction::triggered, this, [this] { EditName(); });
    connect(FAlarmEdit, &QAction::triggered, this, [this] { EditAlarm(); });
}

// The first fill waits for this call because FillList reads the channels of the module.
void TPSUAlarmFrame::ModuleAssigned()
{
    FillList();
}

// Rebuilds the list from the model. Only channels that implement IAlarmSettings get a row; the
// others are passed over.
void TPSUAlarmFrame::FillList()
{
    // Has to be read before clear(), which deletes the rows. The channel is kept instead of the
    // row, because it can be found again among the new ones.
    TChannel* remembered = SingleSelectedChannel(*FList);
    // Holds until the function returns. Without it the setText calls below would run NameEdited
    // and write captions back into the model during the fill.
    const QSignalBlocker silent(FList);
    FList->clear();
    for (TChannel* channel : Module()->Channels())
        if (auto* settings = dynamic_cast<IAlarmSettings*>(channel)) {
            const TAlarmSettings& s = settings->GetAlarmSettings();
            QTreeWidgetItem* item = AddChannelRow(*FList, channel, Resources());
            // editItem opens an editor only on an editable item. The flag covers the whole row;
            // that only the name is edited comes from EditName, which picks the column.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            item->setText(pacName, channel->GetCaption());
            item->setData(pacName, NameSizeRole, channel->CaptionSize());
            item->setText(pacStatus, s.Enabled() ? PsuText("Enabled") : PsuText("Disabled"));
            auto* alarm = dynamic_cast<IPSUAlarm*>(channel);
            // A disabled alarm shows a dash here and under the condition, even if a supply is set:
            // an alarm on PSU 2 that is switched off reads "Disabled", "-", "-". An enabled
            // channel without IPSUAlarm shows the dash for its supply only.
            item->setText(pacSupply, s.Enabled() && alarm ? PsuSupplyText(alarm->GetPSUAlarm().Channel()) : NoPsuValue);
            item->setText(pacCondition, s.Enabled() ? PsuConditionText(s.AlarmType()) : NoPsuValue);
            // Only the height matters: a font 16 pixels high gives rows of 26. The width of 1 asks
            // for no room in the column.
            item->setSizeHint(pacName, QSize(1, FList->fontMetrics().height() + 10));
        }
    ReselectChannels(*FList, remembered ? std::vector<TChannel*>{remembered} : std::vector<TChannel*>{});
    // The blocked signals also silence the selection change, so the actions are brought up to date
    // by hand.
    UpdateActions();
}

void TPSUAlarmFrame::UpdateActions()
{
    const bool selected = SingleSelectedChannel(*FList) != nullptr;
    FEditName->setEnabled(selected);
    FAlarmEdit->setEnabled(selected);
}

// The list's own edit triggers are off, so this call is what opens the editor, for the action and
// the double click alike.
void TPSUAlarmFrame::EditName()
{
    const QList<QTreeWidgetItem*> selected = FList->selectedItems();
    if (!selected.isEmpty())
        FList->editItem(selected.front(), pacName);
}

// Handles a finished edit and writes it into the model at once, without waiting for the window to
// save. Changes in other columns and rows without a channel are ignored.
void TPSUAlarmFrame::NameEdited(QTreeWidgetItem* item, int column)
{
    TChannel* channel = ChannelOfRow(*item);
    if (column != pacName || !channel)
        return;
    channel->SetCaption(item->text(pacName));
    {
        // The caption is read back so that the row shows what the channel holds, should it differ
        // from the typed text. Unblocked, this setText could raise itemChanged and enter
        // NameEdited again.
        const QSignalBlocker silent(FList);
        item->setText(pacName, channel->GetCaption());
    }
    // The callback is optional, and calling an empty std::function would throw.
    if (OnChannelNameChanged)
        OnChannelNameChanged();
}

void TPSUAlarmFrame::EditAlarm()
{
    TChannel* channel = SingleSelectedChannel(*FList);
    if (!channel)
        return;
    TPSUAlarmDialog dialog;
    dialog.SetAlarmChannel(channel);
    ExecDialog(dialog);
    // The dialog's result is not looked at: the rows are rebuilt in either case, and FillList
    // selects the same channel again.
    FillList();
}

// ---- TConfigFormQ77_20 -------------------------------------------------------------------------

TConfigFormQ77_20::TConfigFormQ77_20(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FStatusTimer(new QTimer(this)),
      FNotice(new QLabel(PsuText("Connect to the bus to display the status"))), FMode(PsuValueLabel("lblMode")),
      FOperationTime(PsuValueLabel("lblOperationTime"))
{
    setObjectName(QStringLiteral("TConfigFormQ77_20"));
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pcMain"));
    SetHeadPageControl(pages);

    // The position in these two lists is the first index into FReadings; StatusChanged walks its
    // channels in the same order: PSU 1, PSU 2, output.
    const QStringList supplies{PsuText("PSU 1"), PsuText("PSU 2"), PsuText("PSU out")};
    const QStringList supplyNames{QStringLiteral("Psu1"), QStringLiteral("Psu2"), QStringLiteral("PsuOut")};

    auto* setup = new TPsuSetupPage;

    auto* reporting = new QWidget;
    auto* reportingLayout = new QVBoxLayout(reporting);
    FNotice->setObjectName(QStringLiteral("lblNotice"));
    // Stays hidden until StatusChanged finds out whether the installation is online.
    FNotice->hide();
    reportingLayout->addWidget(FNotice);
    auto* general = new QGridLayout;
    general->addWidget(new QLabel(PsuText("Mode")), 0, 0);
    general->addWidget(FMode, 0, 1);
    general->addWidget(new QLabel(PsuText("Operation time")), 1, 0);
    general->addWidget(FOperationTime, 1, 1);
    general->addWidget(new QLabel(PsuText("hours")), 1, 2);
    // The empty fourth column takes the spare width, which keeps caption, value and unit together
    // on the left.
    general->setColumnStretch(3, 1);
    reportingLayout->addLayout(general);
    auto* readings = new QHBoxLayout;
    // The row is the second index into FReadings and has to match the order of the numbers array
    // in StatusChanged.
    const QStringList rowTexts{PsuText("Load percentage"), PsuText("Voltage"), PsuText("Amperage"), PsuText("Wattage")};
    const QStringList rowNames{QStringLiteral("Load"), QStringLiteral("Voltage"), QStringLiteral("Amperage"),
                               QStringLiteral("Wattage")};
    const QStringList units{QStringLiteral("%"), QStringLiteral("mV"), QStringLiteral("mA"), QStringLiteral("mW")};
    for (int p = 0; p < 3; ++p) {
        auto* box = new QGroupBox(supplies[p]);
        auto* rows = new QGridLayout(box);
        for (int r = 0; r < 4; ++r) {
            // A reference to the array slot, so the assignment below stores the label where
            // StatusChanged looks for it.
            QLabel*& value = FReadings[std::size_t(p)][std::size_t(r)];
            // The first label becomes lblPsu1Load, the last one lblPsuOutWattage.
            value = PsuValueLabel(QStringLiteral("lbl%1%2").arg(supplyNames[p], rowNames[r]));
            rows->addWidget(new QLabel(rowTexts[r]), r, 0);
            rows->addWidget(value, r, 1);
            rows->addWidget(new QLabel(units[r]), r, 2);
        }
        readings->addWidget(box);
    }
    reportingLayout->addLayout(readings);
    reportingLayout->addStretch();

    auto* alarms = new TPSUAlarmFrame;
    pages->addTab(setup, PsuText("Setup"));
    pages->addTab(reporting, PsuText("Reporting"));
    pages->addTab(alarms, PsuText("Alarms"));
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    // The reporting tab is a plain widget and is not declared; StatusChanged fills its labels
    // directly.
    DeclarePart(setup, setup);
    DeclarePart(alarms, alarms);

    FStatusTimer->setObjectName(QStringLiteral("RequestStatusPacketTimer"));
    connect(FStatusTimer, &QTimer::timeout, this, [this] { RequestStatusPacketTimerTimer(); });
    // The first request goes out one interval after construction, not immediately.
    FStatusTimer->start(StatusInterval);
}

void TConfigFormQ77_20::StatusChanged(const TStatusSource& source)
{
    // A module that belongs to no installation counts as offline.
    const bool online = Module().Quorix() && Module().Quorix()->Online();
    // Offline the readings keep their last texts.
    FNotice->setVisible(!online);
    // The window's own dispatch after loading brings no reading: until the module's first answer
    // the values stay "-" rather than show the model's zeros.
    if (!online || !source.Module)
        return;
    const auto& psu = dynamic_cast<const TKMQ04_20&>(Module());
    FMode->setText(PsuModeText(psu.Mode()));
    FOperationTime->setText(QString::number(psu.OperationTime()));
    const std::array<TPSUChannel, 3> channels{TPSUChannel::psuChannel1, TPSUChannel::psuChannel2,
                                              TPSUChannel::psuChannelOut};
    for (std::size_t p = 0; p < channels.size(); ++p) {
        const TPSUValue& value = psu.PsuValues().GetValue(channels[p]);
        const std::array<uint32_t, 4> numbers{value.LoadPct, value.Voltage, value.Amperage, value.Wattage};
        for (std::size_t r = 0; r < numbers.size(); ++r)
            FReadings[p][r]->setText(QString::number(numbers[r]));
    }
}

void TConfigFormQ77_20::hideEvent(QHideEvent* event)
{
    // Stopped before the base class handles the event, so no further timeout asks for a status.
    FStatusTimer->stop();
    TConfigForm::hideEvent(event);
}

// Only sends the request; the readings come later, through StatusChanged.
void TConfigFormQ77_20::RequestStatusPacketTimerTimer()
{
    Module().RequestStatus();
}

} // namespace Quorix
