#pragma once

#include "Quorix/IO/PacketParser.h"
#include "support/SimulatedBus.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace QuorixTest {

// The simulated bus behind a loopback TCP server that speaks bare bus frames, for the real TCP
// bus. It lives on the thread that created it (the UI thread of a test). Port 0 takes a free port.
class TSimulatedTcpBus : public TSimulatedBus
{
public:
    explicit TSimulatedTcpBus(quint16 port = 0)
    {
        QObject::connect(&FServer, &QTcpServer::pendingConnectionAvailable, &FServer, [this] { Accept(); });
        FServer.listen(QHostAddress::LocalHost, port);
    }

    bool IsListening() const { return FServer.isListening(); }
    quint16 Port() const { return FServer.serverPort(); }
    QString ErrorString() const { return FServer.errorString(); }
    bool ClientConnected() const { return FClient && FClient->state() == QAbstractSocket::ConnectedState; }
    // The peer ends the session.
    void DropClient()
    {
        if (FClient)
            FClient->disconnectFromHost();
    }

protected:
    void WriteAnswer(const QByteArray& bytes, int delayMs) override
    {
        if (delayMs > 0)
            QTimer::singleShot(delayMs, &FServer, [this, bytes] { Write(bytes); });
        else
            Write(bytes);
    }

private:
    void Accept()
    {
        while (QTcpSocket* client = FServer.nextPendingConnection()) {
            FClient = client;
            FParser.Clear();
            QObject::connect(client, &QIODevice::readyRead, client, [this, client] {
                if (client != FClient)
                    return;
                const QByteArray bytes = client->readAll();
                FParser.Feed(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
                while (const auto request = FParser.Next())
                    Received(*request);
            });
        }
    }

    void Write(const QByteArray& bytes)
    {
        if (!FClient)
            return;
        FClient->write(bytes);
        FClient->flush();
    }

    QTcpServer FServer;
    QPointer<QTcpSocket> FClient;
    Quorix::TPacketParser FParser;
};

} // namespace QuorixTest
