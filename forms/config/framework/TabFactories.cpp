#include "forms/config/framework/TabFactories.h"

#include "forms/config/pages/ClockPages.h"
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
    layout->addWidget(panel.get());
    pages.addTab(sheet, caption.isEmpty() ? defaultCaption : caption);
    return panel.release();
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

} // namespace Quorix
