/*
 * Builds the weather station window and keeps its readings current while it is open. A timer tick
 * asks the module for its sensor status; changes reported through the temperature channel's link
 * reach StatusChanged, which rewrites the readings and refreshes the auto-send frame. Sensor names
 * and the calibration offset move between fields and module through the binders of their pages,
 * while the gain is written by Save. The status page swaps its readings for an instruction when
 * the module is offline or undetected.
 */
#include "forms/config/windows/WeatherStationWindow.h"

#include "forms/config/dialogs/AlarmConditionDialogs.h"
#include "forms/config/framework/BoundPart.h"
#include "forms/config/tabs/TabFactories.h"
#include "forms/config/pages/AutoSendFrame.h"
#include "forms/config/pages/PanelThermostatPages.h"
#include "forms/config/tabs/StandardTabs.h"

#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Translate.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace Quorix {

namespace {

constexpr TTextContext MwText("ConfigFormMETEO");

QLabel* ValueLabel(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(90);
    return label;
}

// A module without a bus object counts as offline; the pointer is tested first so that Online is
// not called through null.
bool MeteoOnline(const TModule& module)
{
    return module.Quorix() && module.Quorix()->Online();
}

// The calibration value of the "Settings" tab. Laid out by hand: one half-degree spin box of the
// thermostat pages' kind (HalfDegreeSpin) in a group, with nothing else a row would add.
class TMeteoSettingsPage : public TBoundPart
{
public:
    TMeteoSettingsPage() : FCalibration(HalfDegreeSpin(QStringLiteral("txtCalibration")))
    {
        setObjectName(QStringLiteral("TMeteoSettingsPage"));
        auto* adjustments = new QGroupBox(MwText("Adjustments"));
        auto* rows = new QFormLayout(adjustments);
        rows->addRow(MwText("Calibration value:"), FCalibration);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(adjustments);
    }

protected:
    void BindFields() override
    {
        // meteo is itself a reference, so capturing it by reference ties the lambdas to the module
        // object and not to this function's frame. The module must outlive the binding. The range
        // -8 to 7.5 in half-degree steps gives 32 values.
        auto& meteo = dynamic_cast<TKMMETEO&>(*Module());
        Binder().Bind(FCalibration, -8, 7.5, [&meteo] { return meteo.CalibrationOffset(); },
                      [&meteo](double v) { meteo.SetCalibrationOffset(v); });
    }

private:
    QDoubleSpinBox* FCalibration;
};

} // namespace

