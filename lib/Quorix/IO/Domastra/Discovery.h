#pragma once

#include "Quorix/IO/DiscoverySocket.h"
#include "Quorix/IO/LocalAddresses.h"

#include <functional>

namespace Quorix {

// A Domastra gateway server that answered the query.
struct TDomastraServerNode
{
    QString Host; // the sender's IPv4 address
    QString Version; // "Domastra v1.2.3.4"
};

using TDomastraDiscoveryEvent = std::function<void(const TDomastraServerNode& ServerNode)>;

// Asks the Domastra gateway servers on the network where they are: an 8-byte query to port
// 30718, answered by 16 bytes per server that carry its version in bytes 8 to 11. Every valid
// answer goes to OnDiscover at once; the discovery keeps no list.
class TDomastraDiscovery
{
public:
    static constexpr quint16 DefaultPort = 30718;
    static constexpr int AnswerSize = 16;

    // Raises when the socket cannot be bound to localAddress.
    explicit TDomastraDiscovery(const QHostAddress& localAddress = FirstLocalIPv4Address(),
                                const QHostAddress& broadcastAddress = QHostAddress(QHostAddress::Broadcast),
                                quint16 port = DefaultPort);

    // Sends the query once.
    void Refresh();

    TDomastraDiscoveryEvent OnDiscover;

private:
    void HandleDataAvailable(const QByteArray& datagram, const QHostAddress& sender);

    TDiscoverySocket FServer;
};

} // namespace Quorix
