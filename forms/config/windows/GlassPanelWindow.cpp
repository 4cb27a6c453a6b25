#include "forms/config/windows/GlassPanelWindow.h"

#include "forms/config/pages/LedBacklightPages.h"
#include "forms/config/pages/PanelThermostatPages.h"
#include "forms/config/pages/PushButtonPages.h"
#include "forms/config/pages/ThermostatAlarmPages.h"
#include "forms/config/pages/ThermostatLocalControlPages.h"
#include "forms/config/pages/TouchPages.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"

#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Translate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace Quorix {

namespace {

const char* const GlassPanelWindowContext = "ConfigFormGP";
// From this firmware on the thermostat has four alarms, each with its own mode.
constexpr int FirstAlarmModesBuild = 0x1409;

QString GpText(const char* text)
{
    return Tr(GlassPanelWindowContext, text);
}

// The panels with four touch panes, which have LEDs that can show the thermostat mode.
bool HasFourPanes(TModuleType type)
{
    return type == TModuleType::KMQ32 || type == TModuleType::KMQ32_2;
}

QTabWidget* NamedPages(const char* name)
{
    auto* pages = new QTabWidget;
    pages->setObjectName(QString::fromLatin1(name));
    return pages;
}

QWidget* NamedTab(const char* name)
{
    auto* tab = new QWidget;
    tab->setObjectName(QString::fromLatin1(name));
    return tab;
}

} // namespace