// The "Status" tab: the instruction while the module cannot be asked, else the sensor names and
// the current values with "&Reset min/max".
class TMeteoStatusPage : public TBoundPart
{
public:
    TMeteoStatusPage()
        : FInstruction(new QLabel(MwText("Please connect to the bus and scan the module to display the current status"))),
          FStatusPanel(new QWidget), FTemperature(ValueLabel("lblTemperature")),
          FMaximum(ValueLabel("lblMaxTemperature")), FMinimum(ValueLabel("lblMinTemperature")),
          FIlluminance(ValueLabel("lblIlluminance")), FWind(ValueLabel("lblWindSpeed")), FRain(ValueLabel("lblRainfall")),
          FReset(new QPushButton(MwText("&Reset min/max")))
    {
        setObjectName(QStringLiteral("TMeteoStatusPage"));
        FInstruction->setObjectName(QStringLiteral("pnlInstruction"));
        FInstruction->setWordWrap(true);
        FStatusPanel->setObjectName(QStringLiteral("pnlStatus"));
        FReset->setObjectName(QStringLiteral("btnResetMinMax"));
        const std::array<const char*, 4> names{"txtTemperatureName", "txtIlluminanceName", "txtWindName",
                                               "txtRainName"};
        const std::array<QString, 4> defaults{MwText("Outdoor temp."), MwText("Illuminance"), MwText("Wind speed"),
                                              MwText("Rainfall")};
        auto* grid = new QGridLayout(FStatusPanel);
        for (std::size_t i = 0; i < FNames.size(); ++i) {
            FNames[i] = new QLineEdit(defaults[i]);
            FNames[i]->setObjectName(QString::fromLatin1(names[i]));
        }
        // Each reading with its picture in the first column.
        const std::array<std::pair<const char*, TWindowPicture>, 4> pictures{
            std::pair{"imgTemperature", WindowPicture::WeatherTemperature},
            std::pair{"imgIlluminance", WindowPicture::WeatherSun}, std::pair{"imgWind", WindowPicture::WeatherWind},
            std::pair{"imgRain", WindowPicture::WeatherRain}};
        // Temperature occupies grid rows 0 to 2, with maximum, minimum and the reset button on its
        // right, so illuminance starts at row 3. The names, defaults, pictures and rows arrays
        // share one order: entry i of each describes the same reading.
        const std::array<int, 4> rows{0, 3, 4, 5};
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            auto* picture = new QLabel;
            picture->setObjectName(QString::fromLatin1(pictures[i].first));
            picture->setPixmap(WindowPixmap(pictures[i].second));
            grid->addWidget(picture, rows[i], 0);
            grid->addWidget(FNames[i], rows[i], 1);
        }
        grid->addWidget(FTemperature, 0, 2);
        grid->addWidget(new QLabel(MwText("Maximum:")), 0, 3);
        grid->addWidget(FMaximum, 0, 4);
        grid->addWidget(new QLabel(MwText("Minimum:")), 1, 3);
        grid->addWidget(FMinimum, 1, 4);
        grid->addWidget(FReset, 2, 3, 1, 2);
        grid->addWidget(FIlluminance, 3, 2);
        grid->addWidget(FWind, 4, 2);
        grid->addWidget(FRain, 5, 2);
        grid->addWidget(new QLabel(MwText("All values are approximate")), 6, 0, 1, 5);
        grid->setColumnStretch(5, 1);
        grid->setRowStretch(7, 1);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(FInstruction);
        layout->addWidget(FStatusPanel);
        layout->addStretch();
        // The button sits in the status panel, so it is out of reach whenever UpdateActions hides
        // that panel. The module is looked up at the click, since the constructor receives none.
        connect(FReset, &QPushButton::clicked, this,
                [this] { dynamic_cast<TKMMETEO&>(*Module()).Tx_ResetMinMaxTemp(); });
    }

    // The window's StatusChanged calls this and does not check whether the page has its module
    // yet; without one the labels stay as they are.
    void ShowValues()
    {
        if (!Module())
            return;
        const auto& meteo = dynamic_cast<const TKMMETEO&>(*Module());
        const TMeteoSensorTemperature& temperature = meteo.SensorTemperature();
        FTemperature->setText(MeteoLevelText(TMeteoAlarmType::matTemperature, temperature.Temperature()));
        FMaximum->setText(MeteoLevelText(TMeteoAlarmType::matTemperature, temperature.MaxTemperature()));
        FMinimum->setText(MeteoLevelText(TMeteoAlarmType::matTemperature, temperature.MinTemperature()));
        FIlluminance->setText(MeteoLevelText(TMeteoAlarmType::matLight, meteo.SensorIlluminance().Illuminance()));
        FWind->setText(MeteoLevelText(TMeteoAlarmType::matWind, meteo.SensorWindSpeed().WindSpeed()));
        FRain->setText(MeteoLevelText(TMeteoAlarmType::matRain, meteo.SensorRain().RainAmount()));
    }

    // Live needs three things at once: a bus object, that bus online and the module detected. An
    // online bus with an undetected module therefore still shows the instruction. One of the two
    // widgets is shown and the other hidden.
    void UpdateActions() override
    {
        TBoundPart::UpdateActions();
        const bool live = MeteoOnline(*Module()) && Module()->Detected();
        FStatusPanel->setVisible(live);
        FInstruction->setVisible(!live);
    }

