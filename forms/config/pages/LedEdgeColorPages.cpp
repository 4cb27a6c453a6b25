/*
 * Lets the user choose a palette entry for each edge of an edge-lit panel, on one page for the
 * light at rest and on another for button feedback. Both pages build their widgets in the
 * constructor, check the module's type when one is assigned, and fill lists and drawings from the
 * module's options in Load. A choice goes from the list's item data straight into the option's
 * palette index, and the drawing is then recoloured from that option. The pages keep no copy of
 * the colours, so whatever they show can be rebuilt from the module and its palette. Copying to
 * modules lets the user pick targets, then changes them in a callback given to ChangeOtherModules.
 */
#include "forms/config/pages/LedEdgeColorPages.h"

#include "forms/common/Labels.h"
#include "forms/common/pickers/ModuleSelectionDialog.h"
#include "forms/config/framework/OtherModules.h"
#include "forms/config/framework/ColorSwatch.h"

#include "app/QxApp/Choices.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Models/EdgeLitPir.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/VCL.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Quorix {

namespace {

// A sensor with this address counts as having none, so the temperature warning stays hidden for
// it.
constexpr uint8_t EdgeUnassignedAddress = 255;
constexpr int EdgeSwatchSide = 12;

// The same context string stands in the QT_TRANSLATE_NOOP entries below, so the edge names marked
// there can be looked up through this object.
constexpr TTextContext EdgeColorText("LedEdgeColorPages");

// Also the names of the edges' controls.
const std::array<const char*, PanelEdgeCount> EdgeNames{
    QT_TRANSLATE_NOOP("LedEdgeColorPages", "Top"), QT_TRANSLATE_NOOP("LedEdgeColorPages", "Right"),
    QT_TRANSLATE_NOOP("LedEdgeColorPages", "Bottom"), QT_TRANSLATE_NOOP("LedEdgeColorPages", "Left")};

// The edge-lit panels with coloured edges, between which "Copy to" copies.
const TModuleTypeFilter EdgeColorCopyTypes{TModuleType::KMQ48,    TModuleType::KMQ49,    TModuleType::KMQ50,
                                           TModuleType::KMQ51,    TModuleType::KMQ52,    TModuleType::KMQ48_20,
                                           TModuleType::KMQ49_20, TModuleType::KMQ50_20, TModuleType::KMQ51_20,
                                           TModuleType::KMQ61_20};
// The panels that also keep a dark ambient option: those with a motion sensor.
const TModuleTypeFilter DarkAmbientCopyTypes{TModuleType::KMQ52, TModuleType::KMQ61_20};

// Returns a reference, so the same function serves for reading an edge's palette index and for
// writing it. Left is handled after the switch so that every path returns a field.
uint8_t& EdgeEntry(TColorEdgeOption& option, TPanelEdge edge)
{
    switch (edge) {
    case TPanelEdge::peTop: return option.TopEdgePaletteIndex;
    case TPanelEdge::peRight: return option.RightEdgePaletteIndex;
    case TPanelEdge::peBottom: return option.BottomEdgePaletteIndex;
    case TPanelEdge::peLeft: break;
    }
    return option.LeftEdgePaletteIndex;
}

// The parameters are not const only because EdgeEntry hands out a writable reference; nothing is
// changed here.
bool SameEdgeEntries(TColorEdgeOption& a, TColorEdgeOption& b)
{
    for (int edge = 0; edge < PanelEdgeCount; ++edge)
        if (EdgeEntry(a, TPanelEdge(edge)) != EdgeEntry(b, TPanelEdge(edge)))
            return false;
    return true;
}

// The module as an edge-lit panel with coloured edges; raises for any other.
TEdgeLit& EdgeColorPanel(TModule* module)
{
    auto* panel = dynamic_cast<TEdgeLit*>(module);
    // A null module fails the cast too, and the short circuit keeps TypeId from being called on
    // it. The cast alone is not enough: a panel type without a picture (negative index) is refused
    // as well.
    if (!panel || EdgeLitPictureIndex(module->TypeId()) < 0)
        throw Exception(EdgeColorText("Invalid module for this form"));
    return *panel;
}

// The warning of a panel whose thermostat has a bus address: the edge light warms its sensor.
void ShowEdgeSensorWarning(QLabel& warning, TEdgeLit& panel)
{
    // Sets the visibility both ways, so a warning left from the module bound before disappears.
    warning.setVisible(panel.Sensor().Address() != EdgeUnassignedAddress);
}

// Starts hidden because the pages are built before they have a module; Load decides through
// ShowEdgeSensorWarning. It has no parent until the page's layout takes it in.
QLabel* EdgeSensorWarning()
{
    auto* warning = CreateWrappedTextLabel(EdgeColorText("Warning: edge lighting may result in wrong temperature measurements"));
    warning->setObjectName(QStringLiteral("lblWarning"));
    warning->setStyleSheet(QStringLiteral("color: #b00000;"));
    warning->hide();
    return warning;
}

QColor EdgeEntryColor(const TColorPalettes& palettes, int index)
{
    // A stored index may lie beyond the palette. With 10 entries, 0 to 9 give their colour and 10
    // gives black instead of reading past the end.
    if (index < 0 || index >= palettes.Count())
        return Qt::black;
    const TColorPalette& entry = palettes.Item(index);
    return {entry.Red(), entry.Green(), entry.Blue()};
}

QIcon EdgePaletteSwatch(const TColorPalettes& palettes, int index)
{
    QPixmap swatch(EdgeSwatchSide, EdgeSwatchSide);
    {
        // The inner block ends the painter before the icon takes the pixmap, so painting is
        // finished by then.
        QPainter painter(&swatch);
        PaintColorSwatch(painter, swatch.rect(), EdgeEntryColor(palettes, index));
    }
    return QIcon(swatch);
}

// The items of an edge's palette list, one per palette entry but the last, each carrying its entry
// and its colour: entry i at item i, or for feedback "No feedback" (the last entry) first and the
// entries from 1 on. Made once for all the edges' lists of a page.
std::vector<TChoice> EdgePaletteChoices(const TColorPalettes& palettes, bool feedback)
{
    // With 6 palette entries last is 5: the plain list holds entries 0 to 4, the feedback list
    // holds 5, 1, 2, 3, 4. Entry 0 is not offered for feedback.
    const int last = palettes.Count() - 1;
    std::vector<int> entries;
    if (feedback)
        entries.push_back(last);
    for (int entry = feedback ? 1 : 0; entry < last; ++entry)
        entries.push_back(entry);
    std::vector<TChoice> choices;
    // Each item carries its entry number because position and entry can differ: in the feedback
    // list of 6 entries, item 0 stands for entry 5. Read the item's data, not its index.
    for (const int entry : entries)
        choices.push_back({ColorPaletteItemText(palettes, entry), entry, EdgePaletteSwatch(palettes, entry)});
    return choices;
}

QComboBox* EdgePaletteList(const QString& name)
{
    auto* list = new QComboBox;
    list->setObjectName(name);
    // The lists are filled only later and again on each refresh, so the width follows the
    // contents, with room for 16 characters as the least.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setMinimumContentsLength(16);
    return list;
}

// The chosen modules of the picker, offered the types without own; none when cancelled.
std::vector<TModule*> PickEdgeLitModules(QWidget* owner, TModule& own, const TModuleTypeFilter& types)
{
    // A module outside any installation has nothing to copy to; the empty result looks like a
    // cancelled picker to the callers, which then change nothing.
    TQuorix* installation = own.Quorix();
    if (!installation)
        return {};
    TModuleSelectionDialog picker(installation->Modules(), owner);
    picker.SetMultiSelect(true);
    picker.SetTypeFilter(types);
    picker.Exclude(&own);
    if (ExecDialog(picker) != QDialog::Accepted)
        return {};
    return picker.GetModules();
}

bool EdgeCopyChosen(const std::vector<TModule*>& chosen, const TModule& module)
{
    // Compares addresses, which works because the picker and ChangeOtherModules are given the
    // module list of the same installation.
    return std::find(chosen.begin(), chosen.end(), &module) != chosen.end();
}

bool HasFeedbackPages(TModule& module)
{
    return dynamic_cast<TEdgeLitOled*>(&module) != nullptr;
}

// The continuous, slow and fast options of a display page of an edge-lit OLED panel, or the
// module's only set; none for a module without them.
std::array<TColorEdgeOption*, 3> EdgeFeedbackOptionsOf(TModule& module, int page)
{
    // The order continuous, slow, fast must match the values of TFeedbackKind, which index this
    // array. The pointers lead into the module itself, so writing through them changes it. Only
    // the OLED panels use the page number.
    if (auto* oled = dynamic_cast<TEdgeLitOled*>(&module)) {
        TEdgeLitOledPage& p = oled->Page(page);
        return {&p.ContinuousFeedbackParams(), &p.SlowFeedbackParams(), &p.FastFeedbackParams()};
    }
    if (auto* panel = dynamic_cast<TKMQ75*>(&module))
        return {&panel->ContinuousFeedbackParams(), &panel->SlowFeedbackParams(), &panel->FastFeedbackParams()};
    if (auto* pir = dynamic_cast<TEdgeLitPIR*>(&module))
        return {&pir->ContinuousFeedbackParams(), &pir->SlowFeedbackParams(), &pir->FastFeedbackParams()};
    // The empty braces give three null pointers; CopyEdgeFeedback skips such targets.
    return {};
}

void CopyEdgeFeedback(const std::array<TColorEdgeOption*, 3>& from, const std::array<TColorEdgeOption*, 3>& to)
{
    // Only the target is tested for null, so the source must come from a module that has feedback
    // options. The whole option is assigned, not just its edge entries.
    for (std::size_t kind = 0; kind < from.size(); ++kind)
        if (to[kind])
            *to[kind] = *from[kind];
}

int EdgeFeedbackSetCount(TModule& module)
{
    // Valid set numbers run from 0 to this count less one; a module without display pages has just
    // set 0.
    return HasFeedbackPages(module) ? TEdgeLitOled::PageCount : 1;
}

} // namespace

