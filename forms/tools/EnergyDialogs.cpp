/*
 * Two modal dialogs that edit one energy counter or one energy consumer on behalf of a caller.
 * Both take the eligible channels and, when editing, the current entry; they read that entry in
 * the constructor and do not write to it. The caller fetches the choices through the getters after
 * the dialog was accepted and stores them itself. In the counter dialog the lists hold integer
 * values in Qt::UserRole, and choosing a meter refills the types and moves the pulse row. In the
 * consumer dialog the channel supplies the name until one was typed.
 */
#include "forms/tools/EnergyDialogs.h"

#include "forms/common/DialogButtons.h"
#include "forms/tools/EnergyTexts.h"

#include "app/QxApp/EditRules.h"
#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Texts/CounterTexts.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/EnergyCounter/Table.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace Quorix {

namespace {

constexpr const char* EnergyDialogsContext = "QxEnergyWizard";

// Takes two grid rows, the caption in row and the list in row + 1, so the lists of the second line
// start at row 2.
QListWidget* AddListBox(QGridLayout& grid, QDialog& dialog, int row, int column, const QString& caption,
                        const char* name)
{
    grid.addWidget(new QLabel(caption, &dialog), row, column);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    grid.addWidget(list, row + 1, column);
    return list;
}

// The row whose item holds value; -1 when none does.
int RowOfValue(const QListWidget& list, int value)
{
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->data(Qt::UserRole).toInt() == value)
            return row;
    return -1;
}

// Constructing the item with the list as parent appends it and hands it to the list, so there is
// no separate add or delete.
void AddValueItem(QListWidget& list, const QString& text, int value)
{
    auto* item = new QListWidgetItem(text, &list);
    item->setData(Qt::UserRole, value);
}

// The value of the selected row, or fallback when no row is selected.
int SelectedValue(const QListWidget& list, int fallback)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? fallback : selected.first()->data(Qt::UserRole).toInt();
}

// The old selection is cleared before the range check, so row -1, as RowOfValue returns for an
// unknown value, leaves the list without a selection.
void SelectRow(QListWidget& list, int row)
{
    list.clearSelection();
    if (row < 0 || row >= list.count())
        return;
    list.setCurrentRow(row);
    list.scrollToItem(list.item(row));
}

} // namespace

