#include "forms/config/pages/PanelThermostatPages.h"

#include "forms/common/pickers/ModuleSelectionDialog.h"
#include "forms/config/framework/OtherModules.h"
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

QSpinBox* ThermostatSpin(const char* name, const QString& suffix = {}, const QString& hint = {})
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setSuffix(suffix);
    spin->setToolTip(hint);
    return spin;
}

int SleepDays(int minutes) { return minutes / 1440; }
int SleepHours(int minutes) { return minutes % 1440 / 60; }
int SleepMinutes(int minutes) { return minutes % 60; }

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
    TTemperatureSensorWithOutputs* found = nullptr;
    for (TChannel* channel : module.Channels())
        if (auto* thermostat = dynamic_cast<TTemperatureSensorWithOutputs*>(channel))
            found = thermostat;
    return found;
}

QDoubleSpinBox* HalfDegreeSpin(const QString& name, const QString& hint)
{
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(name);
    spin->setDecimals(1);
    spin->setSingleStep(0.5);
    spin->setSuffix(QStringLiteral(" °C"));
    spin->setToolTip(hint);
    return spin;
}

void BindSleepTime(TFieldBinder& binder, QSpinBox* days, QSpinBox* hours, QSpinBox* minutes,
                   std::function<int()> get, std::function<void(int)> set)
{
    binder.Bind(days, 0, 44, [get] { return SleepDays(get()); },
                [get, set](int v) { set(v * 1440 + get() % 1440); });
    binder.Bind(hours, 0, 23, [get] { return SleepHours(get()); },
                [get, set](int v) { set(get() + (v - SleepHours(get())) * 60); });
    binder.Bind(minutes, 0, 59, [get] { return SleepMinutes(get()); },
                [get, set](int v) { set(get() + v - SleepMinutes(get())); });
}