// ---- TLedAmbientColorFrame ---------------------------------------------------------------------

TLedAmbientColorFrame::TLedAmbientColorFrame(QWidget* parent)
    : TConfigPart(parent), FWarning(EdgeSensorWarning()), FView(new TEdgeLitPanelView(160)),
      FCopyTo(new QPushButton(EdgeColorText("Copy to")))
{
    setObjectName(QStringLiteral("TLedAmbientColorFrame"));
    FView->setObjectName(QStringLiteral("pnlEdges"));
    auto* box = new QGroupBox(EdgeColorText("Set ambient lighting"));
    auto* cross = new QGridLayout(box);
    // Each list beside the edge it colours.
    const std::array<std::pair<int, int>, PanelEdgeCount> places{{{0, 1}, {1, 2}, {2, 1}, {1, 0}}};
    for (int edge = 0; edge < PanelEdgeCount; ++edge) {
        QComboBox* list = EdgePaletteList(QStringLiteral("cb%1Edge").arg(QLatin1String(EdgeNames[std::size_t(edge)])));
        FEdges[std::size_t(edge)] = list;
        auto* cell = new QVBoxLayout;
        cell->addWidget(new QLabel(EdgeColorText(EdgeNames[std::size_t(edge)])));
        cell->addWidget(list);
        // Row and column around the drawing at (1, 1): top is (0, 1), right (1, 2), bottom (2, 1)
        // and left (1, 0). The order must follow TPanelEdge.
        const auto [row, column] = places[std::size_t(edge)];
        cross->addLayout(cell, row, column, Qt::AlignCenter);
        // The activated signal comes only from a choice by the user, so filling and selecting in
        // RefreshColors does not write back into the option. The edge is captured by value because
        // the loop variable changes.
        connect(list, &QComboBox::activated, this, [this, edge] { EdgeChanged(TPanelEdge(edge)); });
    }
    cross->addWidget(FView, 1, 1, Qt::AlignCenter);
    // The empty column 3 takes the spare width and keeps the lists close to the drawing.
    cross->setColumnStretch(3, 1);

    FCopyTo->setObjectName(QStringLiteral("btnCopyTo"));
    // The button is the menu's parent because setMenu does not take ownership.
    auto* copyMenu = new QMenu(FCopyTo);
    QAction* modules = copyMenu->addAction(EdgeColorText("Modules"));
    modules->setObjectName(QStringLiteral("actCopyToModules"));
    connect(modules, &QAction::triggered, this, [this] { CopyToModules(); });
    FCopyTo->setMenu(copyMenu);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FCopyTo);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FWarning);
    layout->addWidget(box);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

