/*
 * Filters the addresses of the machine's network interfaces down to IPv4 ones outside loopback;
 * nothing is cached, so every call asks the system again and can give a different list.
 */
#include "Quorix/IO/LocalAddresses.h"

#include <QNetworkInterface>

namespace Quorix {

QList<QHostAddress> LocalIPv4Addresses()
{
    QList<QHostAddress> result;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            result << address;
    }
    return result;
}

QHostAddress FirstLocalIPv4Address()
{
    const QList<QHostAddress> addresses = LocalIPv4Addresses();
    return addresses.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : addresses.first();
}

} // namespace Quorix
