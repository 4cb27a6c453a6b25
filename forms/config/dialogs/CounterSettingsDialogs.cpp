/*
 * Lets the user edit a channel's energy counter through three dialogs: one picks pulses from a
 * fixed table, one takes typed pulses, and one sends a new total to the module. A dialog is built
 * empty and needs SetChannel before use, because that call finds the channel's settings object and
 * loads the widgets from it. The two configuration dialogs then work on widget state alone and
 * write unit, factor and pulses back in accept, where zero pulses stand for a disabled counter.
 * The consumption dialog leaves those settings unchanged, follows the channel's status through a
 * link and sends its value from Apply.
 */
#include "forms/config/dialogs/CounterSettingsDialogs.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/Named.h"
#include "forms/config/rules/CounterRules.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Texts/CounterTexts.h"
#include "Quorix/EnergyCounter/Power.h"
#include "Quorix/EnergyCounter/Table.h"
#include "Quorix/EnergyMonitoring/Counter.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace Quorix {

namespace {

const char* const SettingsContext = "PowerSettingsDialog";
const char* const ConsumptionContext = "SetConsumptionDialog";
// The largest unsigned 32-bit number, 2^32 - 1, which a double holds exactly.
constexpr double LargestCounterValue = 4294967295.0;

// Each entry carries its unit's enum value as item data. The dialogs find and read entries through
// that data, so neither the translated caption nor the position matters, even after the extended
// dialog has removed the wind speed entry.
QComboBox* UnitList()
{
    auto* combo = Named(new QComboBox, "cbUnitType");
    for (auto unit : {TEnergyCounterUnit::cuLiter, TEnergyCounterUnit::cuCubicMeter, TEnergyCounterUnit::cuKilowatt,
                      TEnergyCounterUnit::cuWindSpeed})
        combo->addItem(CounterUnitText(unit), int(unit));
    return combo;
}

// The presets button with one menu item per meter preset, in preset order; chosen gets the preset.
QToolButton* PresetsButton(QWidget* owner, const std::function<void(const TEnergyCounterPresetValue&)>& chosen)
{
    auto* button = Named(new QToolButton, "btnPresets");
    button->setText(Tr(SettingsContext, "Presets"));
    button->setPopupMode(QToolButton::InstantPopup);
    // A tool button does not take ownership of its menu, so the menu gets the dialog as parent and
    // is deleted with it.
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("pmPresets"));
    for (const TEnergyCounterPresetValue& preset : EnergyCounterPresets()) {
        QAction* item = menu->addAction(preset.Caption);
        // The lambda keeps its own copies of chosen and preset, since it runs long after the
        // loop's reference is gone. With owner as the context object, the connection ends when the
        // dialog is destroyed.
        QObject::connect(item, &QAction::triggered, owner, [chosen, preset] { chosen(preset); });
    }
    button->setMenu(menu);
    return button;
}

} // namespace

// The pointer form of dynamic_cast yields null for a channel without the interface, and that
// becomes an exception, so callers get a usable reference or none. The dialogs keep the address of
// the result and write through it, so the channel has to outlive their use of it.
TEnergyCounterSettings& CounterSettingsOf(TChannel& channel)
{
    auto* settings = dynamic_cast<IEnergyCounterSettings*>(&channel);
    if (!settings)
        throw Exception(Tr(SettingsContext, "Channel does not support IEnergyCounterSettings"));
    return settings->GetEnergyCounterSettings();
}