TConfigFormGP::TConfigFormGP(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FPanel(dynamic_cast<TGlassPanel&>(module)),
      FTouchPages(NamedPages("pctrlTouchPanel")), FControlTab(NamedTab("tsControl")),
      FFeedback(new TLedFeedbackFrame),
      FNormalOperation(ThermostatRadio(GpText("Normal operation"), "radioNormalOperation")),
      FSensorControl(ThermostatRadio(GpText("Mode cycle button"), "radioSensorControl")),
      FModeFeedback(new QCheckBox(GpText("Enable sensor feedback"))),
      FKeyBeep(new QCheckBox(GpText("Play touch click (recommended)")))
{
    setObjectName(QStringLiteral("TConfigFormGP"));
    FModeFeedback->setObjectName(QStringLiteral("chkModeFeedback"));
    FKeyBeep->setObjectName(QStringLiteral("chkKeyBeep"));
    const TModuleType type = module.TypeId();
    const bool touchRegisters = SupportsCapParameters(&module);

    QTabWidget* pages = NamedPages("pctrlConfiguration");
    SetHeadPageControl(pages);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);

    // Touch panel.
    auto* buttons = new TPushButtonConfigForm;
    auto* modes = new TButtonModeFrame;
    auto* backlight = new TBacklightFrame;
    FNormalOperation->setChecked(true);
    auto* control = new QVBoxLayout(FControlTab);
    auto* choice = new QButtonGroup(FControlTab);
    for (auto [radio, text] :
         {std::pair{FNormalOperation, "Button 4 works like any other button (activates actions assigned to it) (default)."},
          std::pair{FSensorControl,
                    "Button 4 cycles the temperature sensor between anti-frost, night, day and comfort mode. In the tab "
                    "\"Illumination\" the LEDs can be configured to show the thermostat mode."}}) {
        choice->addButton(radio);
        control->addWidget(radio);
        control->addWidget(WrappedLabel(GpText(text)));
    }
    control->addStretch(1);
    FTouchPages->addTab(buttons, GpText("General"));
    FTouchPages->addTab(FControlTab, GpText("Control"));
    QWidget* illumination = NamedTab("tsIllumination");
    auto* group = new QGroupBox(GpText("Temperature sensor feedback"));
    (new QVBoxLayout(group))->addWidget(FModeFeedback);
    auto* rows = new QVBoxLayout(illumination);
    rows->addWidget(group);
    rows->addStretch(1);
    FTouchPages->setTabVisible(FTouchPages->addTab(illumination, GpText("Illumination")), HasFourPanes(type));
    QWidget* preferences = NamedTab("tsPreferences");
    auto* preferenceRows = new QVBoxLayout(preferences);
    preferenceRows->addWidget(FKeyBeep);
    preferenceRows->addStretch(1);
    FTouchPages->addTab(preferences, GpText("Preferences"));
    FTouchPages->addTab(FFeedback, GpText("Feedback mode"));
    FTouchPages->addTab(modes, GpText("Button mode"));
    std::vector<TConfigPart*> parts{buttons, modes, FFeedback, backlight};
    if (touchRegisters) {
        auto* sensitivity = new TCap1188SensFrame;
        FTouchPages->addTab(sensitivity, GpText("Sensitivity"));
        parts.push_back(sensitivity);
    }
    FTouchPages->addTab(backlight, GpText("Backlight"));
    modes->OnNotify = [buttons] { buttons->RefreshResponseTimes(); };

    // Temperature sensor: the alarm page of the panel's firmware, the mode-cycle page of the four-pane panel.
    QTabWidget* temperature = NamedPages("pctrlTemperature");
    auto* general = new TTemperatureGeneralFrame;
    auto* presets = new TTempSensorPresetFrame;
    auto* advanced = new TTemperatureAdvancedFrame;
    temperature->addTab(general, GpText("General"));
    temperature->addTab(presets, GpText("Presets"));
    TThermostatPart* alarms = nullptr;
    if (module.Build() >= FirstAlarmModesBuild) {
        alarms = new TTemperatureAlarmV2Frame;
    } else {
        auto* old = new TTemperatureAlarmV1Frame;
        old->SetAlarms(&FPanel.PanelThermostat().HighAlarm1, &FPanel.PanelThermostat().HighAlarm2);
        alarms = old;
    }
    temperature->addTab(alarms, GpText("Alarms"));
    temperature->addTab(advanced, GpText("Advanced"));
    parts.insert(parts.end(), {general, presets, alarms, advanced});
    if (type == TModuleType::KMQ32) {
        auto* local = new TTemperatureLocalControlSlimFrame;
        local->SetModeCycleEnabled(&FPanel.PanelThermostat().CycleButton);
        temperature->addTab(local, GpText("Local control"));
        parts.push_back(local);
    }

    pages->addTab(FTouchPages, GpText("Touch Panel"));
    pages->addTab(temperature, GpText("Temperature Sensor"));
    if (touchRegisters && settings.Debug().ShowCalibrationSettings()) {
        auto* registers = new TCap1188CalibFrame;
        pages->addTab(registers, GpText("Calibration"));
        parts.push_back(registers);
    }
    AddProgramsHeadForm(*pages);
    AddOverviewButton();
    for (TConfigPart* part : parts)
        DeclarePart(part, part);

    connect(FSensorControl, &QRadioButton::toggled, this, [this](bool checked) {
        FPanel.PanelThermostat().CycleButton = checked;
        ScheduleUpdate();
    });
    connect(FModeFeedback, &QCheckBox::clicked, this, [this] { ApplyModeFeedback(); });
}

void TConfigFormGP::ApplyAdvancedMode()
{
    FTouchPages->setTabVisible(FTouchPages->indexOf(FControlTab),
                               ShowAdvanced()->isChecked() && HasFourPanes(Module().TypeId()));
}

void TConfigFormGP::ApplyModeFeedback()
{
    FFeedback->setEnabled(!FModeFeedback->isChecked());
}

void TConfigFormGP::Load()
{
    const TGlassPanelThermostat& thermostat = FPanel.PanelThermostat();
    (thermostat.CycleButton ? FSensorControl : FNormalOperation)->setChecked(true);
    FModeFeedback->setChecked(thermostat.ModeFeedback);
    ApplyModeFeedback();
    FKeyBeep->setChecked(FPanel.KeyBeep());
}

void TConfigFormGP::Save()
{
    TGlassPanelThermostat& thermostat = FPanel.PanelThermostat();
    thermostat.CycleButton = FSensorControl->isChecked();
    thermostat.ModeFeedback = FModeFeedback->isChecked();
    FPanel.SetKeyBeep(FKeyBeep->isChecked());
}

} // namespace Quorix
