/*
 * Lays out the window of the analog module as a main page control with sensors, alarms and
 * programs. The constructor first builds the frame of nested page controls, then fills the sensor
 * and alarm ones from the module's channels through the tab factories. The explanation tab is made
 * first and moved behind the alarm tabs at the end.
 */
#include "forms/config/windows/AnalogModuleWindow.h"

#include "forms/common/Labels.h"
#include "forms/config/tabs/TabFactories.h"
#include "forms/config/tabs/StandardTabs.h"

#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Translate.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const AnalogWindowContext = "ConfigFormQ46";

// The "?" tab: how alarms combine their conditions.
QWidget* AlarmExplanationTab()
{
    // The tab has no parent yet; it gets one when the caller adds it to the alarms page control.
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsExplanation"));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(CreateTitleLabel(Tr(AnalogWindowContext, "General explanation concerning alarm channels"), tab));
    layout->addWidget(CreateTextLabel(Tr(
        AnalogWindowContext,
        "Every alarm consists of conditions, each condition containing threshold settings for one particular sensor. "
        "\r\nBy combining different conditions in one alarm, a combination can be created that has to be fulfilled "
        "for the alarm channel to close. \r\n\r\nThe different conditions can all relate to the same sensor, or to "
        "any combination of different sensors. \r\n\r\nAs soon as the alarm consists of two or more conditions, the "
        "choice can be made whether these are to be processed as a logical \r\nAND, or as a logical OR function."
        "\r\n\r\nThe alarm channel will be closed when the AND- or OR-combination of conditions is TRUE, and will be "
        "open when this combination is FALSE.\r\n\r\nTo combine two or more AND-combinations in an OR-function, make "
        "one alarm for each AND-combination, and connect these alarms \r\nwith the output channel using the action "
        "\"104. Momentary (follow)\", which acts as a logical OR.\r\n\r\nEach module can contain up to max. 38 "
        "conditions.")));
    // The stretch takes up the spare height and so keeps title and text at the top.
    layout->addStretch();
    return tab;
}

} // namespace

TConfigFormQ46::TConfigFormQ46(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormQ46"));
    // A cast to a reference throws std::bad_cast when the module is of another type, so the
    // constructor stops here before it makes any control of its own.
    auto& analog = dynamic_cast<TKMQ46&>(module);
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pcMain"));
    SetHeadPageControl(pages);
    auto* sensors = new QTabWidget;
    sensors->setObjectName(QStringLiteral("pcSensors"));
    auto* alarms = new QTabWidget;
    alarms->setObjectName(QStringLiteral("pcAlarms"));
    // The explanation starts at index 0 and the alarm tabs are appended after it. With three alarm
    // outputs the count is 4, so the final moveTab(0, 3) puts it last and the alarms shift to 0 to
    // 2. QTabWidget moves the page along with its tab.
    alarms->addTab(AlarmExplanationTab(), QStringLiteral("?"));
    pages->addTab(sensors, Tr(AnalogWindowContext, "Sensors"));
    pages->addTab(alarms, Tr(AnalogWindowContext, "Alarms"));
    // Comes after "Sensors" and "Alarms" because the programs tab is appended as the last page.
    AddProgramsHeadForm(*this, *pages);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);

    // The number of inputs is the fixed class constant, so the module has to provide channels 0 to
    // 3. The alarm loop below asks the module for its count instead.
    for (int i = 0; i < AnalogInputs; ++i)
        AddAnalogSensorTab(*sensors, *analog.AnalogInputs().GetChannelBySubIdx(i), &settings.Debug());
    for (int i = 0; i < analog.AlarmOutputs().Count(); ++i)
        AddAnalogAlarmTab(*alarms, analog, *analog.AlarmOutputs().GetChannelBySubIdx(i));
    // The explanation follows the alarm tabs.
    alarms->tabBar()->moveTab(0, alarms->count() - 1);
}

} // namespace Quorix
