#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <memory>

class QCheckBox;
class QLabel;
class QSpinBox;
class QTreeView;
class QWidget;

namespace Quorix {

class TAlarm;
class TAlarmTime;
class TKMQ76;
class TSunCalendarModel;
class TTimeBox;

// The window of the second-generation blind modules (KMQ28, KMQ29, KMQ43, KMQ29_10): one tab per
// blind, the LED option, and the clock alarms and sun calendar that roll the blinds by themselves,
// kept disabled until the user confirms (once for every blind module) to use them anyway. The
// alarms, offsets and calendar are written into the model as the user edits, so Load shows them by
// hand; the LED option is a bound row, saved when the user changed it. Sends nothing.
class TConfigFormQ76 : public TConfigForm
{
public:
    TConfigFormQ76(QWidget* owner, TModule& module, TApplicationSettings& settings);
    ~TConfigFormQ76() override;

protected:
    void Load() override;
    void StatusChanged(const TStatusSource& source) override;

private:
    struct TAlarmControls
    {
        TAlarm* Alarm;
        QLabel* Status;
        TTimeBox* WakeUp;
        QSpinBox* WakeUpOffset;
        TTimeBox* BedTime;
        QSpinBox* BedTimeOffset;
        QCheckBox* Group;
        // Until the user clicks it, the box follows the module's status.
        bool GroupClicked = false;
    };
    QWidget* CreateInfoTab();
    QWidget* CreateAlarmsTab();
    QWidget* CreateAlarmBox(int number);
    QWidget* CreateSunTab();
    void ShowProgramsEnabled();
    void EditCalendarEntry();
    void ResetCalendar();

    TKMQ76& FBlinds;
    TApplicationSettings& FSettings;
    QCheckBox* FUsePrograms = nullptr;
    QWidget* FAlarmsTab = nullptr;
    QWidget* FSunTab = nullptr;
    TAlarmControls FAlarms[2];
    QSpinBox* FSunriseOffset = nullptr;
    QSpinBox* FSunsetOffset = nullptr;
    QLabel* FSunriseStatus = nullptr;
    QLabel* FSunsetStatus = nullptr;
    std::unique_ptr<TSunCalendarModel> FCalendarModel;
    QTreeView* FCalendar = nullptr;
};

// The window of the generation-20 blind module (KMQ29_20): one tab per blind, from build 1934 on the
// LED option, and programs. Sends nothing.
class TConfigFormQ76_V2 : public TConfigForm
{
public:
    TConfigFormQ76_V2(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

} // namespace Quorix
