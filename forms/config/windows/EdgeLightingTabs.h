#pragma once

#include <array>
#include <cstdint>
#include <vector>

class QSpinBox;
class QString;
class QTabWidget;
class QWidget;

namespace Quorix {

class TColorPaletteFrame;
class TConfigPart;
class TEdgeLit;
class TLedAmbientColorFrame;
class TLedFeedbackColorFrame;
struct TColorEdgeOption;

// The "Edge lighting" tabs that the edge-lit panel windows share: "Color palette", "Ambient
// colors", "Feedback colors", "Preferences" with the colour timer and "?" with the priorities of
// the kinds of lighting. A palette change refreshes every ambient page and the feedback page. Only
// for the panels with coloured edges (the pages refuse the others). Sends nothing.
class TEdgeLightingTabs
{
public:
    // The colour timer's fields: at most 23 h 59 min. 59 sec.
    static constexpr uint32_t ColorTimerMaximum = 86399;

    explicit TEdgeLightingTabs(TEdgeLit& panel);

    // A further ambient page (the dark ambient colours of the panels with a motion sensor), placed
    // after the last ambient page.
    TLedAmbientColorFrame* AddAmbientPage(TColorEdgeOption& option, const QString& caption, const char* name);
    // The pages for the window to declare.
    std::vector<TConfigPart*> Parts() const;

    // The colour timer.
    void Load();
    void Save();

    QTabWidget* const Tabs;
    TColorPaletteFrame* const Palette;
    TLedFeedbackColorFrame* const FeedbackColors;
    QWidget* const PreferencesTab;

private:
    // The seconds the three fields show.
    uint32_t ShownColorTime() const;

    TEdgeLit& FPanel;
    std::vector<TLedAmbientColorFrame*> FAmbient;
    // h, min., sec.
    std::array<QSpinBox*, 3> FColorTimer{};
    // What the fields showed after loading: a stored time they cannot show is kept until edited.
    uint32_t FLoadedColorTime = 0;
};

} // namespace Quorix
