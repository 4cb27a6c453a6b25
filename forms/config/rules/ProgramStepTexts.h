#pragma once

#include "Quorix/Enums.h"

#include <QString>
#include <QStringList>

namespace Quorix {

class TProgramStep_V2;

// The texts of program steps as the step list and the step editor show them.

// "+15min", "+1h", "+3h45min", "-4h" ... for a signed number of quarter hours; "+0min" for 0.
QString RelativeTimeText(int quarterHours);
// The 32 items of the editor's relative-time combo: index i stands for 15 - i quarter hours.
QStringList RelativeTimeItems();
inline int RelativeTimeOfIndex(int index) { return 15 - index; }
inline int IndexOfRelativeTime(int quarterHours) { return 15 - quarterHours; }

// "Fixed time", "Wake up time alarm 1", ... "Sunset", by TTimeBase.
QStringList TimeBaseNames();
// "Every Monday" ... "Every day", by TWeeklyRecurrence.
QStringList WeeklyRecurrenceTexts();
// "January" ... "December", "Every month", by TMonthlyRecurrence.
QStringList MonthTexts();
// "1st" ... "31st".
QStringList DayOfMonthTexts(int count);
// The days the month index (0 January ... 11 December, 12 every month) offers: 29 for February,
// 30 for April, June, September and November, else 31.
int DaysInMonthIndex(int monthIndex);
// "No program", "Program 1", "Program 2", "Program 3".
QStringList ProgramNames();

// "Every working day", "Day 21 of June": the days alone.
QString RecurrenceDaysText(const TProgramStep_V2& step);
// "Every working day at sunrise (-30min)", "Day 21 of June at fixed time".
QString RecurrenceText(const TProgramStep_V2& step);

} // namespace Quorix
