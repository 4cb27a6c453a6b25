#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Generics/Collections.h"

#include <QTime>

#include <cstdint>
#include <memory>

namespace Quorix {

class TChannel;

// One time-based program step of the newer modules: at a time of day on chosen days, one action
// on one channel of the module.
class TProgramStep_V2
{
public:
    TRecurrence Recurrence() const { return FRecurrence; }
    void SetRecurrence(TRecurrence value) { FRecurrence = value; }
    TWeeklyRecurrence WeeklyRecurrence() const { return FWeeklyRecurrence; }
    void SetWeeklyRecurrence(TWeeklyRecurrence value) { FWeeklyRecurrence = value; }
    // 0 is the 1st.
    int32_t DayOfMonth() const { return FDayOfMonth; }
    void SetDayOfMonth(int32_t value) { FDayOfMonth = value; }
    TMonthlyRecurrence MonthlyRecurrence() const { return FMonthlyRecurrence; }
    void SetMonthlyRecurrence(TMonthlyRecurrence value) { FMonthlyRecurrence = value; }
    const QTime& Time() const { return FTime; }
    void SetTime(const QTime& value) { FTime = value; }
    TTimeBase TimeBase() const { return FTimeBase; }
    void SetTimeBase(TTimeBase value) { FTimeBase = value; }
    // A disabled step stays in the list.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    // Offset from the time base in 15-minute units; the module keeps -16 to 15.
    int32_t RelativeTime() const { return FRelativeTime; }
    void SetRelativeTime(int32_t value) { FRelativeTime = value; }
    TProgram Progrm() const { return FProgram; }
    void SetProgrm(TProgram value) { FProgram = value; }
    // A number of the program-step action list of the step's kind.
    int32_t ActionIndex() const { return FActionIndex; }
    void SetActionIndex(int32_t value) { FActionIndex = value; }
    // The channel the step acts on; not owned.
    TChannel* Channel() const { return FChannel; }
    void SetChannel(TChannel* value) { FChannel = value; }

private:
    TRecurrence FRecurrence = TRecurrence::rcWeekly;
    TWeeklyRecurrence FWeeklyRecurrence = TWeeklyRecurrence::wrEveryDay;
    int32_t FDayOfMonth = 0;
    TMonthlyRecurrence FMonthlyRecurrence = TMonthlyRecurrence::mrEveryMonth;
    QTime FTime{12, 0};
    TTimeBase FTimeBase = TTimeBase::tbFixedTime;
    bool FEnabled = true;
    int32_t FRelativeTime = 0;
    TProgram FProgram = TProgram::prgNone;
    int32_t FActionIndex = 0;
    TChannel* FChannel = nullptr;
};

// The step list of a module, limited to the steps the module holds; it owns its steps.
class TProgramSteps_V2 : public TLimitedList<std::unique_ptr<TProgramStep_V2>>
{
public:
    // Some step, enabled or not, has the time base.
    bool HasProgramStepsOfType(TTimeBase aTimeBase) const;
};

class TProgramStep;
using TProgramSteps = TLimitedList<std::unique_ptr<TProgramStep>>;

// A step of the older thermostat programs: a target mode from a time on chosen weekdays.
class TProgramStep
{
public:
    // Records the list the step is made for; the creator adds it.
    explicit TProgramStep(TProgramSteps* owner) : FOwner(owner) {}

    TProgramSteps* Owner() const { return FOwner; }
    TSensorMode TargetMode() const { return FTargetMode; }
    void SetTargetMode(TSensorMode value) { FTargetMode = value; }
    TProgramStepTimeMode TimeMode() const { return FTimeMode; }
    void SetTimeMode(TProgramStepTimeMode value) { FTimeMode = value; }
    TWeeklyRecurrence Recurrence() const { return FRecurrence; }
    void SetRecurrence(TWeeklyRecurrence value) { FRecurrence = value; }
    // Minutes.
    int32_t RelativeTime() const { return FRelativeTime; }
    void SetRelativeTime(int32_t value) { FRelativeTime = value; }
    const QTime& Time() const { return FTime; }
    void SetTime(const QTime& value) { FTime = value; }
    // The weekdays of the recurrence.
    TWeekdays Days() const;

    // Everything but the owner.
    void CopyFrom(const TProgramStep& programStep);

private:
    TProgramSteps* FOwner;
    TSensorMode FTargetMode = TSensorMode::smDay;
    TProgramStepTimeMode FTimeMode = TProgramStepTimeMode::tmAbsolute;
    TWeeklyRecurrence FRecurrence = TWeeklyRecurrence::wrEveryDay;
    int32_t FRelativeTime = 0;
    QTime FTime{12, 0};
};

} // namespace Quorix
