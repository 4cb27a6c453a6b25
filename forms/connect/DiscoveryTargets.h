#pragma once

#include "Quorix/IO/Domastra/Discovery.h"
#include "Quorix/IO/LocalAddresses.h"
#include "Quorix/IO/Sarnik/Beacon.h"

#include <QHostAddress>
#include <QList>

namespace Quorix {

// Where the connecting windows look for gateways and gateway servers: the local addresses they
// send from, the address they send to and the ports they ask. The defaults ask the whole local
// network; tests name loopback addresses.
struct TDiscoveryTargets
{
    QList<QHostAddress> SarnikLocalAddresses = LocalIPv4Addresses();
    QHostAddress DomastraLocalAddress = FirstLocalIPv4Address();
    QHostAddress Target = QHostAddress(QHostAddress::Broadcast);
    quint16 SarnikPort = TSarnikBeacon::DefaultPort;
    quint16 DomastraPort = TDomastraDiscovery::DefaultPort;
};

} // namespace Quorix
