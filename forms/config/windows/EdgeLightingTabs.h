#pragma once

#include <vector>

class QString;
class QTabWidget;
class QWidget;

namespace Quorix {

class TColorPaletteFrame;
class TColorTimerPage;
class TConfigPart;
class TEdgeLit;
class TLedAmbientColorFrame;
class TLedFeedbackColorFrame;
struct TColorEdgeOption;

// The "Edge lighting" tabs that the edge-lit panel windows share: "Color palette", "Ambient
// colors", "Feedback colors", "Preferences" with the colour timer and "?" with the priorities of
// the kinds of lighting. A palette change refreshes every ambient page and the feedback page. Only
// for the panels with coloured edges (the pages refuse the others). Sends nothing.
// Laid out by hand, not rows: the tabs are pages of their own, and "?" is a text only, no setting
// and no page, so it has no binder to make rows with.
class TEdgeLightingTabs
{
public:
    explicit TEdgeLightingTabs(TEdgeLit& panel);

    // A further ambient page (the dark ambient colours of the panels with a motion sensor), placed
    // after the last ambient page.
    TLedAmbientColorFrame* AddAmbientPage(TColorEdgeOption& option, const QString& caption, const char* name);
    // The pages for the window to declare (the colour timer among them).
    std::vector<TConfigPart*> Parts() const;

    QTabWidget* const Tabs;
    TColorPaletteFrame* const Palette;
    TLedFeedbackColorFrame* const FeedbackColors;
    // "Preferences".
    TColorTimerPage* const ColorTimer;

private:
    TEdgeLit& FPanel;
    std::vector<TLedAmbientColorFrame*> FAmbient;
};

} // namespace Quorix