TPowerSettingsDialog::TPowerSettingsDialog()
    : FEnabled(Named(new QCheckBox(Tr(SettingsContext, "Enabled")), "chkEnabled")), FUnitType(UnitList()),
      FPulses(Named(new QComboBox, "cbPulses")),
      FPresets(PresetsButton(this, [this](const TEnergyCounterPresetValue& preset) { PresetChosen(preset); })),
      FWindSpeedNote(Named(new QLabel(Tr(SettingsContext, "Note: For wind speed (m/s), pulse values are internally "
                                                          "multiplied by 100 to support fractional values.")),
                           "lblWindSpeedNote"))
{
    setObjectName(QStringLiteral("TPowerSettingsDialog"));
    setWindowTitle(Tr(SettingsContext, "Counter configuration"));
    FWindSpeedNote->setWordWrap(true);
    FWindSpeedNote->hide();
    FPulses->setMaxVisibleItems(20);
    auto* grid = new QGridLayout;
    grid->addWidget(FEnabled, 0, 0, 1, 3);
    grid->addWidget(new QLabel(Tr(SettingsContext, "Unit")), 1, 0);
    grid->addWidget(FUnitType, 1, 1);
    grid->addWidget(FPresets, 1, 2);
    grid->addWidget(new QLabel(Tr(SettingsContext, "Pulses")), 2, 0);
    grid->addWidget(FPulses, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(FWindSpeedNote);
    layout->addStretch(1);
    layout->addLayout(CreateOkCancelRow(*this, Tr(SettingsContext, "&Ok"), Tr(SettingsContext, "&Cancel")));
    setMinimumWidth(460);
    // The box starts unticked and toggled fires only on a change, so loading a disabled counter
    // emits nothing. The widgets therefore have to start disabled here to match.
    for (QWidget* bound : std::initializer_list<QWidget*>{FUnitType, FPulses, FPresets}) {
        bound->setEnabled(false);
        connect(FEnabled, &QCheckBox::toggled, bound, &QWidget::setEnabled);
    }
    connect(FUnitType, &QComboBox::currentIndexChanged, this, [this] { UnitChanged(); });
}

// Loads the stored settings in a fixed order: the unit first, then the pulse rows that are worded
// for that unit, then the selected row. If the channel has no counter settings, the exception
// leaves both pointers as they were.
void TPowerSettingsDialog::SetChannel(TChannel* channel)
{
    FCounterSettings = &CounterSettingsOf(*channel);
    FChannel = channel;
    FEnabled->setChecked(FCounterSettings->Pulses() > 0);
    {
        // Without the blocker a changed unit would fill the pulse list here and again below. The
        // explicit call is the one to rely on, because an unchanged index emits no signal and the
        // list would stay empty.
        const QSignalBlocker silent(FUnitType);
        FUnitType->setCurrentIndex(FUnitType->findData(int(FCounterSettings->UnitType())));
    }
    UnitChanged();
    // Has to follow UnitChanged, which clears the list. A stored factor and pulses pair that the
    // table lacks gives a negative index, and the first row is shown instead.
    const int index = FindPowerSettingIndex(FCounterSettings->Factor(), FCounterSettings->Pulses());
    FPulses->setCurrentIndex(index < 0 ? 0 : index);
}

// Rewrites the pulse rows in the wording of the selected unit. Row n is entry n of
// EnergyCounterTable; accept and FindPowerSettingIndex rely on that match, so rows must not be
// sorted, filtered or added separately.
void TPowerSettingsDialog::UnitChanged()
{
    // Read before clear, which resets the index to -1. The unit changes only the wording, so the
    // same index still means the same factor and pulses afterwards.
    const int selected = FPulses->currentIndex();
    const auto unit = TEnergyCounterUnit(FUnitType->currentData().toInt());
    FPulses->clear();
    // A scratch object that exists to be formatted. The channel's own settings stay untouched
    // until accept.
    TEnergyCounterSettings line(TEnergyCounterPulseType::cptRegular);
    line.SetUnitType(unit);
    for (const TEnergyCounterTableValue& entry : EnergyCounterTable()) {
        line.SetFactor(entry.Factor);
        line.SetPulses(entry.Pulses);
        FPulses->addItem(FormatPulsesPerUnit(line));
    }
    FPulses->setCurrentIndex(selected);
    FWindSpeedNote->setVisible(unit == TEnergyCounterUnit::cuWindSpeed);
}

void TPowerSettingsDialog::PresetChosen(const TEnergyCounterPresetValue& preset)
{
    FUnitType->setCurrentIndex(FUnitType->findData(int(preset.UnitType)));
    // When the preset changed the unit, the signal has already refilled the list. Doing it again
    // yields the same rows and the same selected index, so the repeat does no harm.
    UnitChanged();
    // A preset whose pulses the table lacks keeps the entry that was selected.
    const int index = FindPowerSettingIndex(preset.Factor, int(preset.Pulses));
    if (index >= 0)
        FPulses->setCurrentIndex(index);
}

// Writes the widgets to the channel's settings. The unit is stored even when the counter is
// disabled, so it is shown again the next time the dialog opens.
void TPowerSettingsDialog::accept()
{
    FCounterSettings->SetUnitType(TEnergyCounterUnit(FUnitType->currentData().toInt()));
    const int index = FPulses->currentIndex();
    // The index is -1 when no row is selected. The range check keeps it from reaching the table,
    // and such a case is stored as a disabled counter.
    if (FEnabled->isChecked() && index >= 0 && index < EnergyCounterTableSize) {
        const TEnergyCounterTableValue& entry = EnergyCounterTable()[std::size_t(index)];
        FCounterSettings->SetFactor(entry.Factor);
        FCounterSettings->SetPulses(entry.Pulses);
    } else {
        // Zero pulses are what SetChannel reads back as an unticked box.
        FCounterSettings->SetPulses(0);
        FCounterSettings->SetFactor(TEnergyCounterFactor::ef0_01);
    }
    QDialog::accept();
}

TPowerSettingsExtendedDialog::TPowerSettingsExtendedDialog()
    : FEnabled(Named(new QCheckBox(Tr(SettingsContext, "Enabled")), "chkEnabled")), FUnitType(UnitList()),
      FPulses(Named(new QSpinBox, "txtPulses")),
      FPulsesHundredths(Named(new QLabel(Tr(SettingsContext, "in hundredths (100 = 1 pulse)")), "lblPulsesHundredths")),
      FWindSpeedPulses(Named(new QLineEdit(QStringLiteral("0.00")), "txtWindSpeedPulses")),
      FPulsesPerUnit(Named(new QLabel(Tr(SettingsContext, "Pulses/unit")), "lblPulsesPerUnit")),
      FPresets(PresetsButton(this, [this](const TEnergyCounterPresetValue& preset) { PresetChosen(preset); }))
{
    setObjectName(QStringLiteral("TPowerSettingsExtendedDialog"));
    setWindowTitle(Tr(SettingsContext, "Counter configuration"));
    // Zero is left out because it means a disabled counter, which the tick box expresses. The
    // upper end is the largest value that survives the uint16_t cast in ReadControls.
    FPulses->setRange(1, 0xFFFF);
    FPulses->setValue(1);
    FWindSpeedPulses->hide();
    auto* pulses = new QHBoxLayout;
    pulses->addWidget(FPulses, 1);
    pulses->addWidget(FPulsesHundredths);
    pulses->addWidget(FWindSpeedPulses, 1);
    auto* grid = new QGridLayout;
    grid->addWidget(FEnabled, 0, 0, 1, 3);
    grid->addWidget(new QLabel(Tr(SettingsContext, "Unit")), 1, 0);
    grid->addWidget(FUnitType, 1, 1);
    grid->addWidget(FPresets, 1, 2);
    grid->addWidget(new QLabel(Tr(SettingsContext, "Pulses")), 2, 0);
    grid->addLayout(pulses, 2, 1, 1, 2);
    grid->addWidget(FPulsesPerUnit, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(CreateOkCancelRow(*this, Tr(SettingsContext, "&Ok"), Tr(SettingsContext, "&Cancel")));
    setMinimumWidth(420);
    for (QWidget* bound :
         std::initializer_list<QWidget*>{FUnitType, FPulses, FPulsesHundredths, FWindSpeedPulses, FPresets, FPulsesPerUnit}) {
        bound->setEnabled(false);
        connect(FEnabled, &QCheckBox::toggled, bound, &QWidget::setEnabled);
    }
    connect(FUnitType, &QComboBox::currentIndexChanged, this, [this] { UnitChanged(); });
    // Uses clicked because setChecked does not emit it: while SetChannel is still loading the
    // other fields, no refresh runs from here. SetChannel gets its refresh from UnitChanged
    // instead.
    connect(FEnabled, &QCheckBox::clicked, this, [this] { RefreshPulsesPerUnit(); });
    connect(FPulses, &QSpinBox::valueChanged, this, [this] { RefreshPulsesPerUnit(); });
    connect(FWindSpeedPulses, &QLineEdit::textChanged, this, [this] { RefreshPulsesPerUnit(); });
}

// Loads the stored values with signals held back, shows the fields that fit the unit, and then
// limits units and presets to what the module's build offers.
void TPowerSettingsExtendedDialog::SetChannel(TChannel* channel)
{
    FCounterSettings = &CounterSettingsOf(*channel);
    FChannel = channel;
    const TEnergyCounterUnit unit = FCounterSettings->UnitType();
    FEnabled->setChecked(FCounterSettings->Pulses() > 0);
    {
        // Each of these setters would otherwise refresh the pulses per unit text while the fields
        // hold a mix of old and new values. A disabled counter's 0 is raised to 1 by the spin box
        // range, so ticking the box starts from a valid number.
        const QSignalBlocker silentUnit(FUnitType);
        const QSignalBlocker silentPulses(FPulses);
        const QSignalBlocker silentWind(FWindSpeedPulses);
        FUnitType->setCurrentIndex(FUnitType->findData(int(unit)));
        if (unit == TEnergyCounterUnit::cuWindSpeed)
            FWindSpeedPulses->setText(WindSpeedPulsesText(FCounterSettings->Pulses()));
        else
            FPulses->setValue(FCounterSettings->Pulses());
    }
    UnitChanged();
    const bool windSpeed = channel->Parent().Build() >= FirstWindSpeedBuild;
    if (!windSpeed) {
        // Removing the current entry makes the combo box select a neighbour, which would signal a
        // unit the user did not choose. The blocker hides that step, and index -1 then makes
        // SelectedUnit fall back to the stored unit.
        const QSignalBlocker silent(FUnitType);
        FUnitType->removeItem(FUnitType->findData(int(TEnergyCounterUnit::cuWindSpeed)));
        // A stored wind-speed unit shows no entry and is kept.
        if (unit == TEnergyCounterUnit::cuWindSpeed)
            FUnitType->setCurrentIndex(-1);
    }
    // PresetsButton adds the actions in preset order, so action i belongs to preset i. Presets for
    // wind speed are greyed out where the unit list lacks that unit.
    const QList<QAction*> items = FPresets->menu()->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setEnabled(windSpeed || EnergyCounterPresets()[std::size_t(i)].UnitType != TEnergyCounterUnit::cuWindSpeed);
}

TEnergyCounterUnit TPowerSettingsExtendedDialog::SelectedUnit() const
{
    // A stored wind-speed unit of an older module keeps its (now hidden) entry's value.
    return FUnitType->currentIndex() < 0 ? FCounterSettings->UnitType()
                                          : TEnergyCounterUnit(FUnitType->currentData().toInt());
}

// Turns the widgets into a separate settings object, used both for the live text and for accept.
// The factor is fixed at ef0_01, so the spin box counts hundredths: 250 stands for 2.5 pulses. An
// unticked box gives 0 pulses and no error, whatever the wind speed field contains.
TEnergyCounterSettings TPowerSettingsExtendedDialog::ReadControls(QString* error) const
{
    TEnergyCounterSettings settings(TEnergyCounterPulseType::cptExtended);
    settings.SetUnitType(SelectedUnit());
    settings.SetFactor(TEnergyCounterFactor::ef0_01);
    if (!FEnabled->isChecked())
        settings.SetPulses(0);
    else if (settings.UnitType() == TEnergyCounterUnit::cuWindSpeed) {
        // The pulses are taken over even if the text was refused, so a caller that is about to
        // store them has to check error first.
        const TWindSpeedPulses wind = WindSpeedPulses(FWindSpeedPulses->text());
        settings.SetPulses(wind.Pulses);
        if (error)
            *error = wind.Error;
    } else
        settings.SetPulses(uint16_t(FPulses->value()));
    return settings;
}

// Swaps between the spin box with its hundredths label and the wind speed field. Both keep their
// contents while hidden, so switching the unit back brings the earlier entry back.
void TPowerSettingsExtendedDialog::UnitChanged()
{
    const bool windSpeed = SelectedUnit() == TEnergyCounterUnit::cuWindSpeed;
    FPulses->setVisible(!windSpeed);
    FPulsesHundredths->setVisible(!windSpeed);
    FWindSpeedPulses->setVisible(windSpeed);
    RefreshPulsesPerUnit();
}

// Runs on each edit and passes no error pointer, so half-typed wind speeds are not reported until
// accept. Zero pulses, as with an unticked box, show a dash.
void TPowerSettingsExtendedDialog::RefreshPulsesPerUnit()
{
    const TEnergyCounterSettings settings = ReadControls();
    FPulsesPerUnit->setText(settings.Pulses() != 0 ? FormatPulsesPerUnit(settings) : QStringLiteral("-"));
}

void TPowerSettingsExtendedDialog::PresetChosen(const TEnergyCounterPresetValue& preset)
{
    // The value goes in before the unit, so that the refresh caused by the unit change already
    // works with the preset's pulses. A wind speed preset fills the text field, the others the
    // spin box.
    if (preset.UnitType == TEnergyCounterUnit::cuWindSpeed)
        FWindSpeedPulses->setText(WindSpeedPulsesText(preset.PulsesAtFactor1));
    else
        FPulses->setValue(int(preset.PulsesAtFactor1));
    FUnitType->setCurrentIndex(FUnitType->findData(int(preset.UnitType)));
    UnitChanged();
}

// Checks before writing: a refused wind speed shows its message and returns with the dialog still
// open and the channel's settings unchanged.
void TPowerSettingsExtendedDialog::accept()
{
    QString error;
    const TEnergyCounterSettings settings = ReadControls(&error);
    if (!error.isEmpty()) {
        ShowError(error);
        return;
    }
    FCounterSettings->SetUnitType(settings.UnitType());
    FCounterSettings->SetPulses(settings.Pulses());
    FCounterSettings->SetFactor(settings.Factor());
    QDialog::accept();
}

TSetConsumptionDialog::TSetConsumptionDialog()
    : FValuePanel(Named(new QWidget, "pnlValue")),
      FPower(Named(new QLabel(Tr(ConsumptionContext, "Please wait...")), "lblPower")),
      FCounter(Named(new QDoubleSpinBox, "txtCounter")), FUnitType(Named(new QLabel, "lblUnitType")),
      FApply(Named(new QPushButton(Tr(ConsumptionContext, "&Apply")), "btnApply")),
      FWarningPanel(Named(new QWidget, "pnlWarning")), FWarningIcon(Named(new QLabel, "imgWarning")),
      FWarning(Named(new QLabel, "lblWarning"))
{
    setObjectName(QStringLiteral("TSetConsumptionDialog"));
    setWindowTitle(Tr(ConsumptionContext, "Set initial value of total consumption"));
    FCounter->setDecimals(3);
    FCounter->setRange(0, LargestCounterValue);
    FCounter->setKeyboardTracking(false);
    auto* value = new QGridLayout(FValuePanel);
    value->setContentsMargins(0, 0, 0, 0);
    value->addWidget(FPower, 0, 0, 1, 4);
    value->addWidget(new QLabel(Tr(ConsumptionContext, "Set to:")), 1, 0);
    value->addWidget(FCounter, 1, 1);
    value->addWidget(FUnitType, 1, 2);
    value->addWidget(FApply, 1, 3);
    value->setColumnStretch(1, 1);

    FWarningPanel->setAutoFillBackground(true);
    // The selector limits the background to the panel and spares its child labels. It works by
    // object name, so it must match the name the panel gets in the initialiser list.
    FWarningPanel->setStyleSheet(QStringLiteral("#pnlWarning { background: #dcebfa; }"));
    FWarningIcon->setPixmap(WindowPixmap(WindowPicture::Warning));
    FWarning->setWordWrap(true);
    auto* warning = new QHBoxLayout(FWarningPanel);
    warning->addWidget(FWarningIcon);
    warning->addWidget(FWarning, 1);
    FWarningPanel->hide();

    auto* header = new QLabel(Tr(ConsumptionContext, "Set initial value of total consumption"));
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(FValuePanel);
    layout->addWidget(FWarningPanel);
    layout->addStretch(1);
    layout->addWidget(CreateAcceptRow(*this, Tr(ConsumptionContext, "&Close"), QStringLiteral("btnClose")));
    setMinimumWidth(460);
    connect(FApply, &QPushButton::clicked, this, [this] { Apply(); });
}

// Both interfaces are looked up before FChannel is set. On a new dialog a failed lookup thus
// leaves FChannel null, and Apply does nothing.
void TSetConsumptionDialog::SetChannel(TChannel* channel)
{
    FCounterSettings = &CounterSettingsOf(*channel);
    auto* power = dynamic_cast<IEnergyCounterPower*>(channel);
    if (!power)
        throw Exception(Tr(ConsumptionContext, "Channel does not support IEnergyCounterPower"));
    FPowerSettings = &power->GetEnergyCounterPower();
    FChannel = channel;
    // The frame carries the count in 32 bits: the box stops at the largest value it takes whole.
    const double perUnit = TypedUnitFactor() * CounterValueScale(channel->Parent().TypeId(),
                                                                  dynamic_cast<IEnergyCounterSettings*>(channel));
    // Rounds down to the three decimals of the box, since rounding up could pass the limit. With a
    // perUnit of 10000, the quotient 429496.7295 becomes 429496.729; 429496.730 would need
    // 4294967300, above 4294967295. A scale of zero or less skips the division.
    FCounter->setMaximum(perUnit > 0 ? std::floor(LargestCounterValue / perUnit * 1000) / 1000 : LargestCounterValue);
    // Follows setMaximum because the box clips a value to the range in force at that moment.
    FCounter->setValue(FPowerSettings->Energy());
    FUnitType->setText(CounterUnitText(FCounterSettings->UnitType()));
    RefreshPower();

    TModule& module = channel->Parent();
    QString text;
    QString hint;
    // An offline bus is tested first and hides the synchronize warning. Either text shows the
    // warning panel and disables the value panel, and Apply with it.
    if (!module.Quorix() || !module.Quorix()->Online())
        text = hint = Tr(ConsumptionContext, "Connect to the bus to display the status");
    else if (module.HasChanges()) {
        text = Tr(ConsumptionContext, "Synchronize required");
        hint = Tr(ConsumptionContext, "Make sure you synchronize the module before using the counter!");
    }
    FWarning->setText(text);
    FWarningIcon->setToolTip(hint);
    FWarningPanel->setVisible(!text.isEmpty());
    FValuePanel->setEnabled(text.isEmpty());

    TChannelLink link;
    // The callback captures this, so the link must not outlive the dialog. FLink owns the holder
    // for that reason, and another SetChannel replaces it.
    link.OnStatusChanged = [this](TChannel*) { RefreshPower(); };
    FLink = std::make_unique<TChannelLinkHolder>(channel->Links(), std::move(link));
}

void TSetConsumptionDialog::RefreshPower()
{
    FPower->setText(Tr(ConsumptionContext, "Current value") +
                    Format(QStringLiteral(": %s"), {FormatCounterEnergy(*FCounterSettings, *FPowerSettings)}));
}

// Sends the typed value after a confirmation. The label is not touched here; it is rewritten when
// the channel next reports a status change.
void TSetConsumptionDialog::Apply()
{
    if (!FChannel)
        return;
    const TModalResult answer = AskConfirmation(Tr(ConsumptionContext, "Reset energy counters to the specified value?"), false);
    if (answer != TModalResult::mrYes && answer != TModalResult::mrOk)
        return;
    Tx_SetCounterValue(*FChannel, FCounter->value() * TypedUnitFactor());
}

// SetChannel uses this factor for the upper limit and Apply for the value sent, so both stay in
// step. For an extended counter in kilowatts, a typed 2.5 is sent as 2500; other units and regular
// counters pass unchanged.
double TSetConsumptionDialog::TypedUnitFactor() const
{
    // The 8-input module counts kilowatt-hours in watt-hours.
    return FCounterSettings->UnitType() == TEnergyCounterUnit::cuKilowatt &&
                   FCounterSettings->PulseType() == TEnergyCounterPulseType::cptExtended
               ? 1000
               : 1;
}

} // namespace Quorix
