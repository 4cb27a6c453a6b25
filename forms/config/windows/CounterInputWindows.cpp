/*
 * Builds two configuration windows from one routine: four pages (push buttons, button modes,
 * counters, NO/NC) in a tab widget, followed by the programs. Each constructor only passes its
 * form, its client area and a set of captions to that routine. The pages do not know each other:
 * callbacks set here carry a change on one page to the pages whose lists or captions depend on it.
 * Each page is also declared to the window as a part.
 */
#include "forms/config/windows/CounterInputWindows.h"

#include "forms/config/pages/PowerSettingsFrame.h"
#include "forms/config/pages/PushButtonPages.h"
#include "forms/config/tabs/StandardTabs.h"

#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace Quorix {

namespace {

// What differs between the two windows. The captions are plain literals that the constructors mark
// with QT_TRANSLATE_NOOP. They are translated only when the tabs are made, by Tr with Context, so
// Context must equal the context named in those marks or the lookup finds nothing.
struct TCounterInputTabs
{
    const char* Context;
    const char* Inputs;
    const char* Modes;
    const char* Counters;
    const char* Inverted;
    // The push-button page's rows are inputs.
    bool InputRows = false;
};

// The push-button, button-mode, counters and NO/NC pages with the programs, kept in step: an input
// switched between push button and counter changes what the mode and NO/NC pages list.
void BuildCounterInputWindow(TConfigForm& window, QWidget* clientArea, const TCounterInputTabs& tabs)
{
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl"));
    auto* layout = new QVBoxLayout(clientArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    auto* buttons = new TPushButtonConfigForm;
    // Set before the page is put into the tabs and declared; of the two windows only
    // TConfigFormQ60_20 asks for it.
    if (tabs.InputRows)
        buttons->LabelRowsAsInputs();
    auto* modes = new TButtonModeFrame;
    auto* counters = new TPowerSettingsFrame;
    auto* inverted = new TInvertedFrame;
    pages->addTab(buttons, Tr(tabs.Context, tabs.Inputs));
    pages->addTab(modes, Tr(tabs.Context, tabs.Modes));
    pages->addTab(counters, Tr(tabs.Context, tabs.Counters));
    pages->addTab(inverted, Tr(tabs.Context, tabs.Inverted));
    AddProgramsHeadForm(window, *pages);
    // The callbacks capture bare page pointers. That holds because the tab widget becomes the
    // parent of all four pages, so they live and die together.
    modes->OnNotify = [buttons] { buttons->RefreshResponseTimes(); };
    buttons->OnChange = [counters, inverted] {
        counters->FillTree();
        inverted->FillTree();
    };
    counters->OnChannelNameChanged = [buttons] { buttons->RefreshCaptions(); };
    // Switching an input's type refills both dependent pages, whereas a new name, handled above,
    // only needs the captions of the push-button page redrawn.
    counters->OnChannelTypeChanged = [modes, inverted] {
        inverted->FillTree();
        modes->FillModeOverview();
    };
    // Every page fills a whole tab, so it is passed both as the tab and as the part.
    for (TConfigPart* part : std::initializer_list<TConfigPart*>{buttons, modes, counters, inverted})
        window.DeclarePart(part, part);
}

} // namespace

TConfigFormIN_V2::TConfigFormIN_V2(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormIN_V2"));
    // The counters and NO/NC tabs take no letter: their pages' commands use theirs ("&NC", "&Clear",
    // "&Consumption"); Ctrl+Tab reaches every tab.
    BuildCounterInputWindow(*this, ClientArea(), {"ConfigFormIN_V2", QT_TRANSLATE_NOOP("ConfigFormIN_V2", "&General"),
                                                       QT_TRANSLATE_NOOP("ConfigFormIN_V2", "Button &mode"),
                                                       QT_TRANSLATE_NOOP("ConfigFormIN_V2", "Counters"),
                                                       QT_TRANSLATE_NOOP("ConfigFormIN_V2", "NO/NC")});
}

TConfigFormQ60_20::TConfigFormQ60_20(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormQ60_20"));
    // The closing true sets InputRows, which the other window leaves at its default of false.
    BuildCounterInputWindow(*this, ClientArea(), {"ConfigFormQ60_20", QT_TRANSLATE_NOOP("ConfigFormQ60_20", "Inputs"),
                                                       QT_TRANSLATE_NOOP("ConfigFormQ60_20", "Button mode"),
                                                       QT_TRANSLATE_NOOP("ConfigFormQ60_20", "Counters"),
                                                       QT_TRANSLATE_NOOP("ConfigFormQ60_20", "NO / NC"), true});
}

} // namespace Quorix