void TLedAmbientColorFrame::SetModule(TModule* module, TColorEdgeOption& option)
{
    // Both fields are set before the base class binds the module, so that ModuleAssigned finds a
    // matching FOptionModule and keeps this option. Only the address is stored: the option must
    // belong to the module and live as long as the binding.
    FOption = &option;
    FOptionModule = module;
    TConfigPart::SetModule(module);
}

void TLedAmbientColorFrame::ModuleAssigned()
{
    // Raises for an unsuitable module before the option pointer is touched.
    TEdgeLit& panel = EdgeColorPanel(Module());
    // When the modules differ, FOption is still null or points into the module bound before, so it
    // is replaced by the new module's ambient option.
    if (FOptionModule != Module()) {
        FOption = &panel.GetAmbientLightingParams();
        FOptionModule = Module();
    }
    FView->SetPicture(EdgeLitPictureIndex(Module()->TypeId()));
}

bool TLedAmbientColorFrame::EditsDarkOption() const
{
    auto* pir = dynamic_cast<TEdgeLitPIR*>(Module());
    // Recognised by address: the option is the dark one only if it is the very object held by this
    // module, whatever its values are.
    return pir && FOption == &pir->DarkAmbientLightParams();
}

void TLedAmbientColorFrame::Load()
{
    ShowEdgeSensorWarning(*FWarning, EdgeColorPanel(Module()));
    RefreshColors();
}

