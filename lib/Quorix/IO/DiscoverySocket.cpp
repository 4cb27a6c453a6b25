/*
 * Sends requests from an unconnected UDP socket and, whenever readyRead fires, passes the waiting
 * datagrams one by one to the handler, which runs inside that signal.
 */
#include "Quorix/IO/DiscoverySocket.h"

#include "Quorix/Exception.h"

namespace Quorix {

TDiscoverySocket::TDiscoverySocket(const QHostAddress& localAddress, const QHostAddress& target, quint16 port,
                                   THandler handler)
    : FSocket(std::make_unique<QUdpSocket>()), FTarget(target), FPort(port), FHandler(std::move(handler))
{
    if (!FSocket->bind(localAddress, 0))
        throw Exception(FSocket->errorString());
    // The lambda keeps this object's address, so the object must stay where it was constructed.
    QObject::connect(FSocket.get(), &QUdpSocket::readyRead, FSocket.get(), [this] { HandleDataAvailable(); });
}

void TDiscoverySocket::Send(const QByteArray& request)
{
    FSocket->writeDatagram(request, FTarget, FPort);
}

void TDiscoverySocket::HandleDataAvailable()
{
    // Drains the socket, since readyRead does not fire for later datagrams while one is left
    // unread.
    while (FSocket->hasPendingDatagrams()) {
        QByteArray datagram(MaxDatagramSize, Qt::Uninitialized);
        QHostAddress sender;
        const qint64 count = FSocket->readDatagram(datagram.data(), MaxDatagramSize, &sender);
        if (count < 0)
            break;
        // An empty datagram is already consumed here and must not end the loop.
        if (count == 0)
            continue;
        datagram.truncate(count);
        FHandler(datagram, sender);
    }
}

QString DottedIPv4(const QHostAddress& address)
{
    // An IPv4-mapped IPv6 sender also converts: ::ffff:a.b.c.d becomes a.b.c.d, while other IPv6
    // addresses keep their own notation.
    bool isIPv4 = false;
    const quint32 ip = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ip).toString() : address.toString();
}

} // namespace Quorix
