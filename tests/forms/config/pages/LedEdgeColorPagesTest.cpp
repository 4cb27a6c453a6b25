// The ambient and feedback colour pages of the edge-lit panels through their widgets, hosted in a
// small window that binds them as the edge-lit windows do: the lists and the drawn edges, the
// simple and advanced feedback views, the display pages of the OLED panels and "Copy to".
#include "../ChannelWindowFixture.h"

#include "forms/config/pages/LedEdgeColorPages.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Models/EdgeLitPir.h"
#include "Quorix/Exception.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The ambient page (and on the panels with a motion sensor the dark ambient page) and the feedback
// page on tabs.
class TEdgeColorTestWindow : public TConfigForm
{
public:
    // Builds the tabs in the order ambient, dark ambient, feedback. The dark page exists only for
    // modules with a motion sensor, so tests may look for it only on those.
    TEdgeColorTestWindow(QWidget* owner, TModule& module, const TApplicationSettings& settings)
        : TConfigForm(owner, module, settings)
    {
        auto* pages = new QTabWidget;
        // The tests find the tab widget under this name to bring a page to the front.
        pages->setObjectName(QStringLiteral("pcMain"));
        SetHeadPageControl(pages);
        auto* layout = new QVBoxLayout(ClientArea());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pages);
        auto* ambient = new TLedAmbientColorFrame;
        // Counts the changes of the normal ambient page only; the dark page and the feedback page
        // have no counter.
        ambient->OnChange = [this] { ++AmbientChanges; };
        pages->addTab(ambient, QStringLiteral("Ambient colors"));
        // The frame is itself the tab's widget, so it is passed both as the tab and as the part on
        // it.
        DeclarePart(ambient, ambient);
        if (auto* pir = dynamic_cast<TEdgeLitPIR*>(&module)) {
            auto* dark = new TLedAmbientColorFrame;
            // Both ambient frames are of the same class, so the dark one needs a name of its own
            // for the tests to tell them apart.
            dark->setObjectName(QStringLiteral("TLedAmbientColorFrameDark"));
            // Binds the frame to the dark options explicitly, since a frame given only the module
            // would have nothing to tell it apart from the normal ambient page.
            dark->SetModule(&module, pir->DarkAmbientLightParams());
            pages->addTab(dark, QStringLiteral("Ambient colors (Dark)"));
            DeclarePart(dark, dark);
        }
        auto* feedback = new TLedFeedbackColorFrame;
        pages->addTab(feedback, QStringLiteral("Feedback colors"));
        DeclarePart(feedback, feedback);
    }

    int AmbientChanges = 0;
};

// The edges go clockwise from the top. EdgeEntriesOf returns them in the same order, so written
// and expected values can be compared by position.
TColorEdgeOption EdgeOption(uint8_t top, uint8_t right, uint8_t bottom, uint8_t left)
{
    return {top, right, bottom, left};
}

std::array<uint8_t, 4> EdgeEntriesOf(const TColorEdgeOption& option)
{
    return {option.TopEdgePaletteIndex, option.RightEdgePaletteIndex, option.BottomEdgePaletteIndex,
            option.LeftEdgePaletteIndex};
}

// The continuous, slow and fast options of a page (or the module's only set).
std::array<TColorEdgeOption*, 3> EdgeFeedback(TModule& module, int page = 0)
{
    // The page number counts only for the OLED panels; the other types have one set and ignore it.
    // The pointers lead into the module itself, so writing through them changes its options.
    if (auto* oled = dynamic_cast<TEdgeLitOled*>(&module)) {
        TEdgeLitOledPage& p = oled->Page(page);
        return {&p.ContinuousFeedbackParams(), &p.SlowFeedbackParams(), &p.FastFeedbackParams()};
    }
    if (auto* pir = dynamic_cast<TEdgeLitPIR*>(&module))
        return {&pir->ContinuousFeedbackParams(), &pir->SlowFeedbackParams(), &pir->FastFeedbackParams()};
    // The cast to a reference throws std::bad_cast for a module of any other type, so a wrong type
    // in a test fails here instead of yielding null pointers.
    auto& panel = dynamic_cast<TKMQ75&>(module);
    return {&panel.ContinuousFeedbackParams(), &panel.SlowFeedbackParams(), &panel.FastFeedbackParams()};
}

int EdgeFeedbackSets(TModule& module)
{
    return dynamic_cast<TEdgeLitOled*>(&module) ? TEdgeLitOled::PageCount : 1;
}

// Changes only the option objects and does not serialise the module, so its memory image stays as
// it was until something else writes it.
void SetEdgeFeedback(TModule& module, int page, const TColorEdgeOption& continuous, const TColorEdgeOption& slow,
                 const TColorEdgeOption& fast)
{
    const auto options = EdgeFeedback(module, page);
    *options[0] = continuous;
    *options[1] = slow;
    *options[2] = fast;
}

