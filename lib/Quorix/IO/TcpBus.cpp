/*
 * Carries bus packets over a TCP socket that is opened with TLS first and, where that is allowed,
 * reopened plain. Connect starts the encrypted attempt; ClientEncrypted or, on the plain retry,
 * ClientConnected leads to Established, which reports the connection at once or sends the key and
 * waits for ClientReadyRead. The ends of a socket session meet in SessionClosed, which picks the
 * retry, the error and the disconnect from the flags. Closing the socket runs SessionClosed from
 * within, so the flags must be right before the close.
 */
#include "Quorix/IO/TcpBus.h"

#include "Quorix/Utils/Text.h"

#include <QCryptographicHash>
#include <QSslConfiguration>
#include <QSslSocket>

#include <array>

namespace Quorix {

namespace {

bool IsUnreachable(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        return true;
    default:
        return false;
    }
}

// Gives 64 hex digits, or nothing for a null certificate, which ClientSslErrors then refuses.
QByteArray Fingerprint(const QSslCertificate& certificate)
{
    return certificate.isNull() ? QByteArray() : certificate.digest(QCryptographicHash::Sha256).toHex();
}

} // namespace

TTcpBus::TTcpBus(TConnectionMethod connectionMethod)
    : TCustomBus(connectionMethod), FClient(std::make_unique<QSslSocket>())
{
    SetSendDelay(DefaultSendDelay);
    for (QTimer* timer : {&FReconnectTimer, &FAuthTimer, &FSSLDetectTimer, &FConnectTimer})
        timer->setSingleShot(true);
    connect(&FReconnectTimer, &QTimer::timeout, this, [this] { ConnectSocket(false); });
    connect(&FAuthTimer, &QTimer::timeout, this, &TTcpBus::AuthTimedOut);
    connect(&FSSLDetectTimer, &QTimer::timeout, this, &TTcpBus::SslDetectTimedOut);
    connect(&FConnectTimer, &QTimer::timeout, this, &TTcpBus::ConnectTimedOut);

    QSslSocket* client = FClient.get();
    connect(client, &QAbstractSocket::stateChanged, this, &TTcpBus::ClientStateChanged);
    connect(client, &QAbstractSocket::connected, this, &TTcpBus::ClientConnected);
    connect(client, &QSslSocket::encrypted, this, &TTcpBus::ClientEncrypted);
    connect(client, qOverload<const QList<QSslError>&>(&QSslSocket::sslErrors), this, &TTcpBus::ClientSslErrors);
    connect(client, &QAbstractSocket::errorOccurred, this, &TTcpBus::ClientError);
    connect(client, &QIODevice::readyRead, this, &TTcpBus::ClientReadyRead);
}

TTcpBus::~TTcpBus()
{
    StopTimers();
    Close();
    FClient->disconnect(this);
}

QString TTcpBus::Auth() const
{
    return FromAnsi(FAuth);
}

void TTcpBus::SetAuth(const QString& value)
{
    FAuth = ToAnsi(value);
}

void TTcpBus::AddCaCertificates(const QList<QSslCertificate>& certificates)
{
    QSslConfiguration configuration = FClient->sslConfiguration();
    configuration.addCaCertificates(certificates);
    FClient->setSslConfiguration(configuration);
}

QString TTcpBus::Endpoint() const
{
    return FHost + QLatin1Char(':') + QString::number(FPort);
}

void TTcpBus::Connect()
{
    FErrorReported = false;
    FReconnectTimer.stop();
    // Stays set until TLS succeeds or is given up; while it is set, a session lost after the TCP
    // connection was made leads to the plain retry or to beSslFailed.
    FSSLPhase = true;
    ConnectSocket(true);
}

void TTcpBus::Disconnect()
{
    StopTimers();
    FAuthenticating = false;
    FSSLPhase = false;
    CloseSocket();
}

void TTcpBus::AbortConnection()
{
    StopTimers();
    // Cleared before the close; otherwise SessionClosed would take the abort for a failed TLS
    // attempt and could schedule a plain retry.
    FSSLPhase = false;
    CloseSocket();
}

bool TTcpBus::WritePacket(TPacket& packet)
{
    const TRawPacket raw = packet.Finalize();
    FClient->write(reinterpret_cast<const char*>(raw.data()), packet.Size());
    FClient->flush();
    return true;
}

// Starts one socket session, encrypted or plain, with the previous one's flags cleared. The
// connect limit starts afresh each time: with the defaults, an endpoint that accepts at once but
// ignores TLS is given up after 2000 ms and gets its plain attempt 200 ms later, again with up to
// 21000 ms to connect.
void TTcpBus::ConnectSocket(bool encrypted)
{
    FInSession = true;
    FTcpConnected = false;
    FEstablished = false;
    FSocketFailed = false;
    FEndpointUnreachable = false;
    FConnectTimer.start(FTimeouts.Connect);
    const auto port = quint16(FPort);
    if (encrypted)
        FClient->connectToHostEncrypted(FHost, port);
    else
        FClient->connectToHost(FHost, port);
}

void TTcpBus::CloseSocket()
{
    // abort() changes the state at once, so SessionClosed runs inside this call. The flag lets
    // ClientStateChanged finish an attempt that never connected, and keeps the bus's own close
    // from being reported as beConnectionClosed.
    FClosingSocket = true;
    FClient->abort();
    FClosingSocket = false;
}

void TTcpBus::StopTimers()
{
    for (QTimer* timer : {&FReconnectTimer, &FAuthTimer, &FSSLDetectTimer, &FConnectTimer})
        timer->stop();
}

