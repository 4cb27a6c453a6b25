/*
 * Shows and edits the thermostat channel of a touch panel: its name, its heater and cooler
 * presets, and its advanced settings with the sleep time. TThermostatPart finds the channel when a
 * module is assigned, and the three frames bind their controls directly to that channel's settings
 * in BindFields, so the assignment has to come first. Its UpdateActions locks a frame's control
 * panel and tells why while the thermostat has no address or a frame gives another reason. The
 * free functions for spin boxes, sleep time and radio pairs do the repeated work of building and
 * binding.
 */
#include "forms/config/pages/PanelThermostatPages.h"

#include "forms/common/Labels.h"
#include "forms/common/pickers/ModuleSelectionDialog.h"
#include "forms/config/framework/OtherModules.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/AutoSendFrame.h"

#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/PanelThermostat.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

constexpr TTextContext PtText("PanelThermostatPages");

// The largest days, hours and minutes of the sleep time.
constexpr int SleepTimeMaxima[] = {44, 23, 59};

// The sleep time is one number of minutes, split here for display: 3015 is 2 days (2880), 2 hours
// (120) and 15 minutes.
int SleepDays(int minutes) { return minutes / 1440; }
int SleepHours(int minutes) { return minutes % 1440 / 60; }
int SleepMinutes(int minutes) { return minutes % 60; }

// A field of the thermostat's settings as a row shows it.
template <typename T>
TProperty<PageRowsDetail::TShown<T>> FieldOf(T& field)
{
    using Shown = PageRowsDetail::TShown<T>;
    // Both callbacks hold a reference to the field, so the settings must outlive the row bound to
    // them. The value is converted to the type the control shows and back to the field's own type
    // on writing.
    return {[&field] { return Shown(field); }, [&field](const Shown& value) { field = T(value); }};
}

void ShowHalfDegrees(QDoubleSpinBox& spin)
{
    spin.setDecimals(1);
    spin.setSingleStep(0.5);
    spin.setSuffix(QStringLiteral(" °C"));
}

TPageRow InHalfDegrees(TPageRow row)
{
    // The cast is unchecked: the row's control must be a QDoubleSpinBox, as in the Number rows
    // with a count of decimals.
    ShowHalfDegrees(*static_cast<QDoubleSpinBox*>(row.Control()));
    return row;
}

TPageRow InSeconds(TPageRow row)
{
    // The cast is unchecked here too: the row's control must be a QSpinBox, as in the whole-number
    // rows.
    static_cast<QSpinBox*>(row.Control())->setSuffix(PtText(" sec."));
    return row;
}

// The panels whose thermostats "Copy to" offers.
const TModuleTypeFilter PresetCopyTypes{
    TModuleType::KMQ30,    TModuleType::KMQ31,    TModuleType::KMQ32,    TModuleType::KMQ33,    TModuleType::KMQ37,
    TModuleType::KMQ38,    TModuleType::KMQ42,    TModuleType::KMQ48,    TModuleType::KMQ49,    TModuleType::KMQ50,
    TModuleType::KMQ51,    TModuleType::KMQ52,    TModuleType::KMQ30_2,  TModuleType::KMQ31_2,  TModuleType::KMQ32_2,
    TModuleType::KMQ38_2,  TModuleType::KMQ42_2,  TModuleType::KMQ48_20, TModuleType::KMQ49_20, TModuleType::KMQ50_20,
    TModuleType::KMQ51_20, TModuleType::KMQ61_20, TModuleType::KMQ30_20, TModuleType::KMQ31_20, TModuleType::KMQ32_20,
    TModuleType::KMQ33_20, TModuleType::KMQ42_20};

// The rows of the preset columns below range max., top to bottom.
constexpr std::array<TSensorMode, 4> PresetModes{TSensorMode::smComfort, TSensorMode::smDay, TSensorMode::smNight,
                                                 TSensorMode::smSafe};