void TLedAmbientColorFrame::RefreshColors()
{
    // Built once and used for all the edges, since every item needs a painted swatch.
    const std::vector<TChoice> choices = EdgePaletteChoices(EdgeColorPanel(Module()).GetColorPalettes(), false);
    for (int edge = 0; edge < PanelEdgeCount; ++edge) {
        QComboBox& list = *FEdges[std::size_t(edge)];
        FillChoices(list, choices);
        // Selecting has to follow the filling, which replaces the items. The stored entry number
        // is matched, so a module must be bound before this runs.
        SelectChoice(list, EdgeEntry(*FOption, TPanelEdge(edge)));
    }
    ShowEdgeColors();
}

void TLedAmbientColorFrame::ShowEdgeColors()
{
    // The colours come from the option and not from the lists, so an entry the lists do not offer
    // still has a colour in the drawing.
    const TColorPalettes& palettes = EdgeColorPanel(Module()).GetColorPalettes();
    std::array<QColor, PanelEdgeCount> colors;
    for (int edge = 0; edge < PanelEdgeCount; ++edge)
        colors[std::size_t(edge)] = EdgeEntryColor(palettes, EdgeEntry(*FOption, TPanelEdge(edge)));
    FView->SetEdgeColors(colors);
}

void TLedAmbientColorFrame::EdgeChanged(TPanelEdge edge)
{
    // The data is invalid when no item is current; the option then keeps its value.
    const QVariant entry = FEdges[std::size_t(edge)]->currentData();
    if (!entry.isValid())
        return;
    EdgeEntry(*FOption, edge) = uint8_t(entry.toInt());
    ShowEdgeColors();
    // Calling an empty std::function would throw. The handler runs last, when option and drawing
    // already have the new entry.
    if (OnChange)
        OnChange();
}

