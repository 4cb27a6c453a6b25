#pragma once

#include "forms/config/framework/ConfigForm.h"
#include "forms/config/pages/EdgeLitPanelView.h"

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace Quorix {

struct TColorEdgeOption;
class TColorPalettes;

// The edge colour pages of the edge-lit panels: the colour of each edge at rest, and the colours of
// button feedback. They change the module's options as the user edits and send nothing to the bus;
// "Copy to" changes the chosen modules (or the module's other display pages) and serialises them.
// Binding a page to a module that is no edge-lit panel with coloured edges raises "Invalid module
// for this form".
// Laid out by hand, not rows: no row kind draws the panel's drawing with a palette list per edge
// around it, whose colours follow the palette; the edge lists write into the options as they
// change, and the feedback page switches display pages with its buttons, so its lists edit another
// set of options as the user pages; the feedback page's Save only lets hidden slow and fast follow
// continuous.

// "Set ambient lighting": one palette entry per edge, for the module's ambient option or, on the
// panels with a motion sensor, its dark ambient option.
class TLedAmbientColorFrame : public TConfigPart
{
public:
    explicit TLedAmbientColorFrame(QWidget* parent = nullptr);

    using TConfigPart::SetModule;
    // Binds the page to one option of the module; bound by the one-argument form, it edits the
    // module's ambient option.
    void SetModule(TModule* module, TColorEdgeOption& option);

    void ModuleAssigned() override;
    void Load() override;
    // Refills the lists from the palette, recolours the drawing and selects each edge's entry.
    void RefreshColors();

    // After each edge change.
    std::function<void()> OnChange;

private:
    bool EditsDarkOption() const;
    void EdgeChanged(TPanelEdge edge);
    void ShowEdgeColors();
    void CopyToModules();

    TColorEdgeOption* FOption = nullptr;
    TModule* FOptionModule = nullptr;
    QLabel* FWarning;
    std::array<QComboBox*, PanelEdgeCount> FEdges{};
    TEdgeLitPanelView* FView;
    QPushButton* FCopyTo;
};

// The feedback colours of the edges, continuous, slow and fast blinking; on the edge-lit OLED
// panels one set per display page. Slow and fast are shown only when they differ from continuous
// somewhere on the module (or on the user's request); while they are not shown they follow
// continuous.
class TLedFeedbackColorFrame : public TConfigPart
{
public:
    explicit TLedFeedbackColorFrame(QWidget* parent = nullptr);

    void ModuleAssigned() override;
    void Load() override;
    void Save() override;
    // Refills the twelve lists from the palette, recolours the drawings, shows the rows of the
    // view and selects each edge's entry.
    void RefreshColors();

private:
    enum TFeedbackKind : int { fkContinuous = 0, fkSlow = 1, fkFast = 2 };
    static constexpr int FeedbackKindCount = 3;
    using TFeedbackOptions = std::array<TColorEdgeOption*, FeedbackKindCount>;
    struct TKindLine
    {
        QLabel* Caption = nullptr;
        std::array<QComboBox*, PanelEdgeCount> Edges{};
        TEdgeLitPanelView* View = nullptr;
        QPushButton* SameAsContinuous = nullptr;
    };

    bool HasPages() const;
    // The options of a display page, or the module's only set.
    TFeedbackOptions Options(int page) const;
    TKindLine MakeKindLine(TFeedbackKind kind, const QString& caption);
    void ShowPage(int page);
    void ShowAdvanced();
    void ShowRows();
    void SelectEntries(TFeedbackKind kind);
    void ShowEdgeColors(TFeedbackKind kind);
    void EdgeChanged(TFeedbackKind kind, TPanelEdge edge);
    void SameAsContinuous(TFeedbackKind kind);
    void BuildPagesMenu();
    void CopyToPages(int first, int last);
    void CopyToModules();

    int FPage = 0;
    bool FAdvanced = false;
    QLabel* FWarning;
    QPushButton* FPrevious;
    QLabel* FPageCounter;
    QPushButton* FNext;
    std::array<TKindLine, FeedbackKindCount> FKindLines;
    QPushButton* FShowAdvanced;
    QPushButton* FCopyTo;
    QMenu* FPagesMenu;
};

} // namespace Quorix