// The parameter is moved from in the initializer list, so the body has to use FChannels.
TEnergyCounterSelectionDialog::TEnergyCounterSelectionDialog(QWidget* owner, std::vector<TChannel*> channels,
                                                             const TEnergyCounterSelection* current)
    : QDialog(owner), FChannels(std::move(channels))
{
    setObjectName(QStringLiteral("EnergyCounterSelectionDialog"));
    setWindowTitle(Tr(EnergyDialogsContext, "Energy Counter Selection"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    FPresets = AddListBox(*grid, *this, 0, 0, Tr(EnergyDialogsContext, "Select the energy counter"), "lstPresets");
    FTable = AddListBox(*grid, *this, 0, 1, QString(), "lstCounterTable");
    FTypes = AddListBox(*grid, *this, 2, 0, Tr(EnergyDialogsContext, "Select the type"), "lstTypes");
    FChannelList = AddListBox(*grid, *this, 2, 1, Tr(EnergyDialogsContext, "Select the channel"), "lstChannels");
    layout->addLayout(CreateOkCancelRow(*this, Tr(EnergyDialogsContext, "OK"), Tr(EnergyDialogsContext, "Cancel")));

    const auto presets = EnergyCounterPresets();
    for (int i = 0; i < int(presets.size()); ++i)
        AddValueItem(*FPresets, presets[std::size_t(i)].Caption, i);
    // The table entry is shown through a temporary settings object, so the text comes from the
    // same formatter as other settings. The item's value is the table index, not the factor or the
    // pulses.
    for (int i = 0; i < EnergyCounterTableSize; ++i) {
        const TEnergyCounterTableValue& entry = EnergyCounterTable()[std::size_t(i)];
        TEnergyCounterSettings settings(TEnergyCounterPulseType::cptRegular);
        settings.SetUnitType(TEnergyCounterUnit::cuKilowatt);
        settings.SetFactor(entry.Factor);
        settings.SetPulses(entry.Pulses);
        AddValueItem(*FTable, FormatPulsesPerUnit(settings), i);
    }
    // The count is taken before the item is added, so the first channel gets 0, the second 1, and
    // the value is the index into FChannels that Selection uses.
    for (TChannel* channel : FChannels)
        AddValueItem(*FChannelList, EnergyChannelText(*channel), FChannelList->count());
    // Must be connected before the first meter is selected below: that selection runs
    // PresetChosen, which is what fills the type list.
    connect(FPresets, &QListWidget::currentRowChanged, this, [this](int row) { PresetChosen(row); });

    if (current) {
        FStored.SetCounterPresetIndex(current->CounterPresetIndex());
        FStored.SetCounterTableIndex(current->CounterTableIndex());
        FStored.SetCounterType(current->CounterType());
        FStored.SetChannel(current->Channel());
    } else {
        FStored.SetChannel(FChannels.empty() ? nullptr : FChannels.front());
    }
    SelectRow(*FPresets, RowOfValue(*FPresets, FStored.CounterPresetIndex()));
    // Has to follow the meter's selection, because PresetChosen sets the pulse row and the first
    // type itself and would overwrite the stored ones. A new counter keeps what PresetChosen
    // picked.
    if (current) {
        SelectRow(*FTable, RowOfValue(*FTable, FStored.CounterTableIndex()));
        SelectRow(*FTypes, RowOfValue(*FTypes, int(FStored.CounterType())));
    }
    const auto channel = std::find(FChannels.begin(), FChannels.end(), FStored.Channel());
    SelectRow(*FChannelList, channel == FChannels.end() ? -1 : int(channel - FChannels.begin()));
    resize(760, 520);
}

// Row -1, which Qt reports when no row is current, leaves the table and the types as they are.
void TEnergyCounterSelectionDialog::PresetChosen(int row)
{
    const auto presets = EnergyCounterPresets();
    if (row < 0 || row >= int(presets.size()))
        return;
    const TEnergyCounterPresetValue& preset = presets[std::size_t(row)];
    // Read before SelectRow clears the selection, so that PresetTableIndex can take the row chosen
    // so far into account; -1 stands for none.
    const int previous = SelectedValue(*FTable, -1);
    SelectRow(*FTable, PresetTableIndex(preset, previous));
    // A meter of the list fixes its pulses; the generic meters take any row.
    FTable->setEnabled(!preset.IsPreset);
    FTypes->clear();
    for (TEnergyCounterType type : CounterTypesOf(preset))
        AddValueItem(*FTypes, CounterTypeText(type), int(type));
    SelectRow(*FTypes, 0);
}

// A list without a selected row falls back to FStored. Editing a counter whose stored type is not
// among the meter's types thus returns that type unchanged unless a row is picked.
std::unique_ptr<TEnergyCounterSelection> TEnergyCounterSelectionDialog::Selection() const
{
    auto selection = std::make_unique<TEnergyCounterSelection>();
    selection->SetCounterPresetIndex(SelectedValue(*FPresets, FStored.CounterPresetIndex()));
    selection->SetCounterTableIndex(SelectedValue(*FTable, FStored.CounterTableIndex()));
    selection->SetCounterType(TEnergyCounterType(SelectedValue(*FTypes, int(FStored.CounterType()))));
    const int channel = SelectedValue(*FChannelList, -1);
    selection->SetChannel(channel >= 0 ? FChannels[std::size_t(channel)] : FStored.Channel());
    return selection;
}

TEnergyConsumerSelectionDialog::TEnergyConsumerSelectionDialog(QWidget* owner, std::vector<TChannel*> channels,
                                                               const TEnergyConsumerSelection* current)
    : QDialog(owner), FChannels(std::move(channels))
{
    setObjectName(QStringLiteral("EnergyConsumerSelectionDialog"));
    setWindowTitle(Tr(EnergyDialogsContext, "Energy Consumer Selection"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(Tr(EnergyDialogsContext, "Setup a consumer you wish to use"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    FChannel = new QComboBox(this);
    FChannel->setObjectName(QStringLiteral("cmbChannel"));
    for (TChannel* channel : FChannels)
        FChannel->addItem(EnergyChannelText(*channel));
    form->addRow(Tr(EnergyDialogsContext, "Channel"), FChannel);
    FName = new QLineEdit(this);
    FName->setObjectName(QStringLiteral("txtName"));
    form->addRow(Tr(EnergyDialogsContext, "Consumer name"), FName);
    FConsumption = new QSpinBox(this);
    FConsumption->setObjectName(QStringLiteral("txtConsumption"));
    FConsumption->setRange(0, std::numeric_limits<int>::max());
    FConsumption->setSuffix(QStringLiteral(" W"));
    form->addRow(Tr(EnergyDialogsContext, "Energy consumption"), FConsumption);
    layout->addStretch(1);
    layout->addLayout(CreateOkCancelRow(*this, Tr(EnergyDialogsContext, "OK"), Tr(EnergyDialogsContext, "Cancel")));

    if (current) {
        const auto channel = std::find(FChannels.begin(), FChannels.end(), current->Channel());
        FChannel->setCurrentIndex(channel == FChannels.end() ? -1 : int(channel - FChannels.begin()));
        // The stored value is unsigned and the spin box takes int: 3000000000 would turn negative
        // in a plain cast and is shown as 2147483647 instead.
        FConsumption->setValue(int(std::min<uint32_t>(current->Consumption(), std::numeric_limits<int>::max())));
    }
    // Runs before the stored name is set, so the name rules of the channel are attached first and
    // the caption it fills in is then replaced by the stored name. Setting FNameTyped keeps that
    // name when another channel is chosen later.
    ChannelChosen();
    if (current) {
        FName->setText(current->Caption());
        FNameTyped = true;
    }
    connect(FChannel, &QComboBox::currentIndexChanged, this, [this] { ChannelChosen(); });
    // textEdited comes from the user's typing and not from setText, so the captions filled in by
    // ChannelChosen do not count as typed.
    connect(FName, &QLineEdit::textEdited, this, [this] { FNameTyped = true; });
    resize(520, 180);
}

void TEnergyConsumerSelectionDialog::ChannelChosen()
{
    const TChannel* channel = Channel();
    if (!channel)
        return;
    // Attached anew for each chosen channel, since the caption size is a property of the channel.
    AttachNameRules(*FName, channel->CaptionSize());
    if (!FNameTyped)
        FName->setText(channel->GetCaption());
}

// Null when the box has no current item, as when an edited consumer's channel is not among the
// eligible ones.
TChannel* TEnergyConsumerSelectionDialog::Channel() const
{
    const int index = FChannel->currentIndex();
    return index >= 0 && index < int(FChannels.size()) ? FChannels[std::size_t(index)] : nullptr;
}

QString TEnergyConsumerSelectionDialog::Caption() const
{
    return FName->text();
}

uint32_t TEnergyConsumerSelectionDialog::Consumption() const
{
    return uint32_t(FConsumption->value());
}

// Stops at the first missing entry and returns without calling the base, so the dialog stays open
// with its input.
void TEnergyConsumerSelectionDialog::accept()
{
    if (FName->text().isEmpty()) {
        ShowError(Tr(EnergyDialogsContext, "Please insert a name for the consumer."));
        return;
    }
    if (FConsumption->value() == 0) {
        ShowError(Tr(EnergyDialogsContext, "Please insert a consumption value for the consumer."));
        return;
    }
    QDialog::accept();
}

} // namespace Quorix
