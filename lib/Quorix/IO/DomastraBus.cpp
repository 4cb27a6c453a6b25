#include "Quorix/IO/DomastraBus.h"

#include "Quorix/Exception.h"
#include "Quorix/Utils/Text.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QTcpSocket>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

namespace Quorix {

namespace {

constexpr uint8_t HandshakeEnd = 0x0F;
constexpr char CredentialsSeparator = char(0xFF);

bool IsKnownType(uint32_t type)
{
    switch (type) {
    case TDomastraBus::mtPing:
    case TDomastraBus::mtExit:
    case TDomastraBus::mtTooManyConnections:
    case TDomastraBus::mtIgnored28:
    case TDomastraBus::mtIgnored29:
    case TDomastraBus::mtCredentials:
    case TDomastraBus::mtLoginResult:
    case TDomastraBus::mtRelay:
    case TDomastraBus::mtBusBytes:
        return true;
    default:
        return false;
    }
}

// The length is one that a message of that known type has: none for ping, exit and too many
// connections, the answer byte for the login result and the relay answer, at least one frame
// byte up to a record's payload for bus bytes, and whatever the buffer has room for otherwise.
bool PlausibleLength(uint32_t type, uint32_t length)
{
    switch (type) {
    case TDomastraBus::mtPing:
    case TDomastraBus::mtExit:
    case TDomastraBus::mtTooManyConnections:
        return length == 0;
    case TDomastraBus::mtLoginResult:
    case TDomastraBus::mtRelay:
        return length == 1;
    case TDomastraBus::mtBusBytes:
        return length >= 1 && length <= uint32_t(TDomastraBus::RecordPayloadSize);
    default: // 28, 29 and 44
        return length <= uint32_t(TDomastraBus::MaxPayload);
    }
}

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
      FHandshake(QByteArrayLiteral("QuorixLink"))
{
    SetSendDelay(DefaultSendDelay);
    // What the server sends after its exit is not read; the socket holds no more than this.
    FClientSocket->setReadBufferSize(TByteBuffer::MaxSize);
    QTcpSocket* socket = FClientSocket.get();
    connect(socket, &QAbstractSocket::connected, this, &TDomastraBus::SocketConnected);
    connect(socket, &QAbstractSocket::disconnected, this, &TDomastraBus::SocketDisconnected);
    connect(socket, &QAbstractSocket::errorOccurred, this, &TDomastraBus::SocketError);
    connect(socket, &QIODevice::readyRead, this, &TDomastraBus::SocketReadyRead);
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

void TDomastraBus::SocketReadyRead()
{
    std::array<uint8_t, ReadSize> chunk;
    while (!FExitRequested && FSocketActive && FClientSocket->bytesAvailable() > 0) {
        // Only what fits is read: every message whose length passed the check fits the
        // buffer, so the buffer never overflows.
        const int room = std::min(ReadSize, TByteBuffer::MaxSize - FBuffer.FillCount());
        const qint64 count = FClientSocket->read(reinterpret_cast<char*>(chunk.data()), room);
        if (count <= 0)
            return;
        FBuffer.Fill(chunk.data(), int(count));
        if (!HandleMessages())
            return;
    }
}

bool TDomastraBus::HandleMessages()
{
    // A handler that runs the event loop must not cut the buffer under the loop below.
    if (FHandlingMessages)
        return true;
    const QScopedValueRollback handling(FHandlingMessages, true);
    int offset = 0;
    // Messages behind the server's exit are still handled; nothing after the client's own close.
    while (FSocketActive && FBuffer.FillCount() - offset >= HeaderSize) {
        const uint8_t* head = FBuffer.Buffer() + offset;
        const uint32_t length = qFromLittleEndian<quint32>(head);
        const uint32_t type = qFromLittleEndian<quint32>(head + 4);
        // Not a message start: look one byte further on at once. The length it names is junk too,
        // and waiting for it would hold every message behind it.
        if (!IsKnownType(type)) {
            FResynchronising = true;
            ++offset;
            continue;
        }
        if (FResynchronising && !PlausibleLength(type, length)) {
            ++offset;
            continue;
        }
        if (length > uint32_t(MaxPayload)) {
            Drop(TBusError::beConnectionClosed);
            return false;
        }
        if (FBuffer.FillCount() - offset < HeaderSize + int(length))
            break;
        // The buffer is not touched while a message is handled: the payload stays in place.
        HandleMessage(type, head + HeaderSize, length);
        offset += HeaderSize + int(length);
        FResynchronising = false;
    }
    FBuffer.Shift(offset);
    return true;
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

void TDomastraBus::Drop(TBusError error)
{
    FBuffer.Shift(FBuffer.FillCount());
    FResynchronising = false;
    DoError(error);
    FExitRequested = false;
    FAuthenticated = false;
    FConnecting = false;
    FClientSocket->abort();
}

} // namespace Quorix
