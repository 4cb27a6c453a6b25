#include "forms/config/windows/EdgeLightingTabs.h"

#include "forms/common/Named.h"
#include "forms/config/pages/ColorPalettePage.h"
#include "forms/config/pages/LedEdgeColorPages.h"
#include "forms/config/pages/PanelThermostatPages.h"

#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Translate.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

// The texts were the edge-lit panel window's first.
const char* const EdgeLightingContext = "ConfigFrmEL";

QString EdgeLightingText(const char* text)
{
    return Tr(EdgeLightingContext, text);
}

QWidget* EdgeLightingColorTimerRow(std::array<QSpinBox*, 3>& fields)
{
    const struct
    {
        const char* Name;
        int Maximum;
        const char* Unit;
    } parts[] = {{"seColorTimerHours", 23, "h"}, {"seColorTimerMinutes", 59, "min."}, {"seColorTimerSeconds", 59, "sec."}};
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = Named(new QSpinBox, parts[i].Name);
        fields[i]->setRange(0, parts[i].Maximum);
        layout->addWidget(fields[i]);
        layout->addWidget(new QLabel(EdgeLightingText(parts[i].Unit)));
    }
    layout->addStretch(1);
    return row;
}

QWidget* EdgeLightingPrioritiesTab()
{
    const char* const kinds[] = {"Bus error",
                                 "Cleaning",
                                 "Inhibit color",
                                 "Action with high priority",
                                 "Action with medium priority",
                                 "Action with low priority",
                                 "Feedback (Very fast)",
                                 "Feedback (Fast)",
                                 "Feedback (Slow)",
                                 "Ambient"};
    QStringList lines{EdgeLightingText("Below are the priorities for the different types of lighting, from high to low:")};
    for (const char* kind : kinds)
        lines << QString() << EdgeLightingText(kind);
    auto* box = Named(new QGroupBox(EdgeLightingText("About color priorities")), "gbColorPriorities");
    auto* text = Named(WrappedLabel(lines.join(QLatin1Char('\n'))), "lblColorPriorities");
    (new QVBoxLayout(box))->addWidget(text);
    auto* tab = Named(new QWidget, "tsColorPriorities");
    auto* rows = new QVBoxLayout(tab);
    rows->addWidget(box);
    rows->addStretch(1);
    return tab;
}

} // namespace

TEdgeLightingTabs::TEdgeLightingTabs(TEdgeLit& panel)
    : Tabs(Named(new QTabWidget, "pctrlEdgeLighting")), Palette(new TColorPaletteFrame),
      FeedbackColors(new TLedFeedbackColorFrame), PreferencesTab(Named(new QWidget, "tsEdgePreferences")), FPanel(panel)
{
    Palette->SetModule(panel);
    Palette->OnColorChanged = [this] {
        for (TLedAmbientColorFrame* ambient : FAmbient)
            ambient->RefreshColors();
        FeedbackColors->RefreshColors();
    };
    Tabs->addTab(Palette, EdgeLightingText("Color palette"));
    AddAmbientPage(panel.GetAmbientLightingParams(), EdgeLightingText("Ambient colors"), "TLedAmbientColorFrame");
    Tabs->addTab(FeedbackColors, EdgeLightingText("Feedback colors"));

    auto* preferences = new QVBoxLayout(PreferencesTab);
    preferences->addWidget(EdgeLightingColorTimerRow(FColorTimer));
    preferences->addWidget(
        WrappedLabel(EdgeLightingText("This is the duration for the timer of \"set color\" actions on this module "
                                      "(eg. 1704, 1804, 1809, etc.)")));
    preferences->addStretch(1);
    Tabs->addTab(PreferencesTab, EdgeLightingText("Preferences"));
    Tabs->addTab(EdgeLightingPrioritiesTab(), EdgeLightingText("?"));
}

TLedAmbientColorFrame* TEdgeLightingTabs::AddAmbientPage(TColorEdgeOption& option, const QString& caption,
                                                         const char* name)
{
    auto* page = Named(new TLedAmbientColorFrame, name);
    page->SetModule(&FPanel, option);
    Tabs->insertTab(Tabs->indexOf(Palette) + 1 + int(FAmbient.size()), page, caption);
    FAmbient.push_back(page);
    return page;
}

std::vector<TConfigPart*> TEdgeLightingTabs::Parts() const
{
    std::vector<TConfigPart*> parts(FAmbient.begin(), FAmbient.end());
    parts.push_back(FeedbackColors);
    return parts;
}

uint32_t TEdgeLightingTabs::ShownColorTime() const
{
    return uint32_t(3600 * FColorTimer[0]->value() + 60 * FColorTimer[1]->value() + FColorTimer[2]->value());
}

void TEdgeLightingTabs::Load()
{
    const uint32_t seconds = std::min(FPanel.ColorTime(), ColorTimerMaximum);
    const uint32_t hours = seconds / 3600;
    const uint32_t minutes = (seconds - 3600 * hours) / 60;
    FColorTimer[0]->setValue(int(hours));
    FColorTimer[1]->setValue(int(minutes));
    FColorTimer[2]->setValue(int(seconds - 3600 * hours - 60 * minutes));
    FLoadedColorTime = ShownColorTime();
}

void TEdgeLightingTabs::Save()
{
    if (ShownColorTime() != FLoadedColorTime)
        FPanel.SetColorTime(ShownColorTime());
}

} // namespace Quorix