protected:
    void BindFields() override
    {
        auto& meteo = dynamic_cast<TKMMETEO&>(*Module());
        // The order must match FNames, as entry i of both is bound together; swapping the last two
        // here would store the wind name on the rain sensor.
        const std::array<TChannel*, 4> channels{&meteo.SensorTemperature(), &meteo.SensorIlluminance(),
                                                &meteo.SensorWindSpeed(), &meteo.SensorRain()};
        for (std::size_t i = 0; i < channels.size(); ++i) {
            TChannel* channel = channels[i];
            Binder().BindName(FNames[i], 16, [channel] { return channel->GetCaption(); },
                          [channel](const QString& v) { channel->SetCaption(v); });
        }
    }

private:
    QLabel* FInstruction;
    QWidget* FStatusPanel;
    std::array<QLineEdit*, 4> FNames{};
    QLabel* FTemperature;
    QLabel* FMaximum;
    QLabel* FMinimum;
    QLabel* FIlluminance;
    QLabel* FWind;
    QLabel* FRain;
    QPushButton* FReset;
};

// FMeteo must stay declared before FTemperatureLink in the class, because members are initialised
// in declaration order and the link is built from a channel of FMeteo. A module of another type
// ends construction with std::bad_cast.
TConfigFormMETEO::TConfigFormMETEO(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FMeteo(dynamic_cast<TKMMETEO&>(module)), FStatus(new TMeteoStatusPage),
      FAutoSend(new TAutoSendFrame), FStatusTimer(new QTimer(this)),
      FTemperatureLink(FMeteo.SensorTemperature().Links())
{
    setObjectName(QStringLiteral("TConfigFormMETEO"));
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pcMain"));
    SetHeadPageControl(pages);
    auto* alarms = new QTabWidget;
    alarms->setObjectName(QStringLiteral("pcAlarms"));
    auto* settingsPage = new TMeteoSettingsPage;
    auto* settingsTab = new QWidget;
    auto* settingsLayout = new QVBoxLayout(settingsTab);
    settingsLayout->addWidget(settingsPage);
    settingsLayout->addWidget(FAutoSend);
    settingsLayout->addStretch();
    pages->addTab(FStatus, MwText("Status"));
    pages->addTab(alarms, MwText("Alarms"));
    pages->addTab(settingsTab, MwText("Settings"));
    AddProgramsHeadForm(*this, *pages);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);

    FAutoSend->SetInterface(module);
    // The channel passed by the link is ignored, as StatusChanged redraws the whole set of
    // readings whatever the source. It is wired after FAutoSend has its module, since
    // StatusChanged refreshes that frame too.
    FTemperatureLink.Link().OnStatusChanged = [this](TChannel*) { StatusChanged({}); };
    for (int i = 0; i < FMeteo.AlarmOutputs().Count(); ++i)
        AddMeteoAlarmTab(*alarms, FMeteo, *FMeteo.AlarmOutputs().GetChannelBySubIdx(i));
    DeclarePart(FStatus, FStatus);
    // Two parts share the settings tab, so both are declared with the same tab widget; the status
    // page is tab and part in one.
    DeclarePart(settingsTab, settingsPage);
    DeclarePart(settingsTab, FAutoSend);

    FStatusTimer->setObjectName(QStringLiteral("tmrStatus"));
    connect(FStatusTimer, &QTimer::timeout, this, [this] { StatusTick(); });
    // The first tick comes a full interval after this call, at 3000 ms, not at once.
    FStatusTimer->start(StatusInterval);
}

// Touches the gain only; the calibration offset is a separate value that the settings page binds.
void TConfigFormMETEO::Save()
{
    FMeteo.SetCalibrationGain(128);
}

// The readings are rewritten at once, but an update is scheduled only when the form is created, as
// the link wired in the constructor can fire before that.
void TConfigFormMETEO::StatusChanged(const TStatusSource&)
{
    FStatus->ShowValues();
    FAutoSend->RefreshStatus();
    if (Created())
        ScheduleUpdate();
}

// The update is scheduled offline as well, since no request goes out then whose answer could bring
// one about through StatusChanged.
void TConfigFormMETEO::StatusTick()
{
    if (MeteoOnline(FMeteo))
        FMeteo.RequestSensorStatus();
    if (Created())
        ScheduleUpdate();
}

} // namespace Quorix