// Copies the ranges and the four preset temperatures of heater and cooler. The target keeps its
// other settings, such as hysteresis, pump delays and sleep time.
void CopyPreset(const TThermostatSettings& from, TThermostatSettings& to)
{
    to.HeaterRange = from.HeaterRange;
    to.CoolerRange = from.CoolerRange;
    for (const TSensorMode mode : PresetModes) {
        to.HeaterSet.SetTemperature(mode, from.HeaterSet.GetTemperature(mode));
        to.CoolerSet.SetTemperature(mode, from.CoolerSet.GetTemperature(mode));
    }
}

} // namespace

TTemperatureSensorWithOutputs* FindPanelThermostat(TModule& module)
{
    // The search runs through all channels, so with several thermostats the last one is returned;
    // null means there is none.
    TTemperatureSensorWithOutputs* found = nullptr;
    for (TChannel* channel : module.Channels())
        if (auto* thermostat = dynamic_cast<TTemperatureSensorWithOutputs*>(channel))
            found = thermostat;
    return found;
}

QDoubleSpinBox* HalfDegreeSpin(const QString& name, const QString& hint)
{
    // The spin box has neither a parent nor limits of its own yet: the caller's layout takes it
    // over, and binding sets the limits.
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(name);
    ShowHalfDegrees(*spin);
    spin->setToolTip(hint);
    return spin;
}

std::array<TProperty<int>, 3> SleepTimeParts(const std::function<int()>& get, const std::function<void(int)>& set)
{
    // Each setter replaces its own part and keeps the other two, reading the total afresh, so the
    // parts can be written in any order. From 1575 minutes (1 day, 2 hours, 15 minutes), setting 3
    // days gives 4320 + 135 = 4455, setting 5 hours gives 1575 + 3 * 60 = 1755, and setting 40
    // minutes gives 1575 + 40 - 15 = 1600.
    return {TProperty<int>{[get] { return SleepDays(get()); }, [get, set](int v) { set(v * 1440 + get() % 1440); }},
            TProperty<int>{[get] { return SleepHours(get()); },
                           [get, set](int v) { set(get() + (v - SleepHours(get())) * 60); }},
            TProperty<int>{[get] { return SleepMinutes(get()); },
                           [get, set](int v) { set(get() + v - SleepMinutes(get())); }}};
}

void BindSleepTime(TFieldBinder& binder, QSpinBox* days, QSpinBox* hours, QSpinBox* minutes,
                   std::function<int()> get, std::function<void(int)> set)
{
    const std::array<TProperty<int>, 3> parts = SleepTimeParts(get, set);
    // The order days, hours, minutes must match both SleepTimeParts and SleepTimeMaxima, since one
    // index runs through all three.
    const std::array<QSpinBox*, 3> spins = {days, hours, minutes};
    for (std::size_t i = 0; i < spins.size(); ++i)
        binder.Bind(spins[i], 0, SleepTimeMaxima[i], parts[i].Get, parts[i].Set);
}

