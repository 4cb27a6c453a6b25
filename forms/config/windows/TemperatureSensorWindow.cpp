#include "forms/config/windows/TemperatureSensorWindow.h"

#include "forms/config/framework/BoundPart.h"
#include "forms/config/pages/AutoSendFrame.h"
#include "forms/config/pages/PanelThermostatPages.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace Quorix {

namespace {

constexpr TTextContext TsText("ConfigFormTS");

QSpinBox* NamedSpinBox(const char* name)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    return spin;
}

// The thermostat's name and the heating and cooling set temperatures per mode.
class TSensorGeneralPage : public TBoundPart
{
public:
    TSensorGeneralPage() : FName(new QLineEdit)
    {
        setObjectName(QStringLiteral("TSensorGeneralPage"));
        FName->setObjectName(QStringLiteral("txtSensorName"));
        auto* name = new QFormLayout;
        name->addRow(TsText("Sensor name:"), FName);
        auto* sets = new QHBoxLayout;
        sets->addWidget(SetBox(TsText("Heater"), QStringLiteral("Heat"),
                               {TsText("Comfort:"), TsText("Day:"), TsText("Night:"), TsText("Safe:")}, FHeating));
        sets->addWidget(SetBox(TsText("Cooler"), QStringLiteral("Cool"),
                               {TsText("III:"), TsText("II:"), TsText("I:"), TsText("Standby:")}, FCooling));
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(name);
        layout->addLayout(sets);
        layout->addStretch();
    }

protected:
    void BindFields() override
    {
        TSensor& sensor = dynamic_cast<TKMQ12&>(*Module()).Sensor();
        Binder().BindName(FName, sensor.CaptionSize(), [&sensor] { return sensor.GetCaption(); },
                      [&sensor](const QString& v) { sensor.SetCaption(v); });
        for (std::size_t i = 0; i < Modes.size(); ++i) {
            const TSensorMode mode = Modes[i];
            TTemperatureSet& heating = sensor.Settings().HeatingSet;
            TTemperatureSet& cooling = sensor.Settings().CoolingSet;
            Binder().Bind(FHeating[i], -55, 63.5, [&heating, mode] { return heating.GetTemperature(mode); },
                          [&heating, mode](double v) { heating.SetTemperature(mode, v); });
            Binder().Bind(FCooling[i], -55, 63.5, [&cooling, mode] { return cooling.GetTemperature(mode); },
                          [&cooling, mode](double v) { cooling.SetTemperature(mode, v); });
        }
    }

private:
    // The rows' modes, top to bottom.
    static constexpr std::array<TSensorMode, 4> Modes{TSensorMode::smComfort, TSensorMode::smDay,
                                                      TSensorMode::smNight, TSensorMode::smSafe};

    static QGroupBox* SetBox(const QString& caption, const QString& prefix, const QStringList& rows,
                             std::array<QDoubleSpinBox*, 4>& spins)
    {
        auto* box = new QGroupBox(caption);
        auto* form = new QFormLayout(box);
        const QStringList modeNames{QStringLiteral("Comfort"), QStringLiteral("Day"), QStringLiteral("Night"),
                                    QStringLiteral("Safe")};
        for (int i = 0; i < 4; ++i) {
            spins[std::size_t(i)] = HalfDegreeSpin(QStringLiteral("txt%1%2").arg(prefix, modeNames[i]));
            form->addRow(rows[i], spins[std::size_t(i)]);
        }
        return box;
    }

    QLineEdit* FName;
    std::array<QDoubleSpinBox*, 4> FHeating{};
    std::array<QDoubleSpinBox*, 4> FCooling{};
};

