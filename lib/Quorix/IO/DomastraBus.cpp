#include "Quorix/IO/DomastraBus.h"

#include "Quorix/Exception.h"
#include "Quorix/Utils/Text.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

namespace Quorix {

namespace {

constexpr uint8_t HandshakeEnd = 0x0F;
constexpr char CredentialsSeparator = char(0xFF);

} // namespace

void TByteBuffer::Fill(const uint8_t* buffer, int count)
{
    if (count > MaxSize)
        throw Exception(Tr("Quorix.IO", "Buffer too small for data!"));
    if (count <= 0)
        return;
    if (FFill + count > MaxSize) {
        qCDebug(lcBus, "Buffer full!");
        FFill = 0;
    }
    std::memcpy(FBuffer.data() + FFill, buffer, std::size_t(count));
    FFill += count;
}

void TByteBuffer::Shift(int count)
{
    count = std::clamp(count, 0, FFill);
    std::memmove(FBuffer.data(), FBuffer.data() + count, std::size_t(FFill - count));
    FFill -= count;
}

TDomastraBus::TDomastraBus()
    : TCustomBus(TConnectionMethod::cnDomastra), FClientSocket(std::make_unique<QTcpSocket>()),
      FSettleTimer(std::make_unique<QTimer>()), FHandshake(QByteArrayLiteral("QuorixLink"))
{
    SetSendDelay(DefaultSendDelay);
    FSettleTimer->setSingleShot(true);
    FSettleTimer->setInterval(DefaultSettleTime);
    connect(FSettleTimer.get(), &QTimer::timeout, this, &TDomastraBus::Settled);
    // What the server sends after its exit is not read; the socket holds no more than this.
    FClientSocket->setReadBufferSize(TByteBuffer::MaxSize);
    QTcpSocket* socket = FClientSocket.get();
    connect(socket, &QAbstractSocket::connected, this, &TDomastraBus::SocketConnected);
    connect(socket, &QAbstractSocket::disconnected, this, &TDomastraBus::SocketDisconnected);
    connect(socket, &QAbstractSocket::errorOccurred, this, &TDomastraBus::SocketError);
    connect(socket, &QIODevice::readyRead, this, &TDomastraBus::ReadMessages);
}

TDomastraBus::~TDomastraBus()
{
    Close();
    FClientSocket->disconnect(this);
}

QString TDomastraBus::Handshake() const
{
    return FromAnsi(FHandshake);
}

void TDomastraBus::SetHandshake(const QString& value)
{
    if (value.size() > MaxHandshakeLength)
        throw Exception(Tr("Quorix.IO", "The handshake text is longer than 255 characters."));
    FHandshake = ToAnsi(value);
}

int TDomastraBus::SettleTime() const
{
    return FSettleTimer->interval();
}

void TDomastraBus::SetSettleTime(int value)
{
    FSettleTimer->setInterval(value);
}

QString TDomastraBus::Username() const
{
    return FromAnsi(FUsername);
}

void TDomastraBus::SetUsername(const QString& value)
{
    FUsername = ToAnsi(value);
}

QString TDomastraBus::Password() const
{
    return FromAnsi(FPassword);
}

void TDomastraBus::SetPassword(const QString& value)
{
    FPassword = ToAnsi(value);
}

void TDomastraBus::SendHandshake()
{
    FClientSocket->write(QByteArray(FHandshake).append(char(HandshakeEnd)));
    FClientSocket->flush();
}

void TDomastraBus::SendPong()
{
    SendMessage(mtPong, {});
}

void TDomastraBus::SendRelayRequest()
{
    SendMessage(mtRelay, {});
}

void TDomastraBus::SendExit()
{
    SendMessage(mtExit, {});
}

void TDomastraBus::SendCredentials()
{
    SendMessage(mtCredentials, QByteArray(FUsername).append(CredentialsSeparator).append(FPassword));
}

void TDomastraBus::SendMessage(uint32_t type, QByteArrayView payload)
{
    // What the server sent before it closed is still handled, and answers nothing.
    if (FClientSocket->state() != QAbstractSocket::ConnectedState)
        return;
    std::array<uint8_t, HeaderSize> header;
    qToLittleEndian<quint32>(quint32(payload.size()), header.data());
    qToLittleEndian<quint32>(type, header.data() + 4);
    FClientSocket->write(reinterpret_cast<const char*>(header.data()), HeaderSize);
    if (!payload.isEmpty())
        FClientSocket->write(payload.data(), payload.size());
    FClientSocket->flush();
}

void TDomastraBus::Connect()
{
    if (FUsername.size() + 1 + FPassword.size() > MaxCredentialsSize)
        throw Exception(Tr("Quorix.IO", "The user name and the password together are longer than 1023 characters."));
    FCanRelay = false;
    FAuthenticated = false;
    FConnecting = true;
    FResynchronising = false;
    FSettled = false;
    FClientSocket->connectToHost(FHost, quint16(FPort));
}

void TDomastraBus::Disconnect()
{
    const bool established = FSocketActive && FAuthenticated;
    FExitRequested = false;
    FAuthenticated = false;
    FConnecting = false;
    // The server closes the relay after the exit.
    if (established)
        SendExit();
    else
        FClientSocket->abort();
}

bool TDomastraBus::WritePacket(TPacket& packet)
{
    // Until the server allows the relay, frames are dropped.
    if (!FCanRelay || !FAuthenticated)
        return false;
    const TRawPacket raw = packet.Finalize();
    SendMessage(mtBusBytes, QByteArrayView(raw.data(), packet.Size()));
    return true;
}

void TDomastraBus::SocketConnected()
{
    FSocketActive = true;
    SendHandshake();
}

void TDomastraBus::SocketDisconnected()
{
    // Nothing more follows what the server sent last: it is judged as it stands, unless the
    // client closed or the server's exit ended the reading.
    if (FConnecting && !FExitRequested)
        ReadMessages();
    FSettleTimer->stop();
    FSocketActive = false;
    // A connection that ended is no longer on its way.
    FConnecting = false;
    DoDisconnect();
}

void TDomastraBus::SocketError(QAbstractSocket::SocketError error)
{
    // The server closing the connection is its disconnect, not an error.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    // A server that was never reached did not close anything.
    const bool unreached = error == QAbstractSocket::HostNotFoundError
        || (!FSocketActive
            && (error == QAbstractSocket::ConnectionRefusedError || error == QAbstractSocket::NetworkError
                || error == QAbstractSocket::SocketTimeoutError));
    DoError(unreached ? TBusError::beCannotFindEndpoint : TBusError::beConnectionClosed);
    Disconnect();
}

void TDomastraBus::ReadMessages()
{
    std::array<uint8_t, ReadSize> chunk;
    for (;;) {
        HandleMessages();
        if (FExitRequested || !FSocketActive || FClientSocket->bytesAvailable() <= 0)
            return;
        // Only what fits is read: a message that the buffer waits for fits it whole.
        const int room = std::min(ReadSize, TByteBuffer::MaxSize - FBuffer.FillCount());
        const qint64 count = room > 0 ? FClientSocket->read(reinterpret_cast<char*>(chunk.data()), room) : 0;
        if (count <= 0)
            return;
        FBuffer.Fill(chunk.data(), int(count));
    }
}

void TDomastraBus::HandleMessages()
{
    // A handler that runs the event loop must not cut the buffer under the loop below.
    if (FHandlingMessages)
        return;
    const QScopedValueRollback handling(FHandlingMessages, true);
    // Once the connection ended nothing more can show a message to be a misreading.
    const bool ended = FClientSocket->state() != QAbstractSocket::ConnectedState;
    int offset = 0;
    TRelayMessages::TVerdict verdict = TRelayMessages::rvWait;
    // Messages behind the server's exit are still handled; nothing after the client's own close.
    while (FSocketActive) {
        const uint8_t* head = FBuffer.Buffer() + offset;
        const TRelayMessages::THead message = TRelayMessages::Judge(
            head, FBuffer.FillCount() - offset, FResynchronising, ended || (FSettled && offset == 0));
        verdict = message.Verdict;
        if (verdict == TRelayMessages::rvSkip) {
            FResynchronising = true;
            ++offset;
            continue;
        }
        if (verdict != TRelayMessages::rvTake)
            break;
        // The buffer is not touched while a message is handled: the payload stays in place.
        HandleMessage(message.Type, head + HeaderSize, message.Length);
        offset += HeaderSize + int(message.Length);
        FResynchronising = false;
    }
    FBuffer.Shift(offset);
    if (offset > 0)
        FSettled = false;
    if (verdict != TRelayMessages::rvSettle)
        FSettleTimer->stop();
    else if (offset > 0 || !FSettleTimer->isActive())
        FSettleTimer->start();
}

void TDomastraBus::Settled()
{
    FSettled = true;
    ReadMessages();
}

void TDomastraBus::HandleMessage(uint32_t type, const uint8_t* payload, uint32_t length)
{
    // A login result or relay answer without its byte counts as a refusal.
    const uint8_t answer = length > 0 ? payload[0] : 0;
    switch (type) {
    case mtPing:
        SendPong();
        break;
    case mtExit:
        FExitRequested = true;
        DoError(TBusError::beConnectionClosed);
        break;
    case mtTooManyConnections:
        EndSession(TBusError::beMaxConnectionsReached);
        break;
    case mtCredentials:
        SendCredentials();
        break;
    case mtLoginResult:
        if (answer != 0) {
            FAuthenticated = true;
            SendRelayRequest();
        } else {
            Disconnect();
            DoError(TBusError::beAuthenticationFailed);
        }
        break;
    case mtRelay:
        if (answer == 1) {
            FCanRelay = true;
            DoConnect();
            DoIoReady();
        } else {
            EndSession(TBusError::beRelayNotAllowed);
        }
        break;
    case mtBusBytes:
        ReceiveBytes(payload, int(length));
        // Every message is parsed on its own: an incomplete frame at its end is dropped.
        Parser().Clear();
        break;
    default: // 28 and 29
        break;
    }
}

void TDomastraBus::EndSession(TBusError error)
{
    // A server that refuses the relay or has no room for the client leaves nothing to do on
    // this connection; once it is closed the bus can be opened anew.
    DoError(error);
    Disconnect();
    FClientSocket->disconnectFromHost();
}

} // namespace Quorix
