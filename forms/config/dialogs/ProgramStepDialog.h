#pragma once

#include <QDialog>
#include <QTime>

#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QRadioButton;
class QStackedWidget;

namespace Quorix {

class TAlarm;
class TChannel;
class TProgramStepActionList;
class TProgramStep_V2;
class TSolarCalendar;
class TTimeBox;

// "Program Step Settings": edits one program step of a module with programs. It copies a step into
// its controls and, after OK, back into a step; it never touches the bus.
class TProgramStepDialog_V2 : public QDialog
{
public:
    explicit TProgramStepDialog_V2(QWidget* owner);
    ~TProgramStepDialog_V2() override;

    // The channels the step may act on, in list order; not owned.
    void AddChannels(const std::vector<TChannel*>& channels);
    // The program-step actions of the step's kind; not owned.
    void SetActions(const TProgramStepActionList& actions);
    // Copied: the dialog keeps its own alarms.
    void SetAlarm1(const TAlarm& alarm);
    void SetAlarm2(const TAlarm& alarm);
    void SetSolarCalendar(TSolarCalendar* calendar);

    // Raises Exception "Action with value N not found in List" when the actions lack the step's
    // action number; the step's channel is kept when the channel list does not offer it.
    void CopySettingsFrom(const TProgramStep_V2& step);
    // Every field, whatever the recurrence mode; the step is enabled.
    void ApplySettingsTo(TProgramStep_V2& step) const;
    void accept() override;

private:
    void BuildTimeBaseList();
    void ApplyTimeBaseRule();
    void FillDaysOfMonth(int requestedDay);
    void SetRecurrenceMode(bool monthly);
    int TimeBase() const;
    void SetActionIndex(int number);

    std::vector<TChannel*> FChannels;
    TChannel* FKeptChannel = nullptr;
    std::unique_ptr<TAlarm> FAlarm1;
    std::unique_ptr<TAlarm> FAlarm2;
    TSolarCalendar* FSolarCalendar = nullptr;
    const TProgramStepActionList* FActions = nullptr;

    QRadioButton* FWeekly;
    QRadioButton* FMonthly;
    QStackedWidget* FSchedule;
    QButtonGroup* FWeekDays;
    QComboBox* FDayOfWeek;
    QComboBox* FDayOfMonth;
    QComboBox* FMonth;
    QComboBox* FTimeBase;
    TTimeBox* FTime;
    QComboBox* FRelativeTime;
    QComboBox* FAction;
    QComboBox* FSubject;
    QComboBox* FProgram;
};

} // namespace Quorix