// Alarm thresholds, adjustments, safeguards and the temporary mode of the thermostat.
class TSensorAdvancedPage : public TBoundPart
{
public:
    TSensorAdvancedPage()
        : FLow(HalfDegreeSpin(QStringLiteral("txtAlarmLow"),
                              TsText("Activates the min alarm output when the temperature drops below this value"))),
          FHigh(HalfDegreeSpin(QStringLiteral("txtAlarmHigh"),
                               TsText("Activates the max alarm output when temperature gets higher than this value"))),
          FHysteresis(HalfDegreeSpin(QStringLiteral("txtHysteresis"))),
          FBoost(HalfDegreeSpin(QStringLiteral("txtBoostDiff"),
                                TsText("This value determines how big the temperature difference can be before the "
                                       "boost output is activated"))),
          FMinSwitching(NamedSpinBox("txtMinSwitchingTime")),
          FCalibration(HalfDegreeSpin(QStringLiteral("txtCalibration"),
                                      TsText("This value is added to the measured temperature for calibration "
                                             "purposes."))),
          FUnjamHeater(new QCheckBox(TsText("Enable for heater channel"))),
          FUnjamPump(new QCheckBox(TsText("Enable for pump channel"))), FDays(NamedSpinBox("txtSleepDays")),
          FHours(NamedSpinBox("txtSleepHours")), FMinutes(NamedSpinBox("txtSleepMinutes"))
    {
        setObjectName(QStringLiteral("TSensorAdvancedPage"));
        FMinSwitching->setSuffix(QStringLiteral(" s"));
        FMinSwitching->setToolTip(
            TsText("This delay prevents the temperature channels from switching in case of brief temperature changes "
                   "(eg. a door that opens during a few seconds next to the sensor). \r\nAfter each change in state "
                   "(closing or opening of a temperature channel) the temperature sensor will refrain from taking "
                   "action during the min. switching time."));
        FUnjamHeater->setObjectName(QStringLiteral("chkUnjamHeater"));
        FUnjamPump->setObjectName(QStringLiteral("chkUnjamPump"));

        auto* alarms = new QGroupBox(TsText("Alarm thresholds"));
        auto* alarmRows = new QFormLayout(alarms);
        alarmRows->addRow(TsText("Low:"), FLow);
        alarmRows->addRow(TsText("High:"), FHigh);
        auto* adjustments = new QGroupBox(TsText("Adjustments"));
        auto* adjustmentRows = new QFormLayout(adjustments);
        adjustmentRows->addRow(TsText("Hysteresis:"), FHysteresis);
        adjustmentRows->addRow(TsText("Boost heater diff.:"), FBoost);
        adjustmentRows->addRow(TsText("Min. switching time:"), FMinSwitching);
        adjustmentRows->addRow(TsText("Calibration value:"), FCalibration);
        auto* safeguards = new QGroupBox(TsText("Safeguards"));
        auto* safeguardRows = new QVBoxLayout(safeguards);
        auto* unjamText = new QLabel(TsText("Activate temperature channels to avoid jamming (1x a day for 1 minute)"));
        unjamText->setWordWrap(true);
        safeguardRows->addWidget(unjamText);
        safeguardRows->addWidget(FUnjamHeater);
        safeguardRows->addWidget(FUnjamPump);
        auto* temporary = new QGroupBox(TsText("Temporary mode"));
        auto* temporaryRows = new QFormLayout(temporary);
        temporaryRows->addRow(TsText("Days:"), FDays);
        temporaryRows->addRow(TsText("Hours:"), FHours);
        temporaryRows->addRow(TsText("Minutes:"), FMinutes);

        auto* layout = new QHBoxLayout(this);
        auto* left = new QVBoxLayout;
        left->addWidget(alarms);
        left->addWidget(adjustments);
        left->addStretch();
        auto* right = new QVBoxLayout;
        right->addWidget(safeguards);
        right->addWidget(temporary);
        right->addStretch();
        layout->addLayout(left);
        layout->addLayout(right);
    }

protected:
    void BindFields() override
    {
        TSensorSettings& s = dynamic_cast<TKMQ12&>(*Module()).Sensor().Settings();
        Binder().Bind(FLow, 0, 60, [&s] { return s.LowTemperatureAlarm; },
                      [&s](double v) { s.LowTemperatureAlarm = v; });
        Binder().Bind(FHigh, 0, 60, [&s] { return s.HighTemperatureAlarm; },
                      [&s](double v) { s.HighTemperatureAlarm = v; });
        Binder().Bind(FHysteresis, 0, 15, [&s] { return s.Hysteresis; }, [&s](double v) { s.Hysteresis = v; });
        Binder().Bind(FBoost, 0, 10, [&s] { return s.BoostDifference; }, [&s](double v) { s.BoostDifference = v; });
        Binder().Bind(FMinSwitching, 0, 254, [&s] { return s.MinSwitchingTime; },
                      [&s](int v) { s.MinSwitchingTime = v; });
        Binder().Bind(FCalibration, -8, 7.5, [&s] { return s.CalibrationFactor; },
                      [&s](double v) { s.CalibrationFactor = v; });
        Binder().Bind(FUnjamHeater, [&s] { return s.UnjamHeaterValve; }, [&s](bool v) { s.UnjamHeaterValve = v; });
        Binder().Bind(FUnjamPump, [&s] { return s.UnjamPump; }, [&s](bool v) { s.UnjamPump = v; });
        BindSleepTime(Binder(), FDays, FHours, FMinutes, [&s] { return s.SleepTime; },
                      [&s](int v) { s.SleepTime = v; });
    }

private:
    QDoubleSpinBox* FLow;
    QDoubleSpinBox* FHigh;
    QDoubleSpinBox* FHysteresis;
    QDoubleSpinBox* FBoost;
    QSpinBox* FMinSwitching;
    QDoubleSpinBox* FCalibration;
    QCheckBox* FUnjamHeater;
    QCheckBox* FUnjamPump;
    QSpinBox* FDays;
    QSpinBox* FHours;
    QSpinBox* FMinutes;
};

} // namespace

