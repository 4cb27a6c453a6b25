#pragma once

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <vector>

namespace QuorixTest {

// A UDP peer on 127.0.0.1 that keeps the datagrams it receives and answers their senders.
class TUdpResponder
{
public:
    TUdpResponder()
    {
        FSocket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&FSocket, &QUdpSocket::readyRead, &FSocket, [this] {
            while (FSocket.hasPendingDatagrams())
                FRequests.push_back(FSocket.receiveDatagram());
        });
    }

    quint16 Port() const { return FSocket.localPort(); }
    const std::vector<QNetworkDatagram>& Requests() const { return FRequests; }

    // Sends each answer to the sender of every request received so far.
    void Answer(const std::vector<QByteArray>& answers)
    {
        for (const QNetworkDatagram& request : FRequests) {
            for (const QByteArray& answer : answers)
                FSocket.writeDatagram(answer, request.senderAddress(), quint16(request.senderPort()));
        }
    }

private:
    QUdpSocket FSocket;
    std::vector<QNetworkDatagram> FRequests;
};

} // namespace QuorixTest
