#pragma once

#include "Quorix/IO/PacketParser.h"
#include "support/SimulatedBus.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace QuorixTest {

// The simulated bus behind a loopback TCP server that speaks bare bus frames, for the real TCP
// bus. It serves every client at once, as a bus does: a frame from one client reaches the modules
// and every other client, and what the modules send reaches every client. It lives on the thread
// that created it (the UI thread of a test). Port 0 takes a free port.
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
    // The clients connected now.
    int ClientCount() const
    {
        return int(std::count_if(FClients.begin(), FClients.end(), [](const std::unique_ptr<TClient>& client) {
            return client->Socket->state() == QAbstractSocket::ConnectedState;
        }));
    }
    bool ClientConnected() const { return ClientCount() > 0; }
    // The peer ends the session of every client.
    void DropClient()
    {
        for (const std::unique_ptr<TClient>& client : FClients)
            client->Socket->disconnectFromHost();
    }

protected:
    void WriteAnswer(const QByteArray& bytes, int delayMs) override
    {
        if (delayMs > 0)
            QTimer::singleShot(delayMs, &FServer, [this, bytes] { Write(bytes, nullptr); });
        else
            Write(bytes, nullptr);
    }

private:
    struct TClient
    {
        QTcpSocket* Socket; // a child of the server
        Quorix::TPacketParser Parser;
    };

    void Accept()
    {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            FClients.push_back(std::make_unique<TClient>(TClient{socket, {}}));
            TClient* client = FClients.back().get();
            QObject::connect(socket, &QIODevice::readyRead, socket, [this, client] { Read(*client); });
            // Later, so that no loop over the clients loses one under its feet.
            QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this, client] { Remove(client); },
                             Qt::QueuedConnection);
        }
    }

    void Read(TClient& client)
    {
        const QByteArray bytes = client.Socket->readAll();
        client.Parser.Feed(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
        while (const auto request = client.Parser.Next()) {
            // On the bus first, where the other clients see it; then the modules answer.
            Write(WireBytes(*request), client.Socket);
            Received(*request);
        }
    }

    void Remove(TClient* client)
    {
        QObject::disconnect(client->Socket, nullptr, nullptr, nullptr);
        client->Socket->deleteLater();
        FClients.erase(std::find_if(FClients.begin(), FClients.end(),
                                    [client](const std::unique_ptr<TClient>& c) { return c.get() == client; }));
    }

    // To every client but the one that sent the bytes, if any.
    void Write(const QByteArray& bytes, const QTcpSocket* sender)
    {
        for (const std::unique_ptr<TClient>& client : FClients)
            if (client->Socket != sender && client->Socket->state() == QAbstractSocket::ConnectedState) {
                client->Socket->write(bytes);
                client->Socket->flush();
            }
    }

    QTcpServer FServer;
    std::vector<std::unique_ptr<TClient>> FClients;
};

} // namespace QuorixTest