void TLedAmbientColorFrame::CopyToModules()
{
    // Decided once, because it picks both the types offered and the option written in each target.
    // A dark option goes only to dark options, an ambient one only to ambient options.
    const bool dark = EditsDarkOption();
    const std::vector<TModule*> chosen =
        PickEdgeLitModules(this, *Module(), dark ? DarkAmbientCopyTypes : EdgeColorCopyTypes);
    if (chosen.empty())
        return;
    // Copied by value, so the callback does not depend on what FOption points to while other
    // modules are changed.
    const TColorEdgeOption source = *FOption;
    ChangeOtherModules(Module()->Quorix()->Modules(), Module(), [&](TModule& module) {
        // The result tells ChangeOtherModules whether this module was changed; those the user did
        // not pick are left alone.
        if (!EdgeCopyChosen(chosen, module))
            return false;
        if (dark) {
            if (auto* pir = dynamic_cast<TEdgeLitPIR*>(&module))
                pir->DarkAmbientLightParams() = source;
        } else if (auto* ambient = dynamic_cast<IAmbientLighting*>(&module)) {
            ambient->GetAmbientLightingParams() = source;
        }
        return true;
    });
}

// ---- TLedFeedbackColorFrame --------------------------------------------------------------------

TLedFeedbackColorFrame::TLedFeedbackColorFrame(QWidget* parent)
    : TConfigPart(parent), FWarning(EdgeSensorWarning()), FPrevious(new QPushButton(EdgeColorText("&Previous"))),
      FPageCounter(new QLabel), FNext(new QPushButton(EdgeColorText("&Next"))),
      FShowAdvanced(new QPushButton(EdgeColorText("Show slow and fast feedback options (not recommended)"))),
      FCopyTo(new QPushButton(EdgeColorText("Copy to"))), FPagesMenu(new QMenu(EdgeColorText("Pages"), this))
{
    setObjectName(QStringLiteral("TLedFeedbackColorFrame"));
    FPrevious->setObjectName(QStringLiteral("btnPrevious"));
    FPageCounter->setObjectName(QStringLiteral("lblPageCounter"));
    FNext->setObjectName(QStringLiteral("btnNext"));
    FShowAdvanced->setObjectName(QStringLiteral("btnShowSlowFast"));
    FCopyTo->setObjectName(QStringLiteral("btnCopyTo"));
    FPagesMenu->setObjectName(QStringLiteral("mnuCopyToPages"));

    auto* navigation = new QHBoxLayout;
    navigation->addWidget(FPrevious);
    navigation->addWidget(FPageCounter);
    navigation->addWidget(FNext);
    navigation->addStretch(1);

    // FKindLines is indexed by kind, so the lines must stand in the order of the TFeedbackKind
    // values.
    FKindLines = {MakeKindLine(fkContinuous, EdgeColorText("Continuous")), MakeKindLine(fkSlow, EdgeColorText("Slow blinking")),
             MakeKindLine(fkFast, EdgeColorText("Fast blinking"))};
    auto* grid = new QGridLayout;
    for (int edge = 0; edge < PanelEdgeCount; ++edge)
        grid->addWidget(new QLabel(EdgeColorText(EdgeNames[std::size_t(edge)])), 0, edge + 1);
    // Row 0 and column 0 hold the headings, so everything is shifted by one: the slow list of the
    // left edge, kind 1 and edge 3, lands in row 2, column 4. The drawing and the button follow
    // the edge columns.
    for (int kind = 0; kind < FeedbackKindCount; ++kind) {
        const TKindLine& row = FKindLines[std::size_t(kind)];
        grid->addWidget(row.Caption, kind + 1, 0);
        for (int edge = 0; edge < PanelEdgeCount; ++edge)
            grid->addWidget(row.Edges[std::size_t(edge)], kind + 1, edge + 1);
        grid->addWidget(row.View, kind + 1, PanelEdgeCount + 1);
        // The continuous line has no such button, and its pointer is null.
        if (row.SameAsContinuous)
            grid->addWidget(row.SameAsContinuous, kind + 1, PanelEdgeCount + 2);
    }
    grid->setColumnStretch(PanelEdgeCount + 3, 1);

    auto* copyMenu = new QMenu(FCopyTo);
    // The submenu is still empty here; ShowPage fills it, because its items depend on the page
    // shown.
    copyMenu->addMenu(FPagesMenu);
    QAction* modules = copyMenu->addAction(EdgeColorText("Modules"));
    modules->setObjectName(QStringLiteral("actCopyToModules"));
    FCopyTo->setMenu(copyMenu);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FShowAdvanced);
    buttons->addStretch(1);
    buttons->addWidget(FCopyTo);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FWarning);
    layout->addLayout(navigation);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch(1);

    // May ask for a page outside the range; ShowPage clamps it.
    connect(FPrevious, &QPushButton::clicked, this, [this] { ShowPage(FPage - 1); });
    connect(FNext, &QPushButton::clicked, this, [this] { ShowPage(FPage + 1); });
    connect(FShowAdvanced, &QPushButton::clicked, this, [this] { ShowAdvanced(); });
    connect(modules, &QAction::triggered, this, [this] { CopyToModules(); });
}

