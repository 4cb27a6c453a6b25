/*
 * Puts configuration pages on new last tabs of a tab widget, each on a plain sheet whose layout
 * has no margins. Two templates do the work, and the Add functions choose the page type and
 * default caption. Panels take the module in their constructor; channel pages take their channel
 * there and the module afterwards. The returned pointers do not own: the sheet owns the page and
 * the tab widget the sheet.
 */
#include "forms/config/framework/TabFactories.h"

#include "forms/config/pages/BlindPage.h"
#include "forms/config/pages/ClockPages.h"
#include "forms/config/pages/DimmerPage.h"
#include "forms/config/pages/ProgramStepsPage.h"

#include "Quorix/Translate.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const TabsContext = "QxTabs";

// The panel on a new last tab of pages.
template <typename TPanel>
TPanel* AddPanelTab(QTabWidget& pages, TModule& module, const QString& caption, const QString& defaultCaption)
{
    auto panel = std::make_unique<TPanel>(nullptr, module);
    auto* sheet = new QWidget;
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the panel to the sheet's layout makes the sheet its parent and so its owner.
    layout->addWidget(panel.get());
    pages.addTab(sheet, caption.isEmpty() ? defaultCaption : caption);
    // Giving up the pointer here prevents a second delete, as the sheet destroys the panel.
    return panel.release();
}

// The channel's page on a new last tab of pages, its module set.
template <typename TPage, typename TChannelOfPage>
TConfigTab AddChannelPageTab(QTabWidget& pages, TModule& module, TChannelOfPage& channel, const QString& caption)
{
    auto page = std::make_unique<TPage>(channel);
    auto* sheet = new QWidget;
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page.get());
    pages.addTab(sheet, caption);
    // The page is already inside its tab here, so SetModule runs with the sheet and the tab widget
    // among the page's parents.
    page->SetModule(&module);
    return {sheet, page.release()};
}

} // namespace

TProgramStepFrame* AddProgramStepsTab(QTabWidget& pages, TModule& module, const QString& caption)
{
    return AddPanelTab<TProgramStepFrame>(pages, module, caption, Tr(TabsContext, "Program steps"));
}

TConfigFormClockAlarms* AddClockAlarmsTab(QTabWidget& pages, TModule& module, const QString& caption)
{
    return AddPanelTab<TConfigFormClockAlarms>(pages, module, caption, Tr(TabsContext, "Clock alarms"));
}

TSunriseSunsetForm* AddSunriseSunsetTab(QTabWidget& pages, TModule& module, const QString& caption)
{
    return AddPanelTab<TSunriseSunsetForm>(pages, module, caption, Tr(TabsContext, "Sunrise / Sunset"));
}

TConfigTab AddBlindTab(QTabWidget& pages, TModule& module, TBlind_V2& blind)
{
    return AddChannelPageTab<TConfigFormBlindV2>(pages, module, blind, Tr(TabsContext, "Blind"));
}

TConfigTab AddDimmerTab(QTabWidget& pages, TModule& module, TDimChannel& dimmer)
{
    return AddChannelPageTab<TConfigFormDimmerV2>(pages, module, dimmer, Tr(TabsContext, "Dimmer"));
}

QString ChannelTabCaption(const QString& word, int number, int channels)
{
    return channels < 2 ? word : word + QLatin1Char(' ') + QString::number(number);
}

} // namespace Quorix
