/*
 * Turns the stored numbers of a program step into the words the user reads. The name lists are
 * indexed by the numeric value of the step's enums, so their order is part of the data: moving an
 * entry would rename what existing steps mean. RecurrenceText is the outermost text and is put
 * together from RecurrenceDaysText, a time base name and RelativeTimeText.
 */
#include "forms/config/rules/ProgramStepTexts.h"

#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <cstdlib>

namespace Quorix {

namespace {

const char* const StepTextContext = "ConfigFrmProgramSteps";

// A value outside the list gives an empty text instead of an access out of bounds, so a step with
// an unknown enum value still gets a line.
QString TextAt(const QStringList& texts, int index)
{
    return index >= 0 && index < texts.size() ? texts[index] : QString();
}

} // namespace

QString RelativeTimeText(int quarterHours)
{
    // The sign is written from quarterHours, so the arithmetic runs on the absolute value: -2
    // gives 30 minutes and "-30min", 15 gives 225 minutes, 3 h and 45 min, and "+3h45min".
    const int minutes = std::abs(quarterHours) * 15;
    QString text = quarterHours < 0 ? QStringLiteral("-") : QStringLiteral("+");
    if (minutes >= 60)
        text += QString::number(minutes / 60) + QStringLiteral("h");
    // Full hours leave out the minutes, as in "-4h" for -16. Zero has no hour part either, so it
    // needs its own condition to read "+0min" and not a bare sign.
    if (minutes % 60 != 0 || minutes == 0)
        text += QString::number(minutes % 60) + QStringLiteral("min");
    return text;
}

QStringList RelativeTimeItems()
{
    QStringList items;
    // The items run from late to early: index 0 is "+3h45min", index 15 "+0min" and index 31
    // "-4h". IndexOfRelativeTime relies on this order and on the count of 32.
    for (int index = 0; index < 32; ++index)
        items << RelativeTimeText(RelativeTimeOfIndex(index));
    return items;
}

QStringList TimeBaseNames()
{
    return {Tr(StepTextContext, "Fixed time"),      Tr(StepTextContext, "Wake up time alarm 1"),
            Tr(StepTextContext, "Bedtime alarm 1"), Tr(StepTextContext, "Wake up time alarm 2"),
            Tr(StepTextContext, "Bedtime alarm 2"), Tr(StepTextContext, "Sunrise"),
            Tr(StepTextContext, "Sunset")};
}

QStringList WeeklyRecurrenceTexts()
{
    return {Tr(StepTextContext, "Every Monday"),   Tr(StepTextContext, "Every Tuesday"),
            Tr(StepTextContext, "Every Wednesday"), Tr(StepTextContext, "Every Thursday"),
            Tr(StepTextContext, "Every Friday"),   Tr(StepTextContext, "Every Saturday"),
            Tr(StepTextContext, "Every Sunday"),   Tr(StepTextContext, "Every weekend"),
            Tr(StepTextContext, "Every working day"), Tr(StepTextContext, "Every day except Sunday"),
            Tr(StepTextContext, "Every day")};
}

QStringList MonthTexts()
{
    return {Tr(StepTextContext, "January"), Tr(StepTextContext, "February"), Tr(StepTextContext, "March"),
            Tr(StepTextContext, "April"),   Tr(StepTextContext, "May"),      Tr(StepTextContext, "June"),
            Tr(StepTextContext, "July"),    Tr(StepTextContext, "August"),   Tr(StepTextContext, "September"),
            Tr(StepTextContext, "October"), Tr(StepTextContext, "November"), Tr(StepTextContext, "December"),
            Tr(StepTextContext, "Every month")};
}

QStringList DayOfMonthTexts(int count)
{
    QStringList days;
    for (int day = 1; day <= count; ++day) {
        const int lastTwo = day % 100;
        const char* suffix = "th";
        // 11, 12 and 13 keep "th" although they end in 1, 2 and 3; 21 passes this test and becomes
        // "21st" from its last digit.
        if (lastTwo < 11 || lastTwo > 13)
            suffix = day % 10 == 1 ? "st" : day % 10 == 2 ? "nd" : day % 10 == 3 ? "rd" : "th";
        days << QString::number(day) + QLatin1String(suffix);
    }
    return days;
}

int DaysInMonthIndex(int monthIndex)
{
    // The cases are zero-based months. February offers 29 days because a step stores no year here
    // to decide by; index 12, every month, falls to the default.
    switch (monthIndex) {
    case 1:
        return 29;
    case 3:
    case 5:
    case 8:
    case 10:
        return 30;
    default:
        return 31;
    }
}

QStringList ProgramNames()
{
    return {Tr(StepTextContext, "No program"), Tr(StepTextContext, "Program 1"), Tr(StepTextContext, "Program 2"),
            Tr(StepTextContext, "Program 3")};
}

QString RecurrenceDaysText(const TProgramStep_V2& step)
{
    // The recurrence decides which of the step's fields count: the day and month for a monthly
    // step, the weekly value for any other. DayOfMonth counts from 0, so a stored 20 reads "Day
    // 21".
    return step.Recurrence() == TRecurrence::rcMonthly
               ? Format(Tr(StepTextContext, "Day %d of %s"),
                        {step.DayOfMonth() + 1, TextAt(MonthTexts(), int(step.MonthlyRecurrence()))})
               : TextAt(WeeklyRecurrenceTexts(), int(step.WeeklyRecurrence()));
}

QString RecurrenceText(const TProgramStep_V2& step)
{
    // The time base stands inside the sentence, hence the lower case: "Sunrise" becomes "sunrise".
    QString text = Format(Tr(StepTextContext, "%s at %s"),
                          {RecurrenceDaysText(step), TextAt(TimeBaseNames(), int(step.TimeBase())).toLower()});
    // An offset of 0 is left out, so "(+0min)" never appears here.
    if (step.RelativeTime() != 0)
        text += QStringLiteral(" (") + RelativeTimeText(step.RelativeTime()) + QLatin1Char(')');
    return text;
}

} // namespace Quorix