TLedFeedbackColorFrame::TKindLine TLedFeedbackColorFrame::MakeKindLine(TFeedbackKind kind, const QString& caption)
{
    // Not translated, since they only build object names: slow and top give cbSlowTop, and the
    // slow line's button is btnSlowSameAsContinuous.
    static const std::array<const char*, FeedbackKindCount> prefixes{"Continuous", "Slow", "Fast"};
    const QLatin1String prefix(prefixes[std::size_t(kind)]);
    TKindLine row;
    row.Caption = new QLabel(caption);
    for (int edge = 0; edge < PanelEdgeCount; ++edge) {
        const QLatin1String edgeName(EdgeNames[std::size_t(edge)]);
        QComboBox* list = EdgePaletteList(QStringLiteral("cb%1%2").arg(prefix, edgeName));
        row.Edges[std::size_t(edge)] = list;
        connect(list, &QComboBox::activated, this, [this, kind, edge] { EdgeChanged(kind, TPanelEdge(edge)); });
    }
    row.View = new TEdgeLitPanelView(56);
    row.View->setObjectName(QStringLiteral("pnl%1Edges").arg(prefix));
    // Continuous is what the other two are copied from, so it gets no button and the pointer stays
    // null.
    if (kind != fkContinuous) {
        row.SameAsContinuous = new QPushButton(EdgeColorText("Same as continuous"));
        row.SameAsContinuous->setObjectName(QStringLiteral("btn%1SameAsContinuous").arg(prefix));
        connect(row.SameAsContinuous, &QPushButton::clicked, this, [this, kind] { SameAsContinuous(kind); });
    }
    return row;
}

void TLedFeedbackColorFrame::ModuleAssigned()
{
    // Called for its check alone: it raises before any drawing changes its picture.
    EdgeColorPanel(Module());
    const int picture = EdgeLitPictureIndex(Module()->TypeId());
    for (const TKindLine& row : FKindLines)
        row.View->SetPicture(picture);
}

bool TLedFeedbackColorFrame::HasPages() const
{
    return HasFeedbackPages(*Module());
}

TLedFeedbackColorFrame::TFeedbackOptions TLedFeedbackColorFrame::Options(int page) const
{
    return EdgeFeedbackOptionsOf(*Module(), page);
}

void TLedFeedbackColorFrame::Load()
{
    ShowEdgeSensorWarning(*FWarning, EdgeColorPanel(Module()));
    // The module bound before may have been left on a later page that this one does not have.
    FPage = 0;
    const bool pages = HasPages();
    for (QWidget* navigation : std::initializer_list<QWidget*>{FPrevious, FPageCounter, FNext})
        navigation->setVisible(pages);
    // A submenu is shown in its parent menu through its action, so hiding the action takes "Pages"
    // out of "Copy to".
    FPagesMenu->menuAction()->setVisible(pages);
    // One view for every display page: slow and fast stay hidden only while they equal continuous
    // on all of them, so nothing the user cannot see is ever overwritten.
    FAdvanced = false;
    for (int set = 0; set < EdgeFeedbackSetCount(*Module()); ++set) {
        const TFeedbackOptions options = Options(set);
        // One differing edge on one page is enough: slow top 4 against continuous top 2 on page 3
        // shows the slow and fast rows for all pages.
        if (!SameEdgeEntries(*options[fkContinuous], *options[fkSlow]) ||
            !SameEdgeEntries(*options[fkContinuous], *options[fkFast]))
            FAdvanced = true;
    }
    // Comes last because it shows the rows by FAdvanced and the page by FPage, both set above.
    RefreshColors();
}