TConfigFormTS::TConfigFormTS(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FStatusTimer(new QTimer(this)), FDifferentialAddress(new QLineEdit)
{
    setObjectName(QStringLiteral("TConfigFormTS"));
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pcMain"));
    SetHeadPageControl(pages);
    auto* general = new TSensorGeneralPage;
    auto* autoSend = new TAutoSendFrame;
    autoSend->SetInterface(dynamic_cast<TKMQ12&>(module).Sensor());
    auto* communication = new QWidget;
    auto* communicationLayout = new QVBoxLayout(communication);
    communicationLayout->addWidget(autoSend);
    auto* differential = new QGroupBox(TsText("Differential sensor"));
    auto* differentialRow = new QFormLayout(differential);
    FDifferentialAddress->setObjectName(QStringLiteral("txtDifferentialAddress"));
    FDifferentialAddress->setReadOnly(true);
    FDifferentialAddress->setMaximumWidth(FDifferentialAddress->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    differentialRow->addRow(TsText("Address:"), FDifferentialAddress);
    communicationLayout->addWidget(differential);
    communicationLayout->addStretch();
    auto* advanced = new TSensorAdvancedPage;
    pages->addTab(general, TsText("General"));
    pages->addTab(communication, TsText("Communication"));
    pages->addTab(advanced, TsText("Advanced"));
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    DeclarePart(general, general);
    DeclarePart(communication, autoSend);
    DeclarePart(advanced, advanced);

    FStatusTimer->setObjectName(QStringLiteral("tmrStatus"));
    connect(FStatusTimer, &QTimer::timeout, this, [this] { StatusTick(); });
    FStatusTimer->start(StatusInterval);
}

void TConfigFormTS::Load()
{
    // The byte's meaning is not known: it is shown, and kept as read.
    const uint8_t differential = dynamic_cast<TKMQ12&>(Module()).Sensor().Settings().DifferentialSensor;
    FDifferentialAddress->setText(differential == EmptyAddress ? QString() : FormatAddress(differential));
    if (Online())
        dynamic_cast<TKMQ12&>(Module()).Sensor().RequestStatus();
}

bool TConfigFormTS::Online() const
{
    return Module().Quorix() && Module().Quorix()->Online();
}

void TConfigFormTS::StatusTick()
{
    if (Online())
        Module().RequestSensorStatus();
    else
        FStatusTimer->stop();
}

} // namespace Quorix
