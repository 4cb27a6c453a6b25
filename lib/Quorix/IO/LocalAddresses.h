#pragma once

#include <QHostAddress>
#include <QList>

namespace Quorix {

// The machine's local IPv4 addresses that discovery sends from, in the order the system lists
// them; loopback addresses are left out.
QList<QHostAddress> LocalIPv4Addresses();

// The first of LocalIPv4Addresses, or 0.0.0.0 when there is none.
QHostAddress FirstLocalIPv4Address();

} // namespace Quorix
