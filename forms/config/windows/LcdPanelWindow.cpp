/*
 * Builds the tabbed window of the LCD push-button panel and ties its pages to the configuration
 * form. The constructor does the work: it creates the pages, adds them as tabs and declares them
 * to TConfigForm as parts of the tab they sit on. The page editor is kept in a member because the
 * tab-change handler and PageEditor() reach it after construction.
 */
#include "forms/config/windows/LcdPanelWindow.h"

#include "forms/config/pages/EnergyCountersPage.h"
#include "forms/config/pages/LcdPanelPages.h"
#include "forms/config/pages/LedBacklightPages.h"
#include "forms/config/pages/MasterClockPage.h"
#include "forms/config/tabs/StandardTabs.h"

#include "Quorix/Translate.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const LcdWindowContext = "ConfigFrmQ19";

} // namespace

TConfigFormQ19::TConfigFormQ19(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FEditor(new TLcdPageEditor), FPages(new QTabWidget)
{
    setObjectName(QStringLiteral("TConfigFormQ19"));
    FPages->setObjectName(QStringLiteral("pctrlConfiguration"));
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPages);

    auto* feedback = new TLedFeedbackFrame(TButtonKind::bkPanelKey);
    auto* backlight = new TLcdBacklightPage;
    auto* preferences = new QWidget;
    preferences->setObjectName(QStringLiteral("tsPreferences"));
    auto* preferencesPage = new TLcdPreferencesPage;
    auto* clock = new TMasterClockFrame;
    auto* preferencesLayout = new QVBoxLayout(preferences);
    preferencesLayout->addWidget(preferencesPage);
    preferencesLayout->addWidget(clock);
    preferencesLayout->addStretch(1);
    auto* counters = new TEnergyCountersFrame;

    FLcdTab = FPages->addTab(FEditor, Tr(LcdWindowContext, "LCD"));
    FPages->addTab(feedback, Tr(LcdWindowContext, "Feedback mode"));
    FPages->addTab(backlight, Tr(LcdWindowContext, "Backlight"));
    FPages->addTab(preferences, Tr(LcdWindowContext, "Preferences"));
    FPages->addTab(counters, Tr(LcdWindowContext, "Energy counters"));
    AddProgramsHeadForm(*this, *FPages);
    for (TConfigPart* part : std::initializer_list<TConfigPart*>{FEditor, feedback, backlight, counters})
        DeclarePart(part, part);
    // Two parts share this tab, which is a plain QWidget, so the tab is passed apart from the
    // part; above, each page is its own tab.
    DeclarePart(preferences, preferencesPage);
    DeclarePart(preferences, clock);

    // Leaving the LCD tab stores the page being edited.
    connect(FPages, &QTabWidget::currentChanged, this, [this](int index) {
        // FLcdTab is the index addTab returned, so it holds only while no tab is inserted before
        // the LCD one. A switch between two other tabs saves as well.
        if (Created() && index != FLcdTab)
            FEditor->Save();
    });
}

} // namespace Quorix
