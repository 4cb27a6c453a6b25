/*
 * Turns a reading's thousandths into text in an alarm's unit: 12340 millivolt gives 12.34.
 */
#include "Quorix/PSU/Values.h"

#include "Quorix/Format.h"

namespace Quorix {

QString TPSUValue::GetValueByAlarm(TPSUAlarmUnit unit) const
{
    switch (unit) {
    case TPSUAlarmUnit::psuAlarmUnitVolt: return Format(QStringLiteral("%.2f"), {Voltage / 1000.0});
    case TPSUAlarmUnit::psuAlarmUnitAmpere: return Format(QStringLiteral("%.2f"), {Amperage / 1000.0});
    case TPSUAlarmUnit::psuAlarmUnitWatt: return Format(QStringLiteral("%.2f"), {Wattage / 1000.0});
    // Years, like a value outside the enumeration, ends at the empty text below.
    case TPSUAlarmUnit::psuAlarmUnitYears: break;
    }
    return QString();
}

} // namespace Quorix
