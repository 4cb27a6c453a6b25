/*
 * Builds the configuration window for the glass panels without a motion sensor by placing shared
 * and type-specific pages on tabs. The constructor gathers the pages in one list, adds the
 * sensitivity, calibration and thermostat pages to it, and declares them together at the end.
 * Module type, touch support and a debug setting decide which tabs appear. Load hands over to the
 * shared touch controls.
 */
#include "forms/config/windows/GlassPanelWindow.h"

#include "forms/common/Named.h"
#include "forms/config/pages/LedBacklightPages.h"
#include "forms/config/pages/PushButtonPages.h"
#include "forms/config/pages/TouchPages.h"
#include "forms/config/tabs/StandardTabs.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"

#include "Quorix/Core/Models/GlassPanels.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace Quorix {

namespace {

constexpr TTextContext GpText("ConfigFormGP");

// The panels with four touch panes, which have LEDs that can show the thermostat mode.
bool HasFourPanes(TModuleType type)
{
    return type == TModuleType::KMQ32 || type == TModuleType::KMQ32_2;
}

} // namespace

// FTouchPages is a member because ApplyAdvancedMode needs it again; the outer tab widget is used
// only here. The reference cast throws if the module is not a glass panel.
TConfigFormGP::TConfigFormGP(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FPanel(dynamic_cast<TGlassPanel&>(module)),
      FTouchPages(Named(new QTabWidget, "pctrlTouchPanel")), FTouch(*this, FPanel)
{
    setObjectName(QStringLiteral("TConfigFormGP"));
    const TModuleType type = module.TypeId();
    // Decides on the sensitivity page, and with the debug setting also on the calibration page.
    const bool touchRegisters = SupportsCapParameters(&module);

    QTabWidget* pages = Named(new QTabWidget, "pctrlConfiguration");
    SetHeadPageControl(pages);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);

    FTouchPages->addTab(FTouch.Buttons, GpText("General"));
    FTouchPages->addTab(FTouch.ControlTab, GpText("Control"));
    // Hidden instead of omitted, because the shared class has already bound the row on this page.
    FTouchPages->setTabVisible(FTouchPages->addTab(FTouch.IlluminationTab, GpText("Illumination")), HasFourPanes(type));
    FTouchPages->addTab(FTouch.PreferencesTab, GpText("Preferences"));
    FTouchPages->addTab(FTouch.Feedback, GpText("Feedback mode"));
    FTouchPages->addTab(FTouch.Modes, GpText("Button mode"));
    std::vector<TConfigPart*> parts = FTouch.Parts();
    if (touchRegisters) {
        auto* sensitivity = new TCap1188SensFrame;
        FTouchPages->addTab(sensitivity, GpText("Sensitivity"));
        parts.push_back(sensitivity);
    }
    FTouchPages->addTab(FTouch.Backlight, GpText("Backlight"));

    // Temperature sensor: the mode-cycle page only on the four-pane panel.
    QTabWidget* temperature = MakeGlassTemperatureTabs(*this, FPanel, type == TModuleType::KMQ32, parts);

    pages->addTab(FTouchPages, GpText("Touch Panel"));
    pages->addTab(temperature, GpText("Temperature Sensor"));
    if (touchRegisters && settings.Debug().ShowCalibrationSettings()) {
        auto* registers = new TCap1188CalibFrame;
        pages->addTab(registers, GpText("Calibration"));
        parts.push_back(registers);
    }
    AddProgramsHeadForm(*this, *pages);
    AddOverviewButton(*this);
    // Runs last, when the thermostat and optional pages have joined the list.
    for (TConfigPart* part : parts)
        DeclarePart(part, part);
}

void TConfigFormGP::ApplyAdvancedMode()
{
    // Needs both the advanced switch and a four-pane panel; on the other panels the switch never
    // reveals this tab. The tab is looked up by its page, so the order of tabs may change freely.
    FTouchPages->setTabVisible(FTouchPages->indexOf(FTouch.ControlTab),
                               ShowAdvanced()->isChecked() && HasFourPanes(Module().TypeId()));
}

void TConfigFormGP::Load()
{
    FTouch.Load();
}

} // namespace Quorix
