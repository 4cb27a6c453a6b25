#pragma once

#include <QString>

class QTabWidget;

namespace Quorix {

class TConfigFormClockAlarms;
class TModule;
class TProgramStepFrame;
class TSunriseSunsetForm;

// Tab factories: each adds a tab as the last page of pages with its panel; the page control owns
// both. A panel whose module lacks its capability raises, and the window is not opened. Their
// panels keep the model up to date themselves and are not pages of the window's page list.

// The "Program steps" tab (or caption).
TProgramStepFrame* AddProgramStepsTab(QTabWidget& pages, TModule& module, const QString& caption = {});
// The "Clock alarms" tab (or caption).
TConfigFormClockAlarms* AddClockAlarmsTab(QTabWidget& pages, TModule& module, const QString& caption = {});
// The "Sunrise / Sunset" tab (or caption).
TSunriseSunsetForm* AddSunriseSunsetTab(QTabWidget& pages, TModule& module, const QString& caption = {});

} // namespace Quorix