class LedEdgeColorPagesTest : public ChannelWindowFixture
{
protected:
    static constexpr int EdgeLitBuild = 0x2310;

    // A panel as a scan leaves it, its feedback on every page all "No feedback".
    template <typename T>
    T& AddPanel(TModuleType type, const QString& caption)
    {
        T& panel = Add<T>(type, EdgeLitBuild);
        panel.SetCaption(caption);
        // Palette entry 31 stands for "No feedback" on the feedback page. With the three sets
        // equal on each page the window opens in the simple view, unless the test changes them
        // afterwards.
        for (int page = 0; page < EdgeFeedbackSets(panel); ++page)
            SetEdgeFeedback(panel, page, EdgeOption(31, 31, 31, 31), EdgeOption(31, 31, 31, 31),
                            EdgeOption(31, 31, 31, 31));
        return panel;
    }
    static QWidget& Page(QWidget& window, const char* name) { return Find<QWidget>(window, QString::fromLatin1(name)); }
    // The user picks the item of the list.
    static void Choose(QComboBox& list, int item)
    {
        // Changing the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so the signal is sent by hand.
        list.setCurrentIndex(item);
        Q_EMIT list.activated(item);
    }
    // The colour the drawing shows in the middle of the edge.
    static QColor DrawnEdge(QWidget& view, TPanelEdge edge)
    {
        // Grabbing renders the widget into an image even when its tab is not in front. The
        // position comes from the view's own edge geometry, so the test need not know the layout.
        const QImage image = view.grab().toImage();
        return image.pixelColor(TEdgeLitPanelView::EdgeRect(view.size(), edge).center());
    }
    // The object names of the visible actions of the menu.
    static QStringList Offered(QMenu& menu)
    {
        QStringList names;
        // Leaves out separators and hidden actions, because the page takes a target out of the
        // menu by hiding its action.
        for (QAction* action : menu.actions())
            if (action->isVisible() && !action->isSeparator())
                names << action->objectName();
        return names;
    }
    static QAction& MenuAction(QWidget& page, const QString& name)
    {
        auto* action = page.findChild<QAction*>(name);
        // Throws with the name, so a missing action fails the test with a readable reason instead
        // of a null pointer access.
        if (!action)
            throw std::runtime_error(name.toStdString());
        return *action;
    }
    // Answers the module picker: checks the modules whose captions are given, and notes what it offered.
    void PickModules(QStringList checked)
    {
        // Takes the captions by copy, since the answerer is called long after this method has
        // returned. It stays in place until another is set or it is cleared.
        SetDialogAnswerer([this, checked](QDialog& picker) {
            QAbstractItemModel& model = *picker.findChild<QTreeView*>()->model();
            for (int row = 0; row < model.rowCount(); ++row) {
                const QString text = model.index(row, 0).data().toString();
                // Notes each offered module, checked or not. The texts add up over several
                // pickers, so a test that opens a second one clears the list first.
                Picked << text;
                for (const QString& caption : checked)
                    if (text.contains(caption))
                        model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole);
            }
            picker.accept();
        });
    }

    QStringList Picked;
};

TEST_F(LedEdgeColorPagesTest, BindingAModuleOfAnotherTypeRaises)
{
    // A generation-20 glass panel shares the edge-lit model but has a plain backlight.
    auto& glass = Add<TModule>(TModuleType::KMQ30_20, EdgeLitBuild);
    auto& lcd = Add<TModule>(TModuleType::KMQ32, -1);
    // One module with a plain backlight and one of quite another kind: both pages must refuse each
    // of them with the same message.
    for (TModule* module : {&glass, &lcd}) {
        SCOPED_TRACE(int(module->TypeId()));
        TLedAmbientColorFrame ambient;
        TLedFeedbackColorFrame feedback;
        for (TConfigPart* page : std::initializer_list<TConfigPart*>{&ambient, &feedback}) {
            try {
                page->SetModule(module);
                // Reached only if SetModule did not throw. The failure is not fatal, so the
                // remaining combinations are still tried.
                ADD_FAILURE() << "bound";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), "Invalid module for this form");
            }
        }
    }
}

