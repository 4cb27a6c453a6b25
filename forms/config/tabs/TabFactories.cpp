/*
 * Builds panels and puts each on a sheet of its own at the end of a page control. The public
 * functions differ in panel type, caption and result, and all of them end in AddSheet.
 * Self-contained panels come back as a panel or sheet pointer, while blind and dimmer pages also
 * get their module set and come back as a sheet and page pair for the window to register.
 */
#include "forms/config/tabs/TabFactories.h"

#include "forms/config/pages/AlarmConditionPages.h"
#include "forms/config/pages/AnalogSensorPage.h"
#include "forms/config/pages/BlindPage.h"
#include "forms/config/pages/ClockPages.h"
#include "forms/config/pages/DimmerPage.h"
#include "forms/config/pages/ProgramStepsPage.h"

#include "app/QxApp/PlainTexts.h"

#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Translate.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const TabsContext = "QxTabs";

// The panel on a new last tab of pages; the tab sheet.
QWidget* AddSheet(QTabWidget& pages, std::unique_ptr<QWidget> panel, const QString& caption)
{
    auto* sheet = new QWidget;
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout belongs to the sheet, so adding the panel makes the sheet its parent. From here
    // on Qt's parent chain deletes the panel, which is why the unique_ptr gives it up.
    layout->addWidget(panel.release());
    pages.addTab(sheet, caption);
    return sheet;
}

template <typename TPanel>
TPanel* AddPanelTab(QTabWidget& pages, TModule& module, const QString& caption, const QString& defaultCaption)
{
    // The panel is constructed before pages is touched, so an exception from its constructor
    // leaves no half-made tab behind.
    auto panel = std::make_unique<TPanel>(nullptr, module);
    // Taken before the move, which leaves panel empty.
    TPanel* result = panel.get();
    // An empty caption stands for the default one, so callers that omit it get the translated
    // standard text.
    AddSheet(pages, std::move(panel), caption.isEmpty() ? defaultCaption : caption);
    return result;
}

// The channel's page on a new last tab of pages, its module set.
template <typename TPage, typename TChannelOfPage>
TConfigTab AddChannelPageTab(QTabWidget& pages, TModule& module, TChannelOfPage& channel, const QString& caption)
{
    auto page = std::make_unique<TPage>(channel);
    TPage* result = page.get();
    QWidget* sheet = AddSheet(pages, std::move(page), caption);
    // The module is set after the page has its place on the sheet. The returned pair holds the
    // sheet, which finds the tab again through indexOf, and the page as the window's part.
    result->SetModule(&module);
    return {sheet, result};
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

TConfigFormAnalogSensor* AddAnalogSensorTab(QTabWidget& pages, TAnalogInChannel& channel, const TDebugSettings* debug)
{
    auto panel = std::make_unique<TConfigFormAnalogSensor>(nullptr, channel, debug);
    TConfigFormAnalogSensor* result = panel.get();
    // The caption is read once, while the tab is being made; this function sets up nothing that
    // would follow a later renaming of the channel.
    AddSheet(pages, std::move(panel), PlainCaption(channel.GetCaption()));
    return result;
}

QWidget* AddAnalogAlarmTab(QTabWidget& pages, TKMQ46& module, TAnalogAlarmOutput& output)
{
    return AddSheet(pages, std::make_unique<TAnalogAlarmConditionForm>(nullptr, output, module), PlainCaption(output.GetCaption()));
}

QWidget* AddMeteoAlarmTab(QTabWidget& pages, TKMMETEO& module, TMeteoAlarmOutput& output)
{
    return AddSheet(pages, std::make_unique<TMeteoAlarmConditionForm>(nullptr, output, module),
                    PlainCaption(output.GetCaption()));
}

} // namespace Quorix