QRadioButton* ThermostatRadio(const QString& caption, const char* name)
{
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

void BindRadioPair(TFieldBinder& binder, QRadioButton* yes, QRadioButton* no, std::function<bool()> get,
                   std::function<void(bool)> set)
{
    // The second button is bound to the opposite of the same value. When the user picks no, yes
    // turns false and writes false, and no turns true and also writes false, so the order of the
    // two writes does not matter.
    binder.Bind(yes, get, set);
    binder.Bind(no, [get] { return !get(); }, [set](bool v) { set(!v); });
}

// ---- TThermostatPart ---------------------------------------------------------------------------

TThermostatPart::TThermostatPart(QWidget* parent) : TBoundPart(parent), FWarning(CreateWrappedTextLabel(QString(), this))
{
    FWarning->setObjectName(QStringLiteral("lblWarning"));
    FWarning->setStyleSheet(QStringLiteral("color: #b00000;"));
    // A derived frame places this label in its layout; UpdateActions shows it once there is a
    // reason.
    FWarning->hide();
}

void TThermostatPart::ModuleAssigned()
{
    // The channel is looked up before the base class hears of the module, and a module without one
    // throws here. Code that runs after the assignment can therefore use Thermostat() without
    // testing for null.
    FThermostat = FindPanelThermostat(*Module());
    if (!FThermostat)
        throw Exception(PtText("Could not find temperature channel"));
    TBoundPart::ModuleAssigned();
}

void TThermostatPart::UpdateActions()
{
    TBoundPart::UpdateActions();
    // A frame that sets no control panel, such as the general one with the name, is not locked and
    // shows no warning.
    if (!FControlPanel)
        return;
    // A missing address (255) comes before the frame's own reason, so one message shows at a time.
    // An empty text means nothing blocks the settings; it enables the panel and hides the warning.
    const QString reason =
        FThermostat->Address() == 255
            ? PtText("For additional temperature settings you need to assign an address to the thermostat")
            : BlockedReason();
    FControlPanel->setEnabled(reason.isEmpty());
    FWarning->setText(reason);
    FWarning->setVisible(!reason.isEmpty());
}

// ---- TTemperatureGeneralFrame ------------------------------------------------------------------

TTemperatureGeneralFrame::TTemperatureGeneralFrame(QWidget* parent) : TThermostatPart(parent)
{
    setObjectName(QStringLiteral("TTemperatureGeneralFrame"));
}

void TTemperatureGeneralFrame::BindFields()
{
    TTemperatureSensorWithOutputs& thermostat = Thermostat();
    TPageRows rows(*this, Binder());
    // The caption is bound straight to the channel, with CaptionSize as its limit.
    rows.Name("txtSensorName", PtText("Sensor name:"), thermostat.CaptionSize(),
              Prop(thermostat, &TTemperatureSensorWithOutputs::GetCaption, &TTemperatureSensorWithOutputs::SetCaption));
    rows.StretchBelow();
}

// ---- TTempSensorPresetFrame --------------------------------------------------------------------

TTempSensorPresetFrame::TTempSensorPresetFrame(QWidget* parent)
    : TThermostatPart(parent), FHeaterPicture(new QLabel), FCoolerPicture(new QLabel),
      FCopyTo(new QPushButton(PtText("Copy to")))
{
    setObjectName(QStringLiteral("TTempSensorPresetFrame"));
    FCopyTo->setObjectName(QStringLiteral("btnCopyTo"));
    // Builds the heater or cooler column. The order of names fixes the meaning of each index in
    // spins: 0 is the upper limit, 1 to 4 are the presets and 5 is the lower limit. BindFields
    // relies on it. The prefix makes the object names unique, as in txtHeaterRangeMax and
    // txtCoolerRangeMax.
    const auto column = [](const QString& caption, const QString& prefix, const QStringList& rows,
                           std::array<QDoubleSpinBox*, 6>& spins, QLabel* picture) {
        auto* box = new QGroupBox(caption);
        auto* form = new QFormLayout;
        const QStringList names{QStringLiteral("RangeMax"), QStringLiteral("Comfort"), QStringLiteral("Day"),
                                QStringLiteral("Night"),    QStringLiteral("Safe"),    QStringLiteral("RangeMin")};
        for (int i = 0; i < 6; ++i) {
            spins[std::size_t(i)] = HalfDegreeSpin(QStringLiteral("txt%1%2").arg(prefix, names[i]));
            form->addRow(rows[i], spins[std::size_t(i)]);
        }
        picture->setObjectName(QStringLiteral("img%1").arg(prefix));
        // Hidden until BindFields has a pixmap for it, so that no empty space is left without
        // resources.
        picture->hide();
        auto* row = new QHBoxLayout(box);
        row->addWidget(picture, 0, Qt::AlignTop);
        row->addLayout(form, 1);
        return box;
    };
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlPreset"));
    auto* columns = new QHBoxLayout;
    columns->addWidget(column(PtText("Heater"), QStringLiteral("Heater"),
                              {PtText("Range max.:"), PtText("Comfort:"), PtText("Day:"), PtText("Night:"),
                               PtText("Safe:"), PtText("Range min.:")},
                              FHeater, FHeaterPicture));
    columns->addWidget(column(PtText("Cooler"), QStringLiteral("Cooler"),
                              {PtText("Range max.:"), PtText("III:"), PtText("II:"), PtText("I:"), PtText("Standby:"),
                               PtText("Range min.:")},
                              FCooler, FCoolerPicture));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(new QLabel(PtText("All values are in degrees celcius (°C)")));
    panelLayout->addLayout(columns);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FCopyTo);
    panelLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Warning());
    layout->addWidget(panel);
    layout->addStretch();
    // The panel holds the columns and the "Copy to" button, so both are locked together. The
    // warning lies outside it and stays readable.
    SetControlPanel(panel);
    connect(FCopyTo, &QPushButton::clicked, this, [this] { CopyTo(); });
}

