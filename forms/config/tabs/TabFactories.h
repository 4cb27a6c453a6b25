#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <QString>

class QTabWidget;
class QWidget;

namespace Quorix {

class TAnalogAlarmConditionForm;
class TAnalogAlarmOutput;
class TAnalogInChannel;
class TBlind_V2;
class TConfigFormAnalogSensor;
class TConfigFormClockAlarms;
class TDebugSettings;
class TDimChannel;
class TKMMETEO;
class TKMQ46;
class TMeteoAlarmOutput;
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
// The analog input's page on a tab captioned with the input's caption; debug: the settings that
// show the service tabs (none hides them).
TConfigFormAnalogSensor* AddAnalogSensorTab(QTabWidget& pages, TAnalogInChannel& channel,
                                            const TDebugSettings* debug = nullptr);
// The conditions of the alarm output on a tab captioned with the output's caption; the tab sheet.
QWidget* AddAnalogAlarmTab(QTabWidget& pages, TKMQ46& module, TAnalogAlarmOutput& output);
QWidget* AddMeteoAlarmTab(QTabWidget& pages, TKMMETEO& module, TMeteoAlarmOutput& output);

// A "Blind" tab with the blind's page, its module set. The window registers the returned page
// (AddPart), captions the tab (ChannelTabCaption) and moves it to its place.
TConfigTab AddBlindTab(QTabWidget& pages, TModule& module, TBlind_V2& blind);
// A "Dimmer" tab with the dim channel's page, its module set; the window goes on as with a blind.
TConfigTab AddDimmerTab(QTabWidget& pages, TModule& module, TDimChannel& dimmer);
} // namespace Quorix
