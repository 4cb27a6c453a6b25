/*
 * Builds the text for a module's clock reading and steps the angle of a spinner; neither function
 * keeps state between calls.
 */
#include "forms/tools/ModuleTimeRules.h"

#include "Quorix/Enums.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QDateTime>
#include <QLocale>

namespace Quorix {

namespace {
QString WeekdayName(TWeekday day)
{
    // Days count from 0 for Monday; a value outside 0 to 6 gives an empty name, so the text would
    // begin with the comma.
    switch (int(day)) {
    case 0: return Tr("QxTools", "Monday");
    case 1: return Tr("QxTools", "Tuesday");
    case 2: return Tr("QxTools", "Wednesday");
    case 3: return Tr("QxTools", "Thursday");
    case 4: return Tr("QxTools", "Friday");
    case 5: return Tr("QxTools", "Saturday");
    case 6: return Tr("QxTools", "Sunday");
    default: return {};
    }
}
} // namespace

QString ModuleTimeText(TWeekday day, const QDateTime& dateTime, bool canStoreDate)
{
    QString time = dateTime.time().toString(QStringLiteral("HH:mm"));
    if (canStoreDate)
        time = QLocale().toString(dateTime.date(), QLocale::ShortFormat) + QLatin1Char(' ') + time;
    return Format(Tr("QxTools", "%s, %s"), {WeekdayName(day), time});
}

int NextSpinnerAngle(int angle)
{
    const int next = angle + 1;
    // From 269 the next value is -90, not 270, so a full turn has 360 steps.
    return next >= 270 ? -90 : next;
}

} // namespace Quorix
