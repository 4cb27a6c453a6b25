#pragma once

#include "Quorix/IO/CertificatePins.h"
#include "Quorix/IO/CustomBus.h"

#include <QAbstractSocket>
#include <QSslCertificate>
#include <QSslError>
#include <QTimer>

#include <atomic>
#include <memory>

class QSslSocket;

namespace Quorix {

// The bus through a network interface or a Sarnik gateway over TCP: bare bus frames both ways,
// as on the serial line. Every connection attempt tries TLS first and falls back to plain TCP
// unless TLS is required or the endpoint spoke TLS before; with an authorization key the key
// goes out right after connecting and the first data that comes back confirms it.
//
// An endpoint that refuses the connection or cannot be reached is reported as beCannotFindEndpoint,
// with or without a key or TLS.
//
// The gateway's certificate is checked: one that the system trusts, or the one pinned for the
// endpoint. An endpoint met for the first time has its certificate pinned; a different
// certificate later is reported as beSslFailed.
class TTcpBus : public TCustomBus
{
public:
    static constexpr int DefaultPort = 8445;
    static constexpr int DefaultSendDelay = 30;
    // Reads take at most this many bytes at a time.
    static constexpr int ReadSize = 1024;

    // Time-outs and pauses in milliseconds; tests shorten them.
    struct TTimeouts
    {
        // The TCP connection must be made within this time, as a Windows connect would wait.
        int Connect = 21000;
        // The TLS handshake must be done this long after the TCP connection is made.
        int SslDetect = 2000;
        // The first data confirms the authorization key within this time.
        int Auth = 5000;
        // Pause before the plain retry after a failed TLS attempt.
        int Reconnect = 200;
    };

    explicit TTcpBus(TConnectionMethod connectionMethod = TConnectionMethod::cnNetwork);
    ~TTcpBus() override;

    QString Host() const { return FHost; }
    void SetHost(const QString& value) { FHost = value; }
    int Port() const { return FPort; }
    void SetPort(int value) { FPort = value; }
    // The authorization key; empty means none. Raises when the key holds a character that the
    // single-byte code page cannot hold.
    QString Auth() const;
    void SetAuth(const QString& value);
    void SetSSLOption(TTCPSSL value) { FSSLOpt = value; }
    // The endpoint's name for display (gateways found by their beacon); the bus does not use it.
    QString HostName() const { return FHostname; }
    void SetHostName(const QString& value) { FHostname = value; }

    const TTimeouts& Timeouts() const { return FTimeouts; }
    void SetTimeouts(const TTimeouts& value) { FTimeouts = value; }
    // Certificates trusted as authorities for this connection, besides the system's.
    void AddCaCertificates(const QList<QSslCertificate>& certificates);
    void SetCertificatePins(const TCertificatePins& value) { FPins = value; }

    // The key under which the endpoint's certificate is pinned: "host:port".
    QString Endpoint() const;

protected:
    void Connect() override;
    void Disconnect() override;
    void AbortConnection() override;
    bool GetConnected() const override { return FSocketConnected; }
    bool WritePacket(TPacket& packet) override;

private:
    void ConnectSocket(bool encrypted);
    void CloseSocket();
    void StopTimers();
    // The key goes out, or the connection counts as made.
    void Established();
    void ReportError(TBusError error);

    void ClientStateChanged(QAbstractSocket::SocketState state);
    void ClientConnected();
    void ClientEncrypted();
    void ClientSslErrors(const QList<QSslError>& errors);
    void ClientError(QAbstractSocket::SocketError error);
    void ClientReadyRead();
    void SessionClosed();
    void ConnectTimedOut();
    void SslDetectTimedOut();
    void AuthTimedOut();

    std::unique_ptr<QSslSocket> FClient;
    QByteArray FAuth;
    TTCPSSL FSSLOpt = TTCPSSL::tcpSSLAuto;
    QString FHostname;
    QString FHost;
    int FPort = DefaultPort;
    bool FAuthenticating = false;
    bool FSSLPhase = false;
    QTimer FReconnectTimer;
    QTimer FAuthTimer;
    QTimer FSSLDetectTimer;
    QTimer FConnectTimer;
    TTimeouts FTimeouts;
    TCertificatePins FPins;

    std::atomic<bool> FSocketConnected = false;
    // The state of one socket session, from asking the socket to connect to its close.
    bool FInSession = false;
    bool FTcpConnected = false;
    // The session was reported connected (DoConnect); its end by the endpoint is then an error.
    bool FEstablished = false;
    bool FSocketFailed = false;
    // The socket failed before the TCP connection was made (refused, unreachable, unknown host).
    bool FEndpointUnreachable = false;
    bool FClosingSocket = false;
    // One connection problem is reported per connection attempt.
    bool FErrorReported = false;
};

} // namespace Quorix