void TLedFeedbackColorFrame::Save()
{
    // With the rows in view, slow and fast hold the user's own choices and must not be
    // overwritten.
    if (FAdvanced)
        return;
    // Goes through the sets of all display pages, not only the one shown, and assigns whole
    // options, whereas EdgeChanged carries over single edges.
    for (int set = 0; set < EdgeFeedbackSetCount(*Module()); ++set) {
        const TFeedbackOptions options = Options(set);
        *options[fkSlow] = *options[fkContinuous];
        *options[fkFast] = *options[fkContinuous];
    }
}

void TLedFeedbackColorFrame::RefreshColors()
{
    const std::vector<TChoice> choices = EdgePaletteChoices(EdgeColorPanel(Module()).GetColorPalettes(), true);
    for (const TKindLine& row : FKindLines)
        for (QComboBox* list : row.Edges)
            FillChoices(*list, choices);
    ShowRows();
    // Refilling drops the selections; showing the same page again restores them and recolours the
    // drawings.
    ShowPage(FPage);
}

void TLedFeedbackColorFrame::ShowRows()
{
    for (const int kind : {fkSlow, fkFast}) {
        const TKindLine& row = FKindLines[std::size_t(kind)];
        // The button pointer is null only for the continuous line, which this loop leaves out.
        for (QWidget* widget : std::initializer_list<QWidget*>{row.Caption, row.View, row.SameAsContinuous})
            widget->setVisible(FAdvanced);
        for (QComboBox* list : row.Edges)
            list->setVisible(FAdvanced);
    }
    // The button goes away once the rows are shown; only the next Load can hide them again.
    FShowAdvanced->setVisible(!FAdvanced);
}

void TLedFeedbackColorFrame::ShowAdvanced()
{
    // From here on EdgeChanged and Save no longer make slow and fast follow continuous. Their
    // values stay as they are until the user edits them.
    FAdvanced = true;
    ShowRows();
}

void TLedFeedbackColorFrame::ShowPage(int page)
{
    // A module without display pages has one set, so the page is always 0 there.
    FPage = std::clamp(page, 0, EdgeFeedbackSetCount(*Module()) - 1);
    // Pages count from 0 inside and from 1 for the user. Without display pages Load has hidden the
    // counter and both buttons.
    FPageCounter->setText(Format(EdgeColorText("%d/%d"), {FPage + 1, TEdgeLitOled::PageCount}));
    FPrevious->setEnabled(FPage > 0);
    FNext->setEnabled(FPage < TEdgeLitOled::PageCount - 1);
    // The menu leaves out the page shown, so it has to be rebuilt at each change of page.
    BuildPagesMenu();
    for (const TFeedbackKind kind : {fkContinuous, fkSlow, fkFast}) {
        SelectEntries(kind);
        ShowEdgeColors(kind);
    }
}

void TLedFeedbackColorFrame::SelectEntries(TFeedbackKind kind)
{
    // The array is a temporary, but the option it points to belongs to the module, so the
    // reference stays valid.
    TColorEdgeOption& option = *Options(FPage)[std::size_t(kind)];
    for (int edge = 0; edge < PanelEdgeCount; ++edge)
        SelectChoice(*FKindLines[std::size_t(kind)].Edges[std::size_t(edge)], EdgeEntry(option, TPanelEdge(edge)));
}

void TLedFeedbackColorFrame::ShowEdgeColors(TFeedbackKind kind)
{
    const TColorPalettes& palettes = EdgeColorPanel(Module()).GetColorPalettes();
    TColorEdgeOption& option = *Options(FPage)[std::size_t(kind)];
    std::array<QColor, PanelEdgeCount> colors;
    for (int edge = 0; edge < PanelEdgeCount; ++edge) {
        const int entry = EdgeEntry(option, TPanelEdge(edge));
        // The last entry is no feedback: the edge shows white.
        colors[std::size_t(edge)] = entry == palettes.Count() - 1 ? QColor(Qt::white) : EdgeEntryColor(palettes, entry);
    }
    FKindLines[std::size_t(kind)].View->SetEdgeColors(colors);
}

