#pragma once

#include "Quorix/Core/PacketLog/Timestamp.h"

#include <QDate>
#include <QTime>

namespace QuorixTest {

// A local time stamp from its parts.
inline Quorix::TTimestamp Stamp(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return Quorix::TTimestamp::FromDateAndTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

} // namespace QuorixTest