void TTempSensorPresetFrame::BindFields()
{
    // Without resources the pictures stay hidden, while the temperatures are still bound below.
    if (const TModResource* resources = Resources()) {
        FHeaterPicture->setPixmap(resources->imgThermometers.Pixmap(SharedPicture::ThermometerHeat));
        FCoolerPicture->setPixmap(resources->imgThermometers.Pixmap(SharedPicture::ThermometerCool));
        FHeaterPicture->show();
        FCoolerPicture->show();
    }
    TThermostatSettings& s = Thermostat().Settings();
    // The callbacks refer to the range and set inside the thermostat's settings, not to copies, so
    // an edit that is saved lands in the channel itself.
    const auto bindColumn = [this](std::array<QDoubleSpinBox*, 6>& spins, TTemperatureRange& range,
                                   TTemperatureSet& set) {
        Binder().Bind(spins[0], -32, 60, [&range] { return range.UpperBounds; },
                      [&range](double v) { range.UpperBounds = v; });
        // The presets sit between the two limits, hence i + 1: smComfort goes to spins[1] and
        // smSafe to spins[4]. PresetModes must keep the order of the captions.
        for (std::size_t i = 0; i < PresetModes.size(); ++i) {
            const TSensorMode mode = PresetModes[i];
            Binder().Bind(spins[i + 1], -32, 60, [&set, mode] { return set.GetTemperature(mode); },
                          [&set, mode](double v) { set.SetTemperature(mode, v); });
        }
        Binder().Bind(spins[5], -32, 60, [&range] { return range.LowerBounds; },
                      [&range](double v) { range.LowerBounds = v; });
    };
    bindColumn(FHeater, s.HeaterRange, s.HeaterSet);
    bindColumn(FCooler, s.CoolerRange, s.CoolerSet);
}

void TTempSensorPresetFrame::CopyTo()
{
    // CopyPreset reads the model and not the controls, so edits still on screen have to be saved
    // first. They stay saved even if the user then cancels the selection.
    Save();
    TQuorix* installation = Module()->Quorix();
    if (!installation)
        return;
    TModuleSelectionDialog picker(installation->Modules(), this);
    picker.SetMultiSelect(true);
    picker.SetTypeFilter(PresetCopyTypes);
    // The panel being edited is the source, so it is not offered as a target.
    picker.Exclude(Module());
    if (ExecDialog(picker) != QDialog::Accepted)
        return;
    const std::vector<TModule*> chosen = picker.GetModules();
    const TThermostatSettings& source = Thermostat().Settings();
    // A chosen panel is serialised even when it has no thermostat to copy into.
    ChangeOtherModules(installation->Modules(), Module(), [&](TModule& module) {
        // Returning false marks a module that was not chosen as unchanged.
        if (std::find(chosen.begin(), chosen.end(), &module) == chosen.end())
            return false;
        // Every thermostat channel of a chosen panel receives the presets, unlike
        // FindPanelThermostat, which settles on one.
        for (TChannel* channel : module.Channels())
            if (auto* thermostat = dynamic_cast<TTemperatureSensorWithOutputs*>(channel))
                CopyPreset(source, thermostat->Settings());
        return true;
    });
}

// ---- TTemperatureAdvancedFrame -----------------------------------------------------------------

