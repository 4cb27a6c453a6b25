/*
 * Builds the tab widget for a panel's edge lighting and wires its pages together. The constructor
 * makes the fixed tabs with one ambient page, and a window can add further ambient pages
 * afterwards. FAmbient holds the ambient pages: AddAmbientPage fills it, the palette's change
 * callback walks it, and Parts copies it. A window therefore adds its ambient pages first, then
 * asks for the parts and declares them.
 */
#include "forms/config/windows/EdgeLightingTabs.h"

#include "forms/common/Labels.h"
#include "forms/common/Named.h"
#include "forms/config/pages/ColorPalettePage.h"
#include "forms/config/pages/ColorTimerPage.h"
#include "forms/config/pages/LedEdgeColorPages.h"

#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Translate.h"

#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

// The texts were the edge-lit panel window's first.

constexpr TTextContext EdgeLightingText("ConfigFrmEL");

QWidget* EdgeLightingPrioritiesTab()
{
    // The array order is the order shown, highest priority first. The macro only marks the texts
    // for translation; the lookup happens in the loop below.
    const char* const kinds[] = {QT_TRANSLATE_NOOP("ConfigFrmEL", "Bus error"),
                                 QT_TRANSLATE_NOOP("ConfigFrmEL", "Cleaning"),
                                 QT_TRANSLATE_NOOP("ConfigFrmEL", "Inhibit color"),
                                 QT_TRANSLATE_NOOP("ConfigFrmEL", "Action with high priority"),
                                 QT_TRANSLATE_NOOP("ConfigFrmEL", "Action with medium priority"),
                                 QT_TRANSLATE_NOOP("ConfigFrmEL", "Action with low priority"),
                                 QT_TRANSLATE_NOOP("ConfigFrmEL", "Feedback (Very fast)"),
                                 QT_TRANSLATE_NOOP("ConfigFrmEL", "Feedback (Fast)"),
                                 QT_TRANSLATE_NOOP("ConfigFrmEL", "Feedback (Slow)"),
                                 QT_TRANSLATE_NOOP("ConfigFrmEL", "Ambient")};
    QStringList lines{EdgeLightingText("Below are the priorities for the different types of lighting, from high to low:")};
    // An empty line goes before each kind, so the ten kinds and the heading make 21 lines.
    for (const char* kind : kinds)
        lines << QString() << EdgeLightingText(kind);
    auto* box = Named(new QGroupBox(EdgeLightingText("About color priorities")), "gbColorPriorities");
    auto* text = Named(CreateWrappedTextLabel(lines.join(QLatin1Char('\n'))), "lblColorPriorities");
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
      FeedbackColors(new TLedFeedbackColorFrame), ColorTimer(new TColorTimerPage), FPanel(panel)
{
    Palette->SetModule(panel);
    // The list is walked when a colour changes, not when the callback is set, so ambient pages
    // added later are refreshed too. The callback keeps this object's address.
    Palette->OnColorChanged = [this] {
        for (TLedAmbientColorFrame* ambient : FAmbient)
            ambient->RefreshColors();
        FeedbackColors->RefreshColors();
    };
    Tabs->addTab(Palette, EdgeLightingText("Color palette"));
    // The palette tab must already be in place, because the ambient page's position is counted
    // from it.
    AddAmbientPage(panel.GetAmbientLightingParams(), EdgeLightingText("Ambient colors"), "TLedAmbientColorFrame");
    Tabs->addTab(FeedbackColors, EdgeLightingText("Feedback colors"));
    Tabs->addTab(ColorTimer, EdgeLightingText("Preferences"));
    Tabs->addTab(EdgeLightingPrioritiesTab(), EdgeLightingText("?"));
}

TLedAmbientColorFrame* TEdgeLightingTabs::AddAmbientPage(TColorEdgeOption& option, const QString& caption,
                                                         const char* name)
{
    auto* page = Named(new TLedAmbientColorFrame, name);
    page->SetModule(&FPanel, option);
    // With the palette at index 0, the first ambient page goes to 0 + 1 + 0 = 1 and the second to
    // 0 + 1 + 1 = 2, ahead of the feedback colours. The size is read before the page joins the
    // list.
    Tabs->insertTab(Tabs->indexOf(Palette) + 1 + int(FAmbient.size()), page, caption);
    FAmbient.push_back(page);
    return page;
}

std::vector<TConfigPart*> TEdgeLightingTabs::Parts() const
{
    // The palette is not among the parts; the constructor gave it the module directly.
    std::vector<TConfigPart*> parts(FAmbient.begin(), FAmbient.end());
    parts.insert(parts.end(), {FeedbackColors, ColorTimer});
    return parts;
}

} // namespace Quorix
