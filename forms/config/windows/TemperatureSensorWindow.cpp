/*
 * Builds the settings window of a temperature sensor module and polls the module while the window
 * is open. The two pages defined here find the module through Module() in BindFields, and tie
 * their controls to getters and setters on the sensor's own settings. Those accessors hold
 * references, so the module has to outlive the bindings. The window itself does two more things:
 * Load fills in the read-only differential address and asks for a first status, and a timer
 * repeats a status request while the installation is online.
 */
#include "forms/config/windows/TemperatureSensorWindow.h"

#include "forms/config/framework/BoundPart.h"
#include "forms/config/framework/PageRows.h"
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

// A member of the thermostat's settings as a row reads and writes it.
template <typename T>
TProperty<T> Setting(T& member)
{
    // Both lambdas keep a reference to the member, not a copy, so a write lands in the settings
    // object itself, and that object has to stay alive as long as the row.
    return {[&member] { return member; }, [&member](const T& value) { member = value; }};
}

// A temperature row in half degrees, as the thermostat pages show them.
TPageRow InHalfDegrees(TPageRow row)
{
    // The cast is unchecked: pass only rows made by the Number call that takes decimals, whose
    // control is a QDoubleSpinBox. One step then moves 20.0 to 20.5.
    auto* spin = static_cast<QDoubleSpinBox*>(row.Control());
    spin->setSingleStep(0.5);
    spin->setSuffix(QStringLiteral(" °C"));
    return row;
}

// The thermostat's name and the heating and cooling set temperatures per mode.
class TSensorGeneralPage : public TBoundPart
{
public:
    TSensorGeneralPage()
    {
        setObjectName(QStringLiteral("TSensorGeneralPage"));
        new QVBoxLayout(this);
    }

protected:
    void BindFields() override
    {
        // A module of another type makes this cast throw std::bad_cast. The lambdas below may keep
        // the reference after the function returns, because it names the module's own sensor.
        TSensor& sensor = dynamic_cast<TKMQ12&>(*Module()).Sensor();
        TPageRows name(*this, Binder());
        name.Name("txtSensorName", TsText("Sensor name:"), sensor.CaptionSize(),
                  {[&sensor] { return sensor.GetCaption(); }, [&sensor](const QString& v) { sensor.SetCaption(v); }});
        TPageRows sets(*this, Binder());
        TPageRows heating = sets.Group(nullptr, TsText("Heater"));
        TPageRows cooling = sets.NextColumn().Group(nullptr, TsText("Cooler"));
        // One line per mode, pairing its heating row with its cooling row. The captions differ by
        // side: smDay is "Day:" under the heater and "II:" under the cooler, yet both rows use the
        // same mode value.
        const struct
        {
            TSensorMode Mode;
            const char* Heat;
            QString HeatLabel;
            const char* Cool;
            QString CoolLabel;
        } modes[] = {
            {TSensorMode::smComfort, "txtHeatComfort", TsText("Comfort:"), "txtCoolComfort", TsText("III:")},
            {TSensorMode::smDay, "txtHeatDay", TsText("Day:"), "txtCoolDay", TsText("II:")},
            {TSensorMode::smNight, "txtHeatNight", TsText("Night:"), "txtCoolNight", TsText("I:")},
            {TSensorMode::smSafe, "txtHeatSafe", TsText("Safe:"), "txtCoolSafe", TsText("Standby:")},
        };
        // Makes the property for one mode of one set. The mode is captured by value because the
        // table and the loop are gone when the row is read later; the set is captured by reference
        // so that edits reach the settings.
        const auto temperature = [](TTemperatureSet& set, TSensorMode mode) {
            return TProperty<double>{[&set, mode] { return set.GetTemperature(mode); },
                                     [&set, mode](double v) { set.SetTemperature(mode, v); }};
        };
        // Each pass adds one row to either group, so the modes run in the same order in both:
        // smNight gives txtHeatNight on HeatingSet and txtCoolNight on CoolingSet, both from -55.0
        // to 63.5.
        for (const auto& mode : modes) {
            InHalfDegrees(heating.Number(mode.Heat, mode.HeatLabel, -55.0, 63.5, 1,
                                         temperature(sensor.Settings().HeatingSet, mode.Mode)));
            InHalfDegrees(cooling.Number(mode.Cool, mode.CoolLabel, -55.0, 63.5, 1,
                                         temperature(sensor.Settings().CoolingSet, mode.Mode)));
        }
        qobject_cast<QBoxLayout*>(layout())->addStretch();
    }
};