TTemperatureAdvancedFrame::TTemperatureAdvancedFrame(QWidget* parent)
    : TThermostatPart(parent), FAutoSend(new TAutoSendFrame), FSettings(new QWidget)
{
    setObjectName(QStringLiteral("TTemperatureAdvancedFrame"));
    FSettings->setObjectName(QStringLiteral("pnlSettings"));
    AddNestedPart(this, FAutoSend);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Warning());
    layout->addWidget(FSettings);
    layout->addWidget(FAutoSend);
    layout->addStretch();
    // Only the settings are locked while there is a warning; the automatic sending lies outside
    // this panel and is not disabled with it.
    SetControlPanel(FSettings);
}

void TTemperatureAdvancedFrame::BindFields()
{
    FAutoSend->SetInterface(Thermostat());
    TThermostatSettings& s = Thermostat().Settings();
    // The constructor gives FSettings no layout; it comes with these rows, so its margins can be
    // cleared only after this line.
    TPageRows rows(*FSettings, Binder());
    FSettings->layout()->setContentsMargins(0, 0, 0, 0);
    TPageRows adjustments = rows.Group(nullptr, PtText("Adjustments"));
    // The control works in degrees with one decimal, and FieldOf converts to and from the type of
    // the stored field.
    InHalfDegrees(adjustments.Number("txtHysteresis", PtText("Hysteresis:"), 0.0, 15.5, 1, FieldOf(s.Hysteresis)));
    InHalfDegrees(adjustments.Number("txtBoostDiff", PtText("Boost heater diff.:"), 0.0, 10.0, 1,
                                     FieldOf(s.BoostDifference)))
        .ToolTip(PtText("This value determines how big the temperature difference can be before the boost output is "
                        "activated"));
    InSeconds(adjustments.Number("txtMinSwitchingTime", PtText("Min. switching time:"), 0, 254,
                                 FieldOf(s.ValveSwitchingTime)));
    InHalfDegrees(adjustments.Number("txtCalibration", PtText("Calibration offset:"), -8.0, 7.5, 1,
                                     FieldOf(s.CalibrationOffset)));
    TPageRows pump = rows.Group(nullptr, PtText("Pump"));
    InSeconds(pump.Number("txtPumpOnDelay", PtText("Pump on delay:"), 0, 255, FieldOf(s.PumpOnDelay)))
        .ToolTip(PtText("Delay between closing of the heater channel and closing of the pump channel"));
    InSeconds(pump.Number("txtPumpOffDelay", PtText("Pump off delay:"), 0, 255, FieldOf(s.PumpOffDelay)))
        .ToolTip(PtText("Delay between opening of the heater channel and opening of the pump channel"));
    rows.StretchBelow();
    // Groups side by side share their line's height: each keeps its rows at its top.
    adjustments.StretchBelow();
    pump.StretchBelow();

    // Safeguards and the temporary mode go into a second column, beside the adjustments and the
    // pump.
    TPageRows right = rows.NextColumn();
    TPageRows safeguards = right.Group(nullptr, PtText("Safeguards"));
    safeguards.Note(PtText("Activate temperature channels to avoid jamming (1x a day for 1 minute)"));
    safeguards.Flag("chkUnjamValve", PtText("Enable for heater channel"), FieldOf(s.UnjamValve));
    safeguards.Flag("chkUnjamPump", PtText("Enable for pump channel"), FieldOf(s.UnjamPump));
    TPageRows temporary = right.Group(nullptr, PtText("Temporary mode"));
    // The three rows edit one 16-bit number of minutes. Their largest values together make 44 *
    // 1440 + 23 * 60 + 59 = 64799, which still fits below 65535; with 45 days the sum could reach
    // 66239 and be cut off by the cast.
    const std::array<TProperty<int>, 3> sleepTime =
        SleepTimeParts([&s] { return int(s.SleepTime); }, [&s](int v) { s.SleepTime = uint16_t(v); });
    temporary.Number("txtSleepDays", PtText("Days:"), 0, SleepTimeMaxima[0], sleepTime[0]);
    temporary.Number("txtSleepHours", PtText("Hours:"), 0, SleepTimeMaxima[1], sleepTime[1]);
    temporary.Number("txtSleepMinutes", PtText("Minutes:"), 0, SleepTimeMaxima[2], sleepTime[2]);
    safeguards.StretchBelow();
    temporary.StretchBelow();
}

} // namespace Quorix