QRadioButton* ThermostatRadio(const QString& caption, const char* name)
{
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

QLabel* WrappedLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

void BindRadioPair(TFieldBinder& binder, QRadioButton* yes, QRadioButton* no, std::function<bool()> get,
                   std::function<void(bool)> set)
{
    binder.Bind(yes, get, set);
    binder.Bind(no, [get] { return !get(); }, [set](bool v) { set(!v); });
}

// ---- TThermostatPart ---------------------------------------------------------------------------

TThermostatPart::TThermostatPart(QWidget* parent) : TBoundPart(parent), FWarning(new QLabel(this))
{
    FWarning->setObjectName(QStringLiteral("lblWarning"));
    FWarning->setWordWrap(true);
    FWarning->setStyleSheet(QStringLiteral("color: #b00000;"));
    FWarning->hide();
}

void TThermostatPart::ModuleAssigned()
{
    FThermostat = FindPanelThermostat(*Module());
    if (!FThermostat)
        throw Exception(PtText("Could not find temperature channel"));
    TBoundPart::ModuleAssigned();
}

void TThermostatPart::UpdateActions()
{
    TBoundPart::UpdateActions();
    if (!FControlPanel)
        return;
    const QString reason =
        FThermostat->Address() == 255
            ? PtText("For additional temperature settings you need to assign an address to the thermostat")
            : BlockedReason();
    FControlPanel->setEnabled(reason.isEmpty());
    FWarning->setText(reason);
    FWarning->setVisible(!reason.isEmpty());
}

// ---- TTemperatureGeneralFrame ------------------------------------------------------------------

TTemperatureGeneralFrame::TTemperatureGeneralFrame(QWidget* parent) : TThermostatPart(parent), FName(new QLineEdit)
{
    setObjectName(QStringLiteral("TTemperatureGeneralFrame"));
    FName->setObjectName(QStringLiteral("txtSensorName"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(PtText("Sensor name:"), FName);
    layout->addLayout(form);
    layout->addStretch();
}

void TTemperatureGeneralFrame::BindFields()
{
    TTemperatureSensorWithOutputs& thermostat = Thermostat();
    Binder().BindName(FName, thermostat.CaptionSize(), [&thermostat] { return thermostat.GetCaption(); },
                  [&thermostat](const QString& v) { thermostat.SetCaption(v); });
}

// ---- TTempSensorPresetFrame --------------------------------------------------------------------

TTempSensorPresetFrame::TTempSensorPresetFrame(QWidget* parent)
    : TThermostatPart(parent), FHeaterPicture(new QLabel), FCoolerPicture(new QLabel),
      FCopyTo(new QPushButton(PtText("Copy to")))
{
    setObjectName(QStringLiteral("TTempSensorPresetFrame"));
    FCopyTo->setObjectName(QStringLiteral("btnCopyTo"));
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
    SetControlPanel(panel);
    connect(FCopyTo, &QPushButton::clicked, this, [this] { CopyTo(); });
}

void TTempSensorPresetFrame::BindFields()
{
    if (const TModResource* resources = Resources()) {
        FHeaterPicture->setPixmap(resources->imgThermometers.Pixmap(SharedPicture::ThermometerHeat));
        FCoolerPicture->setPixmap(resources->imgThermometers.Pixmap(SharedPicture::ThermometerCool));
        FHeaterPicture->show();
        FCoolerPicture->show();
    }
    TThermostatSettings& s = Thermostat().Settings();
    const auto bindColumn = [this](std::array<QDoubleSpinBox*, 6>& spins, TTemperatureRange& range,
                                   TTemperatureSet& set) {
        Binder().Bind(spins[0], -32, 60, [&range] { return range.UpperBounds; },
                      [&range](double v) { range.UpperBounds = v; });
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
    Save();
    TQuorix* installation = Module()->Quorix();
    if (!installation)
        return;
    TModuleSelectionDialog picker(installation->Modules(), this);
    picker.SetMultiSelect(true);
    picker.SetTypeFilter(PresetCopyTypes);
    picker.Exclude(Module());
    if (ExecDialog(picker) != QDialog::Accepted)
        return;
    const std::vector<TModule*> chosen = picker.GetModules();
    const TThermostatSettings& source = Thermostat().Settings();
    // A chosen panel is serialised even when it has no thermostat to copy into.
    ChangeOtherModules(installation->Modules(), Module(), [&](TModule& module) {
        if (std::find(chosen.begin(), chosen.end(), &module) == chosen.end())
            return false;
        for (TChannel* channel : module.Channels())
            if (auto* thermostat = dynamic_cast<TTemperatureSensorWithOutputs*>(channel))
                CopyPreset(source, thermostat->Settings());
        return true;
    });
}

// ---- TTemperatureAdvancedFrame -----------------------------------------------------------------

TTemperatureAdvancedFrame::TTemperatureAdvancedFrame(QWidget* parent)
    : TThermostatPart(parent), FAutoSend(new TAutoSendFrame), FHysteresis(HalfDegreeSpin(QStringLiteral("txtHysteresis"))),
      FBoost(HalfDegreeSpin(QStringLiteral("txtBoostDiff"),
                            PtText("This value determines how big the temperature difference can be before the boost "
                                   "output is activated"))),
      FSwitchingTime(ThermostatSpin("txtMinSwitchingTime", PtText(" sec."))),
      FCalibration(HalfDegreeSpin(QStringLiteral("txtCalibration"))),
      FPumpOn(ThermostatSpin("txtPumpOnDelay", PtText(" sec."),
                             PtText("Delay between closing of the heater channel and closing of the pump channel"))),
      FPumpOff(ThermostatSpin("txtPumpOffDelay", PtText(" sec."),
                              PtText("Delay between opening of the heater channel and opening of the pump channel"))),
      FUnjamValve(new QCheckBox(PtText("Enable for heater channel"))),
      FUnjamPump(new QCheckBox(PtText("Enable for pump channel"))), FDays(ThermostatSpin("txtSleepDays")),
      FHours(ThermostatSpin("txtSleepHours")), FMinutes(ThermostatSpin("txtSleepMinutes"))
{
    setObjectName(QStringLiteral("TTemperatureAdvancedFrame"));
    FUnjamValve->setObjectName(QStringLiteral("chkUnjamValve"));
    FUnjamPump->setObjectName(QStringLiteral("chkUnjamPump"));
    AddNestedPart(this, FAutoSend);

    auto* adjustments = new QGroupBox(PtText("Adjustments"));
    auto* adjustmentRows = new QFormLayout(adjustments);
    adjustmentRows->addRow(PtText("Hysteresis:"), FHysteresis);
    adjustmentRows->addRow(PtText("Boost heater diff.:"), FBoost);
    adjustmentRows->addRow(PtText("Min. switching time:"), FSwitchingTime);
    adjustmentRows->addRow(PtText("Calibration offset:"), FCalibration);
    auto* pump = new QGroupBox(PtText("Pump"));
    auto* pumpRows = new QFormLayout(pump);
    pumpRows->addRow(PtText("Pump on delay:"), FPumpOn);
    pumpRows->addRow(PtText("Pump off delay:"), FPumpOff);
    auto* safeguards = new QGroupBox(PtText("Safeguards"));
    auto* safeguardRows = new QVBoxLayout(safeguards);
    safeguardRows->addWidget(
        WrappedLabel(PtText("Activate temperature channels to avoid jamming (1x a day for 1 minute)")));
    safeguardRows->addWidget(FUnjamValve);
    safeguardRows->addWidget(FUnjamPump);
    auto* temporary = new QGroupBox(PtText("Temporary mode"));
    auto* temporaryRows = new QFormLayout(temporary);
    temporaryRows->addRow(PtText("Days:"), FDays);
    temporaryRows->addRow(PtText("Hours:"), FHours);
    temporaryRows->addRow(PtText("Minutes:"), FMinutes);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlSettings"));
    auto* columns = new QHBoxLayout(panel);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(adjustments);
    left->addWidget(pump);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(safeguards);
    right->addWidget(temporary);
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Warning());
    layout->addWidget(panel);
    layout->addWidget(FAutoSend);
    layout->addStretch();
    SetControlPanel(panel);
}

void TTemperatureAdvancedFrame::BindFields()
{
    FAutoSend->SetInterface(Thermostat());
    TThermostatSettings& s = Thermostat().Settings();
    Binder().Bind(FHysteresis, 0, 15.5, [&s] { return s.Hysteresis; }, [&s](double v) { s.Hysteresis = v; });
    Binder().Bind(FBoost, 0, 10, [&s] { return s.BoostDifference; }, [&s](double v) { s.BoostDifference = v; });
    Binder().Bind(FSwitchingTime, 0, 254, [&s] { return int(s.ValveSwitchingTime); },
                  [&s](int v) { s.ValveSwitchingTime = uint8_t(v); });
    Binder().Bind(FCalibration, -8, 7.5, [&s] { return s.CalibrationOffset; },
                  [&s](double v) { s.CalibrationOffset = v; });
    Binder().Bind(FPumpOn, 0, 255, [&s] { return int(s.PumpOnDelay); }, [&s](int v) { s.PumpOnDelay = uint8_t(v); });
    Binder().Bind(FPumpOff, 0, 255, [&s] { return int(s.PumpOffDelay); },
                  [&s](int v) { s.PumpOffDelay = uint8_t(v); });
    Binder().Bind(FUnjamValve, [&s] { return s.UnjamValve; }, [&s](bool v) { s.UnjamValve = v; });
    Binder().Bind(FUnjamPump, [&s] { return s.UnjamPump; }, [&s](bool v) { s.UnjamPump = v; });
    BindSleepTime(Binder(), FDays, FHours, FMinutes, [&s] { return int(s.SleepTime); },
                  [&s](int v) { s.SleepTime = uint16_t(v); });
}

} // namespace Quorix
