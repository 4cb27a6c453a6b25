#pragma once

#include <QHostAddress>
#include <QUdpSocket>

#include <functional>
#include <memory>

namespace Quorix {

// The UDP socket of a discovery: bound to a local IPv4 address (the system picks the port), it
// sends one request datagram to a target address and port and hands every arriving datagram of
// at most MaxDatagramSize bytes, with its sender, to a handler on the UI thread.
class TDiscoverySocket
{
public:
    static constexpr int MaxDatagramSize = 1024;
    using THandler = std::function<void(const QByteArray& datagram, const QHostAddress& sender)>;

    // Raises when the socket cannot be bound to localAddress.
    TDiscoverySocket(const QHostAddress& localAddress, const QHostAddress& target, quint16 port, THandler handler);

    // Sends the request once; a failing send is ignored.
    void Send(const QByteArray& request);

private:
    void HandleDataAvailable();

    std::unique_ptr<QUdpSocket> FSocket;
    QHostAddress FTarget;
    quint16 FPort;
    THandler FHandler;
};

// The sender's address as dotted decimal text.
QString DottedIPv4(const QHostAddress& address);

} // namespace Quorix
