#pragma once

#include "Quorix/IO/DiscoverySocket.h"
#include "Quorix/IO/LocalAddresses.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorix {

// A Sarnik network gateway that answered the beacon.
struct TSarnikServerNode
{
    QString Host; // the sender's IPv4 address
    QString Name; // "id"
    QString Model;
    int Port = 0;
    bool HasAuth = false; // the gateway asks for an authorization key
};

using TSarnikDiscoverEvent = std::function<void(const TSarnikServerNode& ServerNode)>;

// Asks the Sarnik gateways on the network, from one local address, where they are: a request
// datagram to port 32767, answered by a JSON object per gateway. Every valid answer goes to
// OnDiscover at once; the beacon keeps no list.
class TSarnikBeacon
{
public:
    static constexpr quint16 DefaultPort = 32767;

    // Raises when the socket cannot be bound to localAddress.
    TSarnikBeacon(const QHostAddress& localAddress, const QHostAddress& broadcastAddress,
                  quint16 port = DefaultPort);

    // Sends the request once.
    void Refresh();

    TSarnikDiscoverEvent OnDiscover;

private:
    void HandleDataAvailable(const QByteArray& datagram, const QHostAddress& sender);

    TDiscoverySocket FServer;
};

// One beacon per local IPv4 address; reports what every beacon finds.
class TSarnikMasterBeacon
{
public:
    explicit TSarnikMasterBeacon(const QList<QHostAddress>& localAddresses = LocalIPv4Addresses(),
                                 const QHostAddress& broadcastAddress = QHostAddress(QHostAddress::Broadcast),
                                 quint16 port = TSarnikBeacon::DefaultPort);
    ~TSarnikMasterBeacon();

    // Sends the request from every local address, in list order.
    void Refresh();

    TSarnikDiscoverEvent OnDiscover;

private:
    void ForwardDiscover(const TSarnikServerNode& serverNode);

    std::vector<std::unique_ptr<TSarnikBeacon>> FBeacons;
};

} // namespace Quorix