TEST_F(LedEdgeColorPagesTest, TheFeedbackViewShowsSlowAndFastWhereverTheyDifferFromContinuous)
{
    struct TCase
    {
        TModuleType Type;
        // Counts from 0, so 4 is the fifth display page.
        int DifferentPage; // -1: slow and fast equal continuous everywhere
        bool AllRows;
    };
    const TCase cases[] = {
        {TModuleType::KMQ48, -1, false},
        {TModuleType::KMQ48, 0, true},
        {TModuleType::KMQ52, 0, true},
        {TModuleType::KMQ51, -1, false},
        {TModuleType::KMQ51, 0, true},
        // Only a later page differs: the view is decided over all pages.
        {TModuleType::KMQ51, 4, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 page %2").arg(int(c.Type)).arg(c.DifferentPage).toStdString());
        auto& panel = AddPanel<TModule>(c.Type, QStringLiteral("Panel"));
        // Index 1 is the slow set. A single edge that differs is enough to bring up the rows for
        // slow and fast.
        if (c.DifferentPage >= 0)
            *EdgeFeedback(panel, c.DifferentPage)[1] = EdgeOption(3, 31, 31, 31);
        auto window = Open<TEdgeColorTestWindow>(panel);
        QWidget& page = Page(*window, "TLedFeedbackColorFrame");
        // Widgets on a tab that is not in front report themselves as not visible, so the page has
        // to be in front before visibility is checked.
        Find<QTabWidget>(*window, "pcMain").setCurrentWidget(&page);
        EXPECT_TRUE(Find<QComboBox>(page, "cbContinuousTop").isVisible());
        for (const char* list : {"cbSlowTop", "cbFastLeft"})
            EXPECT_EQ(Find<QComboBox>(page, list).isVisible(), c.AllRows) << list;
        // The two buttons exclude each other: copying from continuous makes sense only with the
        // rows shown, and showing them only while they are hidden.
        EXPECT_EQ(Find<QPushButton>(page, "btnSlowSameAsContinuous").isVisible(), c.AllRows);
        EXPECT_EQ(Find<QPushButton>(page, "btnShowSlowFast").isVisible(), !c.AllRows);
        ASSERT_TRUE(Close(*window));
    }
}

TEST_F(LedEdgeColorPagesTest, WithOnlyContinuousShownSlowAndFastFollowItAndAreSavedEqual)
{
    auto& panel = AddPanel<TKMQ75>(TModuleType::KMQ49, QStringLiteral("Panel"));
    auto window = Open<TEdgeColorTestWindow>(panel);
    QWidget& page = Page(*window, "TLedFeedbackColorFrame");
    // In the feedback lists item 0 is entry 31 and items 1 to 30 are the entries of the same
    // number, so item 4 stores entry 4.
    Choose(Find<QComboBox>(page, "cbContinuousRight"), 4);
    EXPECT_EQ(Find<QComboBox>(page, "cbSlowRight").currentIndex(), 4);
    EXPECT_EQ(Find<QComboBox>(page, "cbFastRight").currentIndex(), 4);
    ASSERT_TRUE(Close(*window));
    // The slow and fast sets were not touched by the user, yet they hold the continuous colours
    // after closing; the edges not chosen keep 31.
    for (const TColorEdgeOption* option : EdgeFeedback(panel))
        EXPECT_EQ(EdgeEntriesOf(*option), (std::array<uint8_t, 4>{31, 4, 31, 31}));
}

TEST_F(LedEdgeColorPagesTest, ShownSlowAndFastKeepTheirOwnColoursUntilCopiedFromContinuous)
{
    auto& panel = AddPanel<TKMQ75>(TModuleType::KMQ50, QStringLiteral("Panel"));
    // Three different sets open the page with the slow and fast rows shown, so a change of
    // continuous stays with continuous.
    SetEdgeFeedback(panel, 0, EdgeOption(2, 2, 2, 2), EdgeOption(3, 3, 3, 3), EdgeOption(4, 4, 4, 4));
    auto window = Open<TEdgeColorTestWindow>(panel);
    QWidget& page = Page(*window, "TLedFeedbackColorFrame");
    Choose(Find<QComboBox>(page, "cbContinuousTop"), 7);
    Choose(Find<QComboBox>(page, "cbSlowLeft"), 9);
    // Copies the four edges of continuous as they are now, with the 7 just chosen on top: 4, 4, 4,
    // 4 becomes 7, 2, 2, 2. Slow keeps its 3s except for the 9 chosen on the left.
    Find<QPushButton>(page, "btnFastSameAsContinuous").click();
    EXPECT_EQ(Find<QComboBox>(page, "cbFastTop").currentIndex(), 7);
    ASSERT_TRUE(Close(*window));
    const auto options = EdgeFeedback(panel);
    EXPECT_EQ(EdgeEntriesOf(*options[0]), (std::array<uint8_t, 4>{7, 2, 2, 2}));
    EXPECT_EQ(EdgeEntriesOf(*options[1]), (std::array<uint8_t, 4>{3, 3, 3, 9}));
    EXPECT_EQ(EdgeEntriesOf(*options[2]), (std::array<uint8_t, 4>{7, 2, 2, 2}));
}

TEST_F(LedEdgeColorPagesTest, ShowingSlowAndFastKeepsThemFromFollowingContinuous)
{
    auto& panel = AddPanel<TEdgeLitPIR>(TModuleType::KMQ61_20, QStringLiteral("Panel"));
    auto window = Open<TEdgeColorTestWindow>(panel);
    QWidget& page = Page(*window, "TLedFeedbackColorFrame");
    Find<QTabWidget>(*window, "pcMain").setCurrentWidget(&page);
    // The sets are still equal here, so it is this click and not a difference in colour that ends
    // the following.
    Find<QPushButton>(page, "btnShowSlowFast").click();
    EXPECT_TRUE(Find<QComboBox>(page, "cbFastBottom").isVisible());
    EXPECT_FALSE(Find<QPushButton>(page, "btnShowSlowFast").isVisible());
    Choose(Find<QComboBox>(page, "cbContinuousBottom"), 2);
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(panel.ContinuousFeedbackParams().BottomEdgePaletteIndex, 2);
    // Slow and fast stay at 31 through the change and the closing, although they were equal to
    // continuous when the window opened.
    EXPECT_EQ(panel.SlowFeedbackParams().BottomEdgePaletteIndex, 31);
    EXPECT_EQ(panel.FastFeedbackParams().BottomEdgePaletteIndex, 31);
}

// Closing on a later display page used to take the view of the first page and overwrite slow and
// fast colours of the page shown.
TEST_F(LedEdgeColorPagesTest, ClosingOnALaterDisplayPageKeepsItsSlowAndFastColours)
{
    auto& panel = AddPanel<TEdgeLitOled>(TModuleType::KMQ51_20, QStringLiteral("Panel"));
    // Only the fifth page differs; the first page, shown on opening, has equal sets.
    SetEdgeFeedback(panel, 4, EdgeOption(5, 5, 5, 5), EdgeOption(6, 6, 6, 6), EdgeOption(7, 7, 7, 7));
    auto window = Open<TEdgeColorTestWindow>(panel);
    QWidget& page = Page(*window, "TLedFeedbackColorFrame");
    for (int i = 0; i < 4; ++i)
        Find<QPushButton>(page, "btnNext").click();
    EXPECT_EQ(Find<QLabel>(page, "lblPageCounter").text(), "5/8");
    // Reads the palette entry behind the item rather than its position, which differs from the
    // entry for "No feedback".
    EXPECT_EQ(Find<QComboBox>(page, "cbSlowTop").currentData().toInt(), 6);
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(EdgeEntriesOf(panel.Page(4).SlowFeedbackParams()), (std::array<uint8_t, 4>{6, 6, 6, 6}));
    EXPECT_EQ(EdgeEntriesOf(panel.Page(4).FastFeedbackParams()), (std::array<uint8_t, 4>{7, 7, 7, 7}));
}

TEST_F(LedEdgeColorPagesTest, ListItemsStandForPaletteEntriesAndTheDrawingShowsTheirColours)
{
    auto& panel = AddPanel<TEdgeLitPIR>(TModuleType::KMQ52, QStringLiteral("Panel"));
    // Gives entry 5 a colour of its own, so that the drawing can be matched exactly whatever the
    // default palette holds.
    TColorPalette& entry = panel.GetColorPalettes().Item(5);
    entry.SetRed(10);
    entry.SetGreen(200);
    entry.SetBlue(30);
    const QColor entryColor(10, 200, 30);
    auto window = Open<TEdgeColorTestWindow>(panel);
    auto& pages = Find<QTabWidget>(*window, "pcMain");

    QWidget& ambient = Page(*window, "TLedAmbientColorFrame");
    auto& top = Find<QComboBox>(ambient, "cbTopEdge");
    // The palette has entries 0 to 31, and the ambient list leaves out the last one.
    EXPECT_EQ(top.count(), 31);
    // The number in the text counts from 1, so item 1, which is entry 1, reads "2.".
    EXPECT_EQ(top.itemText(1), "2. " + panel.GetColorPalettes().Item(1).Name());
    Choose(top, 5);
    // The choice is in the module at once, before the window is closed.
    EXPECT_EQ(panel.GetAmbientLightingParams().TopEdgePaletteIndex, 5);
    EXPECT_EQ(DrawnEdge(Find<QWidget>(ambient, "pnlEdges"), TPanelEdge::peTop), entryColor);
    EXPECT_EQ(window->AmbientChanges, 1);
    // "Off" is black: no light.
    Choose(Find<QComboBox>(ambient, "cbLeftEdge"), 0);
    EXPECT_EQ(DrawnEdge(Find<QWidget>(ambient, "pnlEdges"), TPanelEdge::peLeft), QColor(Qt::black));

    QWidget& dark = Page(*window, "TLedAmbientColorFrameDark");
    Choose(Find<QComboBox>(dark, "cbBottomEdge"), 3);
    EXPECT_EQ(panel.DarkAmbientLightParams().BottomEdgePaletteIndex, 3);
    // The two ambient pages write to separate options, so a choice on the dark page must not reach
    // the normal one.
    EXPECT_NE(panel.GetAmbientLightingParams().BottomEdgePaletteIndex, 3);

    QWidget& feedback = Page(*window, "TLedFeedbackColorFrame");
    pages.setCurrentWidget(&feedback);
    // The slow list lies in a row that is hidden while the three sets are equal, so it is brought
    // up before it is used.
    Find<QPushButton>(feedback, "btnShowSlowFast").click();
    auto& slowRight = Find<QComboBox>(feedback, "cbSlowRight");
    EXPECT_EQ(slowRight.count(), 31);
    EXPECT_EQ(slowRight.itemText(0), "No feedback");
    Choose(slowRight, 5);
    EXPECT_EQ(panel.SlowFeedbackParams().RightEdgePaletteIndex, 5);
    EXPECT_EQ(DrawnEdge(Find<QWidget>(feedback, "pnlSlowEdges"), TPanelEdge::peRight), entryColor);
    Choose(slowRight, 0);
    // Item 0 maps to entry 31 and not to entry 0. The drawing shows it white, unlike "Off" on the
    // ambient page, which is black.
    EXPECT_EQ(panel.SlowFeedbackParams().RightEdgePaletteIndex, 31);
    EXPECT_EQ(DrawnEdge(Find<QWidget>(feedback, "pnlSlowEdges"), TPanelEdge::peRight), QColor(Qt::white));
    ASSERT_TRUE(Close(*window));
}

TEST_F(LedEdgeColorPagesTest, AStoredEntryNoListItemShowsIsKept)
{
    // The ambient lists lack the last entry, the feedback lists the first; 200 is no entry at all.
    auto& panel = AddPanel<TKMQ75>(TModuleType::KMQ48, QStringLiteral("Panel"));
    // Top and right hold values that have no item in the ambient lists; bottom and left hold an
    // ordinary entry for comparison.
    panel.GetAmbientLightingParams() = EdgeOption(31, 200, 1, 1);
    SetEdgeFeedback(panel, 0, EdgeOption(0, 200, 1, 1), EdgeOption(0, 200, 1, 1), EdgeOption(0, 200, 1, 1));
    auto window = Open<TEdgeColorTestWindow>(panel);
    QWidget& ambient = Page(*window, "TLedAmbientColorFrame");
    QWidget& feedback = Page(*window, "TLedFeedbackColorFrame");
    // An entry without an item leaves the list with no selection, instead of showing some other
    // colour as the stored one.
    for (const auto& [page, list] : {std::pair{&ambient, "cbTopEdge"}, {&ambient, "cbRightEdge"},
                                     {&feedback, "cbContinuousTop"}, {&feedback, "cbContinuousRight"}})
        EXPECT_EQ(Find<QComboBox>(*page, list).currentIndex(), -1) << list;
    // Changes one edge, so that the page has something to store. The edges without a selection
    // must come through that with their old values.
    Choose(Find<QComboBox>(feedback, "cbContinuousBottom"), 2);
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(EdgeEntriesOf(panel.GetAmbientLightingParams()), (std::array<uint8_t, 4>{31, 200, 1, 1}));
    // The simple view makes slow and fast equal to continuous, and this includes the 0 and 200
    // that the lists cannot show: 0, 200, 1, 1 becomes 0, 200, 2, 1 in the three sets.
    for (const TColorEdgeOption* option : EdgeFeedback(panel))
        EXPECT_EQ(EdgeEntriesOf(*option), (std::array<uint8_t, 4>{0, 200, 2, 1}));
}

TEST_F(LedEdgeColorPagesTest, RefreshColorsShowsTheChangedPalette)
{
    auto& panel = AddPanel<TKMQ75>(TModuleType::KMQ48_20, QStringLiteral("Panel"));
    panel.GetAmbientLightingParams() = EdgeOption(8, 8, 8, 8);
    auto window = Open<TEdgeColorTestWindow>(panel);
    auto& ambient = dynamic_cast<TLedAmbientColorFrame&>(Page(*window, "TLedAmbientColorFrame"));
    // The palette is changed behind the page's back while the window is open, so the page has to
    // be told through RefreshColors.
    TColorPalette& entry = panel.GetColorPalettes().Item(8);
    entry.SetName(QStringLiteral("Sea"));
    entry.SetRed(0);
    entry.SetGreen(0);
    entry.SetBlue(250);
    ambient.RefreshColors();
    // Entry 8 is the ninth in the list. The text shows that the items are renewed while the
    // selection stays on the same entry.
    EXPECT_EQ(Find<QComboBox>(ambient, "cbRightEdge").currentText(), "9. Sea");
    EXPECT_EQ(DrawnEdge(Find<QWidget>(ambient, "pnlEdges"), TPanelEdge::peRight), QColor(0, 0, 250));
    ASSERT_TRUE(Close(*window));
}

TEST_F(LedEdgeColorPagesTest, TheWarningShowsWhileTheThermostatHasAnAddress)
{
    // 255 stands for a thermostat without an address, so the warning is expected for 0x50 only.
    for (const uint8_t address : {uint8_t(0x50), uint8_t(255)}) {
        SCOPED_TRACE(address);
        auto& panel = AddPanel<TKMQ75>(TModuleType::KMQ48, QStringLiteral("Panel"));
        // The thermostat has its own place among the module's addresses, found through its sensor;
        // the module's main address plays no part here.
        panel.Addresses().SetAddress(panel.Sensor().AddressIdx(), address);
        auto window = Open<TEdgeColorTestWindow>(panel);
        for (const char* name : {"TLedAmbientColorFrame", "TLedFeedbackColorFrame"}) {
            QWidget& page = Page(*window, name);
            Find<QTabWidget>(*window, "pcMain").setCurrentWidget(&page);
            EXPECT_EQ(Find<QLabel>(page, "lblWarning").isVisible(), address != 255) << name;
        }
        ASSERT_TRUE(Close(*window));
    }
}

TEST_F(LedEdgeColorPagesTest, DisplayPagesAreBrowsedAndTheShownPageIsNotOfferedAsCopyTarget)
{
    auto& panel = AddPanel<TEdgeLitOled>(TModuleType::KMQ51, QStringLiteral("Panel"));
    // A value of its own on the third page shows that browsing really loads that page and does not
    // just count up.
    SetEdgeFeedback(panel, 2, EdgeOption(12, 12, 12, 12), EdgeOption(12, 12, 12, 12), EdgeOption(12, 12, 12, 12));
    auto window = Open<TEdgeColorTestWindow>(panel);
    QWidget& page = Page(*window, "TLedFeedbackColorFrame");
    Find<QTabWidget>(*window, "pcMain").setCurrentWidget(&page);
    auto& previous = Find<QPushButton>(page, "btnPrevious");
    auto& next = Find<QPushButton>(page, "btnNext");
    auto& counter = Find<QLabel>(page, "lblPageCounter");
    auto& pagesMenu = Find<QMenu>(page, "mnuCopyToPages");
    EXPECT_TRUE(pagesMenu.menuAction()->isVisible());
    EXPECT_EQ(counter.text(), "1/8");
    EXPECT_FALSE(previous.isEnabled());
    // Copying a page onto itself is pointless, so the page on display is missing from the menu.
    EXPECT_FALSE(Offered(pagesMenu).contains("actCopyToPage1"));
    next.click();
    next.click();
    EXPECT_EQ(counter.text(), "3/8");
    EXPECT_TRUE(previous.isEnabled());
    EXPECT_EQ(Find<QComboBox>(page, "cbContinuousTop").currentData().toInt(), 12);
    // On page 3 its own action is gone and that of page 1 is back, so the menu is brought up to
    // date with each step.
    EXPECT_EQ(Offered(pagesMenu), (QStringList{"actCopyToAllPages", "actCopyToPage1", "actCopyToPage2",
                                               "actCopyToPage4", "actCopyToPage5", "actCopyToPage6",
                                               "actCopyToPage7", "actCopyToPage8"}));
    // Two steps were made already, so five more lead from page 3 to page 8, the last, where the
    // next button is disabled.
    for (int i = 0; i < 5; ++i)
        next.click();
    EXPECT_EQ(counter.text(), "8/8");
    EXPECT_FALSE(next.isEnabled());
    ASSERT_TRUE(Close(*window));

    // A panel without display pages shows no page controls and offers no pages.
    auto& single = AddPanel<TKMQ75>(TModuleType::KMQ50_20, QStringLiteral("Single"));
    auto other = Open<TEdgeColorTestWindow>(single);
    QWidget& singlePage = Page(*other, "TLedFeedbackColorFrame");
    Find<QTabWidget>(*other, "pcMain").setCurrentWidget(&singlePage);
    for (const char* name : {"btnPrevious", "btnNext", "lblPageCounter"})
        EXPECT_FALSE(Find<QWidget>(singlePage, name).isVisible()) << name;
    EXPECT_FALSE(Find<QMenu>(singlePage, "mnuCopyToPages").menuAction()->isVisible());
    ASSERT_TRUE(Close(*other));
}

TEST_F(LedEdgeColorPagesTest, CopyToPagesCopiesTheShownPageAndSerialisesThePanel)
{
    auto& panel = AddPanel<TEdgeLitOled>(TModuleType::KMQ51_20, QStringLiteral("Panel"));
    // Twelve different values, so that mixed-up edges or sets would show in the result.
    SetEdgeFeedback(panel, 1, EdgeOption(1, 2, 3, 4), EdgeOption(5, 6, 7, 8), EdgeOption(9, 10, 11, 12));
    auto window = Open<TEdgeColorTestWindow>(panel);
    QWidget& page = Page(*window, "TLedFeedbackColorFrame");
    Find<QPushButton>(page, "btnNext").click();
    // Action names count pages from 1 and the module counts them from 0, so this copies the shown
    // page 2 to Page(5).
    MenuAction(page, "actCopyToPage6").trigger();
    EXPECT_EQ(EdgeEntriesOf(panel.Page(5).SlowFeedbackParams()), (std::array<uint8_t, 4>{5, 6, 7, 8}));
    // The neighbouring page still has its initial entries, so the copy went to the one target
    // only.
    EXPECT_EQ(EdgeEntriesOf(panel.Page(6).SlowFeedbackParams()), (std::array<uint8_t, 4>{31, 31, 31, 31}));
    // Read back from the image the copy left.
    panel.Page(5).FastFeedbackParams().Reset();
    // Loads the options from the memory image again. The values just reset can come back only if
    // the copy wrote the image as well as the options.
    panel.Deserialize();
    EXPECT_EQ(EdgeEntriesOf(panel.Page(5).FastFeedbackParams()), (std::array<uint8_t, 4>{9, 10, 11, 12}));

    // The shown page is among those checked below and must still hold its own values after the
    // copy.
    MenuAction(page, "actCopyToAllPages").trigger();
    for (int p = 0; p < TEdgeLitOled::PageCount; ++p) {
        EXPECT_EQ(EdgeEntriesOf(panel.Page(p).ContinuousFeedbackParams()), (std::array<uint8_t, 4>{1, 2, 3, 4})) << p;
        EXPECT_EQ(EdgeEntriesOf(panel.Page(p).FastFeedbackParams()), (std::array<uint8_t, 4>{9, 10, 11, 12})) << p;
    }
    ASSERT_TRUE(Close(*window));
}

TEST_F(LedEdgeColorPagesTest, CopyFeedbackToModulesWritesTheChosenPanelsPageByPageAndSerialisesEach)
{
    auto& own = AddPanel<TEdgeLitOled>(TModuleType::KMQ51, QStringLiteral("Own"));
    auto& oled = AddPanel<TEdgeLitOled>(TModuleType::KMQ51_20, QStringLiteral("Oled"));
    auto& buttons = AddPanel<TKMQ75>(TModuleType::KMQ49, QStringLiteral("Buttons"));
    auto& notChosen = AddPanel<TEdgeLitPIR>(TModuleType::KMQ52, QStringLiteral("Motion"));
    Add<TModule>(TModuleType::KMQ30_20, EdgeLitBuild).SetCaption(QStringLiteral("Backlit"));
    for (int p = 0; p < TEdgeLitOled::PageCount; ++p) {
        // Each page gets its own number, so page p holds p + 1. The 20 and 21 mark the slow and
        // fast sets, so a set copied to the wrong place would be noticed.
        const auto n = uint8_t(p + 1);
        SetEdgeFeedback(own, p, EdgeOption(n, n, n, n), EdgeOption(n, 20, n, n), EdgeOption(n, n, 21, n));
    }
    // Kept to show that a panel offered but not checked keeps its image byte for byte.
    const TRawMemory notChosenImage = notChosen.Memory().ReadArray(0, notChosen.Memory().Size());
    auto window = Open<TEdgeColorTestWindow>(own);
    QWidget& page = Page(*window, "TLedFeedbackColorFrame");
    // Moves on to the second page, so that the panel without pages can show whether it receives
    // the shown page or the first one.
    Find<QPushButton>(page, "btnNext").click();
    PickModules({QStringLiteral("Oled"), QStringLiteral("Buttons")});
    MenuAction(page, "actCopyToModules").trigger();
    SetDialogAnswerer({});
    // Offered are Oled, Buttons and Motion. The panel itself is left out, and so is Backlit, whose
    // type has no edge colours.
    EXPECT_EQ(Picked.size(), 3) << Picked.join(", ").toStdString();

    // Read back from the images the copy left.
    for (TModule* module : std::initializer_list<TModule*>{&oled, &buttons})
        for (TColorEdgeOption* option : EdgeFeedback(*module))
            option->Reset();
    oled.Deserialize();
    buttons.Deserialize();
    for (int p = 0; p < TEdgeLitOled::PageCount; ++p) {
        const auto n = uint8_t(p + 1);
        EXPECT_EQ(EdgeEntriesOf(oled.Page(p).SlowFeedbackParams()), (std::array<uint8_t, 4>{n, 20, n, n})) << p;
    }
    // The panel without pages gets the shown page.
    EXPECT_EQ(EdgeEntriesOf(buttons.ContinuousFeedbackParams()), (std::array<uint8_t, 4>{2, 2, 2, 2}));
    // The shown page has index 1, hence n = 2, with the 21 of the fast set on the bottom edge.
    EXPECT_EQ(EdgeEntriesOf(buttons.FastFeedbackParams()), (std::array<uint8_t, 4>{2, 2, 21, 2}));
    EXPECT_EQ(notChosen.Memory().ReadArray(0, notChosen.Memory().Size()), notChosenImage);
    ASSERT_TRUE(Close(*window));
}

TEST_F(LedEdgeColorPagesTest, CopyAmbientToModulesWritesTheSameOptionOfTheChosenPanels)
{
    auto& own = AddPanel<TEdgeLitPIR>(TModuleType::KMQ52, QStringLiteral("Own"));
    auto& motion = AddPanel<TEdgeLitPIR>(TModuleType::KMQ61_20, QStringLiteral("Motion"));
    auto& buttons = AddPanel<TKMQ75>(TModuleType::KMQ48, QStringLiteral("Buttons"));
    own.GetAmbientLightingParams() = EdgeOption(1, 2, 3, 4);
    own.DarkAmbientLightParams() = EdgeOption(5, 6, 7, 8);
    // A copy and not a reference, so that it still holds the old colours after the commands below.
    const TColorEdgeOption motionAmbient = motion.GetAmbientLightingParams();
    auto window = Open<TEdgeColorTestWindow>(own);

    // The dark option goes only to the panels that have one.
    PickModules({QStringLiteral("Motion"), QStringLiteral("Buttons")});
    MenuAction(Page(*window, "TLedAmbientColorFrameDark"), "actCopyToModules").trigger();
    // Buttons was asked for too, but it has no dark option and is not offered, so its caption
    // simply matches nothing.
    EXPECT_EQ(Picked.size(), 1) << Picked.join(", ").toStdString();
    motion.DarkAmbientLightParams().Reset();
    motion.Deserialize();
    EXPECT_EQ(EdgeEntriesOf(motion.DarkAmbientLightParams()), (std::array<uint8_t, 4>{5, 6, 7, 8}));
    // The dark colours were copied without touching the normal ambient colours of the same panel.
    EXPECT_EQ(EdgeEntriesOf(motion.GetAmbientLightingParams()), EdgeEntriesOf(motionAmbient));

    Picked.clear();
    MenuAction(Page(*window, "TLedAmbientColorFrame"), "actCopyToModules").trigger();
    SetDialogAnswerer({});
    // The normal ambient option exists on both other panels, so now both are offered. The answerer
    // set above still checks the two captions.
    EXPECT_EQ(Picked.size(), 2) << Picked.join(", ").toStdString();
    buttons.GetAmbientLightingParams().Reset();
    buttons.Deserialize();
    EXPECT_EQ(EdgeEntriesOf(buttons.GetAmbientLightingParams()), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(EdgeEntriesOf(motion.GetAmbientLightingParams()), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    ASSERT_TRUE(Close(*window));
}

TEST_F(LedEdgeColorPagesTest, EachPageFitsALaptopScreen)
{
    auto& panel = AddPanel<TEdgeLitOled>(TModuleType::KMQ51, QStringLiteral("Panel"));
    // Different sets bring up the slow and fast rows, and the thermostat address below brings up
    // the warning, so the pages are measured with these extra parts in place.
    SetEdgeFeedback(panel, 0, EdgeOption(1, 2, 3, 4), EdgeOption(5, 6, 7, 8), EdgeOption(9, 10, 11, 12));
    panel.Addresses().SetAddress(panel.Sensor().AddressIdx(), 0x50);
    auto window = Open<TEdgeColorTestWindow>(panel);
    auto& pages = Find<QTabWidget>(*window, "pcMain");
    for (const char* name : {"TLedAmbientColorFrame", "TLedFeedbackColorFrame"}) {
        pages.setCurrentWidget(&Page(*window, name));
        // Shrinks or grows the window to what the page in front asks for; without it the size
        // would be left over from before.
        window->adjustSize();
        EXPECT_LE(window->width(), 1366) << name;
        EXPECT_LE(window->height(), 768) << name;
        EXPECT_TRUE(SaveScreenshot(*window, QStringLiteral("LedEdgeColorPages_%1").arg(QLatin1String(name))));
    }
    ASSERT_TRUE(Close(*window));
}

} // namespace
