/*
 * Assembles the two edge-lit panel windows from shared helpers that build the head tabs, the touch
 * tabs and the temperature tabs. The helpers append their pages to a parts vector, which each
 * constructor completes with its own pages and declares to the form at the end. The first window
 * has either a backlight tab or the edge-lighting tabs, depending on the module type. The second
 * always has edge lighting, adds PIR tabs whose pages are declared while they are built, and runs
 * a timer that requests the light value the PIR pages read from the panel.
 */
#include "forms/config/windows/EdgeLitWindows.h"

#include "forms/common/Named.h"
#include "forms/config/framework/BoundPart.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/AutoSendFrame.h"
#include "forms/config/pages/LedBacklightPages.h"
#include "forms/config/pages/LedEdgeColorPages.h"
#include "forms/config/pages/LightValueFrame.h"
#include "forms/config/pages/MotionPages.h"
#include "forms/config/pages/PanelThermostatPages.h"
#include "forms/config/pages/PushButtonPages.h"
#include "forms/config/pages/ThermostatAlarmPages.h"
#include "forms/config/pages/TouchPages.h"
#include "forms/config/windows/EdgeLightingTabs.h"
#include "forms/config/tabs/StandardTabs.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"

#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/EdgeLitPir.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"

#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>
#include <vector>

