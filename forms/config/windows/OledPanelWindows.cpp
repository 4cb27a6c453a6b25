/*
 * Assembles the configuration windows of two generations of OLED glass panels from ready-made
 * pages. Each constructor has LayOutOledPages set up the tabs both windows share, adds its own
 * pages, then calls AddOledTail for the closing tabs. A vector of parts travels through these
 * steps and is declared only in the tail, so a page pushed after that call would never become a
 * part of the window. The order of the calls is also the order of the tabs.
 */
#include "forms/config/windows/OledPanelWindows.h"

#include "forms/common/Named.h"
#include "forms/config/pages/EnergyCountersPage.h"
#include "forms/config/pages/LedBacklightPages.h"
#include "forms/config/pages/OledTouchPanelPages.h"
#include "forms/config/pages/PanelThermostatPages.h"
#include "forms/config/pages/PushButtonPages.h"
#include "forms/config/pages/RemoteSensorPages.h"
#include "forms/config/pages/ThermostatAlarmPages.h"
#include "forms/config/pages/ThermostatLocalControlPages.h"
#include "forms/config/pages/TouchPages.h"
#include "forms/config/tabs/StandardTabs.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace Quorix {

namespace {

constexpr TTextContext OledWindowText("ConfigFrmOLED");

// The pages both windows share, laid out in the window; the parts to declare are added to parts.
struct TOledWindowPages
{
    QTabWidget* Head;
    QTabWidget* Temperature;
    TRemoteSensorFrame* Sensors;
    // Made and listed as a part with the shared pages, but put on a tab only by AddOledTail, so
    // that a window's own tabs can come before it.
    TEnergyCountersFrame* Counters;
};

// The caller makes touch and alarms because their classes differ between the two windows; here
// they only get their place on the tabs. The module must be a TOledGlassPanel, since the reference
// cast below throws std::bad_cast for anything else.
TOledWindowPages LayOutOledPages(TConfigForm& window, QWidget& client, TOledTouchPanelFrame& touch,
                                 TThermostatPart& alarms, std::vector<TConfigPart*>& parts)
{
    TModule& module = window.Module();
    TOledWindowPages pages{Named(new QTabWidget, "pctrlConfiguration"), Named(new QTabWidget, "pctrlTemperature"),
                           new TRemoteSensorFrame, new TEnergyCountersFrame};
    window.SetHeadPageControl(pages.Head);
    auto* layout = new QVBoxLayout(&client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages.Head);

    auto* feedback = new TLedFeedbackFrame(TButtonKind::bkPanelKey);
    touch.Tabs().addTab(feedback, OledWindowText("Feedback mode"));
    parts.insert(parts.end(), {&touch, feedback});
    // Without these parameters the frame is not even created, so no part is declared for it
    // either.
    if (SupportsCapParameters(&module)) {
        auto* sensitivity = new TCap1188SensFrame;
        touch.Tabs().addTab(sensitivity, OledWindowText("Sensitivity"));
        parts.push_back(sensitivity);
    }
    // Backlights 2 to 4 exist only with as many touch panes.
    const int panes = dynamic_cast<TOledGlassPanel&>(module).TouchPanes();
    // With two panes, chkBacklight2 stays visible (2 >= 2) and chkBacklight3 is hidden. Box 1 is
    // left alone. The boxes are found by object name and used without a null check, so the touch
    // frame must keep these names.
    for (int i = 2; i <= TOledTouchPanelFrame::ButtonsPerPage; ++i)
        touch.findChild<QCheckBox*>(QStringLiteral("chkBacklight%1").arg(i))->setVisible(panes >= i);

    auto* presets = new TTempSensorPresetFrame;
    auto* advanced = new TTemperatureAdvancedFrame;
    pages.Temperature->addTab(pages.Sensors, OledWindowText("Sensors"));
    pages.Temperature->addTab(presets, OledWindowText("Presets"));
    pages.Temperature->addTab(&alarms, OledWindowText("Alarms"));
    pages.Temperature->addTab(advanced, OledWindowText("Advanced"));
    parts.insert(parts.end(), {pages.Sensors, presets, &alarms, advanced, pages.Counters});

    pages.Head->addTab(&touch, OledWindowText("Touch Panel"));
    pages.Head->addTab(pages.Temperature, OledWindowText("Temperature"));
    // The other tabs may change the page shown (its picture after a scan): it shows the model again.
    QObject::connect(pages.Head, &QTabWidget::currentChanged, &touch, [&window, &touch] {
        if (window.Created())
            touch.ShowPage();
    });
    return pages;
}

// The energy counters, then the touch calibration when the window has it, and programs.
void AddOledTail(TConfigForm& window, TOledWindowPages& pages, std::vector<TConfigPart*>& parts,
                 TConfigPart* calibration = nullptr)
{
    pages.Head->addTab(pages.Counters, OledWindowText("Energy counters"));
    if (calibration) {
        pages.Head->addTab(calibration, OledWindowText("Calibration"));
        parts.push_back(calibration);
    }
    AddProgramsHeadForm(window, *pages.Head);
    AddOverviewButton(window);
    // Parts are declared in the order they were pushed, once the tabs they stand on exist.
    for (TConfigPart* part : parts)
        window.DeclarePart(part, part);
    TModule& module = window.Module();
    // A module without an installation counts as offline and gets no request.
    if (module.Quorix() && module.Quorix()->Online())
        module.RequestStatus();
}

} // namespace

