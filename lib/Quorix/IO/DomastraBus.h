#pragma once

#include "Quorix/IO/CustomBus.h"

#include <QAbstractSocket>
#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QTcpSocket;

namespace Quorix {

// Received bytes of the gateway relay that are not yet cut into messages; holds at most MaxSize.
class TByteBuffer
{
public:
    static constexpr int MaxSize = 65535;

    TByteBuffer() : FBuffer(MaxSize + 1, 0) {}

    int FillCount() const { return FFill; }
    const uint8_t* Buffer() const { return FBuffer.data(); }

    // Appends count bytes (nothing for 0 or less). Raises when count exceeds MaxSize; discards
    // everything held first when the bytes would not fit.
    void Fill(const uint8_t* buffer, int count);
    // Removes the first count bytes (all of them when count exceeds the fill).
    void Shift(int count);

private:
    std::vector<uint8_t> FBuffer;
    int FFill = 0;
};

// The bus through the relay of a Domastra gateway server. Messages both ways are a 32-bit
// little-endian payload length, a 32-bit little-endian type and the payload. The client opens
// with its handshake text and 0x0F, logs in with user name and password, asks for the relay and
// then exchanges bus frames wrapped in messages.
//
// Lengths from the server are checked: a message of a known type whose payload could never fit
// the receive buffer ends the connection with beConnectionClosed. A header of an unknown type is
// not a message start: its first byte is dropped at once and the search goes on behind it, so
// junk costs no more than the bytes it occupies. From there until a message was taken whole, a
// header of a known type counts only when its length fits that type: behind
// junk, the length field of the next real message would otherwise be read as a type.
class TDomastraBus : public TCustomBus
{
public:
    static constexpr int DefaultSendDelay = 30;
    static constexpr int ReadSize = 32768;
    static constexpr int HeaderSize = 8;
    static constexpr int MaxPayload = TByteBuffer::MaxSize - HeaderSize;
    static constexpr int MaxHandshakeLength = 255;
    // What the payload of one message holds.
    static constexpr int RecordPayloadSize = 1024;
    // User name, 0xFF and password.
    static constexpr int MaxCredentialsSize = RecordPayloadSize;

    enum TMessageType : uint32_t {
        mtPing = 11,
        mtExit = 12,
        mtTooManyConnections = 14,
        mtIgnored28 = 28,
        mtIgnored29 = 29,
        mtCredentials = 44,
        mtLoginResult = 45,
        mtPong = 50,
        mtRelay = 55,
        mtBusBytes = 0x4000,
    };

    TDomastraBus();
    ~TDomastraBus() override;

    // The texts below raise when they hold a character that the single-byte code page cannot
    // hold; the handshake also when it is longer than MaxHandshakeLength.
    QString Handshake() const;
    void SetHandshake(const QString& value);
    QString Host() const { return FHost; }
    void SetHost(const QString& value) { FHost = value; }
    int Port() const { return FPort; }
    void SetPort(int value) { FPort = value; }
    QString Username() const;
    void SetUsername(const QString& value);
    QString Password() const;
    void SetPassword(const QString& value);
    bool Authenticated() const { return FAuthenticated; }
    bool CanRelay() const { return FCanRelay; }

    // The received bytes not yet handled.
    const TByteBuffer& ReceiveBuffer() const { return FBuffer; }

    void SendHandshake();
    void SendPong();
    void SendRelayRequest();
    void SendExit();
    void SendCredentials();

protected:
    // Raises when user name and password together do not fit one credentials message.
    void Connect() override;
    void Disconnect() override;
    void AbortConnection() override {}
    bool GetConnected() const override { return FSocketActive && FAuthenticated; }
    bool GetIsConnecting() const override { return FConnecting && !FAuthenticated; }
    bool WritePacket(TPacket& packet) override;

private:
    void SendMessage(uint32_t type, QByteArrayView payload);
    void SocketConnected();
    void SocketDisconnected();
    void SocketError(QAbstractSocket::SocketError error);
    void SocketReadyRead();
    // Handles the whole messages at the head of the buffer; false when the connection ended.
    bool HandleMessages();
    void HandleMessage(uint32_t type, const uint8_t* payload, uint32_t length);
    // Reports the error and closes the connection in order (with an exit when established).
    void EndSession(TBusError error);
    // Reports the error and drops the connection at once, with whatever is still buffered.
    void Drop(TBusError error);

    bool FExitRequested = false;
    bool FHandlingMessages = false;
    // An unknown type was met and no message has been taken whole since.
    bool FResynchronising = false;
    std::unique_ptr<QTcpSocket> FClientSocket;
    TByteBuffer FBuffer;
    QByteArray FHandshake;
    bool FCanRelay = false;
    QByteArray FUsername;
    QByteArray FPassword;
    std::atomic<bool> FAuthenticated = false;
    std::atomic<bool> FConnecting = false;
    std::atomic<bool> FSocketActive = false;
    QString FHost;
    int FPort = 0;
};

} // namespace Quorix