namespace Quorix {

namespace {

constexpr TTextContext EdgeLitText("ConfigFrmEL");

// The glass panels of generation 20 have a backlight instead of coloured edges.
bool HasBacklight(TModuleType type)
{
    // The result decides between the backlight page and the edge-lighting tabs, so a type missing
    // from this list gets the edge-lighting pages.
    return type == TModuleType::KMQ30_20 || type == TModuleType::KMQ31_20 || type == TModuleType::KMQ32_20;
}

// Fills the client area with an empty tab widget and registers it as the form's head page control.
// Both constructors call it before they add a tab.
QTabWidget* EdgeLitHeadPages(TConfigForm& window, QWidget& clientArea)
{
    QTabWidget* pages = Named(new QTabWidget, "pctrlConfiguration");
    window.SetHeadPageControl(pages);
    auto* layout = new QVBoxLayout(&clientArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    return pages;
}

// "Settings": the key beep.
class TEdgeLitSettingsPage : public TBoundPart
{
public:
    // The page names itself because it is created without the Named helper used for plain widgets.
    TEdgeLitSettingsPage() { setObjectName(QStringLiteral("tsSettings")); }

protected:
    void BindFields() override
    {
        // The row ties the check box to the panel's getter and setter, so the page needs no load
        // or save code of its own. The reference cast throws std::bad_cast if the module is not a
        // TEdgeLit.
        TPageRows rows(*this, Binder());
        rows.Flag("chkKeyBeep", Tr("ConfigFrmEL", "Play touch click (recommended)"),
                  Prop(dynamic_cast<TEdgeLit&>(*Module()), &TEdgeLit::KeyBeep, &TEdgeLit::SetKeyBeep));
        rows.StretchBelow();
    }
};

// "Touch Panel" up to "Sensitivity": the buttons, their modes (a change refreshes the buttons'
// response times), "Settings" and the touch sensitivity. Its pages are appended to parts.
QTabWidget* EdgeLitTouchTabs(std::vector<TConfigPart*>& parts)
{
    QTabWidget* touch = Named(new QTabWidget, "pctrlTouchPanel");
    auto* buttons = new TPushButtonConfigForm(TButtonKind::bkPanelKey);
    auto* modes = new TButtonModeFrame(TButtonKind::bkPanelKey);
    // The callback copies the page pointer, since the local variable is gone when a mode changes.
    // Both pages sit in the same tab widget and so are destroyed together with it.
    modes->OnNotify = [buttons] { buttons->RefreshResponseTimes(); };
    auto* settingsTab = new TEdgeLitSettingsPage;
    auto* sensitivity = new TCap1188AdvSensFrame;
    touch->addTab(buttons, EdgeLitText("General"));
    touch->addTab(modes, EdgeLitText("Button mode"));
    touch->addTab(settingsTab, EdgeLitText("Settings"));
    touch->addTab(sensitivity, EdgeLitText("Sensitivity"));
    // The caller may append further pages to this tab widget, as the first window does with its
    // feedback and backlight tabs, but must then add them to the parts itself.
    parts.insert(parts.end(), {buttons, modes, settingsTab, sensitivity});
    return touch;
}

// "Temperature": the thermostat's name, presets, alarms and advanced settings, appended to parts.
QTabWidget* EdgeLitTemperatureTabs(std::vector<TConfigPart*>& parts)
{
    // The pages get no thermostat or module here; they are only placed on tabs and listed for
    // declaration.
    QTabWidget* temperature = Named(new QTabWidget, "pctrlTemperature");
    auto* general = new TTemperatureGeneralFrame;
    auto* presets = new TTempSensorPresetFrame;
    auto* alarms = new TTemperatureAlarmV2Frame;
    auto* advanced = new TTemperatureAdvancedFrame;
    temperature->addTab(general, EdgeLitText("General"));
    temperature->addTab(presets, EdgeLitText("Presets"));
    temperature->addTab(alarms, EdgeLitText("Alarms"));
    temperature->addTab(advanced, EdgeLitText("Advanced"));
    parts.insert(parts.end(), {general, presets, alarms, advanced});
    return temperature;
}

// Each page serves as both the tab's widget and the part. A part that sits inside another widget
// cannot go through here, which is why the auto-send frame is declared separately.
void DeclareEdgeLitParts(TConfigForm& window, const std::vector<TConfigPart*>& parts)
{
    for (TConfigPart* part : parts)
        window.DeclarePart(part, part);
}

} // namespace

// ---- TConfigFormEL -----------------------------------------------------------------------------

TConfigFormEL::TConfigFormEL(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FPanel(dynamic_cast<TEdgeLit&>(module))
{
    setObjectName(QStringLiteral("TConfigFormEL"));
    QTabWidget* pages = EdgeLitHeadPages(*this, *ClientArea());
    std::vector<TConfigPart*> parts;
    QTabWidget* touch = EdgeLitTouchTabs(parts);
    auto* feedback = new TLedFeedbackFrame(TButtonKind::bkPanelKey);
    touch->addTab(feedback, EdgeLitText("Feedback mode"));
    parts.push_back(feedback);
    pages->addTab(touch, EdgeLitText("Touch Panel"));
    // One of the two branches runs: the backlight becomes one more touch tab, while edge lighting
    // becomes a head tab of its own between touch and temperature. In the first case FEdgeLighting
    // stays null.
    if (HasBacklight(module.TypeId())) {
        auto* backlight = new TBacklightFrame(TButtonKind::bkPanelKey);
        touch->addTab(backlight, EdgeLitText("Backlight"));
        parts.push_back(backlight);
    } else {
        FEdgeLighting = std::make_unique<TEdgeLightingTabs>(FPanel);
        pages->addTab(FEdgeLighting->Tabs, EdgeLitText("Edge lighting"));
        for (TConfigPart* part : FEdgeLighting->Parts())
            parts.push_back(part);
    }
    // The helper appends its pages to the vector as it runs, so this call has to stand before the
    // parts are declared.
    pages->addTab(EdgeLitTemperatureTabs(parts), EdgeLitText("Temperature"));
    AddProgramsHeadForm(*this, *pages);
    DeclareEdgeLitParts(*this, parts);
}

// Here TEdgeLightingTabs is complete, as the unique_ptr's deleter requires; in the header it is
// only forward declared.
TConfigFormEL::~TConfigFormEL() = default;

// ---- TConfigFormQ52 ----------------------------------------------------------------------------

TConfigFormQ52::TConfigFormQ52(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FPanel(dynamic_cast<TEdgeLitPIR&>(module)),
      FEdgeLighting(std::make_unique<TEdgeLightingTabs>(FPanel)), FUpdateLight(Named(new QTimer(this), "tmrUpdateLight"))
{
    // FEdgeLighting was already built from FPanel in the initialiser list. Members are initialised
    // in the order of their declaration, so FPanel has to stay declared before it.
    setObjectName(QStringLiteral("TConfigFormQ52"));
    QTabWidget* pages = EdgeLitHeadPages(*this, *ClientArea());
    std::vector<TConfigPart*> parts;
    pages->addTab(EdgeLitTouchTabs(parts), EdgeLitText("Touch Panel"));

    // The dark page must be added before Parts is called, because Parts returns a copy of the list
    // and would otherwise leave the page undeclared.
    FEdgeLighting->AddAmbientPage(FPanel.DarkAmbientLightParams(), EdgeLitText("Ambient colors (Dark)"),
                                  "TLedDarkAmbientColorFrame");
    for (TConfigPart* part : FEdgeLighting->Parts())
        parts.push_back(part);
    auto* feedback = new TLedFeedbackFrame(TButtonKind::bkPanelKey);
    QTabWidget* edgeLighting = FEdgeLighting->Tabs;
    // Placed by looking up the feedback colours, not by a fixed number, as the extra ambient page
    // shifts the tabs. Palette is 0, the ambient pages 1 and 2, feedback colours 3, so this tab
    // becomes 4 and "Preferences" moves to 5.
    edgeLighting->insertTab(edgeLighting->indexOf(FEdgeLighting->FeedbackColors) + 1, feedback,
                            EdgeLitText("Feedback mode"));
    parts.push_back(feedback);
    pages->addTab(edgeLighting, EdgeLitText("Edge lighting"));
    // MakePirTabs declares its own pages during this call, so they come before the parts declared
    // below and must not be added to the vector as well.
    pages->addTab(MakePirTabs(settings), EdgeLitText("PIR"));
    pages->addTab(EdgeLitTemperatureTabs(parts), EdgeLitText("Temperature"));
    AddProgramsHeadForm(*this, *pages);
    DeclareEdgeLitParts(*this, parts);

    // The interval is in milliseconds. A repeating QTimer first fires after one full interval, so
    // the first request goes out about 3 seconds after the start, not at once.
    FUpdateLight->setInterval(LightValueInterval);
    connect(FUpdateLight, &QTimer::timeout, this, [this] {
        // The bus drops it while offline.
        FPanel.Send(*BuildLightValueRequestPacket(FPanel.MainAddress()));
    });
    FUpdateLight->start();
}

TConfigFormQ52::~TConfigFormQ52() = default;

// Builds the PIR tabs by giving each page the panel's channel for its output. FPanel must be set
// already. The caller only has to put the returned widget on a tab.
QTabWidget* TConfigFormQ52::MakePirTabs(const TApplicationSettings& settings)
{
    const TEdgeLitPIR* panel = &FPanel;
    // The function reads the panel's value each time it is called, so a page that calls it again
    // gets the current value. It captures the panel's address, not the window.
    const TLightValueSource lightValue = [panel] { return int(panel->LightValue()); };
    auto* darkLight = new TConfigFormDarkLight;
    darkLight->SetParams(FPanel.GetPirChannel(TEdgeLitPirOutput::elpirDarkOutput),
                         FPanel.GetPirChannel(TEdgeLitPirOutput::elpirLightOutput), lightValue);
    auto* motion = new TPirMotionFrame;
    motion->SetParams(FPanel.GetPirChannel(TEdgeLitPirOutput::elpirMotionOutput));
    QTabWidget* lightDependent = Named(new QTabWidget, "pctrlLightDependentMotion");
    // The captions are only marked for translation here and looked up when the tabs are added.
    // Another light-dependent output needs just one more pair.
    const std::pair<TEdgeLitPirOutput, const char*> lightDependentOutputs[] = {
        {TEdgeLitPirOutput::elpirLightMotionOutput1, QT_TRANSLATE_NOOP("ConfigFrmEL", "Motion 1 (LD)")},
        {TEdgeLitPirOutput::elpirLightMotionOutput2, QT_TRANSLATE_NOOP("ConfigFrmEL", "Motion 2 (LD)")}};
    for (const auto& [output, caption] : lightDependentOutputs) {
        // The debug setting is read once, while the window is built; changing it later does not
        // affect this page.
        auto* page = new TPirLightDependentMotionFrame(settings.Debug().ShowHiddenPIRSettings());
        page->SetParams(FPanel.GetPirChannel(output), lightValue);
        lightDependent->addTab(page, EdgeLitText(caption));
        DeclarePart(page, page);
    }
    auto* absence = new TConfigFormPirAbsence;
    absence->SetParams(FPanel.GetPirChannel(TEdgeLitPirOutput::elpirAbsence));
    auto* autoSend = new TAutoSendFrame;
    autoSend->SetInterface(FPanel);
    // The auto-send frame sits in a plain widget so that the stretch below can keep it at the top
    // of the tab.
    QWidget* advanced = Named(new QWidget, "tsAdvanced");
    auto* advancedRows = new QVBoxLayout(advanced);
    advancedRows->addWidget(autoSend);
    advancedRows->addStretch(1);

    QTabWidget* pir = Named(new QTabWidget, "pctrlPIR");
    pir->addTab(darkLight, EdgeLitText("Dark / light"));
    pir->addTab(motion, EdgeLitText("Motion"));
    pir->addTab(lightDependent, EdgeLitText("Motion (light dependent)"));
    pir->addTab(absence, EdgeLitText("Absence"));
    pir->addTab(advanced, EdgeLitText("Advanced"));
    // The element type is written out because the three pointers have different types, from which
    // a braced list could not deduce a common one.
    for (TConfigPart* page : std::initializer_list<TConfigPart*>{darkLight, motion, absence})
        DeclarePart(page, page);
    // The tab's widget and the part differ here: the wrapper is what the tab holds, and the frame
    // inside it is the part.
    DeclarePart(advanced, autoSend);
    return pir;
}

} // namespace Quorix