TConfigFormOLED::TConfigFormOLED(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FTouchPanel(new TOledTouchPanelFrame(settings.ProjectPath()))
{
    setObjectName(QStringLiteral("TConfigFormOLED"));
    auto& panel = dynamic_cast<TOledGlassPanel&>(module);
    auto* alarms = new TTemperatureAlarmV1Frame;
    // The frame receives the addresses of alarms inside the module's thermostat, so the module
    // must outlive their use.
    alarms->SetAlarms(&panel.PanelThermostat().HighAlarm1, &panel.PanelThermostat().HighAlarm2);
    std::vector<TConfigPart*> parts;
    TOledWindowPages pages = LayOutOledPages(*this, *ClientArea(), *FTouchPanel, *alarms, parts);
    AddOledTail(*this, pages, parts);
}

TConfigFormOLED_V2::TConfigFormOLED_V2(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FTouchPanel(new TOledTouchPanelFrameV2(settings.ProjectPath()))
{
    setObjectName(QStringLiteral("TConfigFormOLED_V2"));
    auto& panel = dynamic_cast<TOledGlassPanel_V2&>(module);
    // Decides two things below: whether the button mode tab shows and whether changes elsewhere
    // refresh the screen pages.
    const bool screenPages = ReachesBuild(TOledTouchPanelFrameV2::FirstScreensaverPageBuild);
    std::vector<TConfigPart*> parts;
    TOledWindowPages pages = LayOutOledPages(*this, *ClientArea(), *FTouchPanel, *new TTemperatureAlarmV2Frame, parts);

    auto* modes = new TButtonModeFrame(TButtonKind::bkPanelKey);
    // addTab returns the index that setTabVisible needs. On an older build the tab is hidden
    // rather than left out, so modes exists and is declared in both cases.
    FTouchPanel->Tabs().setTabVisible(FTouchPanel->Tabs().addTab(modes, OledWindowText("Button mode")), screenPages);
    modes->OnNotify = [this] { FTouchPanel->ShowPage(); };
    auto* local = new TTemperatureLocalControlFrame;
    local->SetThermostat(&panel.OledThermostat());
    // LayOutOledPages has already filled this tab widget, so local control lands after "Advanced".
    pages.Temperature->addTab(local, OledWindowText("Local control"));
    auto* analog = new TRemoteAnalogSensorFrame;
    pages.Head->addTab(analog, OledWindowText("Analog sensors"));
    parts.insert(parts.end(), {modes, local, analog});
    if (screenPages) {
        // The three callbacks below have different parameters; each wrapper drops them and runs
        // this one refresh.
        const auto refresh = [this] { FTouchPanel->RefreshScreenPages(); };
        pages.Sensors->OnChange = [refresh](TConfigPart&, TRemoteSensorChange, int) { refresh(); };
        analog->OnChange = [refresh](TConfigPart&, TRemoteSensorChange, int) { refresh(); };
        pages.Counters->OnChange = [refresh](QObject*, TListNotifyType, int) { refresh(); };
    }
    // Both conditions must hold; otherwise null goes to AddOledTail, which then leaves the
    // calibration tab out.
    const bool calibration = SupportsCapParameters(&module) && settings.Debug().ShowCalibrationSettings();
    AddOledTail(*this, pages, parts, calibration ? new TCap1188CalibFrame : nullptr);
}

} // namespace Quorix
