#pragma once

#include <QString>

class QDateTime;

namespace Quorix {

enum class TWeekday : uint8_t;

// "Monday, 14-12-2026 09:30" (the locale's short date) when the module keeps a date, else
// "Monday, 09:30".
QString ModuleTimeText(TWeekday day, const QDateTime& dateTime, bool canStoreDate);
// The spinner's arc advances one degree per tick and starts again at -90 after 270.
int NextSpinnerAngle(int angle);

} // namespace Quorix
