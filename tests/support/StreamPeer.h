#pragma once

#include "support/TestCertificate.h"

#include <QPointer>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <optional>

namespace QuorixTest {

// A loopback TCP server for one client at a time, plain or TLS. It keeps what the latest client
// sent and lets the test answer or close; OnData runs for every piece that arrives.
class TStreamPeer
{
public:
    explicit TStreamPeer(const std::optional<TTestCertificate>& tls = std::nullopt, quint16 port = 0)
    {
        if (tls) {
            auto server = std::make_unique<QSslServer>();
            server->setSslConfiguration(tls->ServerConfiguration());
            FServer = std::move(server);
        } else {
            FServer = std::make_unique<QTcpServer>();
        }
        QObject::connect(FServer.get(), &QTcpServer::pendingConnectionAvailable, FServer.get(), [this] { Accept(); });
        FServer->listen(QHostAddress::LocalHost, port);
    }

    bool IsListening() const { return FServer->isListening(); }
    quint16 Port() const { return FServer->serverPort(); }
    // Connections accepted so far (a TLS server accepts after the handshake).
    int Connections() const { return FConnections; }
    // The bytes the latest client sent.
    const QByteArray& Received() const { return FReceived; }
    bool ClientOpen() const { return FClient && FClient->state() == QAbstractSocket::ConnectedState; }

    void Write(const QByteArray& bytes)
    {
        if (FClient) {
            FClient->write(bytes);
            FClient->flush();
        }
    }
    void CloseClient()
    {
        if (FClient)
            FClient->disconnectFromHost();
    }
    // A TLS server presents this certificate from the next client on.
    void SetCertificate(const TTestCertificate& tls)
    {
        if (auto* server = qobject_cast<QSslServer*>(FServer.get()))
            server->setSslConfiguration(tls.ServerConfiguration());
    }

    std::function<void(TStreamPeer&)> OnData;

private:
    void Accept()
    {
        while (QTcpSocket* client = FServer->nextPendingConnection()) {
            ++FConnections;
            FClient = client;
            FReceived.clear();
            QObject::connect(client, &QIODevice::readyRead, client, [this, client] {
                if (client != FClient)
                    return;
                FReceived += client->readAll();
                if (OnData)
                    OnData(*this);
            });
        }
    }

    std::unique_ptr<QTcpServer> FServer;
    QPointer<QTcpSocket> FClient;
    QByteArray FReceived;
    int FConnections = 0;
};

} // namespace QuorixTest