void TTcpBus::Established()
{
    if (FAuth.isEmpty()) {
        FEstablished = true;
        DoConnect();
        DoIoReady();
        return;
    }
    // DoConnect waits for the reply; until then a close by the peer counts as a refused key.
    FAuthenticating = true;
    FClient->write(FAuth);
    FClient->flush();
    FAuthTimer.start(FTimeouts.Auth);
}

void TTcpBus::ReportError(TBusError error)
{
    if (FErrorReported)
        return;
    FErrorReported = true;
    DoError(error);
}

void TTcpBus::ClientStateChanged(QAbstractSocket::SocketState state)
{
    FSocketConnected = state == QAbstractSocket::ConnectedState;
    if (state != QAbstractSocket::UnconnectedState || !FInSession)
        return;
    // A connect that fails on its own names its error only after this change.
    if (FTcpConnected || FSocketFailed || FClosingSocket)
        SessionClosed();
}

void TTcpBus::ClientError(QAbstractSocket::SocketError error)
{
    // A peer that closes or resets the connection ends it without an error.
    if (error != QAbstractSocket::RemoteHostClosedError)
        FSocketFailed = true;
    // Refused, unreachable or unknown: the endpoint was never reached, whatever the key or TLS.
    if (!FTcpConnected && IsUnreachable(error))
        FEndpointUnreachable = true;
    // With the socket already unconnected, no further state change will come to end the session.
    // Otherwise ClientStateChanged ends it later.
    if (FInSession && FClient->state() == QAbstractSocket::UnconnectedState)
        SessionClosed();
}

void TTcpBus::ClientConnected()
{
    FConnectTimer.stop();
    FTcpConnected = true;
    if (FSSLPhase)
        FSSLDetectTimer.start(FTimeouts.SslDetect);
    else
        Established();
}

void TTcpBus::ClientSslErrors(const QList<QSslError>& errors)
{
    const QByteArray seen = Fingerprint(FClient->peerCertificate());
    const QByteArray pinned = FPins.Pin(Endpoint());
    // Trust on first use, and the same certificate later. Anything else fails the handshake,
    // and the endpoint's pin keeps it from the plain retry.
    if (!seen.isEmpty() && (pinned.isEmpty() || pinned == seen))
        FClient->ignoreSslErrors(errors);
}

void TTcpBus::ClientEncrypted()
{
    if (!FSSLPhase)
        return;
    FSSLDetectTimer.stop();
    FSSLPhase = false;
    // TLS is tried even with tcpSSLOff; an endpoint that completes it is reported as needing TLS.
    if (FSSLOpt == TTCPSSL::tcpSSLOff) {
        ReportError(TBusError::beSslRequired);
        Disconnect();
        return;
    }
    FPins.SetPin(Endpoint(), Fingerprint(FClient->peerCertificate()));
    Established();
}

void TTcpBus::ClientReadyRead()
{
    // Any first data confirms the key; it is not consumed here but passed on below like the rest.
    if (FAuthenticating) {
        FAuthenticating = false;
        FAuthTimer.stop();
        FEstablished = true;
        DoConnect();
        DoIoReady();
    }
    std::array<char, ReadSize> buffer;
    while (FClient->bytesAvailable() > 0) {
        const qint64 count = FClient->read(buffer.data(), ReadSize);
        if (count <= 0)
            break;
        ReceiveBytes(reinterpret_cast<const uint8_t*>(buffer.data()), int(count));
    }
}

void TTcpBus::SessionClosed()
{
    // Cleared first, so that the closes below cannot bring this method in a second time.
    FInSession = false;
    FTcpConnected = false;
    FConnectTimer.stop();
    if (FEndpointUnreachable) {
        // Neither TLS nor the key was tried: a plain retry would meet the same refusal.
        FEndpointUnreachable = false;
        FSSLPhase = false;
        StopTimers();
        FAuthenticating = false;
        ReportError(TBusError::beCannotFindEndpoint);
        FEstablished = false;
        DoDisconnect();
        return;
    }
    if (FSSLPhase) {
        FSSLPhase = false;
        FSSLDetectTimer.stop();
        // An endpoint that once spoke TLS is not taken back to plain TCP.
        if (FSSLOpt != TTCPSSL::tcpSSLOn && FPins.Pin(Endpoint()).isEmpty()) {
            // DoDisconnect is left out here because the attempt goes on with the plain socket.
            FReconnectTimer.start(FTimeouts.Reconnect);
            return;
        }
        ReportError(TBusError::beSslFailed);
        Disconnect();
    }
    if (!FAuth.isEmpty() && FAuthenticating) {
        FAuthTimer.stop();
        ReportError(TBusError::beAuthenticationFailed);
        Disconnect();
    }
    // Has no effect if a branch above already reported, since ReportError passes on one error per
    // Connect.
    if (FSocketFailed)
        ReportError(TBusError::beUnexpectedError);
    else if (FEstablished && !FClosingSocket)
        // The endpoint ended a connected session: the bus is gone without the user asking.
        ReportError(TBusError::beConnectionClosed);
    FEstablished = false;
    DoDisconnect();
}

void TTcpBus::ConnectTimedOut()
{
    // With TLS given up first, the close below ends the attempt instead of starting a plain retry.
    FSSLPhase = false;
    FSSLDetectTimer.stop();
    ReportError(TBusError::beCannotFindEndpoint);
    CloseSocket();
}

void TTcpBus::SslDetectTimedOut()
{
    // FSSLPhase is still set, so SessionClosed decides between the plain retry and beSslFailed.
    CloseSocket();
}

void TTcpBus::AuthTimedOut()
{
    if (!FAuthenticating)
        return;
    FAuthenticating = false;
    ReportError(TBusError::beAuthenticationFailed);
    CloseSocket();
}

} // namespace Quorix