void TLedFeedbackColorFrame::EdgeChanged(TFeedbackKind kind, TPanelEdge edge)
{
    const QVariant entry = FKindLines[std::size_t(kind)].Edges[std::size_t(edge)]->currentData();
    if (!entry.isValid())
        return;
    const TFeedbackOptions options = Options(FPage);
    EdgeEntry(*options[std::size_t(kind)], edge) = uint8_t(entry.toInt());
    // While their rows are hidden, slow and fast take the same edge at once: choosing entry 3 for
    // continuous top sets all three tops to 3. Their lists and drawings are updated too, so they
    // are right if the rows are shown later.
    if (kind == fkContinuous && !FAdvanced) {
        for (const TFeedbackKind follower : {fkSlow, fkFast}) {
            EdgeEntry(*options[std::size_t(follower)], edge) = uint8_t(entry.toInt());
            SelectEntries(follower);
            ShowEdgeColors(follower);
        }
    }
    ShowEdgeColors(kind);
}

void TLedFeedbackColorFrame::SameAsContinuous(TFeedbackKind kind)
{
    // Works on the page shown only; the other display pages keep their options.
    const TFeedbackOptions options = Options(FPage);
    *options[std::size_t(kind)] = *options[fkContinuous];
    SelectEntries(kind);
    ShowEdgeColors(kind);
}

void TLedFeedbackColorFrame::BuildPagesMenu()
{
    // Clearing deletes the actions the menu owns, and their connections go with them.
    FPagesMenu->clear();
    QAction* all = FPagesMenu->addAction(EdgeColorText("All pages"));
    all->setObjectName(QStringLiteral("actCopyToAllPages"));
    // Both bounds are included, and CopyToPages itself passes over the page shown.
    connect(all, &QAction::triggered, this, [this] { CopyToPages(0, TEdgeLitOled::PageCount - 1); });
    FPagesMenu->addSeparator();
    for (int target = 0; target < TEdgeLitOled::PageCount; ++target) {
        if (target == FPage)
            continue;
        QAction* item = FPagesMenu->addAction(Format(EdgeColorText("Page %d"), {target + 1}));
        item->setObjectName(QStringLiteral("actCopyToPage%1").arg(target + 1));
        // The target is captured by value and given as both bounds, so "Page 3" copies to page
        // number 2 alone.
        connect(item, &QAction::triggered, this, [this, target] { CopyToPages(target, target); });
    }
}

void TLedFeedbackColorFrame::CopyToPages(int first, int last)
{
    // Without display pages every page number leads to the same set, so there would be nothing to
    // copy to.
    if (!HasPages())
        return;
    const TFeedbackOptions source = Options(FPage);
    for (int page = first; page <= last; ++page)
        if (page != FPage)
            CopyEdgeFeedback(source, Options(page));
    // Called once after the loop, so the module is serialised with all the target pages changed.
    Module()->Serialize();
}

void TLedFeedbackColorFrame::CopyToModules()
{
    const std::vector<TModule*> chosen = PickEdgeLitModules(this, *Module(), EdgeColorCopyTypes);
    if (chosen.empty())
        return;
    ChangeOtherModules(Module()->Quorix()->Modules(), Module(), [&](TModule& module) {
        if (!EdgeCopyChosen(chosen, module))
            return false;
        // With pages on both sides, page 2 goes to page 2 and so on. If only the target has pages,
        // the single set goes to each of them; if the target has none, it gets the page now shown.
        if (HasFeedbackPages(module)) {
            for (int page = 0; page < TEdgeLitOled::PageCount; ++page)
                CopyEdgeFeedback(Options(HasPages() ? page : 0), EdgeFeedbackOptionsOf(module, page));
        } else {
            CopyEdgeFeedback(Options(FPage), EdgeFeedbackOptionsOf(module, 0));
        }
        return true;
    });
}

} // namespace Quorix
