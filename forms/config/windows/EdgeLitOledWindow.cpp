/*
 * Assembles the window of a touch panel with display out of ready-made pages, in two variants
 * chosen by the module type. The constructor creates the pages, puts them on nested tab widgets
 * and gathers them in one list, which it declares to the form at the end. In between it links
 * pages by callbacks: mode changes and tab changes show the current display page again, while
 * changes to sensors, counters or page visibility refresh the screensaver's page list. Last, it
 * asks the module for its status if the installation is online.
 */
#include "forms/config/windows/EdgeLitOledWindow.h"

#include "forms/common/Named.h"
#include "forms/config/pages/EdgeLitOledPages.h"
#include "forms/config/pages/EnergyCountersPage.h"
#include "forms/config/pages/LedBacklightPages.h"
#include "forms/config/pages/PanelThermostatPages.h"
#include "forms/config/pages/PushButtonPages.h"
#include "forms/config/pages/RemoteSensorPages.h"
#include "forms/config/pages/ThermostatAlarmPages.h"
#include "forms/config/pages/ThermostatLocalControlPages.h"
#include "forms/config/pages/TouchPages.h"
#include "forms/config/windows/EdgeLightingTabs.h"
#include "forms/config/tabs/StandardTabs.h"

#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Translate.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace Quorix {

namespace {

constexpr TTextContext EdgeLitOledWindowText("ConfigFrmQ51");

} // namespace

TConfigFormQ51::TConfigFormQ51(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormQ51"));
    // The cast is to a reference, so a module of another class throws std::bad_cast instead of
    // giving a null pointer.
    auto& panel = dynamic_cast<TEdgeLitOled&>(module);
    // This one flag separates the variants: it goes to the display pages and the settings as it
    // is, to the screensaver inverted, and decides below whether edge lighting is built.
    const bool glass = module.TypeId() == TModuleType::KMQ33_20;
    FPages = new TEdgeLitOledPagesFrame(settings.ProjectPath(), glass);
    FScreensaver = new TEdgeLitOledScreensaverFrame(!glass);

    auto* head = Named(new QTabWidget, "pctrlConfiguration");
    SetHeadPageControl(head);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(head);

    auto* touch = Named(new QTabWidget, "pctrlTouchPanel");
    auto* modes = new TButtonModeFrame(TButtonKind::bkPanelKey);
    auto* preferences = new TEdgeLitOledSettingsFrame(glass);
    auto* feedback = new TLedFeedbackFrame(TButtonKind::bkPanelKey);
    touch->addTab(FPages, EdgeLitOledWindowText("General"));
    touch->addTab(modes, EdgeLitOledWindowText("Button mode"));
    touch->addTab(preferences, EdgeLitOledWindowText("Settings"));
    touch->addTab(FScreensaver, EdgeLitOledWindowText("Screensaver"));
    touch->addTab(feedback, EdgeLitOledWindowText("Feedback mode"));
    // The list must name each page put on a tab as a part of its own, since the loop at the end
    // declares just what is in it.
    std::vector<TConfigPart*> parts{FPages, modes, preferences, FScreensaver, feedback};
    // Modules without cap parameters get neither the tab nor the part.
    if (SupportsCapParameters(&module)) {
        auto* sensitivity = new TCap1188SensFrame;
        touch->addTab(sensitivity, EdgeLitOledWindowText("Sensitivity"));
        parts.push_back(sensitivity);
    }
    // The backlight tab comes from FPages and may be null. It is not added to the list, as FPages
    // is already there.
    if (FPages->BacklightTab())
        touch->addTab(FPages->BacklightTab(), EdgeLitOledWindowText("Backlight"));
    // FPages shows its current page again after a button mode changes, because the mode is edited
    // on a different tab.
    modes->OnNotify = [this] { FPages->ShowPage(); };
    // The other tabs may change the page shown (the button modes): it shows the model again.
    connect(touch, &QTabWidget::currentChanged, this, [this] {
        // Tab changes are ignored until the form reports that it is created.
        if (Created())
            FPages->ShowPage();
    });
    head->addTab(touch, EdgeLitOledWindowText("Touch Panel"));
    if (!glass) {
        FEdgeLighting = std::make_unique<TEdgeLightingTabs>(panel);
        head->addTab(FEdgeLighting->Tabs, EdgeLitOledWindowText("Edge lighting"));
        for (TConfigPart* part : FEdgeLighting->Parts())
            parts.push_back(part);
    }

    auto* temperature = Named(new QTabWidget, "pctrlTemperature");
    auto* sensors = new TRemoteSensorFrame;
    auto* presets = new TTempSensorPresetFrame;
    auto* alarms = new TTemperatureAlarmV2Frame;
    auto* advanced = new TTemperatureAdvancedFrame;
    auto* local = new TTemperatureLocalControlFrame;
    // This page is given its thermostat here, before it is declared; the other temperature pages
    // get nothing from this constructor.
    local->SetThermostat(&panel.GetThermostat());
    temperature->addTab(sensors, EdgeLitOledWindowText("Sensors"));
    temperature->addTab(presets, EdgeLitOledWindowText("Presets"));
    temperature->addTab(alarms, EdgeLitOledWindowText("Alarms"));
    temperature->addTab(advanced, EdgeLitOledWindowText("Advanced"));
    temperature->addTab(local, EdgeLitOledWindowText("Local control"));
    head->addTab(temperature, EdgeLitOledWindowText("Temperature"));
    auto* counters = new TEnergyCountersFrame;
    auto* analog = new TRemoteAnalogSensorFrame;
    head->addTab(counters, EdgeLitOledWindowText("Energy counters"));
    head->addTab(analog, EdgeLitOledWindowText("Analog sensors"));
    parts.insert(parts.end(), {sensors, presets, alarms, advanced, local, counters, analog});

    // The four callbacks below each take a copy of this lambda, so it may go out of scope. The
    // screensaver's list depends on which pages are visible and on the sensors and counters, hence
    // the four sources.
    const auto refresh = [this] { FScreensaver->RefreshScreenPages(); };
    FPages->OnVisibilityChanged = refresh;
    sensors->OnChange = [refresh](TConfigPart&, TRemoteSensorChange, int) { refresh(); };
    analog->OnChange = [refresh](TConfigPart&, TRemoteSensorChange, int) { refresh(); };
    counters->OnChange = [refresh](QObject*, TListNotifyType, int) { refresh(); };

    AddProgramsHeadForm(*this, *head);
    AddOverviewButton(*this);
    for (TConfigPart* part : parts)
        DeclarePart(part, part);
    // The installation pointer is tested first because it can be null. Offline, no request is
    // made.
    if (module.Quorix() && module.Quorix()->Online())
        module.RequestStatus();
}

// Defined here, where TEdgeLightingTabs is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TConfigFormQ51::~TConfigFormQ51() = default;

} // namespace Quorix