// Alarm thresholds, adjustments, safeguards and the temporary mode of the thermostat. The temporary
// mode's days, hours and minutes are one value in three spins (BindSleepTime, shared with the
// panel thermostat), laid out by hand below the rows of its column.
class TSensorAdvancedPage : public TBoundPart
{
public:
    TSensorAdvancedPage()
    {
        setObjectName(QStringLiteral("TSensorAdvancedPage"));
        auto* layout = new QHBoxLayout(this);
        // The reference in the loop matters: it stores each new widget in FColumns, where
        // BindFields finds it. A plain copy would leave the array null.
        for (QWidget*& column : FColumns) {
            column = new QWidget;
            (new QVBoxLayout(column))->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(column);
        }
    }

protected:
    void BindFields() override
    {
        TSensorSettings& s = dynamic_cast<TKMQ12&>(*Module()).Sensor().Settings();
        TPageRows left(*FColumns[0], Binder());
        TPageRows alarms = left.Group(nullptr, TsText("Alarm thresholds"));
        InHalfDegrees(alarms.Number("txtAlarmLow", TsText("Low:"), 0.0, 60.0, 1, Setting(s.LowTemperatureAlarm)))
            .ToolTip(TsText("Activates the min alarm output when the temperature drops below this value"));
        InHalfDegrees(alarms.Number("txtAlarmHigh", TsText("High:"), 0.0, 60.0, 1, Setting(s.HighTemperatureAlarm)))
            .ToolTip(TsText("Activates the max alarm output when temperature gets higher than this value"));
        TPageRows adjustments = left.Group(nullptr, TsText("Adjustments"));
        InHalfDegrees(adjustments.Number("txtHysteresis", TsText("Hysteresis:"), 0.0, 15.0, 1, Setting(s.Hysteresis)));
        InHalfDegrees(
            adjustments.Number("txtBoostDiff", TsText("Boost heater diff.:"), 0.0, 10.0, 1, Setting(s.BoostDifference)))
            .ToolTip(TsText("This value determines how big the temperature difference can be before the boost output "
                            "is activated"));
        // Whole seconds from 0 to 254, so this is the Number form without decimals; its control is
        // a QSpinBox, and the cast for the suffix depends on that.
        TPageRow switching = adjustments.Number("txtMinSwitchingTime", TsText("Min. switching time:"), 0, 254,
                                                Setting(s.MinSwitchingTime));
        static_cast<QSpinBox*>(switching.Control())->setSuffix(QStringLiteral(" s"));
        switching.ToolTip(
            TsText("This delay prevents the temperature channels from switching in case of brief temperature changes "
                   "(eg. a door that opens during a few seconds next to the sensor). \r\nAfter each change in state "
                   "(closing or opening of a temperature channel) the temperature sensor will refrain from taking "
                   "action during the min. switching time."));
        // The range is not symmetric: -8.0 to 7.5 in steps of 0.5 gives 32 positions, 16 below
        // zero and 15 above.
        InHalfDegrees(adjustments.Number("txtCalibration", TsText("Calibration value:"), -8.0, 7.5, 1,
                                         Setting(s.CalibrationFactor)))
            .ToolTip(TsText("This value is added to the measured temperature for calibration purposes."));

        TPageRows right(*FColumns[1], Binder());
        TPageRows safeguards = right.Group(nullptr, TsText("Safeguards"));
        safeguards.Note(TsText("Activate temperature channels to avoid jamming (1x a day for 1 minute)"));
        safeguards.Flag("chkUnjamHeater", TsText("Enable for heater channel"), Setting(s.UnjamHeaterValve));
        safeguards.Flag("chkUnjamPump", TsText("Enable for pump channel"), Setting(s.UnjamPump));

        auto* temporary = new QGroupBox(TsText("Temporary mode"));
        auto* temporaryRows = new QFormLayout(temporary);
        QSpinBox* days = NamedSpinBox("txtSleepDays");
        QSpinBox* hours = NamedSpinBox("txtSleepHours");
        QSpinBox* minutes = NamedSpinBox("txtSleepMinutes");
        temporaryRows->addRow(TsText("Days:"), days);
        temporaryRows->addRow(TsText("Hours:"), hours);
        temporaryRows->addRow(TsText("Minutes:"), minutes);
        FColumns[1]->layout()->addWidget(temporary);
        // Hands the three spins over as one integer: the getter and setter see only the whole
        // SleepTime, and splitting it into days, hours and minutes is left to BindSleepTime.
        BindSleepTime(Binder(), days, hours, minutes, [&s] { return s.SleepTime; }, [&s](int v) { s.SleepTime = v; });
        // Done last, after the temporary-mode box has been added, because whatever follows a
        // stretch in a box layout is pushed towards the bottom.
        for (QWidget* column : FColumns)
            static_cast<QBoxLayout*>(column->layout())->addStretch();
    }

private:
    // The thresholds and adjustments on the left, the safeguards and the temporary mode on the right.
    std::array<QWidget*, 2> FColumns{};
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
    // The differential sensor's address is only shown (Load), never edited: no row binds it.
    auto* differential = new QGroupBox(TsText("Differential sensor"));
    auto* differentialRow = new QFormLayout(differential);
    FDifferentialAddress->setObjectName(QStringLiteral("txtDifferentialAddress"));
    FDifferentialAddress->setReadOnly(true);
    // Room for four zeros in the field's own font plus 12 pixels, so the width follows the font.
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
    // The tab page here is a plain container, while the part is the frame inside it; for the other
    // two tabs both are the same object.
    DeclarePart(communication, autoSend);
    DeclarePart(advanced, advanced);

    FStatusTimer->setObjectName(QStringLiteral("tmrStatus"));
    connect(FStatusTimer, &QTimer::timeout, this, [this] { StatusTick(); });
    // The first tick comes one interval, 5000 ms, after the window is built; the request in Load
    // does not wait for it.
    FStatusTimer->start(StatusInterval);
}

void TConfigFormTS::Load()
{
    // The byte's meaning is not known: it is shown, and kept as read.
    const uint8_t differential = dynamic_cast<TKMQ12&>(Module()).Sensor().Settings().DifferentialSensor;
    // EmptyAddress gives a blank field; any other value goes through FormatAddress.
    FDifferentialAddress->setText(differential == EmptyAddress ? QString() : FormatAddress(differential));
    if (Online())
        dynamic_cast<TKMQ12&>(Module()).Sensor().RequestStatus();
}

// A module that belongs to no installation counts as offline. The pointer is tested first, as
// there is then no object to ask.
bool TConfigFormTS::Online() const
{
    return Module().Quorix() && Module().Quorix()->Online();
}

// Checks the connection at each tick before sending. The timer is started only in the constructor,
// so once stopped here it stays off while this window lives.
void TConfigFormTS::StatusTick()
{
    if (Online())
        Module().RequestSensorStatus();
    else
        FStatusTimer->stop();
}

} // namespace Quorix
